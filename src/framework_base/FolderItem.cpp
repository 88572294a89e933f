/*
 * Wraps a path as an item that can be asked about, listed, copied, moved, read and written, and
 * also finds standard folders and removable volumes. Paths pass through normalise first, so an
 * item holds a clean absolute path, or an empty one for "no item". Operations that return bool
 * clear the last error, then set it before returning false, while ReadAll and WriteAll throw
 * IOException. File types and test volumes are lists shared by the whole process, without a lock.
 * Each volume function asks for the test volumes before it turns to the real system.
 */
#include "framework_base/FolderItem.h"

#include "framework_base/Exceptions.h"
#include "framework_base/RegularFile.h"
#include "framework_base/Streams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>
#include <optional>

namespace fw {

namespace {

// Empty stays empty, which is what marks a null item. A relative path is fixed against the current
// folder now, so a later change of folder does not move the item. The cleaning works on the text
// alone: with home /home/u, "~/a/../b" becomes /home/u/b without looking at the disk.
QString normalise(const QString& p)
{
    if (p.isEmpty())
        return {};
    QString s = p;
    // Only the user's own home is expanded; a name such as "~old" is an ordinary relative path.
    // Dropping just the tilde keeps the slash that follows it.
    if (s == QLatin1String("~") || s.startsWith(QLatin1String("~/")))
        s = QDir::homePath() + s.mid(1);
    s = QDir::cleanPath(QDir(s).isAbsolute() ? s : QDir::current().absoluteFilePath(s));
    return s;
}

struct FileType {
    QString name;
    QStringList extensions;   // lower case, without the dot
};

QList<FileType>& fileTypes()
{
    static QList<FileType> t;
    return t;
}

// No value means that no fixed list is set; an empty list is a value and means a machine without
// volumes.
std::optional<QList<TestVolume>>& testVolumes()
{
    static std::optional<QList<TestVolume>> v;
    return v;
}

QString& fakeVolumesFolder()
{
    static QString f;
    return f;
}

// The test volumes in force: the fixed list, or the subfolders of the fake-volumes folder.
std::optional<QList<TestVolume>> testVolumeList()
{
    if (testVolumes())
        return testVolumes();
    // No value here sends the callers on to the real system.
    if (fakeVolumesFolder().isEmpty())
        return std::nullopt;
    // The folder is listed afresh on each call, so making or removing a subfolder acts like
    // mounting or ejecting a volume. These volumes carry no name, device or sizes.
    QList<TestVolume> out;
    const QDir d(fakeVolumesFolder());
    for (const QFileInfo& fi : d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        out << TestVolume{FolderItem(fi.absoluteFilePath()), {}, 0, 0, {}};
    return out;
}

// The result points into the list passed in, so the caller must keep that list alive while using
// it.
const TestVolume* findTestVolume(const QList<TestVolume>& list, const FolderItem& root)
{
    for (const TestVolume& v : list)
        if (v.root == root)
            return &v;
    return nullptr;
}

} // namespace

FolderItem::FolderItem(const QString& path) : mPath(normalise(path)) {}

FolderItem GetFolderItem(const QString& path)
{
    // An empty path means the application's folder here, whereas FolderItem built from an empty
    // path is a null item.
    if (path.isEmpty())
        return SpecialFolder::ApplicationFolder();
    return FolderItem(path);
}

// Const, because operations that leave the path alone, such as CopyFileTo, report errors too.
void FolderItem::setError(int code, const QString& text) const
{
    mLastError = code;
    mLastErrorText = text;
}

QString FolderItem::Name() const
{
    // QFileInfo gives an empty file name for the root folder.
    if (mPath == QLatin1String("/"))
        return mPath;
    return QFileInfo(mPath).fileName();
}

QString FolderItem::URLPath() const { return QUrl::fromLocalFile(mPath).toString(); }

QString FolderItem::Extension() const
{
    const QString n = Name();
    const int dot = int(n.lastIndexOf(QLatin1Char('.')));
    // A dot in first place marks a hidden file and not an extension: ".profile" gives "",
    // "a.tar.gz" gives "gz".
    return dot > 0 ? n.mid(dot + 1) : QString();
}

// The test follows symbolic links, so a link whose target is gone counts as missing.
bool FolderItem::Exists() const { return !IsNull() && QFileInfo::exists(mPath); }
bool FolderItem::Directory() const { return !IsNull() && QFileInfo(mPath).isDir(); }
bool FolderItem::IsReadable() const { return Exists() && QFileInfo(mPath).isReadable(); }

bool FolderItem::IsWriteable() const
{
    if (Exists())
        return QFileInfo(mPath).isWritable();
    // For an item not yet there, the question is whether its direct parent folder would let it be
    // created.
    const FolderItem p = Parent();
    return !p.IsNull() && QFileInfo(p.mPath).isWritable();
}

bool FolderItem::Visible() const { return !Name().startsWith(QLatin1Char('.')); }

qint64 FolderItem::Length() const
{
    QFileInfo fi(mPath);
    // Folders and missing items count as 0, so 0 alone does not tell an empty file from either.
    return (!IsNull() && fi.exists() && fi.isFile()) ? fi.size() : 0;
}

QDateTime FolderItem::ModificationDate() const { return QFileInfo(mPath).lastModified(); }

QDateTime FolderItem::CreationDate() const
{
    QFileInfo fi(mPath);
    QDateTime b = fi.birthTime();
    // Not every file system records a birth time; the last change of the metadata stands in for
    // it.
    return b.isValid() ? b : fi.metadataChangeTime();
}

FolderItem FolderItem::Child(const QString& name) const
{
    if (IsNull())
        throw NilObjectException(QStringLiteral("Child of a missing folder item"));
    // The name is not checked, and the joined path is normalised: "a/b" goes two levels down and
    // ".." gives the parent.
    return FolderItem(mPath + QLatin1Char('/') + name);
}

FolderItem FolderItem::Parent() const
{
    // The root has no parent, so a loop that climbs with Parent ends at a null item.
    if (IsNull() || mPath == QLatin1String("/"))
        return {};
    return FolderItem(QFileInfo(mPath).absolutePath());
}

QList<FolderItem> FolderItem::Children() const
{
    QList<FolderItem> out;
    if (!Directory())
        return out;
    // Hidden and system entries are included, so Count, and with it the emptiness test in Delete,
    // sees files that Visible calls hidden.
    const QStringList names = QDir(mPath).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : names)
        out << FolderItem(mPath + QLatin1Char('/') + n);
    return out;
}

int FolderItem::Count() const { return int(Children().size()); }

FolderItem FolderItem::Item(int index1) const
{
    // Counts from 1, and lists the folder again on each call. A loop over Item is slow in a large
    // folder and may see it change; Children gives one steady list.
    const QList<FolderItem> c = Children();
    if (index1 < 1 || index1 > c.size())
        return {};
    return c[index1 - 1];
}

bool FolderItem::CreateAsFolder()
{
    setError(NoError);
    // The comma form sets the error and then returns false in one statement; the same pattern runs
    // through the operations below.
    if (IsNull())
        return setError(FileNotFound), false;
    // A folder already there is a success, so callers need not test for it first.
    if (Directory())
        return true;
    if (Exists())
        return setError(AlreadyExists, QStringLiteral("A file of that name exists")), false;
    // Creates missing parent folders as well.
    if (!QDir().mkpath(mPath))
        return setError(AccessDenied, QStringLiteral("Could not create the folder")), false;
    return true;
}

bool FolderItem::Delete()
{
    setError(NoError);
    if (!Exists())
        return setError(FileNotFound), false;
    if (Directory()) {
        // A folder with anything in it is refused with its own code, so the caller can tell this
        // from a lack of rights and turn to DeleteRecursive.
        if (Count() > 0)
            return setError(NotEmpty, QStringLiteral("The folder is not empty")), false;
        if (!QDir().rmdir(mPath))
            return setError(AccessDenied), false;
        return true;
    }
    QFile f(mPath);
    if (!f.remove())
        return setError(AccessDenied, f.errorString()), false;
    return true;
}

bool FolderItem::DeleteRecursive()
{
    setError(NoError);
    if (!Exists())
        return setError(FileNotFound), false;
    if (!Directory())
        return Delete();
    // Qt carries on past entries it cannot remove, so after a failure part of the contents may be
    // gone.
    if (!QDir(mPath).removeRecursively())
        return setError(AccessDenied), false;
    return true;
}

bool FolderItem::CopyFileTo(const FolderItem& dest) const
{
    setError(NoError);
    if (!Exists() || Directory())
        return setError(FileNotFound), false;
    if (dest.IsNull())
        return setError(FileNotFound), false;
    // An existing folder as destination takes the file under its own name: /a/x.mp3 copied to the
    // folder /b becomes /b/x.mp3. Any other destination is the full new path.
    const QString target = dest.Directory() ? dest.Child(Name()).mPath : dest.mPath;
    // Nothing is overwritten; a caller who wants to replace a file must delete it first.
    if (QFileInfo::exists(target))
        return setError(AlreadyExists, QStringLiteral("The destination exists")), false;
    QFile f(mPath);
    if (!f.copy(target))
        return setError(AccessDenied, f.errorString()), false;
    return true;
}

bool FolderItem::MoveFileTo(const FolderItem& dest)
{
    setError(NoError);
    if (!Exists())
        return setError(FileNotFound), false;
    if (dest.IsNull())
        return setError(FileNotFound), false;
    const QString target = dest.Directory() ? dest.Child(Name()).mPath : dest.mPath;
    if (QFileInfo::exists(target))
        return setError(AlreadyExists, QStringLiteral("The destination exists")), false;
    // Only a plain file has the copy as a second way; a folder that cannot be renamed stays where
    // it is and the move fails.
    if (!QDir().rename(mPath, target)) {
        // Across file systems a rename fails: copy, then remove the original.
        if (Directory() || !QFile::copy(mPath, target))
            return setError(AccessDenied), false;
        QFile::remove(mPath);
    }
    // This item follows the file to its new place, while other items made from the old path still
    // name the old one.
    mPath = normalise(target);
    return true;
}

bool FolderItem::Rename(const QString& newName)
{
    setError(NoError);
    if (!Exists())
        return setError(FileNotFound), false;
    // A slash would turn the rename into a move to another folder.
    if (newName.isEmpty() || newName.contains(QLatin1Char('/')))
        return setError(OtherError, QStringLiteral("Invalid name")), false;
    const QString target = QFileInfo(mPath).absolutePath() + QLatin1Char('/') + newName;
    if (QFileInfo::exists(target) && target != mPath)
        return setError(AlreadyExists), false;
    if (!QDir().rename(mPath, target))
        return setError(AccessDenied), false;
    mPath = normalise(target);
    return true;
}

QByteArray FolderItem::ReadAll() const
{
    QFile f;
    QString why;
    // The error number separates an item that is there but cannot be opened from one that is
    // missing.
    if (IsNull() || !OpenRegularFile(mPath, f, {}, &why))
        throw IOException(QStringLiteral("Could not read \"%1\": %2").arg(mPath, why),
                          Exists() ? AccessDenied : FileNotFound);
    QByteArray b = f.readAll();
    // readAll returns the bytes it got even when reading breaks off, so without this test a
    // cut-off file would pass for a whole one.
    if (f.error() != QFileDevice::NoError)
        throw IOException(QStringLiteral("Could not read \"%1\": %2").arg(mPath, f.errorString()), OtherError);
    return b;
}

void FolderItem::WriteAll(const QByteArray& bytes) const
{
    // QSaveFile writes to a temporary file beside the target, and commit puts it in place. If
    // anything throws before that, the temporary file is discarded and the old contents remain.
    QSaveFile f(mPath);
    // Unbuffered, so a short write is seen (see WriteFileAtomically).
    if (IsNull() || !f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw IOException(QStringLiteral("Could not write \"%1\": %2").arg(mPath, f.errorString()), AccessDenied);
    // The commit is reached only when every byte was written, so a partial write cannot replace
    // the old file.
    if (!WriteWhole(f, bytes) || !f.commit())
        throw IOException(QStringLiteral("Could not write \"%1\": %2").arg(mPath, f.errorString()), OtherError);
}

// Compares the end of the name instead of using Extension, so a type may be registered with a
// double extension such as "tar.gz". When several types match, the one registered first wins.
QString FolderItem::Type() const
{
    const QString n = Name().toLower();
    for (const FileType& t : fileTypes())
        for (const QString& e : t.extensions)
            if (n.endsWith(QLatin1Char('.') + e))
                return t.name;
    return {};
}

void FolderItem::RegisterFileType(const QString& name, const QStringList& extensions)
{
    FileType t{name, {}};
    for (QString e : extensions) {
        // Stored in the form that Type compares with: " .MP3 " becomes "mp3". An entry left empty
        // is dropped, since it would match any name that ends in a dot.
        e = e.trimmed().toLower();
        if (e.startsWith(QLatin1Char('.')))
            e.remove(0, 1);
        if (!e.isEmpty())
            t.extensions << e;
    }
    // Registering a name again replaces its extensions but keeps its place, and so its precedence
    // in Type.
    for (FileType& old : fileTypes())
        if (old.name == name) {
            old = t;
            return;
        }
    fileTypes() << t;
}

void FolderItem::ClearFileTypes() { fileTypes().clear(); }

QString FolderItem::GetSaveInfo() const { return GetSaveInfo(FolderItem()); }
FolderItem FolderItem::GetRelative(const QString& saveInfo) { return GetRelative(saveInfo, FolderItem()); }

QString FolderItem::GetSaveInfo(const FolderItem& relativeTo) const
{
    if (IsNull())
        return {};
    const FolderItem base = relativeTo.IsNull() ? SpecialFolder::ApplicationFolder() : relativeTo;
    // Absolute and relative path both: the absolute one wins while it exists.
    return mPath + QLatin1Char('\n') + QDir(base.mPath).relativeFilePath(mPath);
}

// Needs the same base folder that GetSaveInfo was given, though that folder may have moved since:
// the relative path is then what finds the file.
FolderItem FolderItem::GetRelative(const QString& saveInfo, const FolderItem& relativeTo)
{
    if (saveInfo.isEmpty())
        return {};
    const QStringList parts = saveInfo.split(QLatin1Char('\n'));
    FolderItem abs(parts[0]);
    if (abs.Exists() || parts.size() < 2)
        return abs;
    const FolderItem base = relativeTo.IsNull() ? SpecialFolder::ApplicationFolder() : relativeTo;
    FolderItem rel(QDir(base.mPath).absoluteFilePath(parts[1]));
    // When neither path exists the absolute one is returned and not a null item, so the caller can
    // still name the file that is missing.
    return rel.Exists() ? rel : abs;
}

namespace SpecialFolder {

// Only names the folder: it is not created here and may not exist.
static FolderItem location(QStandardPaths::StandardLocation l, const char* fallback)
{
    QString p = QStandardPaths::writableLocation(l);
    if (p.isEmpty())
        p = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallback);
    return FolderItem(p);
}

FolderItem ApplicationData() { return location(QStandardPaths::GenericDataLocation, ".local/share"); }
FolderItem ApplicationSupport() { return ApplicationData(); }
FolderItem Preferences() { return location(QStandardPaths::GenericConfigLocation, ".config"); }
FolderItem Temporary() { return location(QStandardPaths::TempLocation, "tmp"); }
FolderItem Desktop() { return location(QStandardPaths::DesktopLocation, "Desktop"); }
FolderItem Documents() { return location(QStandardPaths::DocumentsLocation, "Documents"); }
FolderItem Music() { return location(QStandardPaths::MusicLocation, "Music"); }
FolderItem Home() { return FolderItem(QDir::homePath()); }

FolderItem ApplicationFolder()
{
    // Qt knows the program's folder only while an application object exists; without one the
    // current folder is used.
    const QString d = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return FolderItem(d.isEmpty() ? QDir::currentPath() : d);
}

} // namespace SpecialFolder

QList<FolderItem> Volumes()
{
    if (const auto test = testVolumeList()) {
        QList<FolderItem> out;
        for (const TestVolume& v : *test)
            out << v.root;
        return out;
    }
    QList<FolderItem> out;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        // Drives that are mounted but not ready to work are left out.
        if (!s.isValid() || !s.isReady())
            continue;
        const QString root = s.rootPath();
        // Removable media are mounted below these folders on Linux desktops.
        if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/run/media/"))
            || root.startsWith(QLatin1String("/mnt/")) || root.startsWith(QLatin1String("/Volumes/")))
            out << FolderItem(root);
    }
    return out;
}

int VolumeCount() { return int(Volumes().size()); }

FolderItem Volume(int index)
{
    const QList<FolderItem> v = Volumes();
    // Counts from 0, unlike FolderItem::Item, and gives a null item outside the range.
    return index >= 0 && index < v.size() ? v[index] : FolderItem();
}

QString VolumeName(const FolderItem& root)
{
    if (const auto test = testVolumeList()) {
        const TestVolume* v = findTestVolume(*test, root);
        // A test volume without a name of its own, or a folder that is no test volume, takes its
        // folder name.
        return v && !v->name.isEmpty() ? v->name : root.Name();
    }
    // The file system's label, when it has one and this is its mount folder; else the mount
    // folder's own name. (displayName() would fall back to the whole root path.)
    const QStorageInfo s(root.NativePath());
    // QStorageInfo accepts any folder and describes the file system around it, so the comparison
    // shows whether the folder is itself the mount point. Without it, a plain folder would get the
    // label of the disk it lies on.
    const bool mountPoint = s.isValid()
                            && QDir::cleanPath(s.rootPath()) == QDir::cleanPath(root.NativePath());
    const QString label = mountPoint ? s.name() : QString();
    return label.isEmpty() ? root.Name() : label;
}

QString VolumeDevice(const FolderItem& root)
{
    if (const auto test = testVolumeList()) {
        const TestVolume* v = findTestVolume(*test, root);
        return v ? v->device : QString();
    }
    // Only a mount point has a device of its own: a folder inside another file system must
    // never name that file system's device.
    QStorageInfo s(root.NativePath());
    if (!s.isValid() || QDir::cleanPath(s.rootPath()) != QDir::cleanPath(root.NativePath()))
        return {};
    return QString::fromLocal8Bit(s.device());
}

qint64 VolumeTotalBytes(const FolderItem& p)
{
    // A total of 0 means that the test gave no sizes, and the real file system under the folder is
    // asked instead.
    if (const auto test = testVolumeList())
        if (const TestVolume* v = findTestVolume(*test, p); v && v->totalBytes > 0)
            return v->totalBytes;
    QStorageInfo s(p.NativePath());
    return s.isValid() ? s.bytesTotal() : 0;
}

qint64 VolumeFreeBytes(const FolderItem& p)
{
    // The test is on the total and not on the free bytes, so a test can describe a full volume:
    // total 1000 and free 0 returns 0.
    if (const auto test = testVolumeList())
        if (const TestVolume* v = findTestVolume(*test, p); v && v->totalBytes > 0)
            return v->freeBytes;
    QStorageInfo s(p.NativePath());
    // Counts the bytes this user may fill, which can be fewer than those free on the disk when
    // some are reserved.
    return s.isValid() ? s.bytesAvailable() : 0;
}

void SetVolumesForTesting(const QList<FolderItem>& roots)
{
    QList<TestVolume> list;
    // These volumes have only a root: the name comes from the folder, the device is empty and the
    // sizes come from the real disk.
    for (const FolderItem& r : roots)
        list << TestVolume{r, {}, 0, 0, {}};
    testVolumes() = list;
}
// A fixed list, even an empty one, hides the fake-volumes folder until ClearVolumesForTesting is
// called.
void SetVolumesForTesting(const QList<TestVolume>& volumes) { testVolumes() = volumes; }
void SetFakeVolumesFolder(const QString& folder) { fakeVolumesFolder() = folder; }
void ClearVolumesForTesting()
{
    // Both sources must go, or the volume functions would still answer from the other one.
    testVolumes().reset();
    fakeVolumesFolder().clear();
}

} // namespace fw
