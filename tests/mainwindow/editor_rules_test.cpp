// The Editor page's rules that need no window: field limits and formats, range labels, key
// filters, the clipboard record, tap sums, the length stepper and the light picture's bands.
#include "globals/Globals.h"
#include "mainwindow/editor/EditorRules.h"
#include "framework_base/Text.h"

#include <gtest/gtest.h>

using namespace editor;

namespace {

// The text a field ends with: the rule runs again on each replacement, as the field does.
QString Settle(int valType, QString text, bool first = false)
{
    // Setting a replacement in a real field triggers the rule again, so a rule whose results kept
    // replacing each other would never come to rest. Four rounds are allowed; after that the test
    // fails, but the text is still returned so the caller's comparison can print it.
    for (int i = 0; i < 4; ++i) {
        const FieldRule r = ApplyFieldRule(valType, text, first);
        if (!r.replacement)
            return text;
        text = *r.replacement;
    }
    ADD_FAILURE() << "the rule does not settle on " << text.toStdString();
    return text;
}

} // namespace

TEST(EditorFieldRule, HoldsEachKindToItsLimits)
{
    struct Case { int type; const char* in; const char* out; bool first; };
    // Fractions are cut, not rounded: 99.9 percent becomes 99 and a pitch of 655.5 becomes 655. A
    // trailing point stays, since a digit may follow. Text that is no number falls back by kind,
    // "abc" to 0 for a percentage but to 0.01 for a frequency. The first segment's length becomes
    // 0 whatever is typed.
    const Case cases[] = {
        {kPercent, "150", "100", false}, {kPercent, "-5", "0", false},   {kPercent, "", "", false},
        {kPercent, "5.5", "5", false},   {kPercent, "99.9", "99", false}, {kPercent, "abc", "0", false},
        {kPercent, "5.", "5.", false},   {kPercent, "100", "100", false}, {kPercent, "4!", "4", false},
        {kFrequency, "", "0.01", false}, {kFrequency, "abc", "0.01", false}, {kFrequency, "0", "0", false},
        {kFrequency, "65", "65", false}, {kFrequency, "65.01", "65", false}, {kFrequency, "-5", "0", false},
        {kFrequency, "12.", "12.", false}, {kFrequency, ".", ".", false},  {kFrequency, ".5", ".5", false},
        {kFrequency, "0.5", "0.5", false}, {kFrequency, "1!", "0.01", false},
        {kPitch, "", "100", false},      {kPitch, "655.5", "655", false}, {kPitch, "655", "655", false},
        {kPitch, "-5", "0", false},      {kPitch, "180.", "180.", false},
        {kTime, "45", "0", true},        {kTime, "700", "600", false},    {kTime, "-3", "0", false},
        {kTime, "30", "30", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Settle(c.type, QString::fromLatin1(c.in), c.first), QString::fromLatin1(c.out))
            << c.type << " " << c.in;
}

TEST(EditorFieldRule, SetsTheDisplayFormatOfEachKind)
{
    // The format only governs how the value is shown. Percentages have no decimals; the other
    // kinds show two, even where the rule holds the value to whole numbers, as it does for the
    // pitch.
    EXPECT_EQ(ApplyFieldRule(kPercent, "5", false).format, QString("0"));
    EXPECT_EQ(ApplyFieldRule(kFrequency, "5", false).format, QString("0.00"));
    EXPECT_EQ(ApplyFieldRule(kPitch, "5", false).format, QString("0.00"));
    EXPECT_EQ(ApplyFieldRule(kTime, "5", false).format, QString("0.00"));
    // The first segment's length keeps whatever format it had.
    EXPECT_FALSE(ApplyFieldRule(kTime, "5", true).format.has_value());
}

TEST(EditorRangeLabel, BandsAndTheirGaps)
{
    struct Case { double f; const char* band; };
    // Both ends of a band belong to it: 3.5 is still Delta and 3.51 already Theta. A value between
    // two bands, such as 3.505, or below 0 gets no label at all, and the caller then leaves the
    // old text standing.
    const Case cases[] = {{0, "Delta"},  {3.5, "Delta"}, {3.51, "Theta"}, {7.99, "Theta"}, {8, "Alpha"},
                          {13, "Alpha"}, {13.1, "Beta"}, {24, "Beta"},    {24.01, "Gamma"}, {65, "Gamma"},
                          {3.505, nullptr}, {7.995, nullptr}, {13.05, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        const auto label = RangeLabel(c.f);
        if (!c.band)
            EXPECT_FALSE(label.has_value()) << c.f;
        else
            EXPECT_EQ(label.value_or(QString()), QStringLiteral("Frequency value in %1 Range").arg(c.band)) << c.f;
    }
}

TEST(EditorKeyFilters, NumberKeysPassOthersAreSwallowed)
{
    struct Case { QString key; bool control; bool value; bool time; };
    // The two filters differ on Chr(13) and Chr(3), which pass in a value field but not in a
    // length field. Tab is swallowed by both. The minus is refused here as well, although the
    // field rule would turn a negative number into 0 anyway.
    const Case cases[] = {
        {"7", false, true, true},        {".", false, true, true},         {fw::Chr(8), false, true, true},
        {fw::Chr(127), false, true, true}, {fw::Chr(28), false, true, true}, {fw::Chr(31), false, true, true},
        {fw::Chr(13), false, true, false}, {fw::Chr(3), false, true, false}, {fw::Chr(9), false, false, false},
        {"-", false, false, false},      {",", false, false, false},       {"a", false, false, false},
        {" ", false, false, false},      {"!", false, false, false},
        // Control shortcuts (Ctrl+V arrives as Chr(22)) reach the field.
        {fw::Chr(22), true, true, true}, {"z", true, true, true},
    };
    for (const Case& c : cases) {
        // The character code is printed instead of the key, because several of the keys are
        // control characters that would not be visible in a failure message.
        EXPECT_EQ(ValueKeyPasses(c.key, c.control), c.value) << int(c.key.at(0).unicode());
        EXPECT_EQ(TimeKeyPasses(c.key, c.control), c.time) << int(c.key.at(0).unicode());
    }
}

TEST(EditorRecord, WritesTagAndValuesJoinedByCommas)
{
    EXPECT_EQ(WriteRecord(RecordKind::Full, {"10.00", "180.00", "180.00", "0", "0", "100", "100", "100", "100"}),
              "Full Segment,10.00,180.00,180.00,0,0,100,100,100,100");
    EXPECT_EQ(WriteRecord(RecordKind::Light, {"10.00", "0", "100", "100"}), "Light Values,10.00,0,100,100");
    EXPECT_EQ(WriteRecord(RecordKind::Sound, {"180.00", "180.00", "0", "100", "100"}),
              "Sound Values,180.00,180.00,0,100,100");
    // The numbers are field indices and match positions in the full record. Light takes 1, 4, 6
    // and 8, Sound takes 2, 3, 5, 7 and 9, so together they cover the nine values once each.
    // Changing this order would break the exchange of records between copy and paste.
    EXPECT_EQ(RecordFields(RecordKind::Light), (QList<int>{1, 4, 6, 8}));
    EXPECT_EQ(RecordFields(RecordKind::Sound), (QList<int>{2, 3, 5, 7, 9}));
}

TEST(EditorRecord, ReadsOnlyARecordOfItsKind)
{
    struct Case { RecordKind kind; const char* text; bool accepted; };
    // A record is accepted by its tag and its number of pieces, tag included: 10 for Full, 5 for
    // Light, 6 for Sound. "Light Values,1,2,3,4,5" has the right count for Sound and fails on the
    // tag alone. The values themselves are not checked, so the caller has to cope with pieces that
    // are no numbers.
    const Case cases[] = {
        {RecordKind::Full, "Full Segment,1,2,3,4,5,6,7,8,9", true},
        {RecordKind::Full, "Full Segment,1,2,3,4,5,6,7,8,9,", false},   // 11 pieces
        {RecordKind::Light, "light values,1,2,3,4", true},               // tag case does not matter
        {RecordKind::Light, "Light Values,1,2,3,", true},                // five pieces, last empty
        {RecordKind::Light, "Light Values,1,5,2,3,4", false},            // a decimal comma splits a value
        {RecordKind::Light, "184.96", false},                            // a note's bare number
        {RecordKind::Sound, "Light Values,1,2,3,4,5", false},            // wrong tag
        {RecordKind::Full, "Light Values,1,2,3,4", false},
        {RecordKind::Sound, "Sound Values,1,2,3,4,5", true},
        {RecordKind::Sound, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRecord(c.kind, QString::fromLatin1(c.text)).has_value(), c.accepted) << c.text;
    // The returned list leaves out the tag, so its entries line up with RecordFields of the same
    // kind.
    EXPECT_EQ(ReadRecord(RecordKind::Light, "Light Values,1,2,3,").value(), (QStringList{"1", "2", "3", ""}));
}

TEST(EditorRecord, RefusalTextsByMenuAndKind)
{
    // With true the message speaks of light values even when a full record was asked for; with
    // false it follows the kind.
    EXPECT_EQ(PasteRefusal(true, RecordKind::Full), "Clipboard doesn't contain valid light values.");
    EXPECT_EQ(PasteRefusal(true, RecordKind::Light), "Clipboard doesn't contain valid light values.");
    EXPECT_EQ(PasteRefusal(false, RecordKind::Full), "Clipboard doesn't contain valid segment values.");
    EXPECT_EQ(PasteRefusal(false, RecordKind::Sound), "Clipboard doesn't contain valid sound values.");
}

TEST(EditorNotes, FortyEightNoteTexts)
{
    // Rows are notes, columns the octave argument from 1 to 4. The columns are whole multiples of
    // the first, not doublings: 55 gives 110, 165 and 220. Trailing zeros are dropped, so the
    // texts read 65.4 and 98.
    const char* table[12][4] = {
        {"55", "110", "165", "220"},           {"58.28", "116.56", "174.84", "233.12"},
        {"61.74", "123.48", "185.22", "246.96"}, {"65.4", "130.8", "196.2", "261.6"},
        {"69.28", "138.56", "207.84", "277.12"}, {"73.4", "146.8", "220.2", "293.6"},
        {"77.8", "155.6", "233.4", "311.2"},   {"82.4", "164.8", "247.2", "329.6"},
        {"87.32", "174.64", "261.96", "349.28"}, {"92.48", "184.96", "277.44", "369.92"},
        {"98", "196", "294", "392"},           {"103.84", "207.68", "311.52", "415.36"},
    };
    for (int note = 0; note < 12; ++note)
        for (int octave = 1; octave <= 4; ++octave)
            EXPECT_EQ(Globals::SetToMusicalNote(note, octave), QString::fromLatin1(table[note][octave - 1]))
                << note << " " << octave;
}

TEST(EditorTapTempo, SeriesOfThreeTapsOnAFakeClock)
{
    struct Case { double a, b, c; double subT; double tempo; const char* field; };
    // The beat is half the time from the first to the third tap, the tempo is 60000 divided by it
    // and rounded, and the frequency is a thirtieth of the tempo. Taps at 0, 60000 and 61000 give
    // 30500 ms, a tempo of 2 and 0.067, written ".07" without a leading zero.
    const Case cases[] = {
        {0, 500, 1000, 500, 120, "4.00"},
        {0, 480, 975, 487.5, 123, "4.10"},
        {0, 400, 1000, 500, 120, "4.00"},     // only the first and third taps count
        {0, 20, 40, 20, 3000, "100.00"},
        {0, 60000, 61000, 30500, 2, ".07"},
    };
    for (const Case& c : cases) {
        TapSeries s;
        EXPECT_FALSE(Tap(s, c.a).has_value());
        EXPECT_FALSE(Tap(s, c.b).has_value());
        const auto r = Tap(s, c.c);
        ASSERT_TRUE(r.has_value()) << c.b;
        EXPECT_DOUBLE_EQ(s.subT, c.subT);
        EXPECT_EQ(r->tempo, c.tempo);
        EXPECT_EQ(TempoText(r->frequency), QString::fromLatin1(c.field));
        EXPECT_EQ(s.taps, 0);   // the next tap starts a new series
    }
    // Three taps at one moment give no tempo rather than a division by zero.
    TapSeries same;
    Tap(same, 5);
    Tap(same, 5);
    EXPECT_FALSE(Tap(same, 5).has_value());
}

TEST(EditorTapTempo, BeatHeldToTwentyMillisecondsAndNoneWithoutTempo)
{
    // A beat is 60000 divided by the tempo: 120 gives 500 ms and 3000 exactly 20. 6000 would give
    // 10 and is raised to 20. For a tempo of 0 or less there is no value, so callers have to test
    // the result before using it.
    EXPECT_EQ(BeatMs(120).value(), 500);
    EXPECT_EQ(BeatMs(3000).value(), 20);
    EXPECT_EQ(BeatMs(6000).value(), 20);
    EXPECT_FALSE(BeatMs(0).has_value());
    EXPECT_FALSE(BeatMs(-3).has_value());
}

TEST(EditorLength, ArrowsStepWithinTheirRanges)
{
    struct Case { LengthTexts in; LengthPart part; bool up; LengthTexts out; };
    // Seconds carry into the minutes both ways, 09:59 to 10:00 and 01:00 to 00:59, while tenths
    // never carry. Minutes stop at 10, yet seconds still step from 10:00 to 10:01: the stepper
    // limits the parts, and holding the whole length to 600 seconds is left to the store.
    const Case cases[] = {
        {{"09", "59", "0"}, LengthPart::Seconds, true, {"10", "00", "0"}},
        {{"10", "00", "0"}, LengthPart::Seconds, true, {"10", "01", "0"}},
        {{"01", "00", "0"}, LengthPart::Seconds, false, {"00", "59", "0"}},
        {{"00", "00", "0"}, LengthPart::Seconds, false, {"00", "00", "0"}},
        {{"09", "30", "0"}, LengthPart::Minutes, true, {"10", "30", "0"}},
        {{"10", "30", "0"}, LengthPart::Minutes, true, {"10", "30", "0"}},
        {{"00", "10", "0"}, LengthPart::Minutes, false, {"00", "10", "0"}},
        {{"00", "30", "9"}, LengthPart::Tenths, true, {"00", "30", "9"}},
        {{"00", "30", "0"}, LengthPart::Tenths, false, {"00", "30", "0"}},
        {{"00", "30", "0"}, LengthPart::Tenths, true, {"00", "30", "1"}},
        {{"", "5", ""}, LengthPart::Seconds, true, {"00", "06", ""}},
    };
    for (const Case& c : cases) {
        const LengthTexts got = StepLength(c.in, c.part, c.up);
        EXPECT_EQ(got, c.out) << c.in.minutes.toStdString() << ":" << c.in.seconds.toStdString() << "."
                              << c.in.tenths.toStdString() << " -> " << got.minutes.toStdString() << ":"
                              << got.seconds.toStdString() << "." << got.tenths.toStdString();
    }
}

TEST(EditorLength, LengthSecondsAddsTheThreeTexts)
{
    // 2 * 60 + 75 + 0.3 = 195.3. Seconds above 59 count in full, which the length field relies on
    // while 75 is being typed into it.
    EXPECT_DOUBLE_EQ(LengthSeconds({"02", "75", "3"}), 195.3);
    EXPECT_DOUBLE_EQ(LengthSeconds({"", "", ""}), 0);
}

TEST(EditorLightPicture, PressesMapToTheRadiosBands)
{
    struct Case { int x, y; LightChoice choice; };
    // The limits passed in belong to their bands: x = 133 and y = 20 still hit the first one, x =
    // 134 misses. That band also has a left edge, so x = 5 misses it but hits the second. Presses
    // between bands, such as y = 60, choose nothing, and y = 61 is already Custom.
    const Case cases[] = {
        {20, 15, LightChoice::Synchronized}, {20, 25, LightChoice::None}, {5, 15, LightChoice::None},
        {13, 11, LightChoice::Synchronized}, {133, 20, LightChoice::Synchronized}, {134, 15, LightChoice::None},
        {5, 40, LightChoice::Alternating},   {100, 57, LightChoice::Alternating}, {101, 40, LightChoice::None},
        {50, 60, LightChoice::None},         {50, 61, LightChoice::Custom},       {101, 70, LightChoice::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LightBand(c.x, c.y, 133, 20, 100, 100), c.choice) << c.x << "," << c.y;
}

TEST(EditorHalving, WritesOneOrTwoDecimals)
{
    // At least one decimal is written, so 10 halves to "5.0", and a second only when it is needed,
    // as in "3.75".
    EXPECT_EQ(HalfText(10), "5.0");
    EXPECT_EQ(HalfText(7.5), "3.75");
    EXPECT_EQ(HalfText(65), "32.5");
    EXPECT_EQ(HalfText(0.5), "0.25");
}
