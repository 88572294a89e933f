/*
 * Pins down the byte image that orl::Encode makes from a list of SegValues, what orl::Decode gives
 * back, and the limits kept by CheckForSave and HoldSegLimits. A test typically builds segments,
 * encodes them, sometimes patches or cuts the bytes, and decodes the result. Lines turns the
 * decoded records into text, so that expectations can be written as two-decimal strings. Decode
 * reports trouble through ok and error but still hands over the whole records it found, so tests
 * of damaged input check both. The tests share no state and can run in any order.
 */
#include "codecs/OrlFormat.h"
#include "codecs/SegmentParameters.h"
#include "framework_base/Text.h"

#include "formats/FormatsTestUtil.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// The second segment keeps the default time of 30 s, which is why callers pass 30 as the total
// time.
QList<SegValues> TwoDefaults()
{
    SegValues first;
    first.SegmentTime = 0;
    SegValues second;
    return {first, second};
}

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// The records read, as the reader's text lines used to be: every value with two decimals and
// a ";", the first record's time "0".
QStringList Lines(const orl::ReadResult& r)
{
    // The columns follow segparam::All(): time, frequency, left and right pitch, then the six
    // percentages at 4 to 9. The tests pick fields by these positions after splitting at ";", so a
    // new order there breaks them.
    QStringList out;
    for (int i = 0; i < r.segs.size(); ++i) {
        QString line;
        for (const segparam::Parameter& p : segparam::All()) {
            const bool firstTime = i == 0 && p.id == segparam::Time;
            line += firstTime ? QStringLiteral("0") : QString::number(r.segs[i].*p.value, 'f', 2);
            line += QLatin1Char(';');
        }
        out << line;
    }
    return out;
}

} // namespace

// Numbers are stored low byte first and in hundredths: E803 is 0x03E8 = 1000, or 10.00 Hz; 5046 is
// 18000, or 180.00; B80B is 3000, or 30.00 s. A level byte of FF stands for 100 percent. The first
// record ends at offset 34 and has no time word, the second adds 14 bytes, and one closing zero
// makes 49.
TEST(OrlFormat, WorkedExampleEncodesToTheFortyNineBytes)
{
    const QByteArray expected = Hex("02000B001E00" "000000000000000000000000000000"
                                    "00E80350465046" "0000FFFFFFFF"
                                    "B80BE80350465046" "0000FFFFFFFF" "00");
    ASSERT_EQ(expected.size(), 49);
    const QByteArray got = orl::Encode(TwoDefaults(), 30);
    EXPECT_EQ(got.toHex(' '), expected.toHex(' '));

    const orl::ReadResult r = orl::Decode(got);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(Lines(r).size(), 2);
    EXPECT_EQ(Lines(r)[0], "0;10.00;180.00;180.00;0.00;0.00;100.00;100.00;100.00;100.00;");
    EXPECT_EQ(Lines(r)[1], "30.00;10.00;180.00;180.00;0.00;0.00;100.00;100.00;100.00;100.00;");
}

// One segment takes 35 bytes and each further one 14, so 255 segments give 35 + 14 * 254 = 3591.
// The cast to quint8 matters where char is signed: a count of 255 would otherwise compare as -1.
TEST(OrlFormat, ImageSizeFollowsTheSegmentCount)
{
    for (int n : {1, 2, 3, 100, 255}) {
        QList<SegValues> segs(n);
        EXPECT_EQ(orl::Encode(segs, 0).size(), 35 + 14 * (n - 1)) << n;
        EXPECT_EQ(quint8(orl::Encode(segs, 0)[0]), n);
    }
}

// Levels are stored as 0 to 255 and read back as floor(level / 2.55), so Encode must not simply
// cut. For 1 percent, 2.55 cut to 2 would read back as 0; it takes at least 3 to read back as 1.
TEST(OrlFormat, EveryWholePercentageRoundTrips)
{
    QList<SegValues> segs;
    for (int p = 0; p <= 100; ++p) {
        SegValues s;
        s.SegmentTime = 1;
        s.PhaseSound = s.PhaseLight = s.DepthSound = s.DepthLight = s.Volume = s.Brightness = p;
        segs << s;
    }
    // Two images, since one holds at most 255 segments and each holds every level six times.
    const orl::ReadResult r = orl::Decode(orl::Encode(segs, 0));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(Lines(r).size(), 101);
    for (int p = 0; p <= 100; ++p) {
        const QStringList f = Lines(r)[p].split(';');
        // Fields 4 to 9 are the six percentages; time, frequency and the pitches come before them.
        for (int i = 4; i < 10; ++i)
            EXPECT_EQ(f[i], QString::number(p) + ".00") << "percent " << p << " field " << i;
    }
}

// The 11 frequencies times 9 pitches, plus the first segment, make 100 segments, which fit one
// image. The loop that compares starts at 1 because the first record keeps no time.
TEST(OrlFormat, HundredthsRoundTripWithoutFloatLoss)
{
    // Values with at most two decimals come back exactly, including those whose double
    // product with 100 lies just below the whole number (2.3, 8.2, 4.1, 0.29, 1.13 ...).
    const double samples[] = {0.01, 0.29, 1.13, 2.3, 4.1, 8.2, 9.95, 12.34, 33.33, 64.99, 65};
    const double pitches[] = {0, 0.57, 100.1, 180, 221.1, 333.33, 512.7, 654.99, 655};
    QList<SegValues> segs;
    SegValues first;
    first.SegmentTime = 0;
    segs << first;
    const int np = int(std::size(pitches));
    for (double f : samples)
        for (int pi = 0; pi < np; ++pi) {
            const double p = pitches[pi];
            SegValues s;
            s.SegmentTime = f * 9;   // up to 585 s
            s.Frequency = f;
            s.PitchLeft = p;
            // The right pitch runs through the list backwards, so left and right differ except at
            // the middle value, 221.1, and a mix-up of the two would show.
            s.PitchRight = pitches[np - 1 - pi];
            segs << s;
        }
    ASSERT_LE(segs.size(), 255);
    const orl::ReadResult r = orl::Decode(orl::Encode(segs, 0));
    ASSERT_TRUE(r.ok);
    for (int i = 1; i < segs.size(); ++i) {
        const QStringList f = Lines(r)[i].split(';');
        // Adding 0.5 before the cut gives the nearest hundredth, so the expected value does not
        // suffer the float loss being tested for.
        auto hundredths = [](double v) { return qint64(v * 100 + 0.5); };
        EXPECT_EQ(qint64(f[0].toDouble() * 100 + 0.5), hundredths(segs[i].SegmentTime)) << i;
        EXPECT_EQ(f[1], QString::number(segs[i].Frequency, 'f', 2)) << i;
        EXPECT_EQ(f[2], QString::number(segs[i].PitchLeft, 'f', 2)) << i;
        EXPECT_EQ(f[3], QString::number(segs[i].PitchRight, 'f', 2)) << i;
    }
}

// Hundredths are cut: 7.839 is stored as 783 and reads back as 7.83. Levels behave differently:
// 99.9 percent comes back as 100, which takes the byte 255, since 254 / 2.55 is 99.6 and would
// read as 99.
TEST(OrlFormat, FurtherDecimalsAreCutAndFirstTimeIsDropped)
{
    QList<SegValues> segs = TwoDefaults();
    segs[0].SegmentTime = 5;
    segs[0].Frequency = 7.839;
    segs[1].PhaseSound = 12.5;
    segs[1].Volume = 99.9;
    const QByteArray b = orl::Encode(segs, 35);
    EXPECT_EQ(quint8(b[4]), 35);   // the header still counts the first segment's time
    const orl::ReadResult r = orl::Decode(b);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(Lines(r)[0].startsWith("0;7.83;"));
    const QStringList f = Lines(r)[1].split(';');
    EXPECT_EQ(f[4], "12.00");
    EXPECT_EQ(f[8], "100.00");
}

// The total is a 16-bit number at offsets 4 and 5, low byte first. 70000 - 65536 leaves 4464, and
// 300 is 0x012C, hence 2C 01.
TEST(OrlFormat, TotalTimeKeepsItsLowSixteenBits)
{
    const QByteArray b = orl::Encode(TwoDefaults(), 70000);
    EXPECT_EQ(quint8(b[4]) + 256 * quint8(b[5]), 4464);
    EXPECT_EQ(orl::Encode(TwoDefaults(), 300).mid(4, 2), Hex("2C01"));
}

TEST(OrlFormat, FirstFrequencyWithZeroLowByteReadsBack)
{
    // 5.12 Hz is 512 hundredths: the low byte at offset 22 is zero.
    for (double hz : {2.56, 5.12, 64.0}) {
        QList<SegValues> segs = TwoDefaults();
        segs[0].Frequency = hz;
        // A left pitch of 0 clears offsets 24 and 25 as well, so the high byte at 23 is the only
        // one set among the first record's first four value bytes. Decode must not take such zeros
        // for padding.
        segs[0].PitchLeft = 0;
        const QByteArray b = orl::Encode(segs, 30);
        ASSERT_EQ(quint8(b[22]), 0);
        const orl::ReadResult r = orl::Decode(b);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(Lines(r)[0], QString("0;%1;0.00;180.00;0.00;0.00;100.00;100.00;100.00;100.00;")
                                  .arg(QString::number(hz, 'f', 2)));
        // The second record still starts at its own place, so the zeros have not shifted the
        // reading.
        EXPECT_TRUE(Lines(r)[1].startsWith("30.00;10.00;180.00;180.00;"));
    }
}

// The segment count is the sum of the first two bytes, kept to 8 bits: 200 + 100 = 300 gives 44,
// and 255 + 1 gives 0. The image holds 60 records, enough for each sum here, so Decode succeeds
// and leaves the surplus unread.
TEST(OrlFormat, CountBytesAreAddedModulo256)
{
    struct Case { int b0, b1, n; } cases[] = {{5, 3, 8}, {200, 100, 44}, {0, 0, 0}, {255, 1, 0}};
    for (const Case& c : cases) {
        QList<SegValues> segs(60);
        QByteArray b = orl::Encode(segs, 0);
        b[0] = char(c.b0);
        b[1] = char(c.b1);
        const orl::ReadResult r = orl::Decode(b);
        EXPECT_TRUE(r.ok) << c.b0 << "+" << c.b1;
        EXPECT_EQ(Lines(r).size(), c.n);
    }
}

// A count of zero is a valid empty result, even if the second count byte is absent. A lone nonzero
// count byte is an error, as the truncation test shows with a cut at 1.
TEST(OrlFormat, CountZeroAndEmptyBlockGiveNoSegments)
{
    for (const QByteArray& b : {QByteArray(), Hex("00"), Hex("0000")}) {
        const orl::ReadResult r = orl::Decode(b);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(Lines(r).isEmpty());
    }
}

TEST(OrlFormat, TruncatedFilesStopAtTheBlockEnd)
{
    // Four segments make 35 + 14 * 3 = 77 bytes, so every cut below loses data.
    const QByteArray full = orl::Encode(QList<SegValues>(4), 90);
    // Announces 4 segments; only whole records are kept, and nothing past the end is read.
    for (int cut : {1, 2, 6, 21, 22, 33, 34, 47, 48, 61}) {
        const orl::ReadResult r = orl::Decode(full.left(cut));
        EXPECT_FALSE(r.ok) << cut;
        EXPECT_EQ(r.error, orl::EndOfFileMessage()) << cut;
        // The first record is whole from 34 bytes on, and each later one needs 14 more: 47 gives 1
        // + 13 / 14 = 1, 48 gives 2, and 61 still gives 2.
        const int whole = cut < 34 ? 0 : 1 + (cut - 34) / 14;
        EXPECT_EQ(Lines(r).size(), whole) << cut;
    }
    // A header that announces more than the block holds.
    QByteArray more = orl::Encode(TwoDefaults(), 30);
    // The third record would need bytes 48 to 61, but the image has 49 in all, so two records are
    // kept.
    more[0] = char(3);
    const orl::ReadResult r = orl::Decode(more);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(Lines(r).size(), 2);
}

TEST(OrlFormat, SaveCheckRefusesWhatTheFileCannotHold)
{
    EXPECT_TRUE(orl::CheckForSave(TwoDefaults()).isEmpty());

    // The first count byte cannot hold 256. The message names the count, and Encode returns an
    // empty array instead of a partial image.
    QList<SegValues> many(256);
    EXPECT_TRUE(orl::CheckForSave(many).contains("256"));
    EXPECT_TRUE(orl::Encode(many, 0).isEmpty());   // never written past the block
    EXPECT_TRUE(orl::CheckForSave(QList<SegValues>(255)).isEmpty());

    // Each case puts one bad value into the field with that index; the message must name both the
    // segment and the field.
    struct Case { int field; double v; const char* word; } cases[] = {
        {0, 600.01, "time"}, {1, 65.5, "frequency"}, {2, 655.01, "left pitch"},
        {3, -1, "right pitch"}, {8, 100.5, "volume"}, {9, qQNaN(), "brightness"}};
    for (const Case& c : cases) {
        QList<SegValues> segs = TwoDefaults();
        segs << SegValues();
        // The pointers are taken after the append, since growing the list may move its elements.
        // Messages count from 1, so index 2 is "Segment 3".
        double* fields[] = {&segs[2].SegmentTime, &segs[2].Frequency, &segs[2].PitchLeft,
                            &segs[2].PitchRight, &segs[2].PhaseSound, &segs[2].PhaseLight,
                            &segs[2].DepthSound, &segs[2].DepthLight, &segs[2].Volume,
                            &segs[2].Brightness};
        *fields[c.field] = c.v;
        const QString m = orl::CheckForSave(segs);
        EXPECT_TRUE(m.contains("Segment 3")) << m.toStdString();
        EXPECT_TRUE(m.contains(c.word)) << m.toStdString();
    }
    // The limits themselves are allowed.
    QList<SegValues> edge = TwoDefaults();
    edge[1].SegmentTime = 600;
    edge[1].Frequency = 65;
    edge[1].PitchLeft = 655;
    EXPECT_TRUE(orl::CheckForSave(edge).isEmpty());
    const orl::ReadResult r = orl::Decode(orl::Encode(edge, 600));
    EXPECT_TRUE(Lines(r)[1].startsWith("600.00;65.00;655.00;"));
}

// Every value is held between 0 and its limit; what is not a number becomes 0; each value
// moved counts once.
TEST(SegLimits, HoldBringsEachValueWithinItsLimit)
{
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    SegValues s;
    s.SegmentTime = 631;
    s.Frequency = 65;          // at the limit: kept
    s.PitchLeft = 700;
    s.PitchRight = -1;
    s.PhaseSound = nan;
    s.PhaseLight = 50;
    s.DepthSound = 100.01;
    s.DepthLight = -inf;
    // Positive infinity becomes 0 like NaN, not the limit of 100.
    s.Volume = inf;
    s.Brightness = 0;
    // Seven values move: all but the frequency, the light phase and the brightness, which are
    // already in range.
    EXPECT_EQ(HoldSegLimits(s), 7);
    EXPECT_EQ(s.SegmentTime, 600);
    EXPECT_EQ(s.Frequency, 65);
    EXPECT_EQ(s.PitchLeft, 655);
    EXPECT_EQ(s.PitchRight, 0);
    EXPECT_EQ(s.PhaseSound, 0);
    EXPECT_EQ(s.PhaseLight, 50);
    EXPECT_EQ(s.DepthSound, 100);
    EXPECT_EQ(s.DepthLight, 0);
    EXPECT_EQ(s.Volume, 0);
    EXPECT_EQ(s.Brightness, 0);
    EXPECT_TRUE(CheckSegLimits({s}).isEmpty());
    EXPECT_EQ(HoldSegLimits(s), 0);   // already within
}

// The reader gives the values that its records' two-decimal texts read back as (hundredths
// "h/100.h%100", levels "floor(level / 2.55).00"), for every stored word and every level.
TEST(OrlFormat, ValuesReadAreThoseOfTheRecordsTwoDecimalTexts)
{
    // The fraction is padded to two digits, so 5 becomes "0.05" and not "0.5".
    auto hundredthsText = [](int h) {
        return QStringLiteral("%1.%2").arg(h / 100).arg(h % 100, 2, 10, QLatin1Char('0'));
    };
    auto levelText = [](int b) { return QStringLiteral("%1.00").arg(int(std::floor(b / 2.55))); };
    constexpr int kRecords = 254;   // later records per image; each stores four words
    int checked = 0;
    // An image covers 4 * 254 = 1016 stored words, so 65 images are needed to pass 65535.
    for (int h0 = 0; h0 < 65536; h0 += 4 * kRecords) {
        QByteArray b = orl::Encode(QList<SegValues>(kRecords + 1), 0);
        for (int k = 0; k < kRecords; ++k) {
            // Skips the header and the shorter first record, then k whole records. Within a
            // record, four two-byte words come first and the six level bytes follow at offset 8.
            const int at = orl::HeaderSize + orl::FirstRecordSize + orl::RecordSize * k;
            for (int w = 0; w < 4; ++w) {
                // The last image would run past 65535, so the surplus words repeat that value; the
                // check below uses the same formula.
                const int h = std::min(h0 + 4 * k + w, 65535);
                b[at + 2 * w] = char(h & 0xFF);
                b[at + 2 * w + 1] = char(h >> 8);
            }
            for (int l = 0; l < 6; ++l)
                b[at + 8 + l] = char((k * 6 + l) % 256);
        }
        const orl::ReadResult r = orl::Decode(b);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.segs.size(), kRecords + 1);
        for (int k = 0; k < kRecords; ++k) {
            const SegValues& s = r.segs[k + 1];
            const double words[4] = {s.SegmentTime, s.Frequency, s.PitchLeft, s.PitchRight};
            for (int w = 0; w < 4; ++w) {
                const int h = std::min(h0 + 4 * k + w, 65535);
                // Compares doubles exactly: the reader must give the very number that parsing the
                // text gives, not just a close one.
                ASSERT_EQ(words[w], fw::Val(hundredthsText(h))) << h;
                ++checked;
            }
            const double levels[6] = {s.PhaseSound, s.PhaseLight, s.DepthSound, s.DepthLight,
                                      s.Volume, s.Brightness};
            for (int l = 0; l < 6; ++l)
                ASSERT_EQ(levels[l], fw::Val(levelText((k * 6 + l) % 256))) << (k * 6 + l) % 256;
        }
    }
    // Guards the loop bounds: 65 images of 1016 words give 66040 comparisons, the repeats of 65535
    // included.
    EXPECT_GE(checked, 65536);
}
