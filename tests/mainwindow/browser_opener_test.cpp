// The main window's three ways to the card browser (the menu command, the Home page button and
// the navigation bar's icon) on a fake card, and the session reader the main window hands the
// browser for play lengths.
#include "NavigationFixture.h"

#include "shell/Preferences.h"
#include "browser/BrowserFiles.h"
#include "browser/OrvaneBrowserWindow.h"
#include "formats/SessionFiles.h"
#include "model/Archive.h"
#include "controls/CardTrees.h"
#include "formats/SessionValues.h"
#include "codecs/OrlFormat.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "mainwindow/navigation/BrowserOpener.h"
#include "framework_base/FolderItem.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Drives the card browser against a temporary folder registered as a mounted volume. SetUp lays
// out the identifying file and a Mix folder before registering the volume, then makes it the
// current one. The first test goes through the three openers with and without a card, and the
// second lets the real session reader measure files on it. TearDown closes the browser before it
// clears the hooks and the volume list.
class BrowserOpeners : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        EasyPrefs::Reset();
        card = QDir(tmp.path()).filePath("ORVANE SD");
        QDir().mkpath(card + "/ORVANE");
        QFile id(card + "/ORVANE/OrvaneSD.id");
        ASSERT_TRUE(id.open(QIODevice::WriteOnly));
        id.write("OrvaneSD.id");
        id.close();
        QDir().mkpath(card + "/Mix");
        // The sizes are decimal: 8000000000 and 2000000000 bytes appear in the browser's label as
        // 8.00GB and 2.00GB.
        fw::SetVolumesForTesting(QList<fw::TestVolume>{
            fw::TestVolume{fw::FolderItem(card), "ORVANE SD", 8000000000LL, 2000000000LL, {}}});
        Globals::oVolume = fw::FolderItem(card);
    }
    void TearDown() override
    {
        if (Globals::wOrvaneBrowser)
            Globals::wOrvaneBrowser->Close();
        // Closing leaves the deletion to a posted event. Sending it here destroys the browser now,
        // while the hooks and volume still exist, instead of during a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        browserhooks::SetSessionReader({});
        browserhooks::SetFolderOpener({});
        cardseams::SetBrowser({});
        cardseams::SetHelpWriter({});
        fw::ClearVolumesForTesting();
        EasyPrefs::Reset();
        NavigationTest::TearDown();
    }
    QTemporaryDir tmp;
    QString card;
    FormEvent e;
};

TEST_F(BrowserOpeners, EachOpenerBringsTheOneBrowserBesideTheMainWindow)
{
    // A position away from the corner, so that an offset taken from the screen instead of the
    // window would show.
    w().move(100, 80);
    EXPECT_TRUE(lifecycle::mnuOrvaneBrowser());
    OrvaneBrowserWindow* b = Globals::wOrvaneBrowser;
    ASSERT_NE(b, nullptr);
    // 10 right of and below the main window's content, under its menu bar.
    const QPoint origin = fw::Window::ContentOrigin(&w());
    EXPECT_EQ(b->Left(), origin.x() + 10);
    EXPECT_EQ(b->Top(), origin.y() + 10);
    EXPECT_EQ(b->lblOVolume()->Text(), "ORVANE SD: 2.00GB/8.00GB");
    // With a browser open, the other two openers must bring back the same object and raise no
    // dialog.
    w().bvlHomeBrowser_Action(w().bvlHomeBrowser(), e);
    w().cnvOrvaneBrowser_MouseDown(w().cnvOrvaneBrowser(), e);
    EXPECT_EQ(Globals::wOrvaneBrowser, b);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());

    // The browser's pointer help reaches the main window's help writer.
    OpenHelp();
    b->btnRefreshList()->OnMouseEnter();
    ASSERT_FALSE(help.isEmpty());
    EXPECT_TRUE(help.last().startsWith("Refreshes the file list above."));

    b->Close();
    // The old browser has to be gone first, or the last check could find it still in the global.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Globals::oVolume = fw::FolderItem();
    EXPECT_FALSE(lifecycle::mnuOrvaneBrowser());
    EXPECT_EQ(fw::DialogScript::LastText(), "Orvane not mounted.");
    w().bvlHomeBrowser_Action(w().bvlHomeBrowser(), e);
    // The menu command and the Home button each add one message. The navigation bar's icon adds
    // none, so the count stays at 2 after it.
    EXPECT_EQ(fw::DialogScript::Records().size(), 2);
    w().cnvOrvaneBrowser_MouseDown(w().cnvOrvaneBrowser(), e);
    EXPECT_EQ(fw::DialogScript::Records().size(), 2);
    EXPECT_EQ(Globals::wOrvaneBrowser, nullptr);
}

TEST_F(BrowserOpeners, SessionFilesCountWithTheRealReaderAndLeaveTheMainSessionAlone)
{
    UseSession(3);   // 10 + 20 + 30 s
    // Encodes the three-segment session as a file image while it is still the main one.
    const QByteArray image = orl::Encode(sessionfiles::ValuesOf(*Globals::sess), Globals::sess->TotalTime());
    for (const auto& [name, bytes] : {std::pair<QString, QByteArray>{"a.orl", image}, {"b.orl", "not a session"}}) {
        QFile f(card + "/Mix/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The main session now has two segments and the image three, so a reader that loaded into the
    // main session would be caught by both the pointer and the segment count.
    UseSession(2);
    const std::shared_ptr<Session> shown = Globals::sess;
    navigation::InstallBrowserHooks();
    OrvaneBrowserWindow* b = OrvaneBrowserWindow::OpenOrShow();
    ASSERT_NE(b, nullptr);
    b->FillFileList(fw::FolderItem(card + "/Mix"));
    // The timer's handler is called by hand; no event loop has to run for the lengths to be filled
    // in.
    b->Timer1_Action();
    fw::Listbox* files = b->lstOFiles();
    ASSERT_EQ(files->ListCount(), 2);
    // What the session reader makes of the image, counted as the card's file.
    const std::shared_ptr<Session> read = Archive::NewSession();
    // Reading the same image into a separate session gives the expected length without relying on
    // the browser's own count.
    sessionfiles::OpenSessForArchive(*read, QString(), image);
    ASSERT_GT(read->TotalTime(), 0);
    EXPECT_EQ(files->Cell(0, 1), browserfiles::RowLength(read->TotalTime()));
    EXPECT_EQ(files->Cell(1, 1), "?");   // rejected: nothing counted
    // The total equals the length of a.orl alone, because the unreadable b.orl adds nothing.
    EXPECT_EQ(b->Label1()->Text(), browserfiles::TotalLength(read->TotalTime()));
    EXPECT_EQ(Globals::sess, shown);
    EXPECT_EQ(Globals::sess->numSegs(), 2);
    EXPECT_EQ(Globals::sess->curSegNum(), 1);
}

} // namespace
