// The framework's XML document, through which presets and the update file are read: any text
// either loads or throws the document's error; what loads, written out, loads to the same text.
#include "FuzzSupport.h"

#include "framework_base/Exceptions.h"
#include "framework_base/Xml.h"

#include <exception>

ORVANE_FUZZ_TARGET
{
    fw::XmlDocument doc;
    try {
        doc.LoadXml(fuzz::Text(data, size));
    } catch (const fw::XmlException&) {
        return 0;
    }
    const QString text = doc.ToString();
    fw::XmlDocument again;
    try {
        again.LoadXml(text);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "the written document does not load: " + QString::fromUtf8(e.what()) + "\n" + text);
    }
    FUZZ_CHECK(again.ToString() == text, text + "\n  became\n" + again.ToString());
    if (fw::XmlNode root = doc.DocumentElement()) {
        root.Clone(true);
        for (fw::XmlNode n = root.FirstChild(); n; n = n.NextSibling()) {
            n.Name();
            n.Value();
        }
    }
    return 0;
}
