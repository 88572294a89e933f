/*
 * Carries a dialog from the moment it is handed segments to its close, and brings the main window
 * up to date after a change. Constructor stores the segments, RunDialog sets the Globals variable
 * and waits in ShowModal, and Finish turns the result of an apply into a message, a refresh or a
 * close. Event_Close then clears the variable and may rebuild the grid. Two function slots, one
 * for undo steps and one for help texts, are shared by all dialogs and may be unset. Globals::wnd
 * and Globals::sess may be null, so they are tested before use.
 */
#include "dialogs/SegmentToolDialog.h"

#include "globals/Globals.h"
#include "model/Session.h"
#include "model/SessionWindowView.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/TextControls.h"

#include <QWindow>

namespace segtools {

bool GridPageShowing()
{
    // The page is read from the tab control by name, and value 3 counts as the Grid page. Without
    // a main window the answer is false.
    return Globals::wnd
        && Globals::wnd->ControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value")).toInt() == 3;
}

void SegmentsChanged(bool frequencyChanged, bool rebuildGrid)
{
    if (!Globals::sess)
        return;
    Globals::sess->isDefault = false;
    if (Globals::wnd) {
        if (GridPageShowing()) {
            // False when the dialog rebuilds the grid in its own close, which saves a second
            // rebuild.
            if (rebuildGrid)
                Globals::RefreshGridView();
        } else {
            // The grid is out of sight, so only a flag is set. This happens whatever rebuildGrid
            // says.
            Globals::wnd->GridNeedsRefresh = true;
        }
        if (frequencyChanged)
            Globals::wnd->CalcFreqInfo();
    }
    if (const SegmentPtr cur = Globals::sess->curSeg())
        cur->DisplaySeg();
    Globals::handleChanged();
}

void ShowModeless(fw::Window& window)
{
    // A floating window stays above the main window (the framework makes it its transient).
    window.SetFrame(fw::Window::FloatingWindow);
    window.Show();
}

bool ShowLocksOn()
{
    return Globals::wnd
        && Globals::wnd->ControlProperty(QStringLiteral("chkLocks"), -1, QStringLiteral("Value")).toBool();
}

namespace {
std::function<void(const QString&)>& HelpWriter()
{
    // A static inside the function is built on first use, so a setter may run at any time. The
    // returned reference lets SetHelpWriter replace the stored function.
    static std::function<void(const QString&)> writer;
    return writer;
}
} // namespace

std::function<void(const std::function<void()>&)>& StepWriter()
{
    static std::function<void(const std::function<void()>&)> writer;
    return writer;
}

void SetStepWriter(std::function<void(const std::function<void()>&)> writer) { StepWriter() = std::move(writer); }
void AsOneStep(const std::function<void()>& apply)
{
    // A writer that is set receives apply and has to call it itself, or the change is not made.
    if (StepWriter())
        StepWriter()(apply);
    else
        apply();
}

void SetHelpWriter(std::function<void(const QString&)> writer) { HelpWriter() = std::move(writer); }
void WriteHelp(const QString& text)
{
    if (HelpWriter())
        HelpWriter()(text);
}

} // namespace segtools

SegmentToolDialog::SegmentToolDialog(const QString& title, int width, int height, int openOffset,
                                     bool refreshGridOnClose)
    : mOpenOffset(openOffset), mRefreshGridOnClose(refreshGridOnClose)
{
    SetTitle(title);
    SetFrame(MovableModal);
    SetSize(width, height);
    SetResizeable(false);
    SetMinimizeButton(false);
    SetMaximizeButton(false);
    SetCloseButton(true);
    SetHasBackColor(true);
    SetBackColor(QColor(0xB9, 0xD4, 0xE2));
    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
}

SegmentToolDialog::~SegmentToolDialog()
{
    // Covers a dialog destroyed without a close. Clearing twice does no harm with the functions
    // from Track, which compare the pointer first.
    if (clearWindowVariable)
        clearWindowVariable(this);
}

fw::TextField* SegmentToolDialog::AddNumericField(const char* name, segtools::FieldKind kind,
                                                  int left, int top, int width, int height,
                                                  bool withFormat)
{
    auto* f = Add<fw::TextField>(fw::PlaceRecord(name, left, top, width, height));
    f->OnKeyDown = [](const QString& key) { return !segtools::KeyPasses(key); };
    // f and kind are captured by value because the handler outlives this call. SetText runs only
    // when the rule changes the text, and the replacements satisfy the rule themselves, so a
    // change event raised by SetText would not go round again.
    f->OnTextChange = [f, kind, withFormat] {
        const QString typed = f->Text();
        const QString fixed = segtools::FieldRule(kind, typed);
        if (fixed != typed) {
            f->SetText(fixed);
            // A text held at the limit keeps the insertion point after it, so further digits
            // leave the limit standing (999 stays 65); a stand-in for a text that is no number
            // is selected, so the next digit replaces it.
            if (!segtools::HeldAtLimit(kind, typed))
                f->SelectAll();
        }
        // Set on a change rather than at creation, so a field nobody has changed gets no format
        // from here.
        if (withFormat)
            f->SetFormat(segtools::DisplayFormat(kind));
    };
    return f;
}

fw::Label* SegmentToolDialog::AddLabel(const char* name, const QString& text, int left, int top,
                                       int width, int height)
{
    auto* l = Add<fw::Label>(fw::PlaceRecord(name, left, top, width, height));
    l->SetText(text);
    l->SetTextAlign(2);
    l->SetBold(true);
    return l;
}

fw::PushButton* SegmentToolDialog::AddButton(const char* name, const QString& caption, int left,
                                             int top, int width, int height)
{
    auto* b = Add<fw::PushButton>(fw::PlaceRecord(name, left, top, width, height));
    b->SetCaption(caption);
    return b;
}

SegmentToolDialog::FrequencyForm SegmentToolDialog::AddFrequencyForm(bool withFormat)
{
    FrequencyForm f{};
    f.cancel = AddButton("btnFreqCancel", QStringLiteral("Cancel"), 21, 70, 85, 21);
    f.ok = AddButton("btnFreqOK", QStringLiteral("OK"), 122, 70, 85, 21);
    AddLabel("lblFreqDialog", QStringLiteral("Frequency:"), 23, 23, 74, 20);
    f.field = AddNumericField("txtFreq", segtools::FieldKind::Frequency, 117, 23, 80, 22, withFormat);
    // Overrides the fixed size set in the constructor, so it has to come after it.
    SetResizeable(true);
    SetMinSize(64, 64);
    return f;
}

void SegmentToolDialog::SetKeyboardOrder(std::initializer_list<fw::Control*> order)
{
    // First every control gets an index past the listed ones, then the listed ones get theirs.
    // With three controls listed they take 0, 1 and 2, and the rest share 3. Swapping the loops
    // would wipe out the order.
    for (fw::Control* c : Controls())
        c->SetTabIndex(int(order.size()));
    int i = 0;
    for (fw::Control* c : order)
        c->SetTabIndex(i++);
}

void SegmentToolDialog::Constructor(const QList<SegmentPtr>& segs)
{
    // Stored before the run, because RunDialog returns only once the dialog is over and handlers
    // need Segments() until then.
    mSegs = segs;
    RunDialog();
}

void SegmentToolDialog::RunDialog()
{
    // Has to come before ShowModal, which blocks while the dialog is open.
    if (setWindowVariable)
        setWindowVariable(this);
    ShowModal();
    // The run is over however it ended; a scripted answer may leave the window unclosed.
    if (!IsClosed())
        Close();
}

void SegmentToolDialog::Finish(const segtools::Result& result, bool frequencyChanged)
{
    // Returns before Close so the entry can be corrected. NothingToDo, for example when all rows
    // are locked, skips the refresh and closes without a message.
    if (result.outcome == segtools::Outcome::Refused) {
        if (!result.message.isEmpty())
            fw::MsgBox(result.message);
        return;
    }
    if (result.outcome == segtools::Outcome::Applied)
        segtools::SegmentsChanged(frequencyChanged, !mRefreshGridOnClose);   // else the close rebuilds it
    // An applied change may carry a note (values held to their range), shown once closed.
    const QString note = result.outcome == segtools::Outcome::Applied ? result.message : QString();
    Close();
    if (!note.isEmpty())
        fw::MsgBox(note);
}

void SegmentToolDialog::Event_Open()
{
    // Without a main window, or if it is not an fw::Window, the cast gives null and the dialog is
    // not moved.
    if (auto* main = dynamic_cast<fw::Window*>(Globals::wnd))
        PlaceFrom(main, mOpenOffset, 10);
}

void SegmentToolDialog::Event_Close()
{
    if (clearWindowVariable)
        clearWindowVariable(this);
    // Runs on every close, a cancelled one included, since the outcome is not known here. The
    // selection in lstParams is read before the rebuild, so it is the one the user left.
    if (mRefreshGridOnClose && Globals::wnd && segtools::GridPageShowing()) {
        Globals::wnd->lstSelected = Globals::GetListSelected(QStringLiteral("lstParams"));
        Globals::RefreshGridView();
    }
}
