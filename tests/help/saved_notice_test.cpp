// The saved notice: one shared sheet while it is open, answered by the dialog script, and
// closed by its OK button.
#include "help/SavedNotice.h"

#include "framework_core/Dialogs.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

TEST(SavedNotice, SharedWhileOpenAnsweredByTheScriptAndClosedByOK)
{
    SaveDialog& first = SaveDialog::Shared();
    EXPECT_EQ(&SaveDialog::Shared(), &first);
    EXPECT_EQ(first.lblSaved()->Text(), "Your session has been saved.");
    EXPECT_EQ(first.BevelButton1()->Caption(), "OK");
    EXPECT_EQ(first.Frame(), fw::Window::Sheet);
    EXPECT_EQ(first.Width(), 408);
    EXPECT_EQ(first.Height(), 132);

    // The script presses OK; the call returns once the notice has closed.
    bool pressed = false;
    fw::DialogScript::PushModal([&](QObject* window) {
        auto* notice = qobject_cast<SaveDialog*>(window);
        ASSERT_NE(notice, nullptr);
        notice->BevelButton1()->Push();
        pressed = true;
    });
    QPointer<SaveDialog> shown(&first);
    first.ShowModalWithin();
    EXPECT_TRUE(pressed);
    ASSERT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_EQ(fw::DialogScript::Records().first().kind, "Modal");
    EXPECT_EQ(fw::DialogScript::Records().first().text, "Save Successful");
    EXPECT_TRUE(!shown || shown->IsClosed());

    // A closed notice is over: the next save gets a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    SaveDialog& next = SaveDialog::Shared();
    EXPECT_FALSE(next.IsClosed());
    next.ShowModalWithin();   // unanswered: the script closes it all the same
    EXPECT_TRUE(next.IsClosed());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
