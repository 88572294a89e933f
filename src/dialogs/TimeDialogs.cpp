/*
 * Changes the length of the current session from two modeless windows, one scaling it to a new
 * time and one setting an exact time with optional fades. A shared base adds the time field and
 * the key timer that turns typed text into seconds. On OK, a window first applies any graph edit,
 * then asks CurrentTime for the seconds, and passes them with the field's raw text to a plain
 * function that changes the session and returns a Result for Finish. The session is fetched from
 * Globals at each use and not kept, because it can be replaced while a window is open.
 */
#include "dialogs/TimeDialogs.h"

#include "controls/TimerField.h"
#include "codecs/TimeCuts.h"
#include "globals/Globals.h"
#include "model/Session.h"
#include "framework_base/Text.h"
#include "framework_ui/TextControls.h"

#include <cmath>
#include <tuple>

namespace segtools {

namespace {
const QString kNoTime = QStringLiteral("You must set a time value");
} // namespace

Result ScaleSessionTime(Session* session, const QString& fieldText, double time)
{
    if (fieldText.isEmpty() || !session)
        return {Outcome::Refused, kNoTime, 0};
    if (time == 0)
        return {Outcome::Refused, QString(), 0};
    if (!session->AdjustTotalTime(time))
        return {Outcome::Refused, QString(), 0};
    return {Outcome::Applied, QString(), session->numSegs()};
}

// Measures against ScaledTimeSum, the same total that the Scale window's percentLink hands to its
// timer, so both work from one base.
QString ScalePercent(const Session* session, double time)
{
    if (!session)
        return QString();
    return KeyTimer::PercentText(time, session->ScaledTimeSum());
}

Result ExactTimeApply(Session* session, const QString& fieldText, double time,
                      const QString& fadeIn, const QString& fadeOut)
{
    if (fieldText.isEmpty() || !session)
        return {Outcome::Refused, kNoTime, 0};
    if (!session->ExactSessionTime(time, fw::Val(fadeIn), fw::Val(fadeOut)))
        return {Outcome::Refused, QString(), 0};
    auto silence = [](const SegmentPtr& s) {
        s->SetBrightness(0);
        s->SetVolume(0);
    };
    // What counts is whether the fade field has text, not its number: a typed 0 still silences the
    // first segment.
    if (!fadeIn.isEmpty() && !session->segs.empty())
        silence(session->segs.front());
    // In a session of one segment, front and back are the same segment, so either fade silences
    // it.
    if (!fadeOut.isEmpty() && !session->segs.empty())
        silence(session->segs.back());
    // Comes after the silencing, so that front and back above are the ends as ExactSessionTime
    // left them, before any long segment is split. The count returned below then includes the
    // pieces.
    session->CheckSegsMaxTime();
    return {Outcome::Applied, QString(), session->numSegs()};
}

bool TimeKeyPasses(const QString& key)
{
    return key == QLatin1String(":") || KeyPasses(key);
}

QString ClockText(double seconds)
{
    // Negative values and NaN fail the > 0 test, and isfinite stops infinity, so all of them show
    // as 00:00:00.0. A time of 3725 seconds shows as 01:02:05.0.
    const timecut::Clock c = timecut::ClockOf(std::isfinite(seconds) && seconds > 0 ? seconds : 0);
    return TimerField::PadTime(int(c.hours)) + QLatin1Char(':') + TimerField::PadTime(c.minutes)
         + QLatin1Char(':') + TimerField::PadTime(c.seconds) + QLatin1Char('.') + QString::number(c.tenths);
}

} // namespace segtools

// ---- the frame of the time windows ----

SessionTimeDialog::SessionTimeDialog(const QString& title, int width, int height, int openOffset)
    : SegmentToolDialog(title, width, height, openOffset, true)
{
    // The openers create the window with new and do not delete it, so it has to free itself on
    // closing. A pointer returned by an opener is not to be used after that.
    DeleteOnClose = true;
}

// A derived constructor must call this before it touches mTime or mTimer, and CurrentTime uses
// both without a null test.
void SessionTimeDialog::AddTimeField(int left, int top, int width, int height)
{
    mTime = Add<TimerField>(fw::PlaceRecord("txtSessTime", left, top, width, height));
    mTime->TimeSeparator = QStringLiteral(":");
    mTime->SetMaxTime(6000);
    // The handler returns true to reject a key, hence the negated filter.
    mTime->OnKeyDown = [](const QString& key) { return !segtools::TimeKeyPasses(key); };
    mTimer = new KeyTimer(this);
    mTimer->SetPeriod(1500);
    mTimer->Attach(mTime);
}

std::optional<double> SessionTimeDialog::CurrentTime()
{
    // The order matters: a waiting apply is run first, and only if none was waiting and the text
    // is still unconverted is the timer's action run by hand.
    if (!mTimer->ApplyPending() && !mTime->TextConverted())
        mTimer->Event_Action();
    if (!mTime->Readable())
        return std::nullopt;
    // Read only after the conversion above, since before it the field could still hold the seconds
    // of an earlier text.
    return mTime->TimeDbl();
}

// The prefix is needed: inside this class the bare name finds this member, which takes no
// argument.
void SessionTimeDialog::ShowModeless() { segtools::ShowModeless(*this); }

// ---- Scale Session to Exact Time ----

ScaleTime::ScaleTime()
    : SessionTimeDialog(QStringLiteral("Scale Session to Exact Time"), 309, 99, 350)
{
    AddTimeField(84, 14, 114, 22);
    AddLabel("lblStartFreqDialog", QStringLiteral("Time:"), 13, 15, 59, 20);
    mOK = AddButton("btnTimeOK", QStringLiteral("OK"), 162, 58, 85, 21);
    mCancel = AddButton("btnTimeCancel", QStringLiteral("Cancel"), 61, 58, 85, 21);
    mPercent = Add<fw::Label>(fw::PlaceRecord("lblScalePercent", 221, 14, 68, 20));
    mPercent->SetText(QString());
    // The delayed apply writes the share into this window's own label.
    mTimer->percentLink.read = [this](double& newTime, double& total) {
        // Asked afresh at each call, because the session can go away while the window is open. On
        // false, newTime and total are left as they were.
        if (!Globals::sess)
            return false;
        newTime = mTime->TimeDbl();
        total = Globals::sess->ScaledTimeSum();
        return true;
    };
    mTimer->percentLink.setPercentLabel = [this](const QString& text) { mPercent->SetText(text); };
    // The button goes through AsOneStep; a direct call of btnTimeOK_Action does not.
    mOK->OnAction = [this] { segtools::AsOneStep([this] { btnTimeOK_Action(); }); };
    mCancel->OnAction = [this] { Close(); };
    segtools::Track(Globals::wScaleSessTime, setWindowVariable, clearWindowVariable);
}

void ScaleTime::btnTimeOK_Action()
{
    // The lengths as graph edit mode's dragged nodes left them are the ones to change.
    Globals::ApplyGraphEdit();
    // A red field is refused as a time of 0 is: the window stays open and nothing changes.
    const std::optional<double> time = CurrentTime();
    if (!time)
        return;
    // The session may be null here; ScaleSessionTime answers that with a refusal.
    Finish(segtools::ScaleSessionTime(Globals::sess.get(), mTime->Text(), *time), false);
}

ScaleTime* ScaleTime::OpenNew()
{
    auto* d = new ScaleTime();
    // Set before the window is shown, so code that runs during opening can already find it.
    Globals::wScaleSessTime = d;
    d->ShowModeless();
    return d;
}

// ---- Set Session to Exact Time ----

ExactTime::ExactTime()
    : SessionTimeDialog(QStringLiteral("Set Session to Exact Time"), 291, 150, 375)
{
    AddTimeField(104, 21, 122, 22);
    AddLabel("lblStartFreqDialog", QStringLiteral("Time:"), 30, 22, 48, 20)->SetBold(false);
    mOK = AddButton("btnTimeOK", QStringLiteral("OK"), 149, 109, 85, 21);
    mCancel = AddButton("btnTimeCancel", QStringLiteral("Cancel"), 52, 109, 85, 21);
    for (auto [name, text, left, width] : {std::tuple{"Label2", "Fade In:", 30, 48},
                                           std::tuple{"Label3", "Fade Out:", 151, 54}}) {
        auto* l = Add<fw::Label>(fw::PlaceRecord(name, left, 66, width, 20));
        l->SetText(QString::fromLatin1(text));
    }
    auto fade = [this](const char* name, int left, int top) {
        auto* f = Add<fw::TextField>(fw::PlaceRecord(name, left, top, 43, 22));
        // Fades take the plain numeric filter without the colon, as they are read as single
        // numbers and not as clock times.
        f->OnKeyDown = [](const QString& key) { return !segtools::KeyPasses(key); };
        return f;
    };
    mFadeIn = fade("txtFadeIn", 90, 66);
    mFadeOut = fade("txtFadeOut", 217, 65);
    mOK->OnAction = [this] { segtools::AsOneStep([this] { btnTimeOK_Action(); }); };
    mCancel->OnAction = [this] { Close(); };
    segtools::Track(Globals::wExacttime, setWindowVariable, clearWindowVariable);
}

void ExactTime::btnTimeOK_Action()
{
    // The lengths as graph edit mode's dragged nodes left them are the ones to change.
    Globals::ApplyGraphEdit();
    // A red field is refused: the window stays open and nothing changes.
    const std::optional<double> time = CurrentTime();
    if (!time)
        return;
    // The fade texts go over unconverted, because ExactTimeApply needs to know whether each is
    // empty as well as its number.
    Finish(segtools::ExactTimeApply(Globals::sess.get(), mTime->Text(), *time, mFadeIn->Text(),
                                    mFadeOut->Text()),
           false);
}

ExactTime* ExactTime::OpenNew()
{
    auto* d = new ExactTime();
    Globals::wExacttime = d;
    d->ShowModeless();
    return d;
}

ExactTime* ExactTime::OpenWithTotal()
{
    auto* d = new ExactTime();
    Globals::wExacttime = d;
    if (Globals::sess)
        d->mTime->SetText(segtools::ClockText(Globals::sess->TotalTime()));
    // Filling the field from code brings no key release to start the delay, so the timer is
    // started by hand. Without this the text would stay unconverted until OK.
    d->mTimer->Restart();
    d->ShowModeless();
    return d;
}
