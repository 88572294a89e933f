#pragma once
// The program's settings: one small file of "key=value" lines in the user's configuration
// folder, read into memory once at start, changed in memory, and rewritten whole on request.
// Keys are compared without regard to letter case; the first entry of a key is the one that
// counts.
#include <QString>
#include <QStringList>

namespace EasyPrefs {

// The file name: the program's bundle identifier.
inline constexpr const char* kBundleIdentifier = "com.orvane.basiceditor";

// The in-memory entries, in file order (then the keys added since, in the order first set).
extern QStringList prefNames;
extern QStringList prefItems;
extern QString prefFile;          // full path of the file, empty before InitPrefFile

// The largest file read; a real one holds a few dozen short lines.
inline constexpr qint64 kMaxFileBytes = 1024 * 1024;

// Reads the file of the bundle identifier in the configuration folder (the argument is not
// used). A missing file is created empty, readable and writable by its owner only. A file
// that is not a regular file, cannot be read or is larger than kMaxFileBytes is refused: the
// defaults serve, a message says so, and WritePrefFile leaves that file alone until a setting
// changes (the places windows store of themselves when they close do not count).
void InitPrefFile(const QString& unused = QString());
// The same with a file name (empty: the bundle identifier).
void InitPrefFolderFileMac(const QString& fileName);

// The folder the file lives in: the user's configuration folder, unless tests point it
// elsewhere (an empty text restores the default).
QString PrefFolder();
void SetPrefFolder(const QString& folder);

QString GetPrefString(const QString& key, const QString& defaultValue);
bool GetPrefBoolean(const QString& key, bool defaultValue);
int GetPrefNumber(const QString& key, int defaultValue);

// Memory only. A key or value holding a line end would break the file's lines and is refused.
void SetPrefString(const QString& key, const QString& value);
void SetPrefBoolean(const QString& key, bool value);
void SetPrefNumber(const QString& key, int value);

// Replaces the file atomically with the in-memory entries (mode 0600). Returns false, with
// a message through the dialog seam, when it could not be written; the old file then stays.
bool WritePrefFile();

// Empties the entries and forgets the file (tests).
void Reset();

} // namespace EasyPrefs
