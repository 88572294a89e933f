#pragma once
// The output volume window: one vertical slider that shows and sets the computer's output
// volume in percent, through pactl (PulseAudio, or PipeWire's PulseAudio service).
#include "framework_ui/Window.h"

#include <QString>
#include <functional>
#include <optional>

namespace fw {
class Label;
class Slider;
}

namespace helpwin {
// The first "NN%" of `pactl get-sink-volume` output, within 0 .. 100 (a boosted volume above
// 100 % shows as 100); nothing when there is none.
std::optional<int> ParseSinkVolume(const QString& output);
// The sound server's default output volume in percent, read off the main thread and handed to
// done on it; nothing without pactl or a server (or one that does not answer within 5 s).
void ReadOutputVolume(QObject* context, std::function<void(std::optional<int>)> done);
// Sets it the same way; done(false) when pactl or the server did not take it.
void WriteOutputVolume(QObject* context, int percent, std::function<void(bool)> done);
} // namespace helpwin

class AudioVolume : public fw::Window {
    Q_OBJECT
public:
    AudioVolume();

    fw::Slider* sldVolume() const { return mSlider; }
    fw::Label* lblAudioVolume() const { return mLabel; }

    static QString UnavailableText()
    {
        return QStringLiteral("The output volume is not available: no PulseAudio or PipeWire sound server answered.");
    }

    // Reads the volume into the slider without writing it back, the slider disabled until it
    // comes; without a sound server the slider stays disabled, the label reads "n/a" and a
    // message says why.
    void Event_Open();
    // Shows the slider's number and sets the output volume to it.
    void sldVolume_ValueChanged();

private:
    void ShowUnavailable();
    void WriteVolume();
    bool mWriting = false;   // a setting is on its way
    fw::Slider* mSlider = nullptr;
    fw::Label* mLabel = nullptr;
    bool mShowingVolume = false;
};

namespace helpwin {
// The Volume button: a new output volume window on every press, in Globals::wAudioVolume.
AudioVolume* OpenAudioVolume();
} // namespace helpwin
