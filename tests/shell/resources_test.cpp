// The bundle pictures, the click sound and the audio-output switch.
#include "shell/Resources.h"
#include "framework_ui/Picture.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using PictureFn = std::shared_ptr<fw::Picture> (*)();
// These functions share one signature, so a single loop can put each of them through the same
// checks. A new picture is covered only once it is added here.
const PictureFn kAllPictures[] = { Resources::orvaneglyph, Resources::disc, Resources::home_backdrop,
                                   Resources::open_icon, Resources::new_session_icon,
                                   Resources::OrvaneSmallLogoVelnorath, Resources::bluewavecompressed,
                                   Resources::helpicon, Resources::SplashScreen1, Resources::o_browser_icon,
                                   Resources::o_browser_icon_gray };

// Each test starts and ends without the override variable and with empty caches. Otherwise a
// picture loaded from one test's temporary folder could still be served in the next.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qunsetenv("ORVANE_RESOURCES");
        // The caches are emptied after the variable is gone, so the next load cannot pick up the
        // old folder.
        Resources::ResetCaches();
    }
    void TearDown() override
    {
        qunsetenv("ORVANE_RESOURCES");
        Resources::ResetCaches();
    }
    void Put(const char* name, const QByteArray& bytes)
    {
        // The file is closed, and its bytes written out, when f goes out of scope, so it is
        // complete before a test loads it.
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

QByteArray SmallPng(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

} // namespace

TEST_F(ResourcesTest, EveryPictureAndTheSoundAreBuiltIn)
{
    EXPECT_TRUE(Resources::OverrideFolder().isEmpty());
    EXPECT_TRUE(Resources::MissingResources().isEmpty()) << Resources::MissingResources().join(' ').toStdString();
    for (PictureFn f : kAllPictures) {
        auto p = f();
        ASSERT_NE(p, nullptr);
        // The lower bound of 8 also lets the override test tell a built-in picture from its own,
        // which is 3 wide.
        EXPECT_GT(p->Width(), 8);
        // Comparing shared pointers compares addresses, so an equal picture loaded a second time
        // would fail.
        EXPECT_EQ(f(), p);   // kept: the same picture object again
    }
    auto s = Resources::RimShot();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Data.startsWith("RIFF"));
    // A path that begins with ":/" lies in Qt's resource system, not on disk.
    EXPECT_TRUE(s->Path.startsWith(QStringLiteral(":/orvane/")));
    EXPECT_EQ(Resources::RimShot(), s);
}

TEST_F(ResourcesTest, AnOverrideFolderReplacesFileByFile)
{
    Put("disc.png", SmallPng(3, 2));
    Put("open.png", "no picture");              // unreadable: the built-in one is used
    // The text begins with "RIFF" on purpose: a check of the first four bytes alone would accept
    // it.
    Put("RimShot.wav", "RIFF....not a wave");   // no WAV: the built-in sound is used
    // Set before the first load in this test, because a picture already cached would not be looked
    // up again.
    qputenv("ORVANE_RESOURCES", dir.path().toUtf8());
    EXPECT_EQ(Resources::OverrideFolder(), dir.path());
    EXPECT_EQ(Resources::ResourcePath(QStringLiteral("disc.png")), QDir(dir.path()).filePath("disc.png"));
    // No help.png was put into the folder, so this one name falls back while disc.png does not.
    EXPECT_EQ(Resources::ResourcePath(QStringLiteral("help.png")), QStringLiteral(":/orvane/help.png"));
    ASSERT_NE(Resources::disc(), nullptr);
    EXPECT_EQ(Resources::disc()->Width(), 3);
    ASSERT_NE(Resources::open_icon(), nullptr);
    EXPECT_GT(Resources::open_icon()->Width(), 8);
    ASSERT_NE(Resources::helpicon(), nullptr);
    ASSERT_NE(Resources::RimShot(), nullptr);
    EXPECT_TRUE(Resources::RimShot()->Path.startsWith(QStringLiteral(":/orvane/")));
}

TEST_F(ResourcesTest, AnOverrideThatIsNoFolderIsIgnored)
{
    // Nothing creates "none", so the variable is set but names no existing folder.
    qputenv("ORVANE_RESOURCES", QDir(dir.path()).filePath(QStringLiteral("none")).toUtf8());
    EXPECT_TRUE(Resources::OverrideFolder().isEmpty());
    EXPECT_NE(Resources::helpicon(), nullptr);
    EXPECT_TRUE(Resources::MissingResources().isEmpty());
}

TEST(AudioSwitch, PicksTheDeviceOutputFromEitherSinkList)
{
    // list is the tool's output and sink the name expected from it, with an empty text for no
    // match.
    struct Case { const char* list; const char* sink; };
    // Fields are separated by tabs and the second is the name. The search ignores case but returns
    // the name as spelled, so "ORVANE" stays in capitals. In the last case the first line has no
    // tab and the second an empty name, and the word in the third field does not count.
    const Case shortLists[] = {
        {"0\talsa_output.pci-0000_00_1f.3.analog-stereo\tmodule-alsa-card.c\ts16le 2ch 44100Hz\tIDLE\n"
         "1\talsa_output.usb-Orvane_Audio-00.analog-stereo\tmodule-alsa-card.c\ts16le 2ch 48000Hz\tSUSPENDED\n",
         "alsa_output.usb-Orvane_Audio-00.analog-stereo"},
        {"0\tother\tmodule-null-sink.c\ts16le 2ch 44100Hz\tIDLE\r\n1\tORVANE\tx\ty\tIDLE\r\n", "ORVANE"},
        {"0\tspeakers\tx\ty\tIDLE\n", ""},
        {"", ""},
        {"Connection failure: Connection refused\n", ""},
        {"0\t-orvane\tx\n1\torvane sink\tx\n", ""},             // an option, a blank
        {"orvane\n0\t\torvane\n", ""},                              // no name field
    };
    for (const Case& c : shortLists)
        EXPECT_EQ(Resources::DeviceSinkFrom(QString::fromUtf8(c.list)), QString::fromUtf8(c.sink)) << c.list;

    // Here the match is in the description, and the answer is the name from the same block:
    // "Orvane AVS Audio" leads to usb_card. A name that begins with a dash is refused here too.
    const Case longLists[] = {
        {"Sink #0\n\tName: other\n\tDescription: Null Output\n"
         "Sink #1\n\tName: usb_card\n\tDescription: Orvane AVS Audio\n", "usb_card"},
        {"Sink #3\n\tDescription: Orvane AVS Audio\n", ""},       // no name in its block
        {"Sink #0\n\tName: a\nSink #1\n\tDescription: Orvane\n", ""},   // the name of another block
        {"Sink #0\n\tName: --help\n\tDescription: Orvane\n", ""},
    };
    for (const Case& c : longLists)
        EXPECT_EQ(Resources::DeviceSinkFromLong(QString::fromUtf8(c.list)), QString::fromUtf8(c.sink)) << c.list;

    // Only the start of a list is read.
    const QString late = QString(Resources::kSinkListLimit, QLatin1Char('\n')) + QStringLiteral("0\torvane\tx\n");
    // The filler is exactly kSinkListLimit line ends, so the matching row begins just past the
    // part that is read.
    EXPECT_TRUE(Resources::DeviceSinkFrom(late).isEmpty());
}

TEST(AudioSwitch, PactlIsNeverTakenFromTheWorkingFolder)
{
    // A pactl in the working folder that would name a device sink, and "." on the path.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fake = QDir(dir.path()).filePath(QStringLiteral("pactl"));
    QFile f(fake);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The shell's printf turns the escapes into tabs and a line end, giving a valid short list
    // whose sink is "orvane".
    f.write("#!/bin/sh\nprintf '0\\torvane\\tx\\n'\n");
    // Closed before the switch runs, because Linux refuses to execute a file that is still open
    // for writing. The script would then fail for the wrong reason.
    f.close();
    // Without the execute bit the script could not be run from any folder, and the test would
    // prove nothing.
    QFile::setPermissions(fake, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray keep = qgetenv("PATH");
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    qputenv("PATH", ".");
    // The result is kept and checked only after the path and the working folder are restored, so
    // both are back before dir is deleted.
    const Resources::AudioSwitch r = Resources::SwitchAudiotoOrvane();
    qputenv("PATH", keep);
    QDir::setCurrent(cwd);
    EXPECT_EQ(r, Resources::AudioSwitch::OutputNotFound);
    // Without the sound server's tool anywhere on the path: the same.
    qputenv("PATH", "/nonexistent");
    EXPECT_EQ(Resources::SwitchAudiotoOrvane(), Resources::AudioSwitch::OutputNotFound);
    qputenv("PATH", keep);
}
