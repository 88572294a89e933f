#pragma once
// A stand-in for the main window in headless tests. It keeps every control property in a map,
// records the window operations that were called, keeps a small segment grid (rows with a lock
// box and a selection), and behaves like the real window where the model relies on it:
// setting the segment slider's "Value" to a new value (within its Minimum and Maximum, which it
// enforces like a slider) makes that segment of Globals::sess current and shows it with the
// following one in the Editor page.
//
// The typed calls of the model land in the same controls as in the real window: both derive
// from SessionWindowControls. A refusal is a message box with only OK, as in the real window.
//
// Install it with FakeSessionWindow::Scope, which sets Globals::wnd and restores it afterwards.
#include "mainwindow/form/SessionWindowControls.h"
#include "model/Session.h"
#include "model/SessionState.h"
#include "model/SessionWindowView.h"
#include "framework_base/DialogScript.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <algorithm>

class FakeSessionWindow : public SessionWindowControls {
public:
    struct GridRow {
        bool lock = false;
        bool selected = false;
        QStringList cells;   // the value texts shown by the last fill
    };

    // Makes a fake the main window for one test and puts the previous one back afterwards.
    class Scope {
    public:
        explicit Scope(FakeSessionWindow& w) : mPrev(Globals::wnd) { Globals::wnd = &w; }
        ~Scope() { Globals::wnd = mPrev; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    private:
        SessionWindowView* mPrev;
    };

    // ---- control properties ----
    void SetControlProperty(const QString& control, int index, const QString& property,
                            const QVariant& value) override
    {
        if (control == QLatin1String("sldSeg") && index == -1) {
            if (property == QLatin1String("Value")) {
                setSliderValue(value.toInt());
                return;
            }
            if (property == QLatin1String("Maximum") || property == QLatin1String("Minimum")) {
                props[key(control, index, property)] = value;
                setSliderValue(sliderValue());   // a slider keeps its value within its range
                return;
            }
        }
        if (control == QLatin1String("lstParams") && property == QLatin1String("ListIndex")) {
            const int r = value.toInt();
            for (int i = 0; i < grid.size(); ++i)
                grid[i].selected = (i == r);
        }
        if (property == QLatin1String("Refresh"))
            calls << QStringLiteral("Refresh:") + control;
        props[key(control, index, property)] = value;
    }

    QVariant ControlProperty(const QString& control, int index,
                             const QString& property) const override
    {
        if (control == QLatin1String("sldSeg") && property == QLatin1String("Value"))
            return sliderValue();
        if (control == QLatin1String("lstParams") && property == QLatin1String("ListCount"))
            return int(grid.size());
        return props.value(key(control, index, property));
    }

    bool HasControl(const QString& control, int index = -1) const override
    {
        const QString prefix = control + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
        for (auto it = props.cbegin(); it != props.cend(); ++it)
            if (it.key().startsWith(prefix))
                return true;
        return knownControls.contains(control);
    }

    // Enabled reads true unless something disabled the control.
    bool Enabled(const QString& control, int index = -1) const
    {
        const QVariant v = props.value(key(control, index, QStringLiteral("Enabled")));
        return !v.isValid() || v.toBool();
    }
    QVariant Prop(const QString& control, const QString& property, int index = -1) const
    {
        return ControlProperty(control, index, property);
    }

    void Refuse(const QString& message) override
    {
        fw::DialogScript::ScriptedMsgBox(message, fw::MB_OK, {});
    }

    // ---- title ----
    QString Title() const override { return title; }
    void SetTitle(const QString& t) override { title = t; }

    // ---- grid and window operations ----
    void GridViewFill() override
    {
        calls << QStringLiteral("GridViewFill");
        const std::shared_ptr<Session>& s = Globals::sess;
        if (!s)
            return;
        for (int i = 0; i < grid.size(); ++i) {
            grid[i].cells = i < s->SessVals.size() ? s->SessVals.at(i) : QStringList();
            grid[i].lock = Globals::lstParamsChkd.contains(i);
        }
        const int cur = s->curSegNum() - 1;
        for (int i = 0; i < grid.size(); ++i)
            grid[i].selected = (i == cur);
    }
    void GridAddSessRows() override
    {
        calls << QStringLiteral("GridAddSessRows");
        if (!Globals::sess)
            return;
        grid = QList<GridRow>(int(Globals::sess->segs.size()));
    }
    QList<int> GridGetSelected() override
    {
        QList<int> rows;
        for (int i = 0; i < grid.size(); ++i)
            if (grid[i].selected)
                rows << i;
        return rows;
    }
    void SetGridSelected(const QList<int>& rows) override
    {
        QStringList txt;
        for (int r : rows) {
            txt << QString::number(r);
            if (r >= 0 && r < grid.size())
                grid[r].selected = true;
        }
        calls << QStringLiteral("SetGridSelected:") + txt.join(QLatin1Char(','));
    }
    void ExitGraphEdit() override { calls << QStringLiteral("ExitGraphEdit"); }
    void SwitchToGridView() override
    {
        calls << QStringLiteral("SwitchToGridView");
        props[key(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"))] = 3;
    }

    int GridRowCount() const override { return int(grid.size()); }
    bool GridCellCheck(int row, int column) const override
    {
        return column == 0 && row >= 0 && row < grid.size() && grid[row].lock;
    }
    void SetGridCellCheck(int row, int column, bool checked) override
    {
        if (column == 0 && row >= 0 && row < grid.size())
            grid[row].lock = checked;
    }
    bool GridRowSelected(int row) const override
    {
        return row >= 0 && row < grid.size() && grid[row].selected;
    }
    void SetGridRowSelected(int row, bool selected) override
    {
        if (row >= 0 && row < grid.size())
            grid[row].selected = selected;
    }
    void GridInvalidateAll() override { calls << QStringLiteral("GridInvalidateAll"); }
    // The frequency summary is the shared module's; the fake counts the requests.
    void CalcFreqInfo() override { ++freqInfoRuns; }

    void SetMenuItemEnabled(const QString& item, bool enabled) override
    {
        menuEnabled[item] = enabled;
    }
    bool MenuItemEnabled(const QString& item) const { return menuEnabled.value(item, true); }

    // ---- test helpers ----
    // Sets up the grid as if it showed the current session, with the given rows locked.
    void FillGridFromSession(const QList<int>& locked = {})
    {
        GridAddSessRows();
        for (int r : locked)
            SetGridCellCheck(r, 0, true);
    }
    QList<int> LockedRows() const
    {
        QList<int> rows;
        for (int i = 0; i < grid.size(); ++i)
            if (grid[i].lock)
                rows << i;
        return rows;
    }
    // The ten editor texts of the current segment, txtORL(0..9).
    QStringList EditorTexts() const
    {
        QStringList t;
        for (int i = 0; i < 10; ++i)
            t << Text(QStringLiteral("txtORL"), i);
        return t;
    }
    QStringList SegTimeTexts() const
    {
        return {Text(QStringLiteral("txtSegTime"), 0), Text(QStringLiteral("txtSegTime"), 1),
                Text(QStringLiteral("txtSegTime"), 2)};
    }
    int sliderValue() const
    {
        return props.value(key(QStringLiteral("sldSeg"), -1, QStringLiteral("Value")), 0).toInt();
    }
    int sliderMaximum() const
    {
        return props.value(key(QStringLiteral("sldSeg"), -1, QStringLiteral("Maximum")), 99).toInt();
    }
    int sliderMinimum() const
    {
        return props.value(key(QStringLiteral("sldSeg"), -1, QStringLiteral("Minimum")), 0).toInt();
    }

    QMap<QString, QVariant> props;
    QStringList calls;
    QList<GridRow> grid;
    QMap<QString, bool> menuEnabled;
    QString title;
    QSet<QString> knownControls;
    int sliderHandlerRuns = 0;
    int freqInfoRuns = 0;

    static QString key(const QString& control, int index, const QString& property)
    {
        return control + QLatin1Char('(') + QString::number(index) + QStringLiteral(").") + property;
    }

private:
    void setSliderValue(int v)
    {
        const int lo = sliderMinimum();
        const int hi = std::max(lo, sliderMaximum());
        v = std::clamp(v, lo, hi);
        const int old = sliderValue();
        props[key(QStringLiteral("sldSeg"), -1, QStringLiteral("Value"))] = v;
        if (v != old)
            sliderValueChanged(v);
    }

    // What the window's slider handler does: make the segment current and show it with the
    // following one, or disable the following segment's fields at the last segment.
    void sliderValueChanged(int v)
    {
        ++sliderHandlerRuns;
        calls << QStringLiteral("sldSeg_ValueChanged:") + QString::number(v);
        const std::shared_ptr<Session> s = Globals::sess;
        if (!s || s->segs.empty())
            return;
        int n = s->numSegs() < 2 ? 1 : v;
        n = std::clamp(n, 1, std::max(1, std::min(s->numSegs(), int(s->segs.size()))));
        s->SetCurSegNum(n);
        SetText(QStringLiteral("txtCurSeg"), -1, QString::number(n));
        s->curSeg()->DisplaySeg();
        const bool last = n >= int(s->segs.size());
        if (!last)
            s->curSeg()->DisplayNextSeg();
        for (int i = 1; i <= 9; ++i)
            props[key(QStringLiteral("txtORLNext"), i, QStringLiteral("Enabled"))] = !last;
        s->DisplaySessPosition(s->CalcSessPosition(s->curSegNum()));
    }
};
