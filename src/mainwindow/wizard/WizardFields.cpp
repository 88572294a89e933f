// The Wizard page's entry fields: the session and segment lengths, the light and sound
// frequencies and the fade times. Keys are filtered, a key release holds a field to its cap,
// the lengths suggest and guard each other, and the primary fields hand over to the follow
// timers.
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "mainwindow/wizard/WizardChecks.h"
#include "mainwindow/wizard/WizardFieldRules.h"
#include "mainwindow/wizard/WizardPanel.h"
#include "framework_base/Text.h"
#include "framework_core/Timer.h"

namespace wizardpanel {

namespace {

const QString kDisplayFormat = QStringLiteral("0.00");

QString T(const SessionWindowView& w, const char* c) { return w.Text(QString::fromLatin1(c)); }

int Unit(const SessionWindowView& w)
{
    return w.ControlProperty(QStringLiteral("bvlTimeSel"), -1, QStringLiteral("MenuValue")).toInt();
}

} // namespace

// A key release: the text held to the field's cap, then the display format from now on.
void KeyReleased(SessionWindowView& w, const char* field)
{
    const QString name = QString::fromLatin1(field);
    const QString text = w.Text(name);
    const QString capped = CapOnKeyUp(name, text, Unit(w));
    if (capped != text)
        w.SetText(name, capped);
    w.SetControlProperty(name, -1, QStringLiteral("Format"), kDisplayFormat);
}

void SegLenChanged(SessionWindowView& w)
{
    if (NoSessionLength(T(w, "txtWzSessLen")) && !T(w, "txtWzSegLen").isEmpty())
        w.SetText(QStringLiteral("txtWzSegLen"), QString());
}

void SessLenChanged(SessionWindowView& w)
{
    // The suggestion is written as it comes, past the field's cap too (Generate splits).
    w.SetText(QStringLiteral("txtWzSegLen"),
              SuggestedSegLen(T(w, "txtWzSessLen"), T(w, "txtWzFadeInTime"), T(w, "txtWzFadeOuttime"),
                              Unit(w)));
    if (T(w, "txtWzSessLen") == kDisplayFormat)
        w.SetText(QStringLiteral("txtWzSessLen"), QString());
    // A suggestion equal to the one already there raises no change of the segment length, so
    // its guard runs here too: without a session length the segment length stays empty.
    SegLenChanged(w);
}

void FadeTimeChanged(SessionWindowView& w)
{
    if (T(w, "txtWzSessLen").isEmpty())
        return;
    w.SetText(QStringLiteral("txtWzSegLen"),
              SuggestedSegLen(T(w, "txtWzSessLen"), T(w, "txtWzFadeInTime"), T(w, "txtWzFadeOuttime"),
                              Unit(w)));
}

void PrimaryLightChanged(SessionWindowView& w)
{
    const QString text = T(w, "txtWzFreq");
    const QString capped = CapOnKeyUp(QStringLiteral("txtWzFreq"), text, Unit(w));
    if (capped != text) {
        w.SetText(QStringLiteral("txtWzFreq"), capped);   // runs this rule again
        return;
    }
    if (T(w, "mnuWzSessType") == QLatin1String("Single Frequency")) {
        Write(w, "txtWzFreqHi", text);
        Write(w, "txtWzFreqLo", text);
    }
}

void LowLightChanged(SessionWindowView& w)
{
    if (const std::optional<QString> low = LowWithinHigh(T(w, "txtWzFreqLo"), T(w, "txtWzFreqHi")))
        w.SetText(QStringLiteral("txtWzFreqLo"), *low);
}

// The primary sound field's floor waits while the user types (a key release holds only the
// cap, so 180 can be typed digit by digit); it is applied when the field is left after a key,
// and by every command that reads the field, before it reads it. A raised value fills the
// range as the follow timer does.
void SoundFloor(SessionWindowView& w)
{
    if (fw::Val(T(w, "txtWzSndFreq")) >= kSoundFloor)
        return;
    w.SetText(QStringLiteral("txtWzSndFreq"), fw::Str(kSoundFloor));
    FollowSound(w);
}

} // namespace wizardpanel

namespace {

bool Swallow(const FormEvent& e) { return !wizardpanel::KeyPasses(e.key); }

} // namespace

// ---- key filter and key release ----

// The number fields (handlers::WizardFields): only the keys of a number pass, and a key
// release runs the field's rule.
bool SessionWindow::WizardField_KeyDown(fw::Control*, FormEvent& e) { return Swallow(e); }

bool SessionWindow::WizardField_KeyUp(fw::Control* c, FormEvent&)
{
    if (c)
        wizardpanel::KeyReleased(*this, c->Name().toLatin1().constData());
    return false;
}

bool SessionWindow::txtWzFreq_KeyUp(fw::Control*, FormEvent&)
{
    wizardpanel::KeyReleased(*this, "txtWzFreq");
    txtWzFreqHi()->SetText(QString());
    txtWzFreqLo()->SetText(QString());
    WzFreqTimer()->SetMode(fw::Timer::ModeSingle);
    return false;
}

bool SessionWindow::txtWzFreq_MouseUp(fw::Control*, FormEvent&)
{
    wizardpanel::KeyReleased(*this, "txtWzFreq");
    return false;
}

namespace {
// Set by a key release in the primary sound field, ended when the field is left.
const char* const kSoundTyped = "wzSoundTyped";
} // namespace

bool SessionWindow::txtWzSndFreq_KeyUp(fw::Control* c, FormEvent&)
{
    wizardpanel::KeyReleased(*this, "txtWzSndFreq");
    if (c)
        c->QObject::setProperty(kSoundTyped, true);
    txtWzSndFreqLo()->SetText(QString());
    txtWzSndFreqHi()->SetText(QString());
    WzSndTimer()->SetMode(fw::Timer::ModeSingle);
    return false;
}

// ---- text changes ----

bool SessionWindow::txtWzSessLen_TextChange(fw::Control*, FormEvent&)
{
    wizardpanel::SessLenChanged(*this);
    return false;
}

bool SessionWindow::txtWzSegLen_TextChange(fw::Control*, FormEvent&)
{
    wizardpanel::SegLenChanged(*this);
    return false;
}

bool SessionWindow::txtWzFreq_TextChange(fw::Control*, FormEvent&)
{
    wizardpanel::PrimaryLightChanged(*this);
    return false;
}

bool SessionWindow::txtWzFreqLo_TextChange(fw::Control*, FormEvent&)
{
    wizardpanel::LowLightChanged(*this);
    return false;
}

// The sound fields keep no rule of their own between one another.
bool SessionWindow::txtWzSndFreq_TextChange(fw::Control*, FormEvent&) { return false; }

bool SessionWindow::txtWzSndFreq_LostFocus(fw::Control* c, FormEvent&)
{
    if (c && c->QObject::property(kSoundTyped).toBool()) {
        c->QObject::setProperty(kSoundTyped, false);
        wizardpanel::SoundFloor(*this);
    }
    return false;
}
bool SessionWindow::txtWzSndFreqHi_TextChange(fw::Control*, FormEvent&) { return false; }
bool SessionWindow::txtWzSndFreqLo_TextChange(fw::Control*, FormEvent&) { return false; }

bool SessionWindow::txtWzFadeInTime_TextChange(fw::Control*, FormEvent&)
{
    wizardpanel::FadeTimeChanged(*this);
    return false;
}

bool SessionWindow::txtWzFadeOuttime_TextChange(fw::Control*, FormEvent&)
{
    wizardpanel::FadeTimeChanged(*this);
    return false;
}

// ---- pointer: cursor, help text and the segment-count hint ----

namespace {

// The status strip's segment-count hint: shown on entering a length field that holds text
// while no row is locked, cleared on leaving it under the same condition.
void Hint(fw::Control* field, const QString& message, QString& toolbarMsg, fw::Timer* toolbarTimer)
{
    if (!field || field->Property(QStringLiteral("Text")).toString().isEmpty()
        || !Globals::lstParamsChkd.isEmpty())
        return;
    toolbarMsg = message;
    if (toolbarTimer)
        toolbarTimer->SetMode(fw::Timer::ModeSingle);
}

QString CountMessage(const SessionWindowView& w)
{
    return wizardpanel::SegmentCountMessage(wizardpanel::SegmentCountHint(
        w.Text(QStringLiteral("txtWzSessLen")), w.Text(QStringLiteral("txtWzSegLen")),
        w.ControlProperty(QStringLiteral("bvlTimeSel"), -1, QStringLiteral("MenuValue")).toInt()));
}

} // namespace

#define WZ_SESSLEN_HELP                                                                        \
    "Set the length of a section or session up to 36000s or 600m or 10h. By selecting from the " \
    "menu to the right you can enter values in minutes or seconds.\nAn additional value "       \
    "'frozen' allows you to lock the current time of the session but still apply the Wizard "  \
    "settings to the segments."
#define WZ_SEGLEN_HELP                                                                         \
    "The segment length set in seconds up to 600s or 10m. A suggested value is placed when you " \
    "enter a value for session length to create a reasonable number of segments. Use the "     \
    "'vary' checkbox to generate segments of different lengths."

bool SessionWindow::txtWzSessLen_MouseEnter(fw::Control* control, FormEvent&)
{
    if (control)
        control->SetMouseCursor(fw::Cursor::IBeam);
    navigation::WriteHelp(QStringLiteral(WZ_SESSLEN_HELP));
    if (control)
        control->SetHelpTag(wizardpanel::SessLenToolTip(bvlTimeSel()->MenuValue()));
    Hint(control, CountMessage(*this), ToolbarMsg, ToolbarTimer());
    return false;
}

bool SessionWindow::txtWzSegLen_MouseEnter(fw::Control* control, FormEvent&)
{
    if (control)
        control->SetMouseCursor(fw::Cursor::IBeam);
    navigation::WriteHelp(QStringLiteral(WZ_SEGLEN_HELP));
    Hint(control, CountMessage(*this), ToolbarMsg, ToolbarTimer());
    return false;
}

bool SessionWindow::txtWzSessLen_MouseExit(fw::Control* control, FormEvent&)
{
    if (control)
        control->SetMouseCursor(fw::Cursor::Standard);
    Hint(control, QString(), ToolbarMsg, ToolbarTimer());
    return false;
}

bool SessionWindow::txtWzSegLen_MouseExit(fw::Control* control, FormEvent&)
{
    if (control)
        control->SetMouseCursor(fw::Cursor::Standard);
    Hint(control, QString(), ToolbarMsg, ToolbarTimer());
    return false;
}


