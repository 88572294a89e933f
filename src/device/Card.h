#pragma once
// The device card as the file flows need it: whether a path lies on the mounted card, the
// card's session folder "3 ORL", and copying a saved session file onto the card.
// The card itself is Globals::oVolume (its root folder, null while none is mounted).
#include "framework_base/FolderItem.h"
#include "framework_core/Shell.h"

#include <QList>
#include <QString>
#include <functional>

namespace Globals {

// True when a card is mounted and the path lies on it: the card's canonical path is a whole
// leading part of the path's canonical path ("/media/Orvane SD 2" is not on "/media/Orvane SD").
bool IsOnCard(const QString& path);

// The card's folder "3 ORL" (any letter case), or empty. With no card mounted it says so.
fw::FolderItem GetORLFolder();

// Copies the session file onto the card: into `folder` when it is a folder, next to it when it
// is a file (an earlier copy whose place the new one takes), into "3 ORL" when it is null.
// The copy is written under a temporary name in the card folder and renamed over the earlier
// copy, so a failed copy never leaves the card without one. Shows its own message and returns
// false on failure; with no card mounted and a folder given it copies nothing and returns
// false (the caller says the session did not reach the card).
// CopyORL records the copy in Globals::orlOnCard; CopyORLAs leaves that alone.
bool CopyORL(const fw::FolderItem& file, const QString& name, const fw::FolderItem& folder);
bool CopyORLAs(const fw::FolderItem& file, const QString& name, const fw::FolderItem& folder);

// The card check: the card is the first mounted volume named like the card ("Orvane SD", any
// case) whose ORVANE/OrvaneSD.id reads just "OrvaneSD.id" (any case, nothing after it); other
// candidates are passed over. With a card: Globals::oVolume is its root and the status reads
// "Mounted: ...", the Browser button enabled. Without one (also with no volume at all):
// Globals::oVolume is empty, the status reads "Orvane not mounted", the button disabled. The
// label and the status strip are redrawn only when the status text changes. The watch form
// also empties Globals::orlOnCard with the card and redraws the navigation bar's icon.
void CheckForOrvane(bool watch = false);

// The card's status text for a volume: "Mounted: <name>: <free>GB/<total>GB".
QString CardStatusText(const QString& name, qint64 freeBytes, qint64 totalBytes);

// Copies the file's bytes into a new file at destination, 1024 bytes at a time (the file is
// replaced whole when complete). Throws fw::IOException when the source cannot be read or
// the destination not written; a failed copy leaves the destination as it was.
void CopyTo(const fw::FolderItem& source, const fw::FolderItem& destination);

// Deletes a folder with everything in it; 0 when done or when there was nothing to delete,
// else the error number (errno) of the first deletion that failed. A link is deleted as
// itself, never what it points to. Without continueOnError the first failure stops the work
// (the folder then stays); with it, everything deletable goes and the first code comes back.
int DeleteEntireFolder(const fw::FolderItem& folder, bool continueOnError);
// For tests: deletes one path (file, link or empty folder), returning 0 or an error number.
using DeleteFunction = std::function<int(const QString& path, bool folder)>;
void SetDeleteFunctionForTesting(DeleteFunction f);   // empty: the real one

// Whether a card item belongs to the factory layout: the folders "1 ChromaPulsate",
// "2 RududIzavod", "4 Color Organ", "5 Documents" with everything in them, and the folders
// "3 ORL" and "ORVANE" themselves (their contents are not). Any letter case; false for null.
bool CheckOFactoryFolder(const fw::FolderItem& item);

// The bytes a file takes on disk (its allocated blocks); 0 for a missing file.
qint64 PhysicalFileLength(const fw::FolderItem& file);
// The sum of the files' sizes on disk, in bytes.
double CalcFileCopySize(const QList<fw::FolderItem>& files);

// Ejects a volume: "udisksctl unmount -b <device>" when its device is known, else
// "umount <mount point>"; after a successful unmount, with powerOff, "udisksctl power-off -b
// <device>". The result is the unmount's (code and output), with the power-off's output added.
fw::RunResult EjectVolume(const fw::FolderItem& root, bool powerOff);
// EjectVolume's unmount without the power-off, off the main thread (a card or a disk service
// may not answer): done(result) follows on the main thread's event loop, dropped when context
// has gone.
void UnmountVolumeInBackground(QObject* context, const fw::FolderItem& root,
                               std::function<void(const fw::RunResult&)> done);

} // namespace Globals
