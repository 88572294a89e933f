// The random session generator is not part of this build yet; until it is, its two entry
// points say so plainly instead of leaving the session half-built.
#include "model/Session.h"

#include "platform/framework/core/Dialogs.h"

void Session::Wizard(const QList<double>& times, bool fresh)
{
    Q_UNUSED(times);
    Q_UNUSED(fresh);
    fw::MsgBox(QStringLiteral("The session wizard is not available yet."));
}

void Session::WizardAppend()
{
    fw::MsgBox(QStringLiteral("The session wizard is not available yet."));
}
