#pragma once
// The card browser's small rules on names, sizes and play lengths, apart from the window so
// that they can be checked on their own: the volume label and gauge, the length formats, the
// numbering prefixes, safe renames and moves on the card, and the music length measurement.
#include "framework_base/FolderItem.h"

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace browserfiles {

// "ORVANE SD: 3.20GB/7.95GB": gigabytes of 10^9 bytes, two decimals, rounded.
QString VolumeLabel(const QString& name, qint64 freeBytes, qint64 totalBytes);
// The free share in whole percent (fraction dropped); 0 when the total is not positive.
int FreePercent(qint64 freeBytes, qint64 totalBytes);

// A file's length in the Duration column: "MM:SS" below an hour, else "HH:MM:SS".
QString RowLength(double seconds);
// The total: always hours, minutes and seconds, with every hour shown ("100:00:00").
QString TotalLength(double seconds);

// The numbering prefix of a 1-based position: "01 ", "10 ", "100 ".
QString NumberPrefix(int position);
// A name numbered by NumberPrefix: longer than three characters, two digits, then a blank.
bool IsNumberedName(const QString& name);
// The name without its number (unchanged when it is not numbered).
QString WithoutNumber(const QString& name);

// The extension kept by an in-place rename: the text from the last "." on (".flac"); ""
// when the name holds no ".".
QString KeptExtension(const QString& name);

// A name a card entry may take: not empty, not "." or "..", no "/" and no NUL.
bool ValidName(const QString& name);
// Whether another entry of the folder has this name, letter case ignored as on the card's
// file system. `self` (an entry's own path) does not count.
bool NameTaken(const QString& folderPath, const QString& name, const QString& selfPath = {});

// Renames an entry within its folder. Refused (false, nothing changed) for an invalid name
// or a name another entry of the folder has, case ignored; never replaces an entry. On
// success the item names the renamed entry, and what the program keeps follows it.
bool RenameEntry(fw::FolderItem& item, const QString& newName);
// Moves an entry into a folder under its own name; refused when the folder already holds
// that name (case ignored), when the entry is the folder or holds it, or when it is gone. What
// the program keeps follows a moved entry.
bool MoveEntry(const fw::FolderItem& item, const fw::FolderItem& folder);

// What the program keeps of card entries follows an entry that the program itself renamed or
// moved (`to`: its new path) or deleted (`to` empty): the session's card copy
// (Globals::orlOnCard), the session's own file and the file dialogs' last folder, when they
// name the entry or lie inside it. A deleted card copy is forgotten, so the next save offers to
// copy the session again; a deleted last folder gives way to the folder that held it. Rename and
// Move below call it themselves.
void FollowEntry(const QString& from, const QString& to);
// Where a kept path is once `from` became `to`: nothing when the path is neither `from` nor
// inside it; an empty path when it was and the entry was deleted.
std::optional<QString> FollowedPath(const QString& kept, const QString& from, const QString& to);
// The windows above the browser that keep paths of their own (the main window's playlist) hear
// of every change FollowEntry sees; one listener, installed with the browser's other hooks.
void SetEntryListener(std::function<void(const QString& from, const QString& to)> listener);

// Whether two files hold the same bytes.
bool SameBytes(const QString& pathA, const QString& pathB);

// The duration mediainfo prints for "--Inform=General;%Duration%": milliseconds, possibly
// with a fraction. The seconds, or nothing when the text holds no finite, non-negative
// number (an empty line, "N/A", garbage). Leading and trailing white space is allowed.
std::optional<double> ParseDurationMs(const QString& output);
// Measures an MP3 file with mediainfo off the main thread (fw::RunMediaInfoInBackground):
// done(seconds) follows on the main thread's event loop, unless `context` went first. Nothing
// when the file is not sound, the program is missing, fails, or prints no readable length.
void MeasureMusicInBackground(QObject* context, const fw::FolderItem& file,
                              std::function<void(std::optional<double> seconds)> done);

} // namespace browserfiles
