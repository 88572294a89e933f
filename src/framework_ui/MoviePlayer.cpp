// The movie player: the Movie, the player's state and events, and the back end it drives
// (GStreamer's, from its module, GstMovieBackend.cpp, loaded at the first song; or a test's).
#include "framework_ui/MoviePlayer.h"
#include "framework_core/Background.h"
#include "framework_core/Dialogs.h"
#include "framework_core/Modules.h"

#include <QFileInfo>
#include <QWidget>

#include <utility>

namespace fw {
namespace {

const QString kNoOutput = QStringLiteral("No audio output device is available.");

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
    void Load(const Movie&) override {}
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

} // namespace

std::shared_ptr<Movie> OpenAsMovie(const QString& path)
{
    const AudioFileInfo info = ProbeAudioFile(path);
    if (info.kind == AudioKind::None)
        return nullptr;
    auto m = std::make_shared<Movie>();
    m->Path = path;
    m->Kind = info.kind;
    m->Duration = info.seconds;
    m->Format = info.format;
    m->Rate = info.rate;
    m->Channels = info.channels;
    return m;
}

void CheckMovieLater(QObject* context, std::shared_ptr<const Movie> judged,
                     std::function<void(MovieCheck, std::shared_ptr<Movie>)> done)
{
    using Found = std::pair<MovieCheck, std::shared_ptr<Movie>>;
    InBackground<Found>(
        context,
        [judged] {
            if (!judged || judged->Path.isEmpty() || !QFileInfo::exists(judged->Path))
                return Found{MovieCheck::Gone, nullptr};
            std::shared_ptr<Movie> now = OpenAsMovie(judged->Path);
            const bool same = now && now->Kind == judged->Kind && now->Format == judged->Format
                              && now->Rate == judged->Rate && now->Channels == judged->Channels;
            return same ? Found{MovieCheck::Same, now} : Found{MovieCheck::Changed, nullptr};
        },
        [done = std::move(done)](Found found) { done(found.first, std::move(found.second)); });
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
    mFailed = false;
    mMovie = std::move(m);
    if (!mBackend && mMovie) {
        mBackend = Factory() ? Factory()() : MakeGstMovieBackend();
        mBackend->OnEnded = [this] { ended(); };
        mBackend->OnError = [this](const QString& t) { failed(t); };
    }
    if (mBackend) {
        if (mMovie) {
            mBackend->Unload();
            mBackend->Load(*mMovie);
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
        MsgBox(kNoOutput);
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
    mFailed = false;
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
    mFailed = true;
    if (text == kNoOutput)
        mOutputRefused = true;   // told by the back end once its output failed to open
    if (mBackend && mMovie)
        mBackend->Pause();
    if (was && OnStop)
        OnStop();
    // One message of the players' at a time: a song that fails while the box of an earlier one
    // is open (its window's timers run on under the box) adds none.
    static bool boxOpen = false;
    if (!mErrorShown && !boxOpen) {
        mErrorShown = true;
        boxOpen = true;
        MsgBox(text);
        boxOpen = false;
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

} // namespace fw
