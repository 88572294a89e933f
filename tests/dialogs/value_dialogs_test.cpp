// Set Brightness, Set Volume and Set Frequency, run as the commands run them, answered by the
// dialog script with real key presses.
#include "dialogs/ValueDialogs.h"
#include "dialogs/DialogFixture.h"

#include "framework_core/Dialogs.h"
#include "framework_ui/TextControls.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using segtools::ValueKind;

namespace {

// Queues an answer for the next modal dialog: types keys into its field, then runs then.
template <class D>
void Answer(const char* keys, std::function<void(D&)> then, bool* seen = nullptr)
{
    fw::DialogScript::PushModal([=](QObject* window) {
        auto* d = dynamic_cast<D*>(window);
        ASSERT_NE(d, nullptr);
        if (seen)
            *seen = true;
        QTest::keyClicks(d->Field()->Widget(), QString::fromLatin1(keys));
        then(*d);
    });
}

void PressOK(ValueDialogBase& d) { d.OkButton()->Push(); }

} // namespace

using ValueDialogs = DialogFixture;

TEST_F(ValueDialogs, TypedValueReachesEverySegmentAndTheCommandReturnsAfterTheClose)
{
    bool seen = false;
    Answer<BrightnessDialog>("7x5", [&](BrightnessDialog& d) {
        EXPECT_EQ(Globals::wBrightnessDialog, &d);   // named while open
        EXPECT_EQ(d.txtBrightness()->Text(), QStringLiteral("75"));   // the letter was swallowed
        PressOK(d);
        EXPECT_TRUE(d.IsClosed());
    }, &seen);
    segtools::RunValueDialog(ValueKind::Brightness, All());
    EXPECT_TRUE(seen);
    EXPECT_EQ(Globals::wBrightnessDialog, nullptr);
    EXPECT_EQ(Brightness(), (QList<double>{75, 75, 75, 75, 75}));
    EXPECT_TRUE(Globals::Changed);
    EXPECT_FALSE(sess->isDefault);
}

TEST_F(ValueDialogs, ATypedFractionReachesTheSegmentsAsTyped)
{
    // Brightness and Volume keep the number of the field's text, fraction and all (typed into
    // the focused field, which shows what is typed rather than its display format).
    Answer<BrightnessDialog>("", [](BrightnessDialog& d) {
        TypeInto(d.txtBrightness(), "50.7");
        EXPECT_EQ(d.txtBrightness()->Text(), QStringLiteral("50.7"));
        PressOK(d);
    });
    segtools::RunValueDialog(ValueKind::Brightness, All());
    EXPECT_EQ(Brightness(), (QList<double>{50.7, 50.7, 50.7, 50.7, 50.7}));

    Answer<VolumeDialog>("", [](VolumeDialog& d) {
        TypeInto(d.txtVolume(), "99.95");
        PressOK(d);
    });
    segtools::RunValueDialog(ValueKind::Volume, All());
    for (const auto& seg : sess->segs)
        EXPECT_EQ(seg->Volume(), 99.95);
}

TEST_F(ValueDialogs, FieldsClampAsTheyAreTyped)
{
    Answer<VolumeDialog>("150", [](VolumeDialog& d) {
        EXPECT_EQ(d.txtVolume()->Text(), QStringLiteral("100"));
        d.Close();
    });
    segtools::RunValueDialog(ValueKind::Volume, All());
    // A shown frequency field with the focus, as the user types into it (an unfocused field
    // shows its display format).
    FrequencyDialog d;
    d.Show();
    d.activateWindow();
    d.txtFreq()->Widget()->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClicks(d.txtFreq()->Widget(), QStringLiteral("70"));
    EXPECT_EQ(d.txtFreq()->Text(), QStringLiteral("65"));
    // The limit stands while more digits are typed.
    QTest::keyClicks(d.txtFreq()->Widget(), QStringLiteral("8"));
    EXPECT_EQ(d.txtFreq()->Text(), QStringLiteral("65"));
    // A stand-in for a text that is no number is selected: the next digit replaces it.
    d.txtFreq()->LineEdit()->selectAll();
    QTest::keyClicks(d.txtFreq()->Widget(), QStringLiteral("!"));
    EXPECT_EQ(d.txtFreq()->Text(), QStringLiteral("0.01"));
    QTest::keyClicks(d.txtFreq()->Widget(), QStringLiteral("8"));
    EXPECT_EQ(d.txtFreq()->Text(), QStringLiteral("8"));
    // Emptying the field puts 0.01 in at once.
    d.txtFreq()->SetText(QString());
    EXPECT_EQ(d.txtFreq()->Text(), QStringLiteral("0.01"));
    d.Close();
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(ValueDialogs, EmptyFieldAsksForAValueAndKeepsTheDialogOpen)
{
    Answer<VolumeDialog>("", [](VolumeDialog& d) {
        fw::DialogScript::ClearRecords();
        PressOK(d);
        EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("You must set a volume value"));
        EXPECT_FALSE(d.IsClosed());
        d.CancelButton()->Push();
    });
    segtools::RunValueDialog(ValueKind::Volume, All());
    EXPECT_FALSE(Globals::Changed);
    EXPECT_EQ(GridFills(), 0);   // off the Grid page nothing is rebuilt
}

TEST_F(ValueDialogs, FrequencyBelowTheFloorIsShownAndApplied)
{
    Answer<FrequencyDialog>("0.005", [](FrequencyDialog& d) {
        PressOK(d);
        EXPECT_EQ(d.txtFreq()->Text(), QStringLiteral("0.01"));
    });
    segtools::RunValueDialog(ValueKind::Frequency, {sess->segs[1]});
    EXPECT_DOUBLE_EQ(sess->segs[1]->Frequency(), 0.01);
    EXPECT_DOUBLE_EQ(sess->segs[0]->Frequency(), 10);
    EXPECT_EQ(w.freqInfoRuns, 1);   // the frequency summary follows
}

TEST_F(ValueDialogs, GridRebuildsFollowThePageAndTheDialog)
{
    struct Case { ValueKind kind; bool ok; int page; int fills; bool flag; };
    const Case cases[] = {
        // Brightness and Volume: the close rebuilds a shown grid however it closes.
        {ValueKind::Brightness, true, 3, 1, false},
        {ValueKind::Brightness, false, 3, 1, false},
        {ValueKind::Volume, false, 3, 1, false},
        // Frequency: OK rebuilds it, Cancel leaves it.
        {ValueKind::Frequency, true, 3, 1, false},
        {ValueKind::Frequency, false, 3, 0, false},
        // Off the Grid page a change only flags the grid.
        {ValueKind::Brightness, true, 0, 0, true},
        {ValueKind::Frequency, true, 0, 0, true},
        {ValueKind::Volume, false, 0, 0, false},
    };
    for (const Case& c : cases) {
        ShowPage(c.page);
        w.calls.clear();
        w.GridNeedsRefresh = false;
        fw::DialogScript::PushModal([&](QObject* window) {
            auto* d = dynamic_cast<ValueDialogBase*>(window);
            ASSERT_NE(d, nullptr);
            QTest::keyClicks(d->Field()->Widget(), QStringLiteral("9"));
            if (c.ok)
                PressOK(*d);
            else
                d->Close();   // the close box
        });
        segtools::RunValueDialog(c.kind, All());
        EXPECT_EQ(GridFills(), c.fills) << int(c.kind) << c.ok << c.page;
        EXPECT_EQ(w.GridNeedsRefresh, c.flag) << int(c.kind) << c.ok << c.page;
    }
}

TEST_F(ValueDialogs, ShowLocksDecidesWhetherLockedRowsAreSkipped)
{
    Globals::lstParamsChkd = {1, 3};
    for (bool on : {true, false}) {
        ShowLocks(on);
        Answer<BrightnessDialog>(on ? "1" : "2", [](BrightnessDialog& d) { PressOK(d); });
        segtools::RunValueDialog(ValueKind::Brightness, All());
    }
    EXPECT_EQ(Brightness(), (QList<double>{2, 2, 2, 2, 2}));
    ShowLocks(true);
    Answer<BrightnessDialog>("7", [](BrightnessDialog& d) { PressOK(d); });
    segtools::RunValueDialog(ValueKind::Brightness, All());
    EXPECT_EQ(Brightness(), (QList<double>{7, 2, 7, 2, 7}));
}

TEST_F(ValueDialogs, ClosingClearsOnlyTheVariableThatNamesIt)
{
    VolumeDialog other;
    Globals::wVolumeDialog = &other;
    {
        VolumeDialog d;
        d.Show();
        d.Close();
    }
    EXPECT_EQ(Globals::wVolumeDialog, &other);
    Globals::wVolumeDialog = nullptr;
}
