// The framework's JSON item (server replies, the card's files): any text either loads or
// throws the item's error; what loads, written out, loads to the same text.
#include "FuzzSupport.h"

#include "framework_base/Exceptions.h"
#include "framework_base/JSONItem.h"

#include <exception>

namespace {
void Walk(const fw::JSONItem& item, int depth)
{
    FUZZ_CHECK(depth < 4096);
    if (item.IsArray()) {
        for (int i = 0; i < item.Count(); ++i) {
            const QVariant v = item.ValueAt(i);
            if (!v.isValid()) {
                try { Walk(item.ChildAt(i), depth + 1); } catch (const fw::JSONException&) {}
            }
        }
        return;
    }
    for (const QString& name : item.Names()) {
        if (item.IsChild(name))
            Walk(item.Child(name), depth + 1);
        else
            item.Value(name);
    }
}
} // namespace

ORVANE_FUZZ_TARGET
{
    fw::JSONItem item;
    try {
        item.Load(fuzz::Text(data, size));
    } catch (const fw::JSONException&) {
        return 0;
    }
    Walk(item, 0);
    const QString text = item.ToString();
    fw::JSONItem again;
    try {
        again.Load(text);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, "the written item does not load: " + QString::fromUtf8(e.what()) + "\n" + text);
    }
    FUZZ_CHECK(again.ToString() == text, text + "\n  became\n" + again.ToString());
    return 0;
}
