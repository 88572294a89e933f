// The bundle pictures, the click sound and the audio-output switch.
#include "app/shell/Resources.h"
#include "platform/framework/ui/Picture.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using PictureFn = std::shared_ptr<fw::Picture> (*)();
// Checks where the bundle's pictures and click sound come from: the built-in copies, or a folder
// named by ORVANE_RESOURCES that can replace them one file at a time. A getter keeps what it has
// loaded, so the fixture clears the variable and the caches before and after each test, and a test
// writes its files and sets the variable before its first lookup. The audio switch is tested apart
// from this, on a made-up list of outputs and an unusable PATH.
const PictureFn kAllPictures[] = { Resources::orvaneglyph, Resources::disc, Resources::home_backdrop,
                                   Resources::open_icon, Resources::new_session_icon,
                                   Resources::OrvaneSmallLogoVelnorath, Resources::bluewavecompressed,
                                   Resources::helpicon, Resources::SplashScreen1, Resources::o_browser_icon,
                                   Resources::o_browser_icon_gray };

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A value inherited from the shell that runs the tests would otherwise replace built-in
        // files.
        qunsetenv("ORVANE_RESOURCES");
        Resources::ResetCaches();
    }
    void TearDown() override
    {
        // The folder in dir goes away with the fixture, so neither its path nor a picture loaded
        // from it may reach the next test.
        qunsetenv("ORVANE_RESOURCES");
        Resources::ResetCaches();
    }
    void Put(const char* name, const QByteArray& bytes)
    {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        // A failed assertion leaves only Put, not the test that called it. The file is closed on
        // return, so the bytes can be read at once.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
};

QByteArray SmallPng(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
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
        EXPECT_GT(p->Width(), 8);
        EXPECT_EQ(f(), p);   // kept: the same picture object again
    }
    auto s = Resources::RimShot();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Data.startsWith("RIFF"));
    EXPECT_TRUE(s->Path.startsWith(QStringLiteral(":/orvane/")));
    EXPECT_EQ(Resources::RimShot(), s);
}

TEST_F(ResourcesTest, AnOverrideFolderReplacesFileByFile)
{
    Put("disc.png", SmallPng(3, 2));
    Put("open.png", "no picture");              // unreadable: the built-in one is used
    Put("RimShot.wav", "RIFF....not a wave");   // no WAV: the built-in sound is used
    // Set before the first getter runs; a built-in picture already kept would hide the override.
    qputenv("ORVANE_RESOURCES", dir.path().toUtf8());
    EXPECT_EQ(Resources::OverrideFolder(), dir.path());
    EXPECT_EQ(Resources::ResourcePath(QStringLiteral("disc.png")), QDir(dir.path()).filePath("disc.png"));
    EXPECT_EQ(Resources::ResourcePath(QStringLiteral("help.png")), QStringLiteral(":/orvane/help.png"));
    ASSERT_NE(Resources::disc(), nullptr);
    // The built-in pictures are wider than 8, so a width of 3 can only come from the override.
    EXPECT_EQ(Resources::disc()->Width(), 3);
    ASSERT_NE(Resources::open_icon(), nullptr);
    EXPECT_GT(Resources::open_icon()->Width(), 8);
    ASSERT_NE(Resources::helpicon(), nullptr);
    ASSERT_NE(Resources::RimShot(), nullptr);
    // The bad file does begin with RIFF, so a check of those four bytes alone would accept it.
    EXPECT_TRUE(Resources::RimShot()->Path.startsWith(QStringLiteral(":/orvane/")));
}

TEST_F(ResourcesTest, AnOverrideThatIsNoFolderIsIgnored)
{
    qputenv("ORVANE_RESOURCES", QDir(dir.path()).filePath(QStringLiteral("none")).toUtf8());
    EXPECT_TRUE(Resources::OverrideFolder().isEmpty());
    EXPECT_NE(Resources::helpicon(), nullptr);
    EXPECT_TRUE(Resources::MissingResources().isEmpty());
}

TEST(AudioSwitch, PicksTheDeviceOutputAndReturnsQuietlyWithoutOne)
{
    const QString list = QStringLiteral(
        "0\talsa_output.pci-0000_00_1f.3.analog-stereo\tmodule-alsa-card.c\ts16le 2ch 44100Hz\tIDLE\n"
        "1\talsa_output.usb-Orvane_Audio-00.analog-stereo\tmodule-alsa-card.c\ts16le 2ch 48000Hz\tSUSPENDED\n");
    // The expected output is listed second and is suspended while the other is idle, so neither
    // position nor state decides.
    EXPECT_EQ(Resources::DeviceSinkFrom(list),
              QStringLiteral("alsa_output.usb-Orvane_Audio-00.analog-stereo"));
    EXPECT_TRUE(Resources::DeviceSinkFrom(QStringLiteral("0\tspeakers\tx\ty\tIDLE\n")).isEmpty());
    EXPECT_TRUE(Resources::DeviceSinkFrom(QString()).isEmpty());
    // Without the sound server's tool on the path the switch just returns.
    const QByteArray keep = qgetenv("PATH");
    // PATH belongs to the whole process, so it is put back right after the call.
    qputenv("PATH", "/nonexistent");
    Resources::SwitchAudiotoOrvane();
    qputenv("PATH", keep);
}
