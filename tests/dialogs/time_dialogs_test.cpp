// Scale Session to Exact Time and Set Session to Exact Time: their OK over sessions built from
// times, then the modeless windows with their time field's delayed apply.
#include "dialogs/TimeDialogs.h"
#include "dialogs/DialogFixture.h"

#include "controls/TimerField.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using segtools::Outcome;

class TimeRules : public DialogFixture {
protected:
    // Replaces the fixture's session. Brightness and volume start above 0, so that Silent()
    // reports a 1 where the code under test has silenced a segment.
    void Use(const QList<double>& times)
    {
        sess = testsupport::UseSession(w, times);
        for (const auto& s : sess->segs) {
            s->SetBrightness(50);
            s->SetVolume(60);
        }
        sess->CalcTotalTime(true);
    }
    QList<double> Times() const
    {
        QList<double> out;
        for (const auto& s : sess->segs)
            out << s->SegmentTime();
        return out;
    }
    // A segment with just one of the two at 0 does not count as silent.
    QList<double> Silent() const   // 1 where brightness and volume are 0
    {
        QList<double> out;
        for (const auto& s : sess->segs)
            out << ((s->Brightness() == 0 && s->Volume() == 0) ? 1 : 0);
        return out;
    }
};

// The fade-in becomes the time of the second segment and the fade-out that of the last; the
// segments between them share the rest equally. The first segment stays at 0 s. A fade-in silences
// the first segment and a fade-out the last, so the sound rises from nothing and falls back to it.
TEST_F(TimeRules, ExactTimeSharesTheTimeAndSilencesTheFades)
{
    struct Case {
        QList<double> times;
        double total;
        const char *in, *out;
        QList<double> want;
        QList<double> silent;
    };
    // In the first case 600 - 10 - 20 leaves 570 s for two segments, 285 s each. In the second,
    // 100 s over three segments does not divide evenly, so the middle one takes the spare
    // hundredth and the sum stays 100. In the last, 1800 s per segment becomes three pieces of 600
    // s.
    const Case cases[] = {
        {{0, 30, 30, 30, 30}, 600, "10", "20", {0, 10, 285, 285, 20}, {1, 0, 0, 0, 1}},
        {{0, 30, 30, 30}, 100, "", "", {0, 33.33, 33.34, 33.33}, {0, 0, 0, 0}},
        {{0, 30, 30, 30}, 100, "", "10", {0, 45, 45, 10}, {0, 0, 0, 1}},
        // A fade-in of "0" is no fade time, but the first segment is still silenced.
        {{0, 30, 30, 30}, 90, "0", "", {0, 30, 30, 30}, {1, 0, 0, 0}},
        // Split into 600-second pieces that carry the values of the segment they split.
        {{0, 30, 30}, 3600, "", "", {0, 600, 600, 600, 600, 600, 600}, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new session for each case, because the apply changes times, values and even the number
        // of segments.
        Use(c.times);
        // The text "x" just has to be non-empty; the time used is the number in c.total.
        const auto r = segtools::ExactTimeApply(sess.get(), "x", c.total, c.in, c.out);
        EXPECT_EQ(r.outcome, Outcome::Applied) << c.total;
        EXPECT_EQ(Times(), c.want) << c.total;
        EXPECT_EQ(Silent(), c.silent) << c.total;
        EXPECT_EQ(sess->TotalTime(), c.total);
    }
}

TEST_F(TimeRules, ExactTimeRefusalsChangeAndSilenceNothing)
{
    struct Case { const char* text; double total; const char *in, *out; const char* message; };
    // The first case is refused for its empty text although the total is 100. In the last, fades
    // of 40 + 30 = 70 s do not fit into 60 s.
    const Case cases[] = {
        {"", 100, "", "", "You must set a time value"},
        {"00:00:00.0", 0, "5", "5", "Session time cannot be equal to 0."},
        {"00:01:00.0", 60, "40", "30", "The fades are longer than the session time."},
    };
    for (const Case& c : cases) {
        Use({0, 30, 30, 30, 30});
        // Without this, LastText() could still return the message of the case before.
        fw::DialogScript::ClearRecords();
        const auto r = segtools::ExactTimeApply(sess.get(), c.text, c.total, c.in, c.out);
        EXPECT_EQ(r.outcome, Outcome::Refused) << c.message;
        // The dialog shows its own message; the session has shown its refusal.
        const QString shown = r.message.isEmpty() ? fw::DialogScript::LastText() : r.message;
        EXPECT_EQ(shown, QString::fromLatin1(c.message));
        EXPECT_EQ(Times(), (QList<double>{0, 30, 30, 30, 30}));
        // The fades may be silenced only once the new time has been accepted, or a refusal would
        // leave a muted session behind.
        EXPECT_EQ(Silent(), (QList<double>{0, 0, 0, 0, 0})) << c.message;
    }
    EXPECT_EQ(segtools::ExactTimeApply(nullptr, "1", 1, "", "").message,
              QStringLiteral("You must set a time value"));
}

TEST_F(TimeRules, ScaleSessionTime)
{
    Use({0, 600, 600});   // 20 minutes
    // 1800 s over the present 1200 s is 1.5.
    EXPECT_EQ(segtools::ScalePercent(sess.get(), 1800), QStringLiteral("150.0%"));
    EXPECT_EQ(segtools::ScalePercent(nullptr, 1800), QString());

    // The exact sum is the divisor: this ended at 101.5 s with the third segment at 0 s.
    Use({0, 10.2, 0.1, 10.1});
    // The times add up to 20.4 s, and 100 / 20.4 is 4.902.
    EXPECT_EQ(segtools::ScalePercent(sess.get(), 100), QStringLiteral("490.2%"));
    auto r = segtools::ScaleSessionTime(sess.get(), "00:01:40.0", 100);
    EXPECT_EQ(r.outcome, Outcome::Applied);
    // 10.2, 0.1 and 10.1 times 4.902 give 50.0, 0.49 and 49.51; rounded to tenths they still add
    // up to 100.
    EXPECT_EQ(Times(), (QList<double>{0, 50, 0.5, 49.5}));

    // A scaled segment over 600 s is split.
    Use({0, 300, 300});
    // The factor is 3, so each 300 s segment becomes 900 s and is cut into 600 and 300.
    segtools::ScaleSessionTime(sess.get(), "x", 1800);
    EXPECT_EQ(Times(), (QList<double>{0, 600, 300, 600, 300}));

    // More than 255 segments after the split: refused, nothing changed.
    QList<double> many{0};
    for (int i = 0; i < 130; ++i)
        many << 1;
    Use(many);
    fw::DialogScript::ClearRecords();
    // Each of the 130 segments would become 601 s and split in two, which makes 260 pieces plus
    // the first segment, 261 in all.
    r = segtools::ScaleSessionTime(sess.get(), "x", 130 * 601);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_FALSE(fw::DialogScript::LastText().isEmpty());
    EXPECT_EQ(Times(), many);

    // An empty field, no session and a time of 0 (silently) are refused too.
    EXPECT_EQ(segtools::ScaleSessionTime(sess.get(), "", 60).message, QStringLiteral("You must set a time value"));
    EXPECT_EQ(segtools::ScaleSessionTime(nullptr, "1", 60).outcome, Outcome::Refused);
    r = segtools::ScaleSessionTime(sess.get(), "0", 0);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(Times(), many);
}

// ---- the windows ----

class TimeWindows : public TimeRules {
protected:
    // Windows a test left open are closed first, then queued deletions are run, so that both are
    // done before the base fixture takes down what the windows work on.
    void TearDown() override
    {
        for (fw::Window* d : {static_cast<fw::Window*>(Globals::wExacttime),
                              static_cast<fw::Window*>(Globals::wScaleSessTime)})
            if (d)
                d->Close();
        // Deferred deletions normally wait for the event loop, which no longer runs at this point.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TimeRules::TearDown();
    }
};

TEST_F(TimeWindows, ScaleTypedTimeShowsItsShareAfterAPause)
{
    Use({0, 600, 600});
    ScaleTime* d = ScaleTime::OpenNew();
    EXPECT_EQ(Globals::wScaleSessTime, d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->KeyTimer1()->Period(), 1500);
    // Shortened so that the wait below ends soon; the real period has been checked just above.
    d->KeyTimer1()->SetPeriod(20);
    TypeInto(d->txtSessTime(), "3a0:00");
    EXPECT_EQ(d->txtSessTime()->Text(), QStringLiteral("30:00"));   // the letter swallowed
    // The percentage is written by the timer's action, so the event loop has to run before it can
    // be read.
    ASSERT_TRUE(testsupport::waitUntil([&] { return !d->lblScalePercent()->Text().isEmpty(); }, 2000));
    EXPECT_EQ(d->lblScalePercent()->Text(), QStringLiteral("150.0%"));
    // The apply also rewrites the typed text in the full time format.
    EXPECT_EQ(d->txtSessTime()->Text(), QStringLiteral("00:30:00.0"));
    // Mode 0 means that the timer is off: it fires once per pause and does not repeat.
    EXPECT_EQ(d->KeyTimer1()->Mode(), 0);
    d->btnTimeOK()->Push();
    EXPECT_EQ(Times(), (QList<double>{0, 600, 300, 600, 300}));   // 900 s each, split
}

TEST_F(TimeWindows, OkRunsThePendingApplyFirst)
{
    // Typing 90 and pressing OK at once used to find the time of 0 s the field held before.
    Use({0, 10, 20, 30});
    ScaleTime* scale = ScaleTime::OpenNew();
    TypeInto(scale->txtSessTime(), "90");
    // The timer is still armed, so the typed time has not been taken over yet and OK has to do
    // that itself.
    EXPECT_NE(scale->KeyTimer1()->Mode(), 0);
    scale->btnTimeOK()->Push();
    // 90 s over the present 60 s scales each segment by 1.5.
    EXPECT_EQ(Times(), (QList<double>{0, 15, 30, 45}));
    EXPECT_EQ(sess->TotalTime(), 90);
    EXPECT_EQ(Globals::wScaleSessTime, nullptr);   // closed after the change

    ExactTime* exact = ExactTime::OpenNew();
    TypeInto(exact->txtSessTime(), "120");
    exact->btnTimeOK()->Push();
    // Exact Time shares 120 s equally among three segments, whatever their proportions were.
    EXPECT_EQ(Times(), (QList<double>{0, 40, 40, 40}));
    EXPECT_TRUE(Globals::Changed);
    EXPECT_FALSE(sess->isDefault);
}

TEST_F(TimeWindows, ARefusedTimeKeepsTheWindowOpenAndSilencesNothing)
{
    Use({0, 30, 30, 30});
    // QPointer turns null if the window is deleted, so the check below can tell that before d is
    // used again.
    QPointer<ExactTime> d = ExactTime::OpenNew();
    TypeInto(d->txtSessTime(), "0");
    // A fade is filled in on purpose: without one, nothing would be silenced even by a faulty
    // order of steps.
    TypeInto(d->txtFadeIn(), "5x");
    EXPECT_EQ(d->txtFadeIn()->Text(), QStringLiteral("5"));
    fw::DialogScript::ClearRecords();
    d->btnTimeOK()->Push();
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Session time cannot be equal to 0."));
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->IsClosed());
    EXPECT_EQ(Silent(), (QList<double>{0, 0, 0, 0}));
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(TimeWindows, GridRebuildsFollowThePage)
{
    struct Case { bool ok; int page; int fills; bool flag; };
    // With page 3 shown, closing fills the grid once, with or without OK. On page 0 nothing is
    // filled, and the flag is set just when OK has changed the session.
    const Case cases[] = {{true, 3, 1, false}, {false, 3, 1, false}, {true, 0, 0, true}, {false, 0, 0, false}};
    for (const Case& c : cases) {
        Use({0, 30, 30, 30});
        ShowPage(c.page);
        // Cleared after the setup, so that just the effects of the window are counted.
        w.calls.clear();
        w.GridNeedsRefresh = false;
        ScaleTime* d = ScaleTime::OpenNew();
        TypeInto(d->txtSessTime(), "60");
        if (c.ok)
            d->btnTimeOK()->Push();
        else
            d->Close();   // the close box
        EXPECT_EQ(GridFills(), c.fills) << c.ok << c.page;
        EXPECT_EQ(w.GridNeedsRefresh, c.flag) << c.ok << c.page;
    }
}

TEST_F(TimeWindows, TwoWindowsKeepTheirOwnTimersAndVariables)
{
    Use({0, 600, 600});
    ScaleTime* first = ScaleTime::OpenNew();
    ScaleTime* second = ScaleTime::OpenNew();
    EXPECT_EQ(Globals::wScaleSessTime, second);
    first->txtSessTime()->SetText("1800");
    // Calls the timer's action directly instead of waiting for its period.
    first->KeyTimer1()->Event_Action();
    EXPECT_EQ(first->lblScalePercent()->Text(), QStringLiteral("150.0%"));
    EXPECT_EQ(second->lblScalePercent()->Text(), QString());   // the apply writes its own window
    first->Close();
    // A closing window may clear the variable only if it still names that window; otherwise the
    // second one would be lost to the code that looks it up.
    EXPECT_EQ(Globals::wScaleSessTime, second);   // the variable names the second one

    ExactTime* a = ExactTime::OpenNew();
    ExactTime* b = ExactTime::OpenNew();
    a->Close();
    EXPECT_EQ(Globals::wExacttime, b);
    b->Close();
    EXPECT_EQ(Globals::wExacttime, nullptr);
}

TEST_F(TimeWindows, OpenedWithTheTotalTime)
{
    Use({0, 300, 600, 600});   // 25 minutes
    ExactTime* d = ExactTime::OpenWithTotal();
    EXPECT_EQ(Globals::wExacttime, d);
    EXPECT_EQ(d->txtSessTime()->Text(), QStringLiteral("00:25:00.0"));
    // The text is there at once, but the numeric time is taken over when the timer fires.
    EXPECT_NE(d->KeyTimer1()->Mode(), 0);   // armed
    d->KeyTimer1()->SetPeriod(20);
    // Restarted so that the wait begins again with the short period.
    d->KeyTimer1()->Restart();
    ASSERT_TRUE(testsupport::waitUntil([&] { return d->txtSessTime()->TimeDbl() > 0; }, 2000));
    EXPECT_EQ(d->txtSessTime()->TimeDbl(), 1500);
    d->btnTimeOK()->Push();
    // 1500 s over the three segments after the first, which keeps its 0 s.
    EXPECT_EQ(Times(), (QList<double>{0, 500, 500, 500}));
}
