#pragma once
// Where the file dialogs start: the folder the caller gives when it exists, else the user's
// Documents folder, else the home folder; never the program's working folder.
#include <QString>
#include <QStringList>

namespace fw {

QString StartFolder(const QString& initialFolder);

namespace DialogScript {
// The folders the scripted file dialogs started in, one per dialog in order (cleared with
// the records).
const QStringList& StartFolders();
} // namespace DialogScript

} // namespace fw
