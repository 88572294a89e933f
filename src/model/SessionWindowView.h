#pragma once
// The narrow face of the main window that the model, the shared helpers and the file flows
// write through; the model owns it, so it reaches the window without knowing it. The main
// window (SessionWindow) implements it; tests use a double.
//
// The model speaks to it only through the typed calls below, which say what is shown (a
// segment, the counters, a time); which control shows it, and how its text reads, is the
// window's business (mainwindow/form/SessionWindowControls.h maps every call onto the
// controls). The layers above the model also reach controls by name and, for control arrays,
// by index (-1 for a control that is no array), and their properties by the framework's
// property names ("Text", "Value", "Maximum", "Minimum", "Enabled", "Visible", "Caption",
// "ListIndex", "ScrollPosition", ...).
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct SegValues;
namespace wizard { struct WizardSettings; }

class SessionWindowView {
public:
    virtual ~SessionWindowView() = default;

    // ---- what the model shows ----
    // The current segment's ten values in the Editor page (frequency and pitches with two
    // decimals), and the following segment's nine light and sound values beside them.
    virtual void ShowSegment(const SegValues& values) = 0;
    virtual void ShowNextSegment(const SegValues& values) = 0;
    // The ten defaults of a new segment in the current segment's fields, as plain numbers.
    virtual void ShowSegmentDefaults(const SegValues& defaults) = 0;
    // The current segment's length field alone: a length, or the starting segment's "0.00".
    virtual void ShowSegmentLength(double seconds) = 0;
    virtual void ShowStartingSegmentLength() = 0;
    virtual void EnableSegmentLength(bool enabled) = 0;
    // The current segment's length as minutes, seconds and a cut tenth.
    virtual void ShowSegmentTime(double seconds) = 0;
    // The current segment's number and the number of segments.
    virtual void ShowCurrentNumber(int current) = 0;
    virtual void ShowTotalCount(int total) = 0;
    void ShowCounters(int current, int total)
    {
        ShowCurrentNumber(current);
        ShowTotalCount(total);
    }
    // The session's length as hours:minutes:seconds.tenth.
    virtual void ShowTotalTime(double seconds) = 0;
    // The play position in the session: hours, minutes, seconds and the tenth.
    virtual void ShowSessionTime(double seconds) = 0;
    // The segment slider (1-based segment numbers). Setting its value runs the slider's
    // change handler as the framework does when the value changes (it makes that segment
    // current and fills the Editor page with it and the following segment); setting its
    // maximum keeps its value within the new range. The steps are a tick at every segment
    // and one segment a page.
    virtual int SegmentSliderValue() const = 0;
    virtual void SetSegmentSlider(int value) = 0;
    virtual void SetSegmentSliderMaximum(int maximum) = 0;
    virtual void SetSegmentSliderSteps() = 0;
    // Whether a segment can be deleted from the Editor page.
    virtual void EnableSegmentDelete(bool enabled) = 0;
    // The segment grid's page: whether it is the page shown, and showing it.
    virtual bool GridPageShown() const = 0;
    virtual void ShowGridPage() = 0;
    // Selects one grid row alone (0-based); the grid's top row.
    virtual void SelectGridRow(int row) = 0;
    virtual int GridScrollRow() const = 0;
    virtual void SetGridScrollRow(int row) = 0;
    // The menu commands that work on the selected grid rows (delete all but them, lock them).
    virtual void EnableSelectedRowTools(bool enabled) = 0;
    // The Wizard page's settings as the generator reads them.
    virtual wizard::WizardSettings WizardPageSettings() const = 0;
    // A message the user can only acknowledge (a message box with only OK): why an operation
    // was refused, or a warning about what it did. Globals::Refuse finds the window for it.
    virtual void Refuse(const QString& message) = 0;

    // ---- control properties by name, for the layers above the model ----
    virtual void SetControlProperty(const QString& control, int index, const QString& property,
                                    const QVariant& value) = 0;
    virtual QVariant ControlProperty(const QString& control, int index,
                                     const QString& property) const = 0;
    virtual bool HasControl(const QString& control, int index = -1) const = 0;

    // Convenience for the most common property.
    void SetText(const QString& control, int index, const QString& text)
    { SetControlProperty(control, index, QStringLiteral("Text"), text); }
    void SetText(const QString& control, const QString& text) { SetText(control, -1, text); }
    QString Text(const QString& control, int index = -1) const
    { return ControlProperty(control, index, QStringLiteral("Text")).toString(); }

    // The window's title (the changed mark appends "*").
    virtual QString Title() const = 0;
    virtual void SetTitle(const QString& title) = 0;

    // Operations of the main window that other subsystems call.
    virtual void GridViewFill() = 0;
    virtual void GridAddSessRows() = 0;
    virtual QList<int> GridGetSelected() = 0;        // 0-based selected grid rows
    virtual void SetGridSelected(const QList<int>& rows) = 0;
    virtual void ExitGraphEdit() = 0;
    // Graph edit mode holds node times dragged with Shift on its trace until they are
    // applied. Everything that reads the session to write it out applies them first
    // (Globals::ApplyGraphEdit); the mode stays on. A window without the mode has none.
    virtual void ApplyGraphEdit() {}
    // The session's segments may have changed (Session::RefreshViews tells after every change
    // of the list): graph edit mode keeps its trace on the segments shown now.
    virtual void FollowSegments() {}
    virtual void SwitchToGridView() = 0;

    // The segment grid, row by row (rows are 0-based). Column 0 is the lock box.
    // Its "ListIndex" (select one row) and "ScrollPosition" (top row) are control properties.
    virtual int GridRowCount() const = 0;
    virtual bool GridCellCheck(int row, int column) const = 0;
    virtual void SetGridCellCheck(int row, int column, bool checked) = 0;
    virtual bool GridRowSelected(int row) const = 0;
    virtual void SetGridRowSelected(int row, bool selected) = 0;
    virtual void GridInvalidateAll() = 0;             // redraw every cell

    // Menu items of the main window's menu bar by their item name.
    virtual void SetMenuItemEnabled(const QString& item, bool enabled) = 0;

    // Redraws a control (a canvas that draws a parked check box, for instance). The default
    // goes through the property interface as "Refresh".
    virtual void RefreshControl(const QString& control, int index = -1)
    { SetControlProperty(control, index, QStringLiteral("Refresh"), true); }

    // Gives a control the keyboard focus. The default goes through the property "Focus".
    virtual void SetFocusTo(const QString& control, int index = -1)
    { SetControlProperty(control, index, QStringLiteral("Focus"), true); }

    // Replaces every row of a one-column list box by these texts, one row each. The default
    // goes through the property interface as "Rows".
    virtual void SetListRows(const QString& listbox, const QStringList& rows)
    { SetControlProperty(listbox, -1, QStringLiteral("Rows"), rows); }

    // Sets the Wizard page's units selector (0 "mins", 1 "secs", 2 "frozen") the way code
    // sets it: its menu value and caption, without converting the session length.
    virtual void SetWizardUnits(int unit) = 0;

    // Makes the Graph page's graph drop its traces and return to its default look.
    virtual void InitializeGraph() {}

    // What the model asks of the window after it changed the current session.
    // Shows the lowest, average and highest frequency of the current session.
    virtual void CalcFreqInfo() = 0;
    // Reads the grid's lock boxes into Globals::lstParamsChkd (sorted row numbers).
    virtual void StoreCheckedRows();
    // Unselects every grid row and forgets the remembered selected rows.
    void GridSelectNone();

    // Window state other subsystems read and write.
    bool GridNeedsRefresh = false;
    QList<int> lstSelected;                           // remembered selected grid rows
};
