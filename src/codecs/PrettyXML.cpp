/*
 * Reads XML text into a tree of shared nodes, lets callers edit or copy it, and writes it back as
 * text. Parse builds the tree with a stack of open elements, and ToString walks it recursively.
 * Indent is a separate step between the two: it adds line breaks and tabs as ordinary text nodes,
 * which ToString then writes like other text.
 */
#include "codecs/PrettyXML.h"

#include <QXmlStreamReader>

namespace xmltree {

std::shared_ptr<Node> Node::MakeElement(const QString& name)
{
    auto n = std::make_shared<Node>();
    n->type = Element;
    n->name = name;
    return n;
}

std::shared_ptr<Node> Node::MakeText(const QString& text)
{
    auto n = std::make_shared<Node>();
    n->type = TextNode;
    n->value = text;
    return n;
}

void Node::SetAttribute(const QString& n, const QString& v)
{
    // A linear search keeps the list in document order, which a map would lose.
    for (auto& a : attributes)
        if (a.first == n) { a.second = v; return; }
    attributes.append({n, v});
}

QString Node::GetAttribute(const QString& n) const
{
    for (const auto& a : attributes)
        if (a.first == n) return a.second;
    return {};
}

QString Node::InnerText() const
{
    if (!children.isEmpty() && children.first()->type == TextNode)
        return children.first()->value;
    return {};
}

void Node::SetText(const QString& t)
{
    // Only a leading text node is replaced. Otherwise the new text goes in front, so child
    // elements stay and InnerText finds it.
    if (!children.isEmpty() && children.first()->type == TextNode)
        children.first()->value = t;
    else
        children.prepend(MakeText(t));
}

// A shallow copy has no children at all; a deep one shares no node with the original, so either
// can be edited alone.
std::shared_ptr<Node> Node::Clone(bool deep) const
{
    auto n = std::make_shared<Node>();
    n->type = type;
    n->name = name;
    n->value = value;
    n->attributes = attributes;
    if (deep)
        for (const auto& c : children) n->children << c->Clone(true);
    return n;
}

Reading<NodePtr> Parse(const QString& text)
{
    QXmlStreamReader r(text);
    QList<NodePtr> stack;
    NodePtr root;
    while (!r.atEnd()) {
        const auto tok = r.readNext();
        if (tok == QXmlStreamReader::StartElement) {
            auto n = Node::MakeElement(r.name().toString());
            for (const auto& a : r.attributes())
                n->attributes.append({a.qualifiedName().toString(), a.value().toString()});
            // The first element with nothing open becomes the root; later ones hang below the
            // innermost open element.
            if (!stack.isEmpty()) stack.last()->children << n;
            else if (!root) root = n;
            stack << n;
        } else if (tok == QXmlStreamReader::EndElement) {
            if (!stack.isEmpty()) stack.removeLast();
        } else if (tok == QXmlStreamReader::Characters) {
            // Dropping white space removes the old indentation, so Indent does not add its own on
            // top of it.
            if (!r.isWhitespace() && !stack.isEmpty())
                stack.last()->children << Node::MakeText(r.text().toString());
        } else if (tok == QXmlStreamReader::Comment) {
            if (!stack.isEmpty()) {
                auto c = std::make_shared<Node>();
                c->type = Node::Comment;
                c->value = r.text().toString();
                stack.last()->children << c;
            }
        } else if (tok == QXmlStreamReader::DTD) {
            // Raising an error ends the loop, because atEnd() is then true, and makes the check
            // below fail.
            r.raiseError(QStringLiteral("document type declarations are not accepted"));
        }
    }
    // An error discards the part of the tree already built, even when a root was found.
    if (r.hasError() || !root)
        return Reading<NodePtr>::Failure(r.hasError() ? r.errorString() : QStringLiteral("no root element"));
    return root;
}

namespace {

QString Escape(const QString& s, bool attribute)
{
    QString o;
    o.reserve(s.size());
    // Going character by character keeps the "&" of an inserted entity from being escaped again:
    // "a<b" becomes "a&lt;b".
    for (QChar c : s) {
        if (c == QLatin1Char('&')) o += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<')) o += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>')) o += QStringLiteral("&gt;");
        else if (attribute && c == QLatin1Char('"')) o += QStringLiteral("&quot;");
        else o += c;
    }
    return o;
}

void Write(const Node& n, QString& out)
{
    switch (n.type) {
    case Node::TextNode:
        out += Escape(n.value, false);
        return;
    case Node::Comment:
        out += QStringLiteral("<!--") + n.value + QStringLiteral("-->");
        return;
    case Node::Element:
        break;
    }
    out += QLatin1Char('<') + n.name;
    for (const auto& a : n.attributes)
        out += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + Escape(a.second, true)
               + QLatin1Char('"');
    if (n.children.isEmpty()) {
        out += QStringLiteral("/>");
        return;
    }
    out += QLatin1Char('>');
    for (const auto& c : n.children) Write(*c, out);
    out += QStringLiteral("</") + n.name + QLatin1Char('>');
}

} // namespace

QString ToString(const NodePtr& node)
{
    QString out;
    if (node) Write(*node, out);
    return out;
}

} // namespace xmltree

namespace PrettyXML {

// The depth is that of the node itself, 0 for a root. A root with children a and b gets newline
// and one tab before each, and a bare newline before its closing tag. Each call inserts fresh
// white space, so run it once per tree. Afterwards InnerText of an element that began with a child
// element returns that white space.
void Indent(const xmltree::NodePtr& node, int depth)
{
    if (!node) return;
    QString indent = QStringLiteral("\n");
    for (int i = 0; i < depth; ++i) indent += QLatin1Char('\t');
    bool hadElement = false;
    // From the last child to the first, so an insertion leaves the unvisited places alone.
    for (int i = node->ChildCount() - 1; i >= 0; --i) {
        const auto child = node->children[i];
        if (child->type != xmltree::Node::Element) continue;
        hadElement = true;
        Indent(child, depth + 1);
        node->children.insert(i, xmltree::Node::MakeText(indent + QLatin1Char('\t')));
    }
    // An element holding only text gets nothing added, so its text stays exactly as it was.
    if (hadElement)
        node->children.append(xmltree::Node::MakeText(indent));
}

} // namespace PrettyXML
