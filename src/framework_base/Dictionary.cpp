/*
 * Stores keys and values in two lists that run in step, in the order of adding, with a hash from
 * each normalised key to its position in them. Reads go through norm and the hash to the value
 * list. Every change must keep all three in agreement.
 */
#include "framework_base/Dictionary.h"

#include "framework_base/Exceptions.h"

namespace fw {

// The type prefix keeps keys of different types apart: text "1" becomes "s:1" and the int 1
// becomes "int:1".
QString Dictionary::norm(const QVariant& key)
{
    if (key.typeId() == QMetaType::QString)
        return QStringLiteral("s:") + key.toString().toLower();
    return QString::fromLatin1(key.typeName()) + QLatin1Char(':') + key.toString();
}

QVariant Dictionary::Value(const QVariant& key) const
{
    const auto it = mIndex.constFind(norm(key));
    if (it == mIndex.constEnd())
        throw KeyNotFoundException(QStringLiteral("Key \"%1\" not found").arg(key.toString()));
    return mValues[*it];
}

void Dictionary::SetValue(const QVariant& key, const QVariant& value)
{
    const QString n = norm(key);
    const auto it = mIndex.constFind(n);
    if (it != mIndex.constEnd()) {
        // Only the value changes: the entry keeps its place and the spelling of its first key, so
        // "ABC" set after "abc" is still listed as "abc".
        mValues[*it] = value;
        return;
    }
    // The size before the append is the position the new entry will have.
    mIndex.insert(n, int(mKeys.size()));
    mKeys.append(key);
    mValues.append(value);
}

QVariant Dictionary::Lookup(const QVariant& key, const QVariant& fallback) const
{
    const auto it = mIndex.constFind(norm(key));
    return it == mIndex.constEnd() ? fallback : mValues[*it];
}

bool Dictionary::HasKey(const QVariant& key) const { return mIndex.contains(norm(key)); }

void Dictionary::Remove(const QVariant& key)
{
    const auto it = mIndex.constFind(norm(key));
    if (it == mIndex.constEnd())
        throw KeyNotFoundException(QStringLiteral("Key \"%1\" not found").arg(key.toString()));
    const int i = *it;
    mKeys.removeAt(i);
    mValues.removeAt(i);
    // Entries after the removed one have moved down by one, so the whole index is rebuilt; removal
    // takes time in proportion to the entry count.
    mIndex.clear();
    for (int k = 0; k < mKeys.size(); ++k)
        mIndex.insert(norm(mKeys[k]), k);
}

QVariant Dictionary::Key(int index) const
{
    if (index < 0 || index >= mKeys.size())
        throw OutOfBoundsException(QStringLiteral("Key index %1 of %2").arg(index).arg(mKeys.size()));
    return mKeys[index];
}

void Dictionary::Clear()
{
    mKeys.clear();
    mValues.clear();
    mIndex.clear();
}

} // namespace fw
