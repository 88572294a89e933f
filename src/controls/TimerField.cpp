#include "controls/TimerField.h"

#include "codecs/TimeCuts.h"
#include "framework_core/Clipboard.h"
#include "framework_base/Text.h"
#include "framework_ui/Menu.h"

#include <cmath>
#include <limits>

namespace {

// A Double's whole part as an Int32, held to the Int32 range (0 for an undefined number).
int wholeInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return int(v);
}

struct Preset { const char* text; double seconds; };
const Preset kPresets[] = {{"Default", 20},   {"10 seconds", 10}, {"30 seconds", 30},
                           {"1 minute", 60},  {"5 minutes", 300}, {"10 minutes", 600}};

} // namespace

TimerField::TimerField()
{
    OnConstructContextualMenu = [this](fw::MenuItem& base, int x, int y) {
        return Event_ConstructContextualMenu(base, x, y);
    };
    OnContextualMenuAction = [this](fw::MenuItem* item) { return Event_ContextualMenuAction(item); };
}

TimerField::~TimerField() = default;

QString TimerField::PadTime(int n)
{
    return fw::Format(n, QStringLiteral("0#"));
}

int TimerField::GetHours() const
{
    return wholeInt(mTimeDbl) / 3600;
}

int TimerField::GetMinutes() const
{
    return (wholeInt(mTimeDbl) / 60) % 60;
}

int TimerField::GetSeconds() const
{
    return wholeInt(mTimeDbl) % 60;
}

int TimerField::GetTenths() const
{
    // Cut without float error: 12.3 s has 3 tenths, not 2.
    return timecut::TenthsOf(mTimeDbl);
}

void TimerField::DisplayTimeDbl()
{
    SetText(PadTime(GetHours()) + TimeSeparator + PadTime(GetMinutes()) + TimeSeparator
            + PadTime(GetSeconds()) + QStringLiteral(".") + fw::Str(GetTenths()));
}

void TimerField::Validate()
{
    const double v = fw::Val(Text());
    if (v > mMaxTime)
        SetText(fw::Str(mMaxTime));
    else if (v < mMinTime)
        SetText(fw::Str(mMinTime));
}

void TimerField::SetBackground(bool readable)
{
    SetBackColor(readable ? QColor(255, 255, 255) : QColor(255, 0, 0));
    SetHasBackColor(true);
}

void TimerField::Accept(double seconds)
{
    // Held to the bounds (MinTime wins if the bounds cross), then cut to the tenths shown.
    if (!(seconds == seconds))
        seconds = mMinTime;
    if (seconds > mMaxTime)
        seconds = mMaxTime;
    if (seconds < mMinTime)
        seconds = mMinTime;
    mTimeDbl = timecut::ToTenths(seconds);
    DisplayTimeDbl();
    mTimeStr = Text();
    SetBackground(true);
    mReadable = true;
    mConvertedText = Text();
}

void TimerField::ConvertSeconds()
{
    QString text = Text();
    if (!text.contains(QLatin1Char(':'))) {
        Accept(fw::Val(text));
        return;
    }
    // Colon fields; the tenths after a point in the last field become a field of their own.
    QStringList f = fw::Split(text, QStringLiteral(":"));
    const QString last = f.takeLast();
    // An empty last field (the text ends with ":") stays an empty field of its own.
    const QStringList pieces = fw::Split(last, QStringLiteral("."));
    f += pieces.isEmpty() ? QStringList{QString()} : pieces;
    if (text.size() > 10) {
        text = text.left(10);
        SetText(text);
    }
    auto v = [&](int i) { return fw::Val(f[i]); };
    double t;
    switch (f.size()) {
    case 2: t = v(0) * 60 + v(1); break;
    case 3: t = v(0) * 3600 + v(1) * 60 + v(2); break;
    case 4: t = v(0) * 3600 + v(1) * 60 + v(2) + v(3) / 10; break;
    default:
        // Unreadable: the time kept is no time the field shows, so nothing may apply it.
        SetBackground(false);
        mReadable = false;
        mConvertedText = Text();
        return;
    }
    Accept(t);
}

// ---------------------------------------------------------------- context menu and clipboard

bool TimerField::Event_ConstructContextualMenu(fw::MenuItem& base, int, int)
{
    fw::MenuItem* presets = base.Append(QStringLiteral("Time Presets"), QStringLiteral("Time Presets"));
    for (const Preset& p : kPresets)
        presets->AddRow(QString::fromLatin1(p.text));
    base.AppendSeparator();
    for (const char* t : {"Cut", "Copy", "Paste", "Select All"})
        base.AddRow(QString::fromLatin1(t));
    base.AppendSeparator();
    for (const char* t : {"Edit Hours", "Edit Minutes", "Edit Seconds", "Edit Tenths"})
        base.AddRow(QString::fromLatin1(t));
    return true;
}

bool TimerField::Event_ContextualMenuAction(fw::MenuItem* item)
{
    if (!item)
        return false;
    const QString t = item->Text;
    auto is = [&](const char* s) { return t.compare(QLatin1String(s), Qt::CaseInsensitive) == 0; };
    // The clipboard items are the framework's edits: they raise the keys typing raises.
    if (is("Cut")) {
        Edit(EditCommand::Cut);
        MenuEdited();
    } else if (is("Copy")) {
        Edit(EditCommand::Copy);
    } else if (is("Paste")) {
        PasteAtEnd();
        MenuEdited();
    } else if (is("Select All")) {
        Edit(EditCommand::SelectAll);
    } else {
        for (const Preset& p : kPresets)
            if (is(p.text)) {
                SetText(QString());
                mTimeDbl = p.seconds;
                DisplayTimeDbl();
                // The preset is a time the field shows and reads.
                SetBackground(true);
                mReadable = true;
                mConvertedText = Text();
                break;
            }
        // The four edit items are offered but have no effect of their own.
    }
    return true;
}

void TimerField::MenuEdited()
{
    if (OnMenuEdit)
        OnMenuEdit();
}

QString TimerField::AcceptedCharacters(const QString& text)
{
    QString out;
    for (QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(':'))
            out += c;
    return out;
}

void TimerField::PasteAtEnd()
{
    if (!CanEdit(EditCommand::Paste))
        return;
    SetSelStart(int(Text().size()));
    SetSelLength(0);
    Edit(EditCommand::Paste);
}

// Every paste (the Edit menu, the keyboard, a middle click, a drop) types only these
// characters of what it brings; the framework types them at the caret or where they land.
QString TimerField::TextToPaste(const QString& clipboardText) const
{
    return AcceptedCharacters(fw::TextField::TextToPaste(clipboardText));
}

bool TimerField::SetClassProperty(const QString& n, const QVariant& v)
{
    auto is = [&](const char* k) { return n.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (is("MinTime")) { mMinTime = v.toInt(); return true; }
    if (is("MaxTime")) { mMaxTime = v.toInt(); return true; }
    if (is("TimeStr")) { mTimeStr = v.toString(); return true; }
    if (is("TimeDbl")) { mTimeDbl = v.toDouble(); return true; }
    if (is("TimeSeparator")) { TimeSeparator = v.toString(); return true; }
    return fw::TextField::SetClassProperty(n, v);
}

bool TimerField::GetClassProperty(const QString& n, QVariant& out) const
{
    auto is = [&](const char* k) { return n.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (is("MinTime")) { out = mMinTime; return true; }
    if (is("MaxTime")) { out = mMaxTime; return true; }
    if (is("TimeStr")) { out = mTimeStr; return true; }
    if (is("TimeDbl")) { out = mTimeDbl; return true; }
    if (is("TimeSeparator")) { out = TimeSeparator; return true; }
    return fw::TextField::GetClassProperty(n, out);
}

// ---------------------------------------------------------------- the key timer

KeyTimer::KeyTimer(QObject* parent) : fw::Timer(parent)
{
    SetMode(ModeOff);
    Action = [this] { Event_Action(); };
}

KeyTimer::~KeyTimer() = default;

void KeyTimer::Attach(TimerField* f)
{
    field = f;
    if (!f)
        return;
    auto previous = f->OnKeyUp;
    QPointer<KeyTimer> self(this);
    f->OnKeyUp = [self, previous](const QString& key) {
        if (previous)
            previous(key);
        if (self)
            self->Restart();
    };
    f->OnMenuEdit = [self] {
        if (self)
            self->Restart();
    };
}

bool KeyTimer::ApplyPending()
{
    if (Mode() == ModeOff)
        return false;
    Event_Action();
    return true;
}

QString KeyTimer::PercentText(double newTime, double totalTime)
{
    if (totalTime == 0 || !std::isfinite(newTime / totalTime))
        return QString();
    return fw::Format(newTime / totalTime, QStringLiteral("#.0#%"));
}

void KeyTimer::Event_Action()
{
    if (TimerField* f = field.data()) {
        f->Validate();
        f->SetTimeDbl(fw::Val(f->Text()));
        f->ConvertSeconds();
        const PercentLink link = percentLink;   // the label write may close its dialog
        double newTime = 0, total = 0;
        // A text that reads as no time has no share: the label is cleared.
        if (link.read && link.setPercentLabel && !f->Readable())
            link.setPercentLabel(QString());
        else if (link.read && link.setPercentLabel && link.read(newTime, total))
            link.setPercentLabel(PercentText(newTime, total));
    }
    SetMode(ModeOff);
}
