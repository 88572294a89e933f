#pragma once
// The program's pictures, its click sound and the audio-output switch, read by file name from
// the resource folder installed beside the program. Pictures are loaded on first use and kept;
// a picture that could not be read is looked for again at the next call. The sound is tried
// once per run.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace fw {
class Picture;
}

namespace Resources {

// The resource folder: $ORVANE_RESOURCES when set, else "Resources" beside the program's
// folder, the installed share folder, or the source tree's "resources"; empty when none exists.
QString ResourceFolder();

std::shared_ptr<fw::Picture> orvaneglyph();
std::shared_ptr<fw::Picture> disc();
std::shared_ptr<fw::Picture> home_backdrop();
std::shared_ptr<fw::Picture> open_icon();
std::shared_ptr<fw::Picture> new_session_icon();
std::shared_ptr<fw::Picture> OrvaneSmallLogoVelnorath();
std::shared_ptr<fw::Picture> bluewavecompressed();
std::shared_ptr<fw::Picture> helpicon();
std::shared_ptr<fw::Picture> SplashScreen1();
std::shared_ptr<fw::Picture> o_browser_icon();
std::shared_ptr<fw::Picture> o_browser_icon_gray();

// A sound file's bytes as read ("RimShot.wav": 16-bit mono PCM in a WAV container).
struct Sound {
    QString Path;
    QByteArray Data;
};
std::shared_ptr<const Sound> RimShot();

// Routes the computer's audio output to the device: the sound server's output whose name
// names the device becomes the default. Returns quietly when there is no sound server tool
// or no such output. The arguments are not used.
void SwitchAudiotoOrvane(const QVariantList& args = {});
// The sound server output that SwitchAudiotoOrvane picks from "pactl list short sinks" text;
// empty when none names the device.
QString DeviceSinkFrom(const QString& shortSinkList);

// Forgets every kept picture and the sound's one try (tests).
void ResetCaches();

} // namespace Resources
