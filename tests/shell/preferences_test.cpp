// The settings file: reading, typed look-ups, changes in memory and the exact bytes written.
#include "shell/Preferences.h"
#include "framework_core/Dialogs.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <limits>
#include <sys/stat.h>

using namespace EasyPrefs;

namespace {

int modeOf(const QString& p)
{
    struct stat st {};
    return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

bool IsFifo(const QString& p)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(p).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetPrefFolder(dir.path());
        Reset();
    }
    void TearDown() override
    {
        Reset();
        SetPrefFolder(QString());
    }
    QString path() const { return QDir(dir.path()).filePath(QString::fromLatin1(kBundleIdentifier)); }
    void writeRaw(const QByteArray& bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readRaw() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(PrefsTest, MissingFileIsCreatedPrivateAndDefaultsServe)
{
    InitPrefFile();
    ASSERT_TRUE(QFile::exists(path()));
    EXPECT_EQ(modeOf(path()), 0600);
    EXPECT_TRUE(GetPrefBoolean(QStringLiteral("Splash Screen"), true));
    EXPECT_EQ(GetPrefNumber(QStringLiteral("Window Width"), 1024), 1024);
    EXPECT_EQ(GetPrefString(QStringLiteral("Last Directory"), QString()), QString());
}

TEST_F(PrefsTest, EveryKeyOfTheProgramWrittenByteForByte)
{
    InitPrefFile();
    SetPrefBoolean(QStringLiteral("Splash Screen"), false);
    SetPrefString(QStringLiteral("Last Directory"), QStringLiteral("/home/u/a=b sessions"));
    SetPrefNumber(QStringLiteral("Screens"), 2);
    SetPrefNumber(QStringLiteral("Window Top"), -12);
    SetPrefNumber(QStringLiteral("Window Left"), 40);
    SetPrefNumber(QStringLiteral("Window Width"), 1100);
    SetPrefNumber(QStringLiteral("Window Height"), 700);
    SetPrefNumber(QStringLiteral("Audio Player Volume"), 256);
    SetPrefNumber(QStringLiteral("Help Window Top"), 100);
    SetPrefNumber(QStringLiteral("Help Window Left"), 200);
    SetPrefNumber(QStringLiteral("Help Window Width"), 392);
    SetPrefNumber(QStringLiteral("Help Window Height"), 449);
    SetPrefNumber(QStringLiteral("OrvaneBrowserWindowPositionTop"), 10);
    SetPrefNumber(QStringLiteral("OrvaneBrowserWindowPositionLeft"), 20);
    SetPrefNumber(QStringLiteral("SongInfoWindowTop"), 30);
    SetPrefNumber(QStringLiteral("SongInfoWindowLeft"), 40);
    SetPrefBoolean(QStringLiteral("Auto Updates"), true);
    SetPrefNumber(QStringLiteral("window width"), 1200);   // changes the first entry
    ASSERT_TRUE(WritePrefFile());
    const QByteArray want =
        "Splash Screen=false\n"
        "Last Directory=/home/u/a=b sessions\n"
        "Screens=2\n"
        "Window Top=-12\n"
        "Window Left=40\n"
        "Window Width=1200\n"
        "Window Height=700\n"
        "Audio Player Volume=256\n"
        "Help Window Top=100\n"
        "Help Window Left=200\n"
        "Help Window Width=392\n"
        "Help Window Height=449\n"
        "OrvaneBrowserWindowPositionTop=10\n"
        "OrvaneBrowserWindowPositionLeft=20\n"
        "SongInfoWindowTop=30\n"
        "SongInfoWindowLeft=40\n"
        "Auto Updates=true\n";
    EXPECT_EQ(readRaw(), want);
    EXPECT_EQ(modeOf(path()), 0600);

    // Read back: the same entries, the "=" inside the folder path kept.
    InitPrefFile();
    EXPECT_EQ(prefNames.size(), 17);
    EXPECT_EQ(GetPrefString(QStringLiteral("LAST DIRECTORY"), QString()),
              QStringLiteral("/home/u/a=b sessions"));
    EXPECT_FALSE(GetPrefBoolean(QStringLiteral("Splash Screen"), true));
    EXPECT_EQ(GetPrefNumber(QStringLiteral("Window Top"), 0), -12);
}

TEST_F(PrefsTest, CaseFirstMatchAndOddLines)
{
    writeRaw("window top=5\nKey=first\nKey=second\nNoEquals\nEmpty=\nSplash Screen=TRUE\n"
             "Auto Updates=1\nWindow Width=wide\n");
    InitPrefFile();
    EXPECT_EQ(GetPrefNumber(QStringLiteral("Window Top"), 99), 5);
    EXPECT_EQ(GetPrefString(QStringLiteral("key"), QString()), QStringLiteral("first"));
    EXPECT_EQ(GetPrefString(QStringLiteral("NoEquals"), QStringLiteral("d")), QString());
    EXPECT_EQ(GetPrefString(QStringLiteral("Empty"), QStringLiteral("d")), QString());
    EXPECT_FALSE(GetPrefBoolean(QStringLiteral("Empty"), true));
    EXPECT_EQ(GetPrefNumber(QStringLiteral("Empty"), 7), 0);
    EXPECT_TRUE(GetPrefBoolean(QStringLiteral("Splash Screen"), false));
    EXPECT_FALSE(GetPrefBoolean(QStringLiteral("Auto Updates"), true));
    EXPECT_EQ(GetPrefNumber(QStringLiteral("Window Width"), 1024), 0);

    SetPrefNumber(QStringLiteral("Window Top"), 8);
    SetPrefString(QStringLiteral("KEY"), QStringLiteral("changed"));
    SetPrefString(QStringLiteral("New Key"), QStringLiteral("x"));
    ASSERT_TRUE(WritePrefFile());
    EXPECT_EQ(readRaw(), QByteArray("window top=8\nKey=changed\nKey=second\nNoEquals=\nEmpty=\n"
                                    "Splash Screen=TRUE\nAuto Updates=1\nWindow Width=wide\n"
                                    "New Key=x\n"));
}

TEST_F(PrefsTest, LineEndsNeverReachTheFile)
{
    InitPrefFile();
    SetPrefString(QStringLiteral("Last Directory"), QStringLiteral("/tmp/x\nSplash Screen=true"));
    SetPrefString(QStringLiteral("Other"), QStringLiteral("a\rb"));
    SetPrefString(QStringLiteral("Fine"), QStringLiteral("ok"));
    ASSERT_TRUE(WritePrefFile());
    EXPECT_EQ(readRaw(), QByteArray("Fine=ok\n"));
}

TEST_F(PrefsTest, OtherLineEndsReadAsLineEndsAndSurviveAWrite)
{
    // Edited on another system: CR LF and lone CR end lines too; before, the values kept the
    // CR ("TRUE\r" is not true) and the next write dropped every such entry.
    writeRaw("Splash Screen=TRUE\r\nWindow Top=5\r\nOld Mac=yes\rLast=end");
    InitPrefFile();
    EXPECT_TRUE(GetPrefBoolean(QStringLiteral("Splash Screen"), false));
    EXPECT_EQ(GetPrefNumber(QStringLiteral("Window Top"), 99), 5);
    EXPECT_EQ(GetPrefString(QStringLiteral("Old Mac"), QString()), QStringLiteral("yes"));
    ASSERT_TRUE(WritePrefFile());
    EXPECT_EQ(readRaw(), QByteArray("Splash Screen=TRUE\nWindow Top=5\nOld Mac=yes\nLast=end\n"));
}

TEST_F(PrefsTest, FailedWriteIsReportedAndKeepsTheOldFile)
{
    writeRaw("Screens=1\n");
    InitPrefFile();
    SetPrefNumber(QStringLiteral("Screens"), 3);
    // Point the file into a folder that cannot be made: the write must fail and say so.
    prefFile = QDir(dir.path()).filePath(QStringLiteral("Screens/../file-under-a-file/x"));
    QFile blocker(QDir(dir.path()).filePath(QStringLiteral("file-under-a-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prefFile = QDir(dir.path()).filePath(QStringLiteral("file-under-a-file/x"));
    fw::DialogScript::Begin();
    EXPECT_FALSE(WritePrefFile());
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_TRUE(fw::DialogScript::Records().first().text.contains(QStringLiteral("could not")));
    fw::DialogScript::End();
    EXPECT_EQ(readRaw(), QByteArray("Screens=1\n"));
}

TEST_F(PrefsTest, AWriteThatFailsMidwayLeavesTheOldFileWhole)
{
    const QByteArray old = "Screens=1\nWindow Top=5\n";
    writeRaw(old);
    InitPrefFile();
    SetPrefString(QStringLiteral("Last Directory"), QString(4096, QLatin1Char('d')));
    fw::DialogScript::Begin();
    {
        testsupport::FileSizeLimit limit(64);   // the new file stops after 64 bytes
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(WritePrefFile());
    }
    EXPECT_EQ(fw::DialogScript::Records().size(), 1);
    fw::DialogScript::End();
    EXPECT_EQ(readRaw(), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);   // no leftover
}

TEST_F(PrefsTest, AnExistingReadableFileBecomesPrivateOnWrite)
{
    writeRaw("Screens=1\n");
    ASSERT_TRUE(QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                  | QFile::ReadOther));
    ASSERT_EQ(modeOf(path()), 0644);
    InitPrefFile();
    SetPrefNumber(QStringLiteral("Screens"), 2);
    EXPECT_TRUE(WritePrefFile());
    EXPECT_EQ(readRaw(), QByteArray("Screens=2\n"));
    EXPECT_EQ(modeOf(path()), 0600);
}

// A file that is no regular file or is far too large is refused without reading it: the
// defaults serve, one message says so, and the file stays as it is until a setting changes.
TEST_F(PrefsTest, AFifoOrAnOversizedFileIsRefusedAndKeptUntilASettingChanges)
{
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const QList<Case> cases = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0); }},
        {"a file over the cap", [&] {
             writeRaw("Splash Screen=false\n" + QByteArray(kMaxFileBytes, 'x') + "\n");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        c.make();
        // The facts as values now: QFileInfo would read the file only when first asked.
        const bool wasFifo = IsFifo(path());
        const qint64 sizeBefore = QFileInfo(path()).size();
        const QByteArray headBefore = wasFifo ? QByteArray() : readRaw().left(64);
        ASSERT_TRUE(wasFifo || sizeBefore > kMaxFileBytes);
        fw::DialogScript::Begin();
        InitPrefFile();   // a FIFO would block here for ever without a writer
        ASSERT_EQ(fw::DialogScript::Records().size(), 1);
        EXPECT_EQ(fw::DialogScript::Records().first().text,
                  QStringLiteral("The preferences file could not be read; the defaults are used."));
        EXPECT_TRUE(prefNames.isEmpty());
        EXPECT_TRUE(GetPrefBoolean(QStringLiteral("Splash Screen"), true));

        // Closing stores the windows' places: no setting, so the refused file stays.
        SetPrefNumber(QStringLiteral("Window Top"), 20);
        SetPrefString(QStringLiteral("Last Directory"), QStringLiteral("/tmp"));
        EXPECT_TRUE(WritePrefFile());
        EXPECT_EQ(fw::DialogScript::Records().size(), 1);   // said once
        fw::DialogScript::End();
        const QFileInfo after(path());
        EXPECT_EQ(IsFifo(path()), wasFifo);
        EXPECT_EQ(after.size(), sizeBefore);
        if (!wasFifo) {
            EXPECT_EQ(readRaw().left(64), headBefore);
        }

        // A setting the user changes is saved, and the file becomes a settings file again.
        SetPrefBoolean(QStringLiteral("Auto Updates"), false);
        ASSERT_TRUE(WritePrefFile());
        EXPECT_EQ(readRaw(), QByteArray("Window Top=20\nLast Directory=/tmp\nAuto Updates=false\n"));
    }
}

TEST_F(PrefsTest, AFileJustUnderTheCapIsRead)
{
    QByteArray bytes = "Window Top=5\n";
    bytes += QByteArray(kMaxFileBytes - bytes.size() - 1, 'y') + "\n";
    ASSERT_EQ(bytes.size(), kMaxFileBytes);
    writeRaw(bytes);
    fw::DialogScript::Begin();
    InitPrefFile();
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    fw::DialogScript::End();
    EXPECT_EQ(GetPrefNumber(QStringLiteral("Window Top"), 0), 5);
    EXPECT_EQ(prefNames.size(), 2);
}

// Look-ups do not scan: 200 of them in a file of 10,000 entries whose keys share a long
// beginning (so a scan would compare far into every key) take about as long as in a file of
// ten such entries, where a scan would take a thousand times as long. Each size is timed as the
// fastest of several rounds: a busy machine only ever makes a round slower, so the fastest
// is the one it left alone.
TEST_F(PrefsTest, LookUpsInTenThousandEntriesDoNotScan)
{
    auto fileOf = [](int entries) {
        QByteArray bytes;
        for (int i = 0; i < entries; ++i)
            bytes += "The Place Of The Window That Shows Entry Number " + QByteArray::number(i) + "="
                     + QByteArray::number(i) + "\n";
        return bytes;
    };
    // Half near the end, half absent: each would scan (nearly) every entry.
    auto lookUps = [](int entries) {
        int found = 0;
        for (int k = 0; k < 200; ++k) {
            const QString key = k % 2 ? QStringLiteral("THE PLACE OF THE WINDOW THAT SHOWS ENTRY NUMBER %1").arg(entries - 1 - k % entries)
                                      : QStringLiteral("The Place Of The Window That Shows Entry Number x%1").arg(k);
            found += GetPrefNumber(key, -1) >= 0;
        }
        return found;
    };
    auto fastestRound = [&](int entries) {
        qint64 fastest = std::numeric_limits<qint64>::max();
        for (int round = 0; round < 15; ++round) {
            QElapsedTimer clock;
            clock.start();
            EXPECT_EQ(lookUps(entries), 100);
            fastest = std::min(fastest, clock.nsecsElapsed());
        }
        return fastest;
    };
    writeRaw(fileOf(10));
    InitPrefFile();
    ASSERT_EQ(prefNames.size(), 10);
    const qint64 small = fastestRound(10);
    writeRaw(fileOf(10000));
    InitPrefFile();
    ASSERT_EQ(prefNames.size(), 10000);
    const qint64 large = fastestRound(10000);
    EXPECT_LT(large, 10 * small) << "ten entries: " << small << " ns, 10,000 entries: " << large << " ns";
    EXPECT_EQ(GetPrefNumber(QStringLiteral("the place of the window that shows entry number 9801"), -1), 9801);

    // Changes keep the index true: a new key is found, a changed value read back.
    SetPrefNumber(QStringLiteral("New Key"), 4);
    SetPrefNumber(QStringLiteral("The Place Of The Window That Shows Entry Number 3"), 33);
    EXPECT_EQ(GetPrefNumber(QStringLiteral("new key"), -1), 4);
    EXPECT_EQ(GetPrefNumber(QStringLiteral("the place of the window that shows entry number 3"), -1), 33);
    EXPECT_EQ(prefNames.size(), 10001);
}

TEST_F(PrefsTest, TheFirstOfRepeatedKeysCountsThroughTheIndex)
{
    writeRaw("Key=first\nKEY=second\nother=1\n");
    InitPrefFile();
    EXPECT_EQ(GetPrefString(QStringLiteral("key"), QString()), QStringLiteral("first"));
    SetPrefString(QStringLiteral("kEy"), QStringLiteral("changed"));
    EXPECT_EQ(prefItems, QStringList({"changed", "second", "1"}));
    // Lists emptied from outside (as a few tests do) leave no stale answer.
    prefNames.clear();
    prefItems.clear();
    EXPECT_EQ(GetPrefString(QStringLiteral("key"), QStringLiteral("d")), QStringLiteral("d"));
    SetPrefString(QStringLiteral("other"), QStringLiteral("2"));
    EXPECT_EQ(prefNames, QStringList({"other"}));
}
