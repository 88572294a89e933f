#pragma once
// The script's state and the message box rules shared by DialogScript.cpp and the dialogs
// (framework_core/Dialogs.cpp). Only those two include it.
#include "framework_base/DialogScript.h"

#include <QPoint>
#include <deque>
#include <functional>

namespace fw::DialogScript::detail {

struct State {
    bool active = false;
    std::deque<std::function<int()>> msgBoxResults;   // a fixed result, or one the test works out
    std::deque<int> buttons;            // MessageDialog::Button values
    std::deque<QString> paths;
    std::deque<std::function<void(QObject*)>> modals;
    QList<DialogRecord> records;
    QStringList startFolders;
    QList<QPoint> places;               // one per scripted file dialog
};
State& state();

// Appends the record while a script is active.
void Record(DialogRecord r);
// The results a button set offers, in the order of its buttons.
QList<int> ResultsOf(int buttons);
// A result's button caption ("OK", "Cancel", ...).
QString ResultCaption(int result);
// The answer that changes nothing: Cancel, else No, else Abort, else OK.
int SafeResult(const QList<int>& offered);
// The MessageDialog::Graphic of a button set's icon value (-1 for none).
int IconOf(int buttons);

} // namespace fw::DialogScript::detail
