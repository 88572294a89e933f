// The rules of the segment tools dialogs, headless.
#include "dialogs/SegmentTools.h"
#include "dialogs/DialogFixture.h"

#include <gtest/gtest.h>

using segtools::FieldKind;
using segtools::Outcome;
using segtools::ValueKind;

// The minus sign does not pass, so a negative number cannot be typed and reaches a field by other
// means, such as a paste. The field rule and the apply therefore clamp negatives themselves.
TEST(SegmentToolsKeys, OnlyDigitsPointBangEditingAndArrowKeysPass)
{
    // Codes 8 and 127 are backspace and delete; 28 and 31 are the two ends of the arrow key range.
    for (const QString& key : {QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("."),
                               QStringLiteral("!"), QString(QChar(8)), QString(QChar(127)),
                               QString(QChar(28)), QString(QChar(31))})
        EXPECT_TRUE(segtools::KeyPasses(key)) << key.toStdString();
    // The empty string stands for a key without a character and is refused as well.
    for (const QString& key : {QStringLiteral("a"), QStringLiteral("-"), QStringLiteral(" "),
                               QStringLiteral(","), QStringLiteral("e"), QString()})
        EXPECT_FALSE(segtools::KeyPasses(key)) << key.toStdString();
}

// FieldRule returns the text the field should hold. Text in range comes back untouched, even with
// a leading space, while a number out of range is replaced by the nearer limit. The kinds differ
// on empty text: Percent leaves it, Frequency puts in 0.01 and Pitch puts in 100.
TEST(SegmentToolsFieldRule, EachKindHoldsItsText)
{
    struct Case { FieldKind kind; const char* text; const char* becomes; };
    // The same "5!" stays in a Percent field but becomes 0.01 in a Frequency field, which does not
    // accept it as a number.
    const Case cases[] = {
        {FieldKind::Percent, "", ""},          // empty stays: OK then asks for a value
        {FieldKind::Percent, "5!", "5!"},      // counts as 5
        {FieldKind::Percent, "150", "100"},
        {FieldKind::Percent, "-3", "0"},       // pasted
        {FieldKind::Percent, " 7", " 7"},
        {FieldKind::Percent, "100", "100"},
        {FieldKind::Frequency, "", "0.01"},
        {FieldKind::Frequency, "5!", "0.01"},
        {FieldKind::Frequency, "70", "65"},
        {FieldKind::Frequency, "65", "65"},
        {FieldKind::Frequency, "12.5", "12.5"},
        {FieldKind::Frequency, " 7", " 7"},
        {FieldKind::Pitch, "700", "655"},
        {FieldKind::Pitch, "", "100"},
        {FieldKind::Pitch, "150", "150"},
    };
    for (const Case& c : cases) {
        const QString out = segtools::FieldRule(c.kind, QString::fromLatin1(c.text));
        EXPECT_EQ(out, QString::fromLatin1(c.becomes)) << int(c.kind) << " '" << c.text << "'";
        // A replacement is itself stable.
        EXPECT_EQ(segtools::FieldRule(c.kind, out), out) << c.text;
    }
    // The format has no say in the stored precision: Percent shows no decimals, yet ApplyValue
    // keeps a volume of 50.75.
    EXPECT_EQ(segtools::DisplayFormat(FieldKind::Percent), QStringLiteral("0"));
    EXPECT_EQ(segtools::DisplayFormat(FieldKind::Frequency), QStringLiteral("0.00"));
}

using SegmentToolsApply = DialogFixture;

TEST_F(SegmentToolsApply, LockedRowsAreSkippedOnlyWithShowLocksOn)
{
    // Rows count from 0, so these are the second and fourth segments.
    const QList<int> locked{1, 3};
    auto r = segtools::ApplyValue(sess.get(), All(), ValueKind::Brightness, "80", locked, true);
    EXPECT_EQ(r.outcome, Outcome::Applied);
    EXPECT_EQ(Brightness(), (QList<double>{80, 50, 80, 50, 80}));
    // With the last argument false the same lock list is ignored, and all five segments count as
    // changed.
    r = segtools::ApplyValue(sess.get(), All(), ValueKind::Brightness, "20", locked, false);
    EXPECT_EQ(r.changed, 5);
    EXPECT_EQ(Brightness(), (QList<double>{20, 20, 20, 20, 20}));
}

TEST_F(SegmentToolsApply, ASelectionIsTestedAgainstEachSegmentsOwnRow)
{
    // Rows 2-4 selected, row 1 locked: the selection's second segment (row 3) is not locked.
    const QList<SegmentPtr> selected{sess->segs[2], sess->segs[3], sess->segs[4]};
    // If the lock were compared with the position in the selection, row 3 would be skipped here
    // and the count would be 2.
    auto r = segtools::ApplyValue(sess.get(), selected, ValueKind::Brightness, "90", {1}, true);
    EXPECT_EQ(r.changed, 3);
    EXPECT_EQ(Brightness(), (QList<double>{50, 50, 90, 90, 90}));
    // Row 3 locked skips exactly that segment of the selection.
    r = segtools::ApplyValue(sess.get(), selected, ValueKind::Brightness, "10", {3}, true);
    // Row 3 still holds the 90 of the call before, while its neighbours take the 10.
    EXPECT_EQ(Brightness(), (QList<double>{50, 50, 10, 90, 10}));
}

// Refused comes with a message for the user; NothingToDo means that the input was acceptable but
// no segment was left to write.
TEST_F(SegmentToolsApply, RefusalsAndEmptySetsChangeNothing)
{
    auto r = segtools::ApplyValue(sess.get(), All(), ValueKind::Volume, "", {}, false);
    EXPECT_EQ(r.outcome, Outcome::Refused);
    EXPECT_EQ(r.message, QStringLiteral("You must set a volume value"));
    // A missing session is answered with the same message as an empty field, although "5" is a
    // usable value. The message follows the kind.
    r = segtools::ApplyValue(nullptr, All(), ValueKind::Frequency, "5", {}, false);
    EXPECT_EQ(r.message, QStringLiteral("You must set a frequency value"));
    r = segtools::ApplyValue(sess.get(), {}, ValueKind::Brightness, "5", {}, false);
    EXPECT_EQ(r.outcome, Outcome::NothingToDo);
    // Every segment locked: nothing to do either.
    r = segtools::ApplyValue(sess.get(), All(), ValueKind::Brightness, "5", {0, 1, 2, 3, 4}, true);
    EXPECT_EQ(r.outcome, Outcome::NothingToDo);
    EXPECT_EQ(Brightness(), (QList<double>{50, 50, 50, 50, 50}));
    // A segment no longer in the session is not written.
    auto gone = sess->segs[4];
    // The copy in gone keeps the segment readable after the session has dropped it.
    sess->segs.pop_back();
    r = segtools::ApplyValue(sess.get(), {gone}, ValueKind::Brightness, "5", {}, false);
    EXPECT_EQ(r.outcome, Outcome::NothingToDo);
    EXPECT_EQ(gone->Brightness(), 50);
}

TEST_F(SegmentToolsApply, ValuesStayWithinTheirLimits)
{
    struct Case { ValueKind kind; const char* text; double want; };
    // Frequency is held to 0.01-65, brightness and volume to 0-100. The number at the start of the
    // text counts, so "99.99!" gives 99.99, and "abc" gives 0.
    const Case cases[] = {
        {ValueKind::Frequency, "0", 0.01}, {ValueKind::Frequency, "0.005", 0.01},
        {ValueKind::Frequency, "-3", 0.01}, {ValueKind::Frequency, "12.34", 12.34},
        {ValueKind::Frequency, "99", 65}, {ValueKind::Brightness, "5!", 5},
        {ValueKind::Brightness, "abc", 0}, {ValueKind::Brightness, "5.7", 5.7},
        {ValueKind::Volume, "50.75", 50.75}, {ValueKind::Volume, "99.99!", 99.99},
        {ValueKind::Volume, "150", 100}, {ValueKind::Volume, "-3", 0},
    };
    for (const Case& c : cases) {
        // Each case overwrites the first segment, so the order of the cases does not matter.
        segtools::ApplyValue(sess.get(), {sess->segs[0]}, c.kind, c.text, {}, false);
        const Segment& s = *sess->segs[0];
        const double got = c.kind == ValueKind::Frequency ? s.Frequency()
                         : c.kind == ValueKind::Volume ? s.Volume() : s.Brightness();
        EXPECT_DOUBLE_EQ(got, c.want) << c.text;
    }
}
