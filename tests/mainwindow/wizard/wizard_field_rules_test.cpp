// The entry fields' rules as pure functions of texts and unit.
#include "mainwindow/wizard/WizardChecks.h"
#include "mainwindow/wizard/WizardFieldRules.h"

#include <gtest/gtest.h>

using namespace wizardpanel;

TEST(WizardFieldRules, KeyFilter)
{
    // Besides the digits and the point, "!", backspace, 0x7f and the codes 0x1c to 0x1f pass. A
    // failure prints the code as a number, since control characters can't be read in a log.
    for (const char* k : {"0", "7", "9", ".", "!", "\x7f", "\b", "\x1c", "\x1d", "\x1e", "\x1f"})
        EXPECT_TRUE(KeyPasses(QString::fromLatin1(k))) << int(k[0]);
    // 0x1b and 0x7e lie one below accepted codes and so pin the lower edges. The empty text must
    // fail too; its k[0] is the terminator, printed as 0.
    for (const char* k : {"a", "E", " ", "-", "+", ",", "\t", "\r", "\x03", "\x1b", "\x7e", ""})
        EXPECT_FALSE(KeyPasses(QString::fromLatin1(k))) << int(k[0]);
}

TEST(WizardFieldRules, CapsOnKeyRelease)
{
    // 600 minutes and 36000 seconds are the same ten hours, and frozen shares the minutes' cap.
    // Text that isn't over its cap comes back untouched, so "12.3.4" keeps its second point.
    const struct {
        const char* field;
        int unit;
        const char *text, *left;
    } rows[] = {
        {"txtWzSessLen", kMinutes, "700", "600"},   {"txtWzSessLen", kMinutes, "600", "600"},
        {"txtWzSessLen", kFrozen, "601", "600"},    {"txtWzSessLen", kSeconds, "40000", "36000"},
        {"txtWzSessLen", kSeconds, "600", "600"},   {"txtWzSegLen", kSeconds, "600.5", "600"},
        {"txtWzFreq", kMinutes, "70", "65"},        {"txtWzFreqHi", kMinutes, "65", "65"},
        {"txtWzFreqLo", kMinutes, "65.01", "65"},   {"txtWzSndFreq", kMinutes, "700", "655"},
        {"txtWzSndFreqHi", kMinutes, "655", "655"}, {"txtWzSndFreqLo", kMinutes, "656", "655"},
        {"txtWzSndFreq", kMinutes, "1", "1"},       // the 40 Hz floor follows the cap, in the handler
        {"txtWzFreq", kMinutes, "12.3.4", "12.3.4"}, {"txtWzFreq", kMinutes, "", ""},
        {"txtWzFadeInTime", kMinutes, "9999", "9999"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CapOnKeyUp(r.field, r.text, r.unit), r.left) << r.field << " " << r.text;
}

TEST(WizardFieldRules, SegmentLengthSuggestion)
{
    // Short lengths give a tenth of their seconds less a tenth of both fades: 20 minutes give 1200
    // / 10 - 60 / 10 = 114. From 60 minutes on it is a twentieth without the fades, 5400 / 20 =
    // 270; in seconds the switch comes at 10000, to a fiftieth, 12000 / 50 = 240. The result may
    // be negative.
    const struct {
        int unit;
        const char *length, *fadeIn, *fadeOut, *suggested;
    } rows[] = {
        {kMinutes, "20", "30", "30", "114"},   {kMinutes, "90", "30", "30", "270"},
        {kMinutes, "1", "30", "30", "0"},      {kMinutes, "0.5", "30", "30", "-3"},
        {kMinutes, "30", "30", "30", "174"},   {kMinutes, "59", "30", "30", "348"},
        {kMinutes, "60", "30", "30", "180"},   {kMinutes, "60", "300", "0", "180"},
        {kMinutes, "30", "15.5", "30", "175.45"}, {kMinutes, "30", "4", "30", "176.6"},
        {kMinutes, "30", "45", "30", "172.5"}, {kMinutes, "30", "abc", "30", "177"},
        {kFrozen, "30", "30", "30", "174"},    {kMinutes, "1", "600", "600", "-114"},
        {kSeconds, "600", "30", "30", "54"},   {kSeconds, "12000", "30", "30", "240"},
        {kSeconds, "10000", "30", "30", "200"},
        // the suggestion may pass the segment field's cap of 600 s
        {kSeconds, "9999", "30", "30", "993.9"}, {kMinutes, "700", "30", "30", "2100"},
        {kMinutes, "", "30", "30", "-6"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(SuggestedSegLen(r.length, r.fadeIn, r.fadeOut, r.unit), r.suggested)
            << r.unit << " " << r.length << " " << r.fadeIn;
}

TEST(WizardFieldRules, LowLightStaysWithinTheHigh)
{
    // A low value above the high becomes the high as a plain number, so "12.00" comes back as
    // "12". An empty high counts as 0, and nullopt means there is nothing to write.
    EXPECT_EQ(LowWithinHigh("15", "12.00"), QString("12"));
    EXPECT_EQ(LowWithinHigh("3", ""), QString("0"));
    EXPECT_EQ(LowWithinHigh("12", "12"), std::nullopt);
    EXPECT_EQ(LowWithinHigh("", "12"), std::nullopt);
}

TEST(WizardFieldRules, SegmentCountHint)
{
    // 1200 s / 114 = 10.5 gives 11, and 600 / 54 = 11.1 gives 12. An empty segment length gives 1,
    // and a count too large for int stops at its maximum.
    const struct {
        const char *length, *segment;
        int unit, count;
    } rows[] = {
        {"20", "114", kMinutes, 11}, {"600", "54", kSeconds, 12}, {"20", "", kMinutes, 1},
        {"20", "0.5", kMinutes, 1},  {"10.9", "60", kFrozen, 11},  {"99999999999", "1", kSeconds, 2147483647},
    };
    for (const auto& r : rows)
        EXPECT_EQ(SegmentCountHint(r.length, r.segment, r.unit), r.count) << r.length << "/" << r.segment;
    EXPECT_EQ(SegmentCountMessage(11), "Current time settings will produce 11 or more segments.");
    EXPECT_TRUE(NoSessionLength("") && NoSessionLength("0.00"));
    // If "0" counted as no length, a user typing "0.5" would lose the text after the first key.
    EXPECT_FALSE(NoSessionLength("0") || NoSessionLength("0.0"));
}
