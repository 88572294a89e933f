#include "formats/GnauralChooser.h"

#include "platform/framework/core/Dialogs.h"

int ChooseGnauralVoice(const QStringList& labels)
{
    // Until the voice window exists, the choice cannot be made.
    fw::MsgBox(QStringLiteral("There are %1 audio voices in the selected schedule. Choosing "
                              "one of them is not available yet.").arg(labels.size()));
    return -1;
}
