// Starting, pausing and stopping songs, Previous and Next, Shuffle and Loop.
//
// The play order: ShuffleList always holds each row once, and ShufflePosition names the entry
// that plays next. Play from idle plays entry 0 and names 1; Next and the song-end timer play
// the named entry and move on; past the end a new order starts at 0. Previous always goes by
// the list.
#include "mainwindow/form/SessionWindow.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/MoviePlayer.h"

#include <cmath>
#include <utility>

namespace {

// The volume a song starts at: the slider's, muted or not (Mute acts through the slider, so a
// start while muted raises it from 0 to 205, and Mute still restores its own volume next).
int StartVolume(fw::Slider* slider)
{
    if (slider->Value() == 0)
        slider->SetValue(205);
    return slider->Value();
}

} // namespace

void SessionWindow::ArmSongEnd(double seconds)
{
    // While Loop is ticked the song repeats and the playlist does not move on; a song without
    // a length never arms the timer.
    fw::Timer* t = AudioTrackTimer();
    t->setProperty("endWaits", 0);   // a new arming has not yet waited at the song's end
    if (chkLoopSong()->Value() || !std::isfinite(seconds) || MoviePlayer1()->Duration() <= 0) {
        t->SetMode(fw::Timer::ModeOff);
        return;
    }
    const double ms = std::clamp(seconds * 1000.0, 1.0, 2.0e9);
    t->SetPeriod(int(ms));
    t->SetMode(fw::Timer::ModeSingle);
}

// A start plays the row's song as it was judged when it was added; its file is looked at again
// on a thread of its own (it may lie on a share that does not answer), and the start happens
// when that look tells the file is still what it was judged to be. Meanwhile the window goes on,
// and so does the song that plays. Only the latest start counts: a later start, Pause and Stop
// drop the one that waits, as does a row that no longer holds the song.
bool SessionWindow::StartPlaylistSong(int row, StartKind kind, StartSteps steps)
{
    fw::Listbox* list = lstAudioPlaylist();
    if (row < 0 || row >= list->ListCount())
        return false;
    const int serial = ++audioStartSerial;
    audioStartPending = false;
    const QString path = list->RowTag(row).toString();
    if (path.isEmpty()) {
        fw::MsgBox(QStringLiteral("Cannot find requested file."));
        return false;
    }
    const std::shared_ptr<fw::Movie> judged = RowMovie(row);
    if (!judged) {
        fw::MsgBox(QStringLiteral("That's not a Movie or a sound file."));
        return false;
    }
    // The row's file, to be what its song was judged to be.
    auto asked = std::make_shared<fw::Movie>(*judged);
    asked->Path = path;
    audioStartPending = true;
    fw::CheckMovieLater(this, asked, [this, serial, row, judged, kind, steps = std::move(steps)](
                                          fw::MovieCheck check, std::shared_ptr<fw::Movie> movie) {
        if (serial != audioStartSerial || RowMovie(row) != judged)
            return;   // a later start, a Pause or a Stop came, or the row has gone
        audioStartPending = false;
        const bool endCame = std::exchange(audioEndWhilePending, false);
        if (check == fw::MovieCheck::Same) {
            PlayCheckedSong(row, kind, std::move(movie), steps);
            return;
        }
        // The song that played on meanwhile reached its end: the playlist goes on from it (the
        // chain's own start, which alone passes over songs, goes on by itself).
        if (endCame && !steps.noSound) {
            AudioTrackTimer()->SetPeriod(1);
            AudioTrackTimer()->SetMode(fw::Timer::ModeSingle);
        }
        if (check == fw::MovieCheck::Gone)
            fw::MsgBox(QStringLiteral("Cannot find requested file."));
        else if (steps.noSound)
            steps.noSound();
        else
            fw::MsgBox(QStringLiteral("That's not a Movie or a sound file."));
    });
    return true;
}

void SessionWindow::PlayCheckedSong(int row, StartKind kind, std::shared_ptr<fw::Movie> movie,
                                    const StartSteps& steps)
{
    fw::MoviePlayer* mp = MoviePlayer1();
    mp->SetMovie(std::move(movie));
    audioLoadedRow = row;
    audioPaused = false;
    mp->SetVolume(StartVolume(sldVolume()));
    if (steps.before)
        steps.before();
    if (!mp->Play())
        return;
    if (kind != StartKind::LoopOnly) {
        AudioTimer1()->SetMode(fw::Timer::ModeMultiple);
        // Every start but Loop's arms the song's end, Play from a selected row too: the
        // playlist goes on from the row that plays.
        ArmSongEnd(mp->Duration());
    }
    if (steps.started)
        steps.started();
}

void SessionWindow::DropPendingStart()
{
    ++audioStartSerial;
    audioStartPending = false;
    audioEndWhilePending = false;
}

namespace {

void SetPrevNextByRow(SessionWindow& w, int row)
{
    w.btnPrevSong()->SetEnabled(row > 0);
    w.btnNextSong()->SetEnabled(row < w.lstAudioPlaylist()->ListCount() - 1);
}

} // namespace

bool SessionWindow::btnAudioPlay_Action(fw::Control*, FormEvent&)
{
    fw::Listbox* list = lstAudioPlaylist();
    fw::MoviePlayer* mp = MoviePlayer1();
    const bool loop = chkLoopSong()->Value();
    // The player is idle without a movie, or with one that stands at 0 of a length of 0.
    const bool loaded = mp->GetMovie() && !(mp->Duration() == 0 && mp->Position() == 0);
    // A song that Pause stopped resumes where it stands, as long as its row still holds it.
    const bool resume = loaded && audioPaused && audioLoadedRow >= 0 && audioLoadedRow < list->ListCount()
                        && list->RowTag(audioLoadedRow).toString() == mp->GetMovie()->Path;
    // What follows every start of Play once the song has started.
    auto played = [this, list] {
        btnAudioPause()->SetEnabled(true);
        btnAudioStop()->SetEnabled(true);
        btnAudioPlay()->SetEnabled(false);
        btnAudioFadeOut()->SetEnabled(true);
        list->SetSelectionType(0);
        list->SetFocus();
    };
    if (resume) {
        // The loaded song's file is the back end's already: nothing is looked at again.
        DropPendingStart();
        audioPaused = false;
        mp->SetVolume(StartVolume(sldVolume()));
        if (!mp->Play())
            return false;
        list->SetListIndex(audioLoadedRow);
        SetPrevNextByRow(*this, audioLoadedRow);
        if (!loop) {
            AudioTimer1()->SetMode(fw::Timer::ModeMultiple);
            ArmSongEnd(mp->Duration() - mp->Position());
        }
        played();
    } else if (loaded && list->ListCount() > 0) {
        // Any other loaded movie (a song that ended, the last dropped file, a song of a
        // playlist since replaced or deleted): the playlist starts afresh at row 0.
        list->SetSelected(0, true);
        StartPlaylistSong(0, StartKind::PlayArmed, StartSteps([this, played] {
                              btnPrevSong()->SetEnabled(false);
                              btnNextSong()->SetEnabled(true);
                              played();
                          }));
    } else if (list->ListCount() == 0) {
        return false;
    } else if (loop) {
        const int row = std::max(list->ListIndex(), 0);
        StartPlaylistSong(row, StartKind::LoopOnly);
    } else if (chkShuffle()->Value() && !ShuffleList.isEmpty()) {
        const int row = ShuffleList.first();
        StartPlaylistSong(row, StartKind::PlayArmed, StartSteps([this, list, row, played] {
                              list->SetSelected(row, true);
                              ShufflePosition = 1;
                              played();
                          }));
    } else {
        const int first = list->ListIndex();
        if (first >= 0) {
            StartPlaylistSong(first, StartKind::PlayFirstSelected, StartSteps([list, first, played] {
                                  list->SelectNone();
                                  list->SetSelected(first, true);
                                  played();
                              }));
        } else {
            list->SetSelected(0, true);
            StartPlaylistSong(0, StartKind::PlayArmed, StartSteps(played));
        }
    }
    return false;
}

bool SessionWindow::lstAudioPlaylist_DoubleClick(fw::Control*, FormEvent& e)
{
    fw::Listbox* list = lstAudioPlaylist();
    // The row under the pointer (the one the click before recorded); a double-click on no row
    // does nothing.
    const int row = list->RowFromXY(e.x, e.y);
    if (row < 0 || row >= list->ListCount())
        return false;
    audioClickRow = row;
    if (chkLoopSong()->Value()) {
        StartPlaylistSong(row, StartKind::LoopOnly);
        return false;
    }
    StartPlaylistSong(row, StartKind::DoubleClick, StartSteps([this, list] {
                          btnAudioPlay()->SetEnabled(false);
                          btnAudioPause()->SetEnabled(true);
                          btnAudioStop()->SetEnabled(true);
                          btnAudioFadeOut()->SetEnabled(true);
                          list->SetSelectionType(0);
                      }));
    return false;
}

bool SessionWindow::btnAudioPause_Action(fw::Control*, FormEvent&)
{
    DropPendingStart();
    MoviePlayer1()->Stop();
    audioPaused = MoviePlayer1()->GetMovie() != nullptr;
    AudioTimer1()->SetMode(fw::Timer::ModeOff);
    AudioTrackTimer()->SetMode(fw::Timer::ModeOff);
    btnAudioPlay()->SetEnabled(true);
    btnAudioStop()->SetEnabled(true);
    btnAudioPause()->SetEnabled(false);
    btnAudioFadeOut()->SetEnabled(false);
    cnvEqualizer()->SetVisible(false);
    Canvas2()->SetVisible(false);
    return false;
}

bool SessionWindow::btnAudioStop_Action(fw::Control*, FormEvent&)
{
    fw::MoviePlayer* mp = MoviePlayer1();
    DropPendingStart();
    audioStopForGood = true;
    mp->Stop();
    audioStopForGood = false;
    mp->SetPosition(0);
    mp->SetMovie(nullptr);
    audioLoadedRow = -1;
    audioPaused = false;
    GraffitiSlider1()->SetValue(0);
    GraffitiRadialProgress1()->SetValue(0);
    for (fw::Timer* t : {AudioTimer1(), AudioTrackTimer(), AudioTimer2(), AudioTimer3()})
        t->SetMode(fw::Timer::ModeOff);
    AudioLabel1()->SetText(QStringLiteral("00:00:00"));
    AudioLabel2()->SetText(QStringLiteral("00:00:00"));
    audioPlaySecs = 0;
    btnAudioPlay()->SetEnabled(true);
    btnAudioPause()->SetEnabled(false);
    btnAudioStop()->SetEnabled(false);
    btnAudioFadeOut()->SetEnabled(false);
    cnvEqualizer()->SetVisible(false);
    Canvas2()->SetVisible(false);
    lstAudioPlaylist()->SetSelectionType(1);
    return false;
}

bool SessionWindow::btnPrevSong_Action(fw::Control*, FormEvent&)
{
    fw::Listbox* list = lstAudioPlaylist();
    // What follows once the song has started (at once when no song was asked for).
    auto skipped = [this, list] {
        GraffitiSlider1()->SetValue(0);
        btnNextSong()->SetEnabled(true);
        list->SetFocus();
    };
    const int i = list->ListIndex();
    if (i == 0) {
        btnPrevSong()->SetEnabled(false);
    } else if (i > 0) {
        if (i == 1)
            btnPrevSong()->SetEnabled(false);
        list->SetSelected(i, false);
        list->SetSelected(i - 1, true);
        StartPlaylistSong(i - 1, StartKind::Skip, StartSteps(skipped));
        return false;
    }
    skipped();
    return false;
}

bool SessionWindow::btnNextSong_Action(fw::Control*, FormEvent&)
{
    fw::Listbox* list = lstAudioPlaylist();
    if (chkShuffle()->Value()) {
        if (ShuffleList.isEmpty())
            return false;
        if (ShufflePosition < 0 || ShufflePosition >= ShuffleList.size()) {
            AudioShuffle();
            ShufflePosition = 0;
        }
        const int r = ShuffleList.at(ShufflePosition++);
        list->SelectNone();
        list->SetSelected(r, true);
        SetPrevNextByRow(*this, r);
        StartPlaylistSong(r, StartKind::Skip, StartSteps([list] { list->SetFocus(); }));
        return false;
    }
    auto skipped = [this, list] {
        GraffitiSlider1()->SetValue(0);
        btnPrevSong()->SetEnabled(true);
        list->SetFocus();
    };
    const int i = list->ListIndex();
    if (i >= 0) {
        if (i >= list->ListCount() - 1)
            return false;   // no row below the last
        list->SetSelected(i, false);
        list->SetSelected(i + 1, true);
        StartPlaylistSong(i + 1, StartKind::Skip, StartSteps([this, list, i, skipped] {
                              if (i + 1 == list->ListCount() - 1)
                                  btnNextSong()->SetEnabled(false);
                              skipped();
                          }));
        return false;
    }
    skipped();
    return false;
}

bool SessionWindow::chkShuffle_Action(fw::Control*, FormEvent&)
{
    if (chkShuffle()->Value()) {
        ShuffleList.clear();
        for (int i = 0; i < lstAudioPlaylist()->ListCount(); ++i)
            ShuffleList.append(i);
        AudioShuffle();
        chkLoopSong()->SetEnabled(false);
    } else {
        chkLoopSong()->SetEnabled(true);
    }
    return false;
}

bool SessionWindow::chkLoopSong_Action(fw::Control*, FormEvent&)
{
    const bool on = chkLoopSong()->Value();
    chkShuffle()->SetEnabled(!on);
    GraffitiSlider1()->SetEnabled(!on);
    // Unticked while a song plays: its repeats have spent the song-end timer and stopped the
    // clock, so both start again and the playlist goes on at the end of the song that plays.
    // Within a song change the advance arms the end itself.
    fw::MoviePlayer* mp = MoviePlayer1();
    if (!on && mp->IsPlaying() && AudioTimer2()->Mode() == fw::Timer::ModeOff) {
        AudioTimer1()->SetMode(fw::Timer::ModeMultiple);
        ArmSongEnd(mp->Duration() - mp->Position());
    }
    return false;
}
