// The Audio page's output controls as a user meets them, with a stand-in back end: Mute and
// the volume slider give the player what the page shows, Fade Out stays for the next song
// after a fade, and the seek bar moves the song only by its thumb, silent while it is held.
#include "shell/Preferences.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "kits/Graffiti.h"
#include "support/TestSupport.h"
#include "PlayerFixture.h"
#include "support/BackgroundSettled.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using fw::Timer;
using SW = SessionWindow;

namespace {

// A click as the pointer gives it; a start it asks for has looked at its file once it returns.
void ClickSettled(fw::Control* c)
{
    userinput::Click(c);
    testsupport::BackgroundSettled();
}

// A double click on a playlist row as the pointer gives it.
void DoubleClickRow(fw::Listbox* list, int row)
{
    const QPoint at = list->CellRect(row, 0).center();
    QTest::mouseClick(list->Widget(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->Widget(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->Widget(), Qt::LeftButton, {}, at);
    testsupport::BackgroundSettled();   // the start looks at the file off the main thread
}

// The seek bar under the pointer: a press, moves with the button down, the release.
struct Pointer {
    fw::GraffitiSlider* bar;
    QWidget* wid() const { return bar->Widget(); }
    int y() const { return wid()->height() / 2; }
    void Press(int x) const { QTest::mousePress(wid(), Qt::LeftButton, {}, QPoint(x, y())); }
    void Move(int x) const
    {
        const QPointF to(x, y());
        QMouseEvent move(QEvent::MouseMove, to, wid()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(wid(), &move);
    }
    void Release(int x) const { QTest::mouseRelease(wid(), Qt::LeftButton, {}, QPoint(x, y())); }
};

} // namespace

class OutputControlsTest : public PlayerTest {
protected:
    void TearDown() override
    {
        Press(&SW::btnAudioStop_Action);
        w().audioPlayerVol = 0;
        PlayerTest::TearDown();
    }
    static fw::Control* Mute() { return w().FindControl("PushButton2"); }
    static int Stored() { return EasyPrefs::GetPrefNumber("Audio Player Volume", -1); }
    static void SliderKey(Qt::Key key) { QTest::keyClick(w().sldVolume()->Widget(), key); }
    // The long song playing, the seek bar over its 300 s as the clock's tick sets it.
    static Pointer PlayLongSong()
    {
        AddSongs({"long.wav", "a.wav"});
        ClickSettled(w().btnAudioPlay());
        EXPECT_TRUE(backend().playing);
        Press(&SW::AudioTimer1_Action);
        EXPECT_EQ(w().GraffitiSlider1()->Maximum(), 300);
        return Pointer{w().GraffitiSlider1()};
    }
};

TEST_F(OutputControlsTest, MuteThenTheSliderPlaysWhatThePageShows)
{
    AddSongs({"a.wav", "b.wav"});
    w().sldVolume()->SetValue(200);
    // Stopped: Mute, then the slider to its end; the remembered setting follows the slider.
    ClickSettled(Mute());
    EXPECT_EQ(w().sldVolume()->Value(), 0);
    EXPECT_EQ(w().lblAudioPlayerVolume()->Text(), "0");
    EXPECT_EQ(Stored(), 0);
    SliderKey(Qt::Key_End);
    ASSERT_EQ(w().sldVolume()->Value(), 256);
    EXPECT_EQ(w().lblAudioPlayerVolume()->Text(), "100");
    EXPECT_EQ(Stored(), 256);
    // A song started now plays at what the slider shows.
    DoubleClickRow(w().lstAudioPlaylist(), 1);
    ASSERT_TRUE(backend().playing);
    EXPECT_EQ(LoadedName(), "b.wav");
    EXPECT_EQ(backend().volume, 256);
    // Mute is still in force: its next press restores the volume from before it.
    ClickSettled(Mute());
    EXPECT_EQ(w().sldVolume()->Value(), 200);
    EXPECT_EQ(backend().volume, 200);
    EXPECT_EQ(Stored(), 200);
    // Muted with the slider at 0, a start raises the slider to 205 and plays there; Mute then
    // still gives back the 200 from before.
    ClickSettled(Mute());
    EXPECT_EQ(backend().volume, 0);
    DoubleClickRow(w().lstAudioPlaylist(), 0);
    EXPECT_EQ(LoadedName(), "a.wav");
    EXPECT_EQ(w().sldVolume()->Value(), 205);
    EXPECT_EQ(w().lblAudioPlayerVolume()->Text(), "80");
    EXPECT_EQ(backend().volume, 205);
    ClickSettled(Mute());
    EXPECT_EQ(backend().volume, 200);
    EXPECT_EQ(w().sldVolume()->Value(), 200);
}

TEST_F(OutputControlsTest, TheEndOfAFadeLeavesFadeOutForTheNextSong)
{
    // A fade from 3 ends on its fourth tick, long before the 300 s song's end.
    AddSongs({"long.wav", "a.wav"});
    w().sldVolume()->SetValue(3);
    ClickSettled(w().btnAudioPlay());
    ASSERT_TRUE(w().btnAudioFadeOut()->Enabled());
    ClickSettled(w().btnAudioFadeOut());
    ASSERT_TRUE(testsupport::waitUntil([] { return w().AudioTimer3()->Mode() == Timer::ModeOff; }, 20000));
    EXPECT_FALSE(backend().playing);
    EXPECT_FALSE(w().btnAudioPause()->Enabled());
    EXPECT_FALSE(w().btnAudioStop()->Enabled());
    EXPECT_TRUE(w().btnAudioFadeOut()->Enabled());
    // At the faded song's end the chain starts the next one, at 80 %, and it can be faded.
    backend().position = 300;
    Press(&SW::AudioTrackTimer_Action);
    ASSERT_EQ(LoadedName(), "a.wav");
    ASSERT_EQ(backend().volume, 205);
    ClickSettled(w().btnAudioFadeOut());
    EXPECT_EQ(w().AudioTimer3()->Mode(), Timer::ModeMultiple);
    EXPECT_TRUE(testsupport::waitUntil([] { return backend().volume < 205; }, 20000));
}

TEST_F(OutputControlsTest, TheThumbHeldStillKeepsTheSongSilentAtItsSecond)
{
    w().sldVolume()->SetValue(200);
    const Pointer p = PlayLongSong();
    // The thumb dragged to x = 70 of the 141-pixel bar: second 148 (70 / 141 x 300 = 148.9).
    p.Press(p.bar->ThumbCentre(p.bar->Value()));
    p.Move(70);
    EXPECT_EQ(p.bar->Value(), 148);
    EXPECT_DOUBLE_EQ(backend().position, 148);
    EXPECT_EQ(backend().volume, 0);
    EXPECT_EQ(w().AudioTrackTimer()->Period(), 152000);
    // Held there while the song runs on: with no pointer event at all the song goes back to
    // the second under the thumb, and stays silent.
    for (int i = 0; i < 3; ++i) {
        backend().position = 148.6;
        ASSERT_TRUE(testsupport::waitUntil([] { return backend().position == 148; }, 10000)) << i;
        EXPECT_EQ(backend().volume, 0);
    }
    // The release gives the sound back, at the slider's volume.
    p.Release(70);
    EXPECT_EQ(backend().volume, 200);
    EXPECT_FALSE(p.bar->IsDragging());
}

TEST_F(OutputControlsTest, AClickOnTheSeekBarsTrackLeavesTheSongWhereItIs)
{
    w().sldVolume()->SetValue(200);
    const Pointer p = PlayLongSong();
    backend().position = 20.5;
    Press(&SW::AudioTimer1_Action);
    ASSERT_EQ(p.bar->Value(), 20);
    for (int x : {p.bar->XOfValue(250), p.bar->XOfValue(150), 136}) {
        p.Press(x);
        p.Release(x);
        EXPECT_EQ(p.bar->Value(), 20) << x;
        EXPECT_DOUBLE_EQ(backend().position, 20.5) << x;
        EXPECT_EQ(backend().volume, 200) << x;
        EXPECT_TRUE(backend().playing);
    }
}

TEST_F(OutputControlsTest, ASeekWhileMutedEndsAtTheSlidersVolume)
{
    w().sldVolume()->SetValue(200);
    const Pointer p = PlayLongSong();
    ClickSettled(Mute());
    ASSERT_EQ(backend().volume, 0);
    SliderKey(Qt::Key_End);
    ASSERT_EQ(backend().volume, 256);
    p.Press(p.bar->ThumbCentre(p.bar->Value()));
    p.Move(p.bar->XOfValue(100));
    EXPECT_EQ(backend().volume, 0);
    EXPECT_DOUBLE_EQ(backend().position, 100);
    p.Release(p.bar->XOfValue(100));
    EXPECT_EQ(backend().volume, 256);   // what the page shows, muted or not
    ClickSettled(Mute());
    EXPECT_EQ(backend().volume, 200);
}
