// The song information window beside the Audio page's playlist, on the real program: opened from
// the View menu, it follows each selection change without taking the keyboard from the list.
#include "globals/Globals.h"
#include "helpwindows/SongInfoWindow.h"
#include "mainwindow/form/SessionWindow.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Listbox.h"
#include "support/SongsAdded.h"
#include "support/AudioFixtures.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "AppWindowFixture.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

class SongInfoKeys : public AppWindowTest {
protected:
    void TearDown() override
    {
        if (Globals::wSongInfo)
            Globals::wSongInfo->Close();
        AppWindowTest::TearDown();
    }
    fw::Listbox& List() { return *w->lstAudioPlaylist(); }
    void ClickRow(int row)
    {
        QTest::mouseClick(List().Widget(), Qt::LeftButton, Qt::NoModifier, List().CellRect(row, 0).center());
    }
    // Runs the event loop for `count` of its passes, as a timer of no period that fires once per
    // pass counts them; the window system's events queued before (an activation) are delivered
    // within the first. Ends early when `until` holds.
    static void LoopPasses(int count, const std::function<bool()>& until)
    {
        int passes = 0;
        QTimer pass;
        QObject::connect(&pass, &QTimer::timeout, [&] { ++passes; });
        pass.start(0);
        testsupport::waitUntil([&] { return passes >= count || until(); }, 30000);
    }
};

} // namespace

TEST_F(SongInfoKeys, TheDeleteKeyInThePlaylistStillAsksWhileTheWindowFollowsTheSelection)
{
    QTemporaryDir songs;
    for (const char* n : {"a.wav", "b.wav", "c.wav"})
        audiofix::WriteWav(songs.filePath(n), 1.0);
    ASSERT_TRUE(userinput::Choose(*w, {"View", "Audio"}));
    fw::DialogScript::PushPath(songs.path());
    userinput::Click(w->btnAudioFolder());
    ASSERT_TRUE(testsupport::SongsAdded(*w));
    ASSERT_EQ(List().ListCount(), 3);
    ClickRow(0);
    ASSERT_TRUE(userinput::Choose(*w, {"View", "Song Info"}));
    SongInfoWindow* info = Globals::wSongInfo;
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info));

    // Back in the main window, each row clicked brings the song window to the front; the keys
    // stay in the playlist.
    for (int row : {1, 2, 1}) {
        SCOPED_TRACE(row);
        // The user clicks into the main window, which becomes the active one (the offscreen
        // platform leaves a floating window active for its main window: it is made so by hand).
        w->activateWindow();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == w.get(); }, 30000));
        ClickRow(row);
        // An activation that the window brought to the front asked for arrives through the event
        // loop: a few passes of it give it the chance.
        LoopPasses(3, [&] { return QApplication::activeWindow() != w.get(); });
        EXPECT_TRUE(info->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), w.get())
            << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
            << " " << (QApplication::activeWindow() == info);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == List().Widget() || List().Widget()->isAncestorOf(focus)));
    }
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    QTest::keyClick(keys, Qt::Key_Delete);
    EXPECT_EQ(fw::DialogScript::LastText(), "Are you sure you want to delete the selected songs from the list?");
    ASSERT_EQ(List().ListCount(), 2);
    EXPECT_EQ(QFileInfo(List().RowTag(1).toString()).fileName(), "c.wav");
}
