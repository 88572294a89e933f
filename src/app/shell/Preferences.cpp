// The settings file. It is small (a few dozen lines), so every look-up scans from the start.
#include "app/shell/Preferences.h"

#include "platform/framework/core/Dialogs.h"
#include "platform/framework/core/Text.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace EasyPrefs {

QStringList prefNames;
QStringList prefItems;
QString prefFile;

namespace {

QString gFolderOverride;

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

int IndexOf(const QString& key)
{
    for (int i = 0; i < prefNames.size(); ++i)
        if (prefNames.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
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

    QFile f(prefFile);
    if (!f.exists()) {
        if (f.open(QIODevice::WriteOnly)) {
            f.close();
            f.setPermissions(kOwnerOnly);
        }
        return;
    }
    if (!f.open(QIODevice::ReadOnly))
        return;   // unreadable: the defaults serve, and the next write replaces the file
    // A file edited elsewhere may end its lines with CR LF or CR: each is a line end, so no
    // entry holds one (the writer would drop such an entry, losing it).
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();   // the line end after the last entry starts no entry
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
        prefItems[i] = value;
    } else {
        prefNames.append(key);
        prefItems.append(value);
    }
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
}

} // namespace EasyPrefs
