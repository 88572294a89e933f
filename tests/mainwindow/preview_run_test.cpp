// The sound preview's run with a stand-in stream whose clock moves one block per look: every
// end (normal, Stop, failure) closes the stream and gives Preview back; the normal end drains
// the stream, Stop drops what it holds.
#include "mainwindow/preview/SoundPreview.h"
#include "model/Session.h"
#include "plugins/AudioOut.h"
#include "synthesis/PreviewSynth.h"
#include "support/TestSupport.h"
#include "PlayerFixture.h"

#include <atomic>

namespace {

class FakeStream : public plugins::AudioOutStream {
public:
    int openResult = 0;
    int startResult = 0;
    int failAfterBlocks = -1;    // the device stops taking sound once this many blocks came
    bool refuse = false;
    std::vector<float> firstLeft, firstRight;   // the first block queued
    int opens = 0, starts = 0, stops = 0, drains = 0, closes = 0;
    QStringList ends;            // Stop, Drain and Close in the order they came
    int64_t queued = 0;          // frames
    double played = 0;           // samples of both channels
    bool open = false, started = false;
    int startedAfterBlocks = -1;
    int blocks = 0;

    int OpenDefaultStream(int, double) override { ++opens; open = openResult == 0; return openResult; }
    QString ErrorText() const override
    {
        return openResult || startResult || Failed() ? QStringLiteral("Device unavailable") : QString();
    }
    bool Failed() const override { return failAfterBlocks >= 0 && blocks >= failAfterBlocks; }
    int IsStreamActive() const override
    {
        return started && played < double(queued) * 2 ? 1 : 0;
    }
    // Every look at the position moves the clock on by one block.
    double OutputPosition() const override
    {
        auto* self = const_cast<FakeStream*>(this);
        if (started)
            self->played = std::min(double(queued) * 2, played + 88200.0);
        return played;
    }
    int FreeSpace() const override
    {
        const int room = open && queued * 2 - int64_t(played) < 2 * 88200 ? 44100 : 0;
        if (room > 0)
            roomAfterBlocks = blocks;
        return room;
    }
    mutable int roomAfterBlocks = -1;   // how many blocks had come when room was last given
    bool AddFloatAudioStereo(const float* left, const float* right, int frames) override
    {
        if (refuse || !open || Failed())
            return false;
        if (blocks == 0) {
            firstLeft.assign(left, left + frames);
            firstRight.assign(right, right + frames);
        }
        queued += frames;
        ++blocks;
        return true;
    }
    int Start() override
    {
        ++starts;
        if (startResult)
            return startResult;
        started = true;
        startedAfterBlocks = blocks;
        return 0;
    }
    int Stop() override { ++stops; ends << "Stop"; started = false; return 0; }
    int Drain() override { ++drains; ends << "Drain"; started = false; return 0; }
    int Close() override { ++closes; ends << "Close"; open = false; return 0; }
};

class PreviewTest : public PlayerTest {
protected:
    // The stand-in stream needs no device, but the run still starts PortAudio: it gets ALSA's
    // null device, so the machine's own sound configuration and its plug-ins stay out.
    static void SetUpTestSuite()
    {
        sAlsaDir = new QTemporaryDir;
        const QString conf = sAlsaDir->filePath("asound.conf");
        audiofix::WriteFile(conf, "pcm.!default { type null }\n");
        sOldAlsa = qgetenv("ALSA_CONFIG_PATH");
        qputenv("ALSA_CONFIG_PATH", conf.toUtf8());
        PlayerTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        PlayerTest::TearDownTestSuite();   // the window, and PortAudio with it, ends here
        if (sOldAlsa.isEmpty())
            qunsetenv("ALSA_CONFIG_PATH");
        else
            qputenv("ALSA_CONFIG_PATH", sOldAlsa);
        delete sAlsaDir;
        sAlsaDir = nullptr;
    }
    static inline QTemporaryDir* sAlsaDir = nullptr;
    static inline QByteArray sOldAlsa;

    void SetUp() override
    {
        PlayerTest::SetUp();
        stream = std::make_shared<FakeStream>();
        auto s = stream;
        preview::SetStreamFactory([s] { return s; });
        w().btnPreview()->SetEnabled(true);
    }
    void TearDown() override
    {
        preview::SetStreamFactory(nullptr);
        Globals::sess.reset();
        PlayerTest::TearDown();
    }
    // A session whose second segment lasts the given time; current is segment 1 or 2.
    void UseSession(double nextSeconds, int current = 1)
    {
        auto s = std::make_shared<Session>(true);
        s->segs.clear();
        for (double t : {10.0, nextSeconds}) {
            SegmentPtr seg = s->MakeSegment(false);
            seg->SetSegmentTime(t);
            s->segs.push_back(seg);
        }
        s->SetNumSegs(2);
        s->NumberSegments();
        s->isDefault = false;
        s->SetCurSegNum(current);
        Globals::sess = s;
    }
    bool RunToTheEnd()
    {
        Press(&SessionWindow::btnPreview_Action);
        return testsupport::waitUntil([&] {
            return !w().ASPreviewThread()->IsRunning() && w().btnPreview()->Enabled();
        }, 10000);
    }
    void ExpectEnded()
    {
        EXPECT_TRUE(w().btnPreview()->Enabled());
        EXPECT_EQ(w().ASPreviewTimer()->Mode(), fw::Timer::ModeOff);
        EXPECT_EQ(w().ProgressBar1()->Value(), 0);
        EXPECT_FALSE(stream->open);
    }
    std::shared_ptr<FakeStream> stream;
};

} // namespace

TEST_F(PreviewTest, NormalEndsQueueWholeBlocks)
{
    struct Case { double next; int blocks; };
    for (const Case c : {Case{1, 1}, {1.5, 2}, {0.7, 1}, {0.1, 1}, {3, 3}}) {
        SetUp();
        UseSession(c.next);
        ASSERT_TRUE(RunToTheEnd()) << c.next;
        EXPECT_EQ(stream->blocks, c.blocks) << c.next;
        EXPECT_EQ(stream->starts, 1);
        EXPECT_EQ(stream->startedAfterBlocks, 1);   // one Start, after the first block
        EXPECT_GT(w().ASPreviewProgress, 0);
        // The end lets the device play out what it holds before anything stops the stream.
        ASSERT_FALSE(stream->ends.isEmpty()) << c.next;
        EXPECT_EQ(stream->ends.first(), "Drain") << qPrintable(stream->ends.join(' '));
        EXPECT_EQ(stream->drains, 1);
        ExpectEnded();
        EXPECT_TRUE(fw::DialogScript::Records().isEmpty());
    }
    // A whole-second preview reaches the end of the bar.
    SetUp();
    UseSession(2);
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(w().ASPreviewProgress, 300);
}

TEST_F(PreviewTest, NoNextSegmentOpensNoDevice)
{
    for (auto [next, current] : {std::pair{5.0, 2}, {0.0, 1}}) {
        SetUp();
        UseSession(next, current);
        ASSERT_TRUE(RunToTheEnd());
        EXPECT_EQ(stream->opens, 0);
        ExpectEnded();
    }
}

TEST_F(PreviewTest, FailuresSayWhyAndGivePreviewBack)
{
    UseSession(1);
    stream->openResult = -9985;
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(fw::DialogScript::LastText(),
              "No audio output device is available for the preview.\n\nDevice unavailable");
    EXPECT_EQ(stream->blocks, 0);
    ExpectEnded();

    SetUp();
    UseSession(1);
    stream->refuse = true;
    ASSERT_TRUE(RunToTheEnd());
    EXPECT_EQ(fw::DialogScript::LastText(), "Failed to play audio!");
    EXPECT_EQ(stream->starts, 0);
    ExpectEnded();
}

TEST_F(PreviewTest, StopMidBlockNeverQueuesIt)
{
    UseSession(5);
    // A thread of the test's own holds the preview inside its second block, whatever the
    // machine's speed: it takes a turn after each of the preview's, and its first turn after the
    // stream gave room for that block finds the preview between two slices of it.
    bool held = false;
    fw::Thread holder;
    holder.Action = [&] {
        for (;;) {
            if (!held && stream->roomAfterBlocks == 1) {
                w().ASPreviewThread()->Suspend();
                held = true;
            }
            fw::Thread::YieldToNext();
        }
    };
    holder.Run();
    Press(&SessionWindow::btnPreview_Action);
    ASSERT_TRUE(testsupport::waitUntil([&] { return held; }));
    const int queued = stream->blocks;
    ASSERT_EQ(queued, 1);
    Press(&SessionWindow::btnPreviewStop_Action);
    holder.Kill();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return !w().ASPreviewThread()->IsRunning() && w().btnPreview()->Enabled();
    }));
    EXPECT_EQ(stream->blocks, queued);   // the block being made when Stop came is never queued
    EXPECT_GE(stream->stops, 1);
    EXPECT_EQ(stream->drains, 0);        // what was queued is dropped, not played out
    ExpectEnded();
    // Stop with nothing running and no stream does nothing.
    Press(&SessionWindow::btnPreviewStop_Action);
    EXPECT_TRUE(w().btnPreview()->Enabled());
}

TEST_F(PreviewTest, ADeviceThatWillNotStartOrStopsTakingSoundIsSaidOnce)
{
    struct Case { const char* what; int startResult; int failAfterBlocks; };
    for (const Case c : {Case{"the stream does not start", -9985, -1}, {"the device takes no more sound", 0, 1}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        UseSession(5);   // five blocks long
        stream->startResult = c.startResult;
        stream->failAfterBlocks = c.failAfterBlocks;
        ASSERT_TRUE(RunToTheEnd());
        int messages = 0;
        for (const fw::DialogRecord& r : fw::DialogScript::Records())
            messages += r.kind == "MsgBox" ? 1 : 0;
        EXPECT_EQ(messages, 1);
        EXPECT_EQ(fw::DialogScript::LastText(),
                  "No audio output device is available for the preview.\n\nDevice unavailable");
        EXPECT_EQ(stream->blocks, 1);   // nothing more is queued for a device that does not play
        // The one block made is the glide's first second, sample for sample.
        const preview::Glide glide = preview::MakeGlide(*Globals::sess->segs[0], *Globals::sess->segs[1]);
        std::vector<float> left(preview::kBlockFrames), right(preview::kBlockFrames);
        preview::Synthesize(glide, 0, preview::kBlockFrames, left.data(), right.data());
        EXPECT_EQ(stream->firstLeft, left);
        EXPECT_EQ(stream->firstRight, right);
        EXPECT_GT(*std::max_element(left.begin(), left.end()), 0.1f);   // sound, not silence
        ExpectEnded();
        EXPECT_FALSE(w().ASPreviewThread()->IsRunning());
    }
}
