// The navigation fixture's window and test bodies (NavigationFixture.h), compiled once for
// every test file that uses them.
#include "NavigationFixture.h"

// Backs the navigation tests with a real session window whose repaints and grid rebuilds can be
// counted. The window overrides the grid operations on its own list box and keeps cell checks in a
// set, so no drawing is needed to read them. One window serves the whole suite; SetUp puts the
// shared globals and window flags back before a test, and TearDown clears the hooks. A test calls
// UseSession to build known segments and fill the grid, moves with GoTo, then reads fields, rows
// and tabs through the small readers at the end.
void NavWindow::RefreshControl(const QString& control, int index)
{
    repainted << control;
    SessionWindow::RefreshControl(control, index);
}

void NavWindow::GridAddSessRows()
{
    // Rows are rebuilt from nothing, so the checks must go too: they are keyed by row and column
    // and would otherwise stick to whatever segment takes that row next.
    ++gridRebuilds;
    fw::Listbox* grid = lstParams();
    grid->DeleteAllRows();
    checks.clear();
    if (!Globals::sess)
        return;
    for (int i = 0; i < Globals::sess->numSegs(); ++i)
        grid->AddRow(QStringList{QString(), QString::number(i + 1),
                                 fw::Str(Globals::sess->seg(i)->Frequency())});
}

void NavWindow::GridViewFill()
{
    fw::Listbox* grid = lstParams();
    for (int r = 0; r < grid->ListCount(); ++r)
        grid->SetSelected(r, false);
    // Segment numbers start at 1 and rows at 0. The bound covers a grid holding fewer rows than
    // the session has segments, as before its rows are rebuilt.
    if (Globals::sess && Globals::sess->curSegNum() - 1 < grid->ListCount())
        grid->SetSelected(Globals::sess->curSegNum() - 1, true);
}

int NavWindow::GridRowCount() const { return lstParams()->ListCount(); }
bool NavWindow::GridRowSelected(int row) const { return lstParams()->Selected(row); }
void NavWindow::SetGridRowSelected(int row, bool on) { lstParams()->SetSelected(row, on); }
bool NavWindow::GridCellCheck(int row, int column) const { return checks.contains({row, column}); }

void NavWindow::SetGridCellCheck(int row, int column, bool on)
{
    if (on)
        checks.insert({row, column});
    else
        checks.remove({row, column});
}

void NavigationTest::SetUpTestSuite()
{
    fw::DialogScript::Begin();
    sWindow = new NavWindow;
    sWindow->RaiseOpen();
    Globals::wnd = sWindow;
    fw::DialogScript::End();
}

void NavigationTest::TearDownTestSuite()
{
    Globals::sess.reset();
    // Another window may have been put in the global meanwhile; it is cleared only while it still
    // points at the window about to be deleted.
    if (Globals::wnd == sWindow)
        Globals::wnd = nullptr;
    delete sWindow;
    sWindow = nullptr;
}

void NavigationTest::SetUp()
{
    fw::DialogScript::Begin();
    Globals::wnd = sWindow;
    Globals::Changed = false;
    Globals::lstParamsChkd.clear();
    Globals::oVolume = fw::FolderItem();
    help.clear();
    navigation::SetHelpWriter({});
    w().MouseInScrollBox = false;
    w().nextSegValSel = false;
    w().curSegValSel = true;
    w().GridNeedsRefresh = false;
    w().TabPanel1()->SetValue(0);
}

void NavigationTest::TearDown()
{
    navigation::SetHelpWriter({});
    navigation::SetFolderOpener({});
    fw::DialogScript::End();
    Globals::Changed = false;
    Globals::lstParamsChkd.clear();
    Globals::oVolume = fw::FolderItem();
}

void NavigationTest::OpenHelp()
{
    navigation::SetHelpWriter([this](const QString& t) { help << t; });
}

void NavigationTest::UseSession(int n)
{
    auto s = std::make_shared<Session>(true);
    s->segs.clear();
    for (int i = 1; i <= n; ++i) {
        SegmentPtr seg = s->MakeSegment(false);
        seg->SetSegmentTime(10.0 * i);
        seg->SetFrequency(i);
        seg->SetPhaseLight(0);
        s->segs.push_back(seg);
    }
    s->SetNumSegs(n);
    s->NumberSegments();
    s->isDefault = false;
    Globals::sess = s;
    // The slider's range must cover n before GoTo moves it. With n = 3 the session lasts 10 + 20 +
    // 30 = 60 seconds.
    w().sldSeg()->SetMaximum(n);
    s->SetCurSegNum(1);
    s->CalcTotalTime(true);
    s->SetSessVals();
    w().GridAddSessRows();
    w().GridViewFill();
    GoTo(1);
    Globals::ListBoxSelectNone();
}

void NavigationTest::GoTo(int v)
{
    // Setting an unchanged value would not run the change handler, so it is called directly in
    // that case.
    if (w().sldSeg()->Value() == v) {
        FormEvent e;
        w().sldSeg_ValueChanged(w().sldSeg(), e);
    } else {
        w().sldSeg()->SetValue(v);
    }
}

QString NavigationTest::Text(const char* name, int index)
{
    return static_cast<SessionWindowView&>(w()).Text(QString::fromLatin1(name), index);
}

QStringList NavigationTest::Length()
{
    return {Text("txtSegTime", 0), Text("txtSegTime", 1), Text("txtSegTime", 2)};
}

QList<int> NavigationTest::SelectedRows()
{
    QList<int> rows;
    for (int r = 0; r < w().lstParams()->ListCount(); ++r)
        if (w().lstParams()->Selected(r))
            rows << r;
    return rows;
}

int NavigationTest::PressedTab()
{
    fw::BevelButton* tabs[] = {w().bvlHome(), w().bvlWizard(), w().bvlEditor(),
                               w().bvlGrid(), w().bvlGraph(), w().bvlAudio()};
    int pressed = -1, count = 0;
    for (int i = 0; i < 6; ++i)
        if (tabs[i]->Value()) {
            pressed = i;
            ++count;
        }
    // A tab index is returned only when exactly one button is down. None down, or two such as 2
    // and 4, gives -2, which matches no tab.
    return count == 1 ? pressed : -2;
}
