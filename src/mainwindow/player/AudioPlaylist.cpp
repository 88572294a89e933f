// The Audio page's playlist: adding songs (drop, Open sound file, Choose Folder), the play
// order kept a permutation of the rows, the selection with the song line and the cover, the
// cell clicks, the striped rows and the Delete key.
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
#include <algorithm>
#include <cmath>
#include <random>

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

void SessionWindow::AddPlaylistSong(const QString& path, SongRoute route)
{
    fw::Listbox* list = lstAudioPlaylist();
    const QFileInfo fi(path);
    ID3V2Reader tags;
    const bool tagged = route == SongRoute::Mp3 && tags.ReadTag(path);
    const QString song = tagged && !tags.GetTitle().isEmpty() ? tags.GetTitle() : fi.fileName();
    list->AddRow(song);
    const int row = list->LastIndex();
    list->SetRowTag(row, fi.absoluteFilePath());
    // One judgement gives the row its song and its length; a length that cannot be read adds
    // the song with 0, never the song measured before.
    auto movie = fw::OpenAsMovie(path);
    if (movie)
        movie->Path = fi.absoluteFilePath();
    audioSecs = movie && movie->Duration > 0 && std::isfinite(movie->Duration) ? movie->Duration : 0;
    SetRowMovie(row, movie);
    list->SetCellTag(row, kLengthColumn, audioSecs);
    PlaylistLen += audioSecs;
    ShowPlaylistTotal();
    list->SetCell(row, kLengthColumn, player::LengthText(audioSecs));
    if (tagged)
        list->SetCell(row, 1, tags.GetArtist());
    if (audioSecs <= 0)
        MeasureSongLater(row, path);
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
    if (e.drag && !e.drag->Files.isEmpty()) {
        const QStringList& files = e.drag->Files;
        const QString& first = files.first();
        const bool mp3Walk = IsType(first, FileTypes1::Mp3());
        const bool wavWalk = !mp3Walk && IsType(first, FileTypes1::AudioWav());
        if (mp3Walk || wavWalk) {
            for (const QString& f : files) {
                if (!QFileInfo(f).isFile())
                    continue;
                if (mp3Walk && IsType(f, FileTypes1::Mp3()))
                    AddPlaylistSong(f, SongRoute::Mp3);
                // The wav walk takes music of either type, every song by its file name.
                else if (wavWalk && (IsType(f, FileTypes1::AudioWav()) || IsType(f, FileTypes1::Mp3())))
                    AddPlaylistSong(f, SongRoute::Wav);
            }
            if (btnAudioPlay()->Enabled()) {
                MoviePlayer1()->SetMovie(fw::OpenAsMovie(files.last()));
                audioLoadedRow = MoviePlayer1()->GetMovie() ? lstAudioPlaylist()->ListCount() - 1 : -1;
                audioPaused = false;
            }
            btnAudioPlay()->SetEnabled(true);
            btnNextSong()->SetEnabled(true);
        }
    }
    ShuffleList.clear();
    for (int i = 0; i < lstAudioPlaylist()->ListCount(); ++i)
        ShuffleList.append(i);
    AudioShuffle();
    return false;
}

bool SessionWindow::btnOpenSoundFile_Action(fw::Control*, FormEvent&)
{
    fw::FileDialogOptions o;
    o.filters = {FileTypes1::Mp3().DialogFilter(), FileTypes1::AudioWav().DialogFilter()};
    const QString path = fw::GetOpenFile(o);
    if (path.isEmpty())
        return false;
    // The file is checked before a row is added, so a refused file leaves no row behind.
    auto movie = fw::OpenAsMovie(path);
    if (!movie) {
        fw::MsgBox(QStringLiteral("That's not a Movie or a sound file."));
        return false;
    }
    fw::Listbox* list = lstAudioPlaylist();
    const QFileInfo fi(path);
    movie->Path = fi.absoluteFilePath();
    list->AddRow(fi.fileName());
    const int row = list->LastIndex();
    list->SetRowTag(row, fi.absoluteFilePath());
    SetRowMovie(row, movie);
    ID3V2Reader tags;
    if (tags.ReadTag(path))
        list->SetCell(row, 1, tags.GetArtist());
    MoviePlayer1()->SetMovie(movie);
    audioLoadedRow = row;
    audioPaused = false;
    audioSecs = movie->Duration > 0 && std::isfinite(movie->Duration) ? movie->Duration : 0;
    list->SetCellTag(row, kLengthColumn, audioSecs);
    PlaylistLen += audioSecs;
    ShowPlaylistTotal();
    list->SetCell(row, kLengthColumn, player::LengthText(audioSecs));
    if (audioSecs <= 0)
        MeasureSongLater(row, path);
    ShuffleList.append(int(ShuffleList.size()));
    btnAudioPlay()->SetEnabled(true);
    list->SetSelected(row, true);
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
    ShuffleList.clear();
    lstAudioPlaylist()->DeleteAllRows();
    PlaylistLen = 0;
    audioLoadedRow = audioAdvanceRow = -1;
    audioPaused = false;
    // Regular files directly in the folder, in natural name order with case ignored.
    QFileInfoList items = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    std::stable_sort(items.begin(), items.end(),
                     [](const QFileInfo& a, const QFileInfo& b) { return NaturalLess(a.fileName(), b.fileName()); });
    int i = 0;
    for (const QFileInfo& item : items) {
        if (!item.isFile())
            continue;
        const QString name = item.fileName();
        const bool mp3 = FileTypes1::Mp3().Matches(name) || name.right(3).compare(u"mp3", Qt::CaseInsensitive) == 0;
        const bool wav = FileTypes1::AudioWav().Matches(name) || name.right(3).compare(u"wav", Qt::CaseInsensitive) == 0;
        if (!mp3 && !wav)
            continue;
        AddPlaylistSong(item.absoluteFilePath(), SongRoute::Mp3);
        ShuffleList.append(i++);
    }
    ShowPlaylistTotal();
    btnAudioPlay()->SetEnabled(true);
    btnNextSong()->SetEnabled(true);
    AudioShuffle();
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
