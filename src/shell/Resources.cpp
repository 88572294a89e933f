#include "shell/Resources.h"

#include "framework_base/RegularFile.h"
#include "framework_core/Background.h"
#include "framework_core/Shell.h"
#include "framework_ui/Picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

struct PictureSlot {
    const char* file;
    std::shared_ptr<fw::Picture> pic;
};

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

bool gSoundTried = false;
std::shared_ptr<const Sound> gSound;

std::shared_ptr<fw::Picture> Load(int index)
{
    PictureSlot& slot = gSlots[index];
    if (slot.pic)
        return slot.pic;
    const QString name = QString::fromLatin1(slot.file);
    const QString builtIn = QDir(BuiltInFolder()).filePath(name);
    // A file of the override folder that is no picture gives way to the built-in one, so an
    // override is read whole at once. The built-in pictures are whole: their pixels are read
    // when they are first drawn, and a picture that stays hidden costs nothing.
    const QString path = ResourcePath(name);
    if (path != builtIn)
        slot.pic = fw::Picture::Open(path);
    if (!slot.pic)
        slot.pic = fw::Picture::OpenWhenDrawn(builtIn);
    return slot.pic;
}

bool IsWave(const QByteArray& data)
{
    return data.size() >= 44 && data.startsWith("RIFF") && data.mid(8, 4) == "WAVE";
}

std::shared_ptr<const Sound> ReadSound(const QString& path)
{
    // A file of the override folder is opened as any file named from outside; a compiled-in
    // one (":/...") as Qt's resource.
    QFile f;
    if (path.startsWith(QLatin1Char(':'))) {
        f.setFileName(path);
        if (!f.open(QIODevice::ReadOnly))
            return nullptr;
    } else if (!fw::OpenRegularFile(path, f)) {
        return nullptr;
    }
    const QByteArray data = f.read(64 * 1024 * 1024);
    if (!IsWave(data))
        return nullptr;
    return std::make_shared<const Sound>(Sound{ path, data });
}

constexpr int kPactlTimeoutMs = 5000;

// A sink name as it may go to pactl: not empty, not taken for an option, no blanks or control
// characters, of a sane length.
bool UsableSinkName(QStringView name)
{
    if (name.isEmpty() || name.size() > 512 || name.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : name)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    return true;
}

bool NamesDevice(QStringView text)
{
    return text.contains(QLatin1String("orvane"), Qt::CaseInsensitive);
}

} // namespace

QString BuiltInFolder()
{
    RegisterBuiltIn();
    return QStringLiteral(":/orvane");
}

QString OverrideFolder()
{
    const QString env = qEnvironmentVariable("ORVANE_RESOURCES");
    return !env.isEmpty() && QFileInfo(env).isDir() ? env : QString();
}

QString ResourcePath(const QString& fileName)
{
    const QString folder = OverrideFolder();
    if (!folder.isEmpty()) {
        const QString own = QDir(folder).filePath(fileName);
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
    const QStringView text = QStringView(shortSinkList).left(kSinkListLimit);
    for (const QStringView line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 2)
            continue;
        const QStringView name = fields.at(1).trimmed();
        if (NamesDevice(name) && UsableSinkName(name))
            return name.toString();
    }
    return QString();
}

QString DeviceSinkFromLong(const QString& sinkList)
{
    const QStringView text = QStringView(sinkList).left(kSinkListLimit);
    QStringView name;
    for (const QStringView raw : text.split(QLatin1Char('\n'))) {
        const QStringView line = raw.trimmed();
        if (line.startsWith(QLatin1String("Sink #"))) {
            name = {};   // a new block
        } else if (line.startsWith(QLatin1String("Name:"))) {
            name = line.mid(5).trimmed();
        } else if (line.startsWith(QLatin1String("Description:"))) {
            if (NamesDevice(line.mid(12)) && UsableSinkName(name))
                return name.toString();
        }
    }
    return QString();
}

AudioSwitch SwitchAudiotoOrvane(const QVariantList&)
{
    const QString pactl = fw::FindProgram(QStringLiteral("pactl"));
    if (pactl.isEmpty())
        return AudioSwitch::OutputNotFound;
    const fw::RunResult shortList = fw::RunProgram(
        pactl, {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}, kPactlTimeoutMs);
    if (shortList.code != 0 && shortList.code != fw::Shell::NotStarted)
        return AudioSwitch::ServerNotAnswering;
    QString sink = shortList.code == 0 ? DeviceSinkFrom(shortList.output) : QString();
    if (sink.isEmpty() && shortList.code == 0) {
        // The short list carries no descriptions; the long one does, with its labels in English
        // only in the C locale.
        fw::Shell sh;
        sh.TimeOut = kPactlTimeoutMs;
        sh.Environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        sh.Environment.remove(QStringLiteral("LANGUAGE"));
        sh.Execute(pactl, {QStringLiteral("list"), QStringLiteral("sinks")});
        if (sh.ResultCode() == 0)
            sink = DeviceSinkFromLong(sh.Result());
    }
    if (sink.isEmpty())
        return AudioSwitch::OutputNotFound;
    fw::RunProgram(pactl, {QStringLiteral("set-default-sink"), sink}, kPactlTimeoutMs);
    return AudioSwitch::Requested;
}

void SwitchAudiotoOrvaneInBackground(QObject* context, std::function<void(AudioSwitch)> done)
{
    fw::InBackground<AudioSwitch>(context, [] { return SwitchAudiotoOrvane(); }, std::move(done));
}

QStringList MissingResources()
{
    QStringList missing;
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

void ResetCaches()
{
    for (PictureSlot& s : gSlots)
        s.pic.reset();
    gSoundTried = false;
    gSound.reset();
}

} // namespace Resources
