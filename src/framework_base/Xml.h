#pragma once
// An XML document as a tree of nodes that keeps what the program walks and writes: element
// attributes in their written order, text (whitespace included), comments, CDATA and
// processing instructions. Nodes are handles: copies refer to the same node. External
// entities are never fetched.
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

namespace fw {

enum XmlNodeType { XmlElementNode = 1, XmlTextNode = 3, XmlCDataNode = 4,
                   XmlProcessingInstructionNode = 7, XmlCommentNode = 8, XmlDocumentNode = 9 };

// LoadXml refuses a document whose elements nest deeper than this.
inline constexpr int kMaxXmlDepth = 256;

struct XmlNodeData;
class XmlDocument;

class XmlNode {
public:
    XmlNode() = default;                  // no node (IsNull)
    bool IsNull() const { return !d; }
    explicit operator bool() const { return bool(d); }

    int Type() const;                     // XmlNodeType
    QString Name() const;                 // element name, "#text", "#comment", ...
    // Text, comment and CDATA nodes: their text. Elements: the text of their text children.
    QString Value() const;
    void SetValue(const QString& v);      // on an element: replaces its children by one text

    XmlNode Parent() const;
    XmlNode FirstChild() const;
    XmlNode LastChild() const;
    XmlNode NextSibling() const;
    XmlNode PreviousSibling() const;
    int ChildCount() const;
    XmlNode Child(int index) const;       // 0-based; OutOfBoundsException outside
    XmlDocument OwnerDocument() const;

    // Attributes keep the order in which they were read or first set.
    QString GetAttribute(const QString& name) const;   // "" when absent
    bool HasAttribute(const QString& name) const;
    void SetAttribute(const QString& name, const QString& value);
    void RemoveAttribute(const QString& name);
    int AttributeCount() const;
    QString AttributeName(int index) const;
    QString AttributeValue(int index) const;

    // Moves child here (out of where it was) as the last child; returns it.
    XmlNode AppendChild(const XmlNode& child);
    // Inserts newChild before refChild (a child of this node); a null ref appends.
    XmlNode Insert(const XmlNode& newChild, const XmlNode& refChild);
    void RemoveChild(const XmlNode& child);
    // A new element named name, appended as the last child.
    XmlNode AppendElement(const QString& name);
    XmlNode Clone(bool deep = true) const;   // a detached copy, same owner document

    QString ToString() const;             // this node and everything below it

    bool operator==(const XmlNode& o) const { return d == o.d; }
    bool operator!=(const XmlNode& o) const { return d != o.d; }

private:
    friend class XmlDocument;
    explicit XmlNode(std::shared_ptr<XmlNodeData> n) : d(std::move(n)) {}
    std::shared_ptr<XmlNodeData> d;
};

class XmlDocument {
public:
    XmlDocument();                                // empty
    explicit XmlDocument(const QString& xml);     // LoadXml

    // Replaces the content; XmlException (with line and column) on malformed text.
    void LoadXml(const QString& xml);
    XmlNode DocumentElement() const;              // the root element, null when none
    XmlNode Root() const { return XmlNode(d); }   // the document node itself
    XmlNode AppendChild(const XmlNode& child);    // e.g. the root element

    XmlNode CreateElement(const QString& name);
    XmlNode CreateTextNode(const QString& text);
    XmlNode CreateComment(const QString& text);
    XmlNode CreateCDataSection(const QString& text);

    // The declaration line and the document's nodes, written as they are.
    QString ToString() const;

    bool operator==(const XmlDocument& o) const { return d == o.d; }

private:
    friend class XmlNode;
    explicit XmlDocument(std::shared_ptr<XmlNodeData> n) : d(std::move(n)) {}
    std::shared_ptr<XmlNodeData> d;
};

} // namespace fw
