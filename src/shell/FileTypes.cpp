/*
 * Holds one table of file types and answers questions about names from each type's extension list.
 * The accessors and All return entries of that table, which is built at its first use, so they
 * work before _Initialize. That call is needed only to make the types known to fw::FolderItem.
 * Within a type the first extension is the one added to names, while Matches and ExistingFile try
 * the whole list.
 */
#include "shell/FileTypes.h"

#include "framework_base/FolderItem.h"

#include <QFileInfo>

QStringList FileType::ExtensionList() const
{
    // Keeps the order of the string, on which Suffix and ExistingFile depend, and drops empty
    // pieces, so a trailing ";" adds no extension that would match every name.
    return Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

QString FileType::DialogFilter() const
{
    QStringList globs;
    for (const QString& e : ExtensionList())
        globs << QLatin1Char('*') + e;
    return Name + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool FileType::Matches(const QString& fileName) const
{
    // Unlike HasSuffix, this accepts a name that is nothing but an extension, such as ".orl".
    for (const QString& e : ExtensionList())
        if (fileName.endsWith(e, Qt::CaseInsensitive))
            return true;
    return false;
}

QString FileType::Suffix() const
{
    const QStringList all = ExtensionList();
    return all.isEmpty() ? QString() : all.first();
}

bool FileType::HasSuffix(const QString& name) const
{
    const QString suffix = Suffix();
    // The size test refuses a bare ".orl", so WithoutSuffix never returns an empty name for it. A
    // type without extensions has no suffix and matches nothing here.
    return !suffix.isEmpty() && name.size() > suffix.size()
           && name.endsWith(suffix, Qt::CaseInsensitive);
}

QString FileType::WithoutSuffix(const QString& name) const
{
    // Cuts by length, so the case written does not matter: "Relax.ORL" has 9 characters, less 4
    // leaves "Relax".
    return HasSuffix(name) ? name.left(name.size() - Suffix().size()) : name;
}

QString FileType::WithSuffix(const QString& path) const
{
    // A suffix in another letter case counts as present: "a.ORL" stays as it is and "a" becomes
    // "a.orl".
    return HasSuffix(path) ? path : path + Suffix();
}

QString FileType::SuffixOf(const QString& name) const
{
    return HasSuffix(name) ? name.right(Suffix().size()) : Suffix();
}

QString FileType::ExistingFile(const QString& pathWithoutSuffix) const
{
    // The first hit in list order wins. Where the file system tells letter case apart, only the
    // spellings listed are found, which is why a type may list several.
    for (const QString& e : ExtensionList())
        if (QFileInfo::exists(pathWithoutSuffix + e))
            return pathWithoutSuffix + e;
    return {};
}

namespace FileTypes1 {

namespace {

// These are positions in the table below, so both must keep the same order; a row inserted in only
// one of them makes the later accessors return the wrong type.
enum Index { kOrn, kOrl, kTextHtml, kMws, kMp3, kZip, kWav, kOrp, kMacbinary, kText, kGnaural };

QList<FileType>& Table()
{
    // A static inside the function is built at the first call, so code running during start-up can
    // use it whatever the order of initialisation.
    static QList<FileType> types = {
        { QStringLiteral("orn"), QStringLiteral(".orn;.ORN;.Orn"), QStringLiteral("orn"), QStringLiteral("????") },
        { QStringLiteral("orl"), QStringLiteral(".orl;.ORL;.Orl"), QStringLiteral("orl"), QStringLiteral("????") },
        { QStringLiteral("text/html"), QStringLiteral(".htm;.html"), QStringLiteral("TEXT"), QStringLiteral("????") },
        { QStringLiteral("mws"), QStringLiteral(".mws"), QStringLiteral("mws"), QStringLiteral("????") },
        { QStringLiteral("audio/mp3"), QStringLiteral(".mp3;.swa"), QStringLiteral("Mp3 "), QString() },
        { QStringLiteral("application/zip"), QStringLiteral(".zip"), QStringLiteral("ZIP "), QString() },
        { QStringLiteral("audio/wav"), QStringLiteral(".wav"), QStringLiteral("wav"), QString() },
        { QStringLiteral("orp"), QStringLiteral(".orp"), QStringLiteral("orp"), QStringLiteral("????") },
        { QStringLiteral("application/macbinary"), QStringLiteral(".bin"), QString(), QString() },
        { QStringLiteral("text/plain"), QStringLiteral(".txt"), QStringLiteral("TEXT"), QStringLiteral("????") },
        { QStringLiteral("gnaural"), QStringLiteral(".gnaural"), QStringLiteral("gnaural"), QString() },
    };
    return types;
}

} // namespace

void _Initialize()
{
    // Registers in table order under each type's name, the same text that the conversion to
    // QString gives.
    for (const FileType& t : Table())
        fw::FolderItem::RegisterFileType(t.Name, t.ExtensionList());
}

const FileType& OrvaneInternalSession() { return Table()[kOrn]; }
const FileType& OrvaneBasicSession() { return Table()[kOrl]; }
const FileType& MindWorkstationSession() { return Table()[kMws]; }
const FileType& Mp3() { return Table()[kMp3]; }
const FileType& ApplicationZip() { return Table()[kZip]; }
const FileType& AudioWav() { return Table()[kWav]; }
const FileType& OrvaneWizardPreset() { return Table()[kOrp]; }
const FileType& Gnaural() { return Table()[kGnaural]; }
const FileType& TextPlain() { return Table()[kText]; }

// Also the way to reach rows that have no accessor, such as kTextHtml and kMacbinary.
const QList<FileType>& All()
{
    return Table();
}

} // namespace FileTypes1
