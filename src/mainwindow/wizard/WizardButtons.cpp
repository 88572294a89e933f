// The Wizard page's buttons: Generate, Append and Clear Values, the preset Save, Load and
// View buttons, and their help texts.
#include "shell/FileTypes.h"
#include "codecs/WizardPreset.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "mainwindow/wizard/WizardChecks.h"
#include "mainwindow/wizard/WizardPanel.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Exceptions.h"
#include "framework_base/RegularFile.h"
#include "framework_base/Streams.h"
#include "framework_core/System.h"
#include "framework_base/Text.h"
#include "framework_base/Xml.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace wizardpanel {

namespace {

QVariant Get(const SessionWindowView& w, const char* c, const char* p = "Value", int i = -1)
{
    return w.ControlProperty(QString::fromLatin1(c), i, QString::fromLatin1(p));
}

void Set(SessionWindowView& w, const char* c, const QVariant& v, const char* p = "Value", int i = -1)
{
    w.SetControlProperty(QString::fromLatin1(c), i, QString::fromLatin1(p), v);
}

QString T(const SessionWindowView& w, const char* c) { return w.Text(QString::fromLatin1(c)); }

PanelTexts Read(const SessionWindowView& w)
{
    PanelTexts p;
    p.sessLen = T(w, "txtWzSessLen");
    p.segLen = T(w, "txtWzSegLen");
    p.freq = T(w, "txtWzFreq");
    p.freqHi = T(w, "txtWzFreqHi");
    p.freqLo = T(w, "txtWzFreqLo");
    p.sndFreq = T(w, "txtWzSndFreq");
    p.sndFreqHi = T(w, "txtWzSndFreqHi");
    p.sndFreqLo = T(w, "txtWzSndFreqLo");
    p.fadeInTime = T(w, "txtWzFadeInTime");
    p.fadeOutTime = T(w, "txtWzFadeOuttime");
    p.unit = Get(w, "bvlTimeSel", "MenuValue").toInt();
    p.fadeIn = Get(w, "chkWzFadeIn").toBool();
    p.fadeOut = Get(w, "chkWzFadeOut").toBool();
    p.vary = Get(w, "chkWzVary").toBool();
    return p;
}

// Shows a failed check and writes its corrected segment length. Always true (refused).
bool Show(SessionWindow& w, const Refusal& r)
{
    if (r.beep)
        fw::Beep();
    fw::MsgBox(r.message);
    if (r.segLenFix)
        Write(w, "txtWzSegLen", *r.segLenFix);
    return true;
}

bool Ask(const QString& question)
{
    return fw::MsgBox(question, fw::MB_YesNo + fw::MB_IconQuestion) == fw::MR_Yes;
}

std::optional<QList<double>> Times(const TimesArgs& a)
{
    return Globals::CalcSegTimes(a.total, a.vary, a.count, a.segLen, a.fadeIn, a.fadeOut,
                                 a.fractional, a.withFades);
}

// After a generation or an append that changed the session: a fresh graph, the grid with no
// row selected, the Grid page shown and focused, the changed mark. The session's own refresh
// has already rebuilt the grid from the new segments; it is not rebuilt a second time here.
void ShowResult(SessionWindow& win, const std::function<void()>& resetZoom)
{
    SessionWindowView& w = win;
    resetZoom();
    w.InitializeGraph();
    Set(win, "bvlGraphSel", false, "Value", 8);
    Set(win, "bvlGraphSel", true, "Value", 8);
    w.lstSelected.clear();
    w.GridSelectNone();
    w.GridNeedsRefresh = false;
    Globals::SetActiveTabValue(3);
    Set(win, "TabPanel1", 3);
    Globals::handleChanged();
    w.SetFocusTo(QStringLiteral("lstParams"));
}

// The checks Generate and Append share: the lengths, then the one-hour question.
bool LengthsPass(SessionWindow& w, const PanelTexts& p)
{
    if (auto r = CheckLengths(p); r && Show(w, *r))
        return false;
    return !AsksHourQuestion(p)
        || Ask(QStringLiteral("Total session time is greater than 1 hour. Continue?"));
}

const QString kNewTitle = QStringLiteral("Orvane Basic Session Editor - New Session*");

} // namespace

void Generate(SessionWindow& w, const std::function<void()>& resetZoom)
{
    SessionWindowView& v = w;
    Session& s = *Globals::sess;
    const bool locked = !Globals::lstParamsChkd.isEmpty();
    const bool asks = Get(w, "chkWarnOverwrite").toBool() && s.numSegs() > 1 && !locked
        && !s.isDefault;
    if (asks && !Ask(QStringLiteral("Generate will overwrite existing session. Continue?")))
        return;
    const PanelTexts p = Read(w);
    if (!LengthsPass(w, p))
        return;
    if (auto r = CheckFrequencyOrder(p); r && Show(w, *r))
        return;
    if (auto r = CheckFades(p); r && Show(w, *r))
        return;
    // Going on, graph edit mode ends on the segments it was entered for (its dragged times
    // applied, as the frozen lengths and the locked rows build on them) before new ones
    // replace them.
    v.ExitGraphEdit();

    bool changed = false;
    if (locked) {
        changed = s.Wizard(std::nullopt, false);
    } else if (p.unit == kFrozen) {
        QList<double> present;
        for (const SegmentPtr& seg : s.segs)
            present << seg->SegmentTime();
        changed = s.Wizard(present, true);
    } else {
        const TimesArgs a = GenerateTimesArgs(p);
        if (auto r = CheckPlannedCount(a, s.numSegs()); r && Show(w, *r))
            return;
        const std::optional<QList<double>> times = Times(a);
        if (!times)
            return;   // the draw limit, reported
        changed = s.Wizard(times, true);
    }
    if (!changed)
        return;
    if (asks) {
        // The document becomes a new one only now that its new segments are in place.
        v.SetTitle(kNewTitle);
        s.SetSessName(QString());
        s.SetSessPath(QString());
        Globals::orlOnCard = fw::FolderItem();
    }
    ShowResult(w, resetZoom);
    // Append reads the length as seconds or minutes; frozen minutes would be misread.
    if (p.unit != kFrozen)
        Set(w, "bvlWzAppend", true, "Enabled");
    s.isDefault = false;
}

void Append(SessionWindow& w, const std::function<void()>& resetZoom)
{
    SessionWindowView& v = w;
    Session& s = *Globals::sess;
    const PanelTexts p = Read(w);
    if (!LengthsPass(w, p))
        return;
    int lockedRows = 0;
    for (int r = 0; r < v.GridRowCount(); ++r) {
        v.SetGridRowSelected(r, false);
        if (v.GridCellCheck(r, 0))
            ++lockedRows;
    }
    if (auto r = CheckLockedCells(p, lockedRows); r && Show(w, *r))
        return;
    Globals::StoreCheckedRows(-1, -1);
    const TimesArgs a = AppendTimesArgs(p);
    if (Globals::lstParamsChkd.isEmpty()) {
        if (auto r = CheckPlannedCount(a, s.numSegs()); r && Show(w, *r))
            return;
    }
    const std::optional<QList<double>> times = Times(a);
    if (!times)
        return;
    if (!s.Wizard(times, false))
        return;
    ShowResult(w, resetZoom);
}

void ClearValues(SessionWindow& win)
{
    SessionWindowView& w = win;
    const auto enabled = [&w](const char* c) { return Get(w, c, "Enabled").toBool(); };
    if (enabled("txtWzSessLen"))
        w.SetText(QStringLiteral("txtWzSessLen"), QString());
    if (enabled("txtWzSegLen"))
        w.SetText(QStringLiteral("txtWzSegLen"), QString());
    for (const char* c : {"txtWzFreq", "txtWzFreqHi", "txtWzFreqLo", "txtWzSndFreq",
                          "txtWzSndFreqHi", "txtWzSndFreqLo"})
        w.SetText(QString::fromLatin1(c), QString());
    Set(w, "mnuWzSessType", 0, "ListIndex");
    Set(w, "mnuWzSndType", 0, "ListIndex");
    if (enabled("chkWzVary"))
        Set(w, "chkWzVary", false);
    w.RefreshControl(QStringLiteral("Canvas15"));
    Set(w, "chkWzFadeIn", true);
    Set(w, "chkWzFadeOut", true);
    w.RefreshControl(QStringLiteral("Canvas11"));
    w.RefreshControl(QStringLiteral("Canvas20"));
    Set(w, "rdSndPhase", true, "Value", 0);
    Set(w, "rdSndPhase", false, "Value", 1);
    w.RefreshControl(QStringLiteral("Canvas13"));
    Set(w, "rdLightPhase", true, "Value", 0);
    Set(w, "rdLightPhase", false, "Value", 1);
    w.RefreshControl(QStringLiteral("Canvas14"));
}

WizardPreset PresetOf(const SessionWindowView& w)
{
    WizardPreset p;
    p.sectionLength = T(w, "txtWzSessLen");
    p.sectionUnits = Get(w, "bvlTimeSel", "MenuValue").toInt();
    p.segmentLength = T(w, "txtWzSegLen");
    p.segmentVary = Get(w, "chkWzVary").toBool();
    p.mood = Get(w, "sldMood").toInt();
    p.primaryLight = T(w, "txtWzFreq");
    p.lightProbability = Get(w, "sldWzPrimaryLikely").toInt();
    p.highLight = T(w, "txtWzFreqHi");
    p.lowLight = T(w, "txtWzFreqLo");
    p.soundType = Get(w, "mnuWzSndType", "ListIndex").toInt();
    p.primarySound = T(w, "txtWzSndFreq");
    p.soundProbability = Get(w, "sldWzPrimarySndLikely").toInt();
    p.highSound = T(w, "txtWzSndFreqHi");
    p.lowSound = T(w, "txtWzSndFreqLo");
    for (int k = 0; k < 3; ++k) {
        p.ledPattern[k] = Get(w, "rdLightPhase", "Value", k).toBool();
        p.soundPattern[k] = Get(w, "rdSndPhase", "Value", k).toBool();
    }
    p.alignment = Get(w, "chkSyncLightSnd").toBool();
    p.fadeIn = Get(w, "chkWzFadeIn").toBool();
    p.fadeOut = Get(w, "chkWzFadeOut").toBool();
    p.fadeInTime = T(w, "txtWzFadeInTime");
    p.fadeOutTime = T(w, "txtWzFadeOuttime");
    return p;
}

void SavePreset(SessionWindow& win)
{
    SessionWindowView& w = win;
    const fw::XmlDocument doc = wizardpreset::Document(PresetOf(win));
    const QString text = doc.ToString();
    w.SetText(QStringLiteral("txtaXML"), text);
    Globals::DisplayXML(doc);
    const FileType& type = FileTypes1::OrvaneWizardPreset();
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Save Wizard Preset");
    o.suggestedName = QStringLiteral("My Wizard Preset");
    o.filters = {type.DialogFilter()};
    // The dialog decides the name, suffix included, before it asks about replacing a file.
    const QString path = fw::GetSaveFile(o);
    if (path.isEmpty())
        return;
    QString error;
    if (!fw::WriteFileAtomically(path, text.toUtf8(), &error))
        fw::MsgBox(QStringLiteral("The preset could not be saved to \"") + path
                   + QStringLiteral("\". ") + error);
}

void LoadPreset(SessionWindow& win)
{
    SessionWindowView& w = win;
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Load Wizard Preset");
    o.filters = {FileTypes1::OrvaneWizardPreset().DialogFilter()};
    const QString path = fw::GetOpenFile(o);
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    const QString failed = QStringLiteral("The preset \"") + info.fileName() + QStringLiteral("\" ");
    if (!info.isFile() || info.size() > wizardpreset::kMaxFileBytes) {
        fw::MsgBox(failed + QStringLiteral("is not a preset file of at most 1 MB."));
        return;
    }
    QFile f;
    QString why;
    if (!fw::OpenRegularFile(path, f, {}, &why)) {
        fw::MsgBox(failed + QStringLiteral("could not be read. ") + why);
        return;
    }
    const QByteArray bytes = f.read(wizardpreset::kMaxFileBytes + 1);
    fw::XmlDocument doc;
    try {
        doc.LoadXml(QString::fromUtf8(bytes));
    } catch (const fw::XmlException& e) {
        fw::MsgBox(failed + QStringLiteral("is not well-formed XML. ") + e.Message());
        return;
    }
    if (const Reading<WizardPreset> preset = wizardpreset::Read(doc); !preset.ok()) {
        fw::MsgBox(failed + preset.error());
        return;
    }
    MoodSetByCode byCode;
    Globals::LoadWzPreset(doc);
    // A file's frequencies and segment length are held to the fields' caps, as typed ones are;
    // the high light field before the low, whose own rule reads it.
    for (const char* c : {"txtWzFreq", "txtWzFreqHi", "txtWzFreqLo", "txtWzSndFreq",
                          "txtWzSndFreqHi", "txtWzSndFreqLo", "txtWzSegLen"})
        Write(w, c, T(w, c));
}

} // namespace wizardpanel

// ---- the handlers ----------------------------------------------------------------------

bool SessionWindow::bvlWzGen_Action(fw::Control*, FormEvent&)
{
    wizardpanel::SoundFloor(*this);   // the floor before the field is read
    wizardpanel::Generate(*this, [this] { ZoomMinX = ZoomMaxX = ZoomMinY = ZoomMaxY = 0; });
    return false;
}

bool SessionWindow::bvlWzAppend_Action(fw::Control*, FormEvent&)
{
    wizardpanel::SoundFloor(*this);   // the floor before the field is read
    wizardpanel::Append(*this, [this] { ZoomMinX = ZoomMaxX = ZoomMinY = ZoomMaxY = 0; });
    return false;
}

bool SessionWindow::bvlClearWz_Action(fw::Control*, FormEvent&)
{
    wizardpanel::ClearValues(*this);
    return false;
}

bool SessionWindow::btnSaveWzPreset_Action(fw::Control*, FormEvent&)
{
    wizardpanel::SoundFloor(*this);   // the floor before the field is read
    wizardpanel::SavePreset(*this);
    return false;
}

bool SessionWindow::btnLoadWzPreset_Action(fw::Control*, FormEvent&)
{
    wizardpanel::LoadPreset(*this);
    return false;
}

bool SessionWindow::btnViewWzPreset_Action(fw::Control*, FormEvent&)
{
    TabPanel1()->SetValue(6);
    return false;
}



// ---- the units selector ----------------------------------------------------------------

namespace wizardpanel {

// Applies a unit: the user's choice converts the length, code sets the unit as it stands.
void ApplyUnit(SessionWindowView& w, int chosen, bool convert)
{
    const int previous =
        UnitOfCaption(w.ControlProperty(QStringLiteral("bvlTimeSel"), -1, QStringLiteral("Caption")).toString());
    const int segs = Globals::sess ? Globals::sess->numSegs() : 0;
    const UnitChoice c = ChooseUnit(previous, std::clamp(chosen, 0, 2),
                                    w.Text(QStringLiteral("txtWzSessLen")), segs);
    if (c.refused)
        fw::MsgBox(kNotEnoughSegments);
    if (convert && c.text)
        w.SetText(QStringLiteral("txtWzSessLen"), *c.text);
    Set(w, "bvlTimeSel", c.unit, "MenuValue");
    Set(w, "bvlTimeSel", UnitCaption(c.unit), "Caption");
    static const char* const kLengthControls[] = {"txtWzSessLen", "txtWzSegLen", "chkWzVary",
                                                   "bvlWzAppend"};
    if (c.lockLengths) {
        for (const char* ctl : kLengthControls)
            Set(w, ctl, false, "Enabled");
    } else if (c.unlockLengths && !Get(w, "txtWzSessLen", "Enabled").toBool()
               && Globals::lstParamsChkd.isEmpty()) {
        for (const char* ctl : kLengthControls)
            Set(w, ctl, true, "Enabled");
    }
    // The vary box's mirror shows the box enabled or dimmed.
    w.RefreshControl(QStringLiteral("Canvas15"));
}

} // namespace wizardpanel

bool SessionWindow::bvlTimeSel_Action(fw::Control*, FormEvent&)
{
    wizardpanel::ApplyUnit(*this, bvlTimeSel()->MenuValue(), true);
    return false;
}

void SessionWindow::SetWizardUnits(int unit)
{
    wizardpanel::ApplyUnit(*this, unit, false);
}

