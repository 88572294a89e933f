// The Audio page's clockwork: the player clock, the song-end timer and the playlist advance,
// the fade-out ramp, and the movie player's Play and Stop events.
#include "dialogs/AudacityLabel.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/player/PlayerTexts.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/MoviePlayer.h"

#include <cmath>
#include <utility>

namespace {

int WholePercent(double part, double whole)
{
    if (!(whole > 0) || !std::isfinite(part))
        return 0;
    return int(std::clamp(part / whole * 100.0, 0.0, 1.0e6));
}

int Whole(double v) { return std::isfinite(v) ? int(std::clamp(v, -2.0e9, 2.0e9)) : 0; }

// How far short of its length a playing song may stand and count as at its end (the last
// position a decoder reports can fall a few milliseconds short of the file's length).
constexpr double kEndSlack = 0.02;

// A song at its length that still plays: the output holds the last of it, and the player's end
// event comes once the last of it has been handed on. The song-end timer looks again in turns of
// 100 ms, at most 30 of them (an output that never tells the end no longer holds the playlist).
// The end event that a waiting timer sees arms it for the second after the end, in which the
// output plays what it still holds before the next song replaces its stream.
constexpr int kEndWaitMs = 100;
constexpr int kEndWaitTurns = 30;
constexpr int kAfterEndMs = 1000;

// The turns the song-end timer has waited at the end of the movie that plays (kept on the timer
// itself, for that movie only; every arming for a start sets it back to 0).
int EndWaits(const fw::Timer* t, const fw::Movie* m)
{
    return t->property("endWaitMovie").value<quintptr>() == quintptr(m) ? t->property("endWaits").toInt() : 0;
}

void SetEndWaits(fw::Timer* t, const fw::Movie* m, int n)
{
    t->setProperty("endWaitMovie", QVariant::fromValue(quintptr(m)));
    t->setProperty("endWaits", n);
}

} // namespace

bool SessionWindow::AudioTimer1_Action(fw::Control*, FormEvent&)
{
    audioPlaySecs += 1;
    fw::MoviePlayer* mp = MoviePlayer1();
    const double pos = mp->Position(), dur = mp->Duration();
    if (pos == dur)
        return false;
    AudioLabel1()->SetText(player::ClockText(std::ceil(pos)));
    AudioLabel2()->SetText(player::ClockText(audioPlaySecs));
    if (Globals::sess && !Globals::sess->isDefault) {
        const int n = Globals::sess->FindPlayPosition(pos);
        lblAudioSegDisplay()->SetText(QStringLiteral("Segment ") + QString::number(n));
        // The open label window follows: its row n - 1 is the label that starts segment n (the
        // first segment, of no label, and segments past the last label select none).
        if (Globals::wAudacityLabel) {
            fw::Listbox* labels = Globals::wAudacityLabel->lstAudacityLabels();
            const int row = n - 1;
            labels->SetListIndex(row >= 0 && row < labels->ListCount() ? row : -1);
        }
    }
    GraffitiRadialProgress1()->SetValue(SegmentedControl1()->SelectedIndex() == 0
                                            ? WholePercent(pos, dur)
                                            : WholePercent(audioPlaySecs, PlaylistLen));
    GraffitiSlider1()->SetMaximum(Whole(dur));
    GraffitiSlider1()->SetValue(Whole(pos));
    return false;
}

bool SessionWindow::AudioTrackTimer_Action(fw::Control*, FormEvent&)
{
    // While Loop is ticked the song repeats by itself and the playlist does not move on.
    if (chkLoopSong()->Value())
        return false;
    fw::MoviePlayer* mp = MoviePlayer1();
    // The timer counts from the start, the sound may have begun later (an output that starts
    // a stream at its next turn, a headset's latency): a song that still plays short of its
    // end has the rest of it first. A song that stopped (faded out, failed) is not waited for.
    if (mp->IsPlaying() && mp->GetMovie()) {
        fw::Timer* t = AudioTrackTimer();
        const fw::Movie* m = mp->GetMovie().get();
        const double left = mp->Duration() - mp->Position();
        if (std::isfinite(left) && left > kEndSlack) {
            SetEndWaits(t, m, std::max(EndWaits(t, m), 1));
            t->SetPeriod(int(std::clamp(left * 1000.0, 100.0, 2.0e9)));
            t->SetMode(fw::Timer::ModeSingle);
            return false;
        }
        if (const int waited = EndWaits(t, m); waited < kEndWaitTurns) {
            SetEndWaits(t, m, waited + 1);
            t->SetPeriod(kEndWaitMs);
            t->SetMode(fw::Timer::ModeSingle);
            return false;
        }
    }
    // A start asked for by hand waits for the look at its file: the playlist goes on from it
    // once it has started (its start arms the end anew), or from this song if it fails.
    if (audioStartPending) {
        audioEndWhilePending = true;
        return false;
    }
    fw::Listbox* list = lstAudioPlaylist();
    int first = -1;
    if (!chkShuffle()->Value()) {
        // The row after the first selected row; none selected, or the last, ends the playlist.
        first = list->ListIndex();
        if (first < 0)
            return false;
    }
    AdvancePlaylist(first, chkShuffle()->Value() ? int(ShuffleList.size()) : list->ListCount());
    return false;
}

// The candidates in play order: the rows after `after` (list order), or the shuffle entries
// from ShufflePosition on, at most `tries` of them. A row judged to hold no sound when it was
// added is passed over at once; the file of the row chosen is looked at off the main thread: one
// that no longer holds sound is passed over without a word too, the search going on behind it,
// and one that has gone ends the playlist with its message.
void SessionWindow::AdvancePlaylist(int after, int tries)
{
    fw::Listbox* list = lstAudioPlaylist();
    const bool shuffle = chkShuffle()->Value();
    int r = -1;
    for (int k = 0; k < tries; ++k) {
        int candidate = -1;
        if (shuffle) {
            if (ShufflePosition < 0 || ShufflePosition >= ShuffleList.size()) {
                AudioShuffle();   // the order has run out: a new one starts at its first entry
                ShufflePosition = 0;
            }
            candidate = ShuffleList.at(ShufflePosition);
        } else {
            candidate = after + 1 + k;
        }
        if (candidate < 0 || candidate >= list->ListCount())
            return;
        if (RowMovie(candidate) || list->RowTag(candidate).toString().isEmpty()) {
            r = candidate;
            tries -= k + 1;
            break;
        }
        if (shuffle)
            ++ShufflePosition;
    }
    if (r < 0)
        return;
    if (shuffle)
        ++ShufflePosition;   // names the entry that plays next
    StartSteps steps;
    // The advance is armed before the start, so a message the start shows (no output) never
    // holds the playlist: it goes on behind the box. A start that found no output (a device
    // held for a moment, a sound server restarting) does not end the playlist either: the
    // advance goes on, and the next song tries again at this one's end.
    steps.before = [this, r] {
        SetEndWaits(AudioTrackTimer(), nullptr, 0);
        audioAdvanceRow = r;
        AudioTimer2()->SetMode(fw::Timer::ModeSingle);
    };
    steps.noSound = [this, r, tries] { AdvancePlaylist(r, tries); };
    StartPlaylistSong(r, StartKind::LoopOnly, std::move(steps));   // a gone file: "Cannot find requested file."
}

bool SessionWindow::AudioTimer2_Action(fw::Control*, FormEvent&)
{
    fw::Listbox* list = lstAudioPlaylist();
    const int r = audioAdvanceRow;
    if (r < 0 || r >= list->ListCount())
        return false;
    list->SelectNone();
    list->SetSelected(r, true);
    btnPrevSong()->SetEnabled(r > 0);
    btnNextSong()->SetEnabled(r < list->ListCount() - 1);
    // Armed for the new song's whole length: it began a second ago, so the next step comes
    // about a second after its end. A song that has told its end or its error already (shorter
    // than its header said, or one that failed) is waited for no longer than that second.
    fw::MoviePlayer* mp = MoviePlayer1();
    const bool over = mp->GetMovie() && !mp->IsPlaying() && (mp->Failed() || mp->Position() >= mp->Duration());
    ArmSongEnd(over ? std::min(mp->Duration(), kAfterEndMs / 1000.0) : mp->Duration());
    return false;
}

void SessionWindow::StopPlayerForGood()
{
    audioStopForGood = true;
    MoviePlayer1()->Stop();
    audioStopForGood = false;
    // Only the ramp ends: the song-end timer (or the advance, within a song change) stays
    // armed, so the playlist goes on at the faded song's scheduled end.
    AudioTimer3()->SetMode(fw::Timer::ModeOff);
}

bool SessionWindow::AudioTimer3_Action(fw::Control*, FormEvent&)
{
    fw::MoviePlayer* mp = MoviePlayer1();
    if (audioCntr < 256 && mp->Volume() > 0) {
        const int v = mp->Volume() - 1;
        mp->SetVolume(v);
        lblAudioPlayerVolume()->SetText(QString::number(player::VolumePercent(v)));
        sldVolume()->SetValue(v);
        ++audioCntr;
        return false;
    }
    // The end of a fade stops the song; the next song still comes at the faded song's end, at
    // the start volume of a slider at 0. With Loop on, the stop starts the same song again from
    // its start, at the volume the fade left (0), as a song's end does.
    StopPlayerForGood();
    if (chkLoopSong()->Value() && mp->GetMovie()) {
        mp->SetPosition(0);
        mp->Play();
    }
    audioCntr = 0;
    audioSecs = 0;
    GraffitiSlider1()->SetValue(0);
    btnAudioStop()->SetEnabled(false);
    btnAudioPause()->SetEnabled(false);
    btnAudioPlay()->SetEnabled(true);
    cnvEqualizer()->SetVisible(false);
    Canvas2()->SetVisible(false);
    return false;
}

bool SessionWindow::MoviePlayer1_Play(fw::Control*, FormEvent&)
{
    if (!chkLoopSong()->Value())
        AudioTimer1()->SetMode(fw::Timer::ModeMultiple);
    btnAudioPlay()->SetEnabled(false);
    btnAudioPause()->SetEnabled(true);
    btnAudioStop()->SetEnabled(true);
    return false;
}

bool SessionWindow::MoviePlayer1_Stop(fw::Control*, FormEvent&)
{
    AudioTimer1()->SetMode(fw::Timer::ModeOff);
    fw::MoviePlayer* mp = MoviePlayer1();
    // Loop repeats a song that reached its end, never one that was paused or stopped.
    const bool atEnd = mp->GetMovie() && mp->Duration() > 0 && mp->Position() >= mp->Duration();
    if (chkLoopSong()->Value() && atEnd && !audioStopForGood) {
        mp->Play();
        return false;
    }
    // The song-end timer goes on a second after the end or the error the player told, whatever
    // the length the song was thought to have.
    fw::Timer* t = AudioTrackTimer();
    if ((atEnd || mp->Failed()) && t->Mode() == fw::Timer::ModeSingle) {
        t->SetPeriod(kAfterEndMs);
        t->SetMode(fw::Timer::ModeSingle);
    }
    btnAudioPlay()->SetEnabled(true);
    btnAudioPause()->SetEnabled(false);
    btnAudioStop()->SetEnabled(false);
    cnvEqualizer()->Refresh();
    return false;
}
