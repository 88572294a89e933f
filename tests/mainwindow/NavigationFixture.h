#pragma once
// A real main window on the offscreen platform with a session of known segments, for the
// navigation tests: segment i (1-based) has frequency i, light phase 0 and 10 * i seconds.
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Text.h"

#include <QPair>
#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

// The segment grid's row operations over the window's own list box: a plain stand-in for the
// grid fill of the graph and grid part, one row per segment (lock, number, frequency), the
// current segment's row selected after a fill.
class NavWindow : public SessionWindow {
public:
    using SessionWindow::MouseInScrollBox;
    using SessionWindow::tmpo;
    using SessionWindow::playSwitch;
    using SessionWindow::notePly;
    using SessionWindow::MetroSound;
    using SessionWindow::ToolbarMsg;

    // Keeps the name of every control repainted through the window.
    void RefreshControl(const QString& control, int index = -1) override
    {
        repainted << control;
        SessionWindow::RefreshControl(control, index);
    }
    QStringList repainted;

    void GridAddSessRows() override
    {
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
    void GridViewFill() override
    {
        fw::Listbox* grid = lstParams();
        for (int r = 0; r < grid->ListCount(); ++r)
            grid->SetSelected(r, false);
        if (Globals::sess && Globals::sess->curSegNum() - 1 < grid->ListCount())
            grid->SetSelected(Globals::sess->curSegNum() - 1, true);
    }
    int GridRowCount() const override { return lstParams()->ListCount(); }
    bool GridRowSelected(int row) const override { return lstParams()->Selected(row); }
    void SetGridRowSelected(int row, bool on) override { lstParams()->SetSelected(row, on); }
    bool GridCellCheck(int row, int column) const override { return checks.contains({row, column}); }
    void SetGridCellCheck(int row, int column, bool on) override
    {
        if (on)
            checks.insert({row, column});
        else
            checks.remove({row, column});
    }
    QSet<QPair<int, int>> checks;
    int gridRebuilds = 0;   // how often the grid's rows were built from the session
};

class NavigationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fw::DialogScript::Begin();
        sWindow = new NavWindow;
        sWindow->RaiseOpen();
        Globals::wnd = sWindow;
        fw::DialogScript::End();
    }
    static void TearDownTestSuite()
    {
        Globals::sess.reset();
        if (Globals::wnd == sWindow)
            Globals::wnd = nullptr;
        delete sWindow;
        sWindow = nullptr;
    }
    void SetUp() override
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
    void TearDown() override
    {
        navigation::SetHelpWriter({});
        navigation::SetFolderOpener({});
        fw::DialogScript::End();
        Globals::Changed = false;
        Globals::lstParamsChkd.clear();
        Globals::oVolume = fw::FolderItem();
    }

    static inline NavWindow* sWindow = nullptr;
    NavWindow& w() { return *sWindow; }

    // Installs a help window stand-in that keeps every text written into it.
    void OpenHelp()
    {
        navigation::SetHelpWriter([this](const QString& t) { help << t; });
    }

    void UseSession(int n)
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
        w().sldSeg()->SetMaximum(n);
        s->SetCurSegNum(1);
        s->CalcTotalTime(true);
        s->SetSessVals();
        w().GridAddSessRows();
        w().GridViewFill();
        GoTo(1);
        Globals::ListBoxSelectNone();
    }

    // Sets the slider and runs the change handler even when the value is already there.
    void GoTo(int v)
    {
        if (w().sldSeg()->Value() == v) {
            FormEvent e;
            w().sldSeg_ValueChanged(w().sldSeg(), e);
        } else {
            w().sldSeg()->SetValue(v);
        }
    }

    QString Text(const char* name, int index = -1)
    {
        return static_cast<SessionWindowView&>(w()).Text(QString::fromLatin1(name), index);
    }
    QStringList Length() { return {Text("txtSegTime", 0), Text("txtSegTime", 1), Text("txtSegTime", 2)}; }
    QList<int> SelectedRows()
    {
        QList<int> rows;
        for (int r = 0; r < w().lstParams()->ListCount(); ++r)
            if (w().lstParams()->Selected(r))
                rows << r;
        return rows;
    }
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

    FormEvent e;
    QStringList help;
};
