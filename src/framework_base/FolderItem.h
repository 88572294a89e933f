#pragma once
// A file or folder by path, whether it exists or not, with the framework's operations.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace fw {

class FolderItem {
public:
    FolderItem() = default;                       // no item (IsNull)
    explicit FolderItem(const QString& path);     // "~" at the start is the home folder
    bool IsNull() const { return mPath.isEmpty(); }
    explicit operator bool() const { return !IsNull(); }

    QString Name() const;
    QString DisplayName() const { return Name(); }
    QString NativePath() const { return mPath; }
    QString AbsolutePath() const { return mPath; }
    // The path as a single argument for an outside program. Programs here are always run
    // with argument lists, so it needs no quoting and is the plain path.
    QString ShellPath() const { return mPath; }
    QString URLPath() const;
    QString Extension() const;                    // "orl" for "a.orl", "" without one

    bool Exists() const;
    bool Directory() const;
    bool IsFolder() const { return Directory(); }
    bool IsReadable() const;
    bool IsWriteable() const;
    bool Visible() const;                         // false for dot-files
    qint64 Length() const;                        // bytes; 0 for folders and missing files
    QDateTime ModificationDate() const;
    QDateTime CreationDate() const;

    FolderItem Child(const QString& name) const;
    FolderItem Parent() const;                    // null at the root
    int Count() const;                            // entries of a folder, dot-files included
    FolderItem Item(int index1) const;            // 1-based, by name; null past the end
    QList<FolderItem> Children() const;           // sorted by name

    // Operations report success; LastErrorCode() holds 0 or the reason of the last failure.
    bool CreateAsFolder();                        // creates missing parents too
    bool Delete();                                // a file, or an empty folder
    bool DeleteRecursive();                       // a folder with everything below it
    bool CopyFileTo(const FolderItem& dest) const; // dest may be a folder or a file path
    bool MoveFileTo(const FolderItem& dest);
    bool Rename(const QString& newName);
    int LastErrorCode() const { return mLastError; }
    QString LastErrorMessage() const { return mLastErrorText; }

    // Whole-file helpers. ReadAll throws IOException when the file cannot be read; WriteAll
    // replaces the file atomically and throws IOException when it could not be written
    // (the old content then stays as it was).
    QByteArray ReadAll() const;
    void WriteAll(const QByteArray& bytes) const;


    // The name of the registered file type whose extension the file has, "" when none.
    QString Type() const;
    static void RegisterFileType(const QString& name, const QStringList& extensions);
    static void ClearFileTypes();

    // A persistent reference to the item; GetRelative turns it back into an item.
    // Relative to the program's own folder unless another one is given.
    QString GetSaveInfo() const;
    QString GetSaveInfo(const FolderItem& relativeTo) const;
    static FolderItem GetRelative(const QString& saveInfo);
    static FolderItem GetRelative(const QString& saveInfo, const FolderItem& relativeTo);

    bool operator==(const FolderItem& o) const { return mPath == o.mPath; }
    bool operator!=(const FolderItem& o) const { return !(*this == o); }

    enum ErrorCode { NoError = 0, FileNotFound = 101, AccessDenied = 102, FileInUse = 104,
                     AlreadyExists = 105, NotEmpty = 106, OtherError = 107 };

private:
    void setError(int code, const QString& text = {}) const;
    QString mPath;
    mutable int mLastError = 0;
    mutable QString mLastErrorText;
};

// The user's standard folders (XDG locations).
namespace SpecialFolder {
    FolderItem ApplicationData();   // ~/.local/share
    FolderItem ApplicationSupport(); // same as ApplicationData
    FolderItem Preferences();       // ~/.config
    FolderItem Temporary();
    FolderItem Desktop();
    FolderItem Documents();
    FolderItem Music();
    FolderItem Home();
    FolderItem ApplicationFolder(); // the folder of the running program
}

// Mounted volumes other than the system's own file systems (removable cards and disks).
int VolumeCount();
FolderItem Volume(int index);     // 0-based; null past the end
QList<FolderItem> Volumes();
// The name a volume shows (its label), "" when unknown.
QString VolumeName(const FolderItem& root);
qint64 VolumeTotalBytes(const FolderItem& anyPathOnIt);
qint64 VolumeFreeBytes(const FolderItem& anyPathOnIt);
// The block device a volume is mounted from ("/dev/sdb1"), "" when unknown.
QString VolumeDevice(const FolderItem& root);
// For tests: the volume list comes from these folders instead of the mount table. A test
// volume may carry its own name, sizes and device; a zero size reads the folder's file system.
struct TestVolume {
    FolderItem root;
    QString name;          // "" = the folder's name
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
    QString device;
};
void SetVolumesForTesting(const QList<FolderItem>& roots);
void SetVolumesForTesting(const QList<TestVolume>& volumes);
// Every subfolder of this folder is a volume (read afresh on each listing): the program's
// "--fake-volumes <folder>" option. An empty path goes back to the mount table.
void SetFakeVolumesFolder(const QString& folder);
void ClearVolumesForTesting();

FolderItem GetFolderItem(const QString& path);

} // namespace fw
