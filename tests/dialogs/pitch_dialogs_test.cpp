// Set Depth, Set Pitch, Pitch by Band and the sound multiplier, run as their commands run
// them and answered by the dialog script with real key presses and clicks.
#include "dialogs/PitchDialogs.h"
#include "dialogs/DialogFixture.h"

#include "framework_core/Dialogs.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the modal depth and pitch dialogs and checks what they write to the segments. Answer queues
// a function that receives the dialog once it opens, so it has to be called before the Run call
// that opens it, and each answer here ends by closing the window. What the open dialog shows is
// checked inside the lambda, the final result after the Run call. The session and the Globals are
// shared by all steps of a test, so flags are reset where a later step checks them again.
template <class D>
void Answer(std::function<void(D&)> then, bool* seen = nullptr)
{
    // The lambda copies then and the seen pointer, because it runs after Answer has returned; the
    // bool behind seen must still exist at that time. The dynamic_cast makes the test fail if
    // another kind of dialog opens.
    fw::DialogScript::PushModal([=](QObject* window) {
        auto* d = dynamic_cast<D*>(window);
        ASSERT_NE(d, nullptr);
        if (seen)
            *seen = true;
        then(*d);
    });
}


} // namespace

using PitchDialogs = DialogFixture;

TEST_F(PitchDialogs, DepthTypedValueAndItsCheckBoxes)
{
    for (const auto& s : sess->segs) {
        s->SetDepthLight(10);
        s->SetDepthSound(20);
    }
    // Checks inside a lambda that never runs would go unnoticed; seen shows that the dialog did
    // open.
    bool seen = false;
    Answer<DepthDialog>([](DepthDialog& d) {
        EXPECT_EQ(Globals::wDepth, &d);
        EXPECT_TRUE(d.chkLight()->Value());
        EXPECT_TRUE(d.chkSound()->Value());
        TypeInto(d.txtDepth(), "1z50");
        EXPECT_EQ(d.txtDepth()->Text(), QStringLiteral("100"));   // the letter swallowed, 150 held
        // Only the sound box stays checked, so the light depth keeps its 10 while the sound depth
        // becomes 100.
        d.chkLight()->SetValue(false);
        d.btnDepthOK()->Push();
        EXPECT_TRUE(d.IsClosed());
    }, &seen);
    segtools::RunDepthDialog(All());
    EXPECT_TRUE(seen);
    EXPECT_EQ(Globals::wDepth, nullptr);
    EXPECT_EQ(sess->segs[3]->DepthLight(), 10);
    EXPECT_EQ(sess->segs[3]->DepthSound(), 100);
    EXPECT_TRUE(Globals::Changed);
    EXPECT_FALSE(sess->isDefault);
    EXPECT_TRUE(w.GridNeedsRefresh);   // off the Grid page the grid is flagged

    // An empty field asks for a value and keeps the dialog open.
    Globals::Changed = false;
    Answer<DepthDialog>([](DepthDialog& d) {
        fw::DialogScript::ClearRecords();
        d.btnDepthOK()->Push();
        EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("You must set a depth value"));
        EXPECT_FALSE(d.IsClosed());
        // OK left the dialog open, so Cancel is needed to end it and let the Run call return.
        d.btnDepthCancel()->Push();
    });
    segtools::RunDepthDialog(All());
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(PitchDialogs, DepthKeepsATypedFraction)
{
    Answer<DepthDialog>([](DepthDialog& d) {
        TypeInto(d.txtDepth(), "50.7");
        EXPECT_EQ(d.txtDepth()->Text(), QStringLiteral("50.7"));
        d.btnDepthOK()->Push();
    });
    segtools::RunDepthDialog(All());
    for (const auto& s : sess->segs) {
        EXPECT_EQ(s->DepthLight(), 50.7);
        EXPECT_EQ(s->DepthSound(), 50.7);
    }
}

TEST_F(PitchDialogs, PitchFieldsClampAndOneFieldIsEnough)
{
    for (const auto& s : sess->segs) {
        s->SetPitchLeft(150);
        s->SetPitchRight(160);
    }
    Answer<PitchDialog>([](PitchDialog& d) {
        // 700 is held at 655. The left field stays empty, and an empty field leaves that side's
        // pitch as it was, here 150.
        TypeInto(d.txtRightPitchDIalog(), "7q00");
        EXPECT_EQ(d.txtRightPitchDIalog()->Text(), QStringLiteral("655"));
        EXPECT_EQ(d.txtLeftPitchDialog()->Text(), QString());
        d.btnPitchDialog()->Push();
    });
    segtools::RunPitchDialog({sess->segs[1], sess->segs[2]});
    EXPECT_EQ(sess->segs[1]->PitchRight(), 655);
    EXPECT_EQ(sess->segs[1]->PitchLeft(), 150);
    EXPECT_EQ(sess->segs[0]->PitchRight(), 160);
    // Both fields empty: OK closes and changes nothing.
    Globals::Changed = false;
    Answer<PitchDialog>([](PitchDialog& d) {
        d.btnPitchDialog()->Push();
        EXPECT_TRUE(d.IsClosed());
    });
    segtools::RunPitchDialog(All());
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(PitchDialogs, PitchByBandStopsBeforeWritingWhenANeededFieldIsEmpty)
{
    const double freqs[] = {10, 5, 20, 10, 10};
    for (size_t i = 0; i < sess->segs.size(); ++i) {
        sess->segs[i]->SetFrequency(freqs[i]);
        sess->segs[i]->SetPitchLeft(150);
        sess->segs[i]->SetPitchRight(150);
    }
    Answer<PitchDialogByBand>([](PitchDialogByBand& d) {
        EXPECT_EQ(d.txtAlpha()->Text(), QStringLiteral("174.61"));
        // A field can be empty only by other means than typing: emptying it gives "100".
        d.txtTheta()->SetText(QString());
        EXPECT_EQ(d.txtTheta()->Text(), QStringLiteral("100"));
        // The rule would put 100 back at once, so it is detached while the field is emptied and
        // then restored for the typing further down.
        const auto rule = d.txtTheta()->OnTextChange;
        d.txtTheta()->OnTextChange = nullptr;
        d.txtTheta()->SetText(QString());
        d.txtTheta()->OnTextChange = rule;
        fw::DialogScript::ClearRecords();
        d.btnPitchDialog()->Push();
        EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("All values must be filled in"));
        EXPECT_FALSE(d.IsClosed());
        // Segment 0 is at 10 Hz and its alpha field is filled; it is segment 1, at 5 Hz, that
        // lacks its theta value. An unchanged segment 0 shows that the fields are checked before
        // the first write.
        EXPECT_EQ(Globals::sess->segs[0]->PitchLeft(), 150);   // nothing written before the stop
        TypeInto(d.txtTheta(), "140");
        d.btnPitchDialog()->Push();
        EXPECT_TRUE(d.IsClosed());
    });
    segtools::RunPitchByBandDialog(All());
    EXPECT_EQ(sess->segs[0]->PitchLeft(), 174.61);
    EXPECT_EQ(sess->segs[1]->PitchRight(), 140);
    EXPECT_EQ(sess->segs[2]->PitchLeft(), 196);
    EXPECT_TRUE(Globals::Changed);
}

TEST_F(PitchDialogs, MultiplierButtonsCursorAndHelpText)
{
    QStringList help;
    // The writer holds a reference to the local help list, so it has to be taken out again before
    // the test ends.
    segtools::SetHelpWriter([&](const QString& t) { help << t; });
    for (const auto& s : sess->segs) {
        s->SetPitchLeft(200);
        s->SetPitchRight(200);
    }
    Answer<SoundMultiplier>([&](SoundMultiplier& d) {
        EXPECT_EQ(d.bvlPitchMulti(3)->Caption(), QStringLiteral("32x"));
        d.bvlPitchMulti_MouseEnter(3);
        EXPECT_EQ(d.bvlPitchMulti(3)->MouseCursor(), fw::Cursor::Finger);
        ASSERT_EQ(help.size(), 1);
        EXPECT_EQ(help.last(), QStringLiteral("Click to set the Pitch to 32 times the value of the Frequency."));
        d.bvlPitchMulti_MouseExit(3);
        EXPECT_EQ(d.bvlPitchMulti(3)->MouseCursor(), fw::Cursor::Standard);
        EXPECT_EQ(help.size(), 1);   // the text stays

        fw::DialogScript::ClearRecords();
        d.btnPitchDialog()->Push();
        EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("You must select a multiplier button."));
        EXPECT_FALSE(d.IsClosed());
        // Toggles: 10x and 32x both down, the larger wins.
        d.bvlPitchMulti(1)->Push();
        d.bvlPitchMulti(3)->Push();
        EXPECT_TRUE(d.bvlPitchMulti(1)->Value());
        EXPECT_TRUE(d.bvlPitchMulti(3)->Value());
        d.bvlPitchMulti(3)->Push();   // up again
        d.btnPitchDialog()->Push();
    });
    segtools::RunSoundMultiplierDialog(All());
    segtools::SetHelpWriter({});
    // Only 10x is still down at OK, and 10 times the segment's 10 Hz gives 100.
    EXPECT_EQ(sess->segs[0]->PitchLeft(), 100);
    EXPECT_EQ(w.freqInfoRuns, 0);
}

TEST_F(PitchDialogs, EveryCloseRebuildsAShownGridOnce)
{
    // run opens a dialog and close answers it. The static_casts aren't checked at run time, so
    // each close must name the class that its run opens, or a base of it.
    struct Case { const char* name; std::function<void()> run; std::function<void(QObject*)> close; };
    auto closeBox = [](QObject* o) { static_cast<fw::Window*>(o)->Close(); };
    const Case cases[] = {
        {"depth cancel", [&] { segtools::RunDepthDialog(All()); },
         [](QObject* o) { static_cast<DepthDialog*>(o)->btnDepthCancel()->Push(); }},
        {"depth ok", [&] { segtools::RunDepthDialog(All()); },
         [](QObject* o) {
             auto* d = static_cast<DepthDialog*>(o);
             TypeInto(d->txtDepth(), "5");
             d->btnDepthOK()->Push();
         }},
        {"pitch close box", [&] { segtools::RunPitchDialog(All()); }, closeBox},
        {"band ok", [&] { segtools::RunPitchByBandDialog(All()); },
         [](QObject* o) { static_cast<PitchDialogByBand*>(o)->btnPitchDialog()->Push(); }},
        {"multiplier cancel", [&] { segtools::RunSoundMultiplierDialog(All()); },
         [](QObject* o) { static_cast<SoundMultiplier*>(o)->btnPitchClose()->Push(); }},
    };
    for (const Case& c : cases) {
        for (int page : {3, 2}) {
            ShowPage(page);
            // Cleared after ShowPage, so that the count covers only the dialog. Page 3 shows the
            // grid and expects exactly one fill, even after a cancel; page 2 expects none.
            w.calls.clear();
            w.GridNeedsRefresh = false;
            fw::DialogScript::PushModal(c.close);
            c.run();
            EXPECT_EQ(GridFills(), page == 3 ? 1 : 0) << c.name << " page " << page;
        }
    }
}
