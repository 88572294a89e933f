/*
 * Turns the text of an update description into an array of values, and holds the small conversions
 * the update check applies to them: version to number, address to file name, byte count to text
 * and data to digest comparison. Parsing normalises the line ends, drops comments and lines
 * without "=", then stores each value under the index KeyIndex finds. The functions keep no state
 * between calls.
 */
#include "net/UpdateDescription.h"

#include "framework_base/Crypto.h"

#include <QList>
#include <QLocale>
#include <QUrl>
#include <cmath>

namespace net {

namespace {

int KeyIndex(const QString& key)
{
    // The order must follow the UpdateKey enum, because the position found here is used directly
    // as the index into UpdateInfo. The match is exact, so the caller passes the key in upper
    // case.
    static const char* const kKeys[kUpdateKeyCount] = { "NAME", "VERSION", "URL", "REQUIRE CONFIRM", "CONFIRM TITLE",
                                                        "CONFIRM MESSAGE", "FILETYPE", "CHECKMD5", "MD5SUM" };
    for (int i = 0; i < kUpdateKeyCount; ++i)
        if (key == QLatin1String(kKeys[i]))
            return i;
    return -1;
}

} // namespace

bool ParseUpdateDescription(const QByteArray& text, UpdateInfo& info)
{
    QByteArray unified = text;
    unified.replace("\r\n", "\n");
    unified.replace('\r', '\n');
    QList<QString> kept;
    for (const QByteArray& raw : unified.split('\n')) {
        const QString line = QString::fromUtf8(raw);
        // Only "//" at the very start marks a comment. An indented comment that contains "=" is
        // kept, and its unknown key then fails the parse.
        if (line.startsWith(QLatin1String("//")) || !line.contains(QLatin1Char('=')))
            continue;
        kept << line;
    }
    for (qsizetype i = kept.size() - 1; i >= 0; --i) {
        const QStringList fields = kept[i].split(QLatin1Char('='));
        const int index = KeyIndex(fields[0].trimmed().toUpper());
        if (index < 0)
            return false;
        const QString value = fields.value(1).trimmed();
        // Stored as "true" or "false", the form checkforupdate compares with. Anything but YES
        // counts as no.
        if (index == kRequireConfirm)
            info[index] = value.toUpper() == QLatin1String("YES") ? QStringLiteral("true") : QStringLiteral("false");
        else
            info[index] = value;
    }
    return true;
}

double ReadVersion(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('+') || t[end] == QLatin1Char('-')))
        ++end;
    bool digits = false;
    // isDigit also accepts digits of other scripts, so the range test keeps the scan to ASCII. In
    // "1.10.3" the second dot ends it, and "1.10" is converted.
    while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128) {
        ++end;
        digits = true;
    }
    if (end < t.size() && t[end] == QLatin1Char('.')) {
        ++end;
        while (end < t.size() && t[end].isDigit() && t[end].unicode() < 128) {
            ++end;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString DownloadName(const QString& url)
{
    // Split the path as sent, then decode each segment: an encoded "/" stays inside its segment.
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    const QStringList segments = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.isEmpty())
        return QStringLiteral("update.bin");
    const QString last = QUrl::fromPercentEncoding(segments.last().toUtf8());
    // The server names a file in the user's own folders: a hidden file (".profile"), a name
    // with a control character or a folder part is no plain file name, and is refused, not
    // mended into another name.
    auto refused = [](const QString& name) {
        if (name.startsWith(QLatin1Char('.')))
            return true;
        for (const QChar c : name)
            if (c.category() == QChar::Other_Control || c == QLatin1Char('/') || c == QLatin1Char('\\'))
                return true;
        return false;
    };
    if (refused(last))
        return {};
    QString name;
    for (const QChar c : last)
        if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('.') || c == QLatin1Char('-')
            || c == QLatin1Char('_'))
            name += c;
    if (refused(name))
        return {};   // " .profile" would become ".profile"
    if (name.isEmpty())
        return QStringLiteral("update.bin");
    return name;
}

QString PrettyBytes(qint64 bytes)
{
    // The switch comes before a full megabyte: 512000 gives "500.00KB" and 512001 gives "0.49MB".
    const bool kb = bytes <= 512000;
    const double v = double(bytes) / (kb ? 1024.0 : 1048576.0);
    QLocale c(QLocale::C);
    // The C locale leaves out group separators by default. Resetting the options brings them back,
    // as in "1,500.00MB".
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(v, 'f', 2) + (kb ? QStringLiteral("KB") : QStringLiteral("MB"));
}

bool Md5Matches(const QByteArray& data, const QString& expected)
{
    return fw::MD5Hex(data).compare(expected.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace net
