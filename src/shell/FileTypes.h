#pragma once
// The kinds of file the program reads, writes or accepts by drag and drop: the one table the
// file flows and the application share. Each is known by its name, which is what the open and
// save dialogs and the drop acceptance are given.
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
    // The type's own suffix: its first extension, ".orl".
    QString Suffix() const;
    // True when the name ends in the suffix (letter case ignored) with something before it.
    bool HasSuffix(const QString& name) const;
    // The name or path without the suffix when it has it, otherwise unchanged.
    QString WithoutSuffix(const QString& name) const;
    // The path with the suffix added when it lacks it.
    QString WithSuffix(const QString& path) const;
    // The suffix as the name writes it (".ORL"), or the type's own when the name lacks it.
    QString SuffixOf(const QString& name) const;
    // The existing file that is the path followed by one of the extensions, the type's own
    // first; empty when there is none.
    QString ExistingFile(const QString& pathWithoutSuffix) const;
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
const FileType& TextPlain();

// Every registered type in registration order (the three without accessors included).
const QList<FileType>& All();

} // namespace FileTypes1
