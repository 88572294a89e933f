/*
 * Gives the suffix and dialog filter of a file kind, and tests, strips or adds that suffix on
 * plain strings without touching the disk. Stripping and adding both decide through HasSuffix, so
 * they agree on what counts as a match.
 */
#include "formats/FileKinds.h"

namespace filekinds {

QString Suffix(Kind k)
{
    switch (k) {
    case OrvaneBasicSession: return QStringLiteral(".orl");
    case OrvaneInternalSession: return QStringLiteral(".orn");
    case MindWorkstationSession: return QStringLiteral(".mws");
    case Gnaural: return QStringLiteral(".gnaural");
    case Text: return QStringLiteral(".txt");
    }
    return {};
}

QStringList Filter(Kind k)
{
    switch (k) {
    case OrvaneBasicSession: return {QStringLiteral("orl (*.orl *.ORL *.Orl)")};
    case OrvaneInternalSession: return {QStringLiteral("orn (*.orn *.ORN *.Orn)")};
    case MindWorkstationSession: return {QStringLiteral("mws (*.mws)")};
    case Gnaural: return {QStringLiteral("gnaural (*.gnaural)")};
    case Text: return {QStringLiteral("text/plain (*.txt)")};
    }
    return {};
}

bool HasSuffix(const QString& name, Kind k)
{
    // The size test keeps a bare suffix from counting as a name: "a.ORL" passes, but ".orl" alone
    // does not, and WithSuffix would make it ".orl.orl".
    return name.endsWith(Suffix(k), Qt::CaseInsensitive) && name.size() > Suffix(k).size();
}

QString WithoutSuffix(const QString& name, Kind k)
{
    return HasSuffix(name, k) ? name.left(name.size() - Suffix(k).size()) : name;
}

QString WithSuffix(const QString& path, Kind k)
{
    return HasSuffix(path, k) ? path : path + Suffix(k);
}

} // namespace filekinds
