#pragma once
// The kinds of file the session flows open and save, for the file dialogs' filters and for
// recognising a file by its suffix (letter case ignored, and only at the end of the name).
#include <QString>
#include <QStringList>

namespace filekinds {

enum Kind { OrvaneBasicSession, OrvaneInternalSession, MindWorkstationSession, Gnaural, Text };

QString Suffix(Kind k);                   // ".orl", ".orn", ".mws", ".gnaural", ".txt"
QStringList Filter(Kind k);               // e.g. "orl (*.orl *.ORL *.Orl)"
bool HasSuffix(const QString& name, Kind k);
// The name or path without the kind's suffix when it has it, otherwise unchanged.
QString WithoutSuffix(const QString& name, Kind k);
// The path with the kind's suffix added when it lacks it.
QString WithSuffix(const QString& path, Kind k);

} // namespace filekinds
