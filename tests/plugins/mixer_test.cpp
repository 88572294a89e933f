// The mixer's voices and its recording output, the woodblock note, and the WAV reader's
// formats and refusals.
#include "plugins/Mixer.h"
#include "plugins/Sound.h"
#include "plugins/Wav.h"
#include "support/AudioFixtures.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <complex>
#include <condition_variable>
#include <mutex>
#include <gtest/gtest.h>

namespace {

plugins::Samples Constant(float v, size_t frames)
{
    return std::make_shared<const std::vector<float>>(frames, v);
}

// A WAV of the given format whose frames come from the writer; the data chunk may claim more
// bytes than it holds, and chunks may come before it.
QByteArray Wav(int format, int channels, int rate, int bits, const QByteArray& frames,
               const QByteArray& before = {}, qint64 claimed = -1, int fmtLength = 16)
{
    QByteArray b;
    auto le32 = [&](quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); };
    auto le16 = [&](quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); };
    b.append("RIFF");
    le32(0);
    b.append("WAVEfmt ");
    le32(quint32(fmtLength));
    le16(quint16(format));
    le16(quint16(channels));
    le32(quint32(rate));
    le32(quint32(rate * channels * bits / 8));
    le16(quint16(channels * bits / 8));
    le16(quint16(bits));
    if (fmtLength >= 40) {
        le16(22);
        le16(quint16(bits));
        le32(3);
        le16(1);   // the sub-format: PCM
        b.append(QByteArray(14, 0));
        b.append(QByteArray(fmtLength - 40, 0));
    } else if (fmtLength > 16) {
        b.append(QByteArray(fmtLength - 16, 0));
    }
    b.append(before);
    b.append("data");
    le32(quint32(claimed >= 0 ? claimed : frames.size()));
    b.append(frames);
    return b;
}

template <class T>
QByteArray Raw(std::initializer_list<T> values)
{
    QByteArray b;
    for (T v : values)
        b.append(reinterpret_cast<const char*>(&v), sizeof(T));
    return b;
}

double Amp(const std::vector<float>& x, double hz)
{
    std::complex<double> sum = 0;
    for (size_t n = 0; n < x.size(); ++n)
        sum += double(x[n]) * std::polar(1.0, -2.0 * M_PI * hz * double(n) / 44100.0);
    return 2.0 * std::abs(sum) / double(x.size());
}

} // namespace

TEST(Mixer, AClosedMixerPlaysNothing)
{
    auto log = std::make_shared<plugins::RecordingOutput::Log>();
    plugins::Mixer m([log] { return std::make_unique<plugins::RecordingOutput>(log); });
    EXPECT_FALSE(m.Play(Constant(0.1f, 10)));
    EXPECT_EQ(m.VoicesStarted(), 0);
    EXPECT_EQ(log->opens, 0);
    plugins::Mixer none([] { return std::unique_ptr<plugins::MixerOutput>(); });
    EXPECT_FALSE(none.Acquire(nullptr));
}

TEST(Mixer, RecordingOutputGetsTheMixedVoices)
{
    auto log = std::make_shared<plugins::RecordingOutput::Log>();
    plugins::Mixer m([log] { return std::make_unique<plugins::RecordingOutput>(log); });
    ASSERT_TRUE(m.Acquire(nullptr));
    ASSERT_TRUE(m.Acquire(nullptr));   // a second lease shares the open output
    EXPECT_EQ(log->opens, 1);
    auto ramp = std::make_shared<std::vector<float>>(1000);
    for (size_t i = 0; i < ramp->size(); ++i)
        (*ramp)[i] = float(i) / 2000.0f;
    ASSERT_TRUE(m.Play(ramp, 0.5f));
    ASSERT_TRUE(m.WaitSilent(5000));
    ASSERT_GE(log->frames.size(), 2 * ramp->size());
    EXPECT_EQ(log->frames.size() % (2 * plugins::Mixer::kChunkFrames), 0u);   // whole chunks
    for (size_t i : {size_t(0), size_t(1), size_t(999)}) {
        EXPECT_FLOAT_EQ(log->frames[2 * i], (*ramp)[i] * 0.5f);
        EXPECT_FLOAT_EQ(log->frames[2 * i + 1], (*ramp)[i] * 0.5f);
    }
    EXPECT_FLOAT_EQ(log->frames[2 * 1000], 0.0f);   // the voice has ended
    m.Release();
    EXPECT_TRUE(m.IsOpen());
    m.Release();
    EXPECT_FALSE(m.IsOpen());
    EXPECT_EQ(log->closes, 1);
    EXPECT_FALSE(m.Play(ramp));
}

TEST(Mixer, RenderSumsClipsAndKeepsEightVoices)
{
    // An output that holds the render thread in its first write, so the test renders alone.
    struct Gate : plugins::MixerOutput {
        bool Open(QString*) override { return true; }
        bool Write(const float*, int) override
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return released; });
            return true;
        }
        void Interrupt() override
        {
            std::lock_guard<std::mutex> lock(m);
            released = true;
            cv.notify_all();
        }
        void Close() override {}
        std::mutex m;
        std::condition_variable cv;
        bool released = false;
    };
    plugins::Mixer m([] { return std::make_unique<Gate>(); });
    ASSERT_TRUE(m.Acquire(nullptr));
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(m.Play(Constant(i == 0 ? -1.0f : 0.2f, 441000)));
    EXPECT_EQ(m.ActiveVoices(), 8);
    EXPECT_EQ(m.VoicesStarted(), 9);
    std::vector<float> out(2 * 64);
    m.Render(out.data(), 64);
    // The first voice (-1) gave way: eight voices of 0.2 sum to 1.6, clipped to 1.
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[127], 1.0f);
    m.StopAll();
    m.Render(out.data(), 64);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    m.Release();   // wakes the held write, then closes
    EXPECT_FALSE(m.IsOpen());
}

TEST(Mixer, ARefusedOutputGivesItsReason)
{
    auto log = std::make_shared<plugins::RecordingOutput::Log>();
    plugins::Mixer m([log] { return std::make_unique<plugins::RecordingOutput>(log, "Device unavailable"); });
    QString reason;
    EXPECT_FALSE(m.Acquire(&reason));
    EXPECT_EQ(reason, "Device unavailable");
    EXPECT_FALSE(m.IsOpen());
    EXPECT_EQ(log->opens, 0);
}

TEST(NotePlayer, TheWoodblockIsAShortFallingToneAtTheNotesPitch)
{
    const std::vector<float> tone = NotePlayer::WoodblockTone(80, 120);
    EXPECT_EQ(tone.size(), size_t(0.06 * 44100));
    const float peak = *std::max_element(tone.begin(), tone.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_LE(std::fabs(peak), 120.0f / 127.0f * 0.8f);
    EXPECT_GT(std::fabs(peak), 0.3f);
    auto energy = [&](size_t from, size_t to) {
        double e = 0;
        for (size_t i = from; i < to; ++i)
            e += double(tone[i]) * tone[i];
        return e;
    };
    EXPECT_LT(energy(tone.size() - 441, tone.size()), energy(0, 441) / 1000);   // dies away
    const double f = 440.0 * std::pow(2.0, 11.0 / 12.0);                         // 830.6 Hz
    EXPECT_GT(Amp(tone, f), 4 * Amp(tone, f / 2));
    EXPECT_GT(Amp(tone, f), 4 * Amp(tone, f * 1.5));
    EXPECT_TRUE(NotePlayer::WoodblockTone(80, 0) == std::vector<float>(tone.size(), 0.0f));
}

TEST(WavReader, FormatsChannelsAndRates)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        size_t frames;          // after resampling to 44,100 Hz
        float first, second;    // the first two output samples
    };
    const QList<Case> cases = {
        {"16-bit mono", Wav(1, 1, 44100, 16, Raw<qint16>({16384, -16384, 0})), 3, 0.5f, -0.5f},
        {"8-bit", Wav(1, 1, 44100, 8, Raw<quint8>({192, 64})), 2, 0.5f, -0.5f},
        {"24-bit", Wav(1, 1, 44100, 24, QByteArray("\x00\x00\x40\x00\x00\xC0", 6)), 2, 0.5f, -0.5f},
        {"32-bit", Wav(1, 1, 44100, 32, Raw<qint32>({1 << 30, -(1 << 30)})), 2, 0.5f, -0.5f},
        {"float, clipped", Wav(3, 1, 44100, 32, Raw<float>({0.25f, 3.0f})), 2, 0.25f, 1.0f},
        {"double", Wav(3, 1, 44100, 64, Raw<double>({0.25, -0.75})), 2, 0.25f, -0.75f},
        {"stereo averaged", Wav(1, 2, 44100, 16, Raw<qint16>({16384, 0, -16384, -16384})), 2, 0.25f, -0.5f},
        {"extensible", Wav(0xFFFE, 1, 44100, 16, Raw<qint16>({8192, 8192}), {}, -1, 40), 2, 0.25f, 0.25f},
        // 22,050 Hz doubles the frames, the new ones halfway between.
        {"22,050 Hz", Wav(1, 1, 22050, 16, Raw<qint16>({0, 16384, 0})), 5, 0.0f, 0.25f},
        // An odd-length chunk before the data is skipped with its pad byte.
        {"odd chunk", Wav(1, 1, 44100, 16, Raw<qint16>({16384}), QByteArray("LIST\x03\x00\x00\x00" "abc\x00", 12)), 1, 0.5f, 0.5f},
        // A data chunk that claims more than the file holds keeps the whole frames there.
        {"cut off", Wav(1, 1, 44100, 16, QByteArray(Raw<qint16>({16384, 16384})) + char(1), {}, 1000), 2, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        std::vector<float> out;
        QString error;
        ASSERT_TRUE(plugins::ReadWav(c.bytes, &out, &error)) << c.name << ": " << qPrintable(error);
        ASSERT_EQ(out.size(), c.frames) << c.name;
        EXPECT_NEAR(out[0], c.first, 1e-4) << c.name;
        EXPECT_NEAR(out[std::min<size_t>(1, out.size() - 1)], c.second, 1e-4) << c.name;
    }
    // A long sound is cut at the limit.
    std::vector<float> out;
    ASSERT_TRUE(plugins::ReadWav(audiofix::WavBytes(31, 8000), &out));
    EXPECT_NEAR(double(out.size()), plugins::kMaxWavSeconds * 44100, 6.0);
}

TEST(WavReader, BrokenFilesAreRefusedWithAReason)
{
    const QByteArray good = Wav(1, 1, 44100, 16, Raw<qint16>({1, 2}));
    QByteArray noFormat = good;
    noFormat.replace(12, 4, "junk");
    const QList<std::pair<QByteArray, const char*>> cases = {
        {QByteArray(), "The sound is not a WAV file."},
        {QByteArray("RIFF\x00\x00\x00\x00WAVX", 12), "The sound is not a WAV file."},
        {good.left(30), "The sound's format chunk is broken."},
        {Wav(1, 1, 44100, 16, {}, {}, -1, 14), "The sound's format chunk is broken."},
        {noFormat, "The sound has no format chunk."},
        {Wav(2, 1, 44100, 16, Raw<qint16>({1})), "The sound's sample format is not supported."},
        {Wav(1, 1, 44100, 12, Raw<qint16>({1})), "The sound's sample format is not supported."},
        {Wav(1, 0, 44100, 16, Raw<qint16>({1})), "The sound's sample format is not supported."},
        {Wav(1, 1, 500, 16, Raw<qint16>({1})), "The sound's sample format is not supported."},
        {good.left(36), "The sound has no data chunk."},
        {Wav(1, 1, 44100, 16, QByteArray(1, 0)), "The sound holds no samples."},
    };
    for (const auto& [bytes, why] : cases) {
        std::vector<float> out{1.0f};
        QString error;
        EXPECT_FALSE(plugins::ReadWav(bytes, &out, &error)) << why;
        EXPECT_EQ(error, QString::fromUtf8(why));
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(Sound::FromWav(bytes), nullptr);
    }
}
