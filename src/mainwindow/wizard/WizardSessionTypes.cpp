// The Wizard page's session types, sound type and mood slider, and their help texts.
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "mainwindow/wizard/WizardChecks.h"
#include "mainwindow/wizard/WizardPanel.h"
#include "mainwindow/wizard/WizardTypes.h"
#include "codecs/SegmentValues.h"
#include "framework_base/Text.h"

namespace wizardpanel {

namespace {

// A count rather than a flag, so that when guards overlap, the end of one leaves the other in
// force.
int gMoodByCode = 0;   // main thread only

void Set(SessionWindowView& w, const char* c, const QVariant& v, const char* p = "Value")
{
    w.SetControlProperty(QString::fromLatin1(c), -1, QString::fromLatin1(p), v);
}


constexpr const char* kRangeFields[] = {"txtWzFreqHi", "txtWzFreqLo", "txtWzSndFreqHi",
                                        "txtWzSndFreqLo"};
constexpr const char* kSliders[] = {"sldWzPrimaryLikely", "sldWzPrimarySndLikely"};

void EnableRanges(SessionWindowView& w, bool on)
{
    for (const char* c : kRangeFields)
        Set(w, c, on, "Enabled");
    for (const char* c : kSliders)
        Set(w, c, on, "Enabled");
}

} // namespace

MoodSetByCode::MoodSetByCode() { ++gMoodByCode; }
MoodSetByCode::~MoodSetByCode() { --gMoodByCode; }
bool MoodSetByCode::Active() { return gMoodByCode > 0; }

// Setting a text can run the field's own change rule, so the order in which callers write related
// fields matters.
void Write(SessionWindowView& w, const char* c, const QString& text)
{
    const QString field = QString::fromLatin1(c);
    w.SetText(field, HoldToCap(field, text));
}

// Custom frees the ranges and keeps the values, Single Frequency locks and zeroes them, and a name
// NamedSessionType does not know changes nothing.
void ChangeSessionType(SessionWindowView& w)
{
    const QString type = w.Text(QStringLiteral("mnuWzSessType"));
    if (type == QLatin1String("Custom")) {
        EnableRanges(w, true);
        return;
    }
    if (type == QLatin1String("Single Frequency")) {
        // Read before ApplyUnit, which sets the menu to minutes; the last test of this branch
        // still has to know that the page was in seconds.
        const int unit =
            w.ControlProperty(QStringLiteral("bvlTimeSel"), -1, QStringLiteral("MenuValue")).toInt();
        if (unit != kFrozen)
            Write(w, "txtWzSegLen", fw::Str(SegmentLimits::kMaxTime));
        for (const char* c : kRangeFields)
            Set(w, c, false, "Enabled");
        for (const char* c : kRangeFields)
            Write(w, c, QStringLiteral("0"));
        for (const char* c : kSliders)
            Set(w, c, false, "Enabled");
        // From seconds, 600 becomes 10 minutes, and that text change suggests 600 / 10 = 60
        // without fades, over the longest length written above.
        ApplyUnit(w, kMinutes, true);
        // Seconds turned into minutes suggest a segment length of their own; one segment of
        // the longest length stays the point of this type.
        if (unit == kSeconds)
            Write(w, "txtWzSegLen", fw::Str(SegmentLimits::kMaxTime));
        Set(w, "mnuWzSndType", 0, "ListIndex");
        return;
    }
    const std::optional<SessionTypeValues> t = NamedSessionType(type);
    if (!t)
        return;
    {
        // The guard spans just the slider's change, so MoodChanged names the mood but leaves the
        // light fields to the writes below.
        MoodSetByCode byCode;
        Set(w, "sldMood", t->mood);
    }
    Write(w, "txtWzFreq", QString::fromLatin1(t->freq));
    // The high goes before the low, because LowLightChanged holds a new low to the high then in
    // the field: against an old high of 10, a low of 12 would be cut to 10 and stay there.
    Write(w, "txtWzFreqHi", QString::fromLatin1(t->freqHi));
    Write(w, "txtWzFreqLo", QString::fromLatin1(t->freqLo));
    Write(w, "txtWzSndFreq", QString::fromLatin1(t->sndFreq));
    Write(w, "txtWzSndFreqHi", QString::fromLatin1(t->sndFreqHi));
    Write(w, "txtWzSndFreqLo", QString::fromLatin1(t->sndFreqLo));
    Set(w, "mnuWzSndType", t->soundType, "ListIndex");
    EnableRanges(w, true);
}

void MoodChanged(SessionWindowView& w, int v, bool pointerOverSlider)
{
    // The pointer over the slider stands for a move by the user; without it the frequencies keep
    // their values and just the word follows.
    if (pointerOverSlider && !MoodSetByCode::Active()) {
        const MoodFrequencies f = MoodFollow(v);
        Write(w, "txtWzFreq", f.freq);
        Write(w, "txtWzFreqHi", f.freqHi);
        Write(w, "txtWzFreqLo", f.freqLo);
    }
    // A value without a word leaves the label as it was.
    if (const std::optional<QString> word = MoodWord(v))
        Set(w, "lblMood", *word, "Text");
}

} // namespace wizardpanel

bool SessionWindow::mnuWzSessType_Change(fw::Control*, FormEvent&)
{
    wizardpanel::ChangeSessionType(*this);
    return false;
}

bool SessionWindow::sldMood_ValueChanged(fw::Control* c, FormEvent&)
{
    wizardpanel::MoodChanged(*this, c ? c->Property(QStringLiteral("Value")).toInt() : 0,
                             MouseInMoodBox);
    return false;
}

bool SessionWindow::sldMood_MouseEnter(fw::Control*, FormEvent&)
{
    MouseInMoodBox = true;
    navigation::WriteHelp(QStringLiteral(
        "Sets frequencies by keywords describing approximate responses in terms of mood."));
    return false;
}

bool SessionWindow::sldMood_MouseExit(fw::Control*, FormEvent&)
{
    MouseInMoodBox = false;
    return false;
}


// Works from the label's present place and size, so it must run after the label has them: left 20
// and width 90 put the menu at 120.
void SessionWindow::AdjustControlPos()
{
    fw::Control* label = lblWzSessType();
    fw::Control* popup = mnuWzSessType();
    if (!label || !popup)
        return;
    popup->SetLeft(label->Left() + label->Width() + 10);
    popup->SetTop(label->Top() + 5);
}
