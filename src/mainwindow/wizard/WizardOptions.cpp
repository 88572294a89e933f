// The Wizard page's option boxes: the parked fade, vary and pattern controls that the mirror
// canvases paint (their painting and press bands are in form/SessionWindowMirrors.cpp), the
// pattern mirroring while "Sync Light and Sound Alignment" is on, and their help texts.
// Every change of a parked value repaints its canvas, so whatever set it (a press, Clear
// Values, a loaded preset) shows at once.
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "mainwindow/wizard/WizardPanel.h"

namespace wizardpanel {

namespace {

bool Get(const SessionWindowView& w, const char* c, int i = -1)
{
    return w.ControlProperty(QString::fromLatin1(c), i, QStringLiteral("Value")).toBool();
}

void Set(SessionWindowView& w, const char* c, int i, bool v)
{
    w.SetControlProperty(QString::fromLatin1(c), i, QStringLiteral("Value"), v);
}

void Repaint(SessionWindowView& w, const char* canvas) { w.RefreshControl(QString::fromLatin1(canvas)); }

} // namespace

// A pattern button turned on (the framework raises the change only for the button that
// comes on; its partners go off with it). With sync on the other group's button of the same
// index follows, and both canvases show the pair.
void PatternChanged(SessionWindowView& w, bool light, int index)
{
    const char* own = light ? "rdLightPhase" : "rdSndPhase";
    const char* other = light ? "rdSndPhase" : "rdLightPhase";
    if (index < 0 || index > 2)
        return;
    if (!Get(w, "chkSyncLightSnd")) {
        Repaint(w, light ? "Canvas14" : "Canvas13");
        return;
    }
    const bool v = Get(w, own, index);
    if (Get(w, other, index) != v)
        Set(w, other, index, v);   // its own change finds this group already equal
    Repaint(w, "Canvas14");
    Repaint(w, "Canvas13");
}

// Turning sync on or off copies the LED pattern onto the sound pattern.
void SyncChanged(SessionWindowView& w)
{
    for (int i = 0; i < 3; ++i)
        Set(w, "rdSndPhase", i, Get(w, "rdLightPhase", i));
    Repaint(w, "Canvas13");
}

} // namespace wizardpanel

bool SessionWindow::rdLightPhase_Action(fw::Control* control, FormEvent&)
{
    if (control)
        wizardpanel::PatternChanged(*this, true, control->Index());
    return false;
}

bool SessionWindow::rdSndPhase_Action(fw::Control* control, FormEvent&)
{
    if (control)
        wizardpanel::PatternChanged(*this, false, control->Index());
    return false;
}

bool SessionWindow::chkSyncLightSnd_Action(fw::Control*, FormEvent&)
{
    wizardpanel::SyncChanged(*this);
    return false;
}

bool SessionWindow::chkWzFadeIn_Action(fw::Control*, FormEvent&)
{
    RefreshControl(QStringLiteral("Canvas11"));
    return false;
}

bool SessionWindow::chkWzFadeOut_Action(fw::Control*, FormEvent&)
{
    RefreshControl(QStringLiteral("Canvas20"));
    return false;
}

bool SessionWindow::chkWzVary_Action(fw::Control*, FormEvent&)
{
    RefreshControl(QStringLiteral("Canvas15"));
    return false;
}

