/*
 * Finds the mounted device card, copies session files onto it, and deletes, measures and unmounts
 * what lies on it. CheckForOrvane sets oVolume and the status text hbMsg; IsOnCard, GetORLFolder
 * and the two CopyORL forms rely on oVolume, so a check must have found the card before they can
 * succeed. Both copy forms run through CopyOnto and differ only in whether orlOnCard is updated.
 * The deleting, measuring and unmounting functions take their paths as arguments and use none of
 * that state.
 */
#include "device/Card.h"

#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "framework_core/Background.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Exceptions.h"
#include "framework_base/RegularFile.h"
#include "framework_base/Streams.h"
#include "framework_base/Text.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <QFileInfo>

namespace Globals {

namespace {

// The canonical form of a path that may not exist yet: its nearest existing ancestor made
// canonical, with the missing rest appended.
QString CanonicalPath(const QString& path)
{
    // canonicalFilePath gives an empty string for a path that does not exist, so the loop climbs
    // to a parent that does. For "/media/card/new/a.orl" with "new" missing, rest becomes "new",
    // "a.orl" and both are joined to the canonical "/media/card".
    QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList rest;
    while (!p.isEmpty()) {
        const QFileInfo fi(p);
        if (fi.exists()) {
            QString c = fi.canonicalFilePath();
            for (const QString& r : rest) c = QDir(c).filePath(r);
            return QDir::cleanPath(c);
        }
        const QString parent = fi.path();
        // The root is its own parent; without this stop the climb would never end.
        if (parent == p) break;
        // Prepending keeps the outermost missing folder first, the order in which the names are
        // joined again.
        rest.prepend(fi.fileName());
        p = parent;
    }
    return QDir::cleanPath(path);
}

const QString kOrlFolder = QStringLiteral("3 ORL");

// Whether the card's identification file holds just "OrvaneSD.id", in any ASCII letter case.
// Only a plain file of that length is read (a pipe or device of that name would block the
// check, a huge file fill memory), and the bytes are compared as they are: no byte order mark,
// line end or letter that merely folds to one of these (such as the long s) passes.
bool HoldsCardIdentification(const fw::FolderItem& id)
{
    static const QByteArray expected("OrvaneSD.id");
    const QFileInfo info(id.NativePath());
    // Type and size are checked before opening, then the size once more on the opened file, since
    // the path may have changed in between.
    if (!info.isFile() || info.size() != expected.size())
        return false;
    QFile f;
    if (!fw::OpenRegularFile(id.NativePath(), f) || f.size() != expected.size())
        return false;   // an unreadable identification is no card
    // Asking for one byte more than expected shows up a file that has grown since its size was
    // taken.
    const QByteArray content = f.read(expected.size() + 1);
    return content.size() == expected.size() && f.error() == QFileDevice::NoError
           && content.compare(expected, Qt::CaseInsensitive) == 0;
}

bool CopyOnto(const fw::FolderItem& file, const QString& name, const fw::FolderItem& given,
              bool record)
{
    fw::FolderItem folder = given;
    if (folder.IsNull())
        folder = GetORLFolder();
    if (folder.IsNull()) {
        fw::MsgBox(QStringLiteral("Could not get the ORL folder."));
        return false;
    }
    const fw::FolderItem place(folder.AbsolutePath());
    // For a given file "3 ORL/old.orl" and the name "new.orl" the target is "3 ORL/new.orl": the
    // file only supplies its folder.
    const QString targetDir = place.Directory() ? place.AbsolutePath()
                                                : place.Parent().AbsolutePath();
    const fw::FolderItem target(QDir(targetDir).filePath(name));
    if (oVolume.IsNull())
        return false;   // no card: nothing reached it
    // A file cannot be renamed over a folder, so this is refused before anything is read or
    // written.
    if (target.Directory()) {
        fw::MsgBox(QStringLiteral(
            "Could not delete existing session file. Session not copied to the card."));
        return false;
    }
    QByteArray bytes;
    try {
        // The whole source is in memory before the card is touched, so a read error leaves the
        // earlier copy as it was.
        bytes = file.ReadAll();
    } catch (const std::exception&) {
        fw::MsgBox(QStringLiteral("Could not copy ORL to Orvane"));
        return false;
    }
    // Written beside the earlier copy under a temporary name and renamed over it.
    if (!fw::WriteFileAtomically(target.AbsolutePath(), bytes)) {
        fw::MsgBox(QStringLiteral("Could not copy ORL to Orvane"));
        return false;
    }
    // Set only after the write has succeeded, so orlOnCard does not point to a copy that failed.
    if (record)
        orlOnCard = target;
    return true;
}

} // namespace

bool IsOnCard(const QString& path)
{
    if (oVolume.IsNull() || path.isEmpty())
        return false;
    const QString card = CanonicalPath(oVolume.AbsolutePath());
    const QString p = CanonicalPath(path);
    if (p == card)
        return true;
    // The closing slash makes the match end at a whole folder name. A card path that already ends
    // in one, such as "/", gets no second slash, which would match nothing.
    const QString prefix = card.endsWith(QLatin1Char('/')) ? card : card + QLatin1Char('/');
    return p.startsWith(prefix);
}

fw::FolderItem GetORLFolder()
{
    if (oVolume.IsNull()) {
        fw::MsgBox(QStringLiteral("Factory ORL Folder cannot be located. It must be named "
                                  "'3 ORL'. Please check for this folder."));
        return {};
    }
    const fw::FolderItem root(oVolume.AbsolutePath());
    // The canonical path is tested too, so a link named "3 ORL" that leads off the card is passed
    // over.
    for (const fw::FolderItem& item : root.Children())
        if (item.Name().compare(kOrlFolder, Qt::CaseInsensitive) == 0 && item.Directory()
            && IsOnCard(QFileInfo(item.AbsolutePath()).canonicalFilePath()))
            return fw::FolderItem(item.AbsolutePath());
    // The card is mounted but has no such folder; no message is shown here, and CopyOnto shows its
    // own.
    return {};
}

bool CopyORL(const fw::FolderItem& file, const QString& name, const fw::FolderItem& folder)
{
    return CopyOnto(file, name, folder, true);
}

bool CopyORLAs(const fw::FolderItem& file, const QString& name, const fw::FolderItem& folder)
{
    return CopyOnto(file, name, folder, false);
}

QString CardStatusText(const QString& name, qint64 freeBytes, qint64 totalBytes)
{
    // Sizes are in decimal gigabytes: 8000000000 free of 15931539456 bytes reads "8.00GB/15.93GB".
    return QStringLiteral("Mounted: ") + name + QStringLiteral(": ")
           + QString::number(double(freeBytes) / 1e9, 'f', 2) + QStringLiteral("GB/")
           + QString::number(double(totalBytes) / 1e9, 'f', 2) + QStringLiteral("GB");
}

void CheckForOrvane(bool watch)
{
    const QString notMounted = QStringLiteral("Orvane not mounted");
    // Reads hbMsg for the label, so the new text must be stored before this is called.
    const auto show = [watch](bool mounted) {
        if (!wnd)
            return;
        wnd->SetText(QStringLiteral("lblOrvaneInfo"), hbMsg);
        wnd->SetControlProperty(QStringLiteral("bvlHomeBrowser"), -1, QStringLiteral("Enabled"),
                                mounted);
        if (watch)
            wnd->RefreshControl(QStringLiteral("cnvOrvaneBrowser"));
        wnd->RefreshControl(QStringLiteral("Canvas101"));
    };
    for (const fw::FolderItem& root : fw::Volumes()) {
        QString name = fw::VolumeName(root);
        if (name.isEmpty())
            name = root.Name();
        // A name that merely contains the words passes, such as "Orvane SD 2"; the identification
        // file then decides.
        if (!name.contains(QStringLiteral("Orvane SD"), Qt::CaseInsensitive))
            continue;
        if (!HoldsCardIdentification(root.Child(QStringLiteral("ORVANE")).Child(QStringLiteral("OrvaneSD.id"))))
            continue;
        const QString text = CardStatusText(name, fw::VolumeFreeBytes(root), fw::VolumeTotalBytes(root));
        // Free space is part of the text, so a copy that changes the rounded figure also brings a
        // redraw.
        if (text != hbMsg) {
            hbMsg = text;
            show(true);
        }
        oVolume = root;
        if (watch && wnd)
            wnd->RefreshControl(QStringLiteral("cnvOrvaneBrowser"));
        return;
    }
    // Reached only when no volume qualified, so paths stop counting as on the card at once.
    oVolume = fw::FolderItem();
    if (watch)
        orlOnCard = fw::FolderItem();
    // Later checks without a card find this text already in place and redraw nothing.
    if (hbMsg.compare(notMounted, Qt::CaseInsensitive) != 0) {
        hbMsg = notMounted;
        show(false);
    }
}

void CopyTo(const fw::FolderItem& source, const fw::FolderItem& destination)
{
    QFile in;
    QString why;
    if (!fw::OpenRegularFile(source.NativePath(), in, {}, &why))
        throw fw::IOException(QStringLiteral("Could not read \"%1\": %2").arg(source.NativePath(), why),
                              fw::FolderItem::FileNotFound);
    // QSaveFile writes to a temporary file, and the destination keeps its old content until
    // commit.
    QSaveFile out(destination.NativePath());
    if (!out.open(QIODevice::WriteOnly))
        throw fw::IOException(QStringLiteral("Could not write \"%1\": %2").arg(destination.NativePath(), out.errorString()),
                              fw::FolderItem::AccessDenied);
    char buf[1024];
    for (;;) {
        const qint64 n = in.read(buf, sizeof buf);
        // A negative count is a read error and 0 is the end of the file; taking one for the other
        // would commit a cut-off copy.
        if (n < 0) {
            out.cancelWriting();
            throw fw::IOException(QStringLiteral("Could not read \"%1\": %2").arg(source.NativePath(), in.errorString()),
                                  fw::FolderItem::OtherError);
        }
        if (n == 0)
            break;
        // A short write counts as a failure too.
        if (out.write(buf, n) != n) {
            out.cancelWriting();
            throw fw::IOException(QStringLiteral("Could not write \"%1\": %2").arg(destination.NativePath(), out.errorString()),
                                  fw::FolderItem::OtherError);
        }
    }
    if (!out.commit())
        throw fw::IOException(QStringLiteral("Could not write \"%1\": %2").arg(destination.NativePath(), out.errorString()),
                              fw::FolderItem::OtherError);
}

namespace {

DeleteFunction& deleteFunction()
{
    // Made on first use, so it is ready whatever the order in which other static objects are set
    // up.
    static DeleteFunction f;
    return f;
}

int DeletePath(const QString& path, bool folder)
{
    if (deleteFunction())
        return deleteFunction()(path, folder);
    const QByteArray p = QFile::encodeName(path);
    // rmdir removes only an empty folder, so the contents must be deleted first.
    const int r = folder ? ::rmdir(p.constData()) : ::unlink(p.constData());
    // EIO stands in when errno is 0, because a returned 0 would mean success.
    return r == 0 ? 0 : (errno ? errno : EIO);
}

} // namespace

void SetDeleteFunctionForTesting(DeleteFunction f) { deleteFunction() = std::move(f); }

int DeleteEntireFolder(const fw::FolderItem& folder, bool continueOnError)
{
    if (folder.IsNull())
        return 0;
    const QFileInfo self(folder.NativePath());
    // exists() follows links and is false for a dangling one; the isSymLink test still lets such a
    // link be deleted.
    if (!self.exists() && !self.isSymLink())
        return 0;
    if (self.isSymLink() || !self.isDir())
        return DeletePath(folder.NativePath(), false);   // a link goes as itself
    QStringList files;
    QStringList folders;
    const QDir dir(folder.NativePath());
    // Hidden and system entries must be listed as well, since any one left behind would make the
    // final rmdir fail.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : entries) {
        // isDir() is also true for a link to a folder; such a link goes with the files, so it is
        // unlinked and never entered.
        if (fi.isDir() && !fi.isSymLink())
            folders << fi.absoluteFilePath();
        else
            files << fi.absoluteFilePath();
    }
    int first = 0;
    for (const QString& f : files) {
        const int code = DeletePath(f, false);
        if (code != 0) {
            if (!continueOnError)
                return code;
            if (first == 0)
                first = code;
        }
    }
    for (const QString& sub : folders) {
        // Each subfolder empties and removes itself before this folder's turn comes.
        const int code = DeleteEntireFolder(fw::FolderItem(sub), continueOnError);
        if (code != 0) {
            if (!continueOnError)
                return code;
            if (first == 0)
                first = code;
        }
    }
    // Something inside is still there, so removing the folder could not succeed; the first cause
    // is returned instead.
    if (first != 0)
        return first;
    return DeletePath(folder.NativePath(), true);
}

bool CheckOFactoryFolder(const fw::FolderItem& item)
{
    if (item.IsNull())
        return false;
    const QString name = item.Name();
    const QString path = item.AbsolutePath();
    const auto is = [&](const char* n) {
        return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
    };
    // Matches the name or any part of the path, so a file inside "5 Documents" counts, while one
    // inside "3 ORL" does not count through that folder.
    const auto whole = [&](const char* n) {
        return is(n) || path.contains(QLatin1String(n), Qt::CaseInsensitive);
    };
    return whole("1 ChromaPulsate") || whole("2 RududIzavod") || is("3 ORL")
           || whole("4 Color Organ") || whole("5 Documents") || is("ORVANE");
}

qint64 PhysicalFileLength(const fw::FolderItem& file)
{
    struct stat st;
    if (file.IsNull() || ::stat(QFile::encodeName(file.NativePath()).constData(), &st) != 0)
        return 0;
    // st_blocks counts units of 512 bytes whatever the file system's own block size: a 1-byte file
    // that occupies 4096 bytes has 8 of them.
    return qint64(st.st_blocks) * 512;
}

double CalcFileCopySize(const QList<fw::FolderItem>& files)
{
    double sum = 0;
    for (const fw::FolderItem& f : files)
        sum += double(PhysicalFileLength(f));
    return sum;
}

fw::RunResult EjectVolume(const fw::FolderItem& root, bool powerOff)
{
    const QString device = fw::VolumeDevice(root);
    // Starting from NotStarted sends both cases to umount: no device known, and udisksctl not
    // startable. An unmount that ran and failed is not tried again.
    fw::RunResult r{fw::Shell::NotStarted, QString()};
    const bool byDevice = device.startsWith(QLatin1String("/dev/"));
    if (byDevice)
        r = fw::RunProgram(QStringLiteral("udisksctl"), {QStringLiteral("unmount"), QStringLiteral("-b"), device}, 60000);
    if (r.code == fw::Shell::NotStarted)
        r = fw::RunProgram(QStringLiteral("umount"), {root.NativePath()}, 60000);
    // Power-off needs the device path, so a volume without one is only unmounted, even if
    // udisksctl was missing for the first step.
    if (r.code == 0 && powerOff && byDevice) {
        const fw::RunResult off = fw::RunProgram(
            QStringLiteral("udisksctl"), {QStringLiteral("power-off"), QStringLiteral("-b"), device}, 60000);
        if (!off.output.trimmed().isEmpty())
            r.output = r.output.trimmed().isEmpty() ? off.output : r.output.trimmed() + QLatin1Char('\n') + off.output;
    }
    return r;
}

void UnmountVolumeInBackground(QObject* context, const fw::FolderItem& root,
                               std::function<void(const fw::RunResult&)> done)
{
    // EjectVolume's unmount, each step run in the background and the next begun when it ends.
    const QString device = fw::VolumeDevice(root);
    const QString mountPoint = root.NativePath();
    // Captures copies, because the programs end after this function has returned.
    auto byMountPoint = [context, mountPoint, done] {
        fw::RunProgramInBackground(context, QStringLiteral("umount"), {mountPoint}, 60000, done);
    };
    if (!device.startsWith(QLatin1String("/dev/"))) {
        byMountPoint();
        return;
    }
    fw::RunProgramInBackground(context, QStringLiteral("udisksctl"),
                               {QStringLiteral("unmount"), QStringLiteral("-b"), device}, 60000,
                               [byMountPoint, done](const fw::RunResult& r) {
                                   // Only a program that could not start leads to umount;
                                   // otherwise the result, failure included, goes straight to
                                   // done.
                                   if (r.code == fw::Shell::NotStarted)
                                       byMountPoint();
                                   else
                                       done(r);
                               });
}

} // namespace Globals
