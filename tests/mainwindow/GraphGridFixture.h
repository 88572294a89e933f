#pragma once
// The real main window on the offscreen platform for the grid fill and Graph page tests,
// with a session of known segments and a record of the controls the window asked to repaint.
#include "controls/Figure.h"
#include "controls/Trace.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Text.h"
#include "framework_ui/Controls.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

class GraphGridWindow : public SessionWindow {
public:
    using SessionWindow::ClickedTrace;
    using SessionWindow::DraggedPointIndex;
    using SessionWindow::MaxX;
    using SessionWindow::MaxY;
    using SessionWindow::MinX;
    using SessionWindow::MinY;
    using SessionWindow::ZoomMaxX;
    using SessionWindow::ZoomMaxY;
    using SessionWindow::ZoomMinX;
    using SessionWindow::ZoomMinY;
    using SessionWindow::grBrightness;
    using SessionWindow::grBrightIndex;
    using SessionWindow::grFrequency;
    using SessionWindow::grFreqIndex;
    using SessionWindow::grPitchLeft;
    using SessionWindow::grPtchLftIndex;
    using SessionWindow::grSoundPhase;
    using SessionWindow::grVolume;

    void RefreshControl(const QString& control, int index = -1) override
    {
        repainted << control;
        SessionWindow::RefreshControl(control, index);
    }
    QStringList repainted;
};

// One segment: its length and the values the tests look at; the rest keep their defaults.
struct SegSpec {
    double time;
    double frequency = 10;
    double brightness = 100;
    double pitchLeft = 180;
};

// The Graph page's share of the window's opening (the tests open the window without it).
inline void PrepareGraph(SessionWindow& w)
{
    w.PopupMenu1()->SetListIndex(9);
    w.DUT()->Initialize(0);
    w.mGraph = w.DUT()->Graph(0);
}

class GraphGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fw::DialogScript::Begin();
        sWindow = new GraphGridWindow;
        sWindow->RaiseOpen();
        PrepareGraph(*sWindow);
        Globals::wnd = sWindow;
        fw::DialogScript::End();
    }
    static void TearDownTestSuite()
    {
        Globals::sess.reset();
        if (Globals::wnd == sWindow)
            Globals::wnd = nullptr;
        // A focused field's lost-focus handler must not run while the window is taken apart.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        delete sWindow;
        sWindow = nullptr;
    }
    void SetUp() override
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
        win.repainted.clear();
    }
    void TearDown() override
    {
        navigation::SetHelpWriter({});
        fw::DialogScript::End();
        Globals::Changed = false;
        Globals::lstParamsChkd.clear();
    }

    static inline GraphGridWindow* sWindow = nullptr;
    GraphGridWindow& w() { return *sWindow; }

    // Makes a session of these segments current, the segment slider on current (1-based).
    std::shared_ptr<Session> UseSession(const QList<SegSpec>& specs, int current = 1)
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
    static QList<SegSpec> Times(const QList<double>& times)
    {
        QList<SegSpec> out;
        for (double t : times)
            out.append(SegSpec{t});
        return out;
    }

    QList<int> SelectedRows() const { return sWindow->lstParams()->SelectedRows(); }
    FormEvent e;
};
