#pragma once
// A JSON object or array with the framework's reference semantics: a child item taken from
// a parent and changed is changed inside the parent too. Objects keep the order in which
// names were added (names read from text come in alphabetical order).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace fw {

class JSONItem {
public:
    JSONItem();                                  // an empty object
    explicit JSONItem(const QString& json);      // parses; JSONException on bad text
    static JSONItem NewArray();
    static JSONItem NewObject() { return JSONItem(); }

    bool IsArray() const;
    int Count() const;
    bool Compact = true;                         // ToString without line breaks and spaces

    // Objects.
    void SetValue(const QString& name, const QVariant& value);   // scalars; invalid = null
    void SetChild(const QString& name, const JSONItem& child);
    QVariant Value(const QString& name) const;   // KeyNotFoundException; a child gives invalid
    QVariant Lookup(const QString& name, const QVariant& fallback) const;
    JSONItem Child(const QString& name) const;   // JSONException when it is no object/array
    bool HasName(const QString& name) const;
    bool IsChild(const QString& name) const;
    QStringList Names() const;
    void Remove(const QString& name);

    // Arrays (0-based; OutOfBoundsException outside).
    void Append(const QVariant& value);
    void AppendChild(const JSONItem& child);
    void Insert(int index, const QVariant& value);
    QVariant ValueAt(int index) const;
    JSONItem ChildAt(int index) const;
    void RemoveAt(int index);

    void Load(const QString& json);              // replaces the content
    QString ToString() const;

    bool operator==(const JSONItem& o) const { return d == o.d; }

    struct Node;
private:
    explicit JSONItem(std::shared_ptr<Node> n);
    std::shared_ptr<Node> d;
};

} // namespace fw
