#pragma once
// The program's one PortAudio layer: the library's set-up (AudioLibrary) and a buffered
// output stream (AudioOutStream) of 32-bit float frames.
//
// ALSA's null and file devices take samples as fast as they come, so the stream writes only
// what was queued: its own writer thread takes chunks of about 1,024 frames from a ring and
// hands them to Pa_WriteStream; with nothing queued it waits. Stop acts within one chunk, then
// aborts the stream; Drain lets what was queued play out first. The stream's methods are
// virtual so tests can stand in a fake.
#include <QString>
#include <memory>

// The two classes stand at global scope, as the main window names them; plugins:: names them
// too.

// Initialises PortAudio for as long as one object lives; the last one terminates it (PortAudio
// then reads its configuration again at the next set-up).
//
// A broken sound configuration can make PortAudio's set-up abort the whole process (an
// assertion in its ALSA device scan), so a set-up from no users is first tried in a short
// child process: the program's own binary, started with kSoundCheckArgument. Only when the
// child came back is PortAudio started here; otherwise Error() is kSoundSystemUnusable.
class AudioLibrary {
public:
    static constexpr int kSoundSystemUnusable = -1;

    AudioLibrary();
    ~AudioLibrary();
    AudioLibrary(const AudioLibrary&) = delete;
    AudioLibrary& operator=(const AudioLibrary&) = delete;
    int Error() const { return mError; }   // 0 when PortAudio is ready
    // Why the set-up failed, in words (empty while ready).
    QString ErrorText() const;
private:
    int mError = 0;
};

class AudioOutStream {
public:
    static constexpr int kChunkFrames = 1024;
    static constexpr int kBlockFrames = 44100;

    AudioOutStream();
    virtual ~AudioOutStream();
    AudioOutStream(const AudioOutStream&) = delete;
    AudioOutStream& operator=(const AudioOutStream&) = delete;

    // Opens a stereo stream on the default output device, not yet playing, with room for two
    // blocks. 0 on success; otherwise ErrorText says why.
    virtual int OpenDefaultStream(int outputChannels, double sampleRate);
    virtual QString ErrorText() const;
    // True once the device refused what was written (it went away, or never took sound).
    virtual bool Failed() const;
    // 1 while started and audio is still queued or being written.
    virtual int IsStreamActive() const;
    // Samples of both channels written to the device so far.
    virtual double OutputPosition() const;
    // Frames the ring can take now; positive only when a whole block fits.
    virtual int FreeSpace() const;
    // Queues frames of the two channels behind what is queued; false when they do not fit or
    // the stream is not open.
    virtual bool AddFloatAudioStereo(const float* left, const float* right, int frames);
    virtual int Start();
    // Ends playback at once: what PortAudio and the device still hold is dropped.
    virtual int Stop();
    // Ends playback once everything queued has been written and the device has played what it
    // holds (Pa_StopStream). For a normal end; Stop for the user's.
    virtual int Drain();
    virtual int Close();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    QString mErrorText;
};

namespace plugins {

using ::AudioLibrary;
using ::AudioOutStream;

// Whether the default output device can be opened; reason gets PortAudio's text when not.
bool DefaultOutputAvailable(QString* reason = nullptr);

// The hidden argument that makes the program the sound check's child (see AudioLibrary).
inline constexpr const char* kSoundCheckArgument = "--check-sound-library";
// How long the child may take before the sound system counts as unusable.
inline constexpr int kSoundCheckMilliseconds = 10000;

} // namespace plugins

// The child's side of the check, for the program's main (and the test programs' main): starts
// and ends PortAudio once and ends the process at once, telling by its exit code whether it
// started or refused with an error of its own. A C name, so a main can find it without naming this layer.
extern "C" [[noreturn]] void orvane_sound_check_child();
