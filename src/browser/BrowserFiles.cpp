/*
 * Formats sizes and lengths, checks and changes entry names, and keeps the program's stored paths
 * in step with the disk. RenameEntry and MoveEntry share one path: check the entry, look for a
 * name clash with NameTaken, rename without replacing, and only then call FollowEntry. FollowEntry
 * tells the listener and rewrites the paths in Globals by way of FollowedPath; it does not touch
 * the disk, so code that deletes an entry has to call it itself. Paths are compared as text after
 * Clean.
 */
#include "browser/BrowserFiles.h"

#include "framework_base/RegularFile.h"
#include "framework_core/MediaInfo.h"
#include "framework_core/Shell.h"
#include "globals/Globals.h"
#include "model/Session.h"
#include "shell/FileTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <limits>

namespace browserfiles {

namespace {

QString Gigabytes(qint64 bytes) { return QString::number(double(bytes) / 1e9, 'f', 2) + QStringLiteral("GB"); }

// Keeps the last two digits only (7 gives "07", 123 gives "23"), so callers pass values below 100.
QString TwoDigits(qint64 n) { return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0')); }

// Whole seconds of a length; anything that is no finite, non-negative number counts 0.
qint64 WholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    // Capped before the cast, since converting a double beyond the integer's range is undefined.
    if (seconds >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint64(std::floor(seconds));
}

// An absolute path without "..", doubled or trailing slashes: "/card/a/../b/" gives "/card/b".
// Symbolic links are not resolved.
QString Clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// rename(2) without replacing: the kernel refuses an existing target itself, so nothing can
// slip in between the check and the rename. File systems that do not know the flag get the
// check alone.
bool RenameNoReplace(const QString& from, const QString& to, bool caseOnly)
{
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    // On a file system that ignores case, "a.mp3" and "A.mp3" are the same entry, so a no-replace
    // rename would find its own source and refuse. RenameEntry has already ruled out other entries
    // of that name.
    if (caseOnly)
        return ::rename(a.constData(), b.constData()) == 0;
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These two errors mean that the flag or the call is not supported; any other, such as an
    // existing target, is final.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // exists() follows links and is false for a dangling one, so links are asked for separately.
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        return false;
    return ::rename(a.constData(), b.constData()) == 0;
}

std::function<void(const QString&, const QString&)>& entryListener()
{
    static std::function<void(const QString&, const QString&)> listener;
    return listener;
}

} // namespace

std::optional<QString> FollowedPath(const QString& kept, const QString& from, const QString& to)
{
    if (kept.isEmpty() || from.isEmpty())
        return std::nullopt;
    const QString k = Clean(kept);
    const QString f = Clean(from);
    // The slash keeps "/card/AB" from passing as inside "/card/A". With "/card/A" renamed to
    // "/card/B", a kept "/card/A/x" becomes "/card/B" plus "/x".
    if (k != f && !k.startsWith(f + QLatin1Char('/')))
        return std::nullopt;
    // An optional that holds an empty path, not an empty optional: callers test for a value first,
    // then for emptiness.
    if (to.isEmpty())
        return QString();
    return Clean(to) + k.mid(f.size());
}

void SetEntryListener(std::function<void(const QString& from, const QString& to)> listener)
{
    entryListener() = std::move(listener);
}

void FollowEntry(const QString& from, const QString& to)
{
    // The listener hears of the change before the paths in Globals are updated. An empty target is
    // passed on as it is, being the mark of a deletion.
    if (entryListener())
        entryListener()(Clean(from), to.isEmpty() ? QString() : Clean(to));
    if (!Globals::orlOnCard.IsNull()) {
        if (const auto p = FollowedPath(Globals::orlOnCard.NativePath(), from, to))
            Globals::orlOnCard = p->isEmpty() ? fw::FolderItem() : fw::FolderItem(*p);
    }
    if (!Globals::LastDirectory.IsNull()) {
        // After a deletion the parent of the deleted entry is taken, not that of the kept path:
        // with "/card/A" deleted, "/card/A/B/C" becomes "/card".
        if (const auto p = FollowedPath(Globals::LastDirectory.NativePath(), from, to))
            Globals::LastDirectory = fw::FolderItem(p->isEmpty() ? QFileInfo(Clean(from)).absolutePath() : *p);
    }
    // The session's file: a deleted one is written again where it was by the next save.
    const std::shared_ptr<Session>& s = Globals::sess;
    if (!s || s->SessPath().isEmpty() || to.isEmpty())
        return;
    // The session keeps its path without the suffix, so the two are joined to get the file's real
    // name before comparing. A session with no suffix of its own takes the file type's.
    const FileType& kind = FileTypes1::OrvaneBasicSession();
    const QString suffix = s->SessSuffix().isEmpty() ? kind.Suffix() : s->SessSuffix();
    const auto p = FollowedPath(s->SessPath() + suffix, from, to);
    if (!p)
        return;
    if (kind.HasSuffix(QFileInfo(*p).fileName()))
        s->SetSessPath(kind.WithoutSuffix(*p), kind.SuffixOf(*p));
    else
        s->SetSessPath(QString());   // no longer a session file: the next save asks where
}

QString VolumeLabel(const QString& name, qint64 freeBytes, qint64 totalBytes)
{
    return name + QStringLiteral(": ") + Gigabytes(freeBytes) + QLatin1Char('/') + Gigabytes(totalBytes);
}

int FreePercent(qint64 freeBytes, qint64 totalBytes)
{
    if (totalBytes <= 0 || freeBytes <= 0)
        return 0;
    // Below this point the share is under 100, as the fraction is dropped: 999 of 1000 gives 99.
    if (freeBytes >= totalBytes)
        return 100;
    // Integer arithmetic: no float error; far beyond any card the long double takes over.
    if (freeBytes < std::numeric_limits<qint64>::max() / 100)
        return int(freeBytes * 100 / totalBytes);
    return int(static_cast<long double>(freeBytes) * 100 / totalBytes);
}

QString RowLength(double seconds)
{
    const qint64 s = WholeSeconds(seconds);
    // The whole seconds decide: 3599.9 is still "59:59", and 3600 gives "01:00:00".
    if (s >= 3600)
        return TotalLength(seconds);
    return TwoDigits(s / 60) + QLatin1Char(':') + TwoDigits(s % 60);
}

QString TotalLength(double seconds)
{
    const qint64 s = WholeSeconds(seconds);
    // Hours do not go through TwoDigits, which would turn 100 into "00".
    const qint64 hours = s / 3600;
    return (hours < 10 ? QStringLiteral("0") : QString()) + QString::number(hours) + QLatin1Char(':')
           + TwoDigits((s / 60) % 60) + QLatin1Char(':') + TwoDigits(s % 60);
}

QString NumberPrefix(int position)
{
    return (position < 10 ? QStringLiteral("0") : QString()) + QString::number(position) + QLatin1Char(' ');
}

bool IsNumberedName(const QString& name)
{
    // Longer than three, so that something is left once the number is cut off. The limit of 128 is
    // there because isDigit also accepts the digits of other scripts.
    return name.size() > 3 && name.at(0).isDigit() && name.at(1).isDigit() && name.at(2) == QLatin1Char(' ')
           && name.at(0).unicode() < 128 && name.at(1).unicode() < 128;
}

QString WithoutNumber(const QString& name) { return IsNumberedName(name) ? name.mid(3) : name; }

QString KeptExtension(const QString& name)
{
    // Only the last dot counts: "a.tar.gz" gives ".gz", and ".hidden" gives the whole name.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

bool ValidName(const QString& name)
{
    // A slash would turn the name into a path, and a NUL would end it early in the C call that
    // renames.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool NameTaken(const QString& folderPath, const QString& name, const QString& selfPath)
{
    const QString self = selfPath.isEmpty() ? QString() : Clean(selfPath);
    // The whole folder is listed and compared, because asking the file system for one name may
    // find only the exact spelling. Hidden and System bring in dot files and broken links, which
    // occupy a name too.
    const QStringList entries = QDir(folderPath).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!self.isEmpty() && Clean(folderPath + QLatin1Char('/') + e) == self)
            continue;
        return true;
    }
    return false;
}

bool RenameEntry(fw::FolderItem& item, const QString& newName)
{
    if (item.IsNull() || !ValidName(newName))
        return false;
    const QFileInfo info(item.NativePath());
    if (!info.exists() && !info.isSymLink())
        return false;
    const QString folder = info.absolutePath();
    const QString oldName = info.fileName();
    // Counts as success, without a rename or a call to the listener.
    if (newName == oldName)
        return true;
    if (NameTaken(folder, newName, item.NativePath()))
        return false;
    const QString target = folder + QLatin1Char('/') + newName;
    if (!RenameNoReplace(info.absoluteFilePath(), target, newName.compare(oldName, Qt::CaseInsensitive) == 0))
        return false;
    // info still gives the old path here, as it is worked out from the stored text and not from
    // the disk.
    FollowEntry(info.absoluteFilePath(), target);
    item = fw::FolderItem(target);
    return true;
}

bool MoveEntry(const fw::FolderItem& item, const fw::FolderItem& folder)
{
    if (item.IsNull() || folder.IsNull() || !folder.Directory())
        return false;
    const QFileInfo info(item.NativePath());
    if (!info.exists() && !info.isSymLink())
        return false;
    const QString from = Clean(item.NativePath());
    const QString into = Clean(folder.NativePath());
    // The slash again: "/card/a" may go into "/card/ab" but not into "/card/a/b".
    if (into == from || into.startsWith(from + QLatin1Char('/')))
        return false;   // a folder into itself
    // Must come before NameTaken, which would find the entry itself there and refuse.
    if (Clean(info.absolutePath()) == into)
        return true;    // already there
    if (NameTaken(into, info.fileName()))
        return false;
    const QString target = into + QLatin1Char('/') + info.fileName();
    // A rename cannot cross file systems; such a move fails here and nothing is copied.
    if (!RenameNoReplace(from, target, false))
        return false;
    FollowEntry(from, target);
    return true;
}

bool SameBytes(const QString& pathA, const QString& pathB)
{
    QFile a, b;
    if (!fw::OpenRegularFile(pathA, a) || !fw::OpenRegularFile(pathB, b) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        const QByteArray x = a.read(1 << 16);
        const QByteArray y = b.read(1 << 16);
        // Two failed reads would both be empty and so equal, and the loop might not end; hence the
        // second test.
        if (x != y || x.isEmpty())
            return false;   // different, or a read that failed
    }
    // The second file may have grown since the sizes were compared. Two empty files skip the loop
    // and count as the same.
    return b.atEnd();
}

std::optional<double> ParseDurationMs(const QString& output)
{
    const QString text = output.trimmed();
    if (text.isEmpty() || text.size() > 64)
        return std::nullopt;
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char('.'))
            return std::nullopt;   // no signs, exponents, words or several lines
    bool ok = false;
    const double ms = text.toDouble(&ok);
    if (!ok || !std::isfinite(ms) || ms < 0)
        return std::nullopt;
    // "215040" gives 215.04 seconds.
    return ms / 1000.0;
}

void MeasureMusicInBackground(QObject* context, const fw::FolderItem& file,
                              std::function<void(std::optional<double> seconds)> done)
{
    // Here done runs at once, before this function returns; in the other case it is called from
    // the background run's callback.
    if (file.IsNull()) {
        done(std::nullopt);
        return;
    }
    fw::RunMediaInfoInBackground(context, {QStringLiteral("--Inform=General;%Duration%")}, file.NativePath(), 20000,
                                 [done = std::move(done)](const fw::RunResult& r) {
                                     // A failed run gives nothing, even if it printed a number.
                                     if (r.code != 0)
                                         done(std::nullopt);
                                     else
                                         done(ParseDurationMs(r.output));
                                 });
}

} // namespace browserfiles
