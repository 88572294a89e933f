#pragma once
// Sounds and notes played through the program's mixer.
//
// A Sound holds mono samples at 44,100 Hz, read from WAV bytes; Clone gives another Sound on
// the same samples, so each copy plays as a voice of its own and copies played one after the
// other may overlap. A NotePlayer plays short notes of a built-in instrument: every note is a
// woodblock tone at the note's pitch (MIDI numbering, 69 is 440 Hz).
//
// Both play only while a lease on the mixer is held: Open takes one (false with the reason when
// no output device can be opened), Close and the destructor give it back. A Clone shares the
// original's lease.
#include "plugins/Mixer.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

// The two classes stand at global scope, as the main window names them.

class Sound {
public:
    // The sound of WAV bytes; nullptr with the reason in *error when they are no usable WAV.
    static std::shared_ptr<Sound> FromWav(const QByteArray& bytes, QString* error = nullptr);
    explicit Sound(plugins::Samples samples);

    std::shared_ptr<Sound> Clone() const;
    bool Open(QString* reason = nullptr);
    void Close();
    bool IsOpen() const;
    // Starts the sound as a new voice; false when it is not open.
    bool Play();
    double Seconds() const;
    const plugins::Samples& Samples() const { return mSamples; }

private:
    plugins::Samples mSamples;
    std::shared_ptr<plugins::MixerLease> mLease;
};

class NotePlayer {
public:
    NotePlayer();
    ~NotePlayer();
    NotePlayer(const NotePlayer&) = delete;
    NotePlayer& operator=(const NotePlayer&) = delete;

    int Instrument = 0;   // General MIDI numbering, kept for callers; every note is a woodblock

    bool Open(QString* reason = nullptr);
    void Close();
    bool IsOpen() const;
    // Plays the note; velocity 1 to 127 (0 plays nothing). False when nothing was played.
    bool PlayNote(int note, int velocity);

    // The tone of a note: about 60 ms, a struck start and a fast fall, peak velocity / 127 * 0.8.
    static std::vector<float> WoodblockTone(int note, int velocity);

private:
    plugins::MixerLease mLease;
};
