#pragma once
// The main window's menu commands and the window-level events that act on the session:
// menu enabling, the arrow keys, drops and the delayed hint. They work on the current session
// (Globals::sess) and the main window (Globals::wnd) through the window's narrow face, so
// they run the same against the real window and against a test double. The window binds the
// 48 commands to its menu items by name (CommandTable).
#include "framework_core/Shell.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lifecycle {

// ---- outside programs ----
// One finished run of an outside program: its exit code (fw::Shell::NotStarted when it could
// not be started) and everything it printed.
using RunResult = fw::RunResult;
// Runs a program with an argument list and waits for it (fw::RunProgram: found by its set
// path or the search path, 20 s at most). Tests install a recording stand-in; an empty runner
// puts the real one back.
using Runner = std::function<RunResult(const QString& program, const QStringList& arguments)>;
void SetRunner(Runner runner);
RunResult Run(const QString& program, const QStringList& arguments);

// The length in seconds of the music file measured last (0 when the last measuring found no
// length). Shared with the music player.
double& audioSecs();

// Which value group of the Editor page had the focus last (the window's curSegValSel and
// nextSegValSel). Without a source: the current segment's.
struct EditorFocus {
    bool current = true;
    bool next = false;
};
using FocusSource = std::function<EditorFocus()>;
void SetEditorFocusSource(FocusSource source);

// ---- the 48 commands bound by item name ----
bool NewORN();
bool SaveORL();
bool SaveASORL();
bool mnuSaveORN();
bool FileInsertSession();
bool ImportAudacityLabel();
bool ImportGNaural();
bool ExportAudacityLabel();
bool ExportExporttoMindWorkstation();
bool mnuExportJSONForGraph();
bool CopyLengthOfMusicFile();
bool EditSetSessiontoExactTime();
bool EditScaleSessiontoTime();
bool EditSetSessiontoLengthofMusic();
bool ScaleSessionFreqVals();
bool Unmount();
bool mnuSwitchAudioToOrvane();
bool DotClean();
bool Defaults();
bool AddSegment();
bool AddJumpSegment();
bool DeleteSegment();
bool DuplicateSegment();
bool PrevSegment();
bool NextSegment();
bool SegmentToolsCopyCurrentSegmentValuestoAll();
bool SegmentToolsSetAllAudiotoBinaural();
bool SegmentToolsSetAllAudiotoIsochronic();
bool SegmentToolsSetAllToSynchronized();
bool SegmentToolsSetAllToAlternating();
bool SegmentToolsSetAllToFrequencyValue();
bool SegmentToolsSetAlltoPitch();
bool SegmentToolsAudioToFreqMultiple();
bool SegmentToolsSetPitchByBand();
bool SegmentToolsSetAlltoDepthValue();
bool SegmentToolsSetAllToVolumeValue();
bool SegmentToolsSetAllToBrightnessValue();
bool SegmentToolsSetAllBrightnesstoZero();
bool SegmentToolsAllVolumetoZero();
bool SegmentToolsLockSelectedRows();
bool LockAllButSelRows();
bool SegmentToolsUnlockSelectedRows();
bool SegmentToolsDeleteAllButSelectedRows();
bool RampFreq();
bool RampSessionStart();
bool RampSessionEnd();
bool mnuOrvaneBrowser();
bool FirmwareUpdater();

struct Command {
    const char* item;      // the menu item's name
    bool (*run)();
};
// The 48 bindings, each item name once.
const QList<Command>& CommandTable();
// Runs the command bound to an item name; false when the name is not bound here.
bool RunCommand(const QString& item);
// Runs a bound command as the menu does: graph edit mode's dragged node times are applied
// first, except for the commands that replace the session (they ask before).
bool Run(const char* item, bool (*run)());

// ---- window events ----
// The items that menu enabling turns on for the present state, in the order of the rules.
QStringList ItemsToEnable();
// Enables those items on the main window's menu bar (it never disables one).
void EnableMenuItems();
// The left and right arrow keys step through the segments; the keyboard's state is passed in.
// True when the key was used.
bool KeyDown(bool rightArrowDown, bool leftArrowDown, bool shiftDown);
void KeyUp();
// A dropped session file: inserted at the selected grid row with Option held, otherwise
// opened as the current session (after "Save Changes?"); the Grid page is shown either way.
void DropObject(const QString& path, bool optionDown);
// The delayed hint of the wizard's length fields reaches the status strip's help line.
void ShowToolbarMessage(const QString& message);
// The close prompt: true keeps the window while copies run ("Items are still copying."),
// on Cancel, or after a Yes whose save did not write the file.
bool CancelClose();

// The segments Delete and Duplicate act on, for the menu and the segment tool buttons alike:
// exactly the selected grid rows when they follow one another (first is 1-based), the current
// segment when no row is selected. False after the message for a selection with gaps.
bool ChooseRun(int* count, int* first);

// Whether closing the main window ends the program (tests keep it running).
void SetQuitOnMainWindowClose(bool quit);
// Whether the main window runs its opening steps (new session, card watch, restored place,
// start-up timer) when it opens. Off until the application switches it on at start, so that
// a window built on its own keeps the state its form gives it.
void SetMainWindowOpening(bool on);
bool MainWindowOpening();

// Removes the "._*" companion files and ".DS_Store" files below a folder (not following
// links). Returns the number removed.
int CleanCompanionFiles(const QString& root);

} // namespace lifecycle
