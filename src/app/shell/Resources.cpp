/*
 * Finds, reads and keeps the program's pictures and its sound, and switches the audio output by
 * running a command-line tool. A picture function hands its row number to Load, which gets a path
 * from ResourcePath and keeps the result in gSlots; RimShot does the like with one sound and a
 * flag. The built-in path comes from BuiltInFolder, which registers the compiled-in files first,
 * so take it from there and not from a literal. The kept state has no lock around it.
 */
#include "app/shell/Resources.h"

#include "platform/framework/ui/Picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

// Registers the compiled-in files once (outside any namespace, as the macro needs); the call
// also keeps them in every program that links this library.
static void RegisterBuiltIn()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}

namespace Resources {

namespace {

// One picture: the file name below the resource folder, and the loaded picture, null until a load
// succeeds.
struct PictureSlot {
    const char* file;
    std::shared_ptr<fw::Picture> pic;
};

// The order counts: the picture functions below pass fixed row numbers, so helpicon() asks for row
// 7, "help.png". A row put in the middle shifts the ones after it; add new ones at the end.
PictureSlot gSlots[] = {
    { "orvane-glyph.png", nullptr },
    { "disc.png", nullptr },
    { "home_backdrop.jpg", nullptr },
    { "open.png", nullptr },
    { "new_session_icon.png", nullptr },
    { "Orvane-Small-Logo-Velnorath.png", nullptr },
    { "bluewave-compressed.jpg", nullptr },
    { "help.png", nullptr },
    { "Splash-Screen.jpg", nullptr },
    { "o_browser_icon.png", nullptr },
    { "o_browser_icon_gray.png", nullptr },
};

// Tells "not tried yet" from "tried and not found", as gSound is null in both cases.
bool gSoundTried = false;
std::shared_ptr<const Sound> gSound;

// The index must be a row of gSlots; it is not checked here.
std::shared_ptr<fw::Picture> Load(int index)
{
    PictureSlot& slot = gSlots[index];
    if (slot.pic)
        return slot.pic;
    const QString name = QString::fromLatin1(slot.file);
    // A file of the override folder that is no picture gives way to the built-in one.
    slot.pic = fw::Picture::Open(ResourcePath(name));
    if (!slot.pic)
        slot.pic = fw::Picture::Open(QDir(BuiltInFolder()).filePath(name));
    return slot.pic;
}

bool IsWave(const QByteArray& data)
{
    // A WAV file starts with "RIFF", four bytes of size, then "WAVE" at offset 8. 44 bytes is the
    // usual header length, so anything shorter is turned down; the sample format is not looked at.
    return data.size() >= 44 && data.startsWith("RIFF") && data.mid(8, 4) == "WAVE";
}

std::shared_ptr<const Sound> ReadSound(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    // At most 64 MiB are read, which bounds the memory that an override file can take.
    const QByteArray data = f.read(64 * 1024 * 1024);
    if (!IsWave(data))
        return nullptr;
    return std::make_shared<const Sound>(Sound{ path, data });
}

// Runs a program with an argument list; its output, or nothing when it did not run cleanly.
bool Run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    // The arguments go to the program as a list, with no shell between, so a blank or quote in a
    // sink name needs no escaping.
    p.start(program, args);
    if (!p.waitForStarted(2000))
        return false;
    // The calling thread waits here, up to 5 seconds after the start; a program that takes longer
    // is killed and counts as failed.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    // The output is handed over before the exit code is judged, so a failed program can leave text
    // in it: go by the return value.
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

QString BuiltInFolder()
{
    RegisterBuiltIn();
    return QStringLiteral(":/orvane");
}

QString OverrideFolder()
{
    // The variable is read at each call, so a change reaches the next look-up but not a picture
    // already kept.
    const QString env = qEnvironmentVariable("ORVANE_RESOURCES");
    return !env.isEmpty() && QFileInfo(env).isDir() ? env : QString();
}

QString ResourcePath(const QString& fileName)
{
    const QString folder = OverrideFolder();
    if (!folder.isEmpty()) {
        const QString own = QDir(folder).filePath(fileName);
        // A folder that happens to have the resource's name does not count as the file.
        if (QFileInfo(own).isFile())
            return own;
    }
    return QDir(BuiltInFolder()).filePath(fileName);
}

std::shared_ptr<fw::Picture> orvaneglyph() { return Load(0); }
std::shared_ptr<fw::Picture> disc() { return Load(1); }
std::shared_ptr<fw::Picture> home_backdrop() { return Load(2); }
std::shared_ptr<fw::Picture> open_icon() { return Load(3); }
std::shared_ptr<fw::Picture> new_session_icon() { return Load(4); }
std::shared_ptr<fw::Picture> OrvaneSmallLogoVelnorath() { return Load(5); }
std::shared_ptr<fw::Picture> bluewavecompressed() { return Load(6); }
std::shared_ptr<fw::Picture> helpicon() { return Load(7); }
std::shared_ptr<fw::Picture> SplashScreen1() { return Load(8); }
std::shared_ptr<fw::Picture> o_browser_icon() { return Load(9); }
std::shared_ptr<fw::Picture> o_browser_icon_gray() { return Load(10); }

std::shared_ptr<const Sound> RimShot()
{
    if (gSoundTried)
        return gSound;
    // Set before reading, so that a failed try counts too and later calls do not go back to the
    // disk.
    gSoundTried = true;
    // Only a WAV file counts as the sound; an override that is none gives way to the built-in one.
    const QString name = QStringLiteral("RimShot.wav");
    gSound = ReadSound(ResourcePath(name));
    if (!gSound)
        gSound = ReadSound(QDir(BuiltInFolder()).filePath(name));
    return gSound;
}

QString DeviceSinkFrom(const QString& shortSinkList)
{
    for (const QString& line : shortSinkList.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The fields are separated by tabs and the second is the sink's name: "2", "usb-ORVANE-1",
        // "module" gives "usb-ORVANE-1". The first match wins.
        if (fields.size() >= 2 && fields.at(1).contains(QLatin1String("orvane"), Qt::CaseInsensitive))
            return fields.at(1).trimmed();
    }
    return QString();
}

void SwitchAudiotoOrvane(const QVariantList&)
{
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (pactl.isEmpty())
        return;
    QByteArray list;
    if (!Run(pactl, { QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks") }, &list))
        return;
    const QString sink = DeviceSinkFrom(QString::fromUtf8(list));
    if (sink.isEmpty())
        return;
    Run(pactl, { QStringLiteral("set-default-sink"), sink });
}

QStringList MissingResources()
{
    QStringList missing;
    // Opens the files afresh, past Load and its kept pictures, and without the built-in fallback.
    // A broken override file is therefore listed although Load would show the built-in picture in
    // its place.
    for (const PictureSlot& slot : gSlots) {
        const QString name = QString::fromLatin1(slot.file);
        if (!fw::Picture::Open(ResourcePath(name)))
            missing << name;
    }
    const QString sound = QStringLiteral("RimShot.wav");
    if (!ReadSound(ResourcePath(sound)))
        missing << sound;
    return missing;
}

// Callers that still hold a picture or the sound keep theirs; only the next request reads the
// files again.
void ResetCaches()
{
    for (PictureSlot& s : gSlots)
        s.pic.reset();
    gSoundTried = false;
    gSound.reset();
}

} // namespace Resources
