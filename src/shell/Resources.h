#pragma once
// The program's pictures, its click sound and the audio-output switch. The pictures and the
// sound are compiled into the program (under ":/orvane"), so they are found wherever it runs;
// a folder named by $ORVANE_RESOURCES overrides them file by file. Pictures are loaded on first
// use and kept; a picture that could not be read is looked for again at the next call. The
// sound is tried once per run.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class QObject;

namespace fw {
class Picture;
}

namespace Resources {

// The built-in resource folder (":/orvane").
QString BuiltInFolder();
// The folder whose files override the built-in ones: $ORVANE_RESOURCES when it names a folder,
// else empty.
QString OverrideFolder();
// Where a resource file is read from: the override folder when it holds the file, else the
// built-in folder.
QString ResourcePath(const QString& fileName);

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

// Routes the computer's audio output to the device: the sound server's output that names the
// device ("Orvane" in its name or description) becomes the default, through pactl (PulseAudio
// and PipeWire both answer it). Whether the server took the change is not examined; the result
// tells whether pactl and such an output were found, or that the server did not answer the
// sink list (pactl failed or ran past its limit). The arguments are not used. It waits on pactl
// (up to its limit of 5 s a run): the window runs it in the background.
enum class AudioSwitch { Requested, OutputNotFound, ServerNotAnswering };
AudioSwitch SwitchAudiotoOrvane(const QVariantList& args = {});
// The same off the main thread; done(result) follows on the main thread's event loop, unless
// `context` went first.
void SwitchAudiotoOrvaneInBackground(QObject* context, std::function<void(AudioSwitch)> done);
// The most of a sink list that is read; the rest is ignored.
constexpr int kSinkListLimit = 256 * 1024;
// The sink that names the device in `pactl list short sinks` output (one sink a line: index,
// name, driver, ... separated by tabs): the first whose name contains "orvane" in any letter
// case. Empty when none does, or when the name could pass for an option or holds blanks or
// control characters.
QString DeviceSinkFrom(const QString& shortSinkList);
// The same from `pactl list sinks` output in the C locale (a block per sink with "Name:" and
// "Description:" lines), for an output whose description names the device but whose name
// does not.
QString DeviceSinkFromLong(const QString& sinkList);

// The file names of the pictures and the sound that cannot be read from where ResourcePath
// points; empty when all are there.
QStringList MissingResources();

// Forgets every kept picture and the sound's one try (tests).
void ResetCaches();

} // namespace Resources
