// Files handed to the running program by a later start, on the real main window: a later
// start that gave up waiting (the program did not answer in time) never has its file opened
// afterwards, and a file handed to a minimized window with unsaved changes asks its question
// in front of the window, restored and active.
#include "HandOverFixture.h"

#include "support/TestSupport.h"
#include "support/UserInput.h"

#include <future>

namespace {

class AppHandOver : public HandOverWindowTest {
protected:
    void SetUp() override
    {
        HandOverWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(handover::SocketPath(), Socket());
    }

    // The user's session, with a change not saved: Segment Tools > Duplicate Segment.
    void ChangeTheSession()
    {
        ASSERT_TRUE(userinput::Choose(*w, {QStringLiteral("Segment Tools"), QStringLiteral("Duplicate Segment")}));
        ASSERT_TRUE(Globals::Changed);
    }
    // A later start hands the file over and waits for the running program as long as it needs
    // to; this program's event loop runs meanwhile. True when the program took the file (it
    // opens it afterwards).
    bool HandOverWhileRunning(const QString& path)
    {
        auto later = std::async(std::launch::async, [this, path] {
            return handover::HandToRunning(Socket(), {path}, 60000);
        });
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return later.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        }, 90000));
        return later.get();
    }
    QString Good()
    {
        SegValues first, second;
        second.SegmentTime = 40;
        second.Frequency = 12;
        return WriteSessionFile("good.orl", {first, second, second, second, second});
    }
};

TEST_F(AppHandOver, AFileHandedToAProgramThatStoppedAnsweringNeverOpensLater)
{
    const QString good = Good();
    ChangeTheSession();
    const auto before = Globals::sess->segs.size();
    const QString title = w->Title();
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);   // a "Save Changes?" would open the file

    // The program answers nothing while the later start waits (its event loop is held here
    // until the start has given up and runs alone).
    auto later = std::async(std::launch::async, [&] { return handover::HandToRunning(Socket(), {good}, 300); });
    EXPECT_FALSE(later.get());

    // The program runs on and reads what waited for it: the connection is taken, read and
    // closed, and nothing is left to open.
    handover::Listener* listener = handover::ProgramListener();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return listener->Taken() == 1 && listener->Reading() == 0 && handover::Waiting() == 0;
    }, 30000));
    QApplication::processEvents();
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << fw::DialogScript::LastText().toStdString();
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 1);
    EXPECT_EQ(Globals::sess->segs.size(), before);
    EXPECT_EQ(w->Title(), title);
    EXPECT_TRUE(Globals::Changed);

    // A later start that waits for the answer hands the same file over: asked about the
    // changes (No), the file opens, once.
    EXPECT_TRUE(HandOverWhileRunning(good));
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->Title().contains(QStringLiteral("good")); }, 30000));
    ASSERT_EQ(Globals::sess->segs.size(), 5u);
    EXPECT_EQ(Globals::sess->segs[1]->Frequency(), 12);
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_EQ(fw::DialogScript::Records().first().text, QStringLiteral("Save Changes?"));
    EXPECT_EQ(listener->Taken(), 2);
}

TEST_F(AppHandOver, AMinimizedWindowWithChangesComesForwardBeforeItAsks)
{
    const QString good = Good();
    ChangeTheSession();
    w->showMinimized();
    ASSERT_TRUE(w->isMinimized());
    fw::DialogScript::ClearRecords();
    // "Save Changes?": how the window stood when it was asked, then No.
    bool minimizedWhenAsked = true, visibleWhenAsked = false, activeWhenAsked = false;
    fw::DialogScript::PushMsgBoxAnswer([&] {
        minimizedWhenAsked = w->isMinimized();
        visibleWhenAsked = w->isVisible();
        activeWhenAsked = testsupport::waitUntil([&] { return QApplication::activeWindow() == w.get(); }, 10000);
        return int(fw::MR_No);
    });

    EXPECT_TRUE(HandOverWhileRunning(good));
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->Title().contains(QStringLiteral("good")); }, 30000));
    ASSERT_EQ(Globals::sess->segs.size(), 5u);
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_EQ(fw::DialogScript::Records().first().text, QStringLiteral("Save Changes?"));
    EXPECT_FALSE(minimizedWhenAsked);
    EXPECT_TRUE(visibleWhenAsked);
    EXPECT_TRUE(activeWhenAsked);
    // ... and it stays so once the file is open.
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == w.get(); }, 10000));
}

} // namespace
