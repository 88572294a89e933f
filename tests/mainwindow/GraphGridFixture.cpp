// The graph and grid fixture's bodies (GraphGridFixture.h), compiled once for every test file
// of a program that uses them.
#include "mainwindow/GraphGridFixture.h"

// Logs the name before passing the call on, so a test can see which repaints were asked for while
// the real window still handles them. The index is not logged: two elements of one control array
// leave the same entry.
void GraphGridWindow::RefreshControl(const QString& control, int index)
{
    repainted << control;
    SessionWindow::RefreshControl(control, index);
}

// Opens one window that the whole suite shares, so whatever a test changes in it lasts until SetUp
// puts it back.
void GraphGridTest::SetUpTestSuite()
{
    fw::DialogScript::Begin();
    sWindow = new GraphGridWindow;
    sWindow->RaiseOpen();
    PrepareGraph(*sWindow);
    Globals::wnd = sWindow;
    fw::DialogScript::End();
}

void GraphGridTest::TearDownTestSuite()
{
    Globals::sess.reset();
    // Cleared only while it still points at this window, so that another window set there since is
    // kept.
    if (Globals::wnd == sWindow)
        Globals::wnd = nullptr;
    // A focused field's lost-focus handler must not run while the window is taken apart.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    delete sWindow;
    sWindow = nullptr;
}

// Resets the shared window and the globals before each test, but leaves Globals::sess as it was; a
// test that needs known segments calls UseSession.
void GraphGridTest::SetUp()
{
    fw::DialogScript::Begin();
    Globals::wnd = sWindow;
    Globals::Changed = false;
    Globals::lstParamsChkd.clear();
    navigation::SetHelpWriter({});
    GraphGridWindow& win = w();
    // Plain state: both modes off, no edit mode, nothing plotted, no zoom kept.
    if (win.GraphEditing())
        win.bvlEditGraph()->SetCaption(QStringLiteral("Edit"));
    win.chkEdit()->SetValue(false);
    win.chkLocks()->SetValue(false);
    win.PopupMenu1()->SetListIndex(9);
    win.PopupMenu1()->SetEnabled(true);
    for (int i = 0; i <= 8; ++i) {
        win.bvlGraphSel(i)->SetValue(false);
        win.bvlGraphSel(i)->SetEnabled(true);
    }
    win.mGraph->Initialize();
    win.MinX = win.MaxX = win.MinY = win.MaxY = 0;
    win.ZoomMinX = win.ZoomMaxX = win.ZoomMinY = win.ZoomMaxY = 0;
    win.GridNeedsRefresh = false;
    win.lstSelected.clear();
    win.lstParams()->SetColumnType(0, fw::Listbox::TypeCheckbox);
    win.TabPanel1()->SetValue(0);
    // Emptied last, so that repaints requested by the resets above don't count as the test's own.
    win.repainted.clear();
}

void GraphGridTest::TearDown()
{
    navigation::SetHelpWriter({});
    fw::DialogScript::End();
    Globals::Changed = false;
    Globals::lstParamsChkd.clear();
}

// Returns the same session that Globals::sess holds, so a test's edits through it reach the
// window. For example, Times({0, 10, 20}) gives three segments at frequency 10 and a slider
// maximum of 3.
std::shared_ptr<Session> GraphGridTest::UseSession(const QList<SegSpec>& specs, int current)
{
    auto s = std::make_shared<Session>(true);
    s->segs.clear();
    for (const SegSpec& sp : specs) {
        SegmentPtr seg = s->MakeSegment(false);
        seg->SetSegmentTime(sp.time);
        seg->SetFrequency(sp.frequency);
        seg->SetBrightness(sp.brightness);
        seg->SetPitchLeft(sp.pitchLeft);
        s->segs.push_back(seg);
    }
    s->SetNumSegs(int(specs.size()));
    s->NumberSegments();
    s->isDefault = false;
    Globals::sess = s;
    w().sldSeg()->SetMaximum(int(specs.size()));
    s->SetCurSegNum(current);
    s->CalcTotalTime(true);
    s->SetSessVals();
    return s;
}
