// Fields whose text must be what is stored, on the real window, driven from the menu items,
// keys and clicks a user uses: the session time windows' time entry, the segment length
// fields edited by keys and without them, and the number fields of the segment tools dialogs.
#include "EditorFixture.h"

#include "controls/TimerField.h"
#include "dialogs/PitchDialogs.h"
#include "dialogs/TimeDialogs.h"
#include "dialogs/ValueDialogs.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using userinput::Choose;

namespace {

// Drives the windows that change segment lengths and values through real widgets, then compares
// what the fields show with what the session in Globals::sess holds. The tests start from the
// session UseDistinct() loads, whose lengths are 0, 20, 30, 40 and 50 s with segment 3 current. A
// session time window stays open beside the test, and its global pointer tells whether it is still
// there. The segment tools dialogs are modal, so a callback queued before the menu choice answers
// them. Tests that loop over cases load the session anew in each pass, because the pass before has
// changed it.
const QColor kRed(255, 0, 0);

// Holds what the tests share: closing left-over windows, replacing a field's text by keys, and
// reading the lengths straight from the segments.
class FieldEntries : public EditorTest {
protected:
    // Runs after a failed ASSERT too, when a time window may still be open. The windows go before
    // the base class tears down, so that none reaches into the next test.
    void TearDown() override
    {
        // The casts give the braced list one element type. A window that its OK button has closed
        // leaves null here and is skipped.
        for (fw::Window* d : {static_cast<fw::Window*>(Globals::wScaleSessTime),
                              static_cast<fw::Window*>(Globals::wExacttime)})
            if (d)
                d->Close();
        // Lets events queued by the closing run while the fixture still stands.
        QApplication::processEvents();
        fw::MenuScript::Clear();
        EditorTest::TearDown();
    }

    // Replaces the field's whole text by typing, the field focused in its active window.
    static void Retype(fw::TextField* f, const QString& keys)
    {
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_TRUE(userinput::Activate(f->Widget()));
        f->SetFocus();
        QApplication::processEvents();
        // With everything selected, the first key replaces the old text; otherwise the keys would
        // be inserted into it. keyClicks sends a press and a release for each character, so the
        // field's key handling sees them one by one.
        f->LineEdit()->selectAll();
        QTest::keyClicks(f->LineEdit(), keys);
    }

    // Adds up the segments' own lengths instead of asking the session's TotalTime(), which drops
    // fractions (see the 150.7 s case below).
    double Total() const
    {
        double t = 0;
        for (const auto& seg : Globals::sess->segs)
            t += seg->SegmentTime();
        return t;
    }

    // The lengths in segment order, compared exactly, so that a change which leaves the total
    // alone is noticed as well.
    QList<double> Lengths() const
    {
        QList<double> l;
        for (const auto& s : Globals::sess->segs)
            l << s->SegmentTime();
        return l;
    }
};

} // namespace

// ---- the session time windows ----

TEST_F(FieldEntries, AnEntryTheTimeFieldCannotReadIsNeverApplied)
{
    // The window is looked up by a function, not stored as a pointer: the global is still null
    // when the table is built, and it is read again after the clicks to see whether the window is
    // there.
    struct Window {
        QStringList menu;
        std::function<SessionTimeDialog*()> open;
    };
    const Window windows[] = {
        {{"Edit", "Scale Session to Time"}, [] { return static_cast<SessionTimeDialog*>(Globals::wScaleSessTime); }},
        {{"Edit", "Set Session to Exact Time"}, [] { return static_cast<SessionTimeDialog*>(Globals::wExacttime); }},
    };
    // A pass ends with the session cut to 90 s, so the next window needs a fresh one.
    for (const Window& win : windows) {
        SCOPED_TRACE(win.menu.join(" > ").toStdString());
        UseDistinct();
        const QList<double> before = Lengths();
        // 0 + 20 + 30 + 40 + 50. It confirms that the 90 s applied at the end of the pass is a
        // real change.
        ASSERT_EQ(Total(), 140);
        ASSERT_TRUE(Choose(w(), win.menu));
        SessionTimeDialog* d = win.open();
        ASSERT_NE(d, nullptr);
        // Two ways to be unreadable: five parts between colons, and a second point after the
        // seconds.
        for (const char* entry : {"1:2:3:4:5", "12:34:56.7.8"}) {
            SCOPED_TRACE(entry);
            // Pressed at once, OK reads the entry first; it shows red and nothing is applied.
            Retype(d->txtSessTime(), QString::fromLatin1(entry));
            userinput::Click(d->btnTimeOK());
            EXPECT_EQ(d->txtSessTime()->BackColor(), kRed);
            EXPECT_EQ(Lengths(), before);
            EXPECT_FALSE(Globals::Changed);
            ASSERT_EQ(win.open(), d);   // the window stays open
            EXPECT_TRUE(d->isVisible());
            // Read after the pause in typing, it is refused the same way.
            Retype(d->txtSessTime(), QString::fromLatin1(entry));
            // Red alone could be left from the click before, so the stopped key timer is awaited
            // too: it shows that the pause has passed and the new typing has been read.
            ASSERT_TRUE(testsupport::waitUntil([&] { return d->txtSessTime()->BackColor() == kRed
                                                       && !d->KeyTimer1()->Mode(); }, 30000));
            userinput::Click(d->btnTimeOK());
            EXPECT_EQ(Lengths(), before);
            ASSERT_EQ(win.open(), d);
        }
        // A readable entry after a red one is applied.
        Retype(d->txtSessTime(), QStringLiteral("90"));
        // Clicked before the pause is over, so OK itself has to read "90" as 90 seconds.
        userinput::Click(d->btnTimeOK());
        QApplication::processEvents();
        EXPECT_EQ(Total(), 90);
        // This time OK closes the window, which sets its global back to null; after a refused
        // entry it still pointed to d.
        EXPECT_EQ(win.open(), nullptr);
    }
}

// Neither edit comes from typed keys, yet both must start the same delayed reading. Of the 140 s
// session, "1:10" makes 70 s; cutting the seconds then leaves one minute, which OK applies.
TEST_F(FieldEntries, TheTimeFieldsMenuPasteAndCutAreReadAsTyping)
{
    UseDistinct();
    ASSERT_TRUE(Choose(w(), {"Edit", "Scale Session to Time"}));
    ScaleTime* d = Globals::wScaleSessTime;
    ASSERT_NE(d, nullptr);
    TimerField* f = d->txtSessTime();
    ASSERT_TRUE(userinput::Activate(f->Widget()));
    f->SetFocus();
    // Paste from the field's own menu: the entry becomes the field's time after the pause.
    fw::Clipboard::SetText(QStringLiteral("1:10"));
    ASSERT_TRUE(userinput::ChooseInContextMenu(f->Widget(), QStringLiteral("Paste")));
    // Straight after the paste the raw text still stands; the field rewrites it as "00:01:10.0"
    // only when the pause ends.
    EXPECT_EQ(f->Text(), QStringLiteral("1:10"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return f->Text() == QStringLiteral("00:01:10.0"); }, 30000))
        << f->Text().toStdString();
    EXPECT_EQ(f->TimeDbl(), 70);
    // 70 s of the session's 140 s.
    EXPECT_EQ(d->lblScalePercent()->Text(), QStringLiteral("50.0%"));
    // Cut from the same menu: what is left is read the same way.
    f->SetSelStart(6);
    // Positions 6 to 9 of "00:01:10.0". The text left ends in a colon, and its missing seconds
    // count as 0.
    f->SetSelLength(4);   // "10.0"
    ASSERT_TRUE(userinput::ChooseInContextMenu(f->Widget(), QStringLiteral("Cut")));
    EXPECT_EQ(f->Text(), QStringLiteral("00:01:"));
    // The time was 70 before the cut, so 60 can only come from a new reading.
    EXPECT_TRUE(testsupport::waitUntil([&] { return f->TimeDbl() == 60 && !d->KeyTimer1()->Mode(); }, 30000))
        << f->TimeDbl();
    userinput::Click(d->btnTimeOK());
    QApplication::processEvents();
    EXPECT_EQ(Total(), 60);
}

TEST_F(FieldEntries, TextDroppedOnTheTimeFieldIsReadBeforeOK)
{
    // A drop raises no key release; OK reads what the field shows all the same.
    UseDistinct();
    ASSERT_TRUE(Choose(w(), {"Edit", "Scale Session to Time"}));
    ScaleTime* d = Globals::wScaleSessTime;
    ASSERT_NE(d, nullptr);
    QLineEdit* edit = d->txtSessTime()->LineEdit();
    ASSERT_TRUE(userinput::Activate(edit));
    // The events keep a pointer to this data, not a copy. It must outlive both, which it does
    // because sendEvent returns only after delivery.
    QMimeData data;
    data.setText(QStringLiteral("70"));
    const QPointF at(edit->rect().center());
    // A real drag enters a widget before it drops on it, so the two events are sent in that order.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    // Only the dropped text is left in the field, still unformatted. Without this check a total of
    // 70 s would not show what OK had read.
    ASSERT_EQ(d->txtSessTime()->Text(), QStringLiteral("70"));
    userinput::Click(d->btnTimeOK());
    QApplication::processEvents();
    EXPECT_EQ(Total(), 70);
    EXPECT_EQ(Globals::wScaleSessTime, nullptr);
}

// ---- the segment length fields ----

TEST_F(FieldEntries, SecondsAreTypedAsTheUserTypesThem)
{
    // The same length fields serve both pages, so the same steps must hold on each.
    for (int page : {2, 3}) {
        SCOPED_TRACE(page == 2 ? "Editor page" : "Grid page");
        UseDistinct();   // segment 3 current, 30 s
        w().TabPanel1()->SetValue(page);
        // Index 0 holds the minutes, 1 the seconds and 2 the tenths.
        TimeVal* secs = w().txtSegTime(1);
        ASSERT_TRUE(userinput::Activate(secs->Widget()));
        secs->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(secs->HasFocus());
        secs->LineEdit()->selectAll();
        ASSERT_EQ(secs->LineEdit()->selectedText(), QStringLiteral("30"));
        QTest::keyClick(secs->LineEdit(), '4');
        EXPECT_EQ(secs->Text(), QStringLiteral("4"));
        EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 4);   // stored at the key's release
        // Storing 4 s must neither rewrite nor select the text: "04" or a selected "4" would not
        // become "45" with this key.
        QTest::keyClick(secs->LineEdit(), '5');
        EXPECT_EQ(secs->Text(), QStringLiteral("45"));
        EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 45);
        EXPECT_EQ(Length(), (QStringList{"00", "45", "0"}));
        // A number the fields cannot show as typed stays as typed until Return.
        secs->SetFocus();
        QApplication::processEvents();
        secs->LineEdit()->selectAll();
        QTest::keyClicks(secs->LineEdit(), QStringLiteral("75"));
        EXPECT_EQ(Length(), (QStringList{"00", "75", "0"}));
        EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 75);
        QTest::keyClick(secs->LineEdit(), Qt::Key_Return);
        // Return spreads the 75 s over the fields as 1 min 15 s; the stored length stays the same.
        EXPECT_EQ(Length(), (QStringList{"01", "15", "0"}));
        EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 75);
        // ... or until the field is left.
        secs->SetFocus();
        QApplication::processEvents();
        secs->LineEdit()->selectAll();
        QTest::keyClicks(secs->LineEdit(), QStringLiteral("90"));
        EXPECT_EQ(Length(), (QStringList{"01", "90", "0"}));
        // The minutes field still shows 01 from the step before, so 60 + 90 seconds are stored.
        EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 150);
        // Moving to the tenths leaves the seconds field, which turns 01 and 90 into 02 and 30.
        w().txtSegTime(2)->SetFocus();
        QApplication::processEvents();
        // Selected, the "0" is replaced by the 7 typed below.
        w().txtSegTime(2)->LineEdit()->selectAll();
        EXPECT_EQ(Length(), (QStringList{"02", "30", "0"}));
        QTest::keyClick(w().txtSegTime(2)->LineEdit(), '7');
        EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 150.7);
        // The total drops the fraction: the lengths add up to 260.7, and the session reports 260.
        EXPECT_EQ(Globals::sess->TotalTime(), 0 + 20 + 150 + 40 + 50);
        EXPECT_TRUE(Globals::Changed);
    }
}

// These edits must be stored as soon as the menu entry is chosen, with no wait for a key or a
// change of focus.
TEST_F(FieldEntries, LengthEditsFromTheContextMenuAreStored)
{
    UseDistinct();   // segment 3 current, 30 s
    w().TabPanel1()->SetValue(2);
    TimeVal* mins = w().txtSegTime(0);
    TimeVal* secs = w().txtSegTime(1);
    ASSERT_TRUE(userinput::Activate(secs->Widget()));
    fw::Clipboard::SetText(QStringLiteral("45"));
    secs->SetFocus();
    secs->LineEdit()->selectAll();
    ASSERT_TRUE(userinput::ChooseInContextMenu(secs->Widget(), QStringLiteral("EditPaste")));
    EXPECT_EQ(secs->Text(), QStringLiteral("45"));
    EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 45);
    EXPECT_EQ(Globals::sess->TotalTime(), 0 + 20 + 45 + 40 + 50);
    fw::Clipboard::SetText(QStringLiteral("2"));
    mins->SetFocus();
    mins->LineEdit()->selectAll();
    ASSERT_TRUE(userinput::ChooseInContextMenu(mins->Widget(), QStringLiteral("EditPaste")));
    // 2 min from this paste and 45 s from the one before.
    EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 165);
    secs->SetFocus();
    secs->LineEdit()->selectAll();
    ASSERT_TRUE(userinput::ChooseInContextMenu(secs->Widget(), QStringLiteral("EditClear")));
    // The emptied seconds field counts as 0, which leaves the 2 minutes.
    EXPECT_EQ(Globals::sess->seg(2)->SegmentTime(), 120);
    EXPECT_TRUE(Globals::Changed);

    // The first segment keeps its 0 s, and its fields show it.
    GoTo(1);
    Globals::Changed = false;
    fw::Clipboard::SetText(QStringLiteral("45"));
    secs->LineEdit()->selectAll();
    ASSERT_TRUE(userinput::ChooseInContextMenu(secs->Widget(), QStringLiteral("EditPaste")));
    // The paste is refused here: the fields go back to the stored 0 s, and the total stays at 230.
    EXPECT_EQ(Globals::sess->seg(0)->SegmentTime(), 0);
    EXPECT_EQ(Length(), (QStringList{"00", "00", "0"}));
    EXPECT_EQ(Globals::sess->TotalTime(), 0 + 20 + 120 + 40 + 50);
}

// ---- the segment tools dialogs' number fields ----

TEST_F(FieldEntries, ADialogFieldHeldAtItsLimitKeepsItWhileMoreDigitsAreTyped)
{
    // The field and the button are found by functions, because the dialog exists only while the
    // menu choice is running.
    struct Case {
        QStringList menu;
        const char* typed;
        std::function<fw::TextField*(QObject*)> field;
        std::function<fw::PushButton*(QObject*)> ok;
        const char* shown;
        std::function<double(const Segment&)> value;
        double applied;
    };
    const Case cases[] = {
        {{"Segment Tools", "Set All to Frequency Value"}, "999",
         [](QObject* o) { return static_cast<fw::TextField*>(dynamic_cast<FrequencyDialog*>(o)->txtFreq()); },
         [](QObject* o) { return dynamic_cast<FrequencyDialog*>(o)->OkButton(); }, "65",
         [](const Segment& s) { return s.Frequency(); }, 65},
        {{"Segment Tools", "Set All to Brightness Value"}, "1000",
         [](QObject* o) { return static_cast<fw::TextField*>(dynamic_cast<BrightnessDialog*>(o)->txtBrightness()); },
         [](QObject* o) { return dynamic_cast<BrightnessDialog*>(o)->OkButton(); }, "100",
         [](const Segment& s) { return s.Brightness(); }, 100},
        {{"Segment Tools", "Set All to Pitch Values"}, "7000",
         [](QObject* o) { return dynamic_cast<PitchDialog*>(o)->txtLeftPitchDialog(); },
         [](QObject* o) { return dynamic_cast<PitchDialog*>(o)->btnPitchDialog(); }, "655",
         [](const Segment& s) { return s.PitchLeft(); }, 655},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu.join(" > ").toStdString());
        UseDistinct();
        // Shows that the dialog really came up; without it, a menu item that opens nothing would
        // be harder to tell from a value not applied.
        bool answered = false;
        // Queued before Choose, which opens the dialog. The references it captures stay valid,
        // since Choose is called within the same pass.
        fw::DialogScript::PushModal([&](QObject* window) {
            answered = true;
            fw::TextField* f = c.field(window);
            ASSERT_NE(f, nullptr);
            Retype(f, QString::fromLatin1(c.typed));
            EXPECT_EQ(f->Text(), QString::fromLatin1(c.shown));
            userinput::Click(c.ok(window));
        });
        ASSERT_TRUE(Choose(w(), c.menu));
        EXPECT_TRUE(answered);
        // The value must reach all segments, not just the current one.
        for (const auto& s : Globals::sess->segs)
            EXPECT_EQ(c.value(*s), c.applied);
    }
}
