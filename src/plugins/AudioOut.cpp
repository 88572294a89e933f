// PortAudio set-up and the buffered output stream with its writer thread.
#include "plugins/AudioOut.h"

#include "plugins/SoundLibraries.h"
#include "framework_core/Shell.h"

#include <QCoreApplication>
#include <portaudio.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::mutex& LibraryMutex()
{
    static std::mutex m;
    return m;
}
int& LibraryUsers()
{
    static int n = 0;
    return n;
}

QString PaText(int err)
{
    if (err == AudioLibrary::kSoundSystemUnusable)
        return QStringLiteral("The sound system could not be started: its configuration may be broken.");
    QString text = QString::fromUtf8(Pa_GetErrorText(PaError(err)));
    if (err == paUnanticipatedHostError) {
        if (const PaHostErrorInfo* info = Pa_GetLastHostErrorInfo(); info && info->errorText && *info->errorText)
            text += QStringLiteral(": ") + QString::fromUtf8(info->errorText);
    }
    return text;
}

// The child's two ends of its own; anything else (a crash, a sanitizer's report, a hang) means
// the set-up is not safe here.
constexpr int kChildStarted = 0;
constexpr int kChildRefused = 3;

// Whether PortAudio can be set up in this process without taking it down: a child process
// (the program itself, with the hidden argument) sets it up and ends first. The child either
// ends by itself (started, or refused with an error this process will get too) or it
// crashed, hung past the time limit or could not be started; then PortAudio is left alone.
bool SetUpIsSafe()
{
    const QString self = QCoreApplication::applicationFilePath();
    if (self.isEmpty())
        return false;
    fw::Shell child;
    child.Mode = fw::Shell::Synchronous;
    child.TimeOut = plugins::kSoundCheckMilliseconds;
    child.Execute(self, {QString::fromLatin1(plugins::kSoundCheckArgument)});
    return child.ResultCode() == kChildStarted || child.ResultCode() == kChildRefused;
}

} // namespace

extern "C" void orvane_sound_check_child()
{
    plugins::QuietSoundLibraries();
    const PaError err = Pa_Initialize();
    if (err == paNoError)
        Pa_Terminate();
    // Nothing else of the program runs in the child: no exit handlers, no destructors.
    _exit(err == paNoError ? kChildStarted : kChildRefused);
}

AudioLibrary::AudioLibrary()
{
    std::lock_guard<std::mutex> lock(LibraryMutex());
    // PortAudio reads the sound configuration at each set-up from no users.
    if (LibraryUsers() == 0 && !SetUpIsSafe()) {
        mError = kSoundSystemUnusable;
        return;
    }
    mError = Pa_Initialize();
    if (mError == paNoError)
        ++LibraryUsers();
}

QString AudioLibrary::ErrorText() const { return mError == paNoError ? QString() : PaText(mError); }

AudioLibrary::~AudioLibrary()
{
    std::lock_guard<std::mutex> lock(LibraryMutex());
    if (mError == paNoError) {
        --LibraryUsers();
        Pa_Terminate();
    }
}

struct AudioOutStream::Impl {
    std::shared_ptr<AudioLibrary> lib;
    PaStream* stream = nullptr;
    int channels = 2;
    // The ring of interleaved frames: written by the queueing thread, read by the writer.
    std::vector<float> ring;
    size_t capacity = 0;                 // frames
    std::atomic<size_t> head{0};         // frames queued in all
    std::atomic<size_t> tail{0};         // frames taken by the writer
    std::atomic<bool> busy{false};       // a chunk is in Pa_WriteStream
    std::atomic<bool> stop{false};
    std::atomic<bool> failed{false};
    std::atomic<int> failError{0};       // PortAudio's code of the failed write
    std::atomic<bool> started{false};
    std::atomic<double> written{0};      // samples of both channels
    std::mutex waitMutex;
    std::condition_variable wake;
    std::thread writer;

    void run()
    {
        std::vector<float> chunk(size_t(kChunkFrames) * size_t(channels));
        while (!stop.load()) {
            const size_t t = tail.load(), h = head.load();
            if (h == t) {
                std::unique_lock<std::mutex> lock(waitMutex);
                wake.wait_for(lock, std::chrono::milliseconds(20),
                              [&] { return stop.load() || head.load() != tail.load(); });
                continue;
            }
            busy = true;
            const size_t n = std::min<size_t>(h - t, kChunkFrames);
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    chunk[i * size_t(channels) + size_t(c)] = ring[((t + i) % capacity) * size_t(channels) + size_t(c)];
            tail = t + n;
            const PaError err = Pa_WriteStream(stream, chunk.data(), unsigned(n));
            written = written.load() + double(n * size_t(channels));
            busy = false;
            if (err != paNoError && err != paOutputUnderflowed) {
                failError = int(err);
                failed = true;
                break;
            }
        }
        busy = false;
    }

    void halt()
    {
        stop = true;
        wake.notify_all();
        if (writer.joinable())
            writer.join();
    }
};

AudioOutStream::AudioOutStream() : d(std::make_unique<Impl>()) {}

AudioOutStream::~AudioOutStream()
{
    Stop();
    Close();
}

int AudioOutStream::OpenDefaultStream(int outputChannels, double sampleRate)
{
    Close();
    d->lib = std::make_shared<AudioLibrary>();
    if (d->lib->Error() != paNoError) {
        mErrorText = PaText(d->lib->Error());
        const int err = d->lib->Error();
        d->lib.reset();
        return err;
    }
    const PaError err = Pa_OpenDefaultStream(&d->stream, 0, outputChannels, paFloat32, sampleRate,
                                             kChunkFrames, nullptr, nullptr);
    if (err != paNoError) {
        mErrorText = PaText(err);
        d->stream = nullptr;
        d->lib.reset();
        return err;
    }
    d->channels = outputChannels;
    d->capacity = size_t(2 * kBlockFrames);
    d->ring.assign(d->capacity * size_t(outputChannels), 0.0f);
    d->head = 0;
    d->tail = 0;
    d->written = 0;
    d->stop = false;
    d->failed = false;
    d->failError = 0;
    d->started = false;
    mErrorText.clear();
    return 0;
}

QString AudioOutStream::ErrorText() const
{
    if (mErrorText.isEmpty() && d->failed.load())
        return PaText(d->failError.load());
    return mErrorText;
}

bool AudioOutStream::Failed() const { return d->failed.load(); }

int AudioOutStream::IsStreamActive() const
{
    if (!d->stream || !d->started.load() || d->failed.load())
        return 0;
    return (d->head.load() != d->tail.load() || d->busy.load()) ? 1 : 0;
}

double AudioOutStream::OutputPosition() const { return d->written.load(); }

int AudioOutStream::FreeSpace() const
{
    if (!d->stream)
        return 0;
    const size_t free = d->capacity - (d->head.load() - d->tail.load());
    return free >= size_t(kBlockFrames) ? int(free) : 0;
}

bool AudioOutStream::AddFloatAudioStereo(const float* left, const float* right, int frames)
{
    if (!d->stream || d->failed.load() || frames < 0 || d->channels != 2)
        return false;
    const size_t h = d->head.load();
    if (d->capacity - (h - d->tail.load()) < size_t(frames))
        return false;
    for (int i = 0; i < frames; ++i) {
        const size_t at = ((h + size_t(i)) % d->capacity) * 2;
        d->ring[at] = left[i];
        d->ring[at + 1] = right[i];
    }
    d->head = h + size_t(frames);
    d->wake.notify_all();
    return true;
}

int AudioOutStream::Start()
{
    if (!d->stream || d->started.load())
        return d->stream ? 0 : paBadStreamPtr;
    const PaError err = Pa_StartStream(d->stream);
    if (err != paNoError) {
        mErrorText = PaText(err);
        return err;
    }
    d->started = true;
    d->writer = std::thread([this] { d->run(); });
    return 0;
}

int AudioOutStream::Stop()
{
    if (!d->stream)
        return 0;
    d->halt();
    if (d->started.exchange(false))
        Pa_AbortStream(d->stream);
    return 0;
}

int AudioOutStream::Drain()
{
    if (!d->stream)
        return 0;
    // The writer hands the ring to PortAudio at the device's pace: the ring holds two blocks,
    // so this is bounded by their length (with room for a slow machine).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (IsStreamActive() == 1 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    d->halt();
    if (d->started.exchange(false))
        Pa_StopStream(d->stream);
    return 0;
}

int AudioOutStream::Close()
{
    if (!d->stream) {
        d->lib.reset();
        return 0;
    }
    Stop();
    Pa_CloseStream(d->stream);
    d->stream = nullptr;
    d->lib.reset();
    return 0;
}

namespace plugins {

bool DefaultOutputAvailable(QString* reason)
{
    AudioOutStream s;
    if (s.OpenDefaultStream(2, 44100.0) != 0) {
        if (reason)
            *reason = s.ErrorText();
        return false;
    }
    s.Close();
    return true;
}

} // namespace plugins
