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
    // Return (or Enter) closes the notice as its one button does.
    OnKeyDown = [this](const QString& key) {
        if (key != QString(QChar(13)) && key != QString(QChar(3)))
            return false;
        BevelButton1_Action();
        return true;
    };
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
        // The frame's own flags: a sheet is a dialog of the main window to the window manager,
        // which hands it the keyboard as it opens (Qt::Dialog added to them would make it a
        // drawer, a utility window the window manager does not focus).
        setParent(parent, windowFlags());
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
