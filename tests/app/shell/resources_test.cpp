// The bundle pictures, the click sound and the audio-output switch.
#include "app/shell/Resources.h"
#include "platform/framework/ui/Picture.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The repository's resources folder, found from this file's own path (which the compiler
// may give relative to the build folder, the parent of the test program's folder).
QString SourceResources()
{
    QString here = QString::fromUtf8(__FILE__);
    if (QFileInfo(here).isRelative())
        here = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).filePath(here);
    return QDir::cleanPath(QFileInfo(here).absolutePath() + QStringLiteral("/../../../resources"));
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::ResetCaches(); }
    void TearDown() override
    {
        qunsetenv("ORVANE_RESOURCES");
        Resources::ResetCaches();
    }
    void CopyIn(const char* name)
    {
        ASSERT_TRUE(QFile::copy(QDir(SourceResources()).filePath(QString::fromLatin1(name)),
                                QDir(dir.path()).filePath(QString::fromLatin1(name))));
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ResourcesTest, EveryPictureOfTheRepositoryLoads)
{
    qputenv("ORVANE_RESOURCES", SourceResources().toUtf8());
    using F = std::shared_ptr<fw::Picture> (*)();
    const F all[] = { Resources::orvaneglyph, Resources::disc, Resources::home_backdrop,
                      Resources::open_icon, Resources::new_session_icon,
                      Resources::OrvaneSmallLogoVelnorath, Resources::bluewavecompressed,
                      Resources::helpicon, Resources::SplashScreen1, Resources::o_browser_icon,
                      Resources::o_browser_icon_gray };
    for (F f : all) {
        auto p = f();
        ASSERT_NE(p, nullptr);
        EXPECT_GT(p->Width(), 0);
        EXPECT_EQ(f(), p);   // kept: the same picture object again
    }
    auto s = Resources::RimShot();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Data.startsWith("RIFF"));
    EXPECT_EQ(Resources::RimShot(), s);
}

TEST_F(ResourcesTest, MissingPictureIsTriedAgain)
{
    qputenv("ORVANE_RESOURCES", dir.path().toUtf8());
    EXPECT_EQ(Resources::disc(), nullptr);
    CopyIn("disc.png");
    EXPECT_NE(Resources::disc(), nullptr);
}

TEST_F(ResourcesTest, MissingSoundStaysMissingForTheRun)
{
    qputenv("ORVANE_RESOURCES", dir.path().toUtf8());
    EXPECT_EQ(Resources::RimShot(), nullptr);
    CopyIn("RimShot.wav");
    EXPECT_EQ(Resources::RimShot(), nullptr);
}

TEST_F(ResourcesTest, NoResourceFolderGivesNothing)
{
    qputenv("ORVANE_RESOURCES", QDir(dir.path()).filePath(QStringLiteral("none")).toUtf8());
    EXPECT_TRUE(Resources::ResourceFolder().isEmpty());
    EXPECT_EQ(Resources::helpicon(), nullptr);
}

TEST(AudioSwitch, PicksTheDeviceOutputAndReturnsQuietlyWithoutOne)
{
    const QString list = QStringLiteral(
        "0\talsa_output.pci-0000_00_1f.3.analog-stereo\tmodule-alsa-card.c\ts16le 2ch 44100Hz\tIDLE\n"
        "1\talsa_output.usb-Orvane_Audio-00.analog-stereo\tmodule-alsa-card.c\ts16le 2ch 48000Hz\tSUSPENDED\n");
    EXPECT_EQ(Resources::DeviceSinkFrom(list),
              QStringLiteral("alsa_output.usb-Orvane_Audio-00.analog-stereo"));
    EXPECT_TRUE(Resources::DeviceSinkFrom(QStringLiteral("0\tspeakers\tx\ty\tIDLE\n")).isEmpty());
    EXPECT_TRUE(Resources::DeviceSinkFrom(QString()).isEmpty());
    // Without the sound server's tool on the path the switch just returns.
    const QByteArray keep = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    Resources::SwitchAudiotoOrvane();
    qputenv("PATH", keep);
}
