// The mixer's voices, its render thread and its two outputs.
#include "plugins/Mixer.h"

#include "plugins/AudioOut.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace plugins {

// Mixes mono voices into interleaved stereo chunks on a render thread and hands each chunk to an
// output. Play queues a voice under the mixer's mutex and wakes the thread, which mixes with the
// mutex held but writes with it released, so callers are not held up while the output keeps pace.
// Leases decide how long this runs: the first opens the output and starts the thread; the last
// interrupts a waiting write, joins the thread and only then closes the output.
MixerOutput::~MixerOutput() = default;

// ---- the PortAudio output ----
namespace {

class PortAudioOutput : public MixerOutput {
public:
    // Frames queued ahead of what the device has taken, at most.
    static constexpr long long kAheadFrames = 3 * Mixer::kChunkFrames;

    bool Open(QString* reason) override
    {
        mStream = std::make_unique<AudioOutStream>();
        if (mStream->OpenDefaultStream(2, double(Mixer::kRate)) != 0) {
            if (reason)
                *reason = mStream->ErrorText();
            mStream.reset();
            return false;
        }
        // Counts from zero again because the new stream's OutputPosition does too; Write compares
        // the two.
        mQueued = 0;
        mStarted = false;
        mInterrupted = false;
        return true;
    }

    bool Write(const float* stereo, int frames) override
    {
        if (!mStream)
            return false;
        mLeft.resize(size_t(frames));
        mRight.resize(size_t(frames));
        for (int i = 0; i < frames; ++i) {
            mLeft[size_t(i)] = stereo[2 * i];
            mRight[size_t(i)] = stereo[2 * i + 1];
        }
        // Also false once the stream has failed, which is how a lost device reaches the render
        // loop.
        if (!mStream->AddFloatAudioStereo(mLeft.data(), mRight.data(), frames))
            return false;
        mQueued += frames;
        if (!mStarted) {
            if (mStream->Start() != 0)
                return false;
            mStarted = true;
        }
        // Keep pace: wait (never spin) until the device has taken all but a few chunks.
        std::unique_lock<std::mutex> lock(mWaitMutex);
        for (;;) {
            // OutputPosition counts samples of both channels, hence the halving. With 2,048 frames
            // queued and none taken, ahead is 512 over the limit of 1,536, so the wait below is
            // 512 * 1000 / 44100 = 11 ms.
            const long long ahead = mQueued - (long long)(mStream->OutputPosition() / 2);
            if (ahead <= kAheadFrames || mInterrupted)
                break;
            // Fewer than 45 frames over the limit would round down to 0 ms and spin; the lower
            // bound of 1 prevents that.
            const long long ms = std::clamp<long long>((ahead - kAheadFrames) * 1000 / Mixer::kRate, 1, 50);
            mWake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return mInterrupted.load(); });
        }
        return true;
    }

    void Interrupt() override
    {
        {
            // Setting the flag under the mutex keeps it from falling between the waiter's check
            // and its sleep, where the notification would be lost.
            std::lock_guard<std::mutex> lock(mWaitMutex);
            mInterrupted = true;
        }
        mWake.notify_all();
    }

    void Close() override
    {
        if (mStream) {
            mStream->Stop();
            mStream->Close();
            mStream.reset();
        }
    }

private:
    std::unique_ptr<AudioOutStream> mStream;
    std::vector<float> mLeft, mRight;
    long long mQueued = 0;
    bool mStarted = false;
    std::mutex mWaitMutex;
    std::condition_variable mWake;
    std::atomic<bool> mInterrupted{false};
};

} // namespace

std::unique_ptr<MixerOutput> MakePortAudioOutput() { return std::make_unique<PortAudioOutput>(); }

// ---- the recording output ----

RecordingOutput::RecordingOutput(std::shared_ptr<Log> log, QString refuseReason)
    : mLog(std::move(log)), mRefuse(std::move(refuseReason))
{
}

bool RecordingOutput::Open(QString* reason)
{
    if (!mRefuse.isEmpty()) {
        if (reason)
            *reason = mRefuse;
        return false;
    }
    // Counts successful opens only. Acquire does not close an output that refused, so opens and
    // closes pair up.
    ++mLog->opens;
    mLog->open = true;
    return true;
}

bool RecordingOutput::Write(const float* stereo, int frames)
{
    mLog->frames.insert(mLog->frames.end(), stereo, stereo + 2 * frames);
    ++mLog->writes;
    return true;
}

void RecordingOutput::Close()
{
    ++mLog->closes;
    mLog->open = false;
}

// ---- the mixer ----

struct Mixer::Impl {
    struct Voice {
        Samples samples;
        // Next sample to mix; never passes the end, so the subtraction in renderLocked cannot
        // wrap.
        size_t at = 0;
        float gain = 1.0f;
    };
    MixerOutputFactory factory;
    // Guards the voices, the lease count, the flags and the output pointer.
    mutable std::mutex m;
    mutable std::condition_variable wake;      // the render thread: a voice or the end
    mutable std::condition_variable silent;    // WaitSilent
    std::deque<Voice> voices;
    std::unique_ptr<MixerOutput> output;
    std::thread thread;
    int leases = 0;
    bool quit = false;
    bool writing = false;                      // a chunk is on its way to the output
    long long started = 0;

    // The caller holds m. A voice of 1,000 samples gives 512 to the first chunk and 488 to the
    // second, whose remainder keeps the zeros filled in here; then it is erased.
    void renderLocked(float* stereo, int frames)
    {
        std::fill(stereo, stereo + 2 * frames, 0.0f);
        for (Voice& v : voices) {
            const std::vector<float>& s = *v.samples;
            const size_t n = std::min(size_t(frames), s.size() - v.at);
            for (size_t i = 0; i < n; ++i) {
                const float x = s[v.at + i] * v.gain;
                stereo[2 * i] += x;
                stereo[2 * i + 1] += x;
            }
            v.at += n;
        }
        // Clips the finished sum, not each voice: two voices at 0.8 add up to 1.6 and come out as
        // 1.0.
        for (int i = 0; i < 2 * frames; ++i)
            stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
        // remove_if keeps the order of the remaining voices, so the front stays the oldest, as
        // Play expects.
        voices.erase(std::remove_if(voices.begin(), voices.end(),
                                    [](const Voice& v) { return v.at >= v.samples->size(); }),
                     voices.end());
    }

    void run()
    {
        std::vector<float> chunk(size_t(2 * kChunkFrames));
        std::unique_lock<std::mutex> lock(m);
        while (!quit) {
            if (voices.empty()) {
                silent.notify_all();
                wake.wait(lock, [&] { return quit || !voices.empty(); });
                continue;
            }
            renderLocked(chunk.data(), kChunkFrames);
            // Set before unlocking: mixing may just have erased the last voice, and WaitSilent
            // must not report silence while its final chunk is still being written.
            writing = true;
            // The plain pointer stays valid without the lock because Release takes the output away
            // only after joining this thread.
            MixerOutput* out = output.get();
            lock.unlock();
            const bool ok = out->Write(chunk.data(), kChunkFrames);
            lock.lock();
            writing = false;
            if (!ok)
                voices.clear();   // a refused chunk ends what sounds; the next Play tries again
        }
        silent.notify_all();
    }
};

namespace {

std::mutex& SharedMutex()
{
    static std::mutex m;
    return m;
}
MixerOutputFactory& SharedFactory()
{
    static MixerOutputFactory f;
    return f;
}

} // namespace

Mixer::Mixer(MixerOutputFactory factory) : d(std::make_unique<Impl>()) { d->factory = std::move(factory); }

Mixer::~Mixer()
{
    {
        std::lock_guard<std::mutex> lock(d->m);
        // Reduces any number of leases to one, so the single Release below is the last one and
        // ends the thread.
        d->leases = std::min(d->leases, 1);
    }
    if (IsOpen())
        Release();
}

std::shared_ptr<Mixer> Mixer::Shared()
{
    // The factory is looked up at each opening, not once, so SetOutputFactory takes effect the
    // next time the closed mixer is acquired.
    static std::shared_ptr<Mixer> shared = std::make_shared<Mixer>([] {
        MixerOutputFactory f;
        {
            std::lock_guard<std::mutex> lock(SharedMutex());
            f = SharedFactory();
        }
        return f ? f() : MakePortAudioOutput();
    });
    return shared;
}

void Mixer::SetOutputFactory(MixerOutputFactory factory)
{
    std::lock_guard<std::mutex> lock(SharedMutex());
    SharedFactory() = std::move(factory);
}

bool Mixer::Acquire(QString* reason)
{
    std::unique_lock<std::mutex> lock(d->m);
    if (d->leases > 0) {
        ++d->leases;
        return true;
    }
    // Opening happens under the mutex, so two first leases cannot open two outputs; other calls on
    // the mixer wait meanwhile.
    std::unique_ptr<MixerOutput> out = d->factory ? d->factory() : MakePortAudioOutput();
    QString why;
    if (!out || !out->Open(&why)) {
        if (reason)
            *reason = why;
        return false;
    }
    d->output = std::move(out);
    d->leases = 1;
    d->quit = false;
    d->thread = std::thread([this] { d->run(); });
    return true;
}

void Mixer::Release()
{
    std::thread ending;
    std::unique_ptr<MixerOutput> out;
    {
        std::lock_guard<std::mutex> lock(d->m);
        if (d->leases == 0 || --d->leases > 0)
            return;
        d->voices.clear();
        d->quit = true;
        if (d->output)
            d->output->Interrupt();
        // Moved out so the join happens without the mutex, which the render thread needs again
        // after its Write before it can see quit.
        ending = std::move(d->thread);
    }
    d->wake.notify_all();
    if (ending.joinable())
        ending.join();
    {
        std::lock_guard<std::mutex> lock(d->m);
        out = std::move(d->output);
    }
    if (out)
        out->Close();
}

bool Mixer::IsOpen() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->leases > 0;
}

bool Mixer::Play(const Samples& samples, float gain)
{
    if (!samples || samples->empty())
        return false;
    {
        std::lock_guard<std::mutex> lock(d->m);
        if (d->leases == 0)
            return false;
        if (int(d->voices.size()) >= kMaxVoices)
            d->voices.pop_front();
        // Shares ownership of the samples, so the caller may drop its own pointer while the voice
        // sounds.
        d->voices.push_back(Impl::Voice{samples, 0, gain});
        ++d->started;
    }
    d->wake.notify_all();
    return true;
}

void Mixer::StopAll()
{
    std::lock_guard<std::mutex> lock(d->m);
    // A chunk already mixed is still written, and what the output has queued still plays.
    d->voices.clear();
}

int Mixer::ActiveVoices() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return int(d->voices.size());
}

long long Mixer::VoicesStarted() const
{
    std::lock_guard<std::mutex> lock(d->m);
    return d->started;
}

bool Mixer::WaitSilent(int ms) const
{
    std::unique_lock<std::mutex> lock(d->m);
    // Silent means the last chunk was handed over; a pacing output may still have a few chunks to
    // play.
    return d->silent.wait_for(lock, std::chrono::milliseconds(ms),
                              [&] { return d->voices.empty() && !d->writing; });
}

void Mixer::Render(float* stereo, int frames)
{
    // The render thread calls renderLocked directly, since it already holds this non-recursive
    // mutex.
    std::lock_guard<std::mutex> lock(d->m);
    d->renderLocked(stereo, frames);
}

// ---- the lease ----

bool MixerLease::Open(QString* reason)
{
    // Opening twice takes one lease only, matching the single Release in Reset.
    if (mMixer)
        return true;
    std::shared_ptr<Mixer> m = Mixer::Shared();
    if (!m->Acquire(reason))
        return false;
    mMixer = std::move(m);
    return true;
}

void MixerLease::Reset()
{
    if (mMixer) {
        mMixer->Release();
        // Emptying the pointer makes a later Reset, such as the destructor's, do nothing.
        mMixer.reset();
    }
}

} // namespace plugins
