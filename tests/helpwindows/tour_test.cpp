// The guided tour on the real main window (offscreen): its form by the names the pages carry,
// stepping and counters, and the steps that drive the main window.
#include "globals/Globals.h"
#include "helpwindows/AttachedWindow.h"
#include "helpwindows/HelpWindows.h"
#include "helpwindows/Tour.h"
#include "mainwindow/form/SessionWindow.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Random.h"
#include "framework_core/Timer.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/GraphicsRecording.h"
#include "framework_ui/Panels.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Drives guided tours against one real main window that is built once for the suite, since what
// the steps do shows up there as pages, tabs and segments. Before each test the session, the page,
// the graph switches and the changed flag go back to a known state, because the tests share that
// window. Two hooks replace the surroundings: one finds or makes the help window, the other gives
// the size of the screen. Tests push the tour's buttons, then read the window and the recorded
// dialogs.
class TourTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Dialogs are scripted while the window opens, so a question raised by opening would not
        // wait for a user.
        fw::DialogScript::Begin();
        sWindow = new SessionWindow;
        sWindow->RaiseOpen();
        Globals::wnd = sWindow;
        fw::DialogScript::End();
    }
    static void TearDownTestSuite()
    {
        // The session goes before the window is deleted, and the global pointer is cleared just
        // when it still names this window.
        Globals::sess.reset();
        if (Globals::wnd == sWindow)
            Globals::wnd = nullptr;
        delete sWindow;
        sWindow = nullptr;
    }
    void SetUp() override
    {
        fw::DialogScript::Begin();
        // A fixed seed makes the generated sessions the same from run to run; TearDown lifts it
        // again.
        fw::Random::SeedNewGenerators(7);
        Globals::wnd = sWindow;
        // With the flag left true by an earlier test, the generating step would first ask about
        // saving.
        Globals::Changed = false;
        Globals::lstParamsChkd.clear();
        Globals::sess = std::make_shared<Session>(true);
        w().TabPanel1()->SetValue(0);
        Globals::SetActiveTabValue(0);
        // The nine graph switches belong to the shared window, so a selection made in one test
        // would otherwise decide the graph step in the next.
        for (int i = 0; i <= 8; ++i)
            w().bvlGraphSel(i)->SetValue(false);
        // The first function finds the open help window and gives null when there is none; the
        // second makes one and counts it. The width of 392 enters the placement sums in the tests.
        Tour::SetHelpWindowAccess({[this] { return openHelp.data(); },
                                   [this] {
                                       ++helpMade;
                                       openHelp = new fw::Window;
                                       openHelp->SetSize(392, 449);
                                       return openHelp.data();
                                   }});
        // The width is read at each call, so a test may change screenWidth after the hook is
        // installed.
        Tour::SetMainScreen([this] { return QRect(0, 0, screenWidth, 900); });
    }
    void TearDown() override
    {
        // Tours a test has left open are closed while the hooks are still in place; a tour already
        // destroyed reads as null and is passed over.
        for (const QPointer<Tour>& t : tours)
            if (t)
                t->Close();
        // No event loop runs between tests, so deletions put off with deleteLater are carried out
        // here, before the hooks are taken away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The help window belongs to the fixture. Deleting null does nothing, so a test that never
        // opened one needs no check.
        delete openHelp.data();
        Tour::SetHelpWindowAccess({});
        Tour::SetMainScreen({});
        Tour::ReleaseBalloon();
        fw::Random::UnseedNewGenerators();
        fw::DialogScript::End();
        Globals::Changed = false;
    }

    static inline SessionWindow* sWindow = nullptr;
    SessionWindow& w() { return *sWindow; }

    // Opens a tour and notes it for TearDown. Tests that get a tour another way have to add it to
    // the list themselves.
    Tour* Open()
    {
        Tour* t = Tour::OpenNew();
        tours << t;
        return t;
    }
    // Presses Next from page `from` up to page `to`.
    void NextUntil(Tour* t, int to)
    {
        // Each step on the way really runs, with what it does to the main window. The loop ends
        // only if every push moves on, so a step that stays on its page, as after a cancelled save
        // question, must not lie between.
        while (t->Page() < to)
            t->NextOf(t->Page())->Push();
    }
    // Gives the index of the one pressed tab, 0 to 5 in the order of the array. None or several
    // pressed give -2, so a comparison with an index also proves that the other tabs are up. The
    // Wizard alone gives 1.
    int PressedTab()
    {
        fw::BevelButton* tabs[] = {w().bvlHome(), w().bvlWizard(), w().bvlEditor(),
                                   w().bvlGrid(), w().bvlGraph(), w().bvlAudio()};
        int pressed = -1, count = 0;
        for (int i = 0; i < 6; ++i)
            if (tabs[i]->Value()) {
                pressed = i;
                ++count;
            }
        return count == 1 ? pressed : -2;
    }
    // The segments' times in session order. They are lengths, not positions: a generated session
    // of 600 seconds ends with a 30.
    QList<double> Times() const
    {
        QList<double> t;
        for (const SegmentPtr& s : Globals::sess->segs)
            t << s->SegmentTime();
        return t;
    }

    // Guarded pointers, because a closed tour may be destroyed before TearDown looks at it.
    QList<QPointer<Tour>> tours;
    // Becomes null when a test deletes the window, which is how the first hook then reports that
    // none is open.
    QPointer<fw::Window> openHelp;
    int helpMade = 0;
    int screenWidth = 1600;
};

} // namespace

TEST_F(TourTest, FormByItsNames)
{
    Tour* t = Open();
    EXPECT_EQ(t->Title(), QStringLiteral("Orvane Tour"));
    EXPECT_EQ(QSize(t->Width(), t->Height()), QSize(600, 251));
    EXPECT_FALSE(t->Resizeable());
    EXPECT_EQ(t->Frame(), int(fw::Window::FloatingWindow));
    EXPECT_EQ(t->PagePanel1()->PanelCount(), 15);
    EXPECT_EQ(t->Page(), 1);
    EXPECT_EQ(t->CounterOf(1)->Text(), QStringLiteral("1 of 15"));
    // Page 10's controls carry the names out of line.
    EXPECT_EQ(QString::fromLatin1(Tour::NamesOf(10).counter), QStringLiteral("lblPageCnt81"));
    for (int page = 1; page <= 15; ++page) {
        SCOPED_TRACE(page);
        const QList<fw::Control*> controls = {t->PictureOf(page), t->TextOf(page), t->BackOf(page),
                                              t->CounterOf(page), t->NextOf(page)};
        // Each control must sit on the panel of its own page, otherwise it would show on the wrong
        // one.
        for (fw::Control* c : controls) {
            EXPECT_EQ(c->Parent(), t->PagePanel1());
            EXPECT_EQ(c->TabPanelIndex(), page);
        }
        // Opening fills in the first counter alone; the later ones stay blank until Next reaches
        // their page.
        if (page > 1) {
            EXPECT_TRUE(t->CounterOf(page)->Text().isEmpty());
        }
        // The first page has its text lower and shorter, at 31 with a height of 108. The others
        // start at 13 and are 170 high, save page 5 with 202.
        const int top = page == 1 ? 31 : 13;
        const int height = page == 1 ? 108 : page == 5 ? 202 : 170;
        EXPECT_EQ(QRect(t->TextOf(page)->Left(), t->TextOf(page)->Top(), t->TextOf(page)->Width(),
                        t->TextOf(page)->Height()),
                  QRect(219, top, 354, height));
        EXPECT_EQ(t->BackOf(page)->Caption(), QStringLiteral("Go Back"));
        EXPECT_EQ(t->NextOf(page)->Caption(), page == 15 ? QStringLiteral("Close") : QStringLiteral("Next"));
        // Default is set on each page's own Next, so the property must hold for all fifteen
        // buttons and not just the first.
        EXPECT_TRUE(t->NextOf(page)->Default());
        EXPECT_EQ(t->TextOf(page)->Text(), Tour::PageText(page));
    }
    // Only the page shown is on the screen; the parked buttons never are.
    EXPECT_TRUE(t->TextOf(1)->Widget()->isVisible());
    EXPECT_FALSE(t->TextOf(2)->Widget()->isVisible());
    for (const char* name : {"btnTourWiz", "btnTourWiz1", "btnTourWiz11", "btnTourWiz12",
                             "btnTourWiz121", "BevelButton1", "BevelButton2"}) {
        auto* b = t->Find<fw::BevelButton>(QString::fromLatin1(name));
        // The window is 600 wide, so a button starting at 700 or beyond lies outside it and has no
        // visible region, even without being hidden.
        EXPECT_GE(b->Left(), 700) << name;
        EXPECT_TRUE(b->Widget()->visibleRegion().isEmpty()) << name;
    }
}

TEST_F(TourTest, PageTextsKeepTheirQuotedBeginningsAndEnds)
{
    const struct {
        int page;
        const char* begins;
        const char* ends;
    } quoted[] = {
        {1, "Welcome to the Orvane Basic Session Editor.", "Click the Next button to begin."},
        {2, "This editor creates Orvane Basic Session files with a orl extension.",
         "Click the Next to learn more about ORL."},
        {3, "", "Click the Next to learn more about ORL parameters."},
        {4, "Parameters are grouped into settings for light and sound.",
         "You are viewing the Editor now with default settings."},
        {5, "The Editor views two segments of the session.", "Detailed help is available for each setting."},
        {6, "The Context Help window has been activated and should be onscreen.", ""},
        {7, "Now we go to the Wizard with some prefilled values.", ""},
        {8, "After generating a session with the Wizard you are taken to the Grid.", ""},
        {9, "We have looked at the Editor for single segments and the Grid for the session overview. "
            "Now let's take a look at the Graph.", ""},
        {10, "The Audio Tab is a media player to load and play sound files.", ""},
        {11, "", "Click next to continue."},
        {12, "Saving your session has been made as convenient as possible.", ""},
        {13, "You can tell if Orvane is detected by the message in the bottom right corner of the window.", ""},
        {14, "", "Velnorath Orvane."},
        {15, "You probably want to get started creating your own sessions.", ""},
    };
    // Just the beginnings and ends are compared, so the middle of a text can be reworded without
    // touching the table.
    for (const auto& q : quoted) {
        const QString text = Tour::PageText(q.page);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(q.begins))) << q.page;
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(q.ends))) << q.page;
    }
    // Page 9's paragraphs stand on single lines; the others are parted by an empty line.
    EXPECT_FALSE(Tour::PageText(9).contains(QStringLiteral("\n\n")));
    // Three line breaks, so four lines.
    EXPECT_EQ(Tour::PageText(9).count(QLatin1Char('\n')), 3);
    EXPECT_TRUE(Tour::PageText(14).contains(QStringLiteral("Enjoy!")));
}

TEST_F(TourTest, NextWritesEachCounterAndGoBackWritesNone)
{
    Tour* t = Open();
    // Fourteen pushes lead from page 1 to page 15, and each must fill in the counter of the page
    // it arrives at.
    for (int n = 1; n <= 14; ++n) {
        t->NextOf(n)->Push();
        // Stops at once on a missed step, since the next round would push the button of a page
        // that is not showing.
        ASSERT_EQ(t->Page(), n + 1);
        EXPECT_EQ(t->CounterOf(n + 1)->Text(), QString::number(n + 1) + QStringLiteral(" of 15"));
    }
    EXPECT_EQ(t->CounterOf(10)->Text(), QStringLiteral("10 of 15"));
    // A marker in place of the number: if Go Back wrote the counter, "14 of 15" would replace it.
    t->CounterOf(14)->SetText(QStringLiteral("kept"));
    t->BackOf(15)->Push();
    EXPECT_EQ(t->Page(), 14);
    EXPECT_EQ(t->CounterOf(14)->Text(), QStringLiteral("kept"));
    while (t->Page() > 1)
        t->BackOf(t->Page())->Push();
    // Go Back on the first page stays there.
    EXPECT_NO_THROW(t->BackAction(1));
    EXPECT_EQ(t->Page(), 1);
    EXPECT_EQ(t->CounterOf(1)->Text(), QStringLiteral("1 of 15"));
}

TEST_F(TourTest, HelpWindowGoesBesideTheMainWindowOrTheTour)
{
    // The pure rule with the figures of a 1,440 and a 1,280 wide screen.
    EXPECT_EQ(Tour::HelpWindowLeft(100, 900, 392, 1440, 300, 600), 1010);
    EXPECT_EQ(Tour::HelpWindowLeft(100, 900, 392, 1280, 300, 600), 910);

    w().move(100, 40);
    // The real window's width is read and not assumed, so the sums below hold whatever size it
    // opens with.
    const int mainWidth = w().Width();
    Tour* t = Open();
    t->move(300, 500);
    // The help window's right edge falls exactly on the screen's edge, which still counts as
    // fitting.
    screenWidth = 100 + mainWidth + 392 + 10;   // just fits
    NextUntil(t, 5);
    // Next on page 5 is the step that brings up the help window.
    t->NextOf(5)->Push();
    ASSERT_EQ(helpMade, 1);
    EXPECT_EQ(openHelp->Left(), 100 + mainWidth + 10);
    EXPECT_EQ(openHelp->Top(), w().Top());

    // With one open, the step neither makes another nor moves it.
    openHelp->move(5, 6);
    // Going back and on again repeats the step. The odd place 5, 6 would be lost if the step
    // placed the window again.
    t->BackOf(6)->Push();
    t->NextOf(5)->Push();
    EXPECT_EQ(helpMade, 1);
    EXPECT_EQ(openHelp->pos(), QPoint(5, 6));

    // Deleting empties the guarded pointer, so the step finds no window and makes a second one.
    delete openHelp.data();
    // One pixel less than the exact fit sends the window to the tour's side, at 300 + 600 + 10.
    screenWidth -= 1;
    t->BackOf(6)->Push();
    t->NextOf(5)->Push();
    ASSERT_EQ(helpMade, 2);
    EXPECT_EQ(openHelp->Left(), 300 + 600 + 10);
}

TEST_F(TourTest, AMissingHelpWindowMakerIsAFaultOfTheProgram)
{
    // Takes away the hooks that SetUp installed, before the tour reaches the step that needs them.
    Tour::SetHelpWindowAccess({});
    EXPECT_FALSE(Tour::HelpWindowAccessInstalled());
    Tour* t = Open();
    // The step on page 5 reports its error and the tour still arrives at page 6; the loop would
    // not end otherwise.
    NextUntil(t, 6);
    // Reported as an error of the program, not as a window the user could miss.
    const QString said = fw::DialogScript::LastText();
    EXPECT_TRUE(said.startsWith(QStringLiteral("An unhandled exception occurred."))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("NilObjectException"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("not available")));
}

TEST_F(TourTest, WizardStepThenGenerationOnTheGridPage)
{
    Tour* t = Open();
    NextUntil(t, 7);
    // Page 6's Next: the Wizard page with its tab, the length and the Meditation preset.
    EXPECT_EQ(w().TabPanel1()->Value(), 1);
    EXPECT_EQ(PressedTab(), 1);
    EXPECT_EQ(w().txtWzSessLen()->Text(), QStringLiteral("10"));
    EXPECT_EQ(w().mnuWzSessType()->ListIndex(), 2);

    // A copy of the list as it was, to tell whether generating replaced the segments.
    const auto before = Globals::sess->segs;
    t->NextOf(7)->Push();
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty()) << "an unchanged session asks nothing";
    ASSERT_NE(Globals::sess->segs, before);
    // 540 seconds of segments between two 30-second fades.
    const QList<double> times = Times();
    // Ten minutes are 600 seconds; less two fades of 30 this leaves 540. The list begins with a
    // segment of length 0, then the fade of 30, and ends with the other fade, so with the middle
    // part it has at least four entries.
    ASSERT_GE(times.size(), 4);
    EXPECT_EQ(times.first(), 0);
    EXPECT_EQ(times[1], 30);
    EXPECT_EQ(times.last(), 30);
    EXPECT_EQ(Globals::sess->TotalTime(), 600);
    // Generating marks the session as changed, which matters for the next generation in the same
    // tour.
    EXPECT_TRUE(Globals::Changed);
    EXPECT_EQ(w().TabPanel1()->Value(), 3);
    EXPECT_EQ(PressedTab(), 1) << "the Wizard tab stays pressed";
    EXPECT_FALSE(w().bvlGraphSel(8)->Value());

    // Back from page 8 returns the main window to the Wizard page (its page alone); Next on
    // page 7 then generates again, but not while the Grid page shows.
    t->BackOf(8)->Push();
    EXPECT_EQ(w().TabPanel1()->Value(), 1);
    // The first generation set the flag; cleared, it lets the second run without the save
    // question.
    Globals::Changed = false;
    const auto second = Globals::sess->segs;
    t->NextOf(7)->Push();
    EXPECT_NE(Globals::sess->segs, second);
    t->BackOf(8)->Push();
    // The main window is turned to the Grid by hand while the tour is on page 7. Next then leaves
    // the segments alone but still moves the tour on to page 8.
    w().TabPanel1()->SetValue(3);
    const auto third = Globals::sess->segs;
    t->NextOf(7)->Push();
    EXPECT_EQ(t->Page(), 8);
    EXPECT_EQ(Globals::sess->segs, third);
}

TEST_F(TourTest, GenerationAsksToSaveAChangedSessionFirst)
{
    Tour* t = Open();
    NextUntil(t, 7);
    // Set after the walk to page 7, so the question comes up at the generating step.
    Globals::Changed = true;
    const auto before = Globals::sess->segs;
    // The user clicks Next and answers Cancel: nothing is generated and the tour stays on
    // the page that offers the generation.
    QWidget* next = t->NextOf(7)->Widget();
    ASSERT_TRUE(next->isVisible());
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Save Changes?"));
    EXPECT_EQ(Globals::sess->segs, before) << "Cancel generates nothing";
    EXPECT_EQ(w().TabPanel1()->Value(), 1);
    EXPECT_EQ(t->Page(), 7);
    EXPECT_TRUE(next->isVisible());
    // Cancel leaves the flag set, which is why the second click asks again.
    EXPECT_TRUE(Globals::Changed);

    // Asked again, No generates and moves on.
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    EXPECT_NE(Globals::sess->segs, before);
    EXPECT_EQ(w().TabPanel1()->Value(), 3);
    EXPECT_EQ(t->Page(), 8);
}

TEST_F(TourTest, NoGenerationWithoutTimeBetweenTheFades)
{
    Tour* t = Open();
    NextUntil(t, 7);
    const auto before = Globals::sess->segs;
    // The length is in minutes and the fades take 60 seconds. A length of 1 leaves 0 seconds
    // between them, 0 leaves -60 and -3 leaves -240, so there is nothing to generate.
    for (const char* length : {"1", "0", "", "-3"}) {
        w().txtWzSessLen()->SetText(QString::fromLatin1(length));
        t->NextOf(7)->Push();
        EXPECT_EQ(Globals::sess->segs, before) << length;
        // The flag must stay false, or the next round would meet the save question.
        EXPECT_FALSE(Globals::Changed) << length;
        EXPECT_EQ(w().TabPanel1()->Value(), 1) << length;
        // Unlike after Cancel, the tour has moved on to page 8, so it is taken back for the next
        // length.
        t->BackOf(8)->Push();
    }
}

TEST_F(TourTest, GraphStepTurnsOnFrequencyOnlyWhenNothingIsSelected)
{
    Tour* t = Open();
    NextUntil(t, 8);
    // Switched off first, so the single mode seen below can only have been set by the step.
    w().tmrDUT()->SetMode(fw::Timer::ModeOff);
    t->NextOf(8)->Push();
    EXPECT_EQ(w().TabPanel1()->Value(), 4);
    EXPECT_EQ(PressedTab(), 4);
    EXPECT_TRUE(w().bvlGraphSel(8)->Value());
    EXPECT_EQ(w().tmrDUT()->Mode(), int(fw::Timer::ModeSingle));

    // The same step once more, now with switch 2 on and 8 off: an existing selection is kept and 8
    // is not added to it.
    t->BackOf(9)->Push();
    w().bvlGraphSel(8)->SetValue(false);
    w().bvlGraphSel(2)->SetValue(true);
    t->NextOf(8)->Push();
    EXPECT_FALSE(w().bvlGraphSel(8)->Value());
    EXPECT_TRUE(w().bvlGraphSel(2)->Value());

    // Pages 3 and 9 show the Editor and the Audio page with their tabs.
    t->NextOf(9)->Push();
    EXPECT_EQ(w().TabPanel1()->Value(), 5);
    EXPECT_EQ(PressedTab(), 5);
}

TEST_F(TourTest, AnOlderTourClosingLeavesTheNewerNamed)
{
    Tour* first = Open();
    Tour* second = Open();
    // The global names the newest tour, while the window list holds both.
    EXPECT_EQ(Globals::wTour, second);
    EXPECT_EQ(Globals::wndList.count(first), 1);
    EXPECT_EQ(Globals::wndList.count(second), 1);
    // Closing must clear the global only when it names the closing tour; here it names the other
    // one.
    first->Close();
    EXPECT_EQ(Globals::wTour, second);
    EXPECT_EQ(Globals::wndList.count(first), 0);
    // "Close" on page 15 and the close box leave the same state.
    NextUntil(second, 15);
    second->NextOf(15)->Push();
    // The tour can still be read after closing, because its deletion is put off.
    EXPECT_TRUE(second->IsClosed());
    EXPECT_EQ(Globals::wTour, nullptr);
    EXPECT_EQ(Globals::wndList.count(second), 0);
}

TEST_F(TourTest, TheMainWindowsTourButtonOpensOne)
{
    // The openers have to be installed before the button's handler is called.
    helpwin::InstallOpeners();
    FormEvent e;
    w().bvlTour_Action(w().bvlTour(), e);
    ASSERT_NE(Globals::wTour, nullptr);
    // Opened by the main window and not through Open, so it is added by hand for TearDown to
    // close.
    tours << Globals::wTour;
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    EXPECT_TRUE(Globals::wTour->isVisible());
    EXPECT_EQ(Globals::wTour->parentWidget(), &w()) << "floats above the main window";
}

TEST_F(TourTest, ParkedButtonsAndBalloons)
{
    Tour* t = Open();
    // Two of the buttons, btnTourWiz11 and btnTourWiz121, lead to the same page 3.
    const struct {
        const char* name;
        int page;
    } pages[] = {{"btnTourWiz", 1}, {"btnTourWiz1", 2}, {"btnTourWiz11", 3}, {"btnTourWiz12", 4},
                 {"btnTourWiz121", 3}};
    for (const auto& p : pages) {
        // The buttons lie outside the window where no click can reach them, so their actions are
        // called by name.
        t->ParkedAction(QString::fromLatin1(p.name));
        EXPECT_EQ(w().TabPanel1()->Value(), p.page) << p.name;
        // Tab 0 stays pressed while the page changes, unlike in the tour's own steps, which press
        // the tab as well.
        EXPECT_EQ(PressedTab(), 0) << "the tab buttons stay";
    }
    w().TabPanel1()->SetValue(0);
    t->ParkedAction(QStringLiteral("BevelButton1"));
    AttachedWindow* first = Globals::myAttachedWindow;
    ASSERT_NE(first, nullptr);
    const BoundaryRect b = GUIUtilities::TrueBoundary(w().bvlHomeWizard());
    // The balloon hangs from the button's lower edge: the button's top plus its height.
    EXPECT_EQ(first->Top(), b.Top + w().bvlHomeWizard()->Height());
    EXPECT_EQ(first->Direction(), QStringLiteral("top"));
    EXPECT_EQ(first->ShownText(), QStringLiteral("The Wizard is Cool!"));
    t->ParkedAction(QStringLiteral("BevelButton2"));
    // The global is read again, since the first balloon need not outlive the second.
    ASSERT_NE(Globals::myAttachedWindow, nullptr);
    EXPECT_EQ(Globals::myAttachedWindow->ShownText(), QStringLiteral("The Editor is Cooler!"));
}

TEST_F(TourTest, PicturesRestOnTheCanvasBottom)
{
    Tour* t = Open();
    // The canvas is wider than high. A square glyph of 150 fills the height and leaves 200 - 150 =
    // 50 across, so it starts at 25, and its top is 0.
    fw::RecordingGraphics g(200, 150);
    t->PictureOf(10)->PaintInto(g);
    const QStringList pictures = g.LinesOf(QStringLiteral("DrawPicture"));
    ASSERT_EQ(pictures.size(), 1);
    // The square glyph at the canvas's full height, centred, on the bottom edge.
    EXPECT_TRUE(pictures.first().endsWith(QStringLiteral(" 25 0 150 150 src=0 0 32 32")))
        << pictures.first().toStdString();
}

// Go Back stands on every page; on the first, with nothing before it, it is drawn off and a
// click there changes nothing.
TEST_F(TourTest, GoBackIsOffOnTheFirstPageOnly)
{
    Tour* t = Open();
    // The clicks below need a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
    // A widget under a disabled parent counts as disabled too, so a panel that is switched off
    // would also show up here.
    auto drawnOn = [&](int page) {
        QWidget* button = t->BackOf(page)->Widget();
        return button->isEnabled() && button->isEnabledTo(t);
    };
    EXPECT_FALSE(drawnOn(1));
    for (int page = 2; page <= 15; ++page)
        EXPECT_TRUE(drawnOn(page)) << page;

    // A real click at the middle of the button, where the other test calls the action directly.
    QTest::mouseClick(t->BackOf(1)->Widget(), Qt::LeftButton, {}, t->BackOf(1)->Widget()->rect().center());
    EXPECT_EQ(t->Page(), 1);
    EXPECT_EQ(t->CounterOf(1)->Text(), QStringLiteral("1 of 15"));

    // Next, then Go Back by the mouse: the first page again, its Go Back still off.
    QTest::mouseClick(t->NextOf(1)->Widget(), Qt::LeftButton, {}, t->NextOf(1)->Widget()->rect().center());
    ASSERT_EQ(t->Page(), 2);
    QTest::mouseClick(t->BackOf(2)->Widget(), Qt::LeftButton, {}, t->BackOf(2)->Widget()->rect().center());
    EXPECT_EQ(t->Page(), 1);
    EXPECT_FALSE(drawnOn(1));
}
