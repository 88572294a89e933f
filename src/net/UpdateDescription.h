#pragma once
// The update description file: "//" comment lines and "KEY = value" lines with nine keys.
#include <QByteArray>
#include <QString>
#include <array>

namespace net {

enum UpdateKey { kName, kVersion, kUrl, kRequireConfirm, kConfirmTitle, kConfirmMessage, kFileType,
                 kCheckMd5, kMd5Sum, kUpdateKeyCount };

using UpdateInfo = std::array<QString, kUpdateKeyCount>;

// Reads the text into info. Lines end in CR, LF or CRLF. The lines are taken from the last to
// the first, so the earlier of two lines with one key wins. Returns false at the first line
// with an unknown key (the values stored before it stay). No line at all is valid.
bool ParseUpdateDescription(const QByteArray& text, UpdateInfo& info);

// The leading decimal number of a version text ("1.10" is 1.1, "abc" is 0).
double ReadVersion(const QString& text);

// The download's file name from its address: the last non-empty path segment, decoded and
// cut to letters, digits, ".", "-" and "_"; "update.bin" when the address has no path or
// nothing of the name remains. Empty (refused) when the name is no plain file name: it
// begins with "." (also once cut), or holds a control character, "/" or "\".
QString DownloadName(const QString& url);

// "0.00KB" .. "500.00KB" up to 512000 bytes, then megabytes ("1.00MB"), grouped by thousands.
QString PrettyBytes(qint64 bytes);

// True when the MD5 digest of data matches the 32 hex digits of expected, in either case.
bool Md5Matches(const QByteArray& data, const QString& expected);

} // namespace net
