// The segment-values record the Editor's context menus paste from the clipboard: for each kind
// of record the text is refused or gives one value per field, writes back to the same text
// (its tag as the program writes it), and the values, set on a segment the way a paste sets
// them, leave every value within the limits.
#include "FuzzSupport.h"
#include "SegmentSupport.h"

#include "mainwindow/editor/EditorRules.h"

#include <exception>

ORVANE_FUZZ_TARGET
{
    using editor::RecordKind;
    const QString text = fuzz::Text(data, size);
    for (RecordKind kind : {RecordKind::Full, RecordKind::Light, RecordKind::Sound}) {
        const std::optional<QStringList> values = editor::ReadRecord(kind, text);
        if (!values)
            continue;
        const QList<int> fields = editor::RecordFields(kind);
        FUZZ_CHECK(values->size() == fields.size(), text);
        const QString tag = editor::RecordTag(kind);
        FUZZ_CHECK(text.startsWith(tag, Qt::CaseInsensitive), text);
        FUZZ_CHECK(editor::WriteRecord(kind, *values) == tag + text.mid(tag.size()), text);
        FUZZ_CHECK(editor::ReadRecord(kind, editor::WriteRecord(kind, *values)) == values, text);
        for (bool noDefaults : {false, true}) {
            try {
                Segment s(noDefaults, QString(), false);
                for (int i = 0; i < fields.size(); ++i)
                    s.SetValue(fields[i], values->at(i));
                FUZZ_CHECK(fuzz::WithinLimits(fuzz::ValuesOf(s)), text);
            } catch (const std::exception&) {
            }
        }
    }
    return 0;
}
