#include "device/Card.h"

#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "platform/framework/core/Dialogs.h"
#include "platform/framework/core/Streams.h"
#include "platform/framework/core/Text.h"

#include <QDir>
#include <QFileInfo>

namespace Globals {

namespace {

// The canonical form of a path that may not exist yet: its nearest existing ancestor made
// canonical, with the missing rest appended.
QString CanonicalPath(const QString& path)
{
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
        if (parent == p) break;
        rest.prepend(fi.fileName());
        p = parent;
    }
    return QDir::cleanPath(path);
}

const QString kOrlFolder = QStringLiteral("3 ORL");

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
    const QString targetDir = place.Directory() ? place.AbsolutePath()
                                                : place.Parent().AbsolutePath();
    const fw::FolderItem target(QDir(targetDir).filePath(name));
    if (oVolume.IsNull())
        return true;
    if (target.Directory()) {
        fw::MsgBox(QStringLiteral(
            "Could not delete existing session file. Session not copied to the card."));
        return false;
    }
    QByteArray bytes;
    try {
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
    for (const fw::FolderItem& item : root.Children())
        if (item.Name().compare(kOrlFolder, Qt::CaseInsensitive) == 0 && item.Directory())
            return fw::FolderItem(item.AbsolutePath());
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
    return QStringLiteral("Mounted: ") + name + QStringLiteral(": ")
           + QString::number(double(freeBytes) / 1e9, 'f', 2) + QStringLiteral("GB/")
           + QString::number(double(totalBytes) / 1e9, 'f', 2) + QStringLiteral("GB");
}

void CheckForOrvane(bool watch)
{
    const QString notMounted = QStringLiteral("Orvane not mounted");
    auto showStatus = [](bool mounted) {
        if (!wnd) return;
        wnd->SetText(QStringLiteral("lblOrvaneInfo"), hbMsg);
        wnd->SetControlProperty(QStringLiteral("bvlHomeBrowser"), -1, QStringLiteral("Enabled"),
                                mounted);
    };
    const QList<fw::FolderItem> volumes = fw::Volumes();
    for (int i = 0; i < volumes.size(); ++i) {
        const fw::FolderItem& root = volumes[i];
        QString name = fw::VolumeName(root);
        if (name.isEmpty()) name = root.Name();
        if (name.contains(QStringLiteral("Orvane SD"), Qt::CaseInsensitive)) {
            const fw::FolderItem id = root.Child(QStringLiteral("ORVANE"))
                                          .Child(QStringLiteral("OrvaneSD.id"));
            if (!id.Exists()) {
                oVolume = fw::FolderItem();
                if (watch) orlOnCard = fw::FolderItem();
                continue;
            }
            QString content;
            try {
                content = QString::fromUtf8(id.ReadAll());
            } catch (const std::exception&) {
                return;   // an unreadable identification changes nothing
            }
            if (content.compare(QStringLiteral("OrvaneSD.id"), Qt::CaseInsensitive) != 0)
                return;
            const QString text = CardStatusText(name, fw::VolumeFreeBytes(root),
                                                fw::VolumeTotalBytes(root));
            if (text != hbMsg) {
                hbMsg = text;
                showStatus(true);
            }
            oVolume = root;
            return;
        }
        if (i == volumes.size() - 1 && hbMsg.compare(notMounted, Qt::CaseInsensitive) != 0) {
            hbMsg = notMounted;
            oVolume = fw::FolderItem();
            if (watch) orlOnCard = fw::FolderItem();
            showStatus(false);
        }
    }
    if (volumes.isEmpty() && hbMsg.compare(notMounted, Qt::CaseInsensitive) != 0) {
        hbMsg = notMounted;
        oVolume = fw::FolderItem();
        if (watch) orlOnCard = fw::FolderItem();
        showStatus(false);
    }
}

} // namespace Globals
