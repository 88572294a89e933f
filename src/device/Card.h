#pragma once
// The device card as the file flows need it: whether a path lies on the mounted card, the
// card's session folder "3 ORL", and copying a saved session file onto the card.
// The card itself is Globals::oVolume (its root folder, null while none is mounted).
#include "platform/framework/core/FolderItem.h"

#include <QString>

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
// false on failure; with no card mounted and a folder given it copies nothing and returns true.
// CopyORL records the copy in Globals::orlOnCard; CopyORLAs leaves that alone.
bool CopyORL(const fw::FolderItem& file, const QString& name, const fw::FolderItem& folder);
bool CopyORLAs(const fw::FolderItem& file, const QString& name, const fw::FolderItem& folder);

// The card check: finds a mounted volume named like the card ("Orvane SD", any case) that
// holds ORVANE/OrvaneSD.id with the content "OrvaneSD.id", and keeps Globals::oVolume and
// Globals::hbMsg. The watch form also clears Globals::orlOnCard when the card is gone.
void CheckForOrvane(bool watch = false);

// The card's status text for a volume: "Mounted: <name>: <free>GB/<total>GB".
QString CardStatusText(const QString& name, qint64 freeBytes, qint64 totalBytes);

} // namespace Globals
