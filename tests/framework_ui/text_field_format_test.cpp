// A text field's display format: shown while the field lacks the focus, never its text.
#include "framework_ui/Controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace fw;

TEST(TextFieldFormat, ShowsTheFormatWithoutChangingTheText)
{
    TextField f;
    int changes = 0;
    f.OnTextChange = [&] { ++changes; };
    f.SetText("12.");
    EXPECT_EQ(changes, 1);
    f.SetFormat("0.00");
    EXPECT_EQ(f.Text(), "12.");
    EXPECT_EQ(f.ShownText(), "12.00");
    EXPECT_EQ(changes, 1);   // the swap is no change of the text
    f.SetText("7");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(f.ShownText(), "7.00");
    EXPECT_EQ(f.Property("Text").toString(), "7");
    // A text without a digit is shown as it is; an empty format shows the text itself.
    f.SetText("abc");
    EXPECT_EQ(f.ShownText(), "abc");
    f.SetText("5");
    f.SetFormat("");
    EXPECT_EQ(f.ShownText(), "5");
    EXPECT_EQ(changes, 4);
}

TEST(TextFieldFormat, TheTypedTextComesBackWithTheFocus)
{
    QWidget holder;
    TextField f;
    f.Widget()->setParent(&holder);
    QLineEdit other(&holder);   // holds the focus while the field lacks it
    holder.show();
    holder.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&holder));
    other.setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(f.HasFocus());
    int changes = 0;
    f.OnTextChange = [&] { ++changes; };
    f.SetFormat("0.00");
    f.SetText("3.5");
    EXPECT_EQ(f.ShownText(), "3.50");
    f.Widget()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(f.HasFocus());
    EXPECT_EQ(f.ShownText(), "3.5");
    QTest::keyClick(f.LineEdit(), '1');
    EXPECT_EQ(f.Text(), "3.51");
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.ShownText(), "3.51");
    EXPECT_EQ(f.Text(), "3.51");
    EXPECT_EQ(changes, 2);
}
