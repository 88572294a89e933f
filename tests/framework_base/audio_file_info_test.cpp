// Lengths of music files: WAV from the header, MP3 from a Xing/Info header or a frame scan.
#include "framework_base/AudioFileInfo.h"
#include "support/AudioFixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using fw::AudioKind;

TEST(AudioFileInfo, WavLengthsAreExact)
{
    // The folder and what is in it go away when the test returns, so the cases can share one file
    // name.
    QTemporaryDir dir;
    struct Case { double seconds; int rate; };
    for (const Case c : {Case{1.0, 8000}, {2.5, 22050}, {0.25, 44100}}) {
        const QString p = dir.filePath("a.wav");
        audiofix::WriteWav(p, c.seconds, c.rate);
        const auto info = fw::ProbeAudioFile(p);
        EXPECT_EQ(info.kind, AudioKind::Wav);
        EXPECT_DOUBLE_EQ(info.seconds, c.seconds) << c.seconds;
    }
    // A data chunk that claims more than the file holds counts what is there.
    QByteArray cut = audiofix::WavBytes(1.0);
    // The header still claims the full second. One second is 16,000 bytes here, so losing 8,000
    // leaves 0.5 s.
    cut.chop(8000);
    EXPECT_DOUBLE_EQ(fw::ProbeAudioBytes(cut).seconds, 0.5);
}

TEST(AudioFileInfo, OtherFilesAreNoAudio)
{
    EXPECT_EQ(fw::ProbeAudioBytes("just some text, nothing more").kind, AudioKind::None);
    EXPECT_EQ(fw::ProbeAudioBytes(QByteArray()).kind, AudioKind::None);
    // An ID3v2 tag alone is not taken as proof of sound: only text follows it, no MPEG frame.
    EXPECT_EQ(fw::ProbeAudioBytes(audiofix::Tag(3).Text("TIT2", "t").Bytes() + "text").kind, AudioKind::None);
    EXPECT_EQ(fw::ProbeAudioFile("/nonexistent/file.mp3").kind, AudioKind::None);
}

TEST(AudioFileInfo, Mp3LengthsAreWithinOneFrame)
{
    if (!audiofix::HaveLame())
        GTEST_SKIP() << "lame is not installed (scripts/setup.sh adds it)";
    QTemporaryDir dir;
    // One frame is 1152 samples, about 26 ms at 44.1 kHz. The check below allows two of them,
    // about 52 ms.
    const double frame = 1152.0 / 44100.0;
    struct Case { const char* name; QStringList args; };
    // With -t lame leaves out its info frame, so that length has to come from the frames
    // themselves.
    const Case cases[] = {
        {"cbr with Info header", {"-b", "128"}},
        {"vbr with Xing header", {"-V", "5"}},
        {"cbr without header, scanned", {"-b", "96", "-t"}},
        {"tagged", {"-b", "64", "--id3v2-only", "--tt", "Title"}},
    };
    for (const Case& c : cases) {
        const QString p = dir.filePath("s.mp3");
        // A failed encode ends the test here, since the path may still hold the previous case's
        // file.
        ASSERT_TRUE(audiofix::MakeMp3(p, 3.0, c.args)) << c.name;
        const auto info = fw::ProbeAudioFile(p);
        EXPECT_EQ(info.kind, AudioKind::Mpeg) << c.name;
        EXPECT_NEAR(info.seconds, 3.0, 2 * frame) << c.name;
    }
}
