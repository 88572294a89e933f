// The time entry field: its parser as a table, its display, its menu and its key timer.
#include "controls/ChartTestSupport.h"
#include "controls/TimerField.h"
#include "framework_core/Clipboard.h"
#include "framework_ui/Menu.h"

#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <gtest/gtest.h>

#include <climits>

namespace {

// A field as the session-time dialogs set it up.
struct DialogField {
    TimerField f;
    KeyTimer timer;
    DialogField()
    {
        f.TimeSeparator = ":";
        f.SetMaxTime(6000);
        timer.Attach(&f);
        timer.SetPeriod(1500);
    }
    // What the timer does when it fires after typing.
    void type(const QString& text)
    {
        f.SetText(text);
        timer.Event_Action();
    }
};

bool isRed(const TimerField& f)
{
    return f.HasBackColor() && f.BackColor() == QColor(255, 0, 0);
}

} // namespace

TEST(TimeParser, Table)
{
    struct Case { const char* typed; double seconds; const char* shown; bool readable; } cases[] = {
        {"90", 90, "00:01:30.0", true},
        {"725.5", 725.5, "00:12:05.5", true},
        {"12.34", 12.3, "00:00:12.3", true},          // cut to the tenths that are shown
        {"", 0, "00:00:00.0", true},
        {"7000", 6000, "01:40:00.0", true},
        {"-5", 0, "00:00:00.0", true},
        {"1:30", 90, "00:01:30.0", true},
        {"90:15", 5415, "01:30:15.0", true},
        {"1:5", 65, "00:01:05.0", true},
        {"59:75", 3615, "01:00:15.0", true},
        {"1:30:00", 5400, "01:30:00.0", true},
        {"0:90:00", 5400, "01:30:00.0", true},
        {"1:30.5", 5405, "01:30:05.0", true},         // the point makes a third field
        {"00:01:30.5", 90.5, "00:01:30.5", true},
        {"1:2.3.4", 3723.4, "01:02:03.4", true},
        {"00:01:30.05", 90.5, "00:01:30.5", true},     // tenths count whatever their length
        {"2:00:00.0", 6000, "01:40:00.0", true},       // held to MaxTime and shown so
        {"5:", 300, "00:05:00.0", true},
        {"a:b", 0, "00:00:00.0", true},
        {"1:2:3:4:5", 1, "1:2:3:4:5", false},
        {"1:2:3.4.5", 1, "1:2:3.4.5", false},
        {"12:34:56:7:8:9", 12, "12:34:56:7", false},   // cut to 10 characters, unreadable
    };
    for (const auto& c : cases) {
        DialogField d;
        d.type(QString::fromLatin1(c.typed));
        EXPECT_DOUBLE_EQ(d.f.TimeDbl(), c.seconds) << c.typed;
        EXPECT_EQ(d.f.Text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(isRed(d.f), !c.readable) << c.typed;
        if (c.readable)
            EXPECT_EQ(d.f.TimeStr(), d.f.Text()) << c.typed;
        else
            EXPECT_TRUE(d.f.TimeStr().isEmpty()) << c.typed;
    }
}

TEST(TimeParser, RecoversFromRedAndHoldsHugeEntries)
{
    DialogField d;
    d.type("1:2:3:4:5");
    EXPECT_TRUE(isRed(d.f));
    d.type("90");
    EXPECT_FALSE(isRed(d.f));
    EXPECT_EQ(d.f.Text(), "00:01:30.0");

    // With the bound still 0, as before a dialog sets it, every time becomes 0.
    TimerField fresh;
    fresh.TimeSeparator = ":";
    fresh.SetText("90");
    fresh.ConvertSeconds();
    EXPECT_EQ(fresh.TimeDbl(), 0);
    EXPECT_EQ(fresh.Text(), "00:00:00.0");

    // Whole parts beyond 32 bits saturate instead of wrapping.
    TimerField big;
    big.TimeSeparator = ":";
    big.SetMaxTime(INT_MAX);
    big.SetText("99999999999:00:00");
    big.ConvertSeconds();
    EXPECT_DOUBLE_EQ(big.TimeDbl(), INT_MAX);
    EXPECT_EQ(big.Text(), "596523:14:07.0");
    big.SetTimeDbl(1e12);
    EXPECT_EQ(big.GetHours(), INT_MAX / 3600);
    EXPECT_EQ(big.GetTenths(), 0);
    big.SetTimeDbl(-1e12);
    EXPECT_EQ(big.GetHours(), INT_MIN / 3600);
    big.SetTimeDbl(1e12 + 0.5);
    EXPECT_EQ(big.GetTenths(), 5);
}

TEST(TimeField, PartsPaddingAndDisplay)
{
    TimerField f;
    struct Case { double t; int h, m, s, tenths; } cases[] = {
        {3725.5, 1, 2, 5, 5}, {59.99, 0, 0, 59, 9}, {12.3, 0, 0, 12, 3}, {0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        f.SetTimeDbl(c.t);
        EXPECT_EQ(f.GetHours(), c.h) << c.t;
        EXPECT_EQ(f.GetMinutes(), c.m) << c.t;
        EXPECT_EQ(f.GetSeconds(), c.s) << c.t;
        EXPECT_EQ(f.GetTenths(), c.tenths) << c.t;
    }
    EXPECT_EQ(TimerField::PadTime(7), "07");
    EXPECT_EQ(TimerField::PadTime(0), "00");
    EXPECT_EQ(TimerField::PadTime(123), "123");

    f.TimeSeparator = ":";
    f.SetTimeDbl(5415.5);
    f.DisplayTimeDbl();
    EXPECT_EQ(f.Text(), "01:30:15.5");
    f.SetTimeDbl(3600);
    f.DisplayTimeDbl();
    EXPECT_EQ(f.Text(), "01:00:00.0");
    f.TimeSeparator.clear();
    f.DisplayTimeDbl();
    EXPECT_EQ(f.Text(), "010000.0");
    EXPECT_DOUBLE_EQ(f.TimeDbl(), 3600);
    EXPECT_TRUE(f.TimeStr().isEmpty());
}

TEST(TimeField, ValidateWorksOnTheTextAlone)
{
    TimerField f;
    f.SetMaxTime(6000);
    struct Case { const char* text; const char* after; } cases[] = {
        {"00:05:00.0", "00:05:00.0"}, {"6000", "6000"}, {"6000.5", "6000"}, {"-1", "0"}, {"250", "250"},
    };
    for (const auto& c : cases) {
        f.SetTimeDbl(42);
        f.SetText(c.text);
        f.Validate();
        EXPECT_EQ(f.Text(), QString::fromLatin1(c.after)) << c.text;
        EXPECT_EQ(f.TimeDbl(), 42);
    }
}

TEST(TimeField, ContextMenuPresetsAndClipboard)
{
    TimerField f;
    f.TimeSeparator = ":";
    fw::MenuItem base;
    EXPECT_TRUE(f.Event_ConstructContextualMenu(base, 0, 0));
    QStringList top;
    for (int i = 0; i < base.Count(); ++i)
        top << base.Item(i)->Text;
    EXPECT_EQ(top, (QStringList{"Time Presets", "-", "Cut", "Copy", "Paste", "Select All", "-", "Edit Hours",
                                "Edit Minutes", "Edit Seconds", "Edit Tenths"}));
    fw::MenuItem* presets = base.Item(0);
    ASSERT_EQ(presets->Count(), 6);

    const char* shown[] = {"00:00:20.0", "00:00:10.0", "00:00:30.0", "00:01:00.0", "00:05:00.0", "00:10:00.0"};
    const double seconds[] = {20, 10, 30, 60, 300, 600};
    for (int i = 0; i < 6; ++i) {
        f.SetTimeStr("kept");
        EXPECT_TRUE(f.Event_ContextualMenuAction(presets->Item(i)));
        EXPECT_EQ(f.Text(), QString::fromLatin1(shown[i]));
        EXPECT_EQ(f.TimeDbl(), seconds[i]);
        EXPECT_EQ(f.TimeStr(), "kept");
    }

    // Paste appends the accepted characters at the end, whatever is selected.
    f.SetText("00:01:00.0");
    f.SetSelStart(0);
    f.SetSelLength(3);
    fw::Clipboard::SetText("5");
    EXPECT_TRUE(f.Event_ContextualMenuAction(base.Item(4)));
    EXPECT_EQ(f.Text(), "00:01:00.05");
    f.SetText("1");
    fw::Clipboard::SetText("a:3 ;x.5\n");
    f.Event_ContextualMenuAction(base.Item(4));
    EXPECT_EQ(f.Text(), "1:3.5");

    // Copy and Cut take the selection.
    f.SetText("12:34");
    f.SetSelStart(0);
    f.SetSelLength(2);
    f.Event_ContextualMenuAction(base.Item(3));
    EXPECT_EQ(fw::Clipboard::Text(), "12");
    f.Event_ContextualMenuAction(base.Item(2));
    EXPECT_EQ(f.Text(), ":34");
    f.Event_ContextualMenuAction(base.Item(5));
    EXPECT_EQ(f.SelLength(), 3);
    EXPECT_TRUE(f.Event_ContextualMenuAction(base.Item(7))) << "offered and answered as handled";
    EXPECT_EQ(f.Text(), ":34");

    // A keyboard paste is filtered the same way.
    f.SetText("");
    fw::Clipboard::SetText("ab12:3");
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
    QApplication::sendEvent(f.LineEdit(), &paste);
    EXPECT_EQ(f.Text(), "12:3");
}

TEST(TimeField, DroppedTextIsFilteredLikeAPaste)
{
    // The drop as the line edit's event filters see it in a drag from another application
    // (outside a real drag Qt does not deliver a drop event at all).
    struct Field : TimerField {
        using TimerField::eventFilter;
    } f;
    struct Case { const char* before; const char* dropped; const char* after; } cases[] = {
        {"", "ab12;x", "12"},
        {"", "1:2 3.4\n", "1:23.4"},
        {"00:", "zz", "00:"},     // nothing acceptable: the text stays
    };
    for (const Case& c : cases) {
        f.SetText(QString::fromLatin1(c.before));
        QMimeData data;
        data.setText(QString::fromLatin1(c.dropped));
        // Dropped past the text's end, as from another application.
        QDropEvent drop(QPointF(f.LineEdit()->width() - 2, 5), Qt::CopyAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        EXPECT_TRUE(f.eventFilter(f.LineEdit(), &drop)) << c.dropped;
        EXPECT_EQ(f.Text(), QString::fromLatin1(c.after)) << c.dropped;
        EXPECT_TRUE(drop.isAccepted()) << c.dropped;
    }
}

TEST(KeyTimer, RestartsOnEveryKeyReleaseAndFiresOnce)
{
    DialogField d;
    // A pause far longer than the test: the first release's count cannot run out, however
    // slowly a busy machine gets to the second release.
    d.timer.SetPeriod(600000);
    int fired = 0;
    auto action = d.timer.Action;
    d.timer.Action = [&] { ++fired; action(); };
    QTimer* countdown = d.timer.findChild<QTimer*>();
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(d.timer.Mode(), 0);
    d.f.SetText("90");
    d.f.OnKeyUp("0");
    ASSERT_TRUE(countdown->isActive());
    const int armed = countdown->remainingTime();
    // Part of the pause has gone by ...
    ASSERT_TRUE(testsupport::waitUntil([&] { return countdown->remainingTime() < armed - 50; }));
    const int left = countdown->remainingTime();
    d.f.OnKeyUp("0");   // ... and a second release inside it starts the count again
    EXPECT_GT(countdown->remainingTime(), left);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(d.timer.Mode(), 1);
    // With a short pause, the count runs out once: the timer then stands off, so no later
    // fire can come.
    d.timer.SetPeriod(150);
    ASSERT_TRUE(testsupport::waitUntil([&] { return fired > 0; }));
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(d.timer.Mode(), 0);
    EXPECT_FALSE(d.timer.IsActive());
    EXPECT_EQ(d.f.Text(), "00:01:30.0");
}

TEST(KeyTimer, PercentLabelOfTheScaleDialog)
{
    EXPECT_EQ(KeyTimer::PercentText(0.5, 1), "50.0%");
    EXPECT_EQ(KeyTimer::PercentText(1.2345, 1), "123.45%");
    EXPECT_EQ(KeyTimer::PercentText(0.005, 1), ".5%");
    EXPECT_EQ(KeyTimer::PercentText(900, 600), "150.0%");
    EXPECT_EQ(KeyTimer::PercentText(900, 0), "") << "no share of a session without time";

    DialogField d;
    QString label = "untouched";
    double total = 600;
    bool open = true;
    auto& link = d.timer.percentLink;
    link.read = [&](double& newTime, double& t) {
        newTime = d.f.TimeDbl();
        t = total;
        return open;
    };
    link.setPercentLabel = [&](const QString& s) { label = s; };
    d.type("15:00");
    EXPECT_EQ(label, "150.0%");
    total = 0;
    d.type("5:00");
    EXPECT_EQ(label, "");
    open = false;
    d.type("1:00");
    EXPECT_EQ(label, "") << "no open dialog, no write";
    // A preset leaves the label until the next key release.
    total = 600;
    open = true;
    fw::MenuItem item("p", "10 minutes");
    d.f.Event_ContextualMenuAction(&item);
    EXPECT_EQ(label, "");
    // A second timer has its own link: its apply leaves this label alone.
    DialogField other;
    label = "kept";
    other.type("1:00");
    EXPECT_EQ(label, "kept");
}

TEST(TimeField, PropertyRecordKeys)
{
    TimerField f;
    const fw::PropertyRecord record{{"MinTime", 5}, {"MaxTime", 600}, {"TimeStr", ""}, {"TimeSeparator", ":"}};
    EXPECT_TRUE(f.ApplyRecord(record).isEmpty());
    EXPECT_EQ(f.MinTime(), 5);
    EXPECT_EQ(f.MaxTime(), 600);
    EXPECT_EQ(f.TimeSeparator, ":");
    EXPECT_EQ(f.Property("MaxTime").toInt(), 600);
}
