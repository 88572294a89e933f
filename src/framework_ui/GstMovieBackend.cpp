// The movie player's GStreamer back end, built alone as a module of its own (see MoviePlayer.h)
// that the player loads when it first needs a back end: GStreamer and the libraries under it
// (GLib, the sound server's client, the decoders) are then loaded only when the user plays
// music, not at every start.
//
// The back end drives one playbin, from a thread of its own. The main thread never calls into
// GStreamer: a load, a start, a pause, a seek or a volume is a command that it queues and leaves
// (it never waits for the command to run), and what it reads is kept here by that thread. Its
// life cycle:
//   - Load, Unload, Play, Pause and Seek run in the order asked for. A command of a song since
//     replaced (a newer Load or Unload queued) is dropped unrun, so the songs a stuck sound
//     server held back never play one after the other once it answers: only the last one does.
//   - The volume is a value, not a command: the thread gives the pipeline the latest one at its
//     next turn, however often it changed meanwhile.
//   - The position is read by the thread every 20 ms while a song is started and kept with the
//     count of the loads and seeks it saw; until the thread has read it after the last load or
//     seek, the position is the one that load or seek gives.
//   - An output that cannot be opened, an error and the end of the media reach the player on
//     the main thread's event loop (OnError, OnEnded), for the load they belong to only.
// A sound server that stops answering holds this thread (GStreamer's sinks wait on it without a
// bound) and with it the commands behind it; the window goes on, and so does playback once the
// server answers again. The pipeline's bus is read by a sync handler on the streaming threads.
#include "framework_ui/MoviePlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

#include <gst/gst.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace fw {
namespace {

const QString kNoOutput = QStringLiteral("No audio output device is available.");

// Whether a sound server (PulseAudio, or PipeWire's PulseAudio service) takes connections: its
// socket is tried without waiting. A server given by a network address counts as running; its
// sink then says whether it answers.
bool SoundServerRuns()
{
    QByteArray path;
    const QByteArray server = qgetenv("PULSE_SERVER").trimmed();
    if (!server.isEmpty()) {
        // The first of the addresses, without a "{machine id}" in front.
        QByteArray first = server.split(' ').first();
        if (first.startsWith('{') && first.contains('}'))
            first = first.mid(first.indexOf('}') + 1);
        if (first.startsWith("unix:"))
            path = first.mid(5);
        else if (first.startsWith('/'))
            path = first;
        else
            return true;
    } else {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + "/pulse/native";
    }
    sockaddr_un addr{};
    if (path.isEmpty() || size_t(path.size()) >= sizeof(addr.sun_path))
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
    const bool up = r == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return up;
}

// What a message of the pipeline means to the player.
enum class Event { Ended, NoOutput, Failed };

// Whether the message came from the audio sink (pulsesink, alsasink) or an element inside it.
// Bins above it count as sinks too once they hold one, so only elements that are no bins, or
// whose factory is an audio sink's, are asked.
bool FromSink(GstMessage* m)
{
    for (GstObject* o = GST_MESSAGE_SRC(m); o; o = GST_OBJECT_PARENT(o)) {
        if (!GST_IS_ELEMENT(o))
            continue;
        if (!GST_IS_BIN(o) && GST_OBJECT_FLAG_IS_SET(o, GST_ELEMENT_FLAG_SINK))
            return true;
        GstElementFactory* f = gst_element_get_factory(GST_ELEMENT(o));
        if (f && gst_element_factory_list_is_type(f, GST_ELEMENT_FACTORY_TYPE_SINK | GST_ELEMENT_FACTORY_TYPE_MEDIA_AUDIO))
            return true;
    }
    return false;
}

class GstBackend : public MovieBackend {
public:
    GstBackend() : mShared(std::make_shared<Shared>())
    {
        mShared->owner = this;
        std::shared_ptr<Shared> shared = mShared;
        mShared->worker = std::thread([shared] { Run(shared); });
    }
    ~GstBackend() override
    {
        mShared->owner = nullptr;
        Push({Command::Quit});
        // The pipeline is taken down on the back end's thread. This is the back end's one wait
        // on it, when the player goes (the window closes), and it is bounded: a take-down held
        // by a sound server that does not answer is left to the thread.
        std::unique_lock<std::mutex> lock(mShared->mutex);
        const bool done = mShared->doneCv.wait_for(lock, std::chrono::seconds(2), [&] { return mShared->finished; });
        lock.unlock();
        if (done)
            mShared->worker.join();
        else
            mShared->worker.detach();
    }

    void Load(const QString& path) override
    {
        const int gen = ++mShared->generation;
        mAssumed = 0;
        Push({Command::Load, gen, path});
    }
    void Unload() override
    {
        const int gen = ++mShared->generation;
        mAssumed = 0;
        Push({Command::Unload, gen});
    }
    void Play() override { Push({Command::Play, mShared->generation.load()}); }
    void Pause() override { Push({Command::Pause, mShared->generation.load()}); }
    void SetVolume(int v) override
    {
        mShared->volume = double(std::clamp(v, 0, 256)) / 256.0;
        {
            std::lock_guard<std::mutex> lock(mShared->mutex);
            mShared->volumeChanged = true;
        }
        mShared->cv.notify_one();
    }
    double Position() const override
    {
        // The thread's last reading, when it was taken after the last load or seek; until then
        // the position that load or seek gives.
        if (mShared->unsettled.load() == 0) {
            std::lock_guard<std::mutex> lock(mShared->sampleMutex);
            if (mShared->sampleEpoch == mShared->epoch.load())
                mAssumed = mShared->sample;
        }
        return mAssumed;
    }
    void SetPosition(double s) override
    {
        mAssumed = std::max(0.0, s);
        Push({Command::Seek, mShared->generation.load(), QString(), std::max(0.0, s)});
    }
    // OutputAvailable is not answered here: asking would wait on the sound server. A start
    // whose output cannot be opened says so through OnError.

private:
    struct Command {
        enum Kind { Load, Unload, Play, Pause, Seek, Quit };
        Command(Kind k = Quit, int g = 0, QString p = {}, double s = 0)
            : kind(k), generation(g), path(std::move(p)), seconds(s)
        {
        }
        Kind kind;
        int generation;   // the main thread's load or unload it was asked for
        QString path;
        double seconds;
    };
    // What the main thread and the back end's thread share; it outlives the back end when
    // its thread ends after it.
    struct Shared {
        GstBackend* owner = nullptr;          // main thread only; null once the back end is gone
        std::mutex mutex;                     // the queue, volumeChanged, finished
        std::condition_variable cv, doneCv;
        std::deque<Command> queue;
        bool volumeChanged = false;
        bool finished = false;
        std::thread worker;
        std::atomic<int> generation{0};       // the main thread's last load or unload
        std::atomic<int> loadedGeneration{-1};// the load the pipeline holds now
        std::atomic<int> unsettled{0};        // loads and seeks queued and not yet run
        std::atomic<unsigned> epoch{0};       // loads, unloads and seeks asked for so far
        std::atomic<double> volume{1.0};
        mutable std::mutex sampleMutex;       // held for a copy only
        double sample = 0;                    // the position the thread read last ...
        unsigned sampleEpoch = ~0u;           // ... and the epoch it was read in
        QString initError;                    // the back end's thread only
    };

    void Push(Command c)
    {
        if (c.kind == Command::Load || c.kind == Command::Seek)
            ++mShared->unsettled;
        if (c.kind == Command::Load || c.kind == Command::Unload || c.kind == Command::Seek)
            ++mShared->epoch;
        {
            std::lock_guard<std::mutex> lock(mShared->mutex);
            mShared->queue.push_back(std::move(c));
        }
        mShared->cv.notify_one();
    }

    // Hands an event of the pipeline to the main thread, for the load it belongs to.
    static void Post(const std::shared_ptr<Shared>& shared, Event e, const QString& text, int generation)
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(app, [shared, e, text, generation] {
            GstBackend* self = shared->owner;
            if (!self || generation != shared->generation.load())
                return;   // a message of a song since replaced
            if (e == Event::Ended) {
                if (self->OnEnded)
                    self->OnEnded();
            } else if (self->OnError) {
                self->OnError(text);
            }
        }, Qt::QueuedConnection);
    }

    struct BusContext {
        std::shared_ptr<Shared> shared;
    };

    static GstBusSyncReply OnBus(GstBus*, GstMessage* m, gpointer data)
    {
        const std::shared_ptr<Shared>& shared = static_cast<BusContext*>(data)->shared;
        const int generation = shared->loadedGeneration.load();
        if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS) {
            Post(shared, Event::Ended, QString(), generation);
        } else if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR) {
            GError* err = nullptr;
            gchar* debug = nullptr;
            gst_message_parse_error(m, &err, &debug);
            const bool output = FromSink(m) || (err && err->domain == GST_RESOURCE_ERROR
                                                 && (err->code == GST_RESOURCE_ERROR_OPEN_WRITE
                                                     || err->code == GST_RESOURCE_ERROR_OPEN_READ_WRITE
                                                     || err->code == GST_RESOURCE_ERROR_BUSY));
            const QString text = output ? kNoOutput
                                        : QStringLiteral("The song cannot be played.\n\n")
                                              + QString::fromUtf8(err && err->message ? err->message : "");
            if (err)
                g_error_free(err);
            g_free(debug);
            Post(shared, output ? Event::NoOutput : Event::Failed, text, generation);
        }
        gst_message_unref(m);
        return GST_BUS_DROP;
    }

    // The sink for a new song: the sound server's when one runs, else ALSA's default device.
    static GstElement* MakeSink()
    {
        const bool server = SoundServerRuns();
        GstElement* sink = gst_element_factory_make(server ? "pulsesink" : "alsasink", "output");
        if (!sink)
            sink = gst_element_factory_make(server ? "alsasink" : "pulsesink", "output");
        return sink;
    }

    // The back end's thread: GStreamer is started here, the pipeline made here, and every
    // command run here in its turn.
    // The back end's thread: GStreamer is started here, the pipeline made here, and every
    // command run here in its turn.
    static void Run(std::shared_ptr<Shared> shared)
    {
        GError* initErr = nullptr;
        const bool ready = gst_init_check(nullptr, nullptr, &initErr);
        if (!ready) {
            shared->initError = QString::fromUtf8(initErr && initErr->message ? initErr->message : "");
            if (initErr)
                g_error_free(initErr);
        }
        GstElement* playbin = nullptr;
        BusContext* context = nullptr;
        QString sinkKind;
        if (ready)
            playbin = gst_element_factory_make("playbin", "player");
        if (playbin) {
            // Sound only: no video or subtitle branch is built for a song's cover picture.
            g_object_set(playbin, "flags", 0x2 /* audio */ | 0x10 /* soft volume */, nullptr);
            context = new BusContext{shared};
            GstBus* bus = gst_element_get_bus(playbin);
            gst_bus_set_sync_handler(bus, &OnBus, context, nullptr);
            gst_object_unref(bus);
        } else if (ready) {
            shared->initError = QStringLiteral("GStreamer's playbin element is missing (gstreamer1.0-plugins-base).");
        }
        // opened, and a seek asked for before its start.
        bool started = false, sinkOpen = false;
        double pendingSeek = -1;
        // Opens the sink for a song's start (the pipeline stands at NULL): the sound server's
        // when one runs now, else ALSA's default device. False when it cannot be opened.
        auto openSink = [&] {
            GstElement* sink = MakeSink();
            if (!sink)
                return false;
            const QString kind = QString::fromUtf8(GST_OBJECT_NAME(gst_element_get_factory(sink)));
            if (kind != sinkKind) {
                // The sound server's sink plays what it is given, at the server's pace: it is
                // not slaved to the pipeline's clock. Slaved (by skew), a stream that ran dry at
                // a song's end or a pause was realigned on the next sound so far ahead that the
                // server refused it as an overflow and asked for no more, and the song stood
                // still at its next seek or repeat.
                if (kind == QLatin1String("pulsesink"))
                    g_object_set(sink, "slave-method", 2 /* GST_AUDIO_BASE_SINK_SLAVE_NONE */, nullptr);
                g_object_set(playbin, "audio-sink", sink, nullptr);   // takes the floating ref
                sinkKind = kind;
                // The system clock paces the pipeline, whatever the sink. On ALSA a device that
                // takes sound at once (ALSA's null device) then still plays in real time. The
                // sound server's sink is slaved to it rather than giving its own clock: just
                // after a resume uncorks its stream, that clock can read a time far ahead
                // (the server's timing reply not yet in), and as a clock never runs backwards
                // it then stands until that time, so the song stands still while playing.
                GstClock* clock = gst_system_clock_obtain();
                gst_pipeline_use_clock(GST_PIPELINE(playbin), clock);
                gst_object_unref(clock);
            } else {
                gst_object_unref(gst_object_ref_sink(sink));
            }
            GstElement* current = nullptr;
            g_object_get(playbin, "audio-sink", &current, nullptr);
            if (!current)
                return false;
            const bool open = gst_element_set_state(current, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
            if (!open)
                gst_element_set_state(current, GST_STATE_NULL);
            gst_object_unref(current);
            return open;
        };
        // A seek on the started pipeline, once it has prerolled (a bounded wait of this thread).
        auto seek = [&](double seconds) {
            GstState state = GST_STATE_NULL, pending = GST_STATE_NULL;
            gst_element_get_state(playbin, &state, &pending, 3 * GST_SECOND);
            gst_element_seek_simple(playbin, GST_FORMAT_TIME,
                                    GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                    gint64(seconds * double(GST_SECOND)));
        };
        double volume = -1;   // the volume the pipeline has
        auto applyVolume = [&] {
            const double v = shared->volume.load();
            if (v != volume) {
                volume = v;
                g_object_set(playbin, "volume", v, nullptr);
            }
        };
        // The position of the started song, kept for the main thread; a reading taken while a
        // load or a seek waits its turn would belong to the song or place before it.
        auto samplePosition = [&] {
            const unsigned epoch = shared->epoch.load();
            if (shared->unsettled.load() != 0 || shared->loadedGeneration.load() != shared->generation.load())
                return;
            gint64 at = 0;
            if (!gst_element_query_position(playbin, GST_FORMAT_TIME, &at) || at < 0)
                return;
            std::lock_guard<std::mutex> lock(shared->sampleMutex);
            shared->sample = double(at) / double(GST_SECOND);
            shared->sampleEpoch = epoch;
        };
        for (;;) {
            Command c;
            bool have = false, volumeChanged = false;
            {
                std::unique_lock<std::mutex> lock(shared->mutex);
                auto due = [&] { return !shared->queue.empty() || shared->volumeChanged; };
                if (started)
                    shared->cv.wait_for(lock, std::chrono::milliseconds(20), due);
                else
                    shared->cv.wait(lock, due);
                volumeChanged = std::exchange(shared->volumeChanged, false);
                if (!shared->queue.empty()) {
                    c = std::move(shared->queue.front());
                    shared->queue.pop_front();
                    have = true;
                }
            }
            if (have && c.kind == Command::Quit)
                break;
            if (!playbin) {
                if (have && (c.kind == Command::Load || c.kind == Command::Seek))
                    --shared->unsettled;
                if (have && c.kind == Command::Play)
                    Post(shared, Event::Failed, QStringLiteral("The song cannot be played.\n\n") + shared->initError,
                         c.generation);
                continue;
            }
            if (volumeChanged)
                applyVolume();
            if (!have) {
                samplePosition();
                continue;
            }
            // A command of a song the main thread has since replaced or unloaded is dropped: the
            // newer load, queued behind it, sets the pipeline anew.
            if (c.generation != shared->generation.load()) {
                if (c.kind == Command::Load || c.kind == Command::Seek)
                    --shared->unsettled;
                continue;
            }
            const bool loaded = shared->loadedGeneration.load() >= 0;
            switch (c.kind) {
            case Command::Load: {
                gst_element_set_state(playbin, GST_STATE_NULL);
                shared->loadedGeneration = c.generation;
                started = sinkOpen = false;
                pendingSeek = -1;
                gchar* uri = gst_filename_to_uri(QFileInfo(c.path).absoluteFilePath().toUtf8().constData(), nullptr);
                g_object_set(playbin, "uri", uri, nullptr);
                g_free(uri);
                applyVolume();
                --shared->unsettled;
                break;
            }
            case Command::Unload:
                gst_element_set_state(playbin, GST_STATE_NULL);
                shared->loadedGeneration = -1;
                started = sinkOpen = false;
                pendingSeek = -1;
                break;
            case Command::Play:
                if (!loaded)
                    break;
                if (!started) {
                    if (!sinkOpen)
                        sinkOpen = openSink();
                    if (!sinkOpen) {
                        Post(shared, Event::NoOutput, kNoOutput, c.generation);
                        break;
                    }
                    started = true;
                    if (pendingSeek >= 0) {
                        gst_element_set_state(playbin, GST_STATE_PAUSED);
                        seek(pendingSeek);
                        pendingSeek = -1;
                    }
                }
                applyVolume();
                gst_element_set_state(playbin, GST_STATE_PLAYING);
                break;
            case Command::Pause:
                if (started)
                    gst_element_set_state(playbin, GST_STATE_PAUSED);
                break;
            case Command::Seek:
                // A song at its end starts again by the same flushing seek, in the stream it
                // plays in: the sound server goes on with the sound it has, with no new stream
                // to set up (a new one waits for the server's next turn, which may be a second
                // or more away), so a Loop repeats without a gap.
                if (started)
                    seek(c.seconds);
                else if (loaded)
                    pendingSeek = c.seconds > 0 ? c.seconds : -1;
                --shared->unsettled;
                break;
            case Command::Quit:
                break;
            }
            if (started)
                samplePosition();
        }
        if (playbin) {
            gst_element_set_state(playbin, GST_STATE_NULL);
            GstBus* bus = gst_element_get_bus(playbin);
            gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
            gst_object_unref(bus);
            gst_object_unref(playbin);
        }
        delete context;
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->finished = true;
        shared->doneCv.notify_all();
    }

    mutable double mAssumed = 0;   // main thread only: the position Position() gives
    std::shared_ptr<Shared> mShared;
};

} // namespace

// The module's one entry: a new back end, owned by the caller.
extern "C" __attribute__((visibility("default"))) MovieBackend* orvane_make_gst_movie_backend()
{
    return new GstBackend;
}

} // namespace fw
