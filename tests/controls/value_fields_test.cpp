// The value fields, their read-only twins and the canvas that never erases.
#include "controls/ChartTestSupport.h"
#include "controls/ValueFields.h"
#include "kits/TheBigUndo.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the fields and the canvas through Qt events and checks what gets through. The two helpers
// send press and release straight to the field's inner line edit, and sendEvent returns only after
// handling, so a test can check the text at once. Editable fields take the keys; their read-only
// twins drop them yet accept SetText and pass clicks on. The canvas is checked for repaints, and
// property records for filling fields by name.
void typeKey(fw::TextField& f, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(f.LineEdit(), &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(f.LineEdit(), &release);
}

void click(fw::TextField& f, int x)
{
    const QPointF at(x, 5);
    // Qt's buttons argument is the state after the event: left is down at the press, none at the
    // release.
    QMouseEvent press(QEvent::MouseButtonPress, at, f.LineEdit()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(f.LineEdit(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, f.LineEdit()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, {});
    QApplication::sendEvent(f.LineEdit(), &release);
}

} // namespace

TEST(ValueFields, PlainFieldsTakeTypingAndCarryTheirCodes)
{
    ValueField v;
    TimeVal t;
    EXPECT_EQ(v.valType, 0);
    EXPECT_EQ(t.valType, 0);
    EXPECT_FALSE(t.vChanged);
    v.SetText("1");
    v.LineEdit()->setCursorPosition(1);
    typeKey(v, Qt::Key_2, "2");
    EXPECT_EQ(v.Text(), "12") << "the key reaches an ordinary field";
}

TEST(ValueFields, ReadOnlyTwinsIgnoreKeysButShowTheProgramsWrites)
{
    ValueFieldRead r;
    r.SetReadOnly(true);
    r.SetEnabled(false);
    r.RaiseOpen();
    // Neither setting above holds once the field has opened, so typing is blocked by dropping the
    // keys, not by a read-only or disabled state.
    EXPECT_FALSE(r.ReadOnly());
    EXPECT_TRUE(r.Enabled());
    EXPECT_TRUE(fw::TheBigUndo::UndosAreManual(&r));

    r.SetText("05:00");
    r.LineEdit()->setCursorPosition(5);
    typeKey(r, Qt::Key_7, "7");
    typeKey(r, Qt::Key_Backspace, "\b");
    EXPECT_EQ(r.Text(), "05:00");
    r.SetText("06:00");
    EXPECT_EQ(r.Text(), "06:00");

    int clicks = 0;
    r.OnMouseDown = [&](int, int) { ++clicks; return false; };
    click(r, 3);
    EXPECT_EQ(clicks, 1) << "clicks still reach the window's handler";

    TimeValRead s;
    s.SetText("12345");
    // With the caret in front, a 9 let through would give 912345 and a Delete alone 2345, so
    // neither could go unnoticed.
    s.LineEdit()->setCursorPosition(0);
    click(s, 30);
    EXPECT_EQ(s.LineEdit()->cursorPosition(), 0) << "no insertion point placed";
    EXPECT_EQ(s.SelLength(), 0);
    typeKey(s, Qt::Key_9, "9");
    typeKey(s, Qt::Key_Delete, QString(QChar(127)));
    EXPECT_EQ(s.Text(), "12345");
    EXPECT_FALSE(fw::TheBigUndo::UndosAreManual(&s)) << "its window keeps it out of the undo kit";
}

TEST(ValueFields, WinCanvasRepaintsTheSameWhateverTheEraseFlag)
{
    WinCanvas c;
    EXPECT_FALSE(c.EraseBackground);
    EXPECT_TRUE(c.Widget()->testAttribute(Qt::WA_OpaquePaintEvent));
    int paints = 0;
    c.OnPaint = [&](fw::Graphics&, const QList<QRect>&) { ++paints; };
    c.Widget()->resize(50, 20);
    c.Widget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.Widget()));
    // Paints that come from showing the window are let through first, so they are not taken for
    // answers to the requests below.
    QApplication::processEvents();
    // Each form asks for a repaint, and none clears the picture first.
    for (int form = 0; form < 3; ++form) {
        const int before = paints;
        if (form == 0)
            c.Refresh(true);
        else if (form == 1)
            c.Invalidate(false);
        else
            static_cast<fw::Canvas&>(c).Refresh(true);
        ASSERT_TRUE(testsupport::waitUntil([&] { return paints > before; }, 2000)) << form;
    }
}

TEST(ValueFields, RecordsSetTheirCodesByName)
{
    ValueField v;
    TimeValRead t;
    const fw::PropertyRecord record{{"valType", 10}, {"vChanged", false}, {"Text", "00"}};
    // ApplyRecord returns the names it could not set: a ValueField has no vChanged, but valType
    // still takes effect.
    EXPECT_EQ(v.ApplyRecord(record), QStringList{"vChanged"});
    EXPECT_EQ(v.valType, 10);
    EXPECT_TRUE(t.ApplyRecord(record).isEmpty());
    EXPECT_EQ(t.valType, 10);
    EXPECT_EQ(t.Property("valType").toInt(), 10);
    EXPECT_EQ(t.Text(), "00");
}
