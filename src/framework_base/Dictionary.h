#pragma once
// Key-value store with the framework's rules: text keys compare without regard to case,
// entries keep the order in which they were added, and reading a missing key raises
// KeyNotFoundException.
#include <QHash>
#include <QList>
#include <QVariant>

namespace fw {

class Dictionary {
public:
    QVariant Value(const QVariant& key) const;                 // KeyNotFoundException
    void SetValue(const QVariant& key, const QVariant& value);
    QVariant Lookup(const QVariant& key, const QVariant& fallback) const;
    bool HasKey(const QVariant& key) const;
    void Remove(const QVariant& key);                         // KeyNotFoundException
    int Count() const { return int(mKeys.size()); }
    QVariant Key(int index) const;                            // OutOfBoundsException
    QList<QVariant> Keys() const { return mKeys; }
    QList<QVariant> Values() const { return mValues; }
    void Clear();

private:
    static QString norm(const QVariant& key);
    QList<QVariant> mKeys;
    QList<QVariant> mValues;
    QHash<QString, int> mIndex;
};

} // namespace fw
