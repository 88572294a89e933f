/*
 * Keeps a JSON document as a tree of shared nodes and turns it into text and back. A JSONItem is a
 * handle on one node, so copies of it and items taken out with Child or ChildAt work on the same
 * data. Load lets Qt parse the text and converts the result through fromJson and entryOf, which
 * call each other for nested values; ToString walks the nodes with write. Value, Child and Remove
 * throw for an unknown name, while Lookup, HasName and IsChild answer without an exception.
 */
#include "framework_base/JSONItem.h"

#include "framework_base/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace fw {

// One object or array. An entry with a child set is a nested container and its scalar stays
// invalid; without a child the scalar holds the value, and an invalid one stands for null. Array
// entries leave the name empty.
struct JSONItem::Node {
    bool array = false;
    struct Entry {
        QString name;
        QVariant scalar;
        std::shared_ptr<Node> child;
    };
    QList<Entry> entries;

    int find(const QString& name) const
    {
        for (int i = 0; i < entries.size(); ++i)
            if (entries[i].name == name)
                return i;
        return -1;
    }
};

namespace {

using Node = JSONItem::Node;

std::shared_ptr<Node> fromJson(const QJsonValue& v);

Node::Entry entryOf(const QString& name, const QJsonValue& v)
{
    Node::Entry e;
    e.name = name;
    if (v.isObject() || v.isArray())
        e.child = fromJson(v);
    else if (v.isBool())
        e.scalar = v.toBool();
    else if (v.isDouble()) {
        // Whole numbers below 9e15 in size become qint64, so 3.0 is held and written as 3 while
        // 2.5 stays a double. The bound lies just under 2^53 (about 9.007e15), up to which a
        // double holds whole numbers exactly.
        const double x = v.toDouble();
        if (x == std::floor(x) && std::fabs(x) < 9e15)
            e.scalar = qint64(x);
        else
            e.scalar = x;
    } else if (v.isString())
        e.scalar = v.toString();
    // A JSON null matches no branch above and leaves the scalar invalid, which scalarText writes
    // as null again.
    return e;
}

std::shared_ptr<Node> fromJson(const QJsonValue& v)
{
    auto n = std::make_shared<Node>();
    if (v.isArray()) {
        n->array = true;
        for (const QJsonValue& x : v.toArray())
            n->entries << entryOf({}, x);
    } else {
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            n->entries << entryOf(it.key(), it.value());
        // Names in the order of their UTF-16 texts. Qt's own order depends on how a key was
        // stored (a key of escapes or replaced bytes sorts apart from the same key written
        // plainly), so an object written and read back could swap names; this order is the
        // same whichever way the text spelled them.
        std::stable_sort(n->entries.begin(), n->entries.end(),
                         [](const Node::Entry& a, const Node::Entry& b) { return a.name < b.name; });
    }
    return n;
}

QString quote(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        // A pair of surrogates is one character; a half of one alone (read from an escape) is
        // written as its escape again, since UTF-8 has no form for it.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            out += c;
            // Steps over the low half too, or the next round would take it for a lone one and
            // escape it.
            out += s.at(++i);
            continue;
        }
        if (c.isSurrogate()) {
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            continue;
        }
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString scalarText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QStringLiteral("null");
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return QStringLiteral("null");   // JSON has no infinity or NaN
        // The shortest text that still reads back as the same double, so 0.1 gives 0.1 and not a
        // long tail of digits.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    default:
        return quote(v.toString());
    }
}

// Appends the node to out and calls itself for nested containers, one depth further down. At depth
// 0 entries are indented by 2 spaces and the closing bracket by 0, at depth 1 by 4 and 2. An empty
// container comes out as {} or [] in both modes, without a line break inside.
void write(const Node& n, bool compact, int depth, QString& out)
{
    const QString nl = compact ? QString() : QStringLiteral("\n");
    const QString ind = compact ? QString() : QString(depth * 2 + 2, QLatin1Char(' '));
    const QString indEnd = compact ? QString() : QString(depth * 2, QLatin1Char(' '));
    out += n.array ? QLatin1Char('[') : QLatin1Char('{');
    if (!n.entries.isEmpty())
        out += nl;
    for (int i = 0; i < n.entries.size(); ++i) {
        const auto& e = n.entries[i];
        out += ind;
        if (!n.array)
            out += quote(e.name) + (compact ? QStringLiteral(":") : QStringLiteral(": "));
        if (e.child)
            write(*e.child, compact, depth + 1, out);
        else
            out += scalarText(e.scalar);
        if (i + 1 < n.entries.size())
            out += QLatin1Char(',');
        out += nl;
    }
    if (!n.entries.isEmpty())
        out += indEnd;
    out += n.array ? QLatin1Char(']') : QLatin1Char('}');
}

} // namespace

JSONItem::JSONItem() : d(std::make_shared<Node>()) {}
// Shares the given node instead of copying it, which is how Child and ChildAt hand out live parts
// of the tree.
JSONItem::JSONItem(std::shared_ptr<Node> n) : d(std::move(n)) {}
JSONItem::JSONItem(const QString& json) : d(std::make_shared<Node>()) { Load(json); }

JSONItem JSONItem::NewArray()
{
    JSONItem j;
    j.d->array = true;
    return j;
}

bool JSONItem::IsArray() const { return d->array; }
int JSONItem::Count() const { return int(d->entries.size()); }

void JSONItem::SetValue(const QString& name, const QVariant& value)
{
    if (d->array)
        throw JSONException(QStringLiteral("An array has no names"));
    // An existing name keeps its place in the order but gets a wholly new entry, so a scalar also
    // replaces a former child.
    const int i = d->find(name);
    Node::Entry e{name, value, nullptr};
    if (i >= 0)
        d->entries[i] = e;
    else
        d->entries << e;
}

void JSONItem::SetChild(const QString& name, const JSONItem& child)
{
    if (d->array)
        throw JSONException(QStringLiteral("An array has no names"));
    // Compares nodes, not handles, so a copy of this item is refused as well. An item holding
    // itself would send write into endless recursion.
    if (child.d == d)
        throw JSONException(QStringLiteral("An item cannot hold itself"));
    const int i = d->find(name);
    Node::Entry e{name, {}, child.d};
    if (i >= 0)
        d->entries[i] = e;
    else
        d->entries << e;
}

QVariant JSONItem::Value(const QString& name) const
{
    const int i = d->array ? -1 : d->find(name);
    if (i < 0)
        throw KeyNotFoundException(QStringLiteral("No JSON value \"%1\"").arg(name));
    return d->entries[i].scalar;
}

// The fallback is for missing names and for arrays. A name that holds a child gives an invalid
// QVariant, not the fallback.
QVariant JSONItem::Lookup(const QString& name, const QVariant& fallback) const
{
    const int i = d->array ? -1 : d->find(name);
    return i < 0 ? fallback : d->entries[i].scalar;
}

JSONItem JSONItem::Child(const QString& name) const
{
    const int i = d->array ? -1 : d->find(name);
    if (i < 0)
        throw KeyNotFoundException(QStringLiteral("No JSON value \"%1\"").arg(name));
    if (!d->entries[i].child)
        throw JSONException(QStringLiteral("\"%1\" is no object or array").arg(name));
    return JSONItem(d->entries[i].child);
}

bool JSONItem::HasName(const QString& name) const { return !d->array && d->find(name) >= 0; }

bool JSONItem::IsChild(const QString& name) const
{
    const int i = d->array ? -1 : d->find(name);
    return i >= 0 && d->entries[i].child;
}

QStringList JSONItem::Names() const
{
    QStringList n;
    if (!d->array)
        for (const auto& e : d->entries)
            n << e.name;
    return n;
}

void JSONItem::Remove(const QString& name)
{
    const int i = d->array ? -1 : d->find(name);
    if (i < 0)
        throw KeyNotFoundException(QStringLiteral("No JSON value \"%1\"").arg(name));
    d->entries.removeAt(i);
}

void JSONItem::Append(const QVariant& value)
{
    if (!d->array)
        throw JSONException(QStringLiteral("Append needs an array"));
    d->entries << Node::Entry{{}, value, nullptr};
}

void JSONItem::AppendChild(const JSONItem& child)
{
    if (!d->array)
        throw JSONException(QStringLiteral("Append needs an array"));
    if (child.d == d)
        throw JSONException(QStringLiteral("An item cannot hold itself"));
    d->entries << Node::Entry{{}, {}, child.d};
}

void JSONItem::Insert(int index, const QVariant& value)
{
    if (!d->array)
        throw JSONException(QStringLiteral("Insert needs an array"));
    // An index equal to the count is allowed and appends; ValueAt and RemoveAt need one below it.
    if (index < 0 || index > d->entries.size())
        throw OutOfBoundsException(QStringLiteral("JSON index %1").arg(index));
    d->entries.insert(index, Node::Entry{{}, value, nullptr});
}

QVariant JSONItem::ValueAt(int index) const
{
    if (index < 0 || index >= d->entries.size())
        throw OutOfBoundsException(QStringLiteral("JSON index %1").arg(index));
    return d->entries[index].scalar;
}

JSONItem JSONItem::ChildAt(int index) const
{
    if (index < 0 || index >= d->entries.size())
        throw OutOfBoundsException(QStringLiteral("JSON index %1").arg(index));
    if (!d->entries[index].child)
        throw JSONException(QStringLiteral("Element %1 is no object or array").arg(index));
    return JSONItem(d->entries[index].child);
}

void JSONItem::RemoveAt(int index)
{
    if (index < 0 || index >= d->entries.size())
        throw OutOfBoundsException(QStringLiteral("JSON index %1").arg(index));
    d->entries.removeAt(index);
}

void JSONItem::Load(const QString& json)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &err);
    // The text was parsed into a separate document, so bad text throws before the present content
    // is touched. The reported offset counts UTF-8 bytes, not characters.
    if (err.error != QJsonParseError::NoError || (!doc.isObject() && !doc.isArray()))
        throw JSONException(QStringLiteral("Invalid JSON at %1: %2").arg(err.offset).arg(err.errorString()));
    // Only the top node is overwritten. Items taken earlier from former children keep their old
    // nodes, which then lie outside this tree.
    auto n = fromJson(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
    *d = *n;   // in place, so holders of this item see the new content
}

QString JSONItem::ToString() const
{
    QString out;
    // Compact belongs to the handle, not to the node, so this item's setting rules the whole tree
    // and a child's own has no effect.
    write(*d, Compact, 0, out);
    return out;
}

} // namespace fw
