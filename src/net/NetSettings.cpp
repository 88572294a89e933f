/*
 * Resolves the network settings from the preferences, falling back to built-in defaults, and
 * derives addresses, limits and hint texts from them. Values are read anew on each call, so a
 * changed preference takes effect at the next one. Some results depend on others: the test hosts
 * fall back to the bug report server's host, and the default deadline follows the download limit.
 */
#include "net/NetSettings.h"

#include "shell/Preferences.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>

namespace net {

namespace {

QString Setting(const char* key, const char* fallback)
{
    // A value of nothing but spaces counts as missing, so a blanked line in the preferences yields
    // the fallback.
    const QString v = EasyPrefs::GetPrefString(QString::fromLatin1(key), QString::fromLatin1(fallback)).trimmed();
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

QString WithoutTrailingSlash(QString s)
{
    // All trailing slashes go, so the paths appended later, which begin with a slash, never
    // produce a double one.
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

} // namespace

QString UpdateServer() { return Setting(kUpdateServerKey, kDefaultUpdateServer); }
QString BugReportServer() { return Setting(kBugReportServerKey, kDefaultBugReportServer); }
QString SupportEmail() { return Setting(kSupportEmailKey, kDefaultSupportEmail); }

QStringList TestHosts()
{
    // A server setting without a scheme has no host for QUrl, which makes this fallback empty.
    const QString fallback = QUrl(BugReportServer()).host();
    QStringList hosts;
    for (int i = 1; i <= kTestHostCount; ++i) {
        const QString v = EasyPrefs::GetPrefString(QString::fromLatin1(kTestHostKey).arg(i), fallback).trimmed();
        hosts << (v.isEmpty() ? fallback : v);
    }
    return hosts;
}

qint64 DownloadLimit()
{
    const int mib = EasyPrefs::GetPrefNumber(QString::fromLatin1(kDownloadLimitKey), kDefaultDownloadLimitMiB);
    // Widened before multiplying, since 4096 MiB is already 4,294,967,296 bytes. Zero and negative
    // settings give the default.
    return qint64(mib < 1 ? kDefaultDownloadLimitMiB : mib) * 1024 * 1024;
}

int DownloadDeadlineSeconds()
{
    const qint64 atSlowLine = DownloadLimit() / kSlowLineBytesPerSecond;
    // Rounds up to whole minutes, so 90 seconds become (90 + 59) / 60 = 2, and caps the result at
    // a day before it is narrowed to int.
    const int byDefault = int(std::min<qint64>((atSlowLine + 59) / 60, 24 * 60));
    const int minutes = EasyPrefs::GetPrefNumber(QString::fromLatin1(kDownloadMinutesKey), byDefault);
    return (minutes < 1 ? byDefault : std::min(minutes, 24 * 60)) * 60;
}

QString UpdateDescriptionAddress(bool fromMenu)
{
    return WithoutTrailingSlash(UpdateServer())
           + (fromMenu ? QStringLiteral("/update/mac/myapp.upd") : QStringLiteral("/update/myapp.upd"));
}

QString BugReportAddress() { return WithoutTrailingSlash(BugReportServer()) + QStringLiteral("/bugreporter.php"); }

bool IsAllowedAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    const QString host = url.host().toLower();
    // Plain http passes only for these two exact loopback names; https passes for any host.
    return scheme == QLatin1String("http") && (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost"));
}

// Wider than IsUnset: a plain http address of a remote host is unconfigured but not unset.
bool IsUnconfigured(const QString& address)
{
    const QUrl url(address);
    return !IsAllowedAddress(url) || url.host().toLower().endsWith(QLatin1String(".invalid"));
}

bool IsUnset(const QString& address)
{
    return QUrl(address).host().toLower().endsWith(QLatin1String(".invalid"));
}

bool SupportEmailSet() { return !SupportEmail().toLower().endsWith(QLatin1String(".invalid")); }

namespace {
QString PreferencesFile()
{
    return EasyPrefs::prefFile.isEmpty()
               ? QDir(EasyPrefs::PrefFolder()).filePath(QString::fromLatin1(EasyPrefs::kBundleIdentifier))
               : EasyPrefs::prefFile;
}
} // namespace

QString WhereToSet(const char* key, const QString& example)
{
    // The three-argument arg() replaces in one pass, so a percent sign inside a key, example or
    // path is not taken for a marker.
    return QStringLiteral("Add the line \"%1=%2\" to the preferences file %3 (README, \"Servers\").")
        .arg(QString::fromLatin1(key), example, PreferencesFile());
}

QString WhereToChange(const char* key, const QString& example)
{
    return QStringLiteral("Change the line \"%1=...\" of the preferences file %3 to \"%1=%2\" (README, \"Servers\").")
        .arg(QString::fromLatin1(key), example, PreferencesFile());
}

// Returns an empty string when any step fails, so callers must check before building a path on it.
QString PrivateTempFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        return {};
    const QString path = base + QStringLiteral("/tmp");
    if (!QDir().mkpath(path))
        return {};
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Applied on every call, so a folder that already existed is also narrowed to its owner. The
    // execute right is needed to enter it.
    if (!QFile::setPermissions(path, mode))
        return {};
    return path;
}

} // namespace net
