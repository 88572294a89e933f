// The movie player's GStreamer back end, built alone as a module of its own (see MoviePlayer.h)
// that the player loads when it first needs a back end: GStreamer and the libraries under it
// (GLib, the sound server's client, the decoders) are then loaded only when the user plays
// music, not at every start.
//
// Each song gets a pipeline of its own, built of the elements of the kind the file was judged to
// be and of no other: a WAV by the WAV parser and the decoder its format names (none for PCM and
// float, the a-law or mu-law decoder, or the MPEG audio parser and decoder), an MPEG file by the
// ID3 tag reader (which skips the tags) and the MPEG audio parser and decoder; then the
// converters, the volume and the sink. Nothing types the file by its content to choose a reader,
// so no other reader (a playlist's, a streaming manifest's, which would reach the network) ever
// sees it, whatever plug-ins are installed. A parser whose stream is not what the file was judged
// to hold (a file changed since, or another container under the same name) is refused before
// anything decodes it: "That's not a Movie or a sound file."
//
// The back end drives the pipeline from a thread of its own. The main thread never calls into
// GStreamer: a load, a start, a pause, a seek or a volume is a command that it queues and leaves
// (it never waits for the command to run), and what it reads is kept here by that thread. Its
// life cycle:
//   - Load, Unload, Play, Pause and Seek run in the order asked for. A command of a song since
//     replaced (a newer Load or Unload queued) is dropped unrun, so the songs a stuck sound
//     server held back never play one after the other once it answers: only the last one does.
//   - Load builds the song's pipeline (the last one is taken down); its first Play opens the
//     sink: the sound server's when one runs then, else ALSA's default device.
//   - The volume is a value, not a command: the thread gives the pipeline the latest one at its
//     next turn, however often it changed meanwhile.
//   - The position is read by the thread every 20 ms while a song is started and kept with the
//     count of the loads and seeks it saw; until the thread has read it after the last load or
//     seek, the position is the one that load or seek gives.
//   - An output that cannot be opened, an error and the end of the media reach the player on
//     the main thread's event loop (OnError, OnEnded), for the load they belong to only.
//   - When nothing plays the output is let go (the pipeline stands at NULL: the device closed,
//     the sound server's stream gone): at once after an error or a refusal, two seconds after the
//     end unless the song is asked for again meanwhile (Loop repeats it at once, in the stream it
//     played in, and the next song of a playlist comes a second after the end), and at Unload.
//     A later Play opens it again.
// A sound server that stops answering holds this thread (GStreamer's sinks wait on it without a
// bound) and with it the commands behind it; the window goes on, and so does playback once the
// server answers again. The pipeline's bus is read by a sync handler on the streaming threads.
#include "framework_ui/MoviePlayer.h"

#include <QCoreApplication>
#include <QFile>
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
#include <optional>
#include <thread>
#include <utility>

namespace fw {
namespace {

const QString kNoOutput = QStringLiteral("No audio output device is available.");
const QString kNotSound = QStringLiteral("That's not a Movie or a sound file.");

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

    void Load(const Movie& movie) override
    {
        const int gen = ++mShared->generation;
        mAssumed = 0;
        Command c{Command::Load, gen, movie.Path};
        c.movie = movie;
        Push(std::move(c));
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
        Movie movie;      // a load's: the file and what it was judged to hold
    };
    // What the main thread and the back end's thread share; it outlives the back end when
    // its thread ends after it.
    struct Shared {
        GstBackend* owner = nullptr;          // main thread only; null once the back end is gone
        std::mutex mutex;                     // the queue, volumeChanged, finished, the news below
        std::condition_variable cv, doneCv;
        std::deque<Command> queue;
        bool volumeChanged = false;
        bool finished = false;
        int endedGeneration = -1;             // the load whose end the bus told last ...
        int failedGeneration = -1;            // ... and whose error or refusal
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

    // A song's pipeline and what its handlers need: the load it belongs to and what its stream
    // must be. It lives as long as the pipeline; the handlers run on streaming threads.
    struct Song {
        std::shared_ptr<Shared> shared;
        int generation = 0;
        const char* media = "";       // the parser's stream: its media type ...
        int rate = 0, channels = 0;   // ... and, for a WAV, its rate and channels
        GstElement* next = nullptr;   // where the parser's stream goes
        std::atomic<bool> refused{false};
        std::atomic<bool> quiet{false};   // let go: what the sink says as it closes is not told
    };

    // Tells the back end's thread what the bus saw.
    static void Tell(const std::shared_ptr<Shared>& shared, int generation, bool ended)
    {
        {
            std::lock_guard<std::mutex> lock(shared->mutex);
            (ended ? shared->endedGeneration : shared->failedGeneration) = generation;
        }
        shared->cv.notify_one();
    }

    static GstBusSyncReply OnBus(GstBus*, GstMessage* m, gpointer data)
    {
        Song* song = static_cast<Song*>(data);
        const std::shared_ptr<Shared>& shared = song->shared;
        const int generation = song->generation;
        if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_EOS) {
            Tell(shared, generation, true);
            Post(shared, Event::Ended, QString(), generation);
        } else if (GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR && !song->refused.load() && !song->quiet.load()) {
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
            Tell(shared, generation, false);
            Post(shared, output ? Event::NoOutput : Event::Failed, text, generation);
        }
        gst_message_unref(m);
        return GST_BUS_DROP;
    }

    static void Refuse(Song* song)
    {
        if (!song->refused.exchange(true)) {
            Tell(song->shared, song->generation, false);
            Post(song->shared, Event::Failed, kNotSound, song->generation);
        }
    }

    // The parser's stream, where it shows what it holds (its caps, before any sound): passed on
    // when it is what the file was judged to be, else refused and dropped (the parser then stops
    // for want of a stream, and its error is not told).
    static GstPadProbeReturn OnParserStream(GstPad*, GstPadProbeInfo* info, gpointer data)
    {
        Song* song = static_cast<Song*>(data);
        GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
        if (!event || GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
            return GST_PAD_PROBE_OK;
        GstCaps* caps = nullptr;
        gst_event_parse_caps(event, &caps);
        bool same = false;
        if (caps && gst_caps_get_size(caps) == 1) {
            const GstStructure* st = gst_caps_get_structure(caps, 0);
            int v = 0;
            same = gst_structure_has_name(st, song->media);
            if (same && std::strcmp(song->media, "audio/mpeg") == 0)
                same = gst_structure_get_int(st, "mpegversion", &v) && v == 1;
            if (same && song->rate > 0)
                same = gst_structure_get_int(st, "rate", &v) && v == song->rate;
            if (same && song->channels > 0)
                same = gst_structure_get_int(st, "channels", &v) && v == song->channels;
        }
        if (same && !song->refused.load())
            return GST_PAD_PROBE_OK;
        Refuse(song);
        return GST_PAD_PROBE_DROP;
    }

    // A parser whose stream appears once it knows its kind (the tag reader's): linked on then.
    static void OnParserPad(GstElement*, GstPad* pad, gpointer data)
    {
        Song* song = static_cast<Song*>(data);
        GstPad* sinkPad = gst_element_get_static_pad(song->next, "sink");
        const bool linked = sinkPad && !gst_pad_is_linked(sinkPad) && gst_pad_link(pad, sinkPad) == GST_PAD_LINK_OK;
        if (sinkPad)
            gst_object_unref(sinkPad);
        if (!linked)
            Refuse(song);
    }

    // The pipeline of a song, of the elements of its kind only; null with the reason when an
    // element is missing or the kind is none the player decodes.
    static GstElement* BuildPipeline(const Movie& movie, Song* song, QString* reason)
    {
        QList<const char*> names;   // from the parser on
        const char* media = nullptr;
        if (movie.Kind == AudioKind::Mpeg) {
            names = {"id3demux", "mpegaudioparse", "mpg123audiodec"};
            media = "audio/mpeg";
        } else if (movie.Kind == AudioKind::Wav) {
            names = {"wavparse"};
            switch (movie.Format) {
            case 1: case 3: media = "audio/x-raw"; break;
            case 6: media = "audio/x-alaw"; names << "alawdec"; break;
            case 7: media = "audio/x-mulaw"; names << "mulawdec"; break;
            case 0x50: case 0x55: media = "audio/mpeg"; names << "mpegaudioparse" << "mpg123audiodec"; break;
            default: break;
            }
            song->rate = movie.Rate;
            song->channels = movie.Channels;
        }
        if (!media) {
            *reason = kNotSound;
            return nullptr;
        }
        song->media = media;
        names << "audioconvert" << "audioresample" << "volume";
        GstElement* pipeline = gst_pipeline_new("player");
        GstElement* source = gst_element_factory_make("filesrc", "source");
        if (!source) {
            gst_object_unref(pipeline);
            *reason = QStringLiteral("GStreamer's filesrc element is missing.");
            return nullptr;
        }
        g_object_set(source, "location", QFile::encodeName(QFileInfo(movie.Path).absoluteFilePath()).constData(), nullptr);
        gst_bin_add(GST_BIN(pipeline), source);
        GstElement* last = source;
        for (int i = 0; i < names.size(); ++i) {
            GstElement* e = gst_element_factory_make(names[i], i + 1 == names.size() ? "volume" : nullptr);
            if (!e) {
                gst_object_unref(pipeline);
                *reason = QStringLiteral("GStreamer's %1 element is missing (gstreamer1.0-plugins-base, "
                                         "gstreamer1.0-plugins-good).").arg(QLatin1String(names[i]));
                return nullptr;
            }
            gst_bin_add(GST_BIN(pipeline), e);
            GstPad* parserOut = i == 1 ? gst_element_get_static_pad(last, "src") : nullptr;
            if (i == 1) {
                // What the parser gives is looked at as it enters the element after it.
                song->next = e;
                GstPad* in = gst_element_get_static_pad(e, "sink");
                gst_pad_add_probe(in, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, &OnParserStream, song, nullptr);
                gst_object_unref(in);
                if (!parserOut)
                    g_signal_connect(last, "pad-added", G_CALLBACK(&OnParserPad), song);
            }
            if (parserOut)
                gst_object_unref(parserOut);
            if ((i != 1 || parserOut) && !gst_element_link(last, e)) {
                gst_object_unref(pipeline);
                *reason = QStringLiteral("GStreamer's %1 element does not link.").arg(QLatin1String(names[i]));
                return nullptr;
            }
            last = e;
        }
        // The system clock paces the pipeline, whatever the sink. On ALSA a device that takes
        // sound at once (ALSA's null device) then still plays in real time. The sound server's
        // sink is slaved to it rather than giving its own clock: just after a resume uncorks its
        // stream, that clock can read a time far ahead (the server's timing reply not yet in),
        // and as a clock never runs backwards it then stands until that time, so the song stands
        // still while playing.
        GstClock* clock = gst_system_clock_obtain();
        gst_pipeline_use_clock(GST_PIPELINE(pipeline), clock);
        gst_object_unref(clock);
        GstBus* bus = gst_element_get_bus(pipeline);
        gst_bus_set_sync_handler(bus, &OnBus, song, nullptr);
        gst_object_unref(bus);
        return pipeline;
    }

    // The back end's thread: GStreamer is started here, the pipelines made here, and every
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
        // The loaded song's pipeline (null when none, or when it could not be built: loadError
        // says why), its sink once opened, whether it has been started since its output was
        // opened, and a seek asked for before its start.
        GstElement* pipeline = nullptr;
        GstElement* sink = nullptr;
        Song* song = nullptr;
        QString loadError;
        bool started = false, sinkOpen = false;
        double pendingSeek = -1;
        using Clock = std::chrono::steady_clock;
        std::optional<Clock::time_point> releaseAt;   // when an ended song lets its output go
        double volume = -1;   // the volume the pipeline has
        auto applyVolume = [&] {
            const double v = shared->volume.load();
            GstElement* e = pipeline ? gst_bin_get_by_name(GST_BIN(pipeline), "volume") : nullptr;
            if (e && v != volume) {
                volume = v;
                g_object_set(e, "volume", v, nullptr);
            }
            if (e)
                gst_object_unref(e);
        };
        // Lets the output go: the pipeline back at NULL, to be opened again by a later Play.
        auto release = [&] {
            if (song)
                song->quiet = true;
            if (pipeline)
                gst_element_set_state(pipeline, GST_STATE_NULL);
            started = sinkOpen = false;
            releaseAt.reset();
        };
        auto takeDown = [&] {
            release();
            if (pipeline) {
                GstBus* bus = gst_element_get_bus(pipeline);
                gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
                gst_object_unref(bus);
                gst_object_unref(pipeline);
            }
            delete song;
            pipeline = sink = nullptr;
            song = nullptr;
            loadError.clear();
            pendingSeek = -1;
        };
        // Opens the sink for a song's start (the pipeline stands at NULL): the sound server's
        // when one runs now, else ALSA's default device. False when it cannot be opened.
        auto openSink = [&] {
            const bool server = SoundServerRuns();
            const char* want = server ? "pulsesink" : "alsasink";
            if (sink && std::strcmp(GST_OBJECT_NAME(gst_element_get_factory(sink)), want) != 0) {
                gst_element_set_state(sink, GST_STATE_NULL);
                gst_bin_remove(GST_BIN(pipeline), sink);
                sink = nullptr;
            }
            if (!sink) {
                sink = gst_element_factory_make(want, "output");
                if (!sink)
                    sink = gst_element_factory_make(server ? "alsasink" : "pulsesink", "output");
                if (!sink)
                    return false;
                // The sound server's sink plays what it is given, at the server's pace: it is
                // not slaved to the pipeline's clock. Slaved (by skew), a stream that ran dry at
                // a song's end or a pause was realigned on the next sound so far ahead that the
                // server refused it as an overflow and asked for no more, and the song stood
                // still at its next seek or repeat.
                if (std::strcmp(GST_OBJECT_NAME(gst_element_get_factory(sink)), "pulsesink") == 0)
                    g_object_set(sink, "slave-method", 2 /* GST_AUDIO_BASE_SINK_SLAVE_NONE */, nullptr);
                gst_bin_add(GST_BIN(pipeline), sink);
                GstElement* vol = gst_bin_get_by_name(GST_BIN(pipeline), "volume");
                const bool linked = vol && gst_element_link(vol, sink);
                if (vol)
                    gst_object_unref(vol);
                if (!linked) {
                    gst_bin_remove(GST_BIN(pipeline), sink);
                    sink = nullptr;
                    return false;
                }
            }
            const bool open = gst_element_set_state(sink, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
            if (!open)
                gst_element_set_state(sink, GST_STATE_NULL);
            return open;
        };
        // A seek on the started pipeline, once it has prerolled (a bounded wait of this thread).
        auto seek = [&](double seconds) {
            GstState state = GST_STATE_NULL, pending = GST_STATE_NULL;
            gst_element_get_state(pipeline, &state, &pending, 3 * GST_SECOND);
            gst_element_seek_simple(pipeline, GST_FORMAT_TIME,
                                    GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                    gint64(seconds * double(GST_SECOND)));
        };
        // The position of the started song, kept for the main thread; a reading taken while a
        // load or a seek waits its turn would belong to the song or place before it.
        auto samplePosition = [&] {
            const unsigned epoch = shared->epoch.load();
            if (shared->unsettled.load() != 0 || shared->loadedGeneration.load() != shared->generation.load())
                return;
            gint64 at = 0;
            if (!gst_element_query_position(pipeline, GST_FORMAT_TIME, &at) || at < 0)
                return;
            std::lock_guard<std::mutex> lock(shared->sampleMutex);
            shared->sample = double(at) / double(GST_SECOND);
            shared->sampleEpoch = epoch;
        };
        for (;;) {
            Command c;
            bool have = false, volumeChanged = false;
            int ended = -1, failed = -1;
            {
                std::unique_lock<std::mutex> lock(shared->mutex);
                auto due = [&] {
                    return !shared->queue.empty() || shared->volumeChanged || shared->endedGeneration >= 0
                           || shared->failedGeneration >= 0;
                };
                if (started)
                    shared->cv.wait_for(lock, std::chrono::milliseconds(20), due);
                else if (releaseAt)
                    shared->cv.wait_until(lock, *releaseAt, due);
                else
                    shared->cv.wait(lock, due);
                volumeChanged = std::exchange(shared->volumeChanged, false);
                ended = std::exchange(shared->endedGeneration, -1);
                failed = std::exchange(shared->failedGeneration, -1);
                if (!shared->queue.empty()) {
                    c = std::move(shared->queue.front());
                    shared->queue.pop_front();
                    have = true;
                }
            }
            if (have && c.kind == Command::Quit)
                break;
            if (!ready) {
                if (have && (c.kind == Command::Load || c.kind == Command::Seek))
                    --shared->unsettled;
                if (have && c.kind == Command::Play)
                    Post(shared, Event::Failed, QStringLiteral("The song cannot be played.\n\n") + shared->initError,
                         c.generation);
                continue;
            }
            // What the bus told of the song the pipeline holds: after an error or a refusal the
            // output goes at once, after the end once the song is not asked for again soon.
            const int loadedNow = shared->loadedGeneration.load();
            if (pipeline && failed >= 0 && failed == loadedNow)
                release();
            if (pipeline && ended >= 0 && ended == loadedNow && started)
                releaseAt = Clock::now() + std::chrono::seconds(2);
            if (releaseAt && Clock::now() >= *releaseAt)
                release();
            if (volumeChanged)
                applyVolume();
            if (!have) {
                if (started)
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
            if (c.kind == Command::Play || c.kind == Command::Seek)
                releaseAt.reset();   // the song is asked for again: its output stays
            switch (c.kind) {
            case Command::Load: {
                takeDown();
                shared->loadedGeneration = c.generation;
                song = new Song;
                song->shared = shared;
                song->generation = c.generation;
                pipeline = BuildPipeline(c.movie, song, &loadError);
                volume = -1;
                applyVolume();
                --shared->unsettled;
                break;
            }
            case Command::Unload:
                takeDown();
                shared->loadedGeneration = -1;
                break;
            case Command::Play:
                if (!loaded)
                    break;
                if (!pipeline) {
                    Post(shared, Event::Failed,
                         loadError == kNotSound ? loadError : QStringLiteral("The song cannot be played.\n\n") + loadError,
                         c.generation);
                    break;
                }
                if (!started) {
                    if (!sinkOpen)
                        sinkOpen = openSink();
                    if (!sinkOpen) {
                        Post(shared, Event::NoOutput, kNoOutput, c.generation);
                        break;
                    }
                    started = true;
                    song->refused = false;
                    song->quiet = false;
                    if (pendingSeek >= 0) {
                        gst_element_set_state(pipeline, GST_STATE_PAUSED);
                        seek(pendingSeek);
                        pendingSeek = -1;
                    }
                }
                applyVolume();
                gst_element_set_state(pipeline, GST_STATE_PLAYING);
                break;
            case Command::Pause:
                if (started)
                    gst_element_set_state(pipeline, GST_STATE_PAUSED);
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
        takeDown();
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
