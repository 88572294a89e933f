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
#include <memory>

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

// Routes the computer's audio output to the device: the sound server's output whose name
// names the device becomes the default. Returns quietly when there is no sound server tool
// or no such output. The arguments are not used.
void SwitchAudiotoOrvane(const QVariantList& args = {});
// The sound server output that SwitchAudiotoOrvane picks from "pactl list short sinks" text;
// empty when none names the device.
QString DeviceSinkFrom(const QString& shortSinkList);

// The file names of the pictures and the sound that cannot be read from where ResourcePath
// points; empty when all are there.
QStringList MissingResources();

// Forgets every kept picture and the sound's one try (tests).
void ResetCaches();

} // namespace Resources
