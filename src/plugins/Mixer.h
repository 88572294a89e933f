#pragma once
// The program's small sound mixer: up to eight voices of mono samples at 44,100 Hz, mixed into
// stereo chunks by a render thread of its own and written to an output. The output is the
// PortAudio layer's buffered stream (AudioOutStream) unless a test installs another.
//
// The render thread works only while a voice sounds; with none it waits. It keeps at most a
// few chunks queued ahead of the device, so a click starts within about 50 ms.
//
// The mixer is shared: each user holds a MixerLease, the first lease opens the output and the
// last one gone stops every voice and closes it.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace plugins {

using Samples = std::shared_ptr<const std::vector<float>>;

// Where the mixed frames go.
class MixerOutput {
public:
    virtual ~MixerOutput();
    // False with a reason when no output device can be opened.
    virtual bool Open(QString* reason) = 0;
    // Writes interleaved stereo frames; may block to keep pace with the device. False when the
    // device refused them.
    virtual bool Write(const float* stereo, int frames) = 0;
    // Wakes a Write that waits for the device, so Close can follow at once.
    virtual void Interrupt() {}
    virtual void Close() = 0;
};

// The PortAudio output on the default device.
std::unique_ptr<MixerOutput> MakePortAudioOutput();

// An output for tests: keeps every frame written, and can refuse to open.
class RecordingOutput : public MixerOutput {
public:
    struct Log {
        std::vector<float> frames;   // interleaved stereo
        int opens = 0, closes = 0, writes = 0;
        bool open = false;
    };
    RecordingOutput(std::shared_ptr<Log> log, QString refuseReason = {});
    bool Open(QString* reason) override;
    bool Write(const float* stereo, int frames) override;
    void Close() override;

private:
    std::shared_ptr<Log> mLog;
    QString mRefuse;
};

using MixerOutputFactory = std::function<std::unique_ptr<MixerOutput>()>;

class Mixer {
public:
    static constexpr int kRate = 44100;
    static constexpr int kMaxVoices = 8;
    static constexpr int kChunkFrames = 512;

    explicit Mixer(MixerOutputFactory factory = {});
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // The program's mixer.
    static std::shared_ptr<Mixer> Shared();
    // The outputs the shared mixer opens from now on (empty: PortAudio's).
    static void SetOutputFactory(MixerOutputFactory factory);

    // Opens the output for the first lease; false with the reason when it cannot be opened.
    bool Acquire(QString* reason);
    // The last release stops every voice and closes the output.
    void Release();
    bool IsOpen() const;

    // Starts a voice; with eight sounding the oldest gives way. Nothing happens while the
    // mixer is closed (false).
    bool Play(const Samples& samples, float gain = 1.0f);
    void StopAll();
    int ActiveVoices() const;
    // Voices started since the mixer was made.
    long long VoicesStarted() const;
    // Blocks until no voice sounds (or ms pass); true when silent.
    bool WaitSilent(int ms) const;

    // Mixes the next frames of every voice into interleaved stereo (each sample clipped to
    // +-1) and lets finished voices go. The render thread calls it; tests may too, on a
    // mixer that is not open.
    void Render(float* stereo, int frames);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Holds the shared mixer open while it lives.
class MixerLease {
public:
    MixerLease() = default;
    ~MixerLease() { Reset(); }
    MixerLease(const MixerLease&) = delete;
    MixerLease& operator=(const MixerLease&) = delete;
    bool Open(QString* reason);
    void Reset();
    bool IsOpen() const { return bool(mMixer); }
    Mixer* Get() const { return mMixer.get(); }

private:
    std::shared_ptr<Mixer> mMixer;
};

} // namespace plugins
