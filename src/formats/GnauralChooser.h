#pragma once
// Choosing one voice of a schedule with several: the row the user picked, -1 when none.
#include <QStringList>

int ChooseGnauralVoice(const QStringList& labels);
