// The music file probe on large files, as the playlist runs it on the main thread when a song is
// added and again at its turn: a 900 MB MPEG file without a length header (mostly a damaged
// stretch, so no frame can be skipped to) and a 900 MB WAV. The bytes read stay under the
// probe's cap whatever the size, so each probe should take well under 50 ms on a local disk.
#include "framework_base/AudioFileInfo.h"
#include "support/AudioFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A sparse file of 900 MB that begins with `head`.
QString BigFile(QTemporaryDir& dir, const char* name, const QByteArray& head)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(head) != head.size() || !f.resize(qint64(900) << 20))
        return {};
    return path;
}

void Probe(benchmark::State& state, const QString& path)
{
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        const fw::AudioFileInfo info = fw::ProbeAudioFile(path);
        bytes = info.bytesRead;
        benchmark::DoNotOptimize(info.seconds);
    }
    state.counters["bytes_read"] = double(bytes);
}

} // namespace

static void BM_ProbeLargeMpeg(benchmark::State& state)
{
    QTemporaryDir dir;
    Probe(state, BigFile(dir, "big.mp3", audiofix::MpegFrames(4000)));
}
BENCHMARK(BM_ProbeLargeMpeg)->Unit(benchmark::kMillisecond);

static void BM_ProbeLargeWav(benchmark::State& state)
{
    QTemporaryDir dir;
    // A 16-bit stereo header at 44.1 kHz whose data chunk claims 4 GB.
    const QByteArray head = QByteArray::fromHex("52494646ffffffff57415645666d7420100000000100020044ac000010b10200"
                                                "0400100064617461ffffffff");
    Probe(state, BigFile(dir, "big.wav", head));
}
BENCHMARK(BM_ProbeLargeWav)->Unit(benchmark::kMillisecond);
