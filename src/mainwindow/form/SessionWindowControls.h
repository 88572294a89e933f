#pragma once
// Where the model's typed calls land in the main window's controls: which control shows what,
// and how its text is written. The real window (SessionWindow) and the headless stand-in of
// the tests both derive from this, so both show the same texts in the same controls, in the
// same order. Everything here goes through the property interface (SetControlProperty,
// ControlProperty, SetText), so the class needs no widgets and stays header-only: it includes
// Qt Core and model and codec headers only.
#include "codecs/SegmentParameters.h"
#include "codecs/SegmentValues.h"
#include "codecs/TimeCuts.h"
#include "model/SessionState.h"
#include "model/SessionWindowView.h"
#include "model/SessionWizard.h"
#include "framework_base/Text.h"

#include <QString>
#include <QVariant>
#include <algorithm>

class SessionWindowControls : public SessionWindowView {
public:
    // ---- the Editor page ----
    // txtORL(0..9): time, frequency, pitch left, pitch right, light phase, sound phase, light
    // depth, sound depth, brightness, volume. Frequency and pitches show two decimals.
    void ShowSegment(const SegValues& v) override
    {
        ShowFields(kORL, 0, v, true);
        ShowLightPhaseChoice(v.PhaseLight);
    }
    // The light phase choice: rdLightSync for 0, rdLightAlt for 50, rdLightCustom for any
    // other phase. It only shows the phase; nothing is written.
    void ShowLightPhaseChoice(double phase)
    {
        const QString on = phase == 50 ? kLightAlt : phase == 0 ? kLightSync : kLightCustom;
        for (const QString& radio : {kLightSync, kLightAlt, kLightCustom})
            if (radio != on)
                SetControlProperty(radio, -1, QStringLiteral("Value"), false);
        SetControlProperty(on, -1, QStringLiteral("Value"), true);
        RefreshControl(QStringLiteral("cnvLightSync"));
    }
    // txtORLNext(1..9), in the order of txtORL; the following segment has no time field.
    void ShowNextSegment(const SegValues& v) override { ShowFields(kORLNext, 1, v, true); }
    // txtORL(0..9) as plain numbers (no fixed decimals).
    void ShowSegmentDefaults(const SegValues& v) override { ShowFields(kORL, 0, v, false); }
    void ShowSegmentLength(double seconds) override { SetText(kORL, 0, fw::Str(seconds)); }
    void ShowStartingSegmentLength() override { SetText(kORL, 0, QStringLiteral("0.00")); }
    void EnableSegmentLength(bool enabled) override
    {
        SetControlProperty(kORL, 0, QStringLiteral("Enabled"), enabled);
    }
    // txtSegTime(0..2): two-digit minutes and seconds and the tenth, cut, not rounded.
    void ShowSegmentTime(double seconds) override
    {
        const timecut::Clock c = timecut::ClockOf(seconds);
        SetText(kSegTime, 0, Globals::Pad(fw::Str(c.minutes), 2));
        SetText(kSegTime, 1, Globals::Pad(fw::Str(c.seconds), 2));
        SetText(kSegTime, 2, Globals::Pad(fw::Str(c.tenths), 1));
    }

    // ---- counters, times and the segment slider ----
    void ShowCurrentNumber(int n) override { SetText(QStringLiteral("txtCurSeg"), fw::Str(n)); }
    void ShowTotalCount(int n) override { SetText(QStringLiteral("txtTotalSeg"), fw::Str(n)); }
    // txtPos(0) as hh:mm:ss.t.
    void ShowTotalTime(double seconds) override
    {
        const timecut::Clock c = timecut::ClockOf(seconds);
        SetText(QStringLiteral("txtPos"), 0,
                Globals::Pad(fw::Str(c.hours), 2) + QLatin1Char(':')
                    + Globals::Pad(fw::Str(c.minutes), 2) + QLatin1Char(':')
                    + Globals::Pad(fw::Str(c.seconds), 2) + QLatin1Char('.') + fw::Str(c.tenths));
    }
    // txtSessTime(0..3): hours, minutes, seconds and the tenth.
    void ShowSessionTime(double seconds) override
    {
        const timecut::Clock c = timecut::ClockOf(seconds);
        const QString f = QStringLiteral("txtSessTime");
        SetText(f, 0, Globals::Pad(fw::Str(c.hours), 2));
        SetText(f, 1, Globals::Pad(fw::Str(c.minutes), 2));
        SetText(f, 2, Globals::Pad(fw::Str(c.seconds), 2));
        SetText(f, 3, fw::Str(c.tenths));
    }
    int SegmentSliderValue() const override
    {
        return ControlProperty(kSlider, -1, QStringLiteral("Value")).toInt();
    }
    void SetSegmentSlider(int value) override
    {
        SetControlProperty(kSlider, -1, QStringLiteral("Value"), value);
    }
    void SetSegmentSliderMaximum(int maximum) override
    {
        SetControlProperty(kSlider, -1, QStringLiteral("Maximum"), maximum);
    }
    void SetSegmentSliderSteps() override
    {
        SetControlProperty(kSlider, -1, QStringLiteral("TickStyle"), 2);
        SetControlProperty(kSlider, -1, QStringLiteral("PageStep"), 1);
    }
    void EnableSegmentDelete(bool enabled) override
    {
        SetControlProperty(QStringLiteral("btnDelete"), -1, QStringLiteral("Enabled"), enabled);
    }

    // ---- pages and the segment grid ----
    bool GridPageShown() const override
    {
        return ControlProperty(kPages, -1, QStringLiteral("Value")).toInt() == 3;
    }
    void ShowGridPage() override { SetControlProperty(kPages, -1, QStringLiteral("Value"), 3); }
    void SelectGridRow(int row) override
    {
        SetControlProperty(kGrid, -1, QStringLiteral("ListIndex"), row);
    }
    int GridScrollRow() const override
    {
        return ControlProperty(kGrid, -1, QStringLiteral("ScrollPosition")).toInt();
    }
    void SetGridScrollRow(int row) override
    {
        SetControlProperty(kGrid, -1, QStringLiteral("ScrollPosition"), row);
    }
    void EnableSelectedRowTools(bool enabled) override
    {
        SetMenuItemEnabled(QStringLiteral("SegmentToolsDeleteAllButSelectedRows"), enabled);
        SetMenuItemEnabled(QStringLiteral("SegmentToolsLockSelectedRows"), enabled);
    }

    // ---- the Wizard page ----
    // Text fields read with the text-to-number conversion, so an empty field counts as 0.
    wizard::WizardSettings WizardPageSettings() const override
    {
        wizard::WizardSettings s;
        const QString value = QStringLiteral("Value");
        auto num = [this](const char* c) { return fw::Val(Text(QString::fromLatin1(c))); };
        auto on = [this, &value](const char* c, int i = -1) {
            return ControlProperty(QString::fromLatin1(c), i, value).toBool();
        };
        auto whole = [this](const char* c, const char* p) {
            return ControlProperty(QString::fromLatin1(c), -1, QString::fromLatin1(p)).toInt();
        };
        s.sessType = Text(QStringLiteral("mnuWzSessType"));
        s.freq = num("txtWzFreq");
        s.freqHi = num("txtWzFreqHi");
        s.freqLo = num("txtWzFreqLo");
        s.lightLikely = whole("sldWzPrimaryLikely", "Value");
        s.sndType = whole("mnuWzSndType", "ListIndex");
        s.sndFreq = num("txtWzSndFreq");
        s.sndFreqHi = num("txtWzSndFreqHi");
        s.sndFreqLo = num("txtWzSndFreqLo");
        s.sndLikely = whole("sldWzPrimarySndLikely", "Value");
        s.syncLightSnd = on("chkSyncLightSnd");
        for (int k = 0; k < 3; ++k) {
            s.lightPhase[k] = on("rdLightPhase", k);
            s.sndPhase[k] = on("rdSndPhase", k);
        }
        s.fadeIn = on("chkWzFadeIn");
        s.fadeOut = on("chkWzFadeOut");
        s.ganzfeld = on("chkWzGanz");
        s.timeUnits = whole("bvlTimeSel", "MenuValue");
        s.sessLen = num("txtWzSessLen");
        s.vary = on("chkWzVary");
        s.segLen = num("txtWzSegLen");
        return s;
    }
    // The units selector bvlTimeSel: its menu value and caption.
    void SetWizardUnits(int unit) override
    {
        static const char* const kCaptions[] = {"mins", "secs", "frozen"};
        unit = std::clamp(unit, 0, 2);
        const QString button = QStringLiteral("bvlTimeSel");
        SetControlProperty(button, -1, QStringLiteral("MenuValue"), unit);
        SetControlProperty(button, -1, QStringLiteral("Caption"),
                           QString::fromLatin1(kCaptions[unit]));
    }

private:
    static QString twoDecimals(double v) { return fw::Format(v, QStringLiteral("0.00")); }
    // Writes the values into the fields from..9 of an editor row, in field order: the table
    // says which value stands in which field and which of them show fixed decimals.
    void ShowFields(const QString& row, int from, const SegValues& v, bool fixed)
    {
        for (int field = from; field < segparam::kCount; ++field) {
            const segparam::Parameter* p = segparam::ByEditorField(field);
            const double x = v.*(p->value);
            SetText(row, field, fixed && p->fixedDecimals ? twoDecimals(x) : fw::Str(x));
        }
    }

    inline static const QString kORL = QStringLiteral("txtORL");
    inline static const QString kLightSync = QStringLiteral("rdLightSync");
    inline static const QString kLightAlt = QStringLiteral("rdLightAlt");
    inline static const QString kLightCustom = QStringLiteral("rdLightCustom");
    inline static const QString kORLNext = QStringLiteral("txtORLNext");
    inline static const QString kSegTime = QStringLiteral("txtSegTime");
    inline static const QString kSlider = QStringLiteral("sldSeg");
    inline static const QString kGrid = QStringLiteral("lstParams");
    inline static const QString kPages = QStringLiteral("TabPanel1");
};
