// The equalizer display: its drawing, its timer, and the parked audio device controls.
#include "mainwindow/preview/Equalizer.h"

#include "mainwindow/form/SessionWindow.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/MoviePlayer.h"
#include "framework_ui/Picture.h"

#include <algorithm>

namespace preview {
namespace {

const QColor kMeterLit(0, 0, 255);
const QColor kMeterUnlit(240, 245, 247);

void MeterColumn(fw::Graphics& g, int x, int width, int level)
{
    const int h = g.Height();
    const int y = int(h - std::clamp(level, 0, 255) / 255.0 * h);
    g.ForeColor = kMeterUnlit;
    g.FillRect(x, 0, width, y);
    g.ForeColor = kMeterLit;
    g.FillRect(x, y, width, h - y);
}

} // namespace

QColor BandColour(int band) { return QColor(std::min(255, int(128 + band * 128.0 / 7.0)), 0, 0); }

void DrawEqualizerBars(fw::Graphics& g, const QByteArray& levels)
{
    const int w = g.Width() / kEqualizerBands;
    for (int i = 0; i < kEqualizerBands && i < levels.size(); ++i) {
        const int h = int(quint8(levels.at(i)) * g.Height() / 256);
        g.ForeColor = BandColour(i);
        g.FillRect(w * i, g.Height() - h, w - 3, h);
    }
}

void DrawLevelMeter(fw::Graphics& g, int count, int left, int right)
{
    switch (count) {
    case 0:
        g.ClearRect(0, 0, g.Width(), g.Height());
        break;
    case 1:
        MeterColumn(g, 0, g.Width(), left);
        break;
    case 2: {
        const int half = g.Width() / 2;
        MeterColumn(g, 0, half, left);
        MeterColumn(g, half, half, right);
        break;
    }
    default:
        break;
    }
}

} // namespace preview

// ---- the window's side ----
// The player reads no band levels or meters: it has no sound-track services, so the display
// stays hidden and its timer never runs. A reading gives nothing and leaves the meter at 0.

int SessionWindow::InitSoundEqualizerBands() { return -1; }

QByteArray SessionWindow::GetSoundEqualizerBandLevels(int)
{
    meterRight = 0;
    meterLeft = 0;
    meterCount = 0;
    return QByteArray();
}

void SessionWindow::UpdateEqualizer()
{
    const QByteArray levels = GetSoundEqualizerBandLevels(preview::kEqualizerBands);
    DrawEqualizer(levels, meterCount, meterLeft, meterRight);
}

void SessionWindow::DrawEqualizer(const QByteArray& levels, int count, int left, int right)
{
    meterCount = count;
    meterLeft = left;
    meterRight = right;
    if (!levels.isNull()) {
        // The bars go into a new picture of the canvas's size, put down in one step; without
        // levels the canvas keeps its last picture.
        fw::Canvas* bars = cnvEqualizer();
        auto pic = std::make_shared<fw::Picture>(bars->Width(), bars->Height(), 32);
        preview::DrawEqualizerBars(pic->Graphics(), levels);
        equalizerBars = pic;
        bars->Refresh(false);
    }
    Canvas2()->Refresh(false);
}

bool SessionWindow::EqualizerTimer_Action(fw::Control*, FormEvent&)
{
    UpdateEqualizer();
    return false;
}

bool SessionWindow::cnvEqualizer_Open(fw::Control* c, FormEvent&)
{
    c->SetVisible(false);
    if (auto* canvas = dynamic_cast<fw::Canvas*>(c))
        canvas->OnPaint = [this](fw::Graphics& g, const QList<QRect>&) {
            if (equalizerBars)
                g.DrawPicture(equalizerBars, 0, 0);
        };
    return false;
}

bool SessionWindow::Canvas2_Open(fw::Control* c, FormEvent&)
{
    c->SetVisible(false);
    if (auto* canvas = dynamic_cast<fw::Canvas*>(c))
        canvas->OnPaint = [this](fw::Graphics& g, const QList<QRect>&) {
            preview::DrawLevelMeter(g, meterCount, meterLeft, meterRight);
        };
    return false;
}

// The parked audio device controls lie outside the window and are never reached; they act as
// the player's device choice would.

bool SessionWindow::bvlAudioDev_Action(fw::Control*, FormEvent&)
{
    // The system offers no list of sound output components to search: show the Audio page.
    TabPanel1()->SetValue(5);
    return false;
}

bool SessionWindow::cmbAudioMenu_Change(fw::Control*, FormEvent&) { return false; }

bool SessionWindow::btnSetAudioDevice_Action(fw::Control*, FormEvent&)
{
    if (cmbAudioMenu()->ListIndex() < 0)
        return false;
    fw::MoviePlayer* mp = MoviePlayer1();
    mp->Stop();
    // No equalizer on this system: straight to the volume and the start.
    const int v = sldVolume()->Value();
    mp->SetVolume(v == 0 ? 205 : v);
    mp->Play();
    return false;
}
