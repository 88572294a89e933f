// A message that only tells is shown once at a time: raised again while its own box is up (from
// the box's event loop), it returns at once and is not stacked on it.
#include "framework_core/Dialogs.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(MessageOnce, TheSameNewsIsNotStackedOnItsOwnBox)
{
    ASSERT_TRUE(DialogScript::Active());
    DialogScript::ClearRecords();
    struct Inner {
        const char* text;
        int buttons;
        int answer;       // what the inner call returns
        bool shown;       // whether it is a box of its own
    };
    const Inner inner[] = {
        {"No output.", MB_OK, MR_OK, false},                 // the same news: not again
        {"No output.", MB_YesNo, MR_No, true},               // a question is always asked
        {"Another message.", MB_OK, MR_OK, true},            // other news has its own box
    };
    for (const Inner& i : inner) {
        SCOPED_TRACE(i.text);
        DialogScript::ClearRecords();
        int got = -1;
        DialogScript::PushMsgBoxAnswer([&] {
            got = MsgBox(i.text, i.buttons);
            return int(MR_OK);
        });
        EXPECT_EQ(MsgBox("No output."), MR_OK);
        EXPECT_EQ(got, i.answer);
        EXPECT_EQ(DialogScript::Records().size(), i.shown ? 2 : 1);
        EXPECT_EQ(DialogScript::Records().last().text, "No output.");
    }
    // Once its box has gone, the same news is shown again.
    DialogScript::ClearRecords();
    MsgBox("No output.");
    MsgBox("No output.");
    EXPECT_EQ(DialogScript::Records().size(), 2);
}
