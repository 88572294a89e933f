// The song information window: mediainfo run as one program with the path as one argument,
// what the window shows for the card browser, the Audio page and the other pages, the one
// report seam of the playlist and the card trees, and its remembered place.
#include "helpwindows/SongInfoWindow.h"

#include "controls/CardTrees.h"
#include "helpwindows/HelpWindows.h"
#include "mainwindow/player/PlayerServices.h"
#include "framework_core/Background.h"
#include "framework_core/Shell.h"
#include "framework_ui/TextControls.h"
#include "support/AudioFixtures.h"
#include "support/FakeSessionWindow.h"
#include "WindowsFixture.h"
#include "support/TestSupport.h"
#include "support/StuckShare.h"

#include <QTimer>

#include <QFileInfo>
#include <QScreen>

namespace {

// A card browser whose focused list is set by the test.
class FakeBrowser : public CardBrowserView {
public:
    FocusedItem focused;
    int clickRow() const override { return -1; }
    int selectedRow() const override { return -1; }
    bool SelByCode() const override { return false; }
    void StoreSelectedRow() override {}
    FocusedItem FocusedSelection() const override { return focused; }
};

class SongInfoTest : public WindowsTest {
protected:
    FakeSessionWindow main;
    FakeSessionWindow::Scope scope{main};
    QString argsFile;

    void SetUp() override
    {
        WindowsTest::SetUp();
        argsFile = QDir(home.path()).filePath("args");
        SongInfoWindow::ReportTimeoutMs() = 2000;
    }
    void TearDown() override
    {
        WindowsTest::TearDown();
        fw::ClearProgramPaths();
        cardseams::SetBrowser({});
        SongInfoWindow::SetPlaylistSource({});
        SongInfoWindow::ReportTimeoutMs() = 20000;
    }
    // A mediainfo stand-in: writes its arguments one a line, prints `output`, ends with `code`.
    void FakeMediaInfo(const QString& body)
    {
        const QString path = QDir(home.path()).filePath("mediainfo");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n%2\n").arg(argsFile, body).toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        fw::SetProgramPath(QStringLiteral("mediainfo"), path);
    }
    QStringList Arguments() const
    {
        QFile f(argsFile);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void ShowPage(int page) { main.SetControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"), page); }
    // mediainfo runs in the background: its report has come once nothing is pending.
    static bool Settled() { return testsupport::waitUntil([] { return fw::BackgroundWorkPending() == 0; }, 30000); }
    QString Opened()
    {
        SongInfoWindow* w = helpwin::OpenSongInfoWindow();
        EXPECT_TRUE(Settled());
        const QString text = w->txtMediaInfo()->Text();
        w->Close();
        return text;
    }
};

} // namespace

TEST_F(SongInfoTest, ReportRunsMediaInfoWithThePathAsOneArgument)
{
    const QString odd = QDir(home.path()).filePath("my song's $HOME; `x`.mp3");
    audiofix::WriteWav(odd, 0.5);
    FakeMediaInfo("echo 'General'; echo 'Format : MPEG Audio'; exit 0");
    EXPECT_EQ(SongInfoWindow::Report(odd), "General\nFormat : MPEG Audio\n");
    EXPECT_EQ(Arguments(), QStringList{odd});

    // What is not a sound file never reaches mediainfo: the window's text for nothing selected.
    const QString manifest = QDir(home.path()).filePath("stream.mp3");
    ASSERT_TRUE(audiofix::WriteFile(manifest, audiofix::DashManifest("http://127.0.0.1:9/seg.mp4")));
    const QString text = QDir(home.path()).filePath("notes.wav");
    ASSERT_TRUE(audiofix::WriteFile(text, "just some words, no sound\n"));
    struct NotSound { const char* name; QString path; };
    const NotSound notSound[] = {
        {"a streaming manifest named .mp3", manifest},
        {"text named .wav", text},
        {"a folder", home.path()},
        {"a file that has gone", QDir(home.path()).filePath("gone.mp3")},
    };
    for (const NotSound& c : notSound) {
        SCOPED_TRACE(c.name);
        QFile::remove(argsFile);
        EXPECT_EQ(SongInfoWindow::Report(c.path), SongInfoWindow::NoSelectionText());
        EXPECT_FALSE(QFile::exists(argsFile));   // mediainfo was not run
    }

    struct Case { const char* name; QString body; };
    const Case failures[] = {
        {"exit 1", "echo 'no such file'; exit 1"},
        {"a hang", "sleep 30"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.name);
        FakeMediaInfo(c.body);
        EXPECT_EQ(SongInfoWindow::Report(odd), SongInfoWindow::FailureText());
    }
    fw::SetProgramPath(QStringLiteral("mediainfo"), QDir(home.path()).filePath("not-there"));
    EXPECT_EQ(SongInfoWindow::Report(odd), SongInfoWindow::FailureText());
    EXPECT_TRUE(SongInfoWindow::FailureText().startsWith(
        "This function requires the Command Line program MediaInfo available here: http"));
    EXPECT_TRUE(SongInfoWindow::FailureText().endsWith("/en-us/MediaInfo/Download/Mac_OS"));
}

TEST_F(SongInfoTest, WhatTheWindowShowsWhenItOpens)
{
    FakeMediaInfo("echo \"report of $1\"; exit 0");
    const QString song = QDir(home.path()).filePath("song one.mp3");
    audiofix::WriteWav(song, 0.5);
    const QString folder = home.path();
    const QString manifest = QDir(home.path()).filePath("stream.mp3");
    ASSERT_TRUE(audiofix::WriteFile(manifest, audiofix::DashManifest("http://127.0.0.1:9/seg.mp4")));
    FakeBrowser browser;
    struct Case {
        const char* name;
        bool browserOpen;
        CardBrowserView::FocusedItem::Kind focus;
        QString item;
        int page;
        QString playlist;
        QString expected;
    };
    using K = CardBrowserView::FocusedItem;
    const Case cases[] = {
        {"browser, no list focused yet, even on the Audio page", true, K::NoFocusedList, {}, 5, song,
         SongInfoWindow::NoSelectionText()},
        {"browser, focused list without selection", true, K::NoSelection, {}, 5, song, ""},
        {"browser, a file", true, K::Item, song, 3, {}, "report of " + song + "\n"},
        {"browser, a folder", true, K::Item, folder, 0, {}, SongInfoWindow::NoSelectionText()},
        {"browser, a file that is no sound", true, K::Item, manifest, 0, {}, SongInfoWindow::NoSelectionText()},
        {"Audio page, a selected song", false, K::NoFocusedList, {}, 5, song, "report of " + song + "\n"},
        {"Audio page, a song that is no sound", false, K::NoFocusedList, {}, 5, manifest,
         SongInfoWindow::NoSelectionText()},
        {"Audio page, no song", false, K::NoFocusedList, {}, 5, {}, SongInfoWindow::NoSelectionText()},
        {"another page", false, K::NoFocusedList, {}, 3, song, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        browser.focused = {c.focus, c.item.isEmpty() ? fw::FolderItem() : fw::FolderItem(c.item)};
        if (c.browserOpen)
            cardseams::SetBrowser([&browser] { return &browser; });
        else
            cardseams::SetBrowser({});
        ShowPage(c.page);
        const QString playlist = c.playlist;
        SongInfoWindow::SetPlaylistSource([playlist] { return playlist; });
        EXPECT_EQ(Opened(), c.expected);
    }
    // Without mediainfo the Audio page shows the failure text.
    cardseams::SetBrowser({});
    fw::SetProgramPath(QStringLiteral("mediainfo"), QDir(home.path()).filePath("not-there"));
    ShowPage(5);
    SongInfoWindow::SetPlaylistSource([song] { return song; });
    EXPECT_EQ(Opened(), SongInfoWindow::FailureText());
}

TEST_F(SongInfoTest, ASongOnAShareThatStopsAnsweringLeavesTheWindowAnsweringAndItsReportComesLater)
{
    testsupport::StuckShare share;
    if (!share.ready)
        GTEST_SKIP() << "no share that can be stopped: " << share.reason;
    {
        QFile f(share.SourcePath("song.wav"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(audiofix::WavBytes(0.5));
    }
    const QString song = share.Path("song.wav");
    // The stand-in reads the song first, as mediainfo does.
    FakeMediaInfo("head -c 64 \"$1\" > /dev/null && echo \"report of $1\"");
    SongInfoWindow::ReportTimeoutMs() = 30000;
    ShowPage(5);
    SongInfoWindow::SetPlaylistSource([song] { return song; });

    share.Stop();
    SongInfoWindow* w = helpwin::OpenSongInfoWindow();
    // Open, with the song's reading waiting on the share: the event loop runs (a timer fires) and
    // the report area waits for its text.
    EXPECT_EQ(fw::BackgroundWorkPending(), 1);
    bool fired = false;
    QTimer::singleShot(20, w, [&] { fired = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return fired; }, 10000));
    EXPECT_EQ(fw::BackgroundWorkPending(), 1);
    EXPECT_EQ(w->txtMediaInfo()->Text(), QString());
    // The share answers again: the report is shown when mediainfo ends.
    share.Resume();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(w->txtMediaInfo()->Text(), "report of " + song + "\n");
    w->Close();
}

TEST_F(SongInfoTest, OneWindowTakesThePlaylistsAndTheCardsReports)
{
    FakeMediaInfo("echo \"report of $1\"; exit 0");
    EXPECT_FALSE(player::SongInfoOpen());
    SongInfoWindow* w = helpwin::OpenSongInfoWindow();
    EXPECT_EQ(Globals::wSongInfo, w);
    EXPECT_TRUE(Globals::wndList.contains(w));
    EXPECT_TRUE(player::SongInfoOpen());
    EXPECT_TRUE(cardseams::SongInfoOpen());
    const QString song = QDir(home.path()).filePath("a b.wav");
    audiofix::WriteWav(song, 0.5);
    player::ShowSongInfo(song);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(w->txtMediaInfo()->Text(), "report of " + song + "\n");
    cardseams::WriteSongInfo(QStringLiteral("from the card"));
    EXPECT_EQ(w->txtMediaInfo()->Text(), "from the card");

    // Opening again only shows the window: same window, same text.
    EXPECT_EQ(helpwin::OpenSongInfoWindow(), w);
    EXPECT_EQ(w->txtMediaInfo()->Text(), "from the card");

    // A failed report leaves the text as it was.
    FakeMediaInfo("exit 1");
    player::ShowSongInfo(song);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(w->txtMediaInfo()->Text(), "from the card");

    // A file that is not sound is never handed to mediainfo; the window says what it wants.
    const QString manifest = QDir(home.path()).filePath("stream.mp3");
    ASSERT_TRUE(audiofix::WriteFile(manifest, audiofix::DashManifest("http://127.0.0.1:9/seg.mp4")));
    QFile::remove(argsFile);
    player::ShowSongInfo(manifest);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(w->txtMediaInfo()->Text(), SongInfoWindow::NoSelectionText());
    EXPECT_FALSE(QFile::exists(argsFile));

    w->Close();
    EXPECT_EQ(Globals::wSongInfo, nullptr);
    EXPECT_FALSE(player::SongInfoOpen());
    EXPECT_FALSE(Globals::wndList.contains(w));

    // The opener seam the playlist and the card browser use.
    helpwin::InstallOpeners();
    player::OpenSongInfo();
    EXPECT_NE(Globals::wSongInfo, nullptr);
}

TEST_F(SongInfoTest, ThePlaceIsRememberedAndKeptOnAScreen)
{
    SongInfoWindow* w = helpwin::OpenSongInfoWindow();
    EXPECT_EQ(w->pos(), QPoint(10, 10));   // beside the main window's corner (0, 0 here)
    w->move(120, 40);
    w->Close();
    EXPECT_EQ(EasyPrefs::GetPrefNumber("SongInfoWindowTop", -1), 40);
    EXPECT_EQ(EasyPrefs::GetPrefNumber("SongInfoWindowLeft", -1), 120);
    w = helpwin::OpenSongInfoWindow();
    EXPECT_EQ(w->pos(), QPoint(120, 40));
    w->Close();

    Store({{"SongInfoWindowTop", "90000"}, {"SongInfoWindowLeft", "left"}});
    w = helpwin::OpenSongInfoWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(QRect(w->pos(), QSize(w->Width(), 24))));
}
