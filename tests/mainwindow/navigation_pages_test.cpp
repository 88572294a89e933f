// Page switching by the tab buttons, the navigation bar, the status strip and the Home page.
#include "NavigationFixture.h"
#include "dialogs/FirmwareUpdate.h"
#include "mainwindow/navigation/WindowOpeners.h"
#include "framework_base/Exceptions.h"

#include "framework_ui/GraphicsRecording.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Calls the window's event handlers directly and checks what they leave behind: the shown page,
// the pressed tab button, the status label, the help texts, the open session and the scripted
// dialogs. Dialog answers are queued before the click that needs them, and the recorded dialogs
// are read or cleared afterwards. The session, the change flag and the window openers are shared
// global state, so the two tests that swap the openers save the old set and put it back. The
// expected lengths rest on the fixture giving segment n a length of n x 10 seconds, so segment 5
// shows 00, 50 and 0.
class PageNav : public NavigationTest {};

} // namespace

TEST_F(PageNav, EachTabButtonShowsItsPagePressedAloneWithItsHelp)
{
    UseSession(4);
    OpenHelp();
    // Page numbers are the tab numbers 0 to 5; the default branch stands for 5, the Audio tab.
    auto press = [this](int page) {
        switch (page) {
        case 0: w().bvlHome_Action(w().bvlHome(), e); break;
        case 1: w().bvlWizard_Action(w().bvlWizard(), e); break;
        case 2: w().bvlEditor_Action(w().bvlEditor(), e); break;
        case 3: w().bvlGrid_Action(w().bvlGrid(), e); break;
        case 4: w().bvlGraph_Action(w().bvlGraph(), e); break;
        default: w().bvlAudio_Action(w().bvlAudio(), e); break;
        }
    };
    // The order jumps back and forth and ends on a page already visited, so a button left pressed
    // by an earlier click would show up.
    for (int page : {3, 0, 5, 2, 4, 1, 0}) {
        SCOPED_TRACE(page);
        // Emptied before each click so that the size check below counts the texts of this click
        // alone; a handler that sent its help twice would fail.
        help.clear();
        press(page);
        EXPECT_EQ(w().TabPanel1()->Value(), page);
        EXPECT_EQ(PressedTab(), page);
        ASSERT_EQ(help.size(), 1);
        EXPECT_EQ(help[0], navigation::TabHelp(page, false));
    }
}

// The second argument of TabHelp picks the text: false for a click, true for hovering. Pages 2, 3
// and 4 have two texts, while 0, 1 and 5 use one for both, and the two loops together cover all
// six tabs.
TEST_F(PageNav, HelpTextsOfClickAndHoverDifferWhereTheyShould)
{
    EXPECT_EQ(navigation::TabHelp(0, false),
              "The Home Panel is the startup screen and allows quick navigation to areas of the software.");
    EXPECT_EQ(navigation::TabHelp(2, false),
              "The Editor Panel is the primary place to edit the parameters for single segments.\n\n"
              "The parameters are divided into light and sound groups.\n\n"
              "A set of buttons at the bottom has some handy functions for altering your values.");
    for (int page : {2, 3, 4})
        EXPECT_NE(navigation::TabHelp(page, false), navigation::TabHelp(page, true)) << page;
    for (int page : {0, 1, 5})
        EXPECT_EQ(navigation::TabHelp(page, false), navigation::TabHelp(page, true)) << page;
    // Six blank lines separate seven paragraphs. QString::count includes overlapping matches, so
    // three newlines in a row would count as two and break the number.
    EXPECT_EQ(navigation::TabHelp(3, true).count("\n\n"), 6);
    EXPECT_FALSE(navigation::TabHelp(4, false).endsWith('\n'));

    OpenHelp();
    w().Hover_MouseEnter(w().bvlGraph(), e);
    // Leaving the button must send nothing, so the one text counted below comes from the enter
    // handler.
    w().Hover_MouseExit(w().bvlGraph(), e);
    ASSERT_EQ(help.size(), 1);
    EXPECT_TRUE(help[0].startsWith("The Graph Panel shows an overview"));
}

TEST_F(PageNav, TabsWithTheHelpWindowClosedStillSwitch)
{
    // OpenHelp is left out here, so the page has to change while no help text is sent and the
    // status label stays empty.
    UseSession(3);
    w().bvlAudio_Action(w().bvlAudio(), e);
    EXPECT_EQ(w().TabPanel1()->Value(), 5);
    EXPECT_TRUE(help.isEmpty());
    EXPECT_EQ(w().lblTooltip()->Text(), "");
}

TEST_F(PageNav, EditorTabShowsTheCurrentLengthAndNamesTheSegment)
{
    UseSession(5);
    // seg() counts from 0 and segments from 1, so this is segment 2. Its 75.5 seconds split into 1
    // minute, 15 seconds and 5 tenths.
    Globals::sess->seg(1)->SetSegmentTime(75.5);
    GoTo(2);
    w().bvlEditor_Action(w().bvlEditor(), e);
    EXPECT_EQ(Length(), (QStringList{"01", "15", "5"}));
    EXPECT_EQ(w().lblTooltip()->Text(), "Editing Segment 2");

    // Leaving the Editor page first makes the next click a real page change instead of a click on
    // the page already shown.
    w().TabPanel1()->SetValue(3);
    GoTo(5);
    w().bvlEditor_Action(w().bvlEditor(), e);
    EXPECT_EQ(Length(), (QStringList{"00", "50", "0"}));
    EXPECT_EQ(w().lblTooltip()->Text(), "Editing Segment 5");
}

TEST_F(PageNav, GridTabMovesOnFromTheNextSegmentWhenOneFollows)
{
    // nextSel tells which length field was in use before the click: that of the next segment or
    // that of the current one. from is the current segment at that moment, and expectSlider the
    // one that must be current afterwards.
    struct Case { bool nextSel; int from; int expectSlider; QStringList length; };
    const Case cases[] = {
        {true, 2, 3, {"00", "30", "0"}},    // moves to 3 and shows its length
        {true, 4, 4, {"00", "40", "0"}},    // next is the last one: stays, own length
        {false, 2, 2, {"00", "20", "0"}},   // current field had the focus: stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        UseSession(5);
        GoTo(c.from);
        // Row 0 is the expected row in none of the cases, so finding exactly one other row
        // selected afterwards proves that the old selection was dropped. From segment 2 with the
        // next field in use, the slider ends on 3 and the selected row is 2.
        w().lstParams()->SetSelected(0, true);
        w().nextSegValSel = c.nextSel;
        w().curSegValSel = !c.nextSel;
        w().bvlGrid_Action(w().bvlGrid(), e);
        EXPECT_EQ(w().sldSeg()->Value(), c.expectSlider);
        EXPECT_EQ(Length(), c.length);
        EXPECT_EQ(SelectedRows(), QList<int>{c.expectSlider - 1});
        EXPECT_EQ(w().lstSelected, QList<int>{c.expectSlider - 1});
        // Whichever field was in use before, the current one counts as selected after the click,
        // so a second click would not move on again.
        EXPECT_FALSE(w().nextSegValSel);
        EXPECT_TRUE(w().curSegValSel);
        EXPECT_EQ(w().TabPanel1()->Value(), 3);
        EXPECT_EQ(PressedTab(), 3);
    }
}

TEST_F(PageNav, GridTabRebuildsOnlyWhenAsked)
{
    UseSession(4);
    Globals::sess->seg(0)->SetFrequency(9);   // changed without the grid knowing
    w().GridNeedsRefresh = false;
    w().bvlGrid_Action(w().bvlGrid(), e);
    // Read after the first click on purpose: had that click rebuilt the grid, the cell would
    // already show the new frequency and the comparison with the second click would fail.
    const QString stale = w().lstParams()->Cell(0, 2);
    w().GridNeedsRefresh = true;
    w().bvlGrid_Action(w().bvlGrid(), e);
    EXPECT_FALSE(w().GridNeedsRefresh);
    EXPECT_NE(w().lstParams()->Cell(0, 2), stale);
    EXPECT_EQ(SelectedRows(), QList<int>{0});
}

TEST_F(PageNav, GraphTabPressesFrequencyWhenNothingIsChosen)
{
    UseSession(3);
    // Releases all nine graph buttons, because the handler falls back to button 8 only when it
    // finds none pressed.
    for (int i = 0; i <= 8; ++i)
        w().bvlGraphSel(i)->SetValue(false);
    GoTo(2);
    w().bvlGraph_Action(w().bvlGraph(), e);
    EXPECT_TRUE(w().bvlGraphSel(8)->Value());
    EXPECT_EQ(w().tmrDUT()->Mode(), fw::Timer::ModeSingle);
    EXPECT_EQ(w().sCoordinates()->Text(), "Segment: 2 Frequency: 2hz");
    EXPECT_EQ(PressedTab(), 4);

    // With button 1 chosen, the same click must leave button 8 released.
    w().bvlGraphSel(8)->SetValue(false);
    w().bvlGraphSel(1)->SetValue(true);
    w().bvlGraph_Action(w().bvlGraph(), e);
    EXPECT_FALSE(w().bvlGraphSel(8)->Value());
    // Turns off the one-shot timer that the Graph tab started, so that it does not fire after the
    // test.
    w().tmrDUT()->SetMode(fw::Timer::ModeOff);
}

TEST_F(PageNav, WizardTabFollowsTheLockedRows)
{
    UseSession(3);
    w().bvlTimeSel()->SetMenuValue(2);
    // Enabled beforehand so that the check below can tell "left alone" from "switched off".
    w().bvlWzAppend()->SetEnabled(true);
    // A locked row together with the menu value set above is what makes the Wizard tab disable
    // both lengths and the vary box and explain it in the status label.
    Globals::lstParamsChkd = {1};
    w().bvlWizard_Action(w().bvlWizard(), e);
    EXPECT_FALSE(w().txtWzSessLen()->Enabled());
    EXPECT_FALSE(w().txtWzSegLen()->Enabled());
    EXPECT_FALSE(w().chkWzVary()->Enabled());
    EXPECT_TRUE(w().bvlWzAppend()->Enabled());   // frozen lengths keep Append as it was
    EXPECT_EQ(w().lblTooltip()->Text(), "Session Time locked with rows");

    Globals::lstParamsChkd.clear();
    w().bvlTimeSel()->SetMenuValue(0);
    // With the lock gone and only one segment, the lengths are free again, but Append is switched
    // off although the first half left it enabled.
    UseSession(1);
    w().bvlWizard_Action(w().bvlWizard(), e);
    EXPECT_TRUE(w().txtWzSessLen()->Enabled());
    EXPECT_TRUE(w().chkWzVary()->Enabled());
    EXPECT_FALSE(w().bvlWzAppend()->Enabled());
    EXPECT_EQ(w().lblTooltip()->Text(), "");
}

TEST_F(PageNav, SaveIconSavesOnlyAChangedSession)
{
    UseSession(3);
    w().cnvSave_MouseDown(w().cnvSave(), e);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    // No path is queued for the dialog, so it ends as cancelled and the change mark has to
    // survive.
    Globals::handleChanged();
    w().cnvSave_MouseDown(w().cnvSave(), e);   // never saved: the save dialog asks for a name
    ASSERT_FALSE(fw::DialogScript::Records().isEmpty());
    EXPECT_EQ(fw::DialogScript::Records().first().kind, "Save");
    EXPECT_TRUE(Globals::Changed);   // cancelled: still changed
}

TEST_F(PageNav, SaveIconWritesTheCurrentSegments)
{
    QTemporaryDir dir;
    UseSession(3);
    Globals::handleChanged();
    const QString path = QDir(dir.path()).filePath("nav.orl");
    // Queued before the click because the save dialog takes its path while the handler runs. Only
    // a completed save clears the change mark.
    fw::DialogScript::PushPath(path);
    w().cnvSave_MouseDown(w().cnvSave(), e);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(PageNav, NewIconAsksAboutChangesAndMakesADefaultSession)
{
    UseSession(5);
    Globals::handleChanged();
    // Kept to compare with the current session later: Cancel must leave the very same session
    // open, and No must replace it.
    auto old = Globals::sess;
    fw::DialogScript::PushMsgBoxResult(2);   // Cancel
    w().cnvNew_MouseDown(w().cnvNew(0), e);
    EXPECT_EQ(fw::DialogScript::LastText(), "Save Changes?");
    EXPECT_EQ(Globals::sess, old);
    EXPECT_TRUE(Globals::Changed);

    // Leftovers of the old session that the new one must clear. The new session has two segments,
    // rows 0 and 1, so a surviving row 3 would point past its end.
    Globals::lstParamsChkd = {0};
    w().lstSelected = {1, 3};                // rows the old session had selected
    fw::DialogScript::PushMsgBoxResult(7);   // No
    w().cnvNew_MouseDown(w().cnvNew(0), e);
    EXPECT_NE(Globals::sess, old);
    EXPECT_EQ(Globals::sess->numSegs(), 2);
    EXPECT_FALSE(Globals::Changed);
    EXPECT_TRUE(Globals::lstParamsChkd.isEmpty());
    EXPECT_FALSE(w().chkLocks()->Value());
    EXPECT_TRUE(w().lstSelected.isEmpty());
    EXPECT_EQ(w().TabPanel1()->Value(), 2);
    EXPECT_EQ(PressedTab(), 2);
    EXPECT_EQ(w().Title(), "Orvane Basic Session Editor - New Session");

    // Earlier questions are still on record and would hide whether this click asks one. The
    // session just made counts as unchanged.
    fw::DialogScript::ClearRecords();
    w().cnvNew_MouseDown(w().cnvNew(0), e);   // nothing changed: no question
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
}

TEST_F(PageNav, OpenIconAndHomeOpenAskFirstAndCancelKeepsTheSession)
{
    UseSession(3);
    Globals::handleChanged();
    auto old = Globals::sess;
    // The question comes before the dialog; its default answer, Cancel, shows no dialog.
    w().cnvOpen1_MouseDown(w().cnvOpen1(), e);
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_EQ(fw::DialogScript::Records()[0].text, "Save Changes?");
    EXPECT_EQ(Globals::sess, old);
    EXPECT_TRUE(Globals::Changed);

    // Without this the record of the first click would still be there and the count of one below
    // would fail.
    fw::DialogScript::ClearRecords();
    w().bvlHomeOpen_Action(w().bvlHomeOpen(), e);
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_EQ(fw::DialogScript::Records()[0].text, "Save Changes?");
    EXPECT_EQ(Globals::sess, old);

    // Unchanged: straight to the dialog.
    Globals::removeChanged();
    fw::DialogScript::ClearRecords();
    w().cnvOpen1_MouseDown(w().cnvOpen1(), e);
    // A single record of kind Open shows that no question came first. No path is queued, so the
    // dialog is cancelled and the session stays.
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_EQ(fw::DialogScript::Records()[0].kind, "Open");
    EXPECT_EQ(Globals::sess, old);
}

TEST_F(PageNav, CardBrowserAndHelpIconsSayWhatIsMissing)
{
    // The help icon runs the opener start-up installed; one never installed is a fault of the
    // program, not a message for the user.
    const navigation::WindowOpeners saved = navigation::Openers();
    int helpOpened = 0;
    navigation::WindowOpeners openers;
    // Only the help opener is filled in, which is enough for the help icon.
    openers.contextHelp = [&] { ++helpOpened; };
    navigation::SetWindowOpeners(openers);
    w().cnvHelp_MouseDown(w().cnvHelp(), e);
    EXPECT_EQ(helpOpened, 1);
    navigation::SetWindowOpeners({});
    EXPECT_THROW(w().cnvHelp_MouseDown(w().cnvHelp(), e), fw::NilObjectException);
    // Put back before the remaining checks, which work with the normal openers again.
    navigation::SetWindowOpeners(saved);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());

    // With no card mounted the icon stays silent, while the Home button further down reports it in
    // a message.
    w().cnvOrvaneBrowser_MouseDown(w().cnvOrvaneBrowser(), e);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    fw::RecordingGraphics g(40, 40);
    FormEvent paint;
    paint.g = &g;
    // Nothing is expected of the drawing itself; painting only has to finish without a mounted
    // card.
    w().cnvOrvaneBrowser_Paint(w().cnvOrvaneBrowser(), paint);

    w().bvlHomeBrowser_Action(w().bvlHomeBrowser(), e);
    EXPECT_EQ(fw::DialogScript::LastText(), "Orvane not mounted.");
}

TEST_F(PageNav, NavigationHelpTextsPerPage)
{
    // Page 6 lies past the last tab and gives an empty text, as Home and Audio do.
    for (int page : {0, 5, 6})
        EXPECT_TRUE(navigation::NavigationHelp(page).isEmpty()) << page;
    EXPECT_EQ(navigation::NavigationHelp(4), navigation::TabHelp(4, false));
    EXPECT_TRUE(navigation::NavigationHelp(1).endsWith("generated session for you to explore."));
    EXPECT_TRUE(navigation::NavigationHelp(3).endsWith("'Edit Cels' checkbox and select a cell in the list to edit directly."));
}

TEST_F(PageNav, StatusStripOpensOnlyTheCardFolder)
{
    QStringList opened;
    // Records the path instead of launching a file manager, and returns true to report success.
    navigation::SetFolderOpener([&](const QString& p) { opened << p; return true; });
    w().Canvas101_MouseDown(w().Canvas101(), e);
    EXPECT_TRUE(opened.isEmpty());
    QTemporaryDir dir;
    Globals::oVolume = fw::FolderItem(dir.path());
    w().Canvas101_MouseDown(w().Canvas101(), e);
    ASSERT_EQ(opened.size(), 1);
    // Compared in canonical form because the temporary folder may be reached through a symbolic
    // link, which gives one folder two spellings.
    EXPECT_EQ(QFileInfo(opened[0]).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
    // A card path that is a file is never launched.
    const QString file = QDir(dir.path()).filePath("x.orl");
    QFile f(file);
    // The file has to exist; otherwise the refusal below would only show that a missing path is
    // turned down.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(navigation::OpenFolder(file));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(PageNav, StatusStripAndFrameDrawing)
{
    fw::RecordingGraphics g(200, 30);
    FormEvent paint;
    paint.g = &g;
    w().Canvas4_Paint(w().Canvas4(), paint);
    const int cw = w().Canvas4()->Width(), ch = w().Canvas4()->Height();
    // The last outline starts at x = -10 and is 10 wider than the canvas, so its right edge still
    // falls on the canvas edge while its left edge lies outside. Starting at 1 with 2 more in
    // height, its bottom is out of view too.
    EXPECT_EQ(g.Lines(), (QStringList{
        QStringLiteral("FillRoundRect 0 0 %1 %2 12 12 color=#f0f5f7").arg(cw).arg(ch),
        QStringLiteral("DrawRoundRect 0 0 %1 %2 12 12 color=#8c8c8c pen=1").arg(cw).arg(ch),
        QStringLiteral("DrawRoundRect -10 1 %1 %2 12 12 color=#8c8c8c pen=1").arg(cw + 10).arg(ch + 2)}));

    // The card status ends 20 pixels before the strip's right edge.
    g.Clear();
    w().lblOrvaneInfo()->SetText(QStringLiteral("Orvane"));
    w().Canvas101_Paint(w().Canvas101(), paint);
    ASSERT_FALSE(g.Lines().isEmpty());
    // For example, a strip 800 wide with a label 351 wide puts the image at 800 - 371 = 429.
    const int x = w().Canvas101()->Width() - (w().lblOrvaneInfo()->Width() + 20);
    // The multiline option lets $ match at the end of each recorded line, so the image may be
    // anywhere in the list. Its height is left open.
    EXPECT_TRUE(g.Text().contains(QRegularExpression(QStringLiteral("DrawImage 351x\\d+ %1 0$").arg(x),
                                                     QRegularExpression::MultilineOption)))
        << g.Text().toStdString();

    // The hover line shows the status label from the strip's corner.
    g.Clear();
    w().bvlEditor_Action(w().bvlEditor(), e);
    w().Canvas10_Paint(w().Canvas10(), paint);
    EXPECT_TRUE(g.Text().contains(QRegularExpression(QStringLiteral("DrawImage 550x\\d+ 0 0$"),
                                                     QRegularExpression::MultilineOption)))
        << g.Text().toStdString();
}

TEST_F(PageNav, HomeButtonsLeadToTheirPages)
{
    UseSession(3);
    w().bvlHomeWizard_Action(w().bvlHomeWizard(), e);
    EXPECT_EQ(w().TabPanel1()->Value(), 1);
    EXPECT_EQ(PressedTab(), 1);
    w().bvlHomeEdit_Action(w().bvlHomeEdit(), e);
    EXPECT_EQ(w().TabPanel1()->Value(), 2);
    EXPECT_EQ(PressedTab(), 2);
    const navigation::WindowOpeners saved = navigation::Openers();
    int tours = 0;
    navigation::WindowOpeners openers;
    openers.tour = [&] { ++tours; };
    navigation::SetWindowOpeners(openers);
    w().bvlTour_Action(w().bvlTour(), e);
    // Restored before the expectations, so the counting lambda is no longer installed when they
    // run.
    navigation::SetWindowOpeners(saved);
    EXPECT_EQ(tours, 1);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    // The update button opens the firmware window once and then shows the open one.
    w().bvlHomeUpdate_Action(w().bvlHomeUpdate(), e);
    FirmwareUpdate* firmware = Globals::wFirmwareUpdate;
    ASSERT_NE(firmware, nullptr);
    EXPECT_EQ(firmware->Title(), QStringLiteral("Orvane Firmware Updater"));
    w().bvlHomeUpdate_Action(w().bvlHomeUpdate(), e);
    // The same pointer after a second click means that no second window was made.
    EXPECT_EQ(Globals::wFirmwareUpdate, firmware);
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    firmware->Close();
    EXPECT_EQ(Globals::wFirmwareUpdate, nullptr);
    // No event loop runs here, so pending deferred deletes are carried out by hand. The firmware
    // pointer must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OpenHelp();
    w().Hover_MouseEnter(w().bvlHomeOpen(), e);
    EXPECT_EQ(help, QStringList{"Open a session stored on your hard drive."});
}
