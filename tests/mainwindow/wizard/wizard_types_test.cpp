// The session types' values, the mood words and the mood slider's light fields as pure rules.
#include "mainwindow/wizard/WizardTypes.h"

#include <gtest/gtest.h>

using namespace wizardpanel;

// The rows test both ends of nearly every word's span, such as 10 and 13 for "Relaxed" with 14
// starting "Attentive". Outside 0 to 40 there is no word, which callers must allow for, since a
// light frequency can reach 65.
TEST(WizardTypes, MoodWordsTakeTheEarlierWordOnASharedBound)
{
    const struct {
        int v;
        const char* word;
    } rows[] = {{0, "Asleep"},      {2, "Asleep"},     {3, "Drowsy"},      {4, "Drowsy"},
                {5, "Deep Trance"}, {7, "Deep Trance"}, {8, "Meditating"}, {9, "Meditating"},
                {10, "Relaxed"},    {13, "Relaxed"},   {14, "Attentive"},  {18, "Attentive"},
                {19, "Busy"},       {24, "Busy"},      {25, "Activated"},  {30, "Activated"},
                {31, "Supercharged"}, {40, "Supercharged"}};
    for (const auto& r : rows)
        EXPECT_EQ(MoodWord(r.v), QString::fromLatin1(r.word)) << r.v;
    EXPECT_FALSE(MoodWord(-1));
    EXPECT_FALSE(MoodWord(41));
    EXPECT_FALSE(MoodWord(65));
}

// High and low lie 2 away from the value. A high that would reach 40 falls back to the value (37
// gives 39, 38 gives 38), and so does a low that would drop below 1 (3 gives 1, 2 gives 2).
TEST(WizardTypes, MoodFollowKeepsTheHighAtFortyAndTheLowAtOne)
{
    const struct {
        int v;
        const char *freq, *hi, *lo;
    } rows[] = {{1, "1", "3", "1"},     {2, "2", "4", "2"},     {3, "3", "5", "1"},
                {13, "13", "15", "11"}, {37, "37", "39", "35"}, {38, "38", "38", "36"},
                {40, "40", "40", "38"}};
    for (const auto& r : rows) {
        const MoodFrequencies f = MoodFollow(r.v);
        EXPECT_EQ(f.freq, r.freq) << r.v;
        EXPECT_EQ(f.freqHi, r.hi) << r.v;
        EXPECT_EQ(f.freqLo, r.lo) << r.v;
    }
}

TEST(WizardTypes, NamedTypesOnly)
{
    // Entries without values of their own give an empty result, as do unknown names and the
    // lower-case "relaxation".
    for (const char* t : {"Custom", "Single Frequency", "-", "", "relaxation"})
        EXPECT_FALSE(NamedSessionType(QString::fromLatin1(t))) << t;
    const auto creativity = NamedSessionType(QStringLiteral("Creativity"));
    ASSERT_TRUE(creativity);
    // The fields are C strings, so EXPECT_STREQ is needed to compare text and not pointers.
    EXPECT_STREQ(creativity->freq, "23");
    EXPECT_STREQ(creativity->freqHi, "23");
    EXPECT_EQ(NamedSessionType(QStringLiteral("Entertainment"))->soundType, 2);
}

TEST(WizardTypes, CodeWritesAreHeldToTheFieldsCap)
{
    // The cap depends on the field: 655 for sound, 65 for light and 600 for the segment length,
    // while the session length passes at 9999. Empty or non-numeric text comes back unchanged.
    const struct {
        const char *field, *text, *held;
    } rows[] = {
        {"txtWzSndFreqHi", "800", "655"}, {"txtWzSndFreq", "655", "655"},
        {"txtWzSndFreqLo", "90", "90"},   {"txtWzFreqHi", "67", "65"},
        {"txtWzFreq", "7.83", "7.83"},    {"txtWzFreqLo", "0.1", "0.1"},
        {"txtWzSegLen", "9999", "600"},   {"txtWzSegLen", "", ""},
        {"txtWzSessLen", "9999", "9999"}, {"txtWzFreq", "abc", "abc"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(HoldToCap(QString::fromLatin1(r.field), QString::fromLatin1(r.text)), r.held)
            << r.field << " " << r.text;
}
