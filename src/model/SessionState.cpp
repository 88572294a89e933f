// The state the model shares with every window, the changed mark and the lock store.
#include "model/SessionState.h"

#include "model/SessionWindowView.h"
#include "framework_base/DialogScript.h"

#include <algorithm>
#include <cstdio>

namespace {

// Until the program installs its own: a scripted dialog (tests) answers it as a message box,
// else the message goes to the error output, as the dialog layer writes a message box's text
// when no widgets can be shown.
void writeRefusal(const QString& message)
{
    if (!fw::DialogScript::ScriptedMsgBox(message, fw::MB_OK, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

namespace Globals {

std::shared_ptr<Session> sess;
SessionWindowView* wnd = nullptr;
bool Changed = false;
QList<int> lstParamsChkd;
void (*noWindowRefusal)(const QString& message) = &writeRefusal;

// The mark is one trailing "*". A "*" elsewhere in the title belongs to the session's name
// (a file may be called "my*session.orl") and is neither taken for the mark nor cut.
void handleChanged()
{
    if (Changed)
        return;
    if (wnd) {
        const QString title = wnd->Title();
        if (!title.endsWith(QLatin1Char('*')))
            wnd->SetTitle(title + QLatin1Char('*'));
    }
    Changed = true;
}

void removeChanged()
{
    // The mark goes first: the window's title setter shows "*" while the document is marked.
    Changed = false;
    if (wnd) {
        const QString title = wnd->Title();
        if (title.endsWith(QLatin1Char('*')))
            wnd->SetTitle(title.left(title.size() - 1));
    }
}

void StoreCheckedRows(int, int)
{
    if (wnd)
        wnd->StoreCheckedRows();
    else
        lstParamsChkd.clear();
}

void Refuse(const QString& message)
{
    if (wnd) {
        wnd->Refuse(message);
        return;
    }
    if (noWindowRefusal)
        noWindowRefusal(message);
}

QString Pad(const QString& text, int width)
{
    if (text.size() >= 2)
        return text;
    const QString padded = QStringLiteral("00000000") + text;
    return padded.right(std::max(width, 0));
}

} // namespace Globals
