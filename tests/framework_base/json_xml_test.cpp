/*
 * Documents are built in code or parsed from text, read and changed through node objects, and
 * compared with the exact text they write. Several cases feed that written text to a second
 * object, so that reader and writer have to agree with each other and not only with a literal.
 * Other checks provoke a refusal and expect a typed exception, with the earlier document still in
 * place when a reload fails. The tests make their own objects and the XML ones share nothing but
 * the constant kTemplate, so they can run in any order.
 */
#include "framework_base/Exceptions.h"
#include "framework_base/JSONItem.h"
#include "framework_base/Xml.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace fw;

TEST(JSONItem, BuildsCompactTextInInsertionOrder)
{
    JSONItem freqs = JSONItem::NewArray();
    // The entries go in as QStrings and so are written in quotes: "10" does not turn into the
    // number 10.
    for (const char* f : {"10", "7.5", "3"})
        freqs.Append(QString::fromLatin1(f));
    EXPECT_EQ(freqs.ToString(), R"(["10","7.5","3"])");

    JSONItem o;
    o.SetValue("zeta", 1);
    o.SetValue("alpha", 2.5);
    o.SetValue("flag", true);
    o.SetValue("none", QVariant());
    o.SetValue("text", "a \"q\"\n");
    // JSON has no notation for infinity, so the value is written as null, just like the empty
    // QVariant above.
    o.SetValue("bad", std::numeric_limits<double>::infinity());
    o.SetChild("list", freqs);
    EXPECT_EQ(o.ToString(),
              R"({"zeta":1,"alpha":2.5,"flag":true,"none":null,"text":"a \"q\"\n","bad":null,"list":["10","7.5","3"]})");
    // A child is shared, not copied.
    o.Child("list").Append(1);
    // Three entries were appended through freqs and one through the object that Child returned, so
    // freqs itself now counts 3 + 1 = 4.
    EXPECT_EQ(freqs.Count(), 4);
    // first() must not be called on an empty QStringList, so the test stops here if there are no
    // names.
    ASSERT_FALSE(o.Names().isEmpty());
    EXPECT_EQ(o.Names().first(), "zeta");
    // Four kinds of misuse: a name that is absent, a child asked for where a plain number is
    // stored, an index past the four entries, and a named value set on an array.
    EXPECT_THROW(o.Value("missing"), KeyNotFoundException);
    EXPECT_THROW(o.Child("zeta"), JSONException);
    EXPECT_THROW(freqs.ValueAt(9), OutOfBoundsException);
    EXPECT_THROW(freqs.SetValue("x", 1), JSONException);
    // ToString reads this switch at each call. With it off, the first member stands on its own
    // line, indented by two spaces and with a space after the colon.
    o.Compact = false;
    EXPECT_TRUE(o.ToString().contains("\n  \"zeta\": 1,"));
}

TEST(JSONItem, ParsesAndRejectsBadText)
{
    JSONItem j(R"({"b": [1, 2.25, "x", {"k": false}], "a": "s"})");
    EXPECT_EQ(j.Value("a").toString(), "s");
    JSONItem arr = j.Child("b");
    EXPECT_TRUE(arr.IsArray());
    EXPECT_EQ(arr.Count(), 4);
    // Indexes start at 0, so the nested object, fourth in the list, is reached with ChildAt(3).
    EXPECT_EQ(arr.ValueAt(0).toLongLong(), 1);
    EXPECT_DOUBLE_EQ(arr.ValueAt(1).toDouble(), 2.25);
    EXPECT_FALSE(arr.ChildAt(3).Value("k").toBool());
    EXPECT_EQ(arr.ToString(), R"([1,2.25,"x",{"k":false}])");
    EXPECT_THROW(JSONItem("{broken"), JSONException);
    // A bare number is refused although it is well formed: the top level has to be an object or an
    // array.
    EXPECT_THROW(JSONItem("42"), JSONException);
}

TEST(JSONItem, NamesKeepTheirOrderWhenTheWrittenTextIsReadAgain)
{
    // Keys that came from bytes that are not UTF-8, escapes and characters beyond the first
    // plane, and texts holding half a surrogate pair: written, read back and written again,
    // the text stays the same.
    const QByteArray texts[] = {
        QByteArray("{\"\x1f\xef\":\"\",\"\x1f\xf1\xb6\xb6\xb6\":\"\"}"),
        QByteArray("{\"\xf0\x9f\x8e\xb5\":1,\"\xef\xbf\xbd\":2,\"z\":3}"),
        QByteArray(R"({"\ud83c\udfb5":1,"\ufffd":2,"\u001fa":{"\u00e9":[],"e":{}}})"),
        // Halves of surrogate pairs standing alone, in a value and in a name.
        QByteArray(R"({"a":"x\uDDDDy","\ud800":["\udc00\ud800"]})"),
    };
    for (const QByteArray& bytes : texts) {
        // fromUtf8 puts U+FFFD in place of bytes that are not valid UTF-8. The comparison
        // therefore starts from what the parser was given, and the original bytes are not expected
        // back.
        const JSONItem first(QString::fromUtf8(bytes));
        const QString written = first.ToString();
        const JSONItem again(written);
        EXPECT_EQ(again.ToString(), written) << bytes.toHex().constData();
        // The names are compared as lists, so the same names in another order would fail.
        EXPECT_EQ(again.Names(), first.Names()) << bytes.toHex().constData();
    }
}

namespace {
// The attribute order z, a, m is not alphabetical, so a writer that sorts would be noticed. The
// leading comment, the empty frequency element and the escaped ampersand each serve a check below;
// the counts and positions tested there depend on this text.
const char* kTemplate =
    "<?xml version=\"1.0\"?><!-- made by hand --><session z=\"1\" a=\"2\" m=\"3\"><properties>"
    "<length>0</length></properties><controllers><frequency/></controllers>"
    "<note>a &amp; b</note></session>";
}

TEST(Xml, KeepsAttributeOrderAndNodeKinds)
{
    XmlDocument doc(kTemplate);
    XmlNode root = doc.DocumentElement();
    ASSERT_FALSE(root.IsNull());
    EXPECT_EQ(root.Name(), "session");
    EXPECT_EQ(root.AttributeCount(), 3);
    EXPECT_EQ(root.AttributeName(0), "z");
    EXPECT_EQ(root.AttributeName(2), "m");
    root.SetAttribute("a", "20");      // changed in place
    root.SetAttribute("new", "x");     // added at the end
    EXPECT_TRUE(root.ToString().startsWith("<session z=\"1\" a=\"20\" m=\"3\" new=\"x\"><properties>")) << root.ToString().toStdString();
    // Root() is the document node above the session element. Its first child is the comment, so
    // the XML declaration before it is not counted as a node.
    EXPECT_EQ(doc.Root().FirstChild().Type(), XmlCommentNode);
    EXPECT_EQ(doc.Root().FirstChild().Value(), " made by hand ");

    XmlNode props = root.FirstChild();
    EXPECT_EQ(props.Name(), "properties");
    EXPECT_EQ(props.NextSibling().Name(), "controllers");
    // The children are properties, controllers and note, at 0 to 2. Index 3 throws, whereas
    // stepping past the last one with NextSibling gives a null node, so a loop over siblings can
    // end on IsNull.
    EXPECT_EQ(root.ChildCount(), 3);
    EXPECT_EQ(root.Child(2).FirstChild().Type(), XmlTextNode);
    EXPECT_EQ(root.Child(2).FirstChild().Value(), "a & b");
    EXPECT_THROW(root.Child(3), OutOfBoundsException);
    EXPECT_TRUE(root.Child(2).NextSibling().IsNull());
    EXPECT_EQ(props.Parent(), root);
    EXPECT_EQ(props.FirstChild().Value(), "0");
    // A missing attribute reads as empty text and does not throw, unlike a missing name in
    // JSONItem::Value.
    EXPECT_EQ(root.GetAttribute("missing"), "");
}

TEST(Xml, EditsCloneInsertAndWrite)
{
    XmlDocument doc(kTemplate);
    XmlNode ctrl = doc.DocumentElement().Child(1);
    XmlNode proto = ctrl.FirstChild();
    // The copies are made while the pattern still hangs in the tree. If they shared its
    // attributes, both would end with value 1; the text expected below has 0 and 1.
    for (int i = 0; i < 2; ++i) {
        XmlNode c = proto.Clone();
        c.SetAttribute("value", QString::number(i));
        ctrl.AppendChild(c);
    }
    ctrl.RemoveChild(proto);
    EXPECT_EQ(ctrl.ToString(), "<controllers><frequency value=\"0\"/><frequency value=\"1\"/></controllers>");
    // Indentation as text nodes inserted before children.
    ctrl.Insert(doc.CreateTextNode("\n\t"), ctrl.FirstChild());
    ctrl.AppendChild(doc.CreateTextNode("\n"));
    EXPECT_EQ(ctrl.ToString(), "<controllers>\n\t<frequency value=\"0\"/><frequency value=\"1\"/>\n</controllers>");
    EXPECT_EQ(ctrl.FirstChild().OwnerDocument(), doc);
    EXPECT_THROW(ctrl.AppendChild(doc.DocumentElement()), XmlException);   // own ancestor

    XmlDocument fresh;
    // AppendChild returns the appended node, so building can go on from its result.
    XmlNode w = fresh.AppendChild(fresh.CreateElement("Wizard"));
    XmlNode p = w.AppendElement("Preset");
    p.SetAttribute("name", "a<\"b\">&");
    // The declaration is written although none was created here, and the characters <, >, " and &
    // in the attribute value come out as references.
    EXPECT_EQ(fresh.ToString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Wizard><Preset name=\"a&lt;&quot;b&quot;&gt;&amp;\"/></Wizard>");
    XmlDocument back(fresh.ToString());
    EXPECT_EQ(back.DocumentElement().FirstChild().GetAttribute("name"), "a<\"b\">&");
    // A document can have one root element only, and Wizard already takes that place.
    EXPECT_THROW(fresh.AppendChild(fresh.CreateElement("Second")), XmlException);
}

TEST(Xml, LineEndsInTextAndAttributesComeBackAsTheyWere)
{
    // A carriage return reaches a text only as a reference ("&#13;"); written out as it is, a
    // reader would turn it into a line feed.
    XmlDocument doc(QStringLiteral("<a t=\"x&#13;&#10;y&#9;z\"><b>one&#13;two\nthree&#13;&#10;</b></a>"));
    const XmlNode b = doc.DocumentElement().FirstChild();
    // The references must have become real characters by now, or the comparison after the round
    // trip would prove nothing.
    ASSERT_EQ(b.FirstChild().Value(), "one\rtwo\nthree\r\n");
    XmlDocument back(doc.ToString());
    EXPECT_EQ(back.DocumentElement().FirstChild().FirstChild().Value(), "one\rtwo\nthree\r\n");
    // A reader turns a literal tab or line break inside an attribute into a space, so these
    // characters survive only if they are written as references too.
    EXPECT_EQ(back.DocumentElement().GetAttribute("t"), "x\r\ny\tz");
    EXPECT_EQ(back.ToString(), doc.ToString());
    XmlDocument made;
    // This carriage return is put in by code and was never a reference, so the writer has to
    // escape it on its own account.
    made.AppendChild(made.CreateElement("p")).AppendChild(made.CreateTextNode("a\rb"));
    EXPECT_EQ(XmlDocument(made.ToString()).DocumentElement().FirstChild().Value(), "a\rb");
}

TEST(Xml, MalformedTextAndExternalEntitiesAreRejected)
{
    XmlDocument doc(kTemplate);
    EXPECT_THROW(doc.LoadXml("<a><b></a>"), XmlException);
    EXPECT_EQ(doc.DocumentElement().Name(), "session");   // a failed load changes nothing
    EXPECT_THROW(XmlDocument(""), XmlException);

    QTemporaryDir dir;
    const QString secret = dir.filePath("secret.txt");
    QFile f(secret);
    // Without this file the check below could pass without having tested anything.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SECRET");
    f.close();
    const QString xxe = QString("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file://%1\">]><a>&x;</a>").arg(secret);
    // Two outcomes pass: the text is refused as a whole, or it loads without the content of the
    // file.
    try {
        XmlDocument evil(xxe);
        EXPECT_FALSE(evil.ToString().contains("SECRET"));
    } catch (const XmlException&) {
        SUCCEED();
    }
    // A default-made node refers to nothing, and reading its name throws.
    EXPECT_THROW(XmlNode().Name(), NilObjectException);
}

TEST(Xml, DeepNestingIsRefusedNotRecursedInto)
{
    // Puts depth elements around a single x: for 2 it gives <a><a>x</a></a>.
    auto nested = [](int depth) {
        return QString("<a>").repeated(depth) + "x" + QString("</a>").repeated(depth);
    };
    // The deepest accepted document still reads, writes and copies.
    XmlDocument ok(nested(kMaxXmlDepth));
    EXPECT_TRUE(ok.ToString().contains("x"));
    EXPECT_FALSE(ok.DocumentElement().Clone().IsNull());

    XmlDocument doc(kTemplate);
    // The first depth is one past the limit and pins the exact bound. The other two are so deep
    // that a reader calling itself once for each level could use up the stack before it could
    // throw.
    for (int depth : {kMaxXmlDepth + 1, 30000, 400000}) {
        EXPECT_THROW(doc.LoadXml(nested(depth)), XmlException) << depth;
        EXPECT_EQ(doc.DocumentElement().Name(), "session");   // nothing changed
    }
}
