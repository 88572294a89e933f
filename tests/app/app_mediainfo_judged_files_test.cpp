// The real mediainfo on the real program: streaming manifests named like MP3s, whose segment
// address is a server of the test's own, are no sound files wherever a song reaches mediainfo
// (the length measured after Choose Folder, Get Song Info on the playlist, the card browser's
// Get File Info and play length, Set Wizard Time to Length of Music). They are never handed to
// mediainfo, the program never connects to the server, and the song information window asks
// for an audio file; a real WAV beside them is still reported. mediainfo runs behind a script
// that writes down each of its runs' arguments; at the end mediainfo itself, handed a manifest
// by a name relative to its folder, shows that the server sees what reaches it.
#include "browser/OrvaneBrowserWindow.h"
#include "controls/CardTrees.h"
#include "device/Card.h"
#include "globals/Globals.h"
#include "helpwindows/SongInfoWindow.h"
#include "mainwindow/form/SessionWindow.h"
#include "framework_core/Dialogs.h"
#include "framework_core/Shell.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "support/AudioFixtures.h"
#include "support/BackgroundSettled.h"
#include "support/LoopbackServer.h"
#include "support/MessageTexts.h"
#include "support/SongsAdded.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "AppWindowFixture.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

class MediaInfoJudged : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        card = QDir(dir.path()).filePath(QStringLiteral("ORVANE SD"));
        for (const char* f : {"1 ChromaPulsate", "2 RududIzavod", "3 ORL", "4 Color Organ", "5 Documents", "Mix"})
            QDir().mkpath(card + QLatin1Char('/') + QLatin1String(f));
        QDir().mkpath(card + QStringLiteral("/ORVANE"));
        ASSERT_TRUE(audiofix::WriteFile(card + QStringLiteral("/ORVANE/OrvaneSD.id"), "OrvaneSD.id"));
        fw::SetVolumesForTesting(QList<fw::TestVolume>{
            fw::TestVolume{fw::FolderItem(card), QStringLiteral("ORVANE SD"), 7948206080LL, 3204448256LL, {}}});
        Globals::oVolume = fw::FolderItem(card);
        Globals::orlOnCard = fw::FolderItem();

        // The real mediainfo, each run's arguments written down first.
        real = QStandardPaths::findExecutable(QStringLiteral("mediainfo"));
        runs = QDir(dir.path()).filePath(QStringLiteral("mediainfo-runs"));
        const QString script = QDir(dir.path()).filePath(QStringLiteral("mediainfo"));
        audiofix::WriteFile(script, QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" >> '%1'\necho >> '%1'\nexec '%2' \"$@\"\n")
                                        .arg(runs, real).toUtf8());
        QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        fw::SetProgramPath(QStringLiteral("mediainfo"), script);
        QObject::connect(&server.server, &QTcpServer::newConnection, [this] { ++connections; });
    }
    void TearDown() override
    {
        if (Globals::wSongInfo)
            Globals::wSongInfo->Close();
        if (Globals::wOrvaneBrowser)
            Globals::wOrvaneBrowser->Close();
        CloseOtherWindows();
        LeaveWindow();
        fw::SetProgramPath(QStringLiteral("mediainfo"), QString());
        Globals::oVolume = fw::FolderItem();
        fw::ClearVolumesForTesting();
        AppWindowTest::TearDown();
    }
    // The runs of mediainfo so far, each its arguments joined by '|'.
    QStringList Runs() const
    {
        QFile f(runs);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool RanFor(const QString& path) const
    {
        for (const QString& run : Runs())
            if (run.contains(path))
                return true;
        return false;
    }
    // Connections the server took, or has waiting: any would be the program's doing.
    int Connections()
    {
        QCoreApplication::processEvents();
        return connections + (server.server.hasPendingConnections() ? 1 : 0);
    }
    // The main window made the active one, as the user's click on it does (the offscreen
    // platform leaves a floating window active for it: it is made so by hand).
    bool BackToMain()
    {
        w->activateWindow();
        QApplication::setActiveWindow(w.get());
        return testsupport::waitUntil([&] { return QApplication::activeWindow() == w.get(); }, 30000);
    }
    fw::Listbox& List() { return *w->lstAudioPlaylist(); }
    void ClickRow(fw::Listbox& list, int row)
    {
        const QRect at = list.CellRect(row, 0);
        QTest::mouseClick(list.Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(at.left() + 20, at.center().y()));
        QApplication::processEvents();
    }
    static int RowOf(const fw::Listbox& list, const QString& name)
    {
        for (int r = 0; r < list.ListCount(); ++r)
            if (list.Cell(r, 0) == name)
                return r;
        return -1;
    }
    static QString Shown() { return Globals::wSongInfo ? Globals::wSongInfo->txtMediaInfo()->Text() : QString(); }

    testsupport::LoopbackServer server;
    int connections = 0;
    QString card, real, runs;
};

} // namespace

TEST_F(MediaInfoJudged, AManifestNamedLikeAnMp3NeverReachesMediainfoNorTheNetwork)
{
    ASSERT_FALSE(real.isEmpty()) << "mediainfo is not installed (scripts/setup.sh adds it)";
    QTemporaryDir songs;
    // Two manifests: one with MPEG frame headers in a comment, and a bare one.
    const QString evil = songs.filePath(QStringLiteral("evil.mp3"));
    const QString bare = songs.filePath(QStringLiteral("bare.mp3"));
    const QString good = songs.filePath(QStringLiteral("good.wav"));
    ASSERT_TRUE(audiofix::WriteFile(evil, audiofix::DashManifest(server.url("/seg.mp4"))));
    ASSERT_TRUE(audiofix::WriteFile(bare, "<?xml version=\"1.0\"?>\n<MPD xmlns=\"urn:mpeg:dash:schema:mpd:2011\" "
                                          "type=\"static\"><Period><AdaptationSet><Representation id=\"1\" "
                                          "bandwidth=\"128000\"><BaseURL>" + server.url("/bare.mp4").toUtf8()
                                          + "</BaseURL></Representation></AdaptationSet></Period></MPD>\n"));
    ASSERT_TRUE(audiofix::WriteFile(good, audiofix::WavBytes(1.0)));

    // Choose Folder: the manifest, whose length the program's own reader finds none of, is
    // listed at no length and is not measured by mediainfo.
    ASSERT_TRUE(userinput::Choose(*w, {"View", "Audio"}));
    fw::DialogScript::PushPath(songs.path());
    userinput::Click(w->btnAudioFolder());
    ASSERT_TRUE(testsupport::SongsAdded(*w));
    ASSERT_EQ(List().ListCount(), 3);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    const int evilRow = RowOf(List(), QStringLiteral("evil.mp3"));
    const int bareRow = RowOf(List(), QStringLiteral("bare.mp3"));
    const int goodRow = RowOf(List(), QStringLiteral("good.wav"));
    ASSERT_GE(evilRow, 0);
    ASSERT_GE(bareRow, 0);
    ASSERT_GE(goodRow, 0);
    EXPECT_EQ(List().Cell(evilRow, 2), "00:00");
    EXPECT_EQ(List().Cell(bareRow, 2), "00:00");
    EXPECT_FALSE(RanFor(evil));
    EXPECT_FALSE(RanFor(bare));

    // Get Song Info on the manifest's row: the window asks for an audio file.
    ClickRow(List(), evilRow);
    ASSERT_TRUE(userinput::ChooseInContextMenu(List().Widget(), QStringLiteral("Get song info")));
    ASSERT_NE(Globals::wSongInfo, nullptr);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(Shown(), "You must select an audio file.");
    EXPECT_FALSE(RanFor(evil));
    // The WAV's row, chosen with the window open, is reported by mediainfo.
    ClickRow(List(), goodRow);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_TRUE(Shown().contains(QStringLiteral("good.wav"))) << qPrintable(Shown());
    EXPECT_TRUE(RanFor(good));
    // And the bare manifest's row.
    ClickRow(List(), bareRow);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(Shown(), "You must select an audio file.");

    // Set Wizard Time to Length of Music: no length, said as for a file mediainfo cannot read.
    // (The user closes the song information window and is back in the main window.)
    Globals::wSongInfo->Close();
    ASSERT_TRUE(BackToMain());
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushPath(evil);
    ASSERT_TRUE(userinput::Choose(*w, {"Edit", "Set Wizard Time to Length of Music"}));
    ASSERT_TRUE(testsupport::waitUntil([] { return !testsupport::MessageTexts().isEmpty(); }, 30000))
        << fw::DialogScript::Records().size();
    EXPECT_EQ(fw::DialogScript::LastText(), "The length of this music file could not be read.");
    EXPECT_EQ(lifecycle::audioSecs(), 0);

    // The card browser's Get File Info on the manifest copied to the card.
    ASSERT_TRUE(QFile::copy(evil, card + QStringLiteral("/Mix/evil.mp3")));
    const QString evilOnCard = card + QStringLiteral("/Mix/evil.mp3");
    ASSERT_TRUE(BackToMain());
    ASSERT_TRUE(userinput::Choose(*w, {"View", "Orvane Browser"}));
    ASSERT_TRUE(testsupport::waitUntil([] { return Globals::wOrvaneBrowser != nullptr; }, 30000));
    OrvaneBrowserWindow* b = Globals::wOrvaneBrowser;
    ASSERT_NE(b, nullptr);
    VolumeBrowserList& tree = *b->VolumeBrowserList1();
    if (!tree.Expanded(0))
        tree.SetExpanded(0, true);
    const int mixRow = RowOf(tree, QStringLiteral("Mix"));
    ASSERT_GE(mixRow, 0);
    ClickRow(tree, mixRow);
    ASSERT_TRUE(testsupport::waitUntil([&] { return RowOf(*b->lstOFiles(), QStringLiteral("evil.mp3")) >= 0; }));
    ClickRow(*b->lstOFiles(), RowOf(*b->lstOFiles(), QStringLiteral("evil.mp3")));
    ASSERT_TRUE(userinput::ChooseInContextMenu(b->lstOFiles()->Widget(), QStringLiteral("Get File Info")));
    ASSERT_NE(Globals::wSongInfo, nullptr);
    ASSERT_TRUE(testsupport::BackgroundSettled());
    EXPECT_EQ(Shown(), "You must select an audio file.");
    // Its play length: unreadable, in its row.
    userinput::Click(b->bvlGetPlaylistLen());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !b->ProgressWheel1()->Visible(); }, 30000));
    EXPECT_EQ(b->lstOFiles()->Cell(RowOf(*b->lstOFiles(), QStringLiteral("evil.mp3")), 1), "?");

    // Not one of them was handed to mediainfo, and nothing reached the server.
    EXPECT_FALSE(RanFor(evil)) << qPrintable(Runs().join('\n'));
    EXPECT_FALSE(RanFor(evilOnCard)) << qPrintable(Runs().join('\n'));
    EXPECT_FALSE(RanFor(bare)) << qPrintable(Runs().join('\n'));
    EXPECT_EQ(Connections(), 0);
    EXPECT_TRUE(server.requests.isEmpty());

    // What the server would have seen: mediainfo itself, handed the bare manifest by a name
    // relative to its folder, follows the segment address to it.
    QProcess direct;
    direct.setWorkingDirectory(songs.path());
    direct.start(real, {QStringLiteral("bare.mp3")});
    ASSERT_TRUE(testsupport::waitUntil([&] { return Connections() > 0; }, 30000));
    direct.waitForFinished(30000);
}
