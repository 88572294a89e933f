#pragma once
// The framework's movie player for music files: a Movie is a WAV or MPEG audio file opened
// with its length known; the player loads one, plays, stops (keeping the position), seeks and
// sets the volume (0 silent to 256 full). Its Play and Stop events are raised within Play and
// Stop; the end of a song raises Stop with Position equal to Duration.
//
// Playback goes through a back end: GStreamer's by default (GstMovieBackend.cpp), a
// test's own back end when one is installed. No call of the player waits on the back end: the
// position, the duration, the volume and the state it gives are values it keeps. Before a start
// the player asks the output check (the program's, when one is installed, else the back end's
// own); without an output it shows "No audio output device is available." and starts nothing.
// GStreamer's back end cannot tell without waiting on the sound server: its start goes ahead,
// and an output that then fails to open stops it with that message (OutputRefused then says so).
#include "framework_base/AudioFileInfo.h"
#include "framework_ui/Control.h"

#include <functional>
#include <memory>

namespace fw {

class Movie {
public:
    QString Path;
    AudioKind Kind = AudioKind::None;
    double Duration = 0;   // seconds, from the file
    // What the file was judged to hold: the back end decodes it as that and nothing else.
    int Format = 0;        // a WAV's format tag (AudioFileInfo::format)
    int Rate = 0;
    int Channels = 0;
};

// A movie of the file, or null when the file is no WAV or MPEG audio.
std::shared_ptr<Movie> OpenAsMovie(const QString& path);

// What a movie's file holds now, against what it was judged to hold.
enum class MovieCheck {
    Same,      // the kind, format, rate and channels judged (its length may have changed)
    Gone,      // no file is there
    Changed,   // a file that holds no sound, or another kind of it
};

// Looks at the judged movie's file on a thread of its own (it may lie on a share that does not
// answer; the probe reads at most what OpenAsMovie reads) and then runs done(check, movie) on
// the main thread, movie being the file as it is now when the check is Same, else null. Dropped
// unapplied when context goes first.
void CheckMovieLater(QObject* context, std::shared_ptr<const Movie> judged,
                     std::function<void(MovieCheck check, std::shared_ptr<Movie> movie)> done);

// What the player drives. Positions are seconds.
class MovieBackend {
public:
    virtual ~MovieBackend() = default;
    // Loads the movie's file, to be decoded as the kind it was judged to be (never as what its
    // content may look like to another reader).
    virtual void Load(const Movie& movie) = 0;
    virtual void Unload() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void SetVolume(int volume) = 0;     // 0 .. 256
    // Returns at once (a value the back end keeps), whatever the output or the sound server do.
    virtual double Position() const = 0;
    virtual void SetPosition(double seconds) = 0;
    // Whether the output can be opened for the movie loaded last, when the back end knows at
    // once; true when it cannot tell without waiting (a playback that then fails says so
    // through OnError). Reason: why not.
    virtual bool OutputAvailable(QString* reason) { return true; }
    // Raised by the back end at the end of the media and on an error (with its text).
    std::function<void()> OnEnded;
    std::function<void(const QString&)> OnError;
};

class MoviePlayer : public Control {
    Q_OBJECT
public:
    MoviePlayer();
    ~MoviePlayer() override;
    QString ClassName() const override { return QStringLiteral("MoviePlayer"); }

    std::shared_ptr<Movie> GetMovie() const { return mMovie; }
    // Null unloads; a new movie replaces the old one and stands at 0 (raising no event).
    void SetMovie(std::shared_ptr<Movie> m);
    int Volume() const { return mVolume; }
    void SetVolume(int v);
    double Duration() const { return mMovie ? mMovie->Duration : 0; }
    double Position() const;
    void SetPosition(double seconds);
    // False when nothing started (no movie, or no output device).
    bool Play();
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    // Whether the last Play started nothing for want of an output device (also once a start
    // that went ahead found none).
    bool OutputRefused() const { return mOutputRefused; }
    // Whether the back end told an error of the movie since its last start.
    bool Failed() const { return mFailed; }

    std::function<void()> OnPlay;
    std::function<void()> OnStop;

    // The back end used by players made from now on (null restores GStreamer's).
    using BackendFactory = std::function<std::unique_ptr<MovieBackend>()>;
    static void SetBackendFactory(BackendFactory f);
    // Whether an output device exists, in place of the back end's own check (tests install
    // one); none means the back end's.
    using OutputCheck = std::function<bool()>;
    static void SetOutputCheck(OutputCheck f);
    static bool HasOutputCheck();

protected:
    bool SetClassProperty(const QString& name, const QVariant& value) override;

private:
    void ended();
    void failed(const QString& text);
    std::unique_ptr<MovieBackend> mBackend;
    std::shared_ptr<Movie> mMovie;
    int mVolume = 256;
    bool mPlaying = false;
    bool mErrorShown = false;   // a back end's error is shown once per movie
    bool mOutputRefused = false;
    bool mFailed = false;
    double mEndPosition = -1;   // the position after the end, until a seek or a new movie
};

// The GStreamer back end (from its module, loaded at the first call).
std::unique_ptr<MovieBackend> MakeGstMovieBackend();

} // namespace fw
