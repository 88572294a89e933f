// The text codecs: internal session lines, label lines, the JSON texts, the indentation of
// exported XML and the Mind Workstation text.
#include "codecs/JsonTexts.h"
#include "codecs/LabelText.h"
#include "codecs/MwsExport.h"
#include "codecs/OrnFormat.h"
#include "codecs/PrettyXML.h"

#include "formats/FormatsTestUtil.h"

#include <gtest/gtest.h>

namespace {
// Makes one segment per time, all with the same frequency. The other fields keep the SegValues
// defaults, which show up as 180 and 100 in the lines expected below.
QList<SegValues> Times(std::initializer_list<double> times, double hz = 10)
{
    QList<SegValues> segs;
    for (double t : times) {
        SegValues s;
        s.SegmentTime = t;
        s.Frequency = hz;
        segs << s;
    }
    return segs;
}
} // namespace

TEST(OrnLines, CompileWritesHeaderSegmentsAndEnd)
{
    QList<SegValues> segs = Times({0, 30});
    segs[1].Frequency = 7.83;
    segs[1].PitchRight = 187.83;
    segs[1].DepthSound = 0;
    const QStringList lines = orn::CompileLines(segs);
    // Two segment lines plus six fixed ones: five header lines and END.
    ASSERT_EQ(lines.size(), 2 + 6);
    // Joined with nothing between, because each line but the last carries its own line end.
    EXPECT_EQ(lines.join(QString()),
              "ORVANE Internal Session\n"
              "version=1.0\n"
              "# SegTime[s]; AMFreq[Hz]; PitchL[Hz]; PitchR[Hz]; PhaseLgt[%]; PhaseSnd[%]; "
              "AMDepthLgt[%]; AMDepthSnd[%]; Brightness[%]; Volume[%]\n"
              "#----------------------------------------------------------------------------\n"
              "START\n"
              "0;10;180;180;0;0;100;100;100;100;\n"
              "30;7.83;180;187.83;0;0;0;100;100;100;\n"
              "END");
    EXPECT_EQ(orn::RuleLine().size(), 77);
    EXPECT_EQ(orn::CompileLines(Times({0})).size(), 7);
}

TEST(OrnLines, ReaderTakesTheLinesBetweenHeaderAndEnd)
{
    // Feeds the writer's output to the reader, so the two have to agree on the number of header
    // lines.
    const QString text = orn::CompileLines(Times({0, 30, 45})).join(QString());
    const QStringList want = {"0;10;180;180;0;0;100;100;100;100;",
                              "30;10;180;180;0;0;100;100;100;100;",
                              "45;10;180;180;0;0;100;100;100;100;"};
    EXPECT_EQ(orn::SegmentLines(text), want);
    // A text editor's trailing newline (one or several) reads like the file without it.
    EXPECT_EQ(orn::SegmentLines(text + "\n"), want);
    EXPECT_EQ(orn::SegmentLines(text + "\n\n\n"), want);
    // The header's content is not looked at; an empty segment line stays a (default) line.
    EXPECT_EQ(orn::SegmentLines("a\nb\nc\nd\ne\n\n1;2;3;4;5;6;7;8;9;10\nx"),
              QStringList({"", "1;2;3;4;5;6;7;8;9;10"}));
    // The reader goes by position: five lines are skipped at the front and the last one is
    // dropped. That is why the "x" above vanishes just as END does here, and why nothing is left
    // of this text.
    EXPECT_TRUE(orn::SegmentLines("1\n2\n3\n4\n5\nEND").isEmpty());
    EXPECT_TRUE(orn::SegmentLines("").isEmpty());
}

TEST(LabelLines, ExportWritesOneLabelPerSegment)
{
    // These times are durations. The export adds them up, so the segments end at 0, 30 and 42.5,
    // and each label starts where the one before it ended.
    QList<SegValues> segs = Times({0, 30, 12.5});
    segs[2].Frequency = 7.83;
    const labels::Export e = labels::FromSegments(segs);
    EXPECT_EQ(e.raw, "0\t0\t01: 10.hz\n0\t30\t02: 10.hz\n30\t42.5\t03: 7.83hz\n");
    ASSERT_EQ(e.rows.size(), 3);
    // The cells are number, start, end, label and duration.
    EXPECT_EQ(e.rows[0].cells(), QStringList({"01", "0", "0", "01: 10.hz", "0"}));
    EXPECT_EQ(e.rows[1].cells(), QStringList({"02", "0", "30", "02: 10.hz", "30"}));
    EXPECT_EQ(e.rows[2].cells(), QStringList({"03", "30", "42.5", "03: 7.83hz", "12.5"}));
    // The index counts from 0, so 99 gives number 100. The frequency has no leading zero, and a
    // whole number keeps its point, as in "10.hz".
    EXPECT_EQ(labels::LabelName(99, 0.5), "100: .5hz");
}

TEST(LabelLines, ReaderTimesRowsByTheDistanceBetweenStarts)
{
    // Lists the expected time of each row, and all the cells of the first row only.
    struct Case {
        const char* name;
        QString text;
        QStringList times;
        QStringList firstCells;
    } cases[] = {
        {"point labels", "5\t5\tA\n12.5\t12.5\tB\n20\t20\tC\n", {"5", "7.5", "7.5"},
         {"01", "5", "5", "A", "5"}},
        {"region first", "2\t9\tA\r\n10\t10\tB", {"9", "8"}, {"01", "2", "9", "A", "9"}},
        {"no tab", "hello\n", {""}, {"01", "hello", "", "", ""}},
        {"two line ends", "5\t5\tA\n\n", {"5", "-5"}, {"01", "5", "5", "A", "5"}},
        {"mixed ends, extra field", "1\t1\tA\tmore\r3\t3\tB\r\n", {"1", "2"},
         {"01", "1", "1", "A", "1"}},
        {"empty", "", {}, {}},
    };
    for (const Case& c : cases) {
        // The first row's time is its end, and later rows use start minus previous start. In
        // "region first" that gives 9, then 10 - 2 = 8. One final line end is ignored, but a
        // second one makes an empty row that starts at 0, hence 0 - 5 = -5.
        const QList<labels::Row> rows = labels::ParseText(c.text);
        QStringList times;
        for (const auto& r : rows) times << r.time;
        EXPECT_EQ(times, c.times) << c.name;
        // The empty text gives no rows, so there is no first row to read.
        if (!rows.isEmpty()) {
            EXPECT_EQ(rows[0].cells(), c.firstCells) << c.name;
        }
    }
    // Numbering restarts per file and keeps two digits below 100.
    QString many;
    for (int i = 0; i < 100; ++i) many += QString::number(i) + "\t" + QString::number(i) + "\tx\n";
    const auto rows = labels::ParseText(many);
    EXPECT_EQ(rows[8].seg, "09");
    EXPECT_EQ(rows[99].seg, "100");
}

TEST(JsonTexts, FrequenciesAndRunningTimes)
{
    QList<SegValues> segs = Times({0, 30, 45, 12.5});
    segs[1].Frequency = 7.83;
    segs[2].Frequency = 0.5;
    segs[3].Frequency = 9.96;
    // Frequencies are rounded to one decimal and lose a trailing zero, so 7.83 becomes 7.8 and
    // 9.96 becomes 10.
    EXPECT_EQ(jsonexport::FrequencyArray(segs), R"(["10","7.8","0.5","10"])");
    // Each sum includes its own segment: 0, then 30, then 30 + 45 = 75, then 87.5.
    EXPECT_EQ(jsonexport::RunningTimes(segs), "0,30,75,87.5");
    EXPECT_EQ(jsonexport::FrequencyArray({}), "[]");
    EXPECT_EQ(jsonexport::RunningTimes({}), "");
    EXPECT_EQ(jsonexport::NumberText(0), "0");
}

TEST(PrettyXml, IndentsElementChildrenByDepth)
{
    const auto parsed = xmltree::Parse("<r><a><c/></a><b>text</b><!--n--></r>");
    ASSERT_TRUE(parsed);
    auto root = parsed.value();
    PrettyXML::Indent(root, 0);
    // Each element child gets a line break and one tab per level before it. The comment gets none
    // and stays next to the element before it.
    EXPECT_EQ(xmltree::ToString(root), "<r>\n\t<a>\n\t\t<c/>\n\t</a>\n\t<b>text</b><!--n-->\n</r>");
    // Root children: text, a, text, b, comment, text.
    ASSERT_EQ(root->ChildCount(), 6);
    EXPECT_EQ(root->Child(0)->value, "\n\t");
    // The break before the closing tag uses the parent's own depth, which is 0 tabs for the root.
    EXPECT_EQ(root->Child(5)->value, "\n");

    // Twice adds a second set; an element holding only text is left alone.
    auto again = xmltree::Parse("<r><a/></r>").value();
    PrettyXML::Indent(again, 0);
    // Existing indentation is not recognised, so a tree should be indented once only.
    PrettyXML::Indent(again, 0);
    EXPECT_EQ(xmltree::ToString(again), "<r>\n\t\n\t<a/>\n\n</r>");
    auto textOnly = xmltree::Parse("<r>only</r>").value();
    PrettyXML::Indent(textOnly, 0);
    EXPECT_EQ(xmltree::ToString(textOnly), "<r>only</r>");
}

TEST(MwsText, DefaultSessionMatchesTheGoldenFile)
{
    const QString got = mws::Build(Times({0, 30}), 30);
    // A missing or empty fixture stops the test here instead of showing up as a text difference.
    const QByteArray golden = ReadFixture("default-session.mws");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(got, QString::fromUtf8(golden));
    EXPECT_FALSE(got.endsWith('\n'));
    // These narrower checks repeat parts of the full comparison, so a failure shows which part of
    // the text changed.
    EXPECT_TRUE(got.startsWith("<session version=\"1.1.0.2\">\n\t<specification>"));
    EXPECT_TRUE(got.contains("\n\t\t\t\t\t\t<node value=\"10\" time=\"00:00:30\" ramp=\"True\" "
                             "splinex=\"50\" spliney=\"50\" steptime=\"2\" ramp_type=\"1\"/>"));
}

TEST(MwsText, LengthDurationAndNodeTimes)
{
    // Exact sums would be 0.4, 0.8 and 1.2, putting the third node at one second. Dropping the
    // fraction after each addition keeps all three at zero.
    QList<SegValues> segs = Times({0.4, 0.4, 0.4}, 7.83);
    QString t = mws::Build(segs, 1);
    EXPECT_EQ(t.count("<node "), 3);
    EXPECT_EQ(t.count("time=\"00:00:00\""), 3);   // whole seconds after every addition
    EXPECT_TRUE(t.contains("value=\"7.83\""));
    EXPECT_TRUE(t.contains("<duration>00:00:01</duration>"));

    // The second argument is the session length in seconds and is independent of the segment
    // times. Here 90 gives a length of 1.5 minutes, while the only node stands at 5 seconds.
    t = mws::Build(Times({5}), 90);
    EXPECT_EQ(t.count("<node "), 1);
    EXPECT_TRUE(t.contains("time=\"00:00:05\""));
    EXPECT_TRUE(t.contains("<length>1.5</length>"));

    EXPECT_EQ(mws::TimeText(0), "00:00:00");
    // 3725 is 3600 + 120 + 5, so one hour, two minutes and five seconds.
    EXPECT_EQ(mws::TimeText(3725), "01:02:05");
    // Hours run on past 24 and may take three digits: 360000 / 3600 = 100.
    EXPECT_EQ(mws::TimeText(360000), "100:00:00");
    // The segments add up to only 600 seconds, so the duration must come from the length passed
    // in.
    EXPECT_TRUE(mws::Build(Times({0, 600}), 360000).contains("<duration>100:00:00</duration>"));
}
