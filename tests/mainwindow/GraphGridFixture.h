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

    void RefreshControl(const QString& control, int index = -1) override;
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

// The fixture's longer bodies are compiled once, in GraphGridFixture.cpp.
class GraphGridTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static inline GraphGridWindow* sWindow = nullptr;
    GraphGridWindow& w() { return *sWindow; }

    // Makes a session of these segments current, the segment slider on current (1-based).
    std::shared_ptr<Session> UseSession(const QList<SegSpec>& specs, int current = 1);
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
