// The movie player and its GStreamer back end.
//
// The back end is built a second time, alone, as a module of its own (ORVANE_GSTMOVIE_BUILD)
// that the player loads when it first needs a back end: GStreamer and the libraries under it
// (GLib, the sound server's client, the decoders) are then loaded only when the user plays
// music, not at every start.
//
// The back end drives one playbin. Every state change, load and seek runs on a thread of the
// back end's own, in the order the player asked for them, so the main thread never waits on a
// state change or a streaming thread: it queues the command and goes on. It reads the position
// (a query that takes no stream lock) and sets the volume itself. The pipeline's bus is read by
// a sync handler that hands the end of the media and errors to the main thread's event loop.
#include "framework_ui/MoviePlayer.h"

#ifdef ORVANE_GSTMOVIE_BUILD
#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

#include <gst/gst.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#else
#include "framework_core/Dialogs.h"
#include "framework_core/Modules.h"

#include <QWidget>
#endif

namespace fw {
namespace {

#ifndef ORVANE_GSTMOVIE_BUILD
MoviePlayer::BackendFactory& Factory()
{
    static MoviePlayer::BackendFactory f;
    return f;
}

MoviePlayer::OutputCheck& Check()
{
    static MoviePlayer::OutputCheck f;
    return f;
}

// A back end standing in when the module cannot be loaded: every song fails with the reason.
class MissingBackend : public MovieBackend {
public:
    explicit MissingBackend(QString reason) : mReason(std::move(reason)) {}
    void Load(const QString&) override {}
    void Unload() override {}
    void Play() override
    {
        if (OnError)
            OnError(QStringLiteral("The song cannot be played.\n\n") + mReason);
    }
    void Pause() override {}
    void SetVolume(int) override {}
    double Position() const override { return 0; }
    void SetPosition(double) override {}

private:
    QString mReason;
};

using MakeBackend = MovieBackend* (*)();

// The module's entry (see Modules.h for where it is looked for).
MakeBackend ModuleEntry(QString* reason)
{
    return reinterpret_cast<MakeBackend>(
        ModuleSymbol(QStringLiteral(ORVANE_GSTMOVIE_MODULE), "orvane_make_gst_movie_backend", reason));
}
#else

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
        // The pipeline is taken down on the back end's thread; a take-down that does not end
        // in time is left to it rather than held against the window.
        std::unique_lock<std::mutex> lock(mShared->mutex);
        const bool done = mShared->doneCv.wait_for(lock, std::chrono::seconds(3), [&] { return mShared->finished; });
        lock.unlock();
        if (done)
            mShared->worker.join();
        else
            mShared->worker.detach();
    }

    void Load(const QString& path) override
    {
        const int gen = ++mShared->generation;
        mShared->assumed = 0;
        Push({Command::Load, path, 0, gen});
    }
    void Unload() override
    {
        ++mShared->generation;
        mShared->assumed = 0;
        Push({Command::Unload});
    }
    void Play() override { Push({Command::Play}); }
    void Pause() override { Push({Command::Pause}); }
    void SetVolume(int v) override
    {
        mShared->volume = double(std::clamp(v, 0, 256)) / 256.0;
        if (GstElement* p = mShared->pipeline.load())
            g_object_set(p, "volume", mShared->volume.load(), nullptr);
    }
    double Position() const override
    {
        // While a load or a seek waits its turn, the position is the one it will give.
        if (mShared->unsettled.load() > 0)
            return mShared->assumed;
        GstElement* p = mShared->pipeline.load();
        gint64 at = 0;
        if (p && mShared->loadedGeneration.load() == mShared->generation.load()
            && gst_element_query_position(p, GST_FORMAT_TIME, &at) && at >= 0) {
            mShared->assumed = double(at) / double(GST_SECOND);
        }
        return mShared->assumed;
    }
    void SetPosition(double s) override
    {
        mShared->assumed = std::max(0.0, s);
        Push({Command::Seek, QString(), std::max(0.0, s)});
    }
    bool OutputAvailable(QString* reason) override
    {
        // The back end's thread opens the sink of the movie loaded last; the answer is waited
        // for a bounded time (GStreamer's first start reads its plug-ins, which may take long on
        // a busy machine). Not told in time, the output counts as there.
        auto answer = std::make_shared<Answer>();
        Push({Command::CheckOutput, QString(), 0, 0, answer});
        std::unique_lock<std::mutex> lock(answer->mutex);
        if (!answer->cv.wait_for(lock, std::chrono::seconds(4), [&] { return answer->told; }))
            return true;
        if (!answer->ok && reason)
            *reason = answer->reason;
        return answer->ok;
    }

private:
    struct Answer {
        std::mutex mutex;
        std::condition_variable cv;
        bool told = false;
        bool ok = true;
        QString reason;
    };
    struct Command {
        enum Kind { Load, Unload, Play, Pause, Seek, CheckOutput, Quit };
        Command(Kind k = Quit, QString p = {}, double s = 0, int g = 0, std::shared_ptr<Answer> a = {})
            : kind(k), path(std::move(p)), seconds(s), generation(g), answer(std::move(a))
        {
        }
        Kind kind;
        QString path;
        double seconds;
        int generation;
        std::shared_ptr<Answer> answer;
    };
    // What the main thread and the back end's thread share; it outlives the back end when
    // its thread ends after it.
    struct Shared {
        GstBackend* owner = nullptr;          // main thread only; null once the back end is gone
        std::mutex mutex;
        std::condition_variable cv, doneCv;
        std::deque<Command> queue;
        bool finished = false;
        std::thread worker;
        std::atomic<GstElement*> pipeline{nullptr};
        std::atomic<int> generation{0};       // the main thread's last load or unload
        std::atomic<int> loadedGeneration{-1};// the load the pipeline holds now
        std::atomic<int> unsettled{0};        // loads and seeks queued and not yet done
        std::atomic<double> assumed{0};       // the position until the pipeline can tell
        std::atomic<double> volume{1.0};
        QString initError;                    // the back end's thread only
    };

    void Push(Command c)
    {
        if (c.kind == Command::Load || c.kind == Command::Seek)
            ++mShared->unsettled;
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
            shared->pipeline = playbin;
        } else if (ready) {
            shared->initError = QStringLiteral("GStreamer's playbin element is missing (gstreamer1.0-plugins-base).");
        }
        // The song loaded last: whether the pipeline was started for it, whether its sink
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
        auto tell = [](const std::shared_ptr<Answer>& answer, bool ok) {
            std::lock_guard<std::mutex> lock(answer->mutex);
            answer->ok = ok;
            answer->reason = ok ? QString() : kNoOutput;
            answer->told = true;
            answer->cv.notify_all();
        };
        for (;;) {
            Command c;
            {
                std::unique_lock<std::mutex> lock(shared->mutex);
                shared->cv.wait(lock, [&] { return !shared->queue.empty(); });
                c = std::move(shared->queue.front());
                shared->queue.pop_front();
            }
            if (c.kind == Command::Quit)
                break;
            if (!playbin) {
                if (c.kind == Command::Load || c.kind == Command::Seek)
                    --shared->unsettled;
                if (c.kind == Command::Play)
                    Post(shared, Event::Failed, QStringLiteral("The song cannot be played.\n\n") + shared->initError,
                         shared->generation.load());
                if (c.answer)
                    tell(c.answer, true);   // the start says what is wrong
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
                g_object_set(playbin, "uri", uri, "volume", shared->volume.load(), nullptr);
                g_free(uri);
                --shared->unsettled;
                break;
            }
            case Command::Unload:
                gst_element_set_state(playbin, GST_STATE_NULL);
                shared->loadedGeneration = -1;
                started = sinkOpen = false;
                pendingSeek = -1;
                break;
            case Command::CheckOutput:
                // A song not yet started has its sink opened now, for this start.
                if (loaded && !started)
                    sinkOpen = openSink();
                tell(c.answer, !loaded || started || sinkOpen);
                break;
            case Command::Play:
                if (!loaded)
                    break;
                if (!started) {
                    if (!sinkOpen)
                        sinkOpen = openSink();
                    if (!sinkOpen) {
                        Post(shared, Event::NoOutput, kNoOutput, shared->loadedGeneration.load());
                        break;
                    }
                    started = true;
                    if (pendingSeek >= 0) {
                        gst_element_set_state(playbin, GST_STATE_PAUSED);
                        seek(pendingSeek);
                        pendingSeek = -1;
                    }
                }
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
        }
        if (playbin) {
            shared->pipeline = nullptr;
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

    std::shared_ptr<Shared> mShared;
};
#endif

} // namespace

#ifdef ORVANE_GSTMOVIE_BUILD
// The module's one entry: a new back end, owned by the caller.
extern "C" __attribute__((visibility("default"))) MovieBackend* orvane_make_gst_movie_backend()
{
    return new GstBackend;
}
#else

std::shared_ptr<Movie> OpenAsMovie(const QString& path)
{
    const AudioFileInfo info = ProbeAudioFile(path);
    if (info.kind == AudioKind::None)
        return nullptr;
    auto m = std::make_shared<Movie>();
    m->Path = path;
    m->Kind = info.kind;
    m->Duration = info.seconds;
    return m;
}

std::unique_ptr<MovieBackend> MakeGstMovieBackend()
{
    QString reason;
    if (const MakeBackend make = ModuleEntry(&reason))
        return std::unique_ptr<MovieBackend>(make());
    return std::make_unique<MissingBackend>(reason);
}

void MoviePlayer::SetBackendFactory(BackendFactory f) { Factory() = std::move(f); }
void MoviePlayer::SetOutputCheck(OutputCheck f) { Check() = std::move(f); }
bool MoviePlayer::HasOutputCheck() { return bool(Check()); }

MoviePlayer::MoviePlayer() : Control(new QWidget) {}

MoviePlayer::~MoviePlayer()
{
    if (mBackend) {
        mBackend->OnEnded = nullptr;
        mBackend->OnError = nullptr;
    }
}

void MoviePlayer::SetMovie(std::shared_ptr<Movie> m)
{
    mPlaying = false;
    mEndPosition = -1;
    mErrorShown = false;
    mOutputRefused = false;
    mMovie = std::move(m);
    if (!mBackend && mMovie) {
        mBackend = Factory() ? Factory()() : MakeGstMovieBackend();
        mBackend->OnEnded = [this] { ended(); };
        mBackend->OnError = [this](const QString& t) { failed(t); };
    }
    if (mBackend) {
        if (mMovie) {
            mBackend->Unload();
            mBackend->Load(mMovie->Path);
            mBackend->SetVolume(mVolume);
        } else {
            mBackend->Unload();
        }
    }
}

void MoviePlayer::SetVolume(int v)
{
    mVolume = std::clamp(v, 0, 256);
    if (mBackend)
        mBackend->SetVolume(mVolume);
}

double MoviePlayer::Position() const
{
    if (!mMovie || !mBackend)
        return 0;
    if (mEndPosition >= 0)
        return mEndPosition;
    return std::clamp(mBackend->Position(), 0.0, Duration());
}

void MoviePlayer::SetPosition(double seconds)
{
    if (!mMovie || !mBackend)
        return;
    mEndPosition = -1;
    mBackend->SetPosition(std::clamp(seconds, 0.0, Duration()));
}

bool MoviePlayer::Play()
{
    if (!mMovie || !mBackend)
        return false;
    mOutputRefused = Check() ? !Check()() : !mBackend->OutputAvailable(nullptr);
    if (mOutputRefused) {
        // Said once for the movie; a later error of its playback is the same news.
        mErrorShown = true;
        MsgBox(QStringLiteral("No audio output device is available."));
        return false;
    }
    if (mEndPosition >= 0) {
        // A song played to its end starts again from its start, in the same stream: a Loop
        // repeats it without a gap.
        mEndPosition = -1;
        mBackend->SetPosition(0);
    }
    mBackend->SetVolume(mVolume);
    mBackend->Play();
    mPlaying = true;
    if (OnPlay)
        OnPlay();
    return true;
}

void MoviePlayer::Stop()
{
    if (mBackend && mMovie)
        mBackend->Pause();
    const bool was = mPlaying;
    mPlaying = false;
    if (was && OnStop)
        OnStop();
}

void MoviePlayer::ended()
{
    if (!mPlaying)
        return;
    mEndPosition = Duration();
    mPlaying = false;
    if (OnStop)
        OnStop();
}

void MoviePlayer::failed(const QString& text)
{
    const bool was = mPlaying;
    mPlaying = false;
    if (mBackend && mMovie)
        mBackend->Pause();
    if (was && OnStop)
        OnStop();
    if (!mErrorShown) {
        mErrorShown = true;
        MsgBox(text);
    }
}

bool MoviePlayer::SetClassProperty(const QString& n, const QVariant& v)
{
    if (Control::SetClassProperty(n, v))
        return true;
    for (const char* key : {"AutoResize", "Border", "Controller", "HasStep", "PlayerType", "Speaker"})
        if (n.compare(QLatin1String(key), Qt::CaseInsensitive) == 0) {
            KeepAsGiven(n, v);
            return true;
        }
    return false;
}

#endif

} // namespace fw
