#pragma once
// A small ordered XML element tree for the exports that must keep the attribute order of a
// template, with the indentation that puts one element a line, tab-indented by depth.
#include "codecs/Reading.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace xmltree {

struct Node {
    enum Type { Element = 1, TextNode = 3, Comment = 8 };
    Type type = Element;
    QString name;                               // elements
    QString value;                              // text and comments
    QList<QPair<QString, QString>> attributes;  // in document order
    QList<std::shared_ptr<Node>> children;

    static std::shared_ptr<Node> MakeElement(const QString& name);
    static std::shared_ptr<Node> MakeText(const QString& text);

    std::shared_ptr<Node> Child(int i) const { return children.value(i); }
    int ChildCount() const { return int(children.size()); }
    // Sets an attribute, keeping its place when it exists and appending it otherwise.
    void SetAttribute(const QString& n, const QString& v);
    QString GetAttribute(const QString& n) const;
    // The element's text: the value of its first child when that is text.
    QString InnerText() const;
    void SetText(const QString& t);
    // A copy of the element with its attributes; children are copied too when deep.
    std::shared_ptr<Node> Clone(bool deep) const;
};
using NodePtr = std::shared_ptr<Node>;

// Parses a document, dropping text that is only white space: the root element, or nothing with
// the parser's message. Document type declarations are refused.
Reading<NodePtr> Parse(const QString& text);

// The serialised element: no XML declaration, empty elements as self-closing tags,
// attributes in double quotes.
QString ToString(const NodePtr& node);

} // namespace xmltree

namespace PrettyXML {
// Adds whitespace text nodes below the element so each element child starts on its own line,
// indented with one tab more than its parent; the closing tag gets a line of its own.
void Indent(const xmltree::NodePtr& node, int depth);
}
