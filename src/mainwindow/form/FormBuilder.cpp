// Builds the main window's controls from the form tables, one control at a time:
// create, give the member its index, add under its name, find and cast it again, text size,
// text unit, the property record, the settings a record cannot carry, then the events.
#include "mainwindow/form/FormBuilder.h"

#include "controls/Figure.h"
#include "controls/ValueFields.h"
#include "mainwindow/form/FormArt.h"
#include "mainwindow/form/FormTables.h"
#include "mainwindow/form/SessionWindow.h"
#include "framework_base/Exceptions.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/Controls.h"
#include "framework_ui/MoviePlayer.h"

#include <QWidget>

using form::ControlRow;
using form::Kind;

namespace {

fw::Control* Create(Kind k)
{
    switch (k) {
    case Kind::Rectangle: return new fw::Rectangle;
    case Kind::GroupBox: return new fw::GroupBox;
    case Kind::Label: return new fw::Label;
    case Kind::TextField: return new fw::TextField;
    case Kind::ValueField: return new ValueField;
    case Kind::ValueFieldRead: return new ValueFieldRead;
    case Kind::TimeVal: return new TimeVal;
    case Kind::TimeValRead: return new TimeValRead;
    case Kind::TextArea: return new fw::TextArea;
    case Kind::BevelButton: return new fw::BevelButton;
    case Kind::PushButton: return new fw::PushButton;
    case Kind::CheckBox: return new fw::CheckBox;
    case Kind::RadioButton: return new fw::RadioButton;
    case Kind::Slider: return new fw::Slider;
    case Kind::ScrollBar: return new fw::ScrollBar;
    case Kind::ProgressBar: return new fw::ProgressBar;
    case Kind::PopupMenu: return new fw::PopupMenu;
    case Kind::ComboBox: return new fw::ComboBox;
    case Kind::Listbox: return new fw::Listbox;
    case Kind::Canvas: return new fw::Canvas;
    case Kind::WinCanvas: return new WinCanvas;
    case Kind::ElasticCanvas: return new fw::ElasticCanvas;
    case Kind::Figure: return new Figure;
    case Kind::PagePanel: return new fw::PagePanel;
    case Kind::SegmentedControl: return new fw::SegmentedControl;
    case Kind::UpDownArrows: return new fw::UpDownArrows;
    case Kind::Line: return new fw::Line;
    case Kind::FadePanel: return new fw::GraffitiFadePanel;
    case Kind::KitSlider: return new fw::GraffitiSlider;
    case Kind::RadialProgress: return new fw::GraffitiRadialProgress;
    case Kind::MoviePlayer: return new fw::MoviePlayer;
    default: throw fw::NilObjectException(QStringLiteral("No control class %1").arg(QString::fromUtf8(form::KindName(k))));
    }
}

// Values every control of a class starts with before its own record.
void ClassDefaults(const ControlRow& row, fw::PropertyRecord& rec)
{
    switch (row.kind) {
    case Kind::Label:
        rec.append({QStringLiteral("Transparent"), true});
        break;
    case Kind::TextField: case Kind::ValueField: case Kind::ValueFieldRead:
    case Kind::TimeVal: case Kind::TimeValRead:
        rec.append({QStringLiteral("Border"), true});
        break;
    case Kind::Canvas: case Kind::WinCanvas: case Kind::ElasticCanvas:
        rec.append({QStringLiteral("EraseBackground"), false});
        rec.append({QStringLiteral("AcceptFocus"), false});
        break;
    case Kind::BevelButton:
        rec.append({QStringLiteral("Bevel"), 0});
        rec.append({QStringLiteral("ButtonType"), 0});
        rec.append({QStringLiteral("CaptionAlign"), 3});
        rec.append({QStringLiteral("CaptionPlacement"), 1});
        rec.append({QStringLiteral("Value"), false});
        rec.append({QStringLiteral("AcceptFocus"), false});
        break;
    default:
        break;
    }
}

// Keys of a row's values that the builder applies itself (steps 5, 6 and 8) instead of
// handing them to the control in the record; a segmented control's ItemWidth is left to
// SizeToFit.
bool TakenByBuilder(const QString& k)
{
    for (const char* own : {"TextSize", "TextUnit", "Backdrop", "Items", "ItemWidth", "Selected"})
        if (k == QLatin1String(own))
            return true;
    return false;
}

// The values a timer or a thread reads from its row.
bool ReadByNonVisual(Kind kind, const QString& k)
{
    if (kind == Kind::Timer)
        return k == QLatin1String("Period") || k == QLatin1String("Mode");
    return k == QLatin1String("Priority") || k == QLatin1String("StackSize");
}

// Notes a value of the row that nothing took, as "name.Key" or "name(3).Key".
void NoteUnknown(QStringList& list, const ControlRow& row, const QString& key)
{
    QString where = QString::fromUtf8(row.name);
    if (row.index != form::NoIndex)
        where += QStringLiteral("(%1)").arg(row.index);
    list.append(where + u'.' + key);
}

} // namespace

fw::PropertyRecord FormBuilder::Record(const ControlRow& row)
{
    fw::PropertyRecord rec;
    rec.reserve(32);
    rec.append({QStringLiteral("Name"), QString::fromUtf8(row.name)});
    rec.append({QStringLiteral("Index"), row.index});
    if (form::IsNonVisual(row.kind)) {
        for (const QString& kv : QString::fromUtf8(row.props).split(u';', Qt::SkipEmptyParts)) {
            const qsizetype eq = kv.indexOf(u'=');
            rec.append({kv.left(eq), kv.mid(eq + 1)});
        }
        return rec;
    }
    if (*row.parent)
        rec.append({QStringLiteral("InitialParent"), QString::fromUtf8(row.parent)});
    rec.append({QStringLiteral("Left"), row.left});
    rec.append({QStringLiteral("Top"), row.top});
    rec.append({QStringLiteral("Width"), row.width});
    rec.append({QStringLiteral("Height"), row.height});
    rec.append({QStringLiteral("TabPanelIndex"), int(row.page)});
    rec.append({QStringLiteral("LockLeft"), bool(row.locks & form::L)});
    rec.append({QStringLiteral("LockTop"), bool(row.locks & form::T)});
    rec.append({QStringLiteral("LockRight"), bool(row.locks & form::R)});
    rec.append({QStringLiteral("LockBottom"), bool(row.locks & form::B)});
    if (row.tabIndex != form::NoTab)
        rec.append({QStringLiteral("TabIndex"), row.tabIndex});
    rec.append({QStringLiteral("TabStop"), row.tabStop});
    rec.append({QStringLiteral("Visible"), true});
    rec.append({QStringLiteral("Enabled"), true});
    ClassDefaults(row, rec);
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
    case Kind::Label: case Kind::TextField: case Kind::ValueField: case Kind::ValueFieldRead:
    case Kind::TimeVal: case Kind::TimeValRead: case Kind::TextArea:
        rec.append({QStringLiteral("Text"), text});
        break;
    case Kind::GroupBox: case Kind::BevelButton: case Kind::PushButton: case Kind::CheckBox:
    case Kind::RadioButton:
        rec.append({QStringLiteral("Caption"), text});
        break;
    default:
        break;
    }
    // The text settings that steps 5 and 6 of the protocol set in code come first.
    for (const QString& kv : QString::fromUtf8(row.props).split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = kv.indexOf(u'=');
        const QString k = kv.left(eq);
        if (TakenByBuilder(k))
            continue;
        rec.append({k, kv.mid(eq + 1)});
    }
    return rec;
}

void FormBuilder::BuildRow(SessionWindow& w, const ControlRow& row)
{
    const QString name = QString::fromUtf8(row.name);
    if (form::IsNonVisual(row.kind)) {
        BuildNonVisual(w, row);
        return;
    }
    // 1-3: create, construct (an array member with its index) and add under its name.
    fw::Control* made = Create(row.kind);
    made->SetName(name);
    made->SetIndex(row.index);
    w.AddControl(made);
    // 4: every later step finds the control again by name (and index) and casts it.
    auto find = [&]() { return fw::CheckedCast<fw::Control>(w.FindControl(name, row.index)); };
    fw::Control* c = find();
    // 5-6: text size and text unit, before the record.
    const QString size = form::PropValue(row, "TextSize");
    if (!size.isEmpty())
        c->SetTextSize(size.toDouble());
    if (form::IsTextKind(row.kind)
        && !c->SetProperty(QStringLiteral("TextUnit"), form::PropValue(row, "TextUnit", "0")))
        NoteUnknown(w.mUnknownProps, row, QStringLiteral("TextUnit"));
    // 7: the record; the parent comes right after the name.
    fw::PropertyRecord rec = Record(row);
    for (const auto& kv : rec) {
        if (kv.first == QLatin1String("Name") || kv.first == QLatin1String("Index"))
            continue;
        // A menu designed without rows keeps its index for the first row it gets.
        if (kv.first == QLatin1String("ListIndex"))
            if (auto* menu = dynamic_cast<fw::PopupMenu*>(c); menu && menu->ListCount() == 0)
                continue;
        // A key the class does not know stays with the control by name, and is noted.
        if (!c->SetProperty(kv.first, kv.second))
            NoteUnknown(w.mUnknownProps, row, kv.first);
    }
    // 8: settings that a record cannot carry.
    if (auto* cnv = dynamic_cast<fw::Canvas*>(c)) {
        if (form::PropValue(row, "Backdrop") == QLatin1String("home_backdrop")) {
            cnv->SetBackdrop(FormArt::HomeBackdrop());
            // The Home page's wave is stretched over the whole canvas: the backdrop shows only
            // where the wave is missing or see-through.
            if (QLatin1String(row.name) == QLatin1String("Canvas7"))
                cnv->PaintCoversBackdrop = [&w] { return w.Canvas7PaintCoversBackdrop(); };
        }
        cnv->EraseBackground = form::PropValue(row, "EraseBackground", "0") == QLatin1String("1");
        cnv->DoubleBuffer = form::PropValue(row, "DoubleBuffer", "0") == QLatin1String("1");
    }
    if (auto* seg = dynamic_cast<fw::SegmentedControl*>(c)) {
        const QStringList titles = form::PropValue(row, "Items").split(u',', Qt::SkipEmptyParts);
        const int selected = form::PropValue(row, "Selected", "-1").toInt();
        for (int i = 0; i < titles.size(); ++i)
            seg->AddItem(titles[i], i == selected);
        seg->SizeToFit();
    }
    // 9: the events, each found and cast again.
    for (const QString& ev : form::EventsOf(row))
        Bind(w, find(), row, ev);
}

void FormBuilder::BuildNonVisual(SessionWindow& w, const ControlRow& row)
{
    const QString key = QString::fromUtf8(row.name).toLower();
    if (row.kind == Kind::Timer) {
        auto t = std::make_shared<fw::Timer>();
        t->SetPeriod(form::PropValue(row, "Period", "1000").toInt());
        t->SetMode(form::PropValue(row, "Mode", "0").toInt());
        w.mTimers.insert(key, t);
    } else {
        auto t = std::make_shared<fw::Thread>();
        t->Priority = form::PropValue(row, "Priority", "5").toInt();
        t->StackSize = form::PropValue(row, "StackSize", "0").toInt();
        w.mThreads.insert(key, t);
    }
    for (const QString& kv : QString::fromUtf8(row.props).split(u';', Qt::SkipEmptyParts)) {
        const QString k = kv.left(kv.indexOf(u'='));
        if (!ReadByNonVisual(row.kind, k))
            NoteUnknown(w.mUnknownProps, row, k);
    }
    for (const QString& ev : form::EventsOf(row))
        BindNonVisual(w, row, ev);
}

void FormBuilder::BuildStep(SessionWindow& w, int step)
{
    for (const ControlRow& row : form::FormStep(step))
        BuildRow(w, row);
}
