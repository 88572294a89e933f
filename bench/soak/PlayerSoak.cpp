// The music player's soak: a chain of short songs played through the real player and its
// GStreamer back end, each song's end starting the next with the calls the Audio page makes
// (a new movie, its volume, Play). A watchdog thread takes a backtrace of the whole program
// (gdb -batch -p) whenever no song has changed for ten seconds, or the event loop has stood
// still as long, and counts it as a hang. The sound set-up is the environment's (the runner,
// player_soak.sh, starts a sound server with a null sink, or points ALSA at its null device).
//
//   player_soak SONGS FOLDER [LOG]
//
// FOLDER holds the songs (*.mp3 or *.wav), played in name order, round and round. With
// SOAK_REPEATS=N each song, once at its end, is played again N times with Play, as Loop does,
// before the next one comes. It prints the songs played (every end counts, repeats too), the
// hangs, the messages shown and the time per change (wall time from the first Play to the last
// song's end, over the songs), then the mean time from a Play to the song's end, for the new
// songs and for the repeats apart.
#include "framework_base/DialogScript.h"
#include "framework_core/Modules.h"
#include "framework_ui/MoviePlayer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

qint64 NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The whole program's threads as gdb sees them, appended to the log.
void Backtrace(const QString& log, const char* why)
{
    QProcess gdb;
    gdb.start(QStringLiteral("gdb"), {"-batch", "-nx", "-p", QString::number(::getpid()), "-ex",
                                      "thread apply all bt 30"});
    gdb.waitForFinished(120000);
    QFile f(log);
    if (f.open(QIODevice::Append)) {
        f.write(QByteArray("==== ") + why + "\n");
        f.write(gdb.readAllStandardOutput());
        f.write(gdb.readAllStandardError());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The player's module lies in the build folder, not beside this program.
    fw::AddModuleFolder(QStringLiteral(ORVANE_MODULE_BUILD_DIR));
    if (argc < 3) {
        std::fprintf(stderr, "usage: player_soak SONGS FOLDER [LOG]\n");
        return 2;
    }
    const int songs = QString::fromLocal8Bit(argv[1]).toInt();
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    const QString log = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("player_soak.bt");
    QStringList files;
    for (const QFileInfo& fi : folder.entryInfoList({"*.mp3", "*.wav"}, QDir::Files, QDir::Name))
        files << fi.absoluteFilePath();
    if (files.isEmpty() || songs <= 0) {
        std::fprintf(stderr, "no songs in %s\n", argv[2]);
        return 2;
    }
    // Messages are recorded, never shown: a soak has nobody to answer them.
    fw::DialogScript::Begin();

    fw::MoviePlayer player;
    int played = 0;
    std::atomic<qint64> lastChange{NowMs()}, lastBeat{NowMs()};
    std::atomic<int> hangs{0};
    std::atomic<bool> done{false};
    QElapsedTimer wall;
    // SOAK_VERBOSE: each song's first moving position and its end, from its Play.
    const bool verbose = qEnvironmentVariableIsSet("SOAK_VERBOSE");
    bool moved = false;

    const int repeats = std::max(0, qEnvironmentVariableIntValue("SOAK_REPEATS"));
    int song = 0, repeated = 0;     // the song (its index in the chain) and its repeats so far
    bool isRepeat = false;
    qint64 newMs = 0, repeatMs = 0;
    int newCount = 0, repeatCount = 0;
    auto start = [&](int i) {
        song = i;
        repeated = 0;
        isRepeat = false;
        player.SetMovie(fw::OpenAsMovie(files.at(i % files.size())));
        player.SetVolume(205);
        if (!player.Play())
            std::fprintf(stderr, "song %d did not start: %s\n", i, qPrintable(fw::DialogScript::LastText()));
        lastChange = NowMs();
    };
    auto repeat = [&] {
        ++repeated;
        isRepeat = true;
        if (!player.Play())
            std::fprintf(stderr, "song %d did not start again: %s\n", song,
                         qPrintable(fw::DialogScript::LastText()));
        lastChange = NowMs();
    };
    player.OnStop = [&] {
        // Only a song that played to its end moves the chain on.
        if (!(player.Duration() > 0 && player.Position() >= player.Duration()))
            return;
        if (verbose)
            std::fprintf(stderr, "song %d ends after %lld ms\n", played, NowMs() - lastChange.load());
        moved = false;
        ++played;
        const qint64 took = NowMs() - lastChange.load();
        (isRepeat ? repeatMs : newMs) += took;
        ++(isRepeat ? repeatCount : newCount);
        if (played % 250 == 0)
            std::fprintf(stderr, "%d songs, %.3f s per change\n", played, wall.elapsed() / 1000.0 / played);
        if (played >= songs) {
            done = true;
            app.quit();
            return;
        }
        if (repeated < repeats)
            repeat();
        else
            start(song + 1);
    };

    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        lastBeat = NowMs();
        if (verbose && !moved && player.IsPlaying() && player.Position() > 0) {
            moved = true;
            std::fprintf(stderr, "song %d moves after %lld ms\n", played, NowMs() - lastChange.load());
        }
    });
    beat.start(verbose ? 5 : 100);
    std::thread watchdog([&] {
        bool inStall = false;
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            const qint64 now = NowMs();
            const bool stalled = now - lastChange > 10000 || now - lastBeat > 10000;
            if (stalled && !inStall) {
                inStall = true;
                ++hangs;
                std::fprintf(stderr, "HANG at song %d (%s)\n", played,
                             now - lastBeat > 10000 ? "the event loop stands still" : "no song change");
                Backtrace(log, "stall");
                // A chain that stands still is started again with the next song, so one stall
                // is counted once and the soak goes on.
                QMetaObject::invokeMethod(&app, [&] { ++played; start(song + 1); }, Qt::QueuedConnection);
            } else if (!stalled) {
                inStall = false;
            }
        }
    });

    wall.start();
    QTimer::singleShot(0, [&] { start(0); });
    app.exec();
    const double seconds = wall.elapsed() / 1000.0;
    done = true;
    watchdog.join();
    int messages = 0;
    for (const fw::DialogRecord& r : fw::DialogScript::Records()) {
        ++messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
    }
    std::printf("songs %d  hangs %d  messages %d  wall %.1f s  per change %.3f s\n", played, hangs.load(),
                messages, seconds, seconds / std::max(1, played));
    std::printf("from a Play to the end: new songs %.3f s (%d), repeats %.3f s (%d)\n",
                newMs / 1000.0 / std::max(1, newCount), newCount, repeatMs / 1000.0 / std::max(1, repeatCount),
                repeatCount);
    return hangs.load() == 0 && messages == 0 ? 0 : 1;
}
