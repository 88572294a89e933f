#include "browser/OrvaneBrowserDialog.h"

#include "device/Card.h"
#include "globals/Globals.h"
#include "platform/framework/core/Dialogs.h"
#include "platform/framework/core/FolderItem.h"

#include <QFileInfo>

OrvaneBrowserDialog& OrvaneBrowserDialog::Shared()
{
    static OrvaneBrowserDialog d;
    return d;
}

QString OrvaneBrowserDialog::RunDialog(const QString& caption)
{
    if (!caption.isEmpty())
        mCaption = caption;
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Orvane Browser");
    if (!Globals::oVolume.IsNull())
        o.initialFolder = Globals::oVolume.AbsolutePath();
    const QString chosen = mScript ? mScript(mCaption) : fw::SelectFolder(o);
    // The card may have gone while the chooser was open.
    if (chosen.isEmpty() || Globals::oVolume.IsNull())
        return {};
    if (!QFileInfo(chosen).isDir() || !Globals::IsOnCard(chosen)) {
        fw::MsgBox(QStringLiteral("The chosen folder is not on the Orvane card."));
        return {};
    }
    return QFileInfo(chosen).absoluteFilePath();
}
