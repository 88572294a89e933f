// The ID3v2 tag reader: header, extended header, frames by version, texts and pictures.
#include "codecs/ID3V2Reader.h"

#include "framework_base/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

// The position in this table is the genre number, so entry 17 is "Rock" and the last, 147, is
// "Synthpop". Inserting, removing or sorting an entry would rename the genre of every number
// behind it.
constexpr std::array<const char*, 148> kGenres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental",
    "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul",
    "Punk", "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle",
    "Native American", "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer",
    "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll",
    "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin",
    "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock", "Progressive Rock",
    "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening",
    "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony",
    "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba",
    "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock",
    "Drum Solo", "A capella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club - House",
    "Hardcore", "Terror", "Indie", "BritPop", "Negerpunk", "Polsk Punk", "Beat",
    "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover", "Contemporary Christian",
    "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime", "JPop", "Synthpop"};

// The leading decimal digits of a text as a number (0 when there are none); large values stop
// growing instead of overflowing.
int LeadingNumber(const QString& t)
{
    qint64 n = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            break;
        // The cap is applied after each digit, so the largest intermediate value is
        // 10'000'000'009, which fits the 64-bit n, and the result fits an int.
        n = std::min<qint64>(n * 10 + (c.unicode() - u'0'), 1'000'000'000);
    }
    return int(n);
}

// Lone halves of surrogate pairs become U+FFFD; pairs that stand together stay one character.
QString MendSurrogates(QString s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            // Steps over the low half as well; otherwise the next round would meet it alone and
            // replace it.
            ++i;
            continue;
        }
        if (c.isSurrogate())
            s[i] = QChar(QChar::ReplacementCharacter);
    }
    return s;
}

// The first n characters of a text; a surrogate pair counts as one and is never split.
QString LeftChars(const QString& s, qsizetype n)
{
    qsizetype units = 0;
    for (qsizetype chars = 0; chars < n && units < s.size(); ++chars)
        units += s.at(units).isHighSurrogate() && units + 1 < s.size() && s.at(units + 1).isLowSurrogate() ? 2 : 1;
    // Here units counts UTF-16 units, not characters: two surrogate pairs asked for as n = 2 give
    // 4 units.
    return s.left(units);
}

// The values of a text frame: version 2.4 separates several with NUL, and any version may end
// its text with one. Each value is trimmed; empty ones (the terminator's) are dropped.
QStringList TextValues(const QString& s)
{
    QStringList out;
    for (const QString& part : s.split(QChar(u'\0'))) {
        const QString v = part.trimmed();
        // A text such as "A", NUL, "B", NUL splits into three parts, the last of them empty;
        // dropping it keeps a trailing separator out of the joined text.
        if (!v.isEmpty())
            out << v;
    }
    return out;
}

// Where one text is shown (title, artist, album, genre) every value is: "A / B".
const QString kValueJoin = QStringLiteral(" / ");
QString AllValues(const QString& s) { return TextValues(s).join(kValueJoin); }
// Without a value that holds text, value(0) gives an empty string, so no check for an empty list
// is needed.
QString FirstValue(const QString& s) { return TextValues(s).value(0); }

// Reads a byte as 0 to 255; a plain char may be signed and would turn 0xFF into -1 in the size
// sums. The index is not checked here, so callers test it against the end first.
quint8 At(const QByteArray& b, qint64 i) { return quint8(b.at(qsizetype(i))); }

} // namespace

void ID3V2Reader::Clear()
{
    Title.clear();
    Album.clear();
    TagsValid = false;
    TagVersionMajor = 0;
    TagVersionMinor = 0;
    Artist.clear();
    Encoder.clear();
    Genre.clear();
    Year.clear();
    Pictures.clear();
    FrameNames.clear();
    TrackNr = 0;
    NrOfTracks = 0;
}

bool ID3V2Reader::ReadTag(const QString& path)
{
    Clear();
    QFile f;
    if (!fw::OpenRegularFile(path, f, QIODevice::Unbuffered))   // reads what it asks for, no more
        return false;
    const qint64 size = f.size();
    // A tag header takes 10 bytes and the smallest frame header 6; files of 18 bytes or fewer are
    // turned away before anything is read.
    if (size <= 18)
        return false;
    const QByteArray head = f.read(10);
    if (head.size() < 10)
        return false;
    // No tag unless the file starts with one: the size field is read only from a tag's own
    // header, never from a WAV's or an MP3 frame's bytes, so a file without a tag costs these
    // ten bytes only.
    if (head.left(3).compare("ID3", Qt::CaseInsensitive) != 0)
        return false;
    // The four size bytes carry seven bits each, hence the weights 128^3, 128^2, 128 and 1: the
    // bytes 0, 0, 2, 1 mean 257. The size leaves out the 10 header bytes, which is why 10 is added
    // below.
    const qint64 tagSize = qint64(quint8(head[6])) * 2097152 + qint64(quint8(head[7])) * 16384
                         + qint64(quint8(head[8])) * 128 + qint64(quint8(head[9]));
    // The frame area, plus a few bytes beyond it for the size test of version 2.4 frames.
    const qint64 want = std::min({size, 10 + tagSize + 16, MaxTagBytes});
    QByteArray bytes = head;
    if (want > 10)
        bytes += f.read(want - 10);
    // The full file size goes along because the bytes are usually just the front of the file, and
    // the minimum size test is about the file. ReadTagBytes clears and checks the header again,
    // since it can also be called by itself.
    return ReadTagBytes(bytes, size);
}

bool ID3V2Reader::ReadTagBytes(const QByteArray& bytes, qint64 fileSize)
{
    Clear();
    const qint64 have = bytes.size();
    // A negative size, the default, means that the bytes are the whole file.
    if (fileSize < 0)
        fileSize = have;
    if (fileSize <= 18 || have < 10)
        return false;
    if (bytes.left(3).compare("ID3", Qt::CaseInsensitive) != 0)
        return false;
    TagVersionMajor = At(bytes, 3);
    TagVersionMinor = At(bytes, 4);
    const quint8 flags = At(bytes, 5);
    const qint64 tagSize = qint64(At(bytes, 6)) * 2097152 + qint64(At(bytes, 7)) * 16384
                         + qint64(At(bytes, 8)) * 128 + qint64(At(bytes, 9));
    // Frames are read up to here: the end the header claims, or the end of the bytes if that comes
    // sooner. The few bytes read beyond the tag serve the probe of the next frame name and are not
    // parsed as frames.
    const qint64 end = std::min<qint64>(10 + tagSize, have);
    qint64 pos = 10;
    // Skips the extended header. In version 2.3 its size leaves out its own four bytes, in 2.4 it
    // includes them: a stored 6 moves pos from 10 to 20 in the first case and to 16 in the second.
    // The clamp to 0 keeps a size below 4 from moving pos backwards.
    if (flags & 0x40) {
        if (pos + 4 > have)
            return false;
        const qint64 e = qint64(At(bytes, pos)) * 2097152 + qint64(At(bytes, pos + 1)) * 16384
                       + qint64(At(bytes, pos + 2)) * 128 + qint64(At(bytes, pos + 3));
        pos += 4;
        pos += TagVersionMajor == 3 ? e : std::max<qint64>(e - 4, 0);
    }
    // Version 2.2 frames have a three-letter name and a three-byte size, 6 bytes in all; later
    // ones have four of each and two flag bytes, 10 in all.
    const bool v2 = TagVersionMajor == 2;
    const qint64 idLen = v2 ? 3 : 4;
    const qint64 headerLen = v2 ? 6 : 10;
    while (pos < end) {
        // Three zero bytes are enough for both name lengths, as a frame name has no NUL in it.
        if (pos + 3 <= end && At(bytes, pos) == 0 && At(bytes, pos + 1) == 0 && At(bytes, pos + 2) == 0) {
            TagsValid = true;   // padding: the rest of the area holds no frame
            break;
        }
        if (pos + headerLen > end)
            break;   // a frame header cut short by the end of the tag
        const QByteArray id = bytes.mid(qsizetype(pos), qsizetype(idLen));
        // The name is noted before the body is looked at, so frames that are empty or of a kind
        // not handled below are listed too.
        FrameNames.append(QString::fromLatin1(id));
        const qint64 sz = pos + idLen;
        qint64 frameSize = 0;
        if (v2) {
            // The 2.2 size uses all eight bits of its three bytes, high byte first: 0, 1, 44 is
            // 300.
            frameSize = qint64(At(bytes, sz)) * 65536 + qint64(At(bytes, sz + 1)) * 256 + At(bytes, sz + 2);
        } else {
            const qint64 plain = qint64(At(bytes, sz)) * 16777216 + qint64(At(bytes, sz + 1)) * 65536
                               + qint64(At(bytes, sz + 2)) * 256 + qint64(At(bytes, sz + 3));
            frameSize = plain;
            // Version 2.4 sizes have seven bits a byte, but some writers store plain eight-bit
            // ones, so both readings are worked out. Bytes 0, 0, 1, 0 are 128 in the first reading
            // and 256 in the second. Below 128 the two agree and no choice is needed.
            if (TagVersionMajor != 3) {
                const qint64 s = qint64(At(bytes, sz)) * 2097152 + qint64(At(bytes, sz + 1)) * 16384
                               + qint64(At(bytes, sz + 2)) * 128 + qint64(At(bytes, sz + 3));
                frameSize = s;
                if (s >= 128) {
                    // This is the start of the following frame if s is right: four size bytes, two
                    // flag bytes, then the body. The seven-bit size is kept when the bytes there
                    // could be a frame name, or when no bytes are left to look at, because an
                    // empty probe passes the test.
                    const qint64 next = sz + 4 + s + 2;
                    const QByteArray probe = next < have
                        ? bytes.mid(qsizetype(next), qsizetype(std::min<qint64>(4, have - next)))
                        : QByteArray();
                    if (!IsFrameNameString(probe))
                        frameSize = plain;
                }
            }
        }
        const qint64 bodyStart = pos + headerLen;
        // A size that runs past the tag is cut to its end, so the code below can read up to
        // frameEnd without leaving the bytes.
        const qint64 frameEnd = std::min(bodyStart + frameSize, end);
        TagsValid = true;
        if (frameSize == 0 || bodyStart >= frameEnd) {
            // Moving on by the header length keeps the loop advancing even for a size of 0.
            pos = bodyStart;   // a frame without a body
            continue;
        }
        // The first body byte names the text encoding, for pictures too; the test above guarantees
        // that it exists. The content starts one byte later, at p0, which may equal frameEnd and
        // then gives an empty text.
        const int encoding = At(bytes, bodyStart);
        const qint64 p0 = bodyStart + 1;
        const QString ident = QString::fromLatin1(id).toUpper();
        // Text is copied and decoded when one of these is called, so frames that match no branch
        // below cost neither.
        auto body = [&]() { return bytes.mid(qsizetype(p0), qsizetype(frameEnd - p0)); };
        auto all = [&]() { return AllValues(ReadTextTag(body(), encoding)); };
        auto first = [&]() { return FirstValue(ReadTextTag(body(), encoding)); };
        if (ident == u"TT2" || ident == u"TIT2") {
            Title = all();
        } else if (ident == u"TAL" || ident == u"TALB") {
            Album = all();
        } else if (ident == u"TP1" || ident == u"TPE1") {
            Artist = all();
        } else if (ident == u"TEN" || ident == u"TENC") {
            Encoder = first();
        } else if (ident == u"TCO" || ident == u"TCON") {
            Genre = all();
        } else if (ident == u"TYE" || ident == u"TYER") {
            Year = first();
        } else if (ident == u"TDRC") {
            // Keeps the year of a timestamp: "2004-05-01" becomes "2004".
            Year = LeftChars(first(), 4);
        } else if (ident == u"TRK" || ident == u"TRCK") {
            ReadTrackTag(first());
        } else if (ident == u"PIC" || ident == u"APIC") {
            qint64 p = p0;
            QString mimeType;
            if (ident == u"PIC") {
                // Version 2.2 names the image format in exactly three characters without a
                // terminator. The clamp shortens the copy in a cut frame; p may then pass
                // frameEnd, which the later tests against frameEnd catch.
                mimeType = QString::fromLatin1(bytes.mid(qsizetype(p), qsizetype(std::clamp<qint64>(frameEnd - p, 0, 3))));
                p += 3;
            } else {
                const qint64 start = p;
                // Each test also steps p forward, so after the loop p stands behind the NUL, or at
                // frameEnd if there was none.
                while (p < frameEnd && At(bytes, p++) != 0) {}
                // Leaves the NUL out of the type; without one, everything up to frameEnd counts as
                // the type and no picture bytes remain.
                const qint64 end = p > start && At(bytes, p - 1) == 0 ? p - 1 : p;
                mimeType = QString::fromLatin1(bytes.mid(qsizetype(start), qsizetype(end - start)));
            }
            p += 1;   // picture type
            // The description is skipped to reach the image. In the two 16-bit encodings it ends
            // with a zero pair, tested in steps of two: a single zero byte is half of an ordinary
            // character such as "A" (0x00 0x41).
            if (encoding == 1 || encoding == 2) {
                while (p + 1 < frameEnd) {
                    const bool zero = At(bytes, p) == 0 && At(bytes, p + 1) == 0;
                    p += 2;
                    if (zero)
                        break;
                }
            } else {
                while (p < frameEnd && At(bytes, p++) != 0) {}
            }
            // A frame that ends within its description has no image bytes and adds no entry.
            if (p < frameEnd)
                Pictures.append({mimeType, bytes.mid(qsizetype(p), qsizetype(frameEnd - p))});
        }
        // Goes on at the end of this frame whatever its branch consumed; the lower bound of pos +
        // 1 makes certain that the loop advances.
        pos = std::max(frameEnd, pos + 1);
    }
    return TagsValid;
}

QString ID3V2Reader::ReadTextTag(const QByteArray& body, int encoding)
{
    QString s;
    switch (encoding) {
    case 1: {
        // Big-endian is assumed until a byte order mark says otherwise. Marks are dropped wherever
        // they stand and set the order of what follows, so each NUL-separated value may bring its
        // own. The bytes FF FE 41 00 give "A". An odd last byte is ignored.
        bool little = false;
        s.reserve(body.size() / 2);
        for (qsizetype i = 0; i + 1 < body.size(); i += 2) {
            const quint8 a = quint8(body[i]), b = quint8(body[i + 1]);
            if (a == 0xFF && b == 0xFE) { little = true; continue; }
            if (a == 0xFE && b == 0xFF) { little = false; continue; }
            const char16_t unit = little ? char16_t(a | (b << 8)) : char16_t((a << 8) | b);
            s.append(QChar(unit));
        }
        break;
    }
    case 2:
        for (qsizetype i = 0; i + 1 < body.size(); i += 2) {
            const char16_t unit = char16_t((quint8(body[i]) << 8) | quint8(body[i + 1]));
            s.append(QChar(unit));
        }
        break;
    case 3:
        s = QString::fromUtf8(body);
        break;
    // Covers encoding 0 and any unknown number, for which each byte becomes one character.
    default:
        s = QString::fromLatin1(body);
        break;
    }
    return MendSurrogates(s);
}

void ID3V2Reader::ReadTrackTag(const QString& text)
{
    // Both numbers start at 0, so a part that is not numeric reads as 0 and nothing of an earlier
    // track frame stays. "3/12" gives 3 and 12, "3" gives 3 and 0, and "A3/12" gives 0 and 12.
    TrackNr = 0;
    NrOfTracks = 0;
    const qsizetype slash = text.indexOf(u'/');
    if (slash >= 0) {
        const QString a = text.left(slash), b = text.mid(slash + 1);
        if (IsNumbersString(a))
            TrackNr = LeadingNumber(a);
        if (IsNumbersString(b))
            NrOfTracks = LeadingNumber(b);
    } else if (IsNumbersString(text)) {
        TrackNr = LeadingNumber(text);
    }
}

bool ID3V2Reader::IsNumbersString(const QString& text)
{
    auto digits = [](QStringView v) {
        return std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // An empty text passes as well, since there is no character to fail; callers for whom empty
    // differs from 0 must test for it themselves.
    if (digits(text))
        return true;
    // One trailing NUL is allowed, for text taken straight from ReadTextTag, which keeps
    // terminators.
    return text.size() >= 2 && text.back() == QChar(u'\0') && digits(QStringView(text).chopped(1));
}

bool ID3V2Reader::IsFrameNameString(const QByteArray& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

QString ID3V2Reader::LookupGenreName(int n)
{
    // Numbers outside the table, such as 148 or 255, give an empty name, which GetGenre leaves
    // out.
    if (n < 0 || n >= int(kGenres.size()))
        return {};
    return QString::fromLatin1(kGenres[size_t(n)]).trimmed();
}

QString ID3V2Reader::GetGenre() const
{
    // Each value by itself: "(17)", "17" or a name.
    auto resolve = [](const QString& g) {
        // A number in brackets decides the genre and text behind the bracket is ignored:
        // "(17)Rock" looks up 17. If the closing bracket is missing, the digits after the opening
        // one are used.
        const qsizetype open = g.indexOf(u'(');
        if (open >= 0) {
            const qsizetype close = g.indexOf(u')', open + 1);
            const QString inner = close >= 0 ? g.mid(open + 1, close - open - 1) : g.mid(open + 1);
            return LookupGenreName(LeadingNumber(inner));
        }
        // The test for empty comes first because IsNumbersString accepts an empty text, which
        // would then read as 0 and become "Blues".
        if (!g.isEmpty() && IsNumbersString(g))
            return LookupGenreName(LeadingNumber(g));
        return g;
    };
    // Genre was joined with kValueJoin while reading, so it is split by the same text here: "(17)
    // / Jazz" becomes "Rock / Jazz".
    QStringList names;
    for (const QString& g : Genre.split(kValueJoin))
        if (const QString n = resolve(g); !n.isEmpty())
            names << n;
    return names.join(kValueJoin);
}
