#include "codecs/GnauralSchedule.h"

#include "framework_base/Text.h"
#include "framework_base/Xml.h"

#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <vector>

namespace gnaural {

namespace {

// A small element tree: enough of the document to follow the schedule's structure.
struct Node {
    enum Kind { Element, Text, Comment, Other } kind = Other;
    QString name;                       // local name of an element
    QString text;                       // text of a text node
    QXmlStreamAttributes attrs;
    QList<Node> children;
};

// Reads the whole document into parent without recursion: the open elements are kept on an
// explicit stack. False when the text is not a loadable document.
bool ReadDocument(QXmlStreamReader& r, Node& document)
{
    std::vector<Node*> open{&document};
    while (!r.atEnd()) {
        Node& parent = *open.back();
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Real schedules nest fewer than ten levels; a far deeper document is refused,
            // as the framework's own XML reader refuses it.
            if (int(open.size()) > fw::kMaxXmlDepth) {
                r.raiseError(QStringLiteral("the document is nested too deeply"));
                return false;
            }
            Node n;
            n.kind = Node::Element;
            n.name = r.name().toString();
            n.attrs = r.attributes();
            parent.children << n;
            open.push_back(&parent.children.last());
            break;
        }
        case QXmlStreamReader::EndElement:
            if (open.size() > 1) open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            // Whitespace between elements is not kept.
            if (!r.isWhitespace()) {
                if (!parent.children.isEmpty() && parent.children.last().kind == Node::Text)
                    parent.children.last().text += r.text().toString();
                else {
                    Node n;
                    n.kind = Node::Text;
                    n.text = r.text().toString();
                    parent.children << n;
                }
            }
            break;
        case QXmlStreamReader::Comment: {
            Node n;
            n.kind = Node::Comment;
            parent.children << n;
            break;
        }
        case QXmlStreamReader::DTD:
            r.raiseError(QStringLiteral("document type declarations are not accepted"));
            return false;
        case QXmlStreamReader::EntityReference:
            r.raiseError(QStringLiteral("entity references are not accepted"));
            return false;
        case QXmlStreamReader::ProcessingInstruction: {
            Node n;
            n.kind = Node::Other;
            parent.children << n;
            break;
        }
        default:
            break;
        }
    }
    return !r.hasError();
}

QString FirstChildText(const Node& n)
{
    if (n.children.isEmpty()) return {};
    const Node& c = n.children.first();
    return c.kind == Node::Text ? c.text : QString();
}

} // namespace

Reading<Schedule> Parse(const QString& text)
{
    Schedule s;
    QXmlStreamReader r(text);
    Node doc;
    // The XML declaration is not a node of the document.
    if (!ReadDocument(r, doc))
        return Reading<Schedule>::Failure(r.hasError() ? r.errorString()
                                                       : QStringLiteral("The document is refused."));
    // The root is the first element, whatever comments, processing instructions or
    // whitespace stand before it.
    const auto rootAt = std::find_if(doc.children.cbegin(), doc.children.cend(),
                                     [](const Node& n) { return n.kind == Node::Element; });
    if (rootAt == doc.children.cend())
        return Reading<Schedule>::Failure(QStringLiteral("The document has no element."));
    const Node& root = *rootAt;

    int count = 0;
    for (const Node& voice : root.children) {
        if (voice.kind != Node::Element || voice.name != QLatin1String("voice")) continue;
        QString label;
        int typeAt = -1;
        for (int i = 0; i < voice.children.size(); ++i) {
            const Node& c = voice.children[i];
            if (c.kind != Node::Element) continue;
            if (c.name == QLatin1String("description") && !c.children.isEmpty())
                label = FirstChildText(c);
            else if (c.name == QLatin1String("type")) {
                const QString type = FirstChildText(c);
                if (type == QLatin1String("0") || type == QLatin1String("3")) {
                    typeAt = i;
                    break;
                }
            }
        }
        if (typeAt < 0) continue;
        Voice v;
        v.label = label.isEmpty() ? QStringLiteral("Voice ") + QString::number(count) : label;
        for (int i = typeAt; i < voice.children.size(); ++i) {
            const Node& c = voice.children[i];
            if (c.kind != Node::Element || c.name != QLatin1String("entries")) continue;
            v.hasEntries = true;
            for (const Node& e : c.children) {
                if (e.kind != Node::Element || e.name != QLatin1String("entry")) continue;
                Entry en;
                en.duration = e.attrs.value(QLatin1String("duration")).toString();
                en.beatfreq = e.attrs.value(QLatin1String("beatfreq")).toString();
                en.basefreq = e.attrs.value(QLatin1String("basefreq")).toString();
                en.volume_left = e.attrs.value(QLatin1String("volume_left")).toString();
                v.entries << en;
            }
            break;
        }
        s.voices << v;
        ++count;
    }
    return s;
}

double Number(const QString& attribute, bool* finite)
{
    const QString t = attribute.trimmed();
    bool ok = false;
    double v = t.toDouble(&ok);
    // A number too large for a double comes back infinite and not ok: it is a number all the
    // same, and a non-finite one. Any other failure reads the number at the text's start.
    if (!ok && !std::isinf(v))
        v = t.isEmpty() ? 0 : fw::Val(t);
    if (finite) *finite = std::isfinite(v);
    return std::isfinite(v) ? v : 0;
}

Reading<Conversion> ToSegments(const Voice& voice)
{
    Conversion c;
    for (int i = 0; i < voice.entries.size(); ++i) {
        const Entry& e = voice.entries[i];
        struct { const char* name; const QString* text; double v = 0; } a[] = {
            {"duration", &e.duration}, {"beatfreq", &e.beatfreq}, {"basefreq", &e.basefreq},
            {"volume_left", &e.volume_left}};
        for (auto& x : a) {
            bool finite = true;
            x.v = Number(*x.text, &finite);
            if (!finite || x.v < 0) {
                return Reading<Conversion>::Failure(
                    QStringLiteral("Entry %1 of the voice has the %2 \"%3\", which is not "
                                   "a usable value. Nothing was imported.")
                        .arg(i + 1).arg(QLatin1String(x.name), *x.text));
            }
        }
        const double duration = a[0].v, beat = a[1].v, base = a[2].v, volLeft = a[3].v;
        SegValues s;
        s.SegmentTime = duration;
        // The beat is held first, then the pitches from it, so that the tones stay as far
        // apart as the held beat: the right pitch comes down when the left one would pass
        // the limit.
        s.Frequency = std::min(beat, SegmentLimits::kMaxFrequency);
        s.PitchRight = std::min(base, SegmentLimits::kMaxPitch - s.Frequency);
        s.PitchLeft = s.PitchRight + s.Frequency;
        s.PhaseSound = 0;
        s.PhaseLight = 0;
        s.DepthSound = 0;
        s.DepthLight = 100;
        const double vol = volLeft * 100;
        s.Volume = vol == 0 ? 100 : std::min(vol, SegmentLimits::kMaxPercent);
        s.Brightness = 100;
        if (s.Frequency != beat || s.PitchRight != base || (vol != 0 && s.Volume != vol))
            ++c.held;
        c.segs << s;
    }
    return c;
}

} // namespace gnaural
