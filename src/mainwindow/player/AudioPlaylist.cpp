// The Audio page's playlist: adding songs (drop, Open sound file, Choose Folder), the play
// order kept a permutation of the rows, the selection with the song line and the cover, the
// cell clicks, the striped rows and the Delete key.
//
// Adding songs reads their files (a folder's listing, a stat, the probe that judges a song,
// its tag) on a thread of its own, since the files may lie on a share that does not answer;
// the window goes on meanwhile. Each addition is queued in the order the user asked for it and
// its rows are added on the main thread once it and every addition before it have been read,
// so a drop made while a folder is being read adds its rows after the folder's. Choose Folder
// empties the playlist at once and drops every addition still being read before it (a second
// folder replaces the first, it is never merged with it). Rows are only ever appended, each
// with its judged song, and nothing read names a row by its index, so rows deleted meanwhile
// cannot make a late addition land on the wrong ones.
#include "shell/FileTypes.h"
#include "codecs/ID3V2Reader.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/player/PlayerServices.h"
#include "mainwindow/player/PlayerTexts.h"
#include "framework_core/Background.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/MoviePlayer.h"
#include "framework_ui/Window.h"

#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>
#include <random>

namespace player {

// One song as its file was read for the playlist.
struct PlaylistSong {
    QString path;                       // absolute
    QString name;                       // the row's text: the tag's title, else the file's name
    bool tagged = false;                // a tag was read: its artist goes in the second cell
    QString artist;
    std::shared_ptr<fw::Movie> movie;   // as judged, or null when the file held no WAV or MPEG audio
};

// One addition of songs, in the order the user asked for it.
struct SongsToAdd {
    enum class From { Folder, Drop, OpenFile };
    From from = From::Drop;
    QStringList files;                  // a drop's files, a folder (one), or the file opened (one)
    bool read = false;                  // its files have been read
    bool walk = false;                  // a drop of music (its first file an mp3 or a wav)
    QList<PlaylistSong> songs;
    bool lastDroppedAdded = false;      // a drop's last file is its last song
};

} // namespace player

namespace {

constexpr int kLengthColumn = 2;
constexpr int kMovieColumn = 1;   // the cell tag that holds the row's judged song

bool IsType(const QString& path, const FileType& t) { return t.Matches(QFileInfo(path).fileName()); }

std::mt19937& Rng()
{
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}

// Natural name order with case ignored: runs of digits compare by their value ("Track9" before
// "track10").
bool NaturalLess(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit()) ++ei;
            while (ej < b.size() && b[ej].isDigit()) ++ej;
            QStringView da = QStringView(a).mid(i, ei - i), db = QStringView(b).mid(j, ej - j);
            while (da.size() > 1 && da.front() == u'0') da = da.mid(1);
            while (db.size() > 1 && db.front() == u'0') db = db.mid(1);
            if (da.size() != db.size())
                return da.size() < db.size();
            if (const int c = da.compare(db); c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

// Reads a song for the playlist: its judged song, and on the mp3 route its tag's title and
// artist. Runs off the main thread.
player::PlaylistSong ReadPlaylistSong(const QString& path, bool titleFromTag)
{
    player::PlaylistSong song;
    const QFileInfo fi(path);
    song.path = fi.absoluteFilePath();
    ID3V2Reader tags;
    song.tagged = titleFromTag && tags.ReadTag(path);
    song.name = song.tagged && !tags.GetTitle().isEmpty() ? tags.GetTitle() : fi.fileName();
    if (song.tagged)
        song.artist = tags.GetArtist();
    // One judgement gives the row its song and its length.
    song.movie = fw::OpenAsMovie(path);
    if (song.movie)
        song.movie->Path = song.path;
    return song;
}

// Reads the files of an addition. Runs off the main thread.
void ReadSongs(player::SongsToAdd& a)
{
    using From = player::SongsToAdd::From;
    if (a.from == From::Folder) {
        // Regular files directly in the folder, in natural name order with case ignored. A
        // folder that cannot be listed gives none.
        QFileInfoList items = QDir(a.files.value(0)).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
        std::stable_sort(items.begin(), items.end(), [](const QFileInfo& x, const QFileInfo& y) {
            return NaturalLess(x.fileName(), y.fileName());
        });
        for (const QFileInfo& item : items) {
            if (!item.isFile())
                continue;
            const QString name = item.fileName();
            const bool mp3 = FileTypes1::Mp3().Matches(name) || name.right(3).compare(u"mp3", Qt::CaseInsensitive) == 0;
            const bool wav = FileTypes1::AudioWav().Matches(name) || name.right(3).compare(u"wav", Qt::CaseInsensitive) == 0;
            if (mp3 || wav)
                a.songs << ReadPlaylistSong(item.absoluteFilePath(), true);
        }
    } else if (a.from == From::Drop) {
        const bool mp3Walk = IsType(a.files.first(), FileTypes1::Mp3());
        for (const QString& f : a.files) {
            a.lastDroppedAdded = false;
            if (!QFileInfo(f).isFile())
                continue;
            // The mp3 walk takes mp3s, each titled by its tag; the wav walk takes music of
            // either type, every song by its file name.
            if (IsType(f, FileTypes1::Mp3()) || (!mp3Walk && IsType(f, FileTypes1::AudioWav()))) {
                a.songs << ReadPlaylistSong(f, mp3Walk);
                a.lastDroppedAdded = true;
            }
        }
    } else {
        // The file opened: named by its file name, its artist from a tag it may have.
        const QString& path = a.files.value(0);
        player::PlaylistSong song = ReadPlaylistSong(path, false);
        ID3V2Reader tags;
        if (song.movie && tags.ReadTag(path)) {
            song.tagged = true;
            song.artist = tags.GetArtist();
        }
        a.songs << song;
    }
}

} // namespace

void SessionWindow::ShowPlaylistTotal() { AudioLabel4()->SetText(player::ClockText(PlaylistLen)); }

void SessionWindow::AudioShuffle() { std::shuffle(ShuffleList.begin(), ShuffleList.end(), Rng()); }

std::shared_ptr<fw::Movie> SessionWindow::RowMovie(int row) const
{
    fw::Listbox* list = const_cast<SessionWindow*>(this)->lstAudioPlaylist();
    if (row < 0 || row >= list->ListCount())
        return nullptr;
    return list->CellTag(row, kMovieColumn).value<std::shared_ptr<fw::Movie>>();
}

void SessionWindow::SetRowMovie(int row, std::shared_ptr<fw::Movie> movie)
{
    fw::Listbox* list = lstAudioPlaylist();
    if (row >= 0 && row < list->ListCount())
        list->SetCellTag(row, kMovieColumn, QVariant::fromValue(std::move(movie)));
}

void SessionWindow::AddPlaylistSong(const player::PlaylistSong& song)
{
    fw::Listbox* list = lstAudioPlaylist();
    list->AddRow(song.name);
    const int row = list->LastIndex();
    list->SetRowTag(row, song.path);
    SetRowMovie(row, song.movie);
    // A length that cannot be read adds the song with 0, never the song measured before.
    const auto& movie = song.movie;
    audioSecs = movie && movie->Duration > 0 && std::isfinite(movie->Duration) ? movie->Duration : 0;
    list->SetCellTag(row, kLengthColumn, audioSecs);
    PlaylistLen += audioSecs;
    ShowPlaylistTotal();
    list->SetCell(row, kLengthColumn, player::LengthText(audioSecs));
    if (song.tagged)
        list->SetCell(row, 1, song.artist);
    if (audioSecs <= 0)
        MeasureSongLater(row, song.path);
}

void SessionWindow::QueueSongsToAdd(std::shared_ptr<player::SongsToAdd> songs)
{
    songsToAdd.append(songs);
    if (songs->read) {
        AddReadSongs();
        return;
    }
    // The worker reads into a copy of its own; a later Choose Folder that drops this addition
    // from the queue drops what it read with it.
    const std::weak_ptr<player::SongsToAdd> queued = songs;
    fw::InBackground<std::shared_ptr<player::SongsToAdd>>(
        this,
        [what = *songs]() mutable {
            auto read = std::make_shared<player::SongsToAdd>(std::move(what));
            ReadSongs(*read);
            read->read = true;
            return read;
        },
        [this, queued](std::shared_ptr<player::SongsToAdd> read) {
            const auto songs = queued.lock();
            if (!songs || !songsToAdd.contains(songs))
                return;   // superseded
            *songs = std::move(*read);
            AddReadSongs();
        });
}

void SessionWindow::AddReadSongs()
{
    // An addition may open a box (a refused file), under which a later one may be read: it
    // waits in the queue, and this loop adds it once the box has closed.
    if (addingSongs)
        return;
    const QScopedValueRollback<bool> adding(addingSongs, true);
    while (!songsToAdd.isEmpty() && songsToAdd.first()->read) {
        const std::shared_ptr<player::SongsToAdd> songs = songsToAdd.takeFirst();
        AddSongsToPlaylist(*songs);
    }
}

void SessionWindow::AddSongsToPlaylist(const player::SongsToAdd& a)
{
    using From = player::SongsToAdd::From;
    fw::Listbox* list = lstAudioPlaylist();
    if (a.from == From::OpenFile) {
        // The file is judged before a row is added, so a refused file leaves no row behind.
        const player::PlaylistSong& song = a.songs.first();
        if (!song.movie) {
            fw::MsgBox(QStringLiteral("That's not a Movie or a sound file."));
            return;
        }
        AddPlaylistSong(song);
        const int row = list->LastIndex();
        MoviePlayer1()->SetMovie(song.movie);
        audioLoadedRow = row;
        audioPaused = false;
        ShuffleList.append(int(ShuffleList.size()));
        btnAudioPlay()->SetEnabled(true);
        list->SetSelected(row, true);
        return;
    }
    if (a.from == From::Folder || a.walk) {
        for (const player::PlaylistSong& song : a.songs)
            AddPlaylistSong(song);
        ShowPlaylistTotal();
        // A drop while a song is loaded loads its last file instead, as it was judged.
        if (a.from == From::Drop && btnAudioPlay()->Enabled()) {
            const int last = list->LastIndex();
            auto movie = a.lastDroppedAdded ? RowMovie(last) : nullptr;
            MoviePlayer1()->SetMovie(movie);
            audioLoadedRow = movie ? last : -1;
            audioPaused = false;
        }
        btnAudioPlay()->SetEnabled(true);
        btnNextSong()->SetEnabled(true);
    }
    ShuffleList.clear();
    for (int i = 0; i < list->ListCount(); ++i)
        ShuffleList.append(i);
    AudioShuffle();
}

void SessionWindow::MeasureSongLater(int row, const QString& path)
{
    // mediainfo measures what the program's own reader could not, in the background; its
    // length reaches the row (marked with a token in its first cell's tag) when it comes, and
    // is dropped when the row has gone meanwhile.
    static quint64 lastToken = 0;
    const quint64 token = ++lastToken;
    lstAudioPlaylist()->SetCellTag(row, 0, token);
    player::MeasureWithMediaInfo(this, path, [this, token](double seconds) {
        fw::Listbox* list = lstAudioPlaylist();
        for (int r = 0; r < list->ListCount(); ++r) {
            if (list->CellTag(r, 0).toULongLong() != token)
                continue;
            list->SetCellTag(r, 0, QVariant());
            if (seconds <= 0)
                return;
            list->SetCellTag(r, kLengthColumn, seconds);
            list->SetCell(r, kLengthColumn, player::LengthText(seconds));
            PlaylistLen += seconds;
            ShowPlaylistTotal();
            return;
        }
    });
}

bool SessionWindow::lstAudioPlaylist_Open(fw::Control*, FormEvent&)
{
    lstAudioPlaylist()->AcceptFileDrop(FileTypes1::Mp3().Extensions.section(u';', 0, 0));
    lstAudioPlaylist()->AcceptFileDrop(FileTypes1::Mp3().Extensions.section(u';', 1, 1));
    lstAudioPlaylist()->AcceptFileDrop(FileTypes1::AudioWav().Extensions);
    InstallSeekBar();
    return false;
}

bool SessionWindow::lstAudioPlaylist_DragOver(fw::Control*, FormEvent&) { return false; }

bool SessionWindow::lstAudioPlaylist_DropObject(fw::Control*, FormEvent& e)
{
    auto songs = std::make_shared<player::SongsToAdd>();
    songs->from = player::SongsToAdd::From::Drop;
    if (e.drag && !e.drag->Files.isEmpty()) {
        songs->files = e.drag->Files;
        const QString& first = songs->files.first();
        songs->walk = IsType(first, FileTypes1::Mp3()) || IsType(first, FileTypes1::AudioWav());
    }
    // A drop of no music has nothing to read; it still takes its turn (it deals the play order).
    songs->read = !songs->walk;
    QueueSongsToAdd(songs);
    return false;
}

bool SessionWindow::btnOpenSoundFile_Action(fw::Control*, FormEvent&)
{
    fw::FileDialogOptions o;
    o.filters = {FileTypes1::Mp3().DialogFilter(), FileTypes1::AudioWav().DialogFilter()};
    const QString path = fw::GetOpenFile(o);
    if (path.isEmpty())
        return false;
    auto songs = std::make_shared<player::SongsToAdd>();
    songs->from = player::SongsToAdd::From::OpenFile;
    songs->files = {path};
    QueueSongsToAdd(songs);
    return false;
}

bool SessionWindow::btnAudioFolder_Action(fw::Control*, FormEvent&)
{
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Audio Browser");
    o.prompt = QStringLiteral("Choose a folder containing audio files.");
    o.acceptCaption = QStringLiteral("Select");
    const QString folder = fw::SelectFolder(o);
    if (folder.isEmpty())
        return false;
    // The playlist empties at once; what was still being read for it is dropped, and the
    // folder's songs come when they have been read.
    songsToAdd.clear();
    ShuffleList.clear();
    lstAudioPlaylist()->DeleteAllRows();
    PlaylistLen = 0;
    ShowPlaylistTotal();
    audioLoadedRow = audioAdvanceRow = -1;
    audioPaused = false;
    auto songs = std::make_shared<player::SongsToAdd>();
    songs->from = player::SongsToAdd::From::Folder;
    songs->files = {folder};
    QueueSongsToAdd(songs);
    return false;
}

// ---- selection, clicks, painting, deletion ----

bool SessionWindow::lstAudioPlaylist_CellClick(fw::Control*, FormEvent& e)
{
    audioClickRow = e.row;
    audioClickCol = e.column;
    btnPrevSong()->SetEnabled(e.row != 0);
    btnNextSong()->SetEnabled(e.row != lstAudioPlaylist()->ListCount() - 1);
    return false;
}

bool SessionWindow::lstAudioPlaylist_CellBackgroundPaint(fw::Control*, FormEvent& e)
{
    if (e.g && e.row % 2 == 0) {
        e.g->ForeColor = QColor(225, 239, 247);
        e.g->FillRect(0, 0, e.g->Width(), e.g->Height());
    }
    return false;
}

bool SessionWindow::lstAudioPlaylist_MouseDown(fw::Control*, FormEvent&)
{
    lstAudioPlaylist()->SetSelectionType(1);
    return false;
}

void SessionWindow::ShowSelectedSong()
{
    fw::Listbox* list = lstAudioPlaylist();
    const int row = list->ListIndex();
    if (row < 0) {
        cnvCoverArt()->Refresh();
        return;
    }
    // The selected row comes into view.
    if (row < list->ScrollPosition() || row >= list->ScrollPosition() + std::max(1, list->VisibleRowCount()))
        list->SetScrollPosition(row);
    const QString path = list->RowTag(row).toString();
    // Until its tag is read the song shows its own name and no cover (as a song without a
    // readable tag does). The tag is read off the main thread, since the song may lie on a
    // share that does not answer, and shown when it comes if the song is still the one
    // selected.
    mp3Tags.reset();
    lblSoundFile()->SetText(QFileInfo(path).fileName());
    // An open song information window comes to the front (the keyboard stays in the
    // playlist) and reports on the song once it is known to be a file.
    const bool report = player::SongInfoOpen();
    if (report)
        player::RaiseSongInfo();
    struct Read {
        bool isFile = false;
        std::shared_ptr<ID3V2Reader> tags;
    };
    fw::InBackground<Read>(
        this,
        [path] {
            Read r;
            r.isFile = QFileInfo(path).isFile();
            auto tags = std::make_shared<ID3V2Reader>();
            if (r.isFile && tags->ReadTag(path))
                r.tags = tags;
            return r;
        },
        [this, path, report](Read r) {
            const int now = lstAudioPlaylist()->ListIndex();
            if (now < 0 || lstAudioPlaylist()->RowTag(now).toString() != path)
                return;   // another song is selected by now
            if (r.tags) {
                mp3Tags = r.tags;
                lblSoundFile()->SetText(r.tags->GetArtist() + u'-' + r.tags->GetAlbum() + u'-' + r.tags->GetTitle());
            }
            if (report && r.isFile)
                player::ShowSongInfo(path);
            cnvCoverArt()->Refresh();
        });
    cnvCoverArt()->Refresh();
}

bool SessionWindow::lstAudioPlaylist_Change(fw::Control*, FormEvent&)
{
    ShowSelectedSong();
    return false;
}

void SessionWindow::RemoveShuffleRow(int row)
{
    // The play order keeps every remaining row once: the entry goes, later rows move up.
    const qsizetype at = ShuffleList.indexOf(row);
    if (at >= 0) {
        ShuffleList.removeAt(at);
        if (at < ShufflePosition)
            --ShufflePosition;
    }
    for (int& r : ShuffleList)
        if (r > row)
            --r;
    // The loaded song's row and the row the advance is to select follow their songs; a row
    // that went names none.
    for (int* r : {&audioLoadedRow, &audioAdvanceRow}) {
        if (*r == row)
            *r = -1;
        else if (*r > row)
            --*r;
    }
}

bool SessionWindow::lstAudioPlaylist_KeyDown(fw::Control*, FormEvent& e)
{
    // Only the characters 18 and 127 delete (Backspace, 8, does not).
    if (e.key != QString(QChar(18)) && e.key != QString(QChar(127)))
        return true;
    if (fw::MsgBox(QStringLiteral("Are you sure you want to delete the selected songs from the list?"),
                   fw::MB_YesNo + fw::MB_IconQuestion) != fw::MR_Yes)
        return true;
    fw::Listbox* list = lstAudioPlaylist();
    if (list->SelCount() == 0)
        return true;
    if (list->SelCount() == list->ListCount()) {
        list->DeleteAllRows();
        ShuffleList.clear();
        ShufflePosition = 0;
        audioLoadedRow = -1;
        audioAdvanceRow = -1;
        PlaylistLen = 0;
        ShowPlaylistTotal();
        mp3Tags.reset();
        lblSoundFile()->SetText(QString());
        cnvCoverArt()->Refresh();
        return false;
    }
    for (int k = 0; k < list->ListCount();) {
        if (!list->Selected(k)) {
            ++k;
            continue;
        }
        PlaylistLen = std::max(0.0, PlaylistLen - list->CellTag(k, kLengthColumn).toDouble());
        ShowPlaylistTotal();
        list->RemoveRow(k);
        RemoveShuffleRow(k);
    }
    return true;
}

bool SessionWindow::lstAudioPlaylist_DragReorderRows(fw::Control*, FormEvent& e)
{
    // The rows are moved as they are dragged; what names a row by its index (the loaded
    // song, the row the advance selects, the play order) follows its song to the new place.
    fw::Listbox* list = lstAudioPlaylist();
    const QList<int> moved = list->SelectedRows();
    const int count = list->ListCount();
    if (moved.isEmpty())
        return false;
    QList<int> order;   // old row indexes in their new order
    for (int r = 0; r < count; ++r)
        if (!moved.contains(r))
            order << r;
    const int at = std::clamp(e.index, 0, int(order.size()));
    for (int i = 0; i < moved.size(); ++i)
        order.insert(at + i, moved[i]);
    QList<int> newRow(count);
    for (int i = 0; i < count; ++i)
        newRow[order[i]] = i;
    auto follow = [&](int& r) {
        if (r >= 0 && r < count)
            r = newRow[r];
    };
    follow(audioLoadedRow);
    follow(audioAdvanceRow);
    for (int& r : ShuffleList)
        follow(r);
    // Previous and Next, set by the click that began the drag, follow its row to the new place.
    const int clicked = newRow[moved.contains(audioClickRow) ? audioClickRow : moved.first()];
    btnPrevSong()->SetEnabled(clicked > 0);
    btnNextSong()->SetEnabled(clicked < count - 1);
    return false;
}

bool SessionWindow::lstAudioPlaylist_ConstructContextualMenu(fw::Control*, FormEvent& e)
{
    if (e.menu && lstAudioPlaylist()->ListCount() > 0)
        MakeAudioContextMenu(*e.menu);
    return true;
}

bool SessionWindow::lstAudioPlaylist_ContextualMenuAction(fw::Control*, FormEvent& e)
{
    DoAudioContextAction(e.menu);
    return false;
}
