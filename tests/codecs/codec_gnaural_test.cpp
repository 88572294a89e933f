// Reading Gnaural schedules into voices and segment values.
#include "codecs/GnauralSchedule.h"

#include "formats/FormatsTestUtil.h"

#include <gtest/gtest.h>

namespace {
// Wraps voices in a complete schedule. The default prolog puts a declaration and a comment before
// the root, so most tests also read a root that is not the first node.
QString Schedule(const QString& voices, const QString& prolog = "<?xml version=\"1.0\"?>\n<!-- c -->\n")
{
    return prolog + "<schedule><title>t</title>" + voices + "</schedule>";
}
// Builds one voice. A null description leaves the element out, while an empty one writes an empty
// element, and the label test uses both.
QString Voice(const QString& description, const QString& type, const QString& entries)
{
    QString v = "<voice>";
    if (!description.isNull()) v += "<description>" + description + "</description>";
    v += "<type>" + type + "</type><entries>" + entries + "</entries></voice>";
    return v;
}
// Builds one entry with all its attributes present. The placeholders are filled by number, so vol
// lands in volume_left although it is the last argument. A single arg call with four strings also
// keeps a percent sign inside one value from being replaced again.
QString Entry(const QString& d, const QString& beat, const QString& base, const QString& vol)
{
    return QString("<entry parent=\"0\" duration=\"%1\" volume_left=\"%4\" volume_right=\"0\" "
                   "beatfreq=\"%2\" basefreq=\"%3\" state=\"0\"/>").arg(d, beat, base, vol);
}
} // namespace

TEST(GnauralSchedule, EntriesBecomeBinauralSegments)
{
    // The third entry is written out by hand because Entry cannot leave an attribute out, and this
    // one must have no volume.
    const auto s = gnaural::Parse(Schedule(Voice("Relax", "0",
        Entry("90", "10", "200", "0.5") + Entry("30", "4", "100", "0") +
        "<entry duration=\"20\" beatfreq=\"6\" basefreq=\"150\"/>" +
        Entry("15", "1", "1.42917e-05", "0.25"))));
    // Stops the test here on a failed parse, since the lines below read the result.
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s->voices.size(), 1);
    EXPECT_EQ(s->voices[0].label, "Relax");
    const auto c = gnaural::ToSegments(s->voices[0]);
    ASSERT_TRUE(c.ok()) << c.error().toStdString();
    ASSERT_EQ(c->segs.size(), 4);
    const SegValues& a = c->segs[0];
    EXPECT_EQ(a.SegmentTime, 90);
    EXPECT_EQ(a.Frequency, 10);
    // The left tone is base plus beat, 200 + 10 = 210, and the right tone is the base alone.
    EXPECT_EQ(a.PitchLeft, 210);
    EXPECT_EQ(a.PitchRight, 200);
    // The entry carries no phase, depth or brightness, so these values come from the conversion
    // itself.
    EXPECT_EQ(a.PhaseSound, 0);
    EXPECT_EQ(a.PhaseLight, 0);
    EXPECT_EQ(a.DepthSound, 0);
    EXPECT_EQ(a.DepthLight, 100);
    // Volume changes from a fraction to a percentage, so 0.5 becomes 50.
    EXPECT_EQ(a.Volume, 50);
    EXPECT_EQ(a.Brightness, 100);
    EXPECT_EQ(c->segs[1].Volume, 100);   // volume 0 means full volume
    EXPECT_EQ(c->segs[2].Volume, 100);   // so does a missing attribute
    // The tolerance is far smaller than the value, so a reader that stopped at the exponent or
    // returned 0 would fail.
    EXPECT_NEAR(c->segs[3].PitchRight, 1.42917e-05, 1e-12);   // exponents are numbers too
    EXPECT_EQ(c->segs[3].Volume, 25);
}

TEST(GnauralSchedule, UsableVoicesAndTheirLabels)
{
    // Six voices go in and four come out. Type 1 and the empty type are dropped, types 0 and 3 are
    // kept.
    const auto s = gnaural::Parse(Schedule(
        Voice("Noise", "1", Entry("5", "1", "1", "1")) +
        Voice("First", "0", Entry("5", "1", "100", "1")) +
        Voice(QString(), "3", Entry("6", "2", "100", "1") + Entry("7", "2", "100", "1")) +
        Voice("", "0", "") +
        "<voice><type></type><entries>" + Entry("1", "1", "1", "1") + "</entries></voice>" +
        "<voice><type>0</type><description>late</description></voice>"));
    ASSERT_TRUE(s.ok());
    QStringList labels;
    for (const auto& v : s->voices) labels << v.label;
    // The unnamed usable voices are numbered among the usable ones; a description after the
    // type is not used; an empty type element is simply not usable.
    EXPECT_EQ(labels, QStringList({"First", "Voice 1", "Voice 2", "Voice 3"}));
    EXPECT_EQ(s->voices[1].entries.size(), 2);
    // This voice has an entries element with nothing in it, while the next one has no entries
    // element at all, which is what hasEntries reports.
    EXPECT_TRUE(s->voices[2].entries.isEmpty());
    EXPECT_FALSE(s->voices[3].hasEntries);
}

TEST(GnauralSchedule, DocumentShapes)
{
    // The root is the first element, whatever stands before it.
    for (const char* prolog : {"", "<!-- one -->", "<!-- one --><!-- two -->",
                               "<?xml version=\"1.0\"?>\n<!-- a -->\n<!-- b -->\n<!-- c -->\n",
                               "<?xml-stylesheet href=\"s.css\"?>\n<!-- a -->"}) {
        const auto s = gnaural::Parse(Schedule(Voice("a", "0", Entry("1", "1", "1", "1")), prolog));
        EXPECT_TRUE(s.ok()) << prolog;
        EXPECT_EQ(s->voices.size(), 1) << prolog;
    }
    EXPECT_FALSE(gnaural::Parse("<!-- only a comment -->").ok());
    // Deep nesting is refused, not recursed into; a schedule nested a few levels more than
    // usual still reads.
    auto nested = [](int depth) {
        // Builds a root holding depth elements, each inside the one before. The checks place the
        // limit somewhere from 100 up to 30000 levels, and a million levels would exhaust the
        // stack of a parser that recursed without one.
        return "<schedule>" + QString("<x>").repeated(depth) + QString("</x>").repeated(depth) +
               "</schedule>";
    };
    EXPECT_TRUE(gnaural::Parse(nested(100)).ok());
    EXPECT_FALSE(gnaural::Parse(nested(30000)).ok());
    EXPECT_FALSE(gnaural::Parse(nested(1000000)).ok());
    EXPECT_FALSE(gnaural::Parse("<schedule><voice></schedule>").ok());
    EXPECT_FALSE(gnaural::Parse("").ok());
    EXPECT_FALSE(gnaural::Parse("not xml at all").ok());
    // No document type declaration, so no entity is ever expanded or fetched.
    EXPECT_FALSE(gnaural::Parse("<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY x SYSTEM "
                                "\"file:///etc/passwd\">]><schedule>&x;</schedule>").ok());
    EXPECT_FALSE(gnaural::Parse("<!DOCTYPE s [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
                                "<schedule><voice><description>&b;</description></voice>"
                                "</schedule>").ok());
}

TEST(GnauralSchedule, AttributesAreNumbersBeforeTheyBecomeValues)
{
    // A ";" inside an attribute cannot shift the values that follow.
    auto conv = [](const QString& entry) {
        gnaural::Voice v;
        const auto s = gnaural::Parse(Schedule(Voice("v", "0", entry)));
        // Falls back to an empty voice when the schedule gave none, so the lookup itself cannot go
        // out of range.
        return gnaural::ToSegments(s->voices.value(0, v));
    };
    // Only the number before the first ";" counts, so the duration is 30 and the beat and base
    // keep their own values.
    auto c = conv(Entry("30;1;2;3", "10", "200", "1"));
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->segs[0].SegmentTime, 30);
    EXPECT_EQ(c->segs[0].Frequency, 10);
    EXPECT_EQ(c->segs[0].PitchRight, 200);

    // Negative and non-finite values refuse the voice, overflowing literals included; the
    // message names the entry and the attribute.
    const char* names[] = {"duration", "beatfreq", "basefreq", "volume_left"};
    for (const char* bad : {"-5", "inf", "nan", "-0.1", "1e999", "-1e999", " 1e999 "}) {
        for (int at = 0; at < 4; ++at) {
            // Starts from good values in every round, so just one attribute is bad at a time.
            QStringList v = {"5", "10", "200", "1"};
            v[at] = bad;
            // A good entry comes first. This shows that entries are counted from 1 in the message
            // and that one bad entry refuses the whole voice.
            c = conv(Entry("1", "1", "1", "1") + Entry(v[0], v[1], v[2], v[3]));
            EXPECT_FALSE(c.ok()) << bad << " in " << names[at];
            EXPECT_TRUE(c.value_or({}).segs.isEmpty());
            EXPECT_TRUE(c.error().startsWith("Entry 2 of the voice has the " + QString::fromLatin1(names[at]) + " "))
                << c.error().toStdString();
        }
    }
    bool finite = false;
    EXPECT_EQ(gnaural::Number("1e308", &finite), 1e308);
    EXPECT_TRUE(finite);
    EXPECT_EQ(gnaural::Number("1e-400", &finite), 0);   // underflow is just 0
    EXPECT_TRUE(finite);

    // Values above the editor's limits are brought down to them, the beat first: the tones
    // stay as far apart as the held beat. Text reads as 0.
    struct Held { const char *beat, *base, *vol; double freq, left, right, volume; int held; };
    const Held held[] = {
        {"80", "640", "1.5", 65, 655, 590, 100, 1},
        {"492.8", "100", "1", 65, 165, 100, 100, 1},
        {"80", "600", "1", 65, 655, 590, 100, 1},
        {"10", "650", "1", 10, 655, 645, 100, 1},
        {"1e308", "1e308", "1e308", 65, 655, 590, 100, 1},
        {"10", "645", "1", 10, 655, 645, 100, 0},
        {"65", "590", "1", 65, 655, 590, 100, 0},
    };
    // For beat 80 and base 640 the beat is held at 65, the left tone 640 + 65 = 705 is held at
    // 655, and the right tone becomes 655 - 65 = 590. A left tone of exactly 655, as with 10 and
    // 645, is within the limit and not counted.
    for (const Held& h : held) {
        c = conv(Entry("5", h.beat, h.base, h.vol));
        ASSERT_TRUE(c.ok()) << h.beat << "/" << h.base;
        EXPECT_EQ(c->segs[0].Frequency, h.freq) << h.beat << "/" << h.base;
        EXPECT_EQ(c->segs[0].PitchLeft, h.left) << h.beat << "/" << h.base;
        EXPECT_EQ(c->segs[0].PitchRight, h.right) << h.beat << "/" << h.base;
        EXPECT_EQ(c->segs[0].Volume, h.volume);
        EXPECT_EQ(c->held, h.held) << h.beat << "/" << h.base;
    }
    c = conv(Entry("abc", "x", "", "y"));
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->segs[0].SegmentTime, 0);
    // The unreadable volume becomes 0, and 0 stands for full volume, hence 100.
    EXPECT_EQ(c->segs[0].Volume, 100);
}

TEST(GnauralSchedule, RealSchedulesParse)
{
    // An empty list means that this property is not checked for the file, not that the file has no
    // voices.
    struct Case { const char* file; QStringList labels; QList<int> entries; } cases[] = {
        {"10_ISO_BIN.gnaural", {"Voice 0", "Voice 1"}, {3, 3}},
        {"8-voice.gnaural", {}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {"DefaultMeditationSession.gnaural", {}, {}},
        {"PowerNap.gnaural", {"164 to 110"}, {12}},
        {"waves.gnaural", {}, {}},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = ReadFixture(c.file);
        // An empty read would otherwise look like a parser failure.
        ASSERT_FALSE(bytes.isEmpty()) << c.file;
        const auto s = gnaural::Parse(QString::fromUtf8(bytes));
        ASSERT_TRUE(s.ok()) << c.file;
        for (int i = 0; i < s->voices.size(); ++i) {
            const auto conv = gnaural::ToSegments(s->voices[i]);
            EXPECT_TRUE(conv.ok()) << c.file << " voice " << i << conv.error().toStdString();
            // Conversion yields one segment per entry, with none dropped or merged.
            EXPECT_EQ(conv->segs.size(), s->voices[i].entries.size());
        }
        if (!c.labels.isEmpty()) {
            QStringList labels;
            for (const auto& v : s->voices) labels << v.label;
            EXPECT_EQ(labels, c.labels) << c.file;
        }
        if (!c.entries.isEmpty()) {
            QList<int> n;
            for (const auto& v : s->voices) n << int(v.entries.size());
            // The list has one count per voice, so the comparison pins the number of voices too.
            EXPECT_EQ(n, c.entries) << c.file;
        }
    }
}
