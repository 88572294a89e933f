// The context menus of the Editor's four value groups: copy a group's values to the
// clipboard as one record, paste such a record into the group and its segment, and the quick
// values of the group. An item always acts on its own group's segment.
#include "mainwindow/editor/EditorRules.h"
#include "mainwindow/editor/EditorSupport.h"

#include "globals/Globals.h"
#include "framework_core/Clipboard.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Text.h"
#include "framework_ui/Menu.h"

namespace {

using editor::RecordKind;

const QStringList kLightItems = {"Copy Full Segment", "Copy Light Values", "-", "Paste Full Segment",
                                 "Paste Light Values", "-", "Synchronized", "Alternating", "-",
                                 "Fade Brightness", "Ganzfeld"};
const QStringList kSoundItems = {"Copy Full Segment", "Copy Sound Values", "-", "Paste Full Segment",
                                 "Paste Sound Values", "-", "Oster Pitch", "Binaural Beats", "Fade Volume",
                                 "Swap Channels"};

void FillMenu(fw::MenuItem* base, const QStringList& items)
{
    if (!base)
        return;
    for (const QString& text : items) {
        if (text == QLatin1String("-"))
            base->AppendSeparator();
        else
            base->Append(text, text);
    }
}

QString FieldText(const SessionWindow& w, bool next, int index)
{
    ValueField* f = editor::GroupField(w, next, index);
    return f ? f->Text() : QString();
}

void Copy(const SessionWindow& w, bool next, RecordKind kind)
{
    QStringList values;
    for (int i : editor::RecordFields(kind))
        values << FieldText(w, next, i);
    fw::Clipboard::SetText(editor::WriteRecord(kind, values));
}

// False when the paste was refused (its message shown): the menu's closing step is skipped.
bool Paste(SessionWindow& w, bool next, RecordKind kind, bool lightMenu)
{
    if (!fw::Clipboard::TextAvailable())
        return true;
    const std::optional<QStringList> values = editor::ReadRecord(kind, fw::Clipboard::Text());
    if (!values) {
        fw::MsgBox(editor::PasteRefusal(lightMenu, kind));
        return false;
    }
    if (!editor::TargetSegment(next)) {
        fw::MsgBox(editor::NoNextSegmentMessage());
        return false;
    }
    editor::FieldWrites writes;
    const QList<int> fields = editor::RecordFields(kind);
    for (int i = 0; i < fields.size(); ++i)
        writes.append({fields[i], values->at(i)});
    editor::WriteGroup(w, next, writes);
    return true;
}

int Choice(const fw::MenuItem* item, const QStringList& items)
{
    if (!item)
        return -1;
    for (int i = 0; i < items.size(); ++i)
        if (items[i] != QLatin1String("-") && item->Text.compare(items[i], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void LightAction(SessionWindow& w, bool next, const fw::MenuItem* item)
{
    const QString zero = QStringLiteral("0");
    bool close = true;
    switch (Choice(item, kLightItems)) {
    case 0: Copy(w, next, RecordKind::Full); break;
    case 1: Copy(w, next, RecordKind::Light); break;
    case 3: close = Paste(w, next, RecordKind::Full, true); break;
    case 4: close = Paste(w, next, RecordKind::Light, true); break;
    case 6: editor::WriteGroup(w, next, {{4, zero}, {5, zero}}); break;
    case 7: editor::WriteGroup(w, next, {{4, QStringLiteral("50")}, {5, QStringLiteral("50")}}); break;
    case 9: editor::WriteGroup(w, next, {{8, zero}}); break;
    case 10: editor::WriteGroup(w, next, {{6, zero}}); break;
    default: break;
    }
    if (close)
        w.GridNeedsRefresh = true;
}

// oster: the window's Oster pitch, that of the segment whose value field has the focus (0
// while none has it).
void SoundAction(SessionWindow& w, bool next, const fw::MenuItem* item, double oster)
{
    const QString zero = QStringLiteral("0");
    bool close = true;
    switch (Choice(item, kSoundItems)) {
    case 0: Copy(w, next, RecordKind::Full); break;
    case 1: Copy(w, next, RecordKind::Sound); break;
    case 3: close = Paste(w, next, RecordKind::Full, false); break;
    case 4: close = Paste(w, next, RecordKind::Sound, false); break;
    case 6:
        // The pitch is the Oster pitch of the focused field's segment, written into this
        // group; with no value field focused there is none and nothing changes.
        if (oster != 0)
            editor::WriteGroup(w, next, {{2, fw::Str(oster)}, {3, fw::Str(oster)}});
        break;
    case 7: {
        const double sum = fw::Val(FieldText(w, next, 1)) + fw::Val(FieldText(w, next, 2));
        // The menu's binaural pair also turns the light depth down; its field shows it.
        editor::WriteGroup(w, next, {{3, fw::Str(sum)}, {7, zero}, {6, zero}});
        break;
    }
    case 8: editor::WriteGroup(w, next, {{9, zero}}); break;
    case 9: {
        const QString left = FieldText(w, next, 2);
        const QString right = FieldText(w, next, 3);
        editor::WriteGroup(w, next, {{2, right}, {3, left}});
        break;
    }
    default: break;
    }
    if (close)
        w.GridNeedsRefresh = true;
}

} // namespace

bool SessionWindow::grpLightCur_ConstructContextualMenu(fw::Control*, FormEvent& e)
{
    FillMenu(e.menu, kLightItems);
    return true;
}

bool SessionWindow::grpLightNext_ConstructContextualMenu(fw::Control*, FormEvent& e)
{
    FillMenu(e.menu, kLightItems);
    return true;
}

bool SessionWindow::grpSoundCur_ConstructContextualMenu(fw::Control*, FormEvent& e)
{
    FillMenu(e.menu, kSoundItems);
    return true;
}

bool SessionWindow::grpSoundNext_ConstructContextualMenu(fw::Control*, FormEvent& e)
{
    FillMenu(e.menu, kSoundItems);
    return true;
}

bool SessionWindow::grpLightCur_ContextualMenuAction(fw::Control*, FormEvent& e)
{
    LightAction(*this, false, e.menu);
    return false;
}

bool SessionWindow::grpLightNext_ContextualMenuAction(fw::Control*, FormEvent& e)
{
    LightAction(*this, true, e.menu);
    return false;
}

bool SessionWindow::grpSoundCur_ContextualMenuAction(fw::Control*, FormEvent& e)
{
    SoundAction(*this, false, e.menu, OsterPitch);
    return false;
}

bool SessionWindow::grpSoundNext_ContextualMenuAction(fw::Control*, FormEvent& e)
{
    SoundAction(*this, true, e.menu, OsterPitch);
    return false;
}
