// The settings file, read at start: any content reads into entries that the settings can be
// asked about, and written back it reads to the same entries.
#include "FuzzSupport.h"

#include "shell/Preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

ORVANE_FUZZ_TARGET
{
    static QTemporaryDir dir;
    EasyPrefs::SetPrefFolder(dir.path());
    const QString path = QDir(dir.path()).filePath("fuzz.prefs");
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    EasyPrefs::InitPrefFolderFileMac("fuzz.prefs");
    const QStringList names = EasyPrefs::prefNames, items = EasyPrefs::prefItems;
    FUZZ_CHECK(names.size() == items.size());
    for (const QString& key : names) {
        EasyPrefs::GetPrefString(key, QString());
        EasyPrefs::GetPrefNumber(key, 7);
        EasyPrefs::GetPrefBoolean(key, false);
    }
    FUZZ_CHECK(EasyPrefs::WritePrefFile());
    EasyPrefs::InitPrefFolderFileMac("fuzz.prefs");
    FUZZ_CHECK(EasyPrefs::prefNames == names, names.join("|") + " became " + EasyPrefs::prefNames.join("|"));
    FUZZ_CHECK(EasyPrefs::prefItems == items, items.join("|") + " became " + EasyPrefs::prefItems.join("|"));
    EasyPrefs::Reset();
    return 0;
}
