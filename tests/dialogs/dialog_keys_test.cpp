// The keyboard in the segment tools dialogs: Tab leaves the number field past its key filter
// and runs through the dialog's own order; Space presses the button the keyboard reached.
#include "dialogs/ValueDialogs.h"
#include "dialogs/DialogFixture.h"

#include "framework_core/Dialogs.h"
#include "framework_ui/TextControls.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

using segtools::ValueKind;

namespace {
void PressKey(int key, Qt::KeyboardModifiers mods = {})
{
    QWidget* f = QApplication::focusWidget();
    ASSERT_TRUE(f);
    QTest::keyClick(f, Qt::Key(key), mods);
}

// The dialog's controls the keyboard reaches from the field, in order, back to the field.
QList<fw::Control*> TabRound(ValueDialogBase& d)
{
    QList<fw::Control*> seen;
    for (int i = 0; i < 3; ++i) {
        PressKey(Qt::Key_Tab);
        for (fw::Control* c : {static_cast<fw::Control*>(d.Field()), static_cast<fw::Control*>(d.OkButton()),
                               static_cast<fw::Control*>(d.CancelButton())})
            if (c->HasFocus())
                seen << c;
    }
    return seen;
}
} // namespace

using DialogKeys = DialogFixture;

TEST_F(DialogKeys, BrightnessRunsFieldOkCancelAndSpaceOnOkApplies)
{
    bool seen = false;
    fw::DialogScript::PushModal([&](QObject* window) {
        auto* d = dynamic_cast<BrightnessDialog*>(window);
        ASSERT_NE(d, nullptr);
        seen = true;
        TypeInto(d->txtBrightness(), "42");
        EXPECT_EQ(TabRound(*d), (QList<fw::Control*>{d->OkButton(), d->CancelButton(), d->Field()}));
        PressKey(Qt::Key_Tab);
        ASSERT_TRUE(d->OkButton()->HasFocus());
        PressKey(Qt::Key_Space);
        EXPECT_TRUE(d->IsClosed());
    });
    segtools::RunValueDialog(ValueKind::Brightness, All());
    EXPECT_TRUE(seen);
    EXPECT_EQ(Brightness(), (QList<double>{42, 42, 42, 42, 42}));
}

TEST_F(DialogKeys, FrequencyRunsCancelOkFieldAndShiftTabGoesBack)
{
    bool seen = false;
    fw::DialogScript::PushModal([&](QObject* window) {
        auto* d = dynamic_cast<FrequencyDialog*>(window);
        ASSERT_NE(d, nullptr);
        seen = true;
        TypeInto(d->txtFreq(), "7");
        EXPECT_EQ(TabRound(*d), (QList<fw::Control*>{d->CancelButton(), d->OkButton(), d->Field()}));
        PressKey(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(d->OkButton()->HasFocus());
        EXPECT_EQ(d->txtFreq()->Text(), "7");
        d->CancelButton()->Push();
    });
    segtools::RunValueDialog(ValueKind::Frequency, All());
    EXPECT_TRUE(seen);
}
