/*
 * Lists the recognised card's folders in two list-box trees and carries calls between those trees
 * and the windows around them. A tree starts with the card in row 0 and reads a folder from disk
 * when its row opens, tagging the new rows with save info that RowItem later turns back into a
 * file or folder. The surrounding windows are reached through callbacks kept in function-local
 * statics; most calls do nothing until theirs is installed, while OpenSongInfo throws. Selecting
 * an audio file asks for a media report, and a shared counter drops reports overtaken by a later
 * request.
 */
#include "controls/CardTrees.h"


#include "globals/Globals.h"
#include "framework_base/Date.h"
#include "framework_base/Exceptions.h"
#include "framework_core/MediaInfo.h"
#include "framework_core/Dialogs.h"
#include "framework_core/Shell.h"
#include "framework_ui/Window.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kNoCard = QStringLiteral("Please connect Orvane");

// This holder and those below keep their value in a function-local static, which is built at the
// first call, so a callback can be installed even while another source file's globals are still
// being set up.
std::function<CardBrowserView*()>& browserSource()
{
    static std::function<CardBrowserView*()> f;
    return f;
}
std::function<void(const QString&)>& songInfoWriter()
{
    static std::function<void(const QString&)> f;
    return f;
}
std::function<void()>& songInfoOpener()
{
    static std::function<void()> f;
    return f;
}
std::function<void()>& songInfoRaiser()
{
    static std::function<void()> f;
    return f;
}
std::function<void(const QString&)>& helpWriter()
{
    static std::function<void(const QString&)> f;
    return f;
}
QDateTime& fixedNow()
{
    static QDateTime d;
    return d;
}

// A valid fixed time wins over the clock; setting a null QDateTime brings the clock back.
QDateTime Now() { return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime(); }

// Row 0 of both trees: the recognised card, or the message row.
bool AddCardRow(fw::Listbox& list)
{
    const fw::FolderItem card = Globals::oVolume;
    if (card.IsNull() || !card.Directory()) {
        list.AddRow(kNoCard);
        return false;
    }
    QString name = fw::VolumeName(card);
    if (name.isEmpty())
        name = card.Name();
    list.AddFolder(name);
    // The row number is fixed at 0, so the list must be empty when AddCardRow is called. The
    // message row above gets no tag, which is how TagItem tells it from a real entry.
    list.SetRowTag(0, card.GetSaveInfo());
    return true;
}

// Gives a null item for a row outside the list and for a row with a missing or empty tag, so
// callers can pass ListIndex() or the message row and need test just the result.
fw::FolderItem TagItem(const fw::Listbox& list, int row)
{
    if (row < 0 || row >= list.ListCount())
        return {};
    const QVariant tag = list.RowTag(row);
    if (!tag.isValid() || tag.toString().isEmpty())
        return {};
    return fw::FolderItem::GetRelative(tag.toString());
}

bool IsAudio(const fw::FolderItem& f)
{
    const QString type = f.Type();
    if (type.compare(QLatin1String("audio/mp3"), Qt::CaseInsensitive) == 0
        || type.compare(QLatin1String("audio/wav"), Qt::CaseInsensitive) == 0)
        return true;
    // The extension counts only when the system gives no type: "a.mp3" with an empty type is
    // audio, but with the type "text/plain" it is not.
    const QString ext = f.Extension().toLower();
    return type.isEmpty() && (ext == QLatin1String("mp3") || ext == QLatin1String("swa") || ext == QLatin1String("wav"));
}

} // namespace

namespace cardseams {
void SetBrowser(std::function<CardBrowserView*()> source) { browserSource() = std::move(source); }
// Asks the installed source afresh at each call, so callers should test the result for null and
// not keep it.
CardBrowserView* Browser() { return browserSource() ? browserSource()() : nullptr; }
void SetSongInfoWriter(std::function<void(const QString&)> writer) { songInfoWriter() = std::move(writer); }
bool SongInfoOpen() { return bool(songInfoWriter()); }
QString NoSoundFileText() { return QStringLiteral("You must select an audio file."); }
void WriteSongInfo(const QString& report)
{
    if (songInfoWriter())
        songInfoWriter()(report);
}
void ReportSongInfo(QObject* context, const QString& path, int timeoutMs,
                    std::function<void(const fw::RunResult& run)> apply)
{
    // Only the latest asked for is shown: an earlier song's report that comes late is dropped.
    static quint64 latest = 0;
    // The callback keeps its own number and compares it with the newest one. If song A is asked
    // for as 1 and song B as 2, A's late report finds 1 against 2 and is dropped. Both overloads
    // share this counter, because the shorter one calls this one.
    const quint64 asked = ++latest;
    fw::RunMediaInfoInBackground(context, {}, path, timeoutMs,
                                 [asked, apply = std::move(apply)](const fw::RunResult& r) {
                                     if (asked == latest && apply)
                                         apply(r);
                                 });
}
void ReportSongInfo(const QString& path, int timeoutMs)
{
    // No context object ties the run to a window. WriteSongInfo looks for the writer when the run
    // ends, so a window closed meanwhile gets nothing. Any other exit code leaves the text already
    // shown in place.
    ReportSongInfo(nullptr, path, timeoutMs, [](const fw::RunResult& r) {
        if (r.code == 0)
            WriteSongInfo(r.output);
        else if (r.code == fw::kNotSoundFile)
            WriteSongInfo(NoSoundFileText());
    });
}
void SetSongInfoOpener(std::function<void()> opener) { songInfoOpener() = std::move(opener); }
void OpenSongInfo()
{
    // Start-up installs the opener; without one the program was put together wrongly.
    if (!songInfoOpener())
        throw fw::NilObjectException(QStringLiteral("The opener of the song information window was never installed"));
    songInfoOpener()();
}
// True only when both callbacks are set, since the raiser is installed beside the opener.
bool SongInfoOpenerInstalled() { return songInfoOpener() && songInfoRaiser(); }
void SetSongInfoRaiser(std::function<void()> raiser) { songInfoRaiser() = std::move(raiser); }
void RaiseSongInfo()
{
    if (songInfoRaiser())
        songInfoRaiser()();
}
void SetHelpWriter(std::function<void(const QString&)> writer) { helpWriter() = std::move(writer); }
void WriteHelp(const QString& text)
{
    if (helpWriter())
        helpWriter()(text);
}
} // namespace cardseams

namespace cardtree {

// Units are decimal, and K is cut rather than rounded: 1999 bytes give "1K" and 999999 give
// "999K". From 1000000 on, the text is in MB with two decimals.
QString SizeText(quint64 bytes)
{
    if (bytes < 1000)
        return QString::number(bytes) + QStringLiteral(" bytes");
    if (bytes < 1000000)
        return QString::number(bytes / 1000) + QStringLiteral("K");
    // Hundredths rounded half up, in integers so that no float error creeps in.
    const quint64 hundredths = (bytes + 5000) / 10000;
    // For 1050000 bytes, hundredths is 1055000 / 10000 = 105, giving "1" and the remainder 5. The
    // padding to two digits makes that "1.05MB"; without it the text would read "1.5MB".
    return QString::number(hundredths / 100) + QLatin1Char('.')
           + QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0')) + QStringLiteral("MB");
}

// Compares calendar days, not spans of 24 hours: a file changed at 23:59 reads "Yesterday" two
// minutes later. A date in the future falls through to the abbreviated form.
QString DateText(const QDateTime& modified, const QDateTime& now)
{
    if (!modified.isValid())
        return {};
    const QDate d = modified.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    if (d == today)
        return QStringLiteral("Today");
    if (d == today.addDays(-1))
        return QStringLiteral("Yesterday");
    return fw::Date(modified.toLocalTime()).AbbreviatedDate();
}

void SetNowForTesting(const QDateTime& now) { fixedNow() = now; }

} // namespace cardtree

// ---- the card browser's tree ----

VolumeBrowserList::VolumeBrowserList()
{
    SetHierarchical(true);
    OnOpen = [this] { Event_Open(); };
    OnExpandRow = [this](int row) { Event_ExpandRow(row); };
    OnCollapseRow = [this](int row) { Event_CollapseRow(row); };
    OnCompareRows = [this](int a, int b, int column, int& result) {
        return Event_CompareRows(a, b, column, result);
    };
    OnChange = [this] { Event_Change(); };
}

fw::FolderItem VolumeBrowserList::RowItem(int row) const { return TagItem(*this, row); }

void VolumeBrowserList::Event_Open()
{
    SetColumnCount(3);
    SetColumnWidths(QStringLiteral("55%,30%,15%"));
    if (AddCardRow(*this)) {
        // Row 0 is recorded here by hand, because Event_ExpandRow records a row only when a
        // browser reports a clicked row and is not rebuilding the tree.
        SetExpanded(0, true);
        aExpanded.append(0);
    }
    EnableDrag = true;
}

// Fills the opened folder row from disk, then sorts by name. A row without an item, or whose item
// is not a folder, adds nothing.
void VolumeBrowserList::Event_ExpandRow(int row)
{
    // Taken once for the whole listing, so that "Today" means the same day in each new row even if
    // midnight passes during the loop.
    const QDateTime now = Now();
    const fw::FolderItem folder = RowItem(row);
    if (folder.IsNull() || !folder.Directory())
        return;
    // One scan of the folder: names, folder flags, dates and sizes together.
    const QFileInfoList entries = QDir(folder.NativePath())
        .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    const fw::FolderItem base = fw::SpecialFolder::ApplicationFolder();
    for (const QFileInfo& fi : entries) {
        const QString name = fi.fileName();
        // The scan leaves out hidden entries, but on Windows a leading dot does not make a name
        // hidden, so such names are dropped here.
        if (name.startsWith(QLatin1Char('.')))
            continue;
        // isDir() follows links, so a link to a folder becomes a folder row here, unlike in the
        // chooser's tree.
        const bool isFolder = fi.isDir();
        if (isFolder)
            AddFolder(name);
        else
            AddRow(QStringList{name});
        const int at = LastIndex();
        SetCell(at, 0, name);   // the name as it is, tabs and all
        SetRowTag(at, fw::FolderItem(fi.absoluteFilePath()).GetSaveInfo(base));
        const QDateTime modified = fi.lastModified();
        SetCell(at, 1, cardtree::DateText(modified, now));
        // The cell tags keep the raw seconds and bytes for Event_CompareRows; the cell texts would
        // not sort correctly. An entry without a date gets 0.
        SetCellTag(at, 1, modified.isValid() ? double(modified.toSecsSinceEpoch()) : 0.0);
        // A negative size is raised to 0 before the cast, which would otherwise turn it into a
        // huge unsigned number. Folders count as 0 and sort beside empty files, though their cell
        // shows "-".
        const quint64 length = isFolder ? 0 : quint64(std::max<qint64>(0, fi.size()));
        SetCell(at, 2, isFolder ? QStringLiteral("-") : cardtree::SizeText(length));
        SetCellTag(at, 2, QVariant::fromValue<qulonglong>(length));
    }
    SetSortedColumn(0);
    SetColumnSortDirection(0, SortAscending);
    Sort();
    CardBrowserView* b = cardseams::Browser();
    // Only an opening that follows a click moves the selection and is recorded. While the browser
    // rebuilds the tree, SelByCode() is true and its remembered state must stay as it was. The row
    // is selected before StoreSelectedRow, which is not told a row.
    if (b && b->clickRow() != -1 && !b->SelByCode()) {
        SetSelected(row, true);
        b->StoreSelectedRow();
        if (!aExpanded.contains(row))
            aExpanded.append(row);
    }
}

void VolumeBrowserList::Event_CollapseRow(int row)
{
    CardBrowserView* b = cardseams::Browser();
    // The same guard against rebuilds as on opening, but tested against the remembered selection
    // instead of the clicked row.
    if (b && b->selectedRow() != -1 && !b->SelByCode()) {
        SetSelected(row, true);
        b->StoreSelectedRow();
        aExpanded.removeAll(row);
    }
}

// Returning false leaves the name column to the list's own comparison. Dates and sizes are
// compared by their tags, since as text "1.00MB" would come before "999K".
bool VolumeBrowserList::Event_CompareRows(int row1, int row2, int column, int& result)
{
    if (column != 1 && column != 2)
        return false;
    if (column == 1) {
        const double a = CellTag(row1, 1).toDouble();
        const double b = CellTag(row2, 1).toDouble();
        result = a < b ? -1 : (b < a ? 1 : 0);
    } else {
        const qulonglong a = CellTag(row1, 2).toULongLong();
        const qulonglong b = CellTag(row2, 2).toULongLong();
        result = a < b ? -1 : (b < a ? 1 : 0);
    }
    return true;
}

void VolumeBrowserList::Event_Change()
{
    // With the song information window closed, no media run is started. A folder or a file that is
    // not audio also ends here early and leaves the earlier report standing.
    if (!cardseams::SongInfoOpen())
        return;
    const int row = ListIndex();
    if (row < 0)
        return;
    const fw::FolderItem item = RowItem(row);
    if (item.IsNull() || item.Directory() || !IsAudio(item))
        return;
    cardseams::ReportSongInfo(item.NativePath());
}

// ---- the chooser's tree ----

VolumeBrowserListDialog::VolumeBrowserListDialog()
{
    SetHierarchical(true);
    OnOpen = [this] { Event_Open(); };
    OnExpandRow = [this](int row) { Event_ExpandRow(row); };
    OnCollapseRow = [this](int row) { Event_CollapseRow(row); };
}

fw::FolderItem VolumeBrowserListDialog::RowItem(int row) const { return TagItem(*this, row); }

// Shows one column without a heading and opens the card row if it is closed; the message row is
// left alone.
void VolumeBrowserListDialog::Event_Open()
{
    SetColumnCount(1);
    SetHasHeading(false);
    if (AddCardRow(*this))
        SetExpanded(0, !Expanded(0));
}

void VolumeBrowserListDialog::Event_ExpandRow(int row)
{
    const fw::FolderItem folder = RowItem(row);
    if (folder.IsNull() || !folder.Directory())
        return;
    for (const fw::FolderItem& entry : folder.Children()) {
        const QFileInfo self(entry.NativePath());
        if (!entry.Visible())
            continue;
        // The entry itself decides folder or file: a link is never opened as a folder.
        if (self.isDir() && !self.isSymLink())
            AddFolder(entry.Name());
        else
            AddRow(QStringList{entry.Name()});
        const int at = LastIndex();
        SetCell(at, 0, entry.Name());
        // A link's row is tagged with its target, so RowItem returns the real file or folder. For
        // a broken link canonicalFilePath() is empty, and the tag falls back to the link's own
        // path.
        const QString resolved = self.isSymLink() ? self.canonicalFilePath() : entry.NativePath();
        SetRowTag(at, fw::FolderItem(resolved.isEmpty() ? entry.NativePath() : resolved).GetSaveInfo());
    }
    SetSortedColumn(0);
    SetColumnSortDirection(0, SortAscending);
    Sort();
}

// Sorts by name again after a collapse, whichever row was closed.
void VolumeBrowserListDialog::Event_CollapseRow(int)
{
    SetSortedColumn(0);
    SetColumnSortDirection(0, SortAscending);
    Sort();
}

OrvaneBrowserDialogContainer::OrvaneBrowserDialogContainer() = default;

OrvaneBrowserDialogContainer* OrvaneBrowserDialogContainer::AddTo(fw::Window& window, int left, int top)
{
    auto* box = window.Add<OrvaneBrowserDialogContainer>(
        fw::PlaceRecord("OrvaneBrowserDialogContainer1", left, top, 421, 527));
    // The tree is added to the window, not to the container, so its position needs the container's
    // left and top: a container at 10, 10 puts it at 30, 40. The width of 381 leaves 20 free on
    // both sides of the 421.
    box->mList = window.Add<VolumeBrowserListDialog>(
        fw::PlaceRecord("VolumeBrowserList1", left + 20, top + 30, 381, 431));
    box->mList->SetGridLinesVertical(true);
    box->mList->ColumnsResizable = true;
    box->mList->SetSelectionType(0);
    return box;
}
