// The movie player and its Qt Multimedia back end.
//
// The back end is built a second time, alone, as a module of its own (ORVANE_QTMOVIE_BUILD)
// that the player loads when it first needs a back end: Qt Multimedia and the twenty-odd
// libraries under it (the PulseAudio client, the sound file codecs) are then loaded only when
// the user plays music, not at every start.
#include "framework_ui/MoviePlayer.h"

#ifdef ORVANE_QTMOVIE_BUILD
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#else
#include "framework_core/Dialogs.h"
#include "framework_core/Modules.h"

#include <QWidget>
#endif

namespace fw {
namespace {

#ifndef ORVANE_QTMOVIE_BUILD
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
        ModuleSymbol(QStringLiteral(ORVANE_QTMOVIE_MODULE), "orvane_make_qt_movie_backend", reason));
}
#else
class QtBackend : public MovieBackend {
public:
    QtBackend()
    {
        mPlayer.setAudioOutput(&mOutput);
        QObject::connect(&mPlayer, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
            if (s != QMediaPlayer::EndOfMedia)
                return;
            // On a busy machine the back end may report the end of a song it has not played
            // (at once after Play, at its start): such a song is started again, once, from
            // where it stood. A second early end, or an end near the song's length, is the end.
            const qint64 at = mPlayer.position(), length = mPlayer.duration();
            if (!mRestarted && length > 0 && at + 1000 < length) {
                mRestarted = true;
                mPlayer.setPosition(at);
                mPlayer.play();
                return;
            }
            if (OnEnded)
                OnEnded();
        });
        QObject::connect(&mPlayer, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error e, const QString& text) {
            if (e != QMediaPlayer::NoError && OnError)
                OnError(text.isEmpty() ? QStringLiteral("The song cannot be played.") : text);
        });
    }
    void Load(const QString& path) override
    {
        mRestarted = false;
        mPlayer.setSource(QUrl::fromLocalFile(path));
    }
    void Unload() override { mPlayer.stop(); mPlayer.setSource(QUrl()); }
    void Play() override { mPlayer.play(); }
    void Pause() override { mPlayer.pause(); }
    void SetVolume(int v) override { mOutput.setVolume(float(v) / 256.0f); }
    double Position() const override { return double(mPlayer.position()) / 1000.0; }
    void SetPosition(double s) override
    {
        mRestarted = false;
        mPlayer.setPosition(qint64(s * 1000.0));
    }

private:
    QAudioOutput mOutput;
    QMediaPlayer mPlayer;
    bool mRestarted = false;
};
#endif

} // namespace

#ifdef ORVANE_QTMOVIE_BUILD
// The module's one entry: a new back end, owned by the caller.
extern "C" __attribute__((visibility("default"))) MovieBackend* orvane_make_qt_movie_backend()
{
    return new QtBackend;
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

void MoviePlayer::ChooseBackend()
{
    // The FFmpeg back end fails without a sound server; GStreamer plays into ALSA.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

} // namespace fw

extern "C" void orvane_choose_movie_backend() { fw::MoviePlayer::ChooseBackend(); }

namespace fw {

std::unique_ptr<MovieBackend> MakeQtMovieBackend()
{
    MoviePlayer::ChooseBackend();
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
    mMovie = std::move(m);
    if (!mBackend && mMovie) {
        mBackend = Factory() ? Factory()() : MakeQtMovieBackend();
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
    if (Check() && !Check()()) {
        MsgBox(QStringLiteral("No audio output device is available."));
        return false;
    }
    if (mEndPosition >= 0) {
        // A song played to its end starts again from a new load. Sought back to 0 and played
        // instead, an ended song now and then stands still in Qt's GStreamer player (a Loop
        // then stops after a repeat or two, the player still playing).
        mEndPosition = -1;
        mBackend->Unload();
        mBackend->Load(mMovie->Path);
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
