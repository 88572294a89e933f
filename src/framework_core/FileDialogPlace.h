#pragma once
// File dialogs that open at a place of their own rather than where the platform puts them:
// (left, top) is measured from the top left corner of the usable area of the screen the
// dialog opens on, and the dialog is kept wholly on that screen.
#include "framework_core/Dialogs.h"

#include <QList>
#include <QPoint>

namespace fw {

QStringList GetOpenFilesAt(const FileDialogOptions& o, int left, int top);
QString SelectFolderAt(const FileDialogOptions& o, int left, int top);
// The dialog of either, set up but not shown ("OpenMany" or "Folder"); the caller owns it.
QFileDialog* MakeFileDialogAt(const QString& kind, const FileDialogOptions& o, int left, int top,
                              QWidget* parent = nullptr);

namespace DialogScript {
// The places asked for by the scripted file dialogs, one per file dialog in order, (-1, -1)
// for a dialog the platform places (cleared with the records).
const QList<QPoint>& FileDialogPlaces();
} // namespace DialogScript

} // namespace fw
