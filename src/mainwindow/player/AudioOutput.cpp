// The Audio page's output controls: the volume slider and its remembered setting, Mute, Fade
// Out, the seek bar, the progress display, the cover picture, and the help texts and pointer
// shapes of the page.
#include "shell/Preferences.h"
#include "codecs/ID3V2Reader.h"
#include "dialogs/AudacityLabel.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/player/AlbumArt.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "mainwindow/player/PlayerTexts.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/MoviePlayer.h"

#include <QToolTip>
#include <cmath>

namespace {

const QString kVolumeKey = QStringLiteral("Audio Player Volume");

int WholePercent(double part, double whole)
{
    if (!(whole > 0) || !std::isfinite(part) || !std::isfinite(whole))
        return 0;
    return int(std::clamp(part / whole * 100.0, 0.0, 1.0e6));
}

void Pointer(fw::Control* c, fw::Cursor shape)
{
    if (c)
        c->SetMouseCursor(shape);
}

void Help(const char* control)
{
    if (navigation::HelpWindowOpen())
        navigation::WriteHelp(player::AudioHelp(QString::fromLatin1(control)));
}

} // namespace

bool SessionWindow::sldVolume_Open(fw::Control*, FormEvent&)
{
    sldVolume()->SetValue(std::clamp(EasyPrefs::GetPrefNumber(kVolumeKey, 256), 0, 256));
    return false;
}

bool SessionWindow::sldVolume_ValueChanged(fw::Control*, FormEvent&)
{
    const int v = sldVolume()->Value();
    lblAudioPlayerVolume()->SetText(QString::number(player::VolumePercent(v)));
    const bool fading = AudioTimer3()->Mode() != fw::Timer::ModeOff;
    // Muted or not, the player plays at the slider's volume and the setting remembers it (Mute
    // itself puts the slider at 0, and keeps the volume to restore on its own); only a fade
    // keeps the player to itself, and the setting at the volume from before it.
    if (!fading) {
        MoviePlayer1()->SetVolume(v);
        EasyPrefs::SetPrefNumber(kVolumeKey, v);
    }
    return false;
}

bool SessionWindow::PushButton2_Action(fw::Control*, FormEvent&)
{
    if (!audioMuted) {
        audioPlayerVol = sldVolume()->Value();
        audioMuted = true;
        MoviePlayer1()->SetVolume(0);
        sldVolume()->SetValue(0);
    } else {
        audioMuted = false;
        const int v = audioPlayerVol != 0 ? audioPlayerVol : 256;
        MoviePlayer1()->SetVolume(v);
        sldVolume()->SetValue(v);
    }
    return false;
}

bool SessionWindow::btnAudioFadeOut_Action(fw::Control*, FormEvent&)
{
    audioCntr = 0;   // every fade counts its own steps
    AudioTimer3()->SetMode(fw::Timer::ModeMultiple);
    return false;
}

// ---- the seek bar ----

void SessionWindow::InstallSeekBar()
{
    // A double click in the label window moves the player of the main window (there is one)
    // to the label's start; a song end that was armed then comes at the song's new end.
    AudacityLabel::SetPlayerMover([](double seconds) {
        auto* w = dynamic_cast<SessionWindow*>(Globals::wnd);
        if (!w || !std::isfinite(seconds))
            return;
        fw::MoviePlayer* mp = w->MoviePlayer1();
        if (!mp->GetMovie())
            return;
        mp->SetPosition(std::clamp(seconds, 0.0, std::max(0.0, mp->Duration())));
        if (w->AudioTrackTimer()->Mode() != fw::Timer::ModeOff)
            w->ArmSongEnd(mp->Duration() - mp->Position());
    });
    fw::GraffitiSlider* bar = GraffitiSlider1();
    bar->OnThumbDragged = [this] { SeekDragged(); };
    bar->OnThumbReleased = [this] { SeekReleased(); };
    bar->OnMouseEnter = [this] {
        Pointer(GraffitiSlider1(), fw::Cursor::ResizeLeftRight);
        Help("GraffitiSlider1");
    };
    bar->OnMouseExit = [this] {
        Pointer(GraffitiSlider1(), fw::Cursor::Standard);
        QToolTip::hideText();
    };
}

void SessionWindow::SeekDragged()
{
    fw::MoviePlayer* mp = MoviePlayer1();
    if (!mp->GetMovie())
        return;
    const double value = GraffitiSlider1()->Value();
    if (mp->Position() != value) {
        mp->SetPosition(value);
        const double rest = (mp->Duration() - mp->Position()) * 1000.0;
        AudioTrackTimer()->SetPeriod(int(std::clamp(rest, 1.0, 2.0e9)));
        mp->SetVolume(0);
    }
}

void SessionWindow::SeekReleased()
{
    // The slider's own volume comes back, muted or not (a slider moved while muted plays at
    // its value), never one rounded through the percent label.
    MoviePlayer1()->SetVolume(sldVolume()->Value());
}

// ---- progress, cover ----

bool SessionWindow::SegmentedControl1_Action(fw::Control*, FormEvent& e)
{
    fw::MoviePlayer* mp = MoviePlayer1();
    GraffitiRadialProgress1()->SetValue(e.index == 0 ? WholePercent(mp->Position(), mp->Duration())
                                                     : WholePercent(audioPlaySecs, PlaylistLen));
    return false;
}

bool SessionWindow::cnvCoverArt_Paint(fw::Control*, FormEvent& e)
{
    if (!e.g || !mp3Tags)
        return false;
    const QImage& art = player::CachedAlbumArt(mp3Tags);
    if (!art.isNull())
        e.g->DrawImage(art, 0, 0, e.g->Width(), e.g->Height(), 0, 0, art.width(), art.height());
    return false;
}

// ---- the playlist's help text and selection ----

bool SessionWindow::lstAudioPlaylist_MouseEnter(fw::Control*, FormEvent&)
{
    Help("lstAudioPlaylist");
    return false;
}

bool SessionWindow::lstAudioPlaylist_MouseExit(fw::Control*, FormEvent&)
{
    lstAudioPlaylist()->SetSelectionType(0);
    return false;
}

