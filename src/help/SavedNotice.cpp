#include "help/SavedNotice.h"

#include "platform/framework/core/Dialogs.h"

SaveDialog& SaveDialog::Shared()
{
    static SaveDialog d;
    return d;
}

void SaveDialog::ShowModalWithin()
{
    fw::MsgBox(Text(), fw::MB_OK, Title());
}
