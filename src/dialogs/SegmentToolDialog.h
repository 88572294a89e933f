#pragma once
// The frame of the segment tools dialogs: window kind and colour, the open position beside
// the main window, the modal run of a dialog that is handed segments, numeric fields with
// their key filter and field kind, and the close that clears the dialog's Globals variable.
#include "dialogs/SegmentTools.h"
#include "framework_ui/Window.h"

#include <QList>
#include <functional>
#include <initializer_list>

namespace fw { class Label; class PushButton; class TextField; }

class SegmentToolDialog : public fw::Window {
    Q_OBJECT
public:
    ~SegmentToolDialog() override;

    // Stores the segments and runs the dialog modally; returns once it has closed.
    void Constructor(const QList<SegmentPtr>& segs);

    const QList<SegmentPtr>& Segments() const { return mSegs; }

protected:
    // openOffset: pixels right of the main window's left edge; refreshGridOnClose: whether
    // the close rebuilds the grid when the Grid page shows.
    SegmentToolDialog(const QString& title, int width, int height, int openOffset,
                      bool refreshGridOnClose);

    // A field of the kind's key filter and text rule; withFormat: it then shows the kind's
    // display format while it lacks the focus.
    fw::TextField* AddNumericField(const char* name, segtools::FieldKind kind, int left, int top,
                                   int width, int height, bool withFormat = true);
    fw::Label* AddLabel(const char* name, const QString& text, int left, int top, int width,
                        int height);
    fw::PushButton* AddButton(const char* name, const QString& caption, int left, int top,
                              int width, int height);

    // The one-field frequency form of Set Frequency and of the session's start and end
    // frequency: Cancel, OK, the "Frequency:" label and field; the dialog is resizable.
    struct FrequencyForm {
        fw::TextField* field;
        fw::PushButton* ok;
        fw::PushButton* cancel;
    };
    // Set Frequency's field shows two decimals once changed; the session's start and end
    // frequency field (withFormat false) always shows its text as typed.
    FrequencyForm AddFrequencyForm(bool withFormat = true);
    // The dialog's keyboard order: Tab runs through these controls in this order; the others
    // (labels) come after them.
    void SetKeyboardOrder(std::initializer_list<fw::Control*> order);

    // Sets the Globals variable that names this dialog; the close clears it only when it
    // still names this dialog.
    std::function<void(SegmentToolDialog* self)> setWindowVariable;
    std::function<void(SegmentToolDialog* self)> clearWindowVariable;

    // What follows an OK: a refusal shows its message (when it has one; the session's own
    // refusals have shown theirs) and keeps the dialog open; a change
    // brings the views up to date and marks the document; either other outcome closes.
    void Finish(const segtools::Result& result, bool frequencyChanged);

private:
    void RunDialog();
    void Event_Open();
    void Event_Close();

    QList<SegmentPtr> mSegs;
    int mOpenOffset;
    bool mRefreshGridOnClose;
};

namespace segtools {
// Whether the main window shows its Grid page.
bool GridPageShowing();
// The views after the session's segment values changed: the grid on the Grid page (or its
// refresh flag elsewhere; rebuildGrid false leaves a shown grid to the caller), the current segment on the Editor page, the frequency summary
// after a frequency change; the session is no longer the untouched default, and is marked.
void SegmentsChanged(bool frequencyChanged, bool rebuildGrid = true);

// Shows a modeless segment tools window without waiting, kept above the main window.
void ShowModeless(fw::Window& window);

// Whether the main window's "Show Locks" box is on.
bool ShowLocksOn();

// Keeps a Globals window variable naming the dialog while it is open.
template <class D>
void Track(D*& variable, std::function<void(SegmentToolDialog*)>& set,
           std::function<void(SegmentToolDialog*)>& clear)
{
    set = [&variable](SegmentToolDialog* self) { variable = static_cast<D*>(self); };
    clear = [&variable](SegmentToolDialog* self) {
        if (variable == self)
            variable = nullptr;
    };
}

// How a dialog's apply runs: the main window records what it changes in the segments as one
// step of Edit > Undo. Unset, the apply just runs.
void SetStepWriter(std::function<void(const std::function<void()>&)> writer);
void AsOneStep(const std::function<void()>& apply);

// Where the dialogs write their pointer help texts while the help window is open; unset,
// nothing is written.
void SetHelpWriter(std::function<void(const QString&)> writer);
void WriteHelp(const QString& text);
} // namespace segtools
