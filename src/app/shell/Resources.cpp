#include "app/shell/Resources.h"

#include "platform/framework/ui/Picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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
    const QString folder = ResourceFolder();
    if (folder.isEmpty())
        return nullptr;
    slot.pic = fw::Picture::Open(QDir(folder).filePath(QString::fromLatin1(slot.file)));
    return slot.pic;
}

QString ExeDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// Runs a program with an argument list; its output, or nothing when it did not run cleanly.
bool Run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(2000))
        return false;
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

QString ResourceFolder()
{
    const QString env = qEnvironmentVariable("ORVANE_RESOURCES");
    if (!env.isEmpty())
        return QFileInfo(env).isDir() ? env : QString();
    const QString exe = ExeDir();
    for (const char* rel : { "../Resources", "../share/orvane-editor/Resources", "../resources" }) {
        const QString d = QDir(exe).filePath(QString::fromLatin1(rel));
        if (QFileInfo(d).isDir() && QFileInfo(QDir(d).filePath(QStringLiteral("disc.png"))).exists())
            return QDir::cleanPath(d);
    }
    return QString();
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
    const QString folder = ResourceFolder();
    if (folder.isEmpty())
        return nullptr;
    QFile f(QDir(folder).filePath(QStringLiteral("RimShot.wav")));
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = f.readAll();
    // Only a WAV file counts as the sound.
    if (data.size() < 44 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return nullptr;
    gSound = std::make_shared<const Sound>(Sound{ f.fileName(), data });
    return gSound;
}

QString DeviceSinkFrom(const QString& shortSinkList)
{
    for (const QString& line : shortSinkList.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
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

void ResetCaches()
{
    for (PictureSlot& s : gSlots)
        s.pic.reset();
    gSoundTried = false;
    gSound.reset();
}

} // namespace Resources
