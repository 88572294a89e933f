// The equalizer display's drawing from given band levels and meter readings, and the window's
// side: both canvases hidden, the timer never started, a redraw of given readings.
#include "mainwindow/preview/Equalizer.h"
#include "PlayerFixture.h"

#include "framework_ui/Canvas.h"
#include "framework_ui/GraphicsRecording.h"

TEST(Equalizer, BarsStandOnTheBottomEdgeByLevel)
{
    fw::RecordingGraphics g(45, 15);
    preview::DrawEqualizerBars(g, QByteArray("\xFF\x80\x00\x01\x40\xC0\xFE\xFF", 8));
    EXPECT_EQ(g.Lines(), (QStringList{
                             "FillRect 0 1 2 14 color=#800000",    // 255: 14 pixels
                             "FillRect 5 8 2 7 color=#920000",     // 128: 7
                             "FillRect 10 15 2 0 color=#a40000",   // 0: none
                             "FillRect 15 15 2 0 color=#b60000",   // 1: under a pixel
                             "FillRect 20 12 2 3 color=#c90000",
                             "FillRect 25 4 2 11 color=#db0000",
                             "FillRect 30 1 2 14 color=#ed0000",
                             "FillRect 35 1 2 14 color=#ff0000",   // the last band is full red
                         }));
}

TEST(Equalizer, MeterOfNoneOneAndTwoChannels)
{
    struct Case { int count, left, right; QStringList lines; };
    const QList<Case> cases = {
        {0, 200, 200, {"ClearRect 0 0 5 15"}},
        {1, 255, 0, {"FillRect 0 0 5 0 color=#f0f5f7", "FillRect 0 0 5 15 color=#0000ff"}},
        {1, 0, 255, {"FillRect 0 0 5 15 color=#f0f5f7", "FillRect 0 15 5 0 color=#0000ff"}},
        // Two columns of 2 pixels; the fifth column is left alone.
        {2, 128, 51, {"FillRect 0 0 2 7 color=#f0f5f7", "FillRect 0 7 2 8 color=#0000ff",
                      "FillRect 2 0 2 12 color=#f0f5f7", "FillRect 2 12 2 3 color=#0000ff"}},
        {3, 255, 255, {}},
    };
    for (const Case& c : cases) {
        fw::RecordingGraphics g(5, 15);
        preview::DrawLevelMeter(g, c.count, c.left, c.right);
        EXPECT_EQ(g.Lines(), c.lines) << c.count << " " << c.left;
    }
}

TEST_F(PlayerTest, TheEqualizerStaysHiddenAndDrawsGivenReadings)
{
    fw::Canvas* bars = w().cnvEqualizer();
    fw::Canvas* meter = w().Canvas2();
    EXPECT_FALSE(bars->Visible());
    EXPECT_FALSE(meter->Visible());
    EXPECT_EQ(w().InitSoundEqualizerBands(), -1);
    AddSongs({"a.wav"});
    Press(&SessionWindow::btnAudioPlay_Action);
    EXPECT_EQ(w().EqualizerTimer()->Mode(), fw::Timer::ModeOff);
    EXPECT_FALSE(bars->Visible());

    w().DrawEqualizer(QByteArray(8, char(0xFF)), 2, 255, 0);
    fw::RecordingGraphics g(45, 15), m(5, 15);
    bars->PaintInto(g);
    meter->PaintInto(m);
    EXPECT_EQ(g.LinesOf("DrawPicture"), QStringList{"DrawPicture 45x15 0 0"});
    EXPECT_EQ(m.Lines(), (QStringList{"FillRect 0 0 2 0 color=#f0f5f7", "FillRect 0 0 2 15 color=#0000ff",
                                      "FillRect 2 0 2 15 color=#f0f5f7", "FillRect 2 15 2 0 color=#0000ff"}));
    // The player reads nothing: the bars keep their picture, the meter clears.
    FormEvent e;
    w().EqualizerTimer_Action(nullptr, e);
    fw::RecordingGraphics g2(45, 15), m2(5, 15);
    bars->PaintInto(g2);
    meter->PaintInto(m2);
    EXPECT_EQ(g2.LinesOf("DrawPicture"), QStringList{"DrawPicture 45x15 0 0"});
    EXPECT_EQ(m2.Lines(), QStringList{"ClearRect 0 0 5 15"});
    Press(&SessionWindow::btnAudioStop_Action);
}
