// The settings file. It holds a few dozen lines; the file is read only when it is a regular
// file within a cap, and look-ups go through an index of the keys, so a file that is not what
// it should be (huge, a FIFO) costs nothing at start.
#include "shell/Preferences.h"

#include "framework_core/Dialogs.h"
#include "framework_base/RegularFile.h"
#include "framework_base/Text.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

namespace EasyPrefs {

QStringList prefNames;
QStringList prefItems;
QString prefFile;

namespace {

QString gFolderOverride;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The first index of each key, by its case-folded text. Rebuilt when the lists changed behind
// its back (their length differs from the one indexed).
QHash<QString, int> gIndex;
qsizetype gIndexed = -1;

// The file was there but refused: it is not replaced until a setting changes.
bool gRefused = false;

// What the windows store of themselves when they close: their places and the last folder.
// Storing these is no change of a setting, so it does not replace a refused file.
bool IsRememberedPlace(const QString& key)
{
    static const char* const kPlaces[] = {
        "Screens", "Last Directory", "Window Top", "Window Left", "Window Width", "Window Height",
        "Help Window Top", "Help Window Left", "Help Window Width", "Help Window Height",
        "OrvaneBrowserWindowPositionTop", "OrvaneBrowserWindowPositionLeft",
        "SongInfoWindowTop", "SongInfoWindowLeft",
    };
    for (const char* place : kPlaces)
        if (key.compare(QLatin1String(place), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString Folded(const QString& key) { return key.toCaseFolded(); }

void Reindex()
{
    gIndex.clear();
    gIndex.reserve(prefNames.size());
    for (int i = int(prefNames.size()) - 1; i >= 0; --i)
        gIndex[Folded(prefNames.at(i))] = i;   // the first entry of a key is the one kept
    gIndexed = prefNames.size();
}

int IndexOf(const QString& key)
{
    if (gIndexed != prefNames.size())
        Reindex();
    const auto it = gIndex.constFind(Folded(key));
    if (it != gIndex.cend() && *it < prefNames.size()
        && prefNames.at(*it).compare(key, Qt::CaseInsensitive) == 0)
        return *it;
    if (it == gIndex.cend())
        return -1;
    // The index is stale (the lists were changed in place): rebuild it once and ask again.
    Reindex();
    const auto again = gIndex.constFind(Folded(key));
    return again == gIndex.cend() ? -1 : *again;
}

bool HasLineEnd(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

} // namespace

QString PrefFolder()
{
    if (!gFolderOverride.isEmpty())
        return gFolderOverride;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void SetPrefFolder(const QString& folder)
{
    gFolderOverride = folder;
}

void InitPrefFile(const QString&)
{
    InitPrefFolderFileMac(QString());
}

void InitPrefFolderFileMac(const QString& fileName)
{
    prefNames.clear();
    prefItems.clear();
    const QString name = fileName.isEmpty() ? QString::fromLatin1(kBundleIdentifier) : fileName;
    const QString folder = PrefFolder();
    QDir().mkpath(folder);
    prefFile = QDir(folder).filePath(name);

    gIndex.clear();
    gIndexed = -1;
    gRefused = false;

    QFile f(prefFile);
    if (!f.exists()) {
        if (f.open(QIODevice::WriteOnly)) {
            f.close();
            f.setPermissions(kOwnerOnly);
        }
        return;
    }
    QByteArray bytes;
    QString error;
    if (!fw::ReadRegularFile(prefFile, &bytes, &error, kMaxFileBytes)) {
        // Not a regular file, unreadable or far too large: the defaults serve, and the file
        // stays as it is until a setting changes.
        gRefused = true;
        fw::MsgBox(QStringLiteral("The preferences file could not be read; the defaults are used."));
        return;
    }
    // A file edited elsewhere may end its lines with CR LF or CR: each is a line end, so no
    // entry holds one (the writer would drop such an entry, losing it).
    QString text = QString::fromUtf8(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();   // the line end after the last entry starts no entry
    prefNames.reserve(lines.size());
    prefItems.reserve(lines.size());
    for (const QString& line : lines) {
        // The value is everything after the first "=", so a folder path holding "=" reads back
        // whole.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) {
            prefNames.append(line);
            prefItems.append(QString());
        } else {
            prefNames.append(line.left(eq));
            prefItems.append(line.mid(eq + 1));
        }
    }
    Reindex();
}

QString GetPrefString(const QString& key, const QString& defaultValue)
{
    const int i = IndexOf(key);
    return i < 0 ? defaultValue : prefItems.at(i);
}

bool GetPrefBoolean(const QString& key, bool defaultValue)
{
    const QString v = GetPrefString(key, defaultValue ? QStringLiteral("true")
                                                      : QStringLiteral("false"));
    return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

int GetPrefNumber(const QString& key, int defaultValue)
{
    const int i = IndexOf(key);
    if (i < 0)
        return defaultValue;
    const double v = fw::Val(prefItems.at(i));
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}

void SetPrefString(const QString& key, const QString& value)
{
    if (HasLineEnd(key) || HasLineEnd(value) || key.contains(QLatin1Char('=')))
        return;
    const int i = IndexOf(key);
    if (i >= 0) {
        if (prefItems.at(i) == value)
            return;
        prefItems[i] = value;
    } else {
        prefNames.append(key);
        prefItems.append(value);
        if (gIndexed == prefNames.size() - 1) {
            gIndex.insert(Folded(key), int(prefNames.size() - 1));
            gIndexed = prefNames.size();
        }
    }
    if (!IsRememberedPlace(key))
        gRefused = false;   // a setting changed: the next write replaces the refused file
}

void SetPrefBoolean(const QString& key, bool value)
{
    SetPrefString(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void SetPrefNumber(const QString& key, int value)
{
    SetPrefString(key, QString::number(value));
}

bool WritePrefFile()
{
    if (prefFile.isEmpty())
        return false;
    if (gRefused)
        return true;   // nothing changed since a refused read: the file is left alone
    QByteArray out;
    for (int i = 0; i < prefNames.size() && i < prefItems.size(); ++i) {
        if (HasLineEnd(prefNames.at(i)) || HasLineEnd(prefItems.at(i)))
            continue;
        out += prefNames.at(i).toUtf8();
        out += '=';
        out += prefItems.at(i).toUtf8();
        out += '\n';
    }
    QDir().mkpath(QFileInfo(prefFile).absolutePath());
    QSaveFile f(prefFile);
    // Unbuffered, so a short write (a full disk) fails here instead of being committed cut.
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    ok = ok && f.setPermissions(kOwnerOnly);
    ok = ok && f.write(out) == out.size();
    ok = ok && f.commit();
    if (!ok) {
        f.cancelWriting();
        fw::MsgBox(QStringLiteral("The settings could not be saved to \"%1\".").arg(prefFile));
        return false;
    }
    QFile::setPermissions(prefFile, kOwnerOnly);
    return true;
}

void Reset()
{
    prefNames.clear();
    prefItems.clear();
    prefFile.clear();
    gIndex.clear();
    gIndexed = -1;
    gRefused = false;
}

} // namespace EasyPrefs
