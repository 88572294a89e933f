#include "mainwindow/lifecycle/MenuCommands.h"

#include "shell/Resources.h"
#include "device/Card.h"
#include "dialogs/FrequencyDialogs.h"
#include "dialogs/PitchDialogs.h"
#include "dialogs/TimeDialogs.h"
#include "dialogs/ValueDialogs.h"
#include "dialogs/FirmwareUpdate.h"
#include "dialogs/AudacityLabel.h"
#include "formats/FileFlows.h"
#include "dialogs/JSONExport.h"
#include "formats/SessionFiles.h"
#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "device/CardWatch.h"
#include "mainwindow/lifecycle/MenuItems.h"
#include "mainwindow/navigation/BrowserOpener.h"
#include "mainwindow/player/PlayerServices.h"
#include "model/Session.h"
#include "framework_core/Clipboard.h"
#include "framework_core/Dialogs.h"
#include "framework_core/ProgramChange.h"
#include "framework_base/Exceptions.h"
#include "framework_core/MediaInfo.h"
#include "framework_core/Shell.h"
#include "framework_base/Text.h"

#include <QDir>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <cmath>

namespace lifecycle {

namespace {

const QString kGrid = QStringLiteral("lstParams");
const QString kTabs = QStringLiteral("TabPanel1");
const QString kSlider = QStringLiteral("sldSeg");
const QString kValue = QStringLiteral("Value");
const QString kEnabled = QStringLiteral("Enabled");
const QString kLocksShown = QStringLiteral("5%,5%,6%");
const QString kLocksHidden = QStringLiteral("0,5%,6%,,,,,,,7%");

FocusSource& CurrentFocusSource()
{
    static FocusSource f;
    return f;
}


SessionWindowView& W()
{
    if (!Globals::wnd)
        throw fw::NilObjectException(QStringLiteral("The main window does not exist"));
    return *Globals::wnd;
}

QVariant Prop(const QString& control, const QString& property, int index = -1)
{
    return W().ControlProperty(control, index, property);
}
void SetProp(const QString& control, const QString& property, const QVariant& v, int index = -1)
{
    W().SetControlProperty(control, index, property, v);
}

int Page() { return Prop(kTabs, kValue).toInt(); }
void ShowPage(int page, bool withTabButtons)
{
    SetProp(kTabs, kValue, page);
    if (withTabButtons)
        Globals::SetActiveTabValue(page);
}
void RefreshGridWhenShown()
{
    if (Page() == 3)
        Globals::RefreshGridView();
}

bool HasSession() { return Globals::sess != nullptr; }

// The grid's selected rows, in order.
QList<int> SelectedRows()
{
    QList<int> rows;
    SessionWindowView& w = W();
    const int n = w.GridRowCount();
    for (int r = 0; r < n; ++r)
        if (w.GridRowSelected(r))
            rows << r;
    return rows;
}

} // namespace

// With one row selected or none the command acts on the current segment, the one the Editor
// and the segment tools show: the grid's selection stays where the user left it when the
// slider moves by code (an arrow key, Next Segment), so one selected row may be stale.
// A selection with gaps is refused, since acting on a run from the first selected row would
// touch rows the user did not pick.
bool ChooseRun(int* count, int* first)
{
    const QList<int> rows = SelectedRows();
    if (rows.size() < 2) {
        *count = 1;
        *first = Globals::sess->curSegNum();
        return true;
    }
    if (rows.last() - rows.first() + 1 != rows.size()) {
        fw::MsgBox(QStringLiteral("The selected rows must follow one another. Please check your selection."));
        return false;
    }
    *count = int(rows.size());
    *first = rows.first() + 1;
    return true;
}

namespace {

// Every segment whose row is not locked, in order.
template <class F>
void ForEachUnlocked(F f)
{
    if (!Globals::sess)
        return;
    for (size_t i = 0; i < Globals::sess->segs.size(); ++i) {
        if (Globals::lstParamsChkd.contains(int(i)))
            continue;
        f(*Globals::sess->segs[i]);
    }
}

void ShowLockColumn(bool shown)
{
    SetProp(kGrid, QStringLiteral("ColumnWidths"), shown ? kLocksShown : kLocksHidden);
    SetProp(QStringLiteral("chkLocks"), kValue, shown);
    W().RefreshControl(QStringLiteral("cnvChkLocks"));
}

// Asks for a music file and measures its length with mediainfo into audioSecs(), then runs
// measured() when the length is known. The previous length is forgotten first so that a failed
// measurement never reuses it. The probe and mediainfo run off the main thread (the file may
// lie on a share that does not answer); what follows is the user's command going on, so it
// runs as the user's doing (an undo step where it changes a control). False when no file was
// chosen; true when a measurement is on its way. One measurement at a time: a second command
// while one is on its way does nothing.
bool MeasureMusicFile(std::function<void()> measured)
{
    static bool measuring = false;
    if (measuring)
        return true;
    audioSecs() = 0;
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Locate Music File");
    o.filters = {QStringLiteral("Select an mp3 or wav file (*.mp3 *.wav)")};
    if (!Globals::LastDirectory.IsNull())
        o.initialFolder = Globals::LastDirectory.NativePath();
    const QString path = fw::GetOpenFile(o);
    if (path.isEmpty())
        return false;
    measuring = true;
    // A file that is not sound never reaches mediainfo and reads as no length.
    fw::RunMediaInfoInBackground(qApp, {QStringLiteral("--Inform=General;%Duration%")}, path, 20000,
                                 [measured = std::move(measured)](const RunResult& r) {
        measuring = false;
        const fw::UserTurn usersCommand;
        if (r.code == fw::Shell::NotStarted) {
            fw::MsgBox(QStringLiteral("The length of the music cannot be measured: the program mediainfo is not installed."));
            return;
        }
        const double seconds = r.code == 0 ? player::MediaInfoSeconds(r.output) : 0;
        if (seconds <= 0) {
            fw::MsgBox(QStringLiteral("The length of this music file could not be read."));
            return;
        }
        audioSecs() = Globals::HundredthsVal(seconds);
        if (audioSecs() > 0)
            measured();
    });
    return true;
}

} // namespace

void SetRunner(Runner runner) { fw::SetProgramRunnerForTesting(std::move(runner)); }
void SetEditorFocusSource(FocusSource source) { CurrentFocusSource() = std::move(source); }

RunResult Run(const QString& program, const QStringList& arguments)
{
    return fw::RunProgram(program, arguments);
}

double& audioSecs()
{
    static double secs = 0;
    return secs;
}

// ---- file commands ----

bool NewORN()
{
    // Yes goes on only when the file was written (with the node times dragged in graph edit
    // mode); a failed save acts as Cancel, and Cancel leaves the edit as it is.
    if (!Globals::AskSaveChanges())
        return false;
    // Graph edit mode ends on the old session: its trace never reaches the new one.
    W().ExitGraphEdit();
    SessionWindowView& w = W();
    SetProp(kSlider, kValue, 1);
    Globals::sess = std::make_shared<Session>(true);
    Globals::sess->CalcTotalTime(false);
    Globals::sess->RefreshViews({.markChanged = false});
    w.lstSelected.clear();
    Globals::UnlockAllRows();
    SetProp(QStringLiteral("chkLocks"), kValue, false);
    Globals::removeChanged();
    Globals::orlOnCard = fw::FolderItem();
    ShowPage(2, true);
    w.SetTitle(QStringLiteral("Orvane Basic Session Editor - New Session"));
    return true;
}

bool SaveORL()
{
    Globals::SaveCurrent();
    return true;
}

bool SaveASORL()
{
    Globals::SaveCurrentAs();
    return true;
}

bool mnuSaveORN()
{
    if (!HasSession() || Globals::sess->numSegs() <= 1) {
        fw::MsgBox(QStringLiteral("Could not save ORN file."));
        return false;
    }
    Globals::ApplyGraphEdit();
    sessionfiles::CompileSess(*Globals::sess);
    sessionfiles::Encode(*Globals::sess);
    sessionfiles::SaveORN(*Globals::sess);
    return true;
}

bool FileInsertSession()
{
    Globals::Import();
    W().SwitchToGridView();
    return true;
}

bool ImportAudacityLabel()
{
    // A further empty label window each time; an earlier one stays open and usable, and the
    // player's clock follows the newest.
    AudacityLabel::OpenEmpty();
    return true;
}

bool ImportGNaural()
{
    if (!HasSession())
        return true;
    sessionfiles::ImportGnaural(*Globals::sess);   // asks "Save Changes?" itself before it replaces the session
    return true;
}

bool ExportAudacityLabel()
{
    Globals::ExportAudacityLabels();
    return true;
}

bool ExportExporttoMindWorkstation()
{
    Globals::MWS_XML();
    return true;
}

bool mnuExportJSONForGraph()
{
    JSONExport::OpenForCurrentSession();   // a new window each time, filled once as it opens
    return true;
}

// ---- music length ----

bool CopyLengthOfMusicFile()
{
    const bool onItsWay = MeasureMusicFile([] {
        ShowPage(1, true);
        W().SetWizardUnits(0);
        W().SetText(QStringLiteral("txtWzSessLen"), fw::Str(audioSecs() / 60.0));
        fw::Clipboard::SetText(fw::Str(audioSecs()));
        Globals::handleChanged();
    });
    if (!onItsWay)
        Globals::handleChanged();
    return true;
}

bool EditSetSessiontoLengthofMusic()
{
    const auto enoughSegments = [] {
        if (HasSession() && Globals::sess->numSegs() > 2)
            return true;
        fw::MsgBox(QStringLiteral("Session must have more than 2 segments."));
        return false;
    };
    if (!enoughSegments())
        return false;
    MeasureMusicFile([enoughSegments] {
        // The session may have changed while the music was measured.
        if (!enoughSegments())
            return;
        if (!Globals::sess->AdjustTotalTime(audioSecs()))
            return;   // refused with its message; nothing changed
        Globals::handleChanged();
        RefreshGridWhenShown();
    });
    return true;
}

// ---- windows of later parts of the program ----

bool EditSetSessiontoExactTime()
{
    ExactTime::OpenNew();   // a new window each time, shown without waiting
    return true;
}
bool EditScaleSessiontoTime()
{
    ScaleTime::OpenNew();
    return true;
}
bool ScaleSessionFreqVals()
{
    ::ScaleSessionFreqVals::OpenNew(false);   // the whole session
    return true;
}
bool RampFreq()
{
    FrequencyRamp::OpenOrShow();
    return true;
}
bool RampSessionStart()
{
    RampSessionStartDialog::OpenOrShow();
    return true;
}
bool RampSessionEnd()
{
    RampSessionEndDialog::OpenOrShow();
    return true;
}
bool FirmwareUpdater()
{
    FirmwareUpdate::OpenNew();   // a new window each time
    return true;
}

namespace {
QList<SegmentPtr> AllSegments()
{
    const auto& segs = Globals::sess->segs;
    return QList<SegmentPtr>(segs.begin(), segs.end());
}

// Opens a value dialog over the whole session; returns after the dialog has closed.
bool OverSession(void (*run)(const QList<SegmentPtr>&))
{
    if (HasSession())
        run(AllSegments());
    return true;
}
} // namespace

bool SetAllDialog(segtools::ValueKind kind)
{
    if (!HasSession())
        return true;
    segtools::RunValueDialog(kind, AllSegments());
    return true;
}

bool SegmentToolsSetAllToFrequencyValue() { return SetAllDialog(segtools::ValueKind::Frequency); }
bool SegmentToolsSetAlltoPitch() { return OverSession(segtools::RunPitchDialog); }
bool SegmentToolsAudioToFreqMultiple() { return OverSession(segtools::RunSoundMultiplierDialog); }
bool SegmentToolsSetPitchByBand() { return OverSession(segtools::RunPitchByBandDialog); }
bool SegmentToolsSetAlltoDepthValue() { return OverSession(segtools::RunDepthDialog); }
bool SegmentToolsSetAllToVolumeValue() { return SetAllDialog(segtools::ValueKind::Volume); }
bool SegmentToolsSetAllToBrightnessValue() { return SetAllDialog(segtools::ValueKind::Brightness); }

// ---- device commands ----

bool mnuOrvaneBrowser()
{
    if (!navigation::OpenOrvaneBrowser()) {
        fw::MsgBox(QStringLiteral("Orvane not mounted."));
        return false;
    }
    return true;
}

bool mnuSwitchAudioToOrvane()
{
    if (Globals::oVolume.IsNull()) {
        fw::MsgBox(QStringLiteral("Orvane is not connected."));
        return false;
    }
    // Whether the sound server took the change is not examined; only a missing pactl, no
    // output of the device or a server that does not answer is said, when pactl has told (the
    // window answers meanwhile).
    Resources::SwitchAudiotoOrvaneInBackground(nullptr, [](Resources::AudioSwitch r) {
        if (r == Resources::AudioSwitch::OutputNotFound)
            fw::MsgBox(QStringLiteral("The Orvane's audio output was not found."));
        else if (r == Resources::AudioSwitch::ServerNotAnswering)
            fw::MsgBox(QStringLiteral("The sound server does not answer."));
    });
    return true;
}

int CleanCompanionFiles(const QString& root)
{
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return 0;
    int removed = 0;
    // Hidden files included, links not followed, so nothing outside the card is touched.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            continue;
        const QString name = info.fileName();
        if ((name.startsWith(QLatin1String("._")) || name == QLatin1String(".DS_Store"))
            && QFile::remove(path))
            ++removed;
    }
    return removed;
}

bool DotClean()
{
    if (!Globals::oVolume.IsNull())
        CleanCompanionFiles(Globals::oVolume.NativePath());
    return true;
}

bool Unmount()
{
    // The card or the disk service may not answer: the unmount runs in the background and says
    // how it went when it ends, the window answering meanwhile. The card watch rests until then
    // and always runs again: after a success its next pass finds no card, after a failure it
    // keeps the status current. A second Unmount while one is on its way waits for that one.
    static bool unmounting = false;
    if (unmounting)
        return true;
    if (Globals::oCheck)
        Globals::oCheck->SetMode(fw::Timer::ModeOff);
    auto rearm = [] {
        if (Globals::oCheck)
            Globals::oCheck->SetMode(fw::Timer::ModeMultiple);
    };
    if (Globals::oVolume.IsNull()) {
        rearm();
        return true;
    }
    unmounting = true;
    Globals::UnmountVolumeInBackground(qApp, Globals::oVolume, [rearm](const RunResult& r) {
        unmounting = false;
        QString text = r.output.trimmed();
        if (text.isEmpty())
            text = r.code == 0 ? QStringLiteral("The Orvane SD card has been unmounted.")
                               : QStringLiteral("The Orvane SD card could not be unmounted.");
        fw::MsgBox(text);
        rearm();
    });
    return true;
}

// ---- segment commands ----

bool Defaults()
{
    if (!HasSession())
        return true;
    Session& s = *Globals::sess;
    const EditorFocus f = CurrentFocusSource() ? CurrentFocusSource()() : EditorFocus{};
    const bool cur = f.current, next = f.next;
    SegmentPtr target;
    if (!s.isDefault && cur)
        target = s.curSeg();
    else if (next && s.curSegNum() < int(s.segs.size()))
        target = s.segs[size_t(s.curSegNum())];
    if (!target)
        return true;   // nothing chosen, or the last segment has no next one
    target->SetDefaults();
    s.CalcTotalTime(false);
    s.RefreshViews({.keepGridView = true});
    if (Page() != 3)
        ShowPage(3, true);
    return true;
}

bool AddSegment()
{
    if (!HasSession())
        return true;
    SessionWindowView& w = W();
    Globals::sess->AddSeg();
    w.RefreshControl(kTabs);
    SetProp(QStringLiteral("btnDelete"), kEnabled, true);
    SetProp(QStringLiteral("txtORL"), kEnabled, true, 0);
    return true;
}

bool DeleteSegment()
{
    if (!HasSession())
        return true;
    if (fw::MsgBox(QStringLiteral("Are you sure you want to delete selected segments?"),
                   fw::MB_YesNo + fw::MB_IconQuestion) != fw::MR_Yes)
        return true;
    int count = 0, first = 0;
    if (!ChooseRun(&count, &first))
        return false;
    Globals::sess->DeleteSeg(count, first);
    Globals::handleChanged();   // a refused deletion marks the document too
    return true;
}

bool DuplicateSegment()
{
    if (!HasSession())
        return true;
    int count = 0, first = 0;
    if (!ChooseRun(&count, &first))
        return false;
    Globals::sess->DuplicateSeg(count, first);
    SetProp(QStringLiteral("btnDelete"), kEnabled, true);
    return true;
}

bool PrevSegment()
{
    SetProp(kSlider, kValue, Prop(kSlider, kValue).toInt() - 1);
    return true;
}

bool NextSegment()
{
    SetProp(kSlider, kValue, Prop(kSlider, kValue).toInt() + 1);
    return true;
}

bool AddJumpSegment()
{
    if (!HasSession())
        return true;
    Globals::sess->InsertJumpSeg();
    SetProp(QStringLiteral("btnDelete"), kEnabled, true);
    ShowPage(3, true);
    return true;
}

// ---- bulk edits ----

bool SegmentToolsSetAllBrightnesstoZero()
{
    Globals::BrightnessZero();
    Globals::handleChanged();
    RefreshGridWhenShown();
    return true;
}

bool SegmentToolsAllVolumetoZero()
{
    Globals::VolumeZero();
    Globals::handleChanged();
    RefreshGridWhenShown();
    return true;
}

bool SegmentToolsSetAllAudiotoBinaural()
{
    if (HasSession())
        Globals::sess->AllBinaural();   // holds the right pitch within the pitch limit
    Globals::handleChanged();
    RefreshGridWhenShown();
    return true;
}

bool SegmentToolsSetAllAudiotoIsochronic()
{
    if (HasSession())
        Globals::sess->AllIsochronic();
    Globals::handleChanged();
    RefreshGridWhenShown();
    return true;
}

bool SegmentToolsSetAllToSynchronized()
{
    ForEachUnlocked([](Segment& s) { s.SetPhaseLight(0); s.SetPhaseSound(0); });
    Globals::handleChanged();
    RefreshGridWhenShown();
    return true;
}

bool SegmentToolsSetAllToAlternating()
{
    ForEachUnlocked([](Segment& s) { s.SetPhaseLight(50); s.SetPhaseSound(50); });
    Globals::handleChanged();
    RefreshGridWhenShown();
    return true;
}

bool SegmentToolsCopyCurrentSegmentValuestoAll()
{
    SessionWindowView& w = W();
    ShowPage(2, false);
    const int answer = fw::MsgBox(QStringLiteral("Are you sure want to copy these values to all segments?")
                                      + fw::EndOfLine() + QStringLiteral("Check your settings."),
                                  fw::MB_YesNo + fw::MB_IconQuestion);
    if (answer == fw::MR_Yes) {
        if (HasSession() && Globals::sess->numSegs() > 1) {
            w.lstSelected = SelectedRows();
            QStringList texts;
            for (int j = 1; j <= 9; ++j)
                texts << w.Text(QStringLiteral("txtORL"), j);
            // SetValue holds every value within the segment limits.
            ForEachUnlocked([&](Segment& s) {
                for (int j = 1; j <= 9; ++j)
                    s.SetValue(j, texts.at(j - 1));
            });
        }
        Globals::handleChanged();
    }
    Globals::RefreshGridView();
    ShowPage(3, false);
    return true;
}

// ---- locks ----

bool SegmentToolsLockSelectedRows()
{
    SessionWindowView& w = W();
    const int n = w.GridRowCount();
    for (int i = 0; i < n; ++i) {
        if (!w.GridRowSelected(i))
            continue;
        w.SetGridCellCheck(i, 0, true);
        if (!Globals::lstParamsChkd.contains(i))
            Globals::lstParamsChkd.append(i);
    }
    ShowLockColumn(true);
    std::sort(Globals::lstParamsChkd.begin(), Globals::lstParamsChkd.end());
    return true;
}

bool LockAllButSelRows()
{
    SessionWindowView& w = W();
    const int n = w.GridRowCount();
    for (int i = 0; i < n; ++i) {
        if (w.GridRowSelected(i)) {
            w.SetGridCellCheck(i, 0, false);
            Globals::lstParamsChkd.removeAll(i);
        } else {
            w.SetGridCellCheck(i, 0, true);
            if (!Globals::lstParamsChkd.contains(i))
                Globals::lstParamsChkd.append(i);
        }
    }
    std::sort(Globals::lstParamsChkd.begin(), Globals::lstParamsChkd.end());
    ShowLockColumn(true);
    return true;
}

bool SegmentToolsUnlockSelectedRows()
{
    Globals::UnlockAllRows();
    ShowLockColumn(false);
    return true;
}

bool SegmentToolsDeleteAllButSelectedRows()
{
    if (HasSession())
        Globals::sess->DeleteSelectedRows();
    return true;
}

// ---- the binding table ----

const QList<Command>& CommandTable()
{
#define LC_CMD(n) Command{#n, &n},
    static const QList<Command> table = { LC_MENU_ITEMS(LC_CMD) };
#undef LC_CMD
    return table;
}

bool RunCommand(const QString& item)
{
    for (const Command& c : CommandTable())
        if (item.compare(QLatin1String(c.item), Qt::CaseInsensitive) == 0)
            return Run(c.item, c.run);
    return false;
}

bool Run(const char* item, bool (*run)())
{
    // The commands that replace the session ask "Save Changes?" first and end graph edit
    // mode themselves; Cancel there leaves the dragged nodes waiting.
    static const char* const kReplaceTheSession[] = { "NewORN", "ImportGNaural", "ImportAudacityLabel" };
    const bool replaces = std::any_of(std::begin(kReplaceTheSession), std::end(kReplaceTheSession),
                                      [item](const char* r) { return qstrcmp(r, item) == 0; });
    // Every other command may read the segments: node times dragged in graph edit mode are
    // written into them first.
    if (!replaces)
        Globals::ApplyGraphEdit();
    // What a command changes in the segments is one undo step of its own.
    bool done = false;
    segtools::AsOneStep([&] { done = run(); });
    return done;
}

// ---- window events ----

QStringList ItemsToEnable()
{
    QStringList items;
    const std::shared_ptr<Session>& s = Globals::sess;
    if (Globals::Changed)
        items << QStringLiteral("SaveORL") << QStringLiteral("mnuSaveORN");
    if (s && !s->SessPath().isEmpty())
        items << QStringLiteral("SaveASORL");
    if (s && s->curSegNum() < s->numSegs())
        items << QStringLiteral("NextSegment");
    if (s && s->curSegNum() > 1)
        items << QStringLiteral("PrevSegment");
    if (s && s->numSegs() > 2) {
        for (const char* name : {
                 "DeleteSegment", "EditSetSessiontoExactTime", "EditScaleSessiontoTime",
                 "EditSetSessiontoLengthofMusic", "SegmentToolsSetAllBrightnesstoZero",
                 "SegmentToolsAllVolumetoZero", "SegmentToolsSetAllAudiotoBinaural",
                 "SegmentToolsSetAllAudiotoIsochronic", "SegmentToolsSetAllToAlternating",
                 "SegmentToolsSetAllToSynchronized", "SegmentToolsSetAlltoPitch",
                 "SegmentToolsSetAllToFrequencyValue", "SegmentToolsSetAllToVolumeValue",
                 "SegmentToolsSetAlltoDepthValue", "SegmentToolsSetAllToBrightnessValue",
                 "SegmentToolsCopyCurrentSegmentValuestoAll", "SegmentToolsAudioToFreqMultiple",
                 "SegmentToolsSetPitchByBand", "RampFreq", "ScaleSessionFreqVals",
                 "RampSessionStart", "RampSessionEnd", "ExportAudacityLabel",
                 "ExportExporttoMindWorkstation", "mnuExportJSONForGraph" })
            items << QString::fromLatin1(name);
    }
    if (Globals::wnd && Prop(QStringLiteral("chkLocks"), kValue).toBool())
        items << QStringLiteral("SegmentToolsUnlockSelectedRows");
    if (!Globals::oVolume.IsNull())
        items << QStringLiteral("mnuOrvaneBrowser") << QStringLiteral("mnuSwitchAudioToOrvane")
              << QStringLiteral("DotClean") << QStringLiteral("Unmount");
    items << QStringLiteral("mnuSongInfo");
    return items;
}

void EnableMenuItems()
{
    SessionWindowView& w = W();
    for (const QString& item : ItemsToEnable())
        w.SetMenuItemEnabled(item, true);
}

bool KeyDown(bool rightArrowDown, bool leftArrowDown, bool shiftDown)
{
    const std::shared_ptr<Session>& s = Globals::sess;
    if (!s || !Globals::wnd || s->numSegs() <= 1)
        return false;
    int step = 0;
    if (rightArrowDown && s->curSegNum() != s->numSegs())
        step = 1;
    else if (leftArrowDown && s->curSegNum() != 1)
        step = -1;
    if (step == 0)
        return false;
    SetProp(kGrid, QStringLiteral("SelectionType"), shiftDown ? 1 : 0);
    SetProp(kSlider, kValue, Prop(kSlider, kValue).toInt() + step);
    return true;
}

void KeyUp()
{
    if (!Globals::wnd)
        return;
    const QVariant t = Prop(kGrid, QStringLiteral("SelectionType"));
    if (t.isValid() && t.toInt() == 0)
        SetProp(kGrid, QStringLiteral("SelectionType"), 1);
}

void DropObject(const QString& path, bool optionDown)
{
    if (path.isEmpty())
        return;
    if (optionDown) {
        Globals::ImportByApp(path, true);
    } else {
        // Asks "Save Changes?" itself before it replaces the session. When nothing replaced it
        // (Cancel there, or a file that cannot be read) graph edit mode stays on with the node
        // times dragged so far: the Grid page would end it.
        const std::shared_ptr<Session> before = Globals::sess;
        Globals::OpenByApp(path);
        if (Globals::sess == before
            && Prop(QStringLiteral("bvlEditGraph"), QStringLiteral("Caption")).toString() == QLatin1String("Done"))
            return;
    }
    W().SwitchToGridView();
}

void ShowToolbarMessage(const QString& message)
{
    W().SetText(QStringLiteral("lblTooltip"), message);
    W().RefreshControl(QStringLiteral("Canvas10"));
}

bool CancelClose()
{
    // Closing the window ends the program, so it waits for the copies as Quit does.
    if (!Globals::t.isEmpty()) {
        fw::MsgBox(QStringLiteral("Items are still copying."));
        return true;
    }
    if (!Globals::Changed)
        return false;
    switch (fw::MsgBox(QStringLiteral("Do you wish to save your changes?"),
                       fw::MB_YesNoCancel + fw::MB_IconQuestion)) {
    case fw::MR_Yes:
        // The window goes only when the file was written; otherwise the changes stay here.
        return !Globals::SaveCurrent();
    case fw::MR_No:
        return false;
    default:
        return true;
    }
}

} // namespace lifecycle
