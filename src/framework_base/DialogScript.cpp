/*
 * Holds the one script of the process: queues of answers, one for each kind of dialog, and the log
 * of what was asked. Begin empties everything and switches scripting on, the Push functions add to
 * the back of a queue, and End empties everything and switches it off. ScriptedMsgBox takes the
 * front answer, or a default one, and logs the box. The state is shared without a lock.
 */
#include "framework_base/DialogScript.h"
#include "framework_base/DialogScriptState.h"

namespace fw::DialogScript {

namespace detail {

State& state()
{
    static State s;
    return s;
}

void Record(DialogRecord r)
{
    if (!state().active)
        return;
    state().records.append(std::move(r));
}

QString ResultCaption(int r)
{
    switch (r) {
    case MR_OK: return QStringLiteral("OK");
    case MR_Cancel: return QStringLiteral("Cancel");
    case MR_Abort: return QStringLiteral("Abort");
    case MR_Retry: return QStringLiteral("Retry");
    case MR_Ignore: return QStringLiteral("Ignore");
    case MR_Yes: return QStringLiteral("Yes");
    case MR_No: return QStringLiteral("No");
    }
    // A scripted answer is not checked against the buttons offered, so an unknown value such as 9
    // is logged as "9".
    return QString::number(r);
}

QList<int> ResultsOf(int buttons)
{
    // Icon and default-button values lie above the low four bits: MB_YesNo + MB_IconQuestion is
    // 36, and 36 & 15 is 4, MB_YesNo.
    switch (buttons & 0x0F) {
    case MB_OKCancel: return {MR_OK, MR_Cancel};
    case MB_AbortRetryIgnore: return {MR_Abort, MR_Retry, MR_Ignore};
    case MB_YesNoCancel: return {MR_Yes, MR_No, MR_Cancel};
    case MB_YesNo: return {MR_Yes, MR_No};
    case MB_RetryCancel: return {MR_Retry, MR_Cancel};
    default: return {MR_OK};
    }
}

int SafeResult(const QList<int>& offered)
{
    for (int r : {int(MR_Cancel), int(MR_No), int(MR_Abort)})
        if (offered.contains(r))
            return r;
    // Needs a list that is not empty, which ResultsOf guarantees through its default case.
    return offered.first();
}

// The icon bits are compared as one value, since MB_IconCaution (48) is the sum of stop (16) and
// question (32).
int IconOf(int buttons)
{
    // MessageDialog's Graphic values: Note 0, Caution 1, Stop 2, Question 3.
    switch (buttons & 0x70) {
    case MB_IconStop: return 2;
    case MB_IconQuestion: return 3;
    case MB_IconCaution: return 1;
    case MB_IconNote: return 0;
    }
    return -1;
}

} // namespace detail

using detail::state;

void Begin()
{
    Reset();
    state().active = true;
}

void End()
{
    Reset();
    state().active = false;
}

bool Active() { return state().active; }
// A fixed result is wrapped as a function so that it shares one queue, and so one order, with the
// worked-out answers.
void PushMsgBoxResult(int result) { state().msgBoxResults.push_back([result] { return result; }); }
void PushMsgBoxAnswer(std::function<int()> answer) { state().msgBoxResults.push_back(std::move(answer)); }
void PushPath(const QString& path) { state().paths.push_back(path); }
// The paths become one queue entry, so one dialog uses them all and PendingAnswers counts them as
// one.
void PushPaths(const QStringList& paths) { state().paths.push_back(paths.join(QLatin1Char('\n'))); }
void PushModal(std::function<void(QObject*)> answer) { state().modals.push_back(std::move(answer)); }
const QList<DialogRecord>& Records() { return state().records; }
// Queued answers and the active flag stay, so a test can drop the log halfway through its script.
void ClearRecords()
{
    state().records.clear();
    state().startFolders.clear();
    state().places.clear();
}

int PendingAnswers()
{
    const auto& s = state();
    return int(s.msgBoxResults.size() + s.buttons.size() + s.paths.size() + s.modals.size());
}

// Leaves the active flag alone; Begin and End set it after calling this.
void Reset()
{
    auto& s = state();
    s.msgBoxResults.clear();
    s.buttons.clear();
    s.paths.clear();
    s.modals.clear();
    s.records.clear();
    s.startFolders.clear();
    s.places.clear();
}

QString LastText() { return state().records.isEmpty() ? QString() : state().records.last().text; }

std::optional<int> ScriptedMsgBox(const QString& text, int buttons, const QString& title)
{
    auto& s = state();
    if (!s.active)
        return std::nullopt;
    const QList<int> offered = detail::ResultsOf(buttons);
    QStringList captions;
    for (int r : offered)
        captions << detail::ResultCaption(r);
    int result = detail::SafeResult(offered);
    if (!s.msgBoxResults.empty()) {
        // The answer leaves the queue before it runs: it may open another message box, which must
        // get the next answer and not this one again.
        const std::function<int()> answer = std::move(s.msgBoxResults.front());
        s.msgBoxResults.pop_front();
        result = answer();
    }
    // Logged only after the answer has run, so a box opened by the answer comes earlier in the
    // records.
    detail::Record({QStringLiteral("MsgBox"), text, title, detail::ResultCaption(result), captions,
                    detail::IconOf(buttons), {}});
    return result;
}

} // namespace fw::DialogScript
