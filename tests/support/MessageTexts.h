#pragma once
// The texts of the message boxes the dialog script has recorded, in order.
#include "framework_base/DialogScript.h"

#include <QStringList>

namespace testsupport {

inline QStringList MessageTexts()
{
    QStringList texts;
    for (const fw::DialogRecord& r : fw::DialogScript::Records())
        if (r.kind == QLatin1String("MsgBox"))
            texts << r.text;
    return texts;
}

} // namespace testsupport
