// Opening a card folder row of 5,000 entries in the card browser's tree (target: under 200 ms).
#include <QPoint>
#include "controls/CardTrees.h"
#include "globals/Globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

// Times only the expansion of one tree row. The 5,000 one-byte files are written once, before the
// loop, and each iteration builds and destroys its list with the clock stopped.
static void BM_OpenTreeRowOf5000Entries(benchmark::State& state)
{
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "device_bench";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
    }
    QTemporaryDir dir;
    const QString card = dir.filePath(QStringLiteral("ORVANE SD"));
    QDir().mkpath(card + QStringLiteral("/big"));
    for (int i = 0; i < 5000; ++i) {
        // Zero-padded to four digits: i = 7 gives "track 0007.mp3".
        QFile f(card + QStringLiteral("/big/track %1.mp3").arg(i, 4, 10, QLatin1Char('0')));
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
    }
    Globals::oVolume = fw::FolderItem(card);
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration needs a new list, because the timed call leaves row 1 expanded.
        auto list = std::make_unique<VolumeBrowserList>();
        list->Event_Open();   // row 0 open: the one folder "big"
        state.ResumeTiming();
        list->SetExpanded(1, true);
        benchmark::DoNotOptimize(list->ListCount());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    // Resets the global before dir goes out of scope and deletes the folder it names.
    Globals::oVolume = fw::FolderItem();
}
BENCHMARK(BM_OpenTreeRowOf5000Entries)->Unit(benchmark::kMillisecond);
