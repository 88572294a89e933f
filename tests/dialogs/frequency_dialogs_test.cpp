// The frequency ramp, the session's start and end frequency and Scale Session Frequencies:
// their rules over sessions built from frequencies, then the modeless windows.
#include "dialogs/FrequencyDialogs.h"
#include "dialogs/DialogFixture.h"

#include "framework_core/Clipboard.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Menu.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using segtools::Outcome;

// Checks the frequency tools at two levels. The first fixture builds a session from a list of
// frequencies, calls the rule functions directly and compares the resulting frequencies, outcome
// and message. The second derives from it and drives the real windows: it types into fields,
// selects grid rows and presses buttons, then looks at the session together with the page, the
// grid and the Changed flag. Both work on the session in sess, so a test that needs given
// frequencies calls UseFrequencies first.
class FrequencyRules : public DialogFixture {
protected:
    // Gives the first segment 0 s and the others 30 s. The second loop relies on UseSession making
    // one segment for each time. A later call replaces sess, so don't keep pointers into the
    // earlier session.
    void UseFrequencies(const QList<double>& freqs)
    {
        QList<double> times;
        for (int i = 0; i < freqs.size(); ++i)
            times << (i == 0 ? 0 : 30);
        sess = testsupport::UseSession(w, times);
        for (int i = 0; i < freqs.size(); ++i)
            sess->segs[size_t(i)]->SetFrequency(freqs[i]);
    }
    QList<double> Freqs() const
    {
        QList<double> out;
        for (const auto& s : sess->segs)
            out << s->Frequency();
        return out;
    }
    static QList<int> Rows(int from, int to)
    {
        QList<int> r;
        for (int i = from; i <= to; ++i)
            r << i;
        return r;
    }
};

TEST_F(FrequencyRules, RampValuesAreCutAndZigzagInPairs)
{
    struct Case { double s, e, o; int n; QList<double> want; };
    // Each inner value is start + i * (end - start) / (n - 1), with the offset taken off for two
    // values, added for the next two, and so on; the ends are left alone. For 10 to 20 with offset
    // 1 and six values the step is 2, so 12, 14, 16, 18 become 11, 13, 17, 19. Cutting to two
    // decimals makes 1.666 into 1.66.
    const Case cases[] = {
        {1, 2, 0, 4, {1, 1.33, 1.66, 2}},
        {10, 20, 1, 6, {10, 11, 13, 17, 19, 20}},
        {20, 10, 2, 7, {20, 16.33, 14.66, 17, 15.33, 9.66, 10}},
        {10, 12, 1, 3, {10, 10, 12}},
    };
    for (const Case& c : cases) {
        const QList<double> got = segtools::RampValues(c.s, c.e, c.o, c.n);
        ASSERT_EQ(got.size(), c.want.size());
        for (int i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-9) << c.s << "->" << c.e << " #" << i;
    }
}

TEST_F(FrequencyRules, OnlyTheFirstBlockOfThreeAdjacentRowsIsARun)
{
    struct Case { QList<int> rows; int first, count; };
    // No run is given as first -1 and count 0. The count is the length of the block, not of the
    // selection: in the first case 8 and 9 are left out.
    const Case cases[] = {
        {{3, 4, 5, 8, 9}, 3, 3},
        {{2, 5}, -1, 0},
        {{1, 2, 5, 6}, -1, 0},     // four rows, but no three adjacent: not ramped across the gap
        {{1, 2, 5, 6, 7}, 5, 3},
        {{}, -1, 0},
    };
    for (const Case& c : cases) {
        const segtools::Run r = segtools::FirstRun(c.rows);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.count, c.count);
    }
}

TEST_F(FrequencyRules, RampWritesTheRunAndHoldsItsValues)
{
    UseFrequencies({5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
    auto r = segtools::ApplyRamp(sess.get(), Rows(4, 7), "1", "2", "");
    EXPECT_EQ(r.outcome, Outcome::Applied);
    EXPECT_TRUE(r.message.isEmpty());
    EXPECT_EQ(Freqs(), (QList<double>{5, 5, 5, 5, 1, 1.33, 1.66, 2, 5, 5}));

    // Start "0" counts as 0.01; an offset past the range is held, and the note says how many.
    r = segtools::ApplyRamp(sess.get(), {0, 1, 2, 3}, "0", "3", "5");
    // The step is 2.99 / 3, so the inner values are about 1.01 and 2. Taking off 5 puts both below
    // 0.01, which makes the 2 in the note; the start's own change from 0 to 0.01 isn't counted.
    EXPECT_EQ(Freqs().mid(0, 4), (QList<double>{0.01, 0.01, 0.01, 3}));
    EXPECT_EQ(r.message, segtools::HeldMessage(2));
    r = segtools::ApplyRamp(sess.get(), {0, 1, 2}, "60", "65", "9");
    EXPECT_EQ(Freqs().mid(0, 3), (QList<double>{60, 53.5, 65}));

    // A locked row inside the run is ramped; a binaural segment keeps its pitches.
    sess->segs[8]->SetPitchLeft(200);
    sess->segs[8]->SetPitchRight(205);
    Globals::lstParamsChkd = {8};
    r = segtools::ApplyRamp(sess.get(), Rows(7, 9), "10", "12", "");
    EXPECT_EQ(Freqs().mid(7, 3), (QList<double>{10, 11, 12}));
    EXPECT_EQ(sess->segs[8]->PitchRight(), 205);
}

TEST_F(FrequencyRules, RampRefusalsChangeNothing)
{
    UseFrequencies({5, 5, 5, 5, 5, 5, 5});
    struct Case { QList<int> rows; const char *s, *e, *message; };
    const Case cases[] = {
        {{1, 2, 3}, "10", "", "You must set both values"},
        {{2, 5}, "10", "20", "A ramp requires that at least 3 segments are selected."},
        {{1, 2, 5, 6}, "10", "20", "A ramp requires that at least 3 segments are selected."},
        {{}, "10", "20", "A ramp requires that at least 3 segments are selected."},
    };
    for (const Case& c : cases) {
        const auto r = segtools::ApplyRamp(sess.get(), c.rows, c.s, c.e, "");
        EXPECT_EQ(r.outcome, Outcome::Refused);
        EXPECT_EQ(r.message, QString::fromLatin1(c.message));
    }
    EXPECT_EQ(Freqs(), (QList<double>{5, 5, 5, 5, 5, 5, 5}));
}

TEST_F(FrequencyRules, ScaleFrequencyValues)
{
    struct Case { QList<double> freqs; double low, high; QList<double> want; };
    // Values up to the mean are multiplied by low / lowest, values above it by high / highest. In
    // the first case the mean is 10 and the factors are 2 / 4 and 30 / 20. The order of the values
    // can turn around: in the third case the factors are 2 and 0.5, so 7 becomes 14 while 20
    // becomes 10.
    const Case cases[] = {
        {{4, 6, 10, 20}, 2, 30, {2, 3, 5, 30}},       // the mean takes the low factor
        {{6, 7, 20}, 4, 30, {4, 4.66, 30}},           // cut, not rounded
        {{4, 7, 20}, 8, 10, {8, 14, 10}},
        {{10, 10, 10}, 5, 20, {5, 5, 5}},
        {{12}, 3, 40, {3}},
        {{4, 6, 10, 20}, 2, 0.01, {2, 3, 5, 0.01}},   // an empty High reads 0.01
    };
    for (const Case& c : cases) {
        UseFrequencies(c.freqs);
        const auto r = segtools::ScaleFrequencies(All(), c.low, c.high);
        EXPECT_EQ(r.outcome, Outcome::Applied);
        EXPECT_EQ(Freqs(), c.want) << c.low << "/" << c.high;
    }
    // Results past the range are held, and said so.
    UseFrequencies({4, 6, 20});
    // The low factor is 60 / 4 = 15, so 6 would become 90 and is held at 65. 20 takes 30 / 20 and
    // lands on 30, so one value is held.
    auto r = segtools::ScaleFrequencies(All(), 60, 30);
    EXPECT_EQ(Freqs(), (QList<double>{60, 65, 30}));
    EXPECT_EQ(r.message, segtools::HeldMessage(1));
    // An empty set and a lowest frequency of 0 Hz change nothing and say why.
    r = segtools::ScaleFrequencies({}, 2, 30);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_FALSE(r.message.isEmpty());
    // The low factor divides by the lowest frequency, so 0 Hz has to be refused.
    UseFrequencies({0, 6, 20});
    r = segtools::ScaleFrequencies(All(), 2, 30);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_EQ(Freqs(), (QList<double>{0, 6, 20}));
}

TEST_F(FrequencyRules, SessionStartAndEndFrequency)
{
    UseFrequencies({5, 6, 7});
    // Row 0 is locked, yet its frequency is still set. Unlike in the ramp, 0 is stored as 0, and
    // 12.345 keeps its third decimal.
    Globals::lstParamsChkd = {0};
    EXPECT_EQ(segtools::ApplySessionEdgeFrequency(sess.get(), false, "0").outcome, Outcome::Applied);
    segtools::ApplySessionEdgeFrequency(sess.get(), true, "12.345");
    EXPECT_EQ(Freqs(), (QList<double>{0, 6, 12.345}));
    // With one segment the first and the last are the same, so the later call decides.
    UseFrequencies({5});
    segtools::ApplySessionEdgeFrequency(sess.get(), true, "9");
    segtools::ApplySessionEdgeFrequency(sess.get(), false, "8");
    EXPECT_EQ(Freqs(), (QList<double>{8}));
    EXPECT_EQ(segtools::ApplySessionEdgeFrequency(sess.get(), false, "").message,
              QStringLiteral("You must set a frequency value"));
    EXPECT_EQ(segtools::ApplySessionEdgeFrequency(nullptr, false, "3").outcome, Outcome::Refused);
}

// ---- the windows ----

class FrequencyWindows : public FrequencyRules {
protected:
    void TearDown() override
    {
        // The list copies the four pointers before the loop starts, so it doesn't matter that
        // closing a window can clear its global.
        for (fw::Window* d : std::initializer_list<fw::Window*>{Globals::wFreqRamp, Globals::wRampSessionStart,
                                                                Globals::wRampSessionEnd, Globals::wScaleFreqVals})
            if (d)
                d->Close();
        // Qt holds back DeferredDelete events until control returns to an event loop, and the test
        // has none running, so they are sent by hand. Windows waiting for deletion are then gone
        // before the base fixture is torn down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FrequencyRules::TearDown();
    }
    // Sets every row on or off, so a call replaces the earlier selection and an empty list clears
    // it.
    void Select(const QList<int>& rows)
    {
        for (int r = 0; r < w.GridRowCount(); ++r)
            w.SetGridRowSelected(r, rows.contains(r));
    }
};

TEST_F(FrequencyWindows, RampReadsTheSelectionAtOk)
{
    UseFrequencies({5, 5, 5, 5, 5});
    FrequencyRamp* d = FrequencyRamp::OpenOrShow();
    EXPECT_TRUE(d->isVisible());
    TypeInto(d->txtStartFreqDialog(), "7a0");
    EXPECT_EQ(d->txtStartFreqDialog()->Text(), QStringLiteral("65"));
    d->txtStartFreqDialog()->SetText("1");
    TypeInto(d->txtEndFreqDialog(), "2");
    fw::DialogScript::ClearRecords();
    Select({1, 3});
    d->btnFreqDialog()->Push();
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("A ramp requires that at least 3 segments are selected."));
    EXPECT_FALSE(d->IsClosed());
    Select({1, 2, 3, 4});   // selected while the window is open
    d->btnFreqDialog()->Push();
    EXPECT_TRUE(d->IsClosed());
    EXPECT_EQ(Globals::wFreqRamp, nullptr);
    EXPECT_EQ(Freqs(), (QList<double>{5, 1, 1.33, 1.66, 2}));
    EXPECT_EQ(w.freqInfoRuns, 1);
    EXPECT_TRUE(w.GridNeedsRefresh);   // off the Grid page
    EXPECT_TRUE(Globals::Changed);
    EXPECT_FALSE(sess->isDefault);
}

// A paste into a field of a segment tool, by Ctrl+V or by the field's own context menu, goes
// in whole past the field's key filter, and the field's rule holds it as it holds typing.
TEST_F(FrequencyWindows, APasteIntoAToolsFieldIsHeldByItsRule)
{
    UseFrequencies({5, 5, 5, 5, 5});
    FrequencyRamp* d = FrequencyRamp::OpenOrShow();
    fw::TextField* start = d->txtStartFreqDialog();
    TypeInto(start, "");
    struct Case {
        const char* clip;
        const char* shown;
    };
    // 1e3 is read as the number 1000, exponent included, and held at 65. Text that is no number
    // ends at the lower limit, 0.01.
    const Case cases[] = {{"1e3", "65"}, {"Relax\nsleep", "0.01"}, {"12.5", "12.5"}};
    for (bool menu : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.clip) + (menu ? " by the context menu" : " by Ctrl+V"));
            start->SelectAll();
            fw::Clipboard::SetText(QString::fromLatin1(c.clip));
            if (menu) {
                fw::MenuScript::Clear();
                // The choice has to wait in the script before the event is sent, because the menu
                // is answered while sendEvent runs. Pending() at 0 then shows that the menu opened
                // and took it.
                fw::MenuScript::PushChoice(QStringLiteral("EditPaste"));
                const QPoint at = start->LineEdit()->rect().center();
                QContextMenuEvent event(QContextMenuEvent::Mouse, at, start->LineEdit()->mapToGlobal(at));
                QApplication::sendEvent(start->LineEdit(), &event);
                EXPECT_EQ(fw::MenuScript::Pending(), 0);
                fw::MenuScript::Clear();
            } else {
                QTest::keyClick(start->LineEdit(), Qt::Key_V, Qt::ControlModifier);
            }
            EXPECT_EQ(start->Text(), QString::fromLatin1(c.shown));
        }
}

TEST_F(FrequencyWindows, StartAndEndSwitchToTheGridPage)
{
    UseFrequencies({5, 6, 7});
    for (bool end : {false, true}) {
        ShowPage(2);
        w.calls.clear();
        // The casts give both branches one type. The static_cast back down that follows isn't
        // checked at run time, so both windows must derive from SessionEdgeFrequencyDialog.
        SegmentToolDialog* d = end ? static_cast<SegmentToolDialog*>(RampSessionEndDialog::OpenOrShow())
                                   : static_cast<SegmentToolDialog*>(RampSessionStartDialog::OpenOrShow());
        auto* edge = static_cast<SessionEdgeFrequencyDialog*>(d);
        TypeInto(edge->txtFreq(), end ? "12" : "3");
        edge->btnFreqOK()->Push();
        EXPECT_TRUE(w.calls.contains(QStringLiteral("SwitchToGridView")));
        EXPECT_EQ(w.Prop(QStringLiteral("TabPanel1"), QStringLiteral("Value")).toInt(), 3);
        EXPECT_GE(GridFills(), 1);
    }
    EXPECT_EQ(Freqs(), (QList<double>{3, 6, 12}));
    EXPECT_EQ(Globals::wRampSessionStart, nullptr);
    EXPECT_EQ(Globals::wRampSessionEnd, nullptr);
    // Cancel leaves the page and the grid.
    ShowPage(2);
    w.calls.clear();
    RampSessionStartDialog::OpenOrShow()->btnFreqCancel()->Push();
    EXPECT_EQ(w.Prop(QStringLiteral("TabPanel1"), QStringLiteral("Value")).toInt(), 2);
    EXPECT_EQ(GridFills(), 0);
}

TEST_F(FrequencyWindows, ScaleFrequencyValuesOverTheSelection)
{
    UseFrequencies({4, 6, 10, 20, 30});
    ScaleSessionFreqVals* d = ScaleSessionFreqVals::OpenNew(true);
    TypeInto(d->txtHiFreqDialog(), "80");
    EXPECT_EQ(d->txtHiFreqDialog()->Text(), QStringLiteral("65"));
    d->txtHiFreqDialog()->SetText("30");
    TypeInto(d->txtLoFreqDialog(), "2");
    // The highest selected value is 20, so it takes the factor 30 / 20. If the unselected 30 were
    // counted, the high factor would be 1 and 20 would stay as it is.
    Select({0, 1, 2, 3});
    d->btnFreqDialog()->Push();
    EXPECT_EQ(Freqs(), (QList<double>{2, 3, 5, 30, 30}));
    EXPECT_EQ(w.Prop(QStringLiteral("TabPanel1"), QStringLiteral("Value")).toInt(), 3);
    EXPECT_EQ(w.freqInfoRuns, 1);
    EXPECT_TRUE(Globals::Changed);

    // Nothing selected: says so and stays open.
    Globals::Changed = false;
    d = ScaleSessionFreqVals::OpenNew(true);
    Select({});
    fw::DialogScript::ClearRecords();
    d->btnFreqDialog()->Push();
    EXPECT_EQ(fw::DialogScript::Records().size(), 1);
    EXPECT_FALSE(d->IsClosed());
    EXPECT_EQ(d->txtHiFreqDialog()->Text(), QStringLiteral("0.01"));   // empty fields read 0.01
    EXPECT_FALSE(Globals::Changed);
}
