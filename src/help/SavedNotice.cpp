#include "help/SavedNotice.h"

#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"

#include <QEventLoop>
#include <QPointer>

namespace {
QPointer<SaveDialog>& Current()
{
    static QPointer<SaveDialog> d;
    return d;
}
} // namespace

SaveDialog::SaveDialog()
{
    SetTitle(Title());
    SetFrame(Sheet);
    SetSize(408, 132);
    SetResizeable(false);
    SetMinimizeButton(false);
    SetMaximizeButton(false);
    mOK = Add<fw::BevelButton>(fw::PlaceRecord("BevelButton1", 138, 75, 122, 37));
    mOK->SetCaption(QStringLiteral("OK"));
    mOK->SetTabIndex(0);
    mText = Add<fw::Label>(fw::PlaceRecord("lblSaved", 10, 8, 388, 64));
    mText->SetText(Text());
    mText->SetTextAlign(1);
    mText->SetTabIndex(1);
    mOK->OnAction = [this] { BevelButton1_Action(); };
    OnClose = [this] {
        if (mLoop)
            mLoop->quit();
    };
    DeleteOnClose = true;
}

SaveDialog& SaveDialog::Shared()
{
    QPointer<SaveDialog>& d = Current();
    if (!d || d->IsClosed())
        d = new SaveDialog();
    return *d;
}

void SaveDialog::BevelButton1_Action()
{
    Close();
}

void SaveDialog::ShowModalWithin()
{
    QPointer<SaveDialog> self(this);
    RaiseOpen();
    if (fw::ScriptModal(this, Title())) {
        // The script answered for the user; the notice is over either way.
        if (self && !IsClosed())
            Close();
        return;
    }
    auto* parent = dynamic_cast<fw::Window*>(Globals::wnd);
    if (parent && parent != this) {
        setParent(parent, Qt::Dialog | Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setWindowModality(Qt::WindowModal);
        const QPoint c = parent->geometry().center();
        move(c.x() - width() / 2, parent->geometry().top() + 24);
    } else {
        setWindowModality(Qt::ApplicationModal);
    }
    Show();
    mOK->SetFocus();
    QEventLoop loop;
    mLoop = &loop;
    if (!IsClosed() && isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (self)
        mLoop = nullptr;
}
