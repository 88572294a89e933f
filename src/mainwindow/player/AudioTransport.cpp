// Starting, pausing and stopping songs, Previous and Next, Shuffle and Loop.
//
// The play order: ShuffleList always holds each row once, and ShufflePosition names the entry
// that plays next. Play from idle plays entry 0 and names 1; Next and the song-end timer play
// the named entry and move on; past the end a new order starts at 0. Previous always goes by
// the list.
#include "mainwindow/form/SessionWindow.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/MoviePlayer.h"

#include <QFileInfo>
#include <cmath>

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

bool SessionWindow::StartPlaylistSong(int row, StartKind kind)
{
    fw::Listbox* list = lstAudioPlaylist();
    if (row < 0 || row >= list->ListCount())
        return false;
    const QString path = list->RowTag(row).toString();
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        fw::MsgBox(QStringLiteral("Cannot find requested file."));
        return false;
    }
    auto movie = fw::OpenAsMovie(path);
    if (!movie) {
        fw::MsgBox(QStringLiteral("That's not a Movie or a sound file."));
        return false;
    }
    fw::MoviePlayer* mp = MoviePlayer1();
    mp->SetMovie(movie);
    audioLoadedRow = row;
    audioPaused = false;
    mp->SetVolume(StartVolume(sldVolume()));
    if (!mp->Play())
        return false;
    if (kind == StartKind::LoopOnly)
        return true;   // load, volume and start only
    AudioTimer1()->SetMode(fw::Timer::ModeMultiple);
    // Every start but Loop's arms the song's end, Play from a selected row too: the playlist
    // goes on from the row that plays.
    ArmSongEnd(mp->Duration());
    return true;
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
    if (resume) {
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
    } else if (loaded && list->ListCount() > 0) {
        // Any other loaded movie (a song that ended, the last dropped file, a song of a
        // playlist since replaced or deleted): the playlist starts afresh at row 0.
        list->SetSelected(0, true);
        if (!StartPlaylistSong(0, StartKind::PlayArmed))
            return false;
        btnPrevSong()->SetEnabled(false);
        btnNextSong()->SetEnabled(true);
    } else if (list->ListCount() == 0) {
        return false;
    } else if (loop) {
        const int row = std::max(list->ListIndex(), 0);
        StartPlaylistSong(row, StartKind::LoopOnly);
        return false;
    } else if (chkShuffle()->Value() && !ShuffleList.isEmpty()) {
        const int row = ShuffleList.first();
        if (!StartPlaylistSong(row, StartKind::PlayArmed))
            return false;
        list->SetSelected(row, true);
        ShufflePosition = 1;
    } else {
        const int first = list->ListIndex();
        if (first >= 0) {
            if (!StartPlaylistSong(first, StartKind::PlayFirstSelected))
                return false;
            list->SelectNone();
            list->SetSelected(first, true);
        } else {
            list->SetSelected(0, true);
            if (!StartPlaylistSong(0, StartKind::PlayArmed))
                return false;
        }
    }
    btnAudioPause()->SetEnabled(true);
    btnAudioStop()->SetEnabled(true);
    btnAudioPlay()->SetEnabled(false);
    btnAudioFadeOut()->SetEnabled(true);
    list->SetSelectionType(0);
    list->SetFocus();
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
    if (!StartPlaylistSong(row, StartKind::DoubleClick))
        return false;
    btnAudioPlay()->SetEnabled(false);
    btnAudioPause()->SetEnabled(true);
    btnAudioStop()->SetEnabled(true);
    btnAudioFadeOut()->SetEnabled(true);
    list->SetSelectionType(0);
    return false;
}

bool SessionWindow::btnAudioPause_Action(fw::Control*, FormEvent&)
{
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
    const int i = list->ListIndex();
    if (i == 0) {
        btnPrevSong()->SetEnabled(false);
    } else if (i > 0) {
        if (i == 1)
            btnPrevSong()->SetEnabled(false);
        list->SetSelected(i, false);
        list->SetSelected(i - 1, true);
        if (!StartPlaylistSong(i - 1, StartKind::Skip))
            return false;
    }
    GraffitiSlider1()->SetValue(0);
    btnNextSong()->SetEnabled(true);
    list->SetFocus();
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
        if (!StartPlaylistSong(r, StartKind::Skip))
            return false;
        list->SetFocus();
        return false;
    }
    const int i = list->ListIndex();
    if (i >= 0) {
        if (i >= list->ListCount() - 1)
            return false;   // no row below the last
        list->SetSelected(i, false);
        list->SetSelected(i + 1, true);
        if (!StartPlaylistSong(i + 1, StartKind::Skip))
            return false;
        if (i + 1 == list->ListCount() - 1)
            btnNextSong()->SetEnabled(false);
    }
    GraffitiSlider1()->SetValue(0);
    btnPrevSong()->SetEnabled(true);
    list->SetFocus();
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
