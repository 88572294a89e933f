// The follow timers: the range fields and the mood slider follow a typed primary frequency.
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/wizard/WizardFollow.h"
#include "mainwindow/wizard/WizardPanel.h"

namespace wizardpanel {

namespace {

void Set(SessionWindowView& w, const char* c, const QVariant& v)
{
    w.SetControlProperty(QString::fromLatin1(c), -1, QStringLiteral("Value"), v);
}

void ApplyFollow(SessionWindowView& w, const FollowWrites& f, const char* high, const char* low)
{
    if (f.high)
        Write(w, high, *f.high);
    if (f.low)
        Write(w, low, *f.low);
}

} // namespace

void FollowLight(SessionWindowView& w)
{
    const auto t = [&w](const char* c) { return w.Text(QString::fromLatin1(c)); };
    const FollowWrites f = LightFollow(t("txtWzFreq"), t("txtWzFreqHi"), t("txtWzFreqLo"));
    // The high is written first, so the low field's own rule sees the new high.
    ApplyFollow(w, f, "txtWzFreqHi", "txtWzFreqLo");
    if (f.mood) {
        MoodSetByCode byCode;
        Set(w, "sldMood", *f.mood);
    }
}

void FollowSound(SessionWindowView& w)
{
    const auto t = [&w](const char* c) { return w.Text(QString::fromLatin1(c)); };
    ApplyFollow(w, SoundFollow(t("txtWzSndFreq"), t("txtWzSndFreqHi"), t("txtWzSndFreqLo")),
                "txtWzSndFreqHi", "txtWzSndFreqLo");
}

} // namespace wizardpanel

bool SessionWindow::WzFreqTimer_Action(fw::Control*, FormEvent&)
{
    wizardpanel::FollowLight(*this);
    return false;
}

bool SessionWindow::WzSndTimer_Action(fw::Control*, FormEvent&)
{
    wizardpanel::FollowSound(*this);
    return false;
}
