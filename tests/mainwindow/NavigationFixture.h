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
    void RefreshControl(const QString& control, int index = -1) override;
    QStringList repainted;

    void GridAddSessRows() override;
    void GridViewFill() override;
    int GridRowCount() const override;
    bool GridRowSelected(int row) const override;
    void SetGridRowSelected(int row, bool on) override;
    bool GridCellCheck(int row, int column) const override;
    void SetGridCellCheck(int row, int column, bool on) override;
    QSet<QPair<int, int>> checks;
    int gridRebuilds = 0;   // how often the grid's rows were built from the session
};

// The fixture's bodies are compiled once, in NavigationFixture.cpp.
class NavigationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static inline NavWindow* sWindow = nullptr;
    NavWindow& w() { return *sWindow; }

    // Installs a help window stand-in that keeps every text written into it.
    void OpenHelp();

    void UseSession(int n);

    // Sets the slider and runs the change handler even when the value is already there.
    void GoTo(int v);

    QString Text(const char* name, int index = -1);
    QStringList Length();
    QList<int> SelectedRows();
    int PressedTab();

    FormEvent e;
    QStringList help;
};
