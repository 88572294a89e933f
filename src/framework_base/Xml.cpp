/*
 * Keeps an XML document as a tree of shared nodes that can be parsed from text, walked, edited and
 * written back. XmlNode and XmlDocument are light handles holding a shared pointer to an
 * XmlNodeData, so copies of a handle see the same node, and using an XmlNode that holds none
 * throws NilObjectException. Parents own their children through strong pointers, while the links
 * up to the parent and the document are weak. LoadXml builds a tree from reader tokens and then
 * moves it under the existing document node. Moves and insertions go through Insert, which
 * detaches a node from its old place first, and output goes through the recursive write.
 */
#include "framework_base/Xml.h"

#include "framework_base/Exceptions.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

namespace fw {

// One node of any kind; type decides which of the other fields carry meaning. A node lives as long
// as its parent's children list or some handle holds it.
struct XmlNodeData : std::enable_shared_from_this<XmlNodeData> {
    int type = XmlElementNode;
    // The qualified name of an element or the target of a processing instruction; empty for text,
    // CDATA, comment and document nodes, whose fixed names XmlNode::Name supplies.
    QString name;
    // The content of text, CDATA, comment and processing instruction nodes. An element's text is
    // held in child nodes instead.
    QString value;
    // Kept in order, since write and the index-based accessors follow it. Namespace declarations
    // read by LoadXml are stored here as ordinary attributes.
    QList<QPair<QString, QString>> attributes;
    std::vector<std::shared_ptr<XmlNodeData>> children;
    // Weak, because a strong link up together with the strong link down would form a cycle that is
    // never freed. A handle to a child therefore does not keep its parent alive.
    std::weak_ptr<XmlNodeData> parent;
    std::weak_ptr<XmlNodeData> owner;   // the document node

    // Found by a linear search on identity, so a sibling step costs time in proportion to the
    // number of children. Gives -1 for a node without a living parent.
    int indexInParent() const
    {
        auto p = parent.lock();
        if (!p)
            return -1;
        for (size_t i = 0; i < p->children.size(); ++i)
            if (p->children[i].get() == this)
                return int(i);
        return -1;
    }
};

namespace {

// The new node has no parent yet; whoever places it in a children list must set parent as well. A
// null owner is accepted and leaves the node without a document.
std::shared_ptr<XmlNodeData> makeNode(int type, const QString& name, const QString& value,
                                      const std::shared_ptr<XmlNodeData>& owner)
{
    auto n = std::make_shared<XmlNodeData>();
    n->type = type;
    n->name = name;
    n->value = value;
    n->owner = owner;
    return n;
}

// Takes the node out of its parent's list and clears its parent link; does nothing for a node
// without a parent. The caller must pass a pointer of its own, not the entry inside the children
// list: the erase overwrites or destroys that entry, and n is still used afterwards.
void detach(const std::shared_ptr<XmlNodeData>& n)
{
    auto p = n->parent.lock();
    if (!p)
        return;
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), n), c.end());
    n->parent.reset();
}

// Walks up from n to the top. Insert uses it to refuse a move that would close the tree into a
// loop, on which write and cloneNode would recurse without end.
bool isAncestorOrSelf(const XmlNodeData* maybeAncestor, std::shared_ptr<XmlNodeData> n)
{
    while (n) {
        if (n.get() == maybeAncestor)
            return true;
        n = n->parent.lock();
    }
    return false;
}

QString escapeText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        if (c == QLatin1Char('&')) out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<')) out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>')) out += QStringLiteral("&gt;");
        // A carriage return written as it is comes back as a line feed (a reader turns every
        // line end into one), so it is written as a reference.
        else if (c == QLatin1Char('\r')) out += QStringLiteral("&#13;");
        else out += c;
    }
    return out;
}

// The text escapes must come first: done last, they would turn the "&" of a fresh "&quot;" into
// "&amp;quot;". Line feeds and tabs are written as references because a reader turns the plain
// characters in an attribute into blanks. For example, a<b" becomes a&lt;b&quot;.
QString escapeAttr(const QString& s)
{
    QString out = escapeText(s);
    out.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    out.replace(QLatin1Char('\n'), QStringLiteral("&#10;"));
    out.replace(QLatin1Char('\r'), QStringLiteral("&#13;"));
    out.replace(QLatin1Char('\t'), QStringLiteral("&#9;"));
    return out;
}

// Appends the node and everything below it to out, adding no indentation or line breaks. It
// recurses once per level, so the stack it needs grows with the depth of the tree.
void write(const XmlNodeData& n, QString& out)
{
    switch (n.type) {
    case XmlTextNode:
        out += escapeText(n.value);
        return;
    case XmlCDataNode:
        out += QStringLiteral("<![CDATA[") + n.value + QStringLiteral("]]>");
        return;
    case XmlCommentNode:
        out += QStringLiteral("<!--") + n.value + QStringLiteral("-->");
        return;
    case XmlProcessingInstructionNode:
        out += QStringLiteral("<?") + n.name + (n.value.isEmpty() ? QString() : QStringLiteral(" ") + n.value) + QStringLiteral("?>");
        return;
    // No XML declaration here; XmlDocument::ToString puts it in front.
    case XmlDocumentNode:
        for (const auto& c : n.children)
            write(*c, out);
        return;
    default:
        break;
    }
    out += QLatin1Char('<') + n.name;
    for (const auto& a : n.attributes)
        out += QLatin1Char(' ') + a.first + QStringLiteral("=\"") + escapeAttr(a.second) + QLatin1Char('"');
    // Only an element with no child nodes takes the short form. One holding an empty text node is
    // written as <a></a>.
    if (n.children.empty()) {
        out += QStringLiteral("/>");
        return;
    }
    out += QLatin1Char('>');
    for (const auto& c : n.children)
        write(*c, out);
    out += QStringLiteral("</") + n.name + QLatin1Char('>');
}

// The copy has no parent but keeps the owner of the original. A shallow copy still takes the
// attributes and leaves out all children, an element's text among them.
std::shared_ptr<XmlNodeData> cloneNode(const XmlNodeData& n, bool deep)
{
    auto c = std::make_shared<XmlNodeData>();
    c->type = n.type;
    c->name = n.name;
    c->value = n.value;
    c->attributes = n.attributes;
    c->owner = n.owner;
    if (deep)
        for (const auto& ch : n.children) {
            auto cc = cloneNode(*ch, true);
            cc->parent = c;
            c->children.push_back(cc);
        }
    return c;
}

} // namespace

// ---- XmlNode ----

#define FW_NEED_NODE() \
    if (!d) throw NilObjectException(QStringLiteral("The XML node is nil"))

int XmlNode::Type() const { FW_NEED_NODE(); return d->type; }

QString XmlNode::Name() const
{
    FW_NEED_NODE();
    switch (d->type) {
    case XmlTextNode: return QStringLiteral("#text");
    case XmlCDataNode: return QStringLiteral("#cdata-section");
    case XmlCommentNode: return QStringLiteral("#comment");
    case XmlDocumentNode: return QStringLiteral("#document");
    default: return d->name;
    }
}

QString XmlNode::Value() const
{
    FW_NEED_NODE();
    if (d->type != XmlElementNode && d->type != XmlDocumentNode)
        return d->value;
    // Joins only the direct text and CDATA children, not the text of nested elements:
    // <a>x<b>y</b>z</a> gives "xz" for a.
    QString s;
    for (const auto& c : d->children)
        if (c->type == XmlTextNode || c->type == XmlCDataNode)
            s += c->value;
    return s;
}

void XmlNode::SetValue(const QString& v)
{
    FW_NEED_NODE();
    if (d->type != XmlElementNode) {
        d->value = v;
        return;
    }
    // Handles may keep the old children alive, so their parent links are cleared; otherwise Parent
    // would still name this element.
    for (auto& c : d->children)
        c->parent.reset();
    d->children.clear();
    // All former children, elements included, give way to this single text node, which is created
    // even when v is empty.
    auto t = makeNode(XmlTextNode, {}, v, d->owner.lock());
    t->parent = d;
    d->children.push_back(t);
}

// A nil handle for a node at the top, and also when the parent has been freed while this handle
// kept the child.
XmlNode XmlNode::Parent() const
{
    FW_NEED_NODE();
    auto p = d->parent.lock();
    return p ? XmlNode(p) : XmlNode();
}

XmlNode XmlNode::FirstChild() const
{
    FW_NEED_NODE();
    return d->children.empty() ? XmlNode() : XmlNode(d->children.front());
}

XmlNode XmlNode::LastChild() const
{
    FW_NEED_NODE();
    return d->children.empty() ? XmlNode() : XmlNode(d->children.back());
}

XmlNode XmlNode::NextSibling() const
{
    FW_NEED_NODE();
    auto p = d->parent.lock();
    const int i = d->indexInParent();
    // Covers a node without a parent (i is -1) as well as the last child; both give a nil handle,
    // which ends a sibling loop.
    if (!p || i < 0 || i + 1 >= int(p->children.size()))
        return {};
    return XmlNode(p->children[size_t(i + 1)]);
}

XmlNode XmlNode::PreviousSibling() const
{
    FW_NEED_NODE();
    auto p = d->parent.lock();
    const int i = d->indexInParent();
    if (!p || i <= 0)
        return {};
    return XmlNode(p->children[size_t(i - 1)]);
}

int XmlNode::ChildCount() const { FW_NEED_NODE(); return int(d->children.size()); }

XmlNode XmlNode::Child(int index) const
{
    FW_NEED_NODE();
    if (index < 0 || index >= int(d->children.size()))
        throw OutOfBoundsException(QStringLiteral("Child %1 of %2").arg(index).arg(d->children.size()));
    return XmlNode(d->children[size_t(index)]);
}

// The owner link is weak, so a node handle that outlives its document gets an exception here
// instead of a document.
XmlDocument XmlNode::OwnerDocument() const
{
    FW_NEED_NODE();
    auto o = d->owner.lock();
    if (!o)
        throw NilObjectException(QStringLiteral("The node's document is gone"));
    return XmlDocument(o);
}

// A missing attribute reads the same as an empty one; HasAttribute tells them apart. Names are
// compared with regard to case and with their prefix.
QString XmlNode::GetAttribute(const QString& name) const
{
    FW_NEED_NODE();
    for (const auto& a : d->attributes)
        if (a.first == name)
            return a.second;
    return {};
}

bool XmlNode::HasAttribute(const QString& name) const
{
    FW_NEED_NODE();
    for (const auto& a : d->attributes)
        if (a.first == name)
            return true;
    return false;
}

void XmlNode::SetAttribute(const QString& name, const QString& value)
{
    FW_NEED_NODE();
    if (d->type != XmlElementNode)
        throw XmlException(QStringLiteral("Only elements have attributes"));
    // An existing attribute keeps its position, so changing a value does not reorder the output; a
    // new one goes to the end.
    for (auto& a : d->attributes)
        if (a.first == name) {
            a.second = value;
            return;
        }
    d->attributes.append({name, value});
}

// Removing an attribute that is not there is silently accepted.
void XmlNode::RemoveAttribute(const QString& name)
{
    FW_NEED_NODE();
    for (int i = 0; i < d->attributes.size(); ++i)
        if (d->attributes[i].first == name) {
            d->attributes.removeAt(i);
            return;
        }
}

int XmlNode::AttributeCount() const { FW_NEED_NODE(); return int(d->attributes.size()); }

QString XmlNode::AttributeName(int index) const
{
    FW_NEED_NODE();
    if (index < 0 || index >= d->attributes.size())
        throw OutOfBoundsException(QStringLiteral("Attribute %1").arg(index));
    return d->attributes[index].first;
}

QString XmlNode::AttributeValue(int index) const
{
    FW_NEED_NODE();
    if (index < 0 || index >= d->attributes.size())
        throw OutOfBoundsException(QStringLiteral("Attribute %1").arg(index));
    return d->attributes[index].second;
}

XmlNode XmlNode::AppendChild(const XmlNode& child) { return Insert(child, XmlNode()); }

// Puts newChild before refChild, or at the end when refChild is nil. A node that already sits
// elsewhere is moved, not copied. All checks come before the first change, so a refused call
// leaves the tree as it was.
XmlNode XmlNode::Insert(const XmlNode& newChild, const XmlNode& refChild)
{
    FW_NEED_NODE();
    if (!newChild.d)
        throw NilObjectException(QStringLiteral("No node to insert"));
    if (d->type != XmlElementNode && d->type != XmlDocumentNode)
        throw XmlException(QStringLiteral("Only elements hold children"));
    if (newChild.d->type == XmlDocumentNode || isAncestorOrSelf(newChild.d.get(), d))
        throw XmlException(QStringLiteral("A node cannot hold itself or its ancestors"));
    if (refChild.d && refChild.d->parent.lock() != d)
        throw XmlException(QStringLiteral("The reference node is not a child here"));
    // Inserting a node before itself changes nothing. Without this return, detach would remove the
    // reference too and the node would end up last.
    if (refChild.d == newChild.d)
        return newChild;
    // Detaching must precede the search for the position: erasing shifts the entries and
    // invalidates iterators when both nodes share this parent. With children a, b, c, inserting a
    // before c first leaves b, c, then finds c at index 1 and gives b, a, c.
    detach(newChild.d);
    auto& c = d->children;
    auto at = refChild.d ? std::find(c.begin(), c.end(), refChild.d) : c.end();
    c.insert(at, newChild.d);
    newChild.d->parent = d;
    // The document node is its own children's owner, as its own owner link is empty. If this node
    // has no living document, the child keeps the owner it had.
    if (auto o = d->type == XmlDocumentNode ? d : d->owner.lock())
        newChild.d->owner = o;
    return newChild;
}

void XmlNode::RemoveChild(const XmlNode& child)
{
    FW_NEED_NODE();
    if (!child.d || child.d->parent.lock() != d)
        throw XmlException(QStringLiteral("Not a child of this node"));
    // The node keeps its owner and lives on through the caller's handle, so it can be inserted
    // again.
    detach(child.d);
}

XmlNode XmlNode::AppendElement(const QString& name)
{
    FW_NEED_NODE();
    auto owner = d->type == XmlDocumentNode ? d : d->owner.lock();
    return AppendChild(XmlNode(makeNode(XmlElementNode, name, {}, owner)));
}

XmlNode XmlNode::Clone(bool deep) const
{
    FW_NEED_NODE();
    return XmlNode(cloneNode(*d, deep));
}

QString XmlNode::ToString() const
{
    FW_NEED_NODE();
    QString out;
    write(*d, out);
    return out;
}

// ---- XmlDocument ----

XmlDocument::XmlDocument() : d(makeNode(XmlDocumentNode, {}, {}, nullptr)) {}
XmlDocument::XmlDocument(const QString& xml) : XmlDocument() { LoadXml(xml); }

void XmlDocument::LoadXml(const QString& xml)
{
    // Parsed into a separate document node, so that an exception on the way leaves the present
    // content untouched.
    auto doc = makeNode(XmlDocumentNode, {}, {}, nullptr);
    QXmlStreamReader r(xml);
    std::shared_ptr<XmlNodeData> cur = doc;
    int depth = 0;   // elements open at the reader's position
    // Hangs a node under the element currently open, or under the document at top level.
    auto add = [&](const std::shared_ptr<XmlNodeData>& n) {
        n->parent = cur;
        n->owner = doc;
        cur->children.push_back(n);
    };
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Real documents nest a few levels; a deeper one is refused before its nodes are
            // built, so that writing, copying and freeing the tree stay within the stack.
            if (++depth > kMaxXmlDepth)
                throw XmlException(QStringLiteral("Elements nested deeper than %1 levels at line %2")
                                       .arg(kMaxXmlDepth).arg(r.lineNumber()));
            auto e = makeNode(XmlElementNode, r.qualifiedName().toString(), {}, doc);
            // The reader reports namespace declarations apart from the attributes. They are added
            // back as "xmlns" or "xmlns:prefix", since otherwise the written text would use
            // prefixes it never declares.
            for (const auto& ns : r.namespaceDeclarations())
                e->attributes.append({ns.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + ns.prefix().toString(),
                                      ns.namespaceUri().toString()});
            for (const QXmlStreamAttribute& a : r.attributes())
                e->attributes.append({a.qualifiedName().toString(), a.value().toString()});
            add(e);
            // From here on new nodes become children of this element, until its end tag moves cur
            // back to the parent.
            cur = e;
            break;
        }
        case QXmlStreamReader::EndElement:
            cur = cur->parent.lock();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            if (cur == doc)
                break;   // whitespace between top-level nodes
            add(makeNode(r.isCDATA() ? XmlCDataNode : XmlTextNode, {}, r.text().toString(), doc));
            break;
        case QXmlStreamReader::Comment:
            add(makeNode(XmlCommentNode, {}, r.text().toString(), doc));
            break;
        case QXmlStreamReader::ProcessingInstruction:
            add(makeNode(XmlProcessingInstructionNode, r.processingInstructionTarget().toString(),
                         r.processingInstructionData().toString(), doc));
            break;
        case QXmlStreamReader::EntityReference:
            // An entity the reader could not resolve (an external one): never fetched.
            throw XmlException(QStringLiteral("Unresolved entity \"%1\" at line %2")
                                   .arg(r.name().toString()).arg(r.lineNumber()));
        // The XML declaration and a document type are not kept as nodes; ToString writes a
        // declaration of its own.
        default:
            break;
        }
    }
    // The loop also ends on a syntax error or a text that stops too early, so the error is checked
    // before the new tree replaces the old one.
    if (r.hasError())
        throw XmlException(QStringLiteral("%1 at line %2, column %3")
                               .arg(r.errorString()).arg(r.lineNumber()).arg(r.columnNumber()));
    // In place, so handles to this document see the new content.
    for (auto& c : doc->children)
        c->parent = d;
    d->children = std::move(doc->children);
    // The new nodes still name the temporary document as owner, which is freed on return; each
    // must be pointed at d or OwnerDocument would throw. A list of pending nodes replaces
    // recursion here.
    std::vector<XmlNodeData*> pending;
    for (auto& c : d->children)
        pending.push_back(c.get());
    while (!pending.empty()) {
        XmlNodeData* n = pending.back();
        pending.pop_back();
        n->owner = d;
        for (auto& c : n->children)
            pending.push_back(c.get());
    }
}

// Skips comments and processing instructions ahead of the root; nil for a document without an
// element.
XmlNode XmlDocument::DocumentElement() const
{
    for (const auto& c : d->children)
        if (c->type == XmlElementNode)
            return XmlNode(c);
    return {};
}

XmlNode XmlDocument::AppendChild(const XmlNode& child)
{
    // Looks only at whether a root exists, so appending the current root again is refused too.
    // Comments and other kinds pass, and a nil child is left for Insert to reject.
    if (child.d && child.d->type == XmlElementNode && DocumentElement())
        throw XmlException(QStringLiteral("A document has one root element"));
    return XmlNode(d).AppendChild(child);
}

// Like the other Create methods, it only ties the node to this document. Until it is inserted
// somewhere, the returned handle is what keeps it alive.
XmlNode XmlDocument::CreateElement(const QString& name)
{
    if (name.isEmpty())
        throw XmlException(QStringLiteral("An element needs a name"));
    return XmlNode(makeNode(XmlElementNode, name, {}, d));
}

XmlNode XmlDocument::CreateTextNode(const QString& text) { return XmlNode(makeNode(XmlTextNode, {}, text, d)); }
XmlNode XmlDocument::CreateComment(const QString& text) { return XmlNode(makeNode(XmlCommentNode, {}, text, d)); }
XmlNode XmlDocument::CreateCDataSection(const QString& text) { return XmlNode(makeNode(XmlCDataNode, {}, text, d)); }

QString XmlDocument::ToString() const
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    write(*d, out);
    return out;
}

} // namespace fw
