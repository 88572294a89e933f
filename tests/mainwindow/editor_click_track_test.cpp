// Play and Stop of the tap tempo's click track and metronome, through the mixer's recording
// output: captions, the undo pause, the two kinds of playback and the stops that mix them, a
// tempo of 0, and no output device.
#include "EditorFixture.h"

#include "framework_core/Thread.h"
#include "kits/TheBigUndo.h"
#include "plugins/Mixer.h"
#include "plugins/Sound.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cmath>

namespace {

class ClickTrack : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        UseDistinct();
        log = std::make_shared<plugins::RecordingOutput::Log>();
        plugins::Mixer::SetOutputFactory([this] { return std::make_unique<plugins::RecordingOutput>(log, refuse); });
        fw::TheBigUndo::ResumeUndoChecking();
        fw::DialogScript::ClearRecords();
        w().btnTapTempoPlay()->SetEnabled(true);
    }
    void TearDown() override
    {
        if (w().btnTapTempoPlay()->Caption() != "Play")
            Press();
        fw::Keyboard::Reset();
        plugins::Mixer::SetOutputFactory({});
        EditorTest::TearDown();
    }
    void Press(bool alt = false, bool shift = false)
    {
        fw::Keyboard::SetAltKey(alt);
        fw::Keyboard::SetShiftKey(shift);
        FormEvent e;
        w().btnTapTempoPlay_Action(w().btnTapTempoPlay(), e);
        fw::Keyboard::Reset();
    }
    QString Caption() { return w().btnTapTempoPlay()->Caption(); }
    fw::Timer* Metronome() { return w().MetronomeTimer(); }
    long long Started() { return plugins::Mixer::Shared()->VoicesStarted(); }
    bool Idle()
    {
        return Caption() == "Play" && !w().playSwitch && !w().notePly && !w().Thread1()->IsRunning()
            && Metronome()->Mode() == fw::Timer::ModeOff && !fw::TheBigUndo::IsPaused()
            && !plugins::Mixer::Shared()->IsOpen() && !log->open;
    }
    bool Heard()
    {
        plugins::Mixer::Shared()->WaitSilent(2000);
        return std::any_of(log->frames.begin(), log->frames.end(), [](float x) { return std::fabs(x) > 0.01f; });
    }

    std::shared_ptr<plugins::RecordingOutput::Log> log;
    QString refuse;
};

} // namespace

TEST_F(ClickTrack, PlayClicksOncePerBeatUntilAnyStop)
{
    // Stop ends the click track whether or not a modifier is held.
    for (bool shiftStop : {false, true}) {
        w().tmpo = 600;   // 100 ms beats
        const long long before = Started();
        Press();
        EXPECT_EQ(Caption(), "Stop");
        ASSERT_TRUE(w().notePly);
        EXPECT_EQ(w().notePly->Instrument, 116);
        EXPECT_TRUE(w().playSwitch);
        EXPECT_TRUE(fw::TheBigUndo::IsPaused());
        EXPECT_EQ(w().Thread1()->Priority, 10);
        // The first click sounds at once, the next a beat later.
        ASSERT_TRUE(testsupport::waitUntil([&] { return Started() >= before + 2; }, 5000));
        EXPECT_TRUE(Heard());
        Press(false, shiftStop);
        EXPECT_TRUE(Idle()) << "stop with shift " << shiftStop;
        const long long after = Started();
        fw::DoEvents(250);
        EXPECT_EQ(Started(), after);
    }
}

TEST_F(ClickTrack, AltOrShiftPlaysTheClickSoundOnTheMetronomeTimer)
{
    struct Case { bool alt, shift, stopAlt; };
    for (const Case c : {Case{true, false, true}, Case{false, true, false}}) {
        w().tmpo = 120;
        Press(c.alt, c.shift);
        EXPECT_EQ(Caption(), "Stop");
        EXPECT_FALSE(w().notePly);
        EXPECT_FALSE(w().Thread1()->IsRunning());
        EXPECT_EQ(Metronome()->Mode(), fw::Timer::ModeMultiple);
        EXPECT_EQ(Metronome()->Period(), 500);
        ASSERT_TRUE(w().MetroSound);
        EXPECT_NEAR(w().MetroSound->Seconds(), 0.06, 0.001);   // the embedded rim shot
        // Each tick plays a fresh copy, so two clicks are two voices.
        const long long before = Started();
        FormEvent e;
        w().MetronomeTimer_Action(nullptr, e);
        w().MetronomeTimer_Action(nullptr, e);
        EXPECT_EQ(Started(), before + 2);
        EXPECT_TRUE(Heard());
        // A stop without the modifier ends the metronome too.
        Press(c.stopAlt);
        EXPECT_TRUE(Idle());
        EXPECT_TRUE(w().MetroSound);   // kept for the next start
        w().MetronomeTimer_Action(nullptr, e);
        EXPECT_EQ(Started(), before + 2);
    }
}

TEST_F(ClickTrack, BeatsComeNoCloserThanTwentyMilliseconds)
{
    w().tmpo = 6000;   // 10 ms
    Press(true);
    EXPECT_EQ(Metronome()->Period(), 20);
    Press(true);
    EXPECT_TRUE(Idle());
}

TEST_F(ClickTrack, ATempoOfZeroOrBelowStartsNothing)
{
    for (double tempo : {0.0, -3.0})
        for (bool alt : {false, true}) {
            w().tmpo = tempo;
            Press(alt);
            EXPECT_TRUE(Idle()) << tempo << " " << alt;
            EXPECT_EQ(log->opens, 0);
            EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
        }
}

TEST_F(ClickTrack, NoOutputDeviceSaysSoAndPlaysNothing)
{
    refuse = "Device unavailable";
    for (bool alt : {false, true}) {
        fw::DialogScript::ClearRecords();
        w().tmpo = 120;
        Press(alt);
        EXPECT_EQ(fw::DialogScript::LastText(),
                  "No audio output device is available for the click track.\n\nDevice unavailable");
        EXPECT_TRUE(Idle());
        EXPECT_FALSE(w().Thread1()->IsRunning());
    }
}
