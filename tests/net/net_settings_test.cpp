/*
 * Checks where the network code gets its addresses and limits, which addresses it accepts, and who
 * may enter its temporary folder. Addresses are built from a server preference plus a fixed path,
 * with a default that applies until the preference is set. The preferences are static state shared
 * by the whole process, so the fixture points them at its own folder for each test.
 */
#include "net/NetSettings.h"

#include "shell/Preferences.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace net;

namespace {

// Preferences in a temporary folder, emptied before and after each test.
class NetSettingsTest : public ::testing::Test {
protected:
    // As a member it outlives TearDown, so the folder still exists while the preferences refer to
    // it.
    QTemporaryDir dir;
    void SetUp() override
    {
        // Set before InitPrefFile, so that the call works on the temporary folder.
        EasyPrefs::SetPrefFolder(dir.path());
        EasyPrefs::InitPrefFile();
        EasyPrefs::prefNames.clear();
        EasyPrefs::prefItems.clear();
    }
    void TearDown() override
    {
        EasyPrefs::prefNames.clear();
        EasyPrefs::prefItems.clear();
        EasyPrefs::SetPrefFolder(QString());
    }
};

} // namespace

TEST_F(NetSettingsTest, DefaultsNeverResolveAndSaySo)
{
    // The top-level domain .invalid is reserved and never resolves, so an unconfigured program
    // reaches no server.
    EXPECT_EQ(UpdateDescriptionAddress(true), "https://update-server.not-configured.invalid/update/mac/myapp.upd");
    EXPECT_EQ(UpdateDescriptionAddress(false), "https://update-server.not-configured.invalid/update/myapp.upd");
    EXPECT_EQ(BugReportAddress(), "https://bug-report-server.not-configured.invalid/bugreporter.php");
    EXPECT_EQ(SupportEmail(), "support@not-configured.invalid");
    EXPECT_EQ(TestHosts(), QStringList(5, QStringLiteral("bug-report-server.not-configured.invalid")));
    EXPECT_EQ(DownloadLimit(), 256LL * 1024 * 1024);
    EXPECT_TRUE(IsUnconfigured(UpdateServer()));
    EXPECT_TRUE(IsUnconfigured(BugReportServer()));
}

TEST_F(NetSettingsTest, SettingsReplaceTheDefaults)
{
    // The trailing slash must not be doubled in the address built from it.
    EasyPrefs::SetPrefString(QString::fromLatin1(kUpdateServerKey), QStringLiteral("https://up.example.org/"));
    EasyPrefs::SetPrefString(QString::fromLatin1(kBugReportServerKey), QStringLiteral("https://bugs.example.org"));
    // Keys count from 1 and the list from 0, so this is value(2). Hosts without a setting follow
    // the configured bug report server.
    EasyPrefs::SetPrefString(QStringLiteral("Test Host 3"), QStringLiteral("probe.example.org"));
    EasyPrefs::SetPrefNumber(QString::fromLatin1(kDownloadLimitKey), 0);   // nonsense: the default stays
    EXPECT_EQ(UpdateDescriptionAddress(true), "https://up.example.org/update/mac/myapp.upd");
    EXPECT_EQ(BugReportAddress(), "https://bugs.example.org/bugreporter.php");
    EXPECT_EQ(TestHosts().value(2), "probe.example.org");
    EXPECT_EQ(TestHosts().value(0), "bugs.example.org");
    EXPECT_EQ(DownloadLimit(), 256LL * 1024 * 1024);
    EXPECT_FALSE(IsUnconfigured(UpdateServer()));
    // The setting is in units of 1024 * 1024 bytes.
    EasyPrefs::SetPrefNumber(QString::fromLatin1(kDownloadLimitKey), 3);
    EXPECT_EQ(DownloadLimit(), 3LL * 1024 * 1024);
}

TEST(NetAddresses, HttpsOnlyAndHttpOnlyOnLoopback)
{
    const std::pair<const char*, bool> cases[] = {
        { "https://up.example.org/x", true },   { "HTTPS://up.example.org/x", true },
        { "http://up.example.org/x", false },   { "http://127.0.0.1:8080/x", true },
        { "http://localhost/x", true },         { "http://127.0.0.2/x", false },
        { "file:///etc/passwd", false },        { "ftp://up.example.org/x", false },
        { "https:///nohost", false },           { "/relative/path", false },
        { "", false },
    };
    for (const auto& [url, ok] : cases)
        EXPECT_EQ(IsAllowedAddress(QUrl(QString::fromLatin1(url))), ok) << url;
}

TEST(NetAddresses, ThePrivateTemporaryFolderIsTheUsersOwn)
{
    QTemporaryDir cache;
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    // Sends the folder into a directory that is removed after the test. The old value is put back
    // before the first assertion, because a failed ASSERT leaves the function at once.
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    const QString folder = PrivateTempFolder();
    if (saved.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", saved);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(folder.startsWith(cache.path()));
    const QFileInfo info(folder);
    EXPECT_TRUE(info.isDir());
    // None of the group and other permission bits may be set.
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                    | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
}
