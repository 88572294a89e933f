#pragma once
// A current session of segments with given times, shown in the grid of a main-window double
// on the Grid page, for the tests of the shared grid helpers and of the grid's context menu.
#include "globals/Globals.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "support/FakeSessionWindow.h"
#include "support/SessionFixture.h"

#include <gtest/gtest.h>

// A list box loses its scroll position when its rows are rebuilt, as the real grid does.
class GridWindow : public FakeSessionWindow {
public:
    void GridAddSessRows() override
    {
        FakeSessionWindow::GridAddSessRows();
        props[key(QStringLiteral("lstParams"), -1, QStringLiteral("ScrollPosition"))] = 0;
    }
};

class GlobalsGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.title = QStringLiteral("Orvane Basic Session Editor - New Session");
        Globals::Changed = false;
        Globals::lstParamsChkd.clear();
        fw::DialogScript::Begin();
    }
    void TearDown() override
    {
        fw::DialogScript::End();
        Globals::sess.reset();
        Globals::lstParamsChkd.clear();
        Globals::Changed = false;
    }

    // A session of segments with these times (other values default), shown in the grid,
    // on the Grid page, with the first segment current.
    void UseSession(const QList<double>& times)
    {
        Globals::lstParamsChkd.clear();
        const std::shared_ptr<Session> s = testsupport::UseSession(w, times);
        s->CalcTotalTime(true);
        s->SetSessVals();
        w.SetControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"), 3);
        Globals::Changed = false;
    }
    void Select(const QList<int>& rows)
    {
        for (int i = 0; i < w.grid.size(); ++i)
            w.grid[i].selected = rows.contains(i);
    }
    QList<int> Selected() const
    {
        QList<int> r;
        for (int i = 0; i < w.grid.size(); ++i)
            if (w.grid[i].selected)
                r << i;
        return r;
    }
    QList<double> Times() const
    {
        QList<double> t;
        for (const auto& s : Globals::sess->segs)
            t << s->SegmentTime();
        return t;
    }
    QStringList Messages() const
    {
        QStringList m;
        for (const auto& r : fw::DialogScript::Records())
            m << r.text;
        return m;
    }
    bool Prop(const char* control) const
    {
        return w.Prop(QString::fromLatin1(control), QStringLiteral("Value")).toBool();
    }

    GridWindow w;
    FakeSessionWindow::Scope scope{ w };
};
