#pragma once
// The kinds of file the program reads, writes or accepts by drag and drop. Each is known by
// its name, which is what the open and save dialogs and the drop acceptance are given.
#include <QString>
#include <QStringList>

struct FileType {
    QString Name;
    QString Extensions;   // each with its leading ".", separated by ";"
    QString MacType;
    QString MacCreator;

    QStringList ExtensionList() const;   // ".orl", ".ORL", ".Orl"
    // A file dialog filter: "orl (*.orl *.ORL *.Orl)".
    QString DialogFilter() const;
    // True when the file name ends in one of the extensions (letter case ignored).
    bool Matches(const QString& fileName) const;
    operator QString() const { return Name; }
};

namespace FileTypes1 {

// Creates and registers all eleven types (once, at start-up; again is harmless).
void _Initialize();

const FileType& OrvaneInternalSession();
const FileType& OrvaneBasicSession();
const FileType& MindWorkstationSession();
const FileType& Mp3();
const FileType& ApplicationZip();
const FileType& AudioWav();
const FileType& OrvaneWizardPreset();
const FileType& Gnaural();

// Every registered type in registration order (the three without accessors included).
const QList<FileType>& All();

} // namespace FileTypes1
