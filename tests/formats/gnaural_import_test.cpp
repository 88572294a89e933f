// Importing real Gnaural schedules into the current session.
#include "FlowFixture.h"
#include "formats/SessionFiles.h"

#include "codecs/GnauralSchedule.h"

#include <cmath>

TEST_F(FlowTest, RealSchedulesImportOneSegmentPerEntrySplitAt600Seconds)
{
    for (const char* name : {"PowerNap.gnaural", "DefaultMeditationSession.gnaural"}) {
        SCOPED_TRACE(name);
        const QString path = computer + "/" + name;
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(FormatsFixture(name), path));
        const auto voice = gnaural::Parse(QString::fromUtf8(Read(path)))->voices.value(0);
        ASSERT_FALSE(voice.entries.isEmpty());
        // Starts at 1 for the zero-time segment that opens an imported session. Each entry then
        // adds its duration divided by 600, rounded up: 90 seconds adds 1, 1500 seconds adds 3,
        // and a zero-length entry adds none.
        int expected = 1;
        double total = 0;
        for (const auto& e : voice.entries) {
            const double d = gnaural::Number(e.duration);
            total += d;
            if (d > 0) expected += int(std::ceil(d / 600));
        }
        Globals::sess = std::make_shared<Session>(true);
        // Leftovers of an earlier session: a path on the computer and a file on the card. The
        // import must clear both, or the new session would still point at the old files.
        Globals::sess->SetSessPath(computer + "/Earlier");
        Globals::orlOnCard = fw::FolderItem(card + "/3 ORL/Earlier.orl");
        // Clears the flag after the setup above, so that the Changed checked below can only come
        // from the import.
        Globals::removeChanged();
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushPath(path);
        sessionfiles::ImportGnaural(*Globals::sess);
        EXPECT_EQ(Texts("MsgBox"), QStringList());
        const Session& s = *Globals::sess;
        EXPECT_EQ(int(s.segs.size()), expected);
        EXPECT_EQ(s.numSegs(), expected);
        EXPECT_EQ(s.segs.front()->SegmentTime(), 0);
        // Whatever the schedule asks for, a segment stays within 600 seconds, a beat of 65 and a
        // left pitch of 655, and the left tone lies above the right by exactly the beat.
        for (const auto& seg : s.segs) {
            EXPECT_LE(seg->SegmentTime(), 600);
            EXPECT_EQ(seg->DepthSound(), 0);
            EXPECT_LE(seg->Frequency(), 65);
            EXPECT_LE(seg->PitchLeft(), 655);
            EXPECT_NEAR(seg->PitchLeft() - seg->PitchRight(), seg->Frequency(), 1e-6);
        }
        double sum = 0;
        // Splitting a long entry must not lose or add time, so the segments together last as long
        // as the entries. The tolerance allows for rounding in the divided durations.
        for (const auto& seg : s.segs) sum += seg->SegmentTime();
        EXPECT_NEAR(sum, total, 1e-6);
        EXPECT_EQ(s.SessName(), QString(name).remove(".gnaural"));
        EXPECT_EQ(win.title, "Orvane Basic Session Editor - " + s.SessName() + "*");
        EXPECT_TRUE(s.SessPath().isEmpty());
        EXPECT_TRUE(Globals::orlOnCard.IsNull());
        EXPECT_TRUE(Globals::Changed);
        EXPECT_EQ(win.Prop("TabPanel1", "Value").toInt(), 3);
        EXPECT_TRUE(win.Prop("bvlGraphSel", "Value", 8).toBool());
    }
}

TEST_F(FlowTest, SchedulesWithoutUsableEntriesChangeNothing)
{
    const QString waves = computer + "/waves.gnaural";
    ASSERT_TRUE(QFile::copy(FormatsFixture("waves.gnaural"), waves));
    // The elements are never closed, so this is not well-formed XML.
    Write(computer + "/broken.gnaural", "<schedule><voice>");
    // Well-formed and complete except for the negative duration, which alone has to get the file
    // refused.
    Write(computer + "/negative.gnaural",
          "<schedule><voice><type>0</type><entries><entry duration=\"-30\" beatfreq=\"4\" "
          "basefreq=\"100\" volume_left=\"1\"/></entries></voice></schedule>");
    // Each file pairs with a part of the one message expected for it. The last path is never
    // written, so it stands for a file that does not exist.
    struct Case { QString path; QString message; } cases[] = {
        {waves, "Could not locate entries to import"},
        {computer + "/broken.gnaural", "Could not load file. Check for corruption."},
        {computer + "/negative.gnaural", "duration"},
        {computer + "/missing.gnaural", "The selected file is not a valid GNaural schedule."},
    };
    Globals::sess->SetSessName("Mine");
    // Taken after the session is named, so the comparison below covers only what the imports do to
    // the title.
    const QString title = win.title;
    // The session is not rebuilt between cases, so damage done by one refused import would also
    // show up in those after it.
    for (const Case& c : cases) {
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushPath(c.path);
        sessionfiles::ImportGnaural(*Globals::sess);
        ASSERT_EQ(Texts("MsgBox").size(), 1) << c.path.toStdString();
        EXPECT_TRUE(Texts("MsgBox")[0].contains(c.message)) << Texts("MsgBox")[0].toStdString();
        // Two is the number of segments a new Session(true) starts with.
        EXPECT_EQ(Globals::sess->segs.size(), 2u);
        EXPECT_EQ(Globals::sess->SessName(), "Mine");
        EXPECT_EQ(win.title, title);
        EXPECT_FALSE(Globals::Changed);
    }
}

TEST_F(FlowTest, GnauralImportAsksBeforeReplacingChanges)
{
    const QString path = computer + "/PowerNap.gnaural";
    ASSERT_TRUE(QFile::copy(FormatsFixture("PowerNap.gnaural"), path));
    // Marks the session as changed, which is what makes the import ask first.
    Globals::handleChanged();
    // A path is queued although Cancel should stop the import: if the answer were ignored, there
    // would be a file to load and the segment check could notice.
    fw::DialogScript::PushPath(path);
    fw::DialogScript::PushMsgBoxResult(fw::MR_Cancel);
    sessionfiles::ImportGnaural(*Globals::sess);
    EXPECT_EQ(Texts("MsgBox"), QStringList({"Save Changes?"}));
    EXPECT_EQ(Globals::sess->segs.size(), 2u);
}

namespace {
// Repeats one entry n times. The duration is passed as text so that a test can write values a
// double cannot hold, such as 1e999.
QString Entries(int n, const QString& duration = "30")
{
    return QString("<entry duration=\"%1\" beatfreq=\"4\" basefreq=\"100\" volume_left=\"0.5\"/>")
        .arg(duration).repeated(n);
}
// Wraps the entries in a schedule with a single voice of type 0; the prolog goes in front of the
// root element, where comments and processing instructions may stand.
QByteArray OneVoice(const QString& entries, const QString& prolog = QString())
{
    return (prolog + "<schedule><voice><type>0</type><entries>" + entries +
            "</entries></voice></schedule>").toUtf8();
}
} // namespace

// Schedules made here to show each way a file can go wrong: what the session holds after the
// import and what the user was told.
TEST_F(FlowTest, GnauralEdgeSchedulesImportWholeOrChangeNothing)
{
    const QString oneEntry = Entries(1, "90");
    // An entry of no length adds no segment of its own, but its values can still fill the opening
    // segment when it comes first.
    const QString zero = Entries(1, "0");
    // The limit is 255 segments including the opening one: 100 + 154 entries of 30 seconds make
    // 255 with a total of 7620 seconds, while 255 entries would make 256 and are refused. A
    // duration of 1e308 is a valid number but would split into far too many segments; 1e999
    // overflows a double and is reported as a bad duration instead.
    struct Case {
        const char* name;
        QByteArray text;
        int segments;            // 0: refused, the session keeps its two segments
        double total;
        QString message;         // "" for none; otherwise a text the one message contains
    } cases[] = {
        {"deep", ("<schedule>" + QString("<v>").repeated(30000) + QString("</v>").repeated(30000) +
                  "</schedule>").toUtf8(),
         0, 0, "Could not load file. Check for corruption."},
        {"two comments", OneVoice(oneEntry, "<!-- gnaural.org --><!-- a long description -->"),
         2, 90, ""},
        {"three comments", OneVoice(oneEntry, "<?xml version=\"1.0\"?>\n<!-- a -->\n<!-- b -->\n<!-- c -->\n"),
         2, 90, ""},
        {"instruction", OneVoice(oneEntry, "<?xml-stylesheet href=\"s.css\"?><!-- a -->"), 2, 90, ""},
        {"zero-length entries at the limit",
         OneVoice(zero + Entries(100) + zero + zero + Entries(154) + zero + zero), 255, 254 * 30, ""},
        {"one entry too many", OneVoice(Entries(255)), 0, 0, "at most 255 segments"},
        {"huge duration", OneVoice(Entries(1, "1e308")), 0, 0, "at most 255 segments"},
        {"overflowing duration", OneVoice(Entries(1, "1e999")), 0, 0, "the duration \"1e999\""},
        {"only zero-length entries", OneVoice(zero + zero), 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case, since an accepted import before it has replaced the
        // segments and the name.
        Globals::sess = std::make_shared<Session>(true);
        Globals::sess->SetSessName("Mine");
        Globals::removeChanged();
        const QString path = computer + "/edge.gnaural";
        Write(path, c.text);
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushPath(path);
        sessionfiles::ImportGnaural(*Globals::sess);
        const Session& s = *Globals::sess;
        if (c.message.isEmpty())
            EXPECT_EQ(Texts("MsgBox"), QStringList());
        else {
            ASSERT_EQ(Texts("MsgBox").size(), 1);
            EXPECT_TRUE(Texts("MsgBox")[0].contains(c.message)) << Texts("MsgBox")[0].toStdString();
        }
        // A refused file must leave no half-finished import behind: segments, name and flag are as
        // they were before the call.
        if (c.segments == 0) {
            EXPECT_EQ(s.segs.size(), 2u);
            EXPECT_EQ(s.SessName(), "Mine");
            EXPECT_FALSE(Globals::Changed);
            continue;
        }
        EXPECT_EQ(int(s.segs.size()), c.segments);
        EXPECT_EQ(s.numSegs(), c.segments);
        EXPECT_EQ(s.SessName(), "edge");
        double sum = 0;
        for (const auto& seg : s.segs) sum += seg->SegmentTime();
        // An exact comparison works here because the durations are whole numbers, which doubles
        // add without rounding.
        EXPECT_EQ(sum, c.total);
        // Segment 1 is the first entry's copy, at 0 seconds, with its values.
        EXPECT_EQ(s.segs.front()->SegmentTime(), 0);
        EXPECT_EQ(s.segs.front()->Frequency(), 4);
        // The file's volume_left of 0.5 becomes 50 in the session.
        EXPECT_EQ(s.segs.front()->Volume(), 50);
        // The two-segment cases use the single 90-second entry, the longer one uses entries of 30
        // seconds. With only the opening segment the loop does not run.
        for (size_t i = 1; i < s.segs.size(); ++i)
            EXPECT_EQ(s.segs[i]->SegmentTime(), c.segments == 2 ? 90 : 30) << i;
    }
}

// A value beyond a limit keeps the two tones as far apart as the held beat, and the user is
// told once how many entries were brought within the limits.
TEST_F(FlowTest, GnauralHeldValuesKeepTheBinauralPair)
{
    const QString path = computer + "/loud.gnaural";
    // Entry 1 exceeds the beat limit, entry 2 both the beat and the left pitch, entry 4 the
    // volume; entry 3 is within all limits and must pass unchanged.
    Write(path, OneVoice(
        "<entry duration=\"10\" beatfreq=\"492.8\" basefreq=\"100\" volume_left=\"1\"/>"
        "<entry duration=\"10\" beatfreq=\"80\" basefreq=\"600\" volume_left=\"1\"/>"
        "<entry duration=\"10\" beatfreq=\"4\" basefreq=\"100\" volume_left=\"1\"/>"
        "<entry duration=\"10\" beatfreq=\"4\" basefreq=\"100\" volume_left=\"1e308\"/>"));
    fw::DialogScript::PushPath(path);
    sessionfiles::ImportGnaural(*Globals::sess);
    const auto messages = Texts("MsgBox");
    ASSERT_EQ(messages.size(), 1);
    // Entries are counted, not values or segments: entry 2 breaks two limits but counts once, and
    // the opening copy of entry 1 is not counted again.
    EXPECT_TRUE(messages[0].startsWith("3 of the imported entries")) << messages[0].toStdString();
    const Session& s = *Globals::sess;
    ASSERT_EQ(s.segs.size(), 5u);
    // Row 0 is the opening copy of entry 1, so four entries give five rows. A beat of 492.8 is
    // held at 65, giving 100 + 65 = 165 on the left. For a base of 600 the left would be 665, so
    // it is held at 655 and the right drops to 655 - 65 = 590.
    struct { double freq, left, right, volume; } expected[] = {
        {65, 165, 100, 100}, {65, 165, 100, 100}, {65, 655, 590, 100}, {4, 104, 100, 100},
        {4, 104, 100, 100}};
    for (size_t i = 0; i < s.segs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.segs[i]->Frequency(), expected[i].freq);
        EXPECT_EQ(s.segs[i]->PitchLeft(), expected[i].left);
        EXPECT_EQ(s.segs[i]->PitchRight(), expected[i].right);
        EXPECT_EQ(s.segs[i]->Volume(), expected[i].volume);
        // Holding each tone separately would break this: 655 against an unmoved 600 would leave a
        // beat of 55 instead of 65.
        EXPECT_NEAR(s.segs[i]->PitchLeft() - s.segs[i]->PitchRight(), s.segs[i]->Frequency(), 1e-9);
    }
}
