#pragma once
// The addresses the update check and the bug reporter talk to, read from the preferences.
// No server is built in: the defaults lie in the reserved ".invalid" domain, so they never
// resolve and say plainly that nothing has been set up.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace net {

inline constexpr const char* kUpdateServerKey = "Update Server";
inline constexpr const char* kBugReportServerKey = "Bug Report Server";
inline constexpr const char* kSupportEmailKey = "Support Email";
inline constexpr const char* kTestHostKey = "Test Host %1";          // 1 .. 5
inline constexpr const char* kDownloadLimitKey = "Update Download Limit MiB";
inline constexpr const char* kDownloadMinutesKey = "Update Download Minutes";

inline constexpr const char* kDefaultUpdateServer = "https://update-server.not-configured.invalid";
inline constexpr const char* kDefaultBugReportServer = "https://bug-report-server.not-configured.invalid";
inline constexpr const char* kDefaultSupportEmail = "support@not-configured.invalid";

inline constexpr qint64 kDescriptionLimit = 64 * 1024;
// The whole of a request for the update description or a bug report's reply.
inline constexpr int kRequestDeadlineSeconds = 60;
// The slow line the update download's default time is reckoned for (1 Mbit/s).
inline constexpr qint64 kSlowLineBytesPerSecond = 128 * 1024;
inline constexpr int kDefaultDownloadLimitMiB = 256;
inline constexpr int kTestHostCount = 5;

QString UpdateServer();
QString BugReportServer();
QString SupportEmail();
// Five host names, each defaulting to the bug report server's host.
QStringList TestHosts();
// The most bytes a download may have (the setting in MiB, at least 1).
qint64 DownloadLimit();
// The seconds the update download may take in all: the setting in minutes, by default what
// the download limit takes at the slow line.
int DownloadDeadlineSeconds();

// The update description's address: the update server with "/update/mac/myapp.upd" (the menu
// command) or "/update/myapp.upd" (the update window's own button).
QString UpdateDescriptionAddress(bool fromMenu);
// "/bugreporter.php" on the bug report server.
QString BugReportAddress();

// True for https addresses with a host, and for http only on 127.0.0.1 and localhost.
bool IsAllowedAddress(const QUrl& url);
// True when the address lies in the reserved ".invalid" domain (the unset default) or is not allowed.
bool IsUnconfigured(const QString& address);
// True when the address lies in the reserved ".invalid" domain: the setting was left unset.
bool IsUnset(const QString& address);
// True when a support e-mail address is set (the default lies in ".invalid").
bool SupportEmailSet();
// Where a user sets the value of `key`: the line to add and the preferences file, as a
// sentence ("Add the line "Update Server=..." to the preferences file ... (README, "Servers")").
QString WhereToSet(const char* key, const QString& example);
// The same for a value that is set but refused: "Change the line "Update Server=..." of the
// preferences file ... to "Update Server=https://..." (README, "Servers")".
QString WhereToChange(const char* key, const QString& example);

// A folder of this program's own below the user's cache folder, mode 0700, made when missing.
// Empty when it cannot be made. Never the shared system temporary folder.
QString PrivateTempFolder();

} // namespace net
