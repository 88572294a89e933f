// Sounds from WAV bytes and the woodblock notes, both played as mixer voices.
#include "plugins/Sound.h"

#include "plugins/Wav.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

// ---- Sound ----

std::shared_ptr<Sound> Sound::FromWav(const QByteArray& bytes, QString* error)
{
    auto samples = std::make_shared<std::vector<float>>();
    if (!plugins::ReadWav(bytes, samples.get(), error))
        return nullptr;
    return std::make_shared<Sound>(std::move(samples));
}

Sound::Sound(plugins::Samples samples)
    : mSamples(std::move(samples)), mLease(std::make_shared<plugins::MixerLease>())
{
}

std::shared_ptr<Sound> Sound::Clone() const
{
    // The constructor gives the copy a lease of its own, which the next line replaces with this
    // one's. From then on Open or Close on either object acts for both.
    auto copy = std::make_shared<Sound>(mSamples);
    copy->mLease = mLease;
    return copy;
}

bool Sound::Open(QString* reason) { return mLease->Open(reason); }

void Sound::Close() { mLease->Reset(); }

bool Sound::IsOpen() const { return mLease->IsOpen(); }

bool Sound::Play()
{
    plugins::Mixer* m = mLease->Get();
    return m && m->Play(mSamples);
}

// The samples are mono, so one value is one frame: 22,050 values last 0.5 seconds.
double Sound::Seconds() const { return mSamples ? double(mSamples->size()) / plugins::Mixer::kRate : 0.0; }

// ---- NotePlayer ----

NotePlayer::NotePlayer() = default;

NotePlayer::~NotePlayer() { Close(); }

bool NotePlayer::Open(QString* reason) { return mLease.Open(reason); }

void NotePlayer::Close() { mLease.Reset(); }

bool NotePlayer::IsOpen() const { return mLease.IsOpen(); }

std::vector<float> NotePlayer::WoodblockTone(int note, int velocity)
{
    velocity = std::clamp(velocity, 0, 127);
    note = std::clamp(note, 0, 127);
    const double rate = plugins::Mixer::kRate;
    // Equal temperament around note 69: note 81 is twelve steps higher, so 440 * 2^1 = 880 Hz.
    const double f = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    const double peak = velocity / 127.0 * 0.8;
    const int frames = int(0.06 * rate);
    std::vector<float> out(static_cast<size_t>(frames));
    // A hollow block: the body's mode and a higher, faster-dying one, struck within a
    // millisecond.
    const double twoPi = 2.0 * 3.14159265358979323846;
    for (int i = 0; i < frames; ++i) {
        const double t = i / rate;
        // Rises from 0 to 1 over the first millisecond, about 44 samples, so the tone starts from
        // silence and not with a jump.
        const double attack = std::min(1.0, t / 0.001);
        const double body = std::sin(twoPi * f * t) * std::exp(-t / 0.012);
        const double click = std::sin(twoPi * f * 2.76 * t) * std::exp(-t / 0.005);
        // The weights add up to 1 and each mode stays within -1 .. 1, so no sample exceeds peak.
        out[size_t(i)] = float(peak * attack * (0.75 * body + 0.25 * click));
    }
    return out;
}

bool NotePlayer::PlayNote(int note, int velocity)
{
    plugins::Mixer* m = mLease.Get();
    // Velocity is tested before the clamp below, so zero or less never makes or stores a silent
    // tone.
    if (!m || velocity <= 0)
        return false;
    // Tones are made once per note and velocity and kept.
    static std::mutex cacheMutex;
    static std::array<plugins::Samples, 128 * 128> cache;
    // One slot per pair: note 69 at velocity 100 gives 69 * 128 + 100 = 8932, and 127 with 127
    // gives 16383, the last slot.
    const int key = std::clamp(note, 0, 127) * 128 + std::clamp(velocity, 0, 127);
    plugins::Samples tone;
    {
        // The lock also covers making the tone, so two threads asking for the same one do not both
        // compute it. The pointer is copied out under the lock and played after its release.
        std::lock_guard<std::mutex> lock(cacheMutex);
        if (!cache[size_t(key)])
            cache[size_t(key)] = std::make_shared<const std::vector<float>>(WoodblockTone(note, velocity));
        tone = cache[size_t(key)];
    }
    return m->Play(tone);
}
