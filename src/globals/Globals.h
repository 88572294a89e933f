#pragma once
// The module of shared state: the current session, the main window, the locked rows and the
// changed mark, the references of the secondary windows, and the small helpers every window
// uses. Everything here has its first value at start.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "model/SessionState.h"
#include "framework_base/FolderItem.h"

class Session;
class Segment;
class SessionWindowView;
class QObject;

namespace fw {
class Window;
class MenuItem;
class XmlDocument;
}

// Secondary windows and other objects held by the module; each is defined by its own part of
// the program. A reference is nullptr while the window is not open.
class tmrOHBeat;
class SplashScreen;
class About;
class SystemInfo;
class updateWin;
class HelpWindow;
class SongInfoWindow;
class OrvaneBrowserWindow;
class Tour;
class Shop;
class FirmwareUpdate;
class AudacityLabel;
class JSONExport;
class GNauralDialog;
class ActivityWindow;
class AudioVolume;
class ExactTime;
class ScaleTime;
class FrequencyRamp;
class RampSessionStartDialog;
class RampSessionEndDialog;
class ScaleSessionFreqVals;
class FrequencyDialog;
class PitchDialog;
class DepthDialog;
class BrightnessDialog;
class VolumeDialog;
class SoundMultiplier;
class PitchDialogByBand;
class AttachedWindow;

namespace Globals {

// ---- shared state (with the current session, the main window, the locked rows and the
// changed mark of model/SessionState.h) ----
extern double currentVer;                    // 1.5
extern QList<fw::Window*> wndList;           // open secondary windows that register themselves
// A folder variable that holds no item is a null FolderItem (IsNull).
extern fw::FolderItem oVolume;                        // root of the mounted card, null without one
extern fw::FolderItem orlOnCard;                      // card copy that the next save replaces
extern QString hbMsg;                                 // last card status text shown
extern tmrOHBeat* oCheck;                             // the card-watch timer
extern fw::FolderItem LastDirectory;                  // folder last used by the file dialogs
extern fw::FolderItem appDataFolder;                  // "Orvane Basic Editor" in the data folder
extern double curValue;                               // editor value when its field got the focus
// Running jobs (card copies, firmware copies) that must finish before the program may quit.
// Each job appends itself when it starts and removes itself when it ends.
extern QList<QObject*> t;

// ---- secondary windows ----
extern SplashScreen* wSplash;
extern About* wAbout;
extern SystemInfo* wSysInfo;
extern updateWin* wUpdate;
extern HelpWindow* wHelp;
extern SongInfoWindow* wSongInfo;
extern OrvaneBrowserWindow* wOrvaneBrowser;
extern Tour* wTour;
extern Shop* wShop;
extern FirmwareUpdate* wFirmwareUpdate;
extern AudacityLabel* wAudacityLabel;
extern JSONExport* wJSONExport;
extern GNauralDialog* wGnauralVoiceList;
extern ActivityWindow* wActivity;
extern AudioVolume* wAudioVolume;
extern ExactTime* wExacttime;
extern ScaleTime* wScaleSessTime;
extern FrequencyRamp* wFreqRamp;
extern RampSessionStartDialog* wRampSessionStart;
extern RampSessionEndDialog* wRampSessionEnd;
extern ScaleSessionFreqVals* wScaleFreqVals;
extern FrequencyDialog* wSetFrequency;
extern PitchDialog* wSetPitch;
extern DepthDialog* wDepth;
extern BrightnessDialog* wBrightnessDialog;
extern VolumeDialog* wVolumeDialog;
extern SoundMultiplier* wSoundMultiplier;
extern PitchDialogByBand* wPitchByBand;
extern AttachedWindow* myAttachedWindow;

// Removes every entry of wndList that is this window (close handlers of registering windows).
void UnregisterWindow(fw::Window* w);

// ---- small value helpers ----
double HundredthsVal(double value);            // cut (not rounded) to hundredths
double percentToDegrees(double percent);       // percent * 3.6
double degreesTOradians(double degrees);       // degrees * 3.1415926 / 180
QString GetOSTargetString();                   // release name of the system, "" when none
int GetOSTargetVerNum();                       // minor number of the system version
// The second "."-field of a version text as a whole number ("10.9.5" -> 9), 0 without one.
int OSTargetVerNumFrom(const QString& versionText);
// The version GetOSTargetVerNum reports here: at or above 7, so the current media paths run.
inline constexpr int kCurrentMediaVersion = 10;

// ---- frequency summary ----
QString FreqBandName(double hz);               // "Delta", "Theta", "Alpha", "Beta", "Gamma"
void CalcFreqInfo();                           // fills lblLoFreq, lblAvgFreq, lblHiFreq

// ---- page switching ----
void SetActiveTabValue(int page);
// Node times dragged in graph edit mode are applied to the session (the mode stays on).
// Every command that reads the session to write it out, or builds on it, calls this first:
// the saves, the exports, the import into the session.
void ApplyGraphEdit();

// ---- graph time helpers ----
QList<double> CalcGraphTime(int last);
// start, start + step, ... up to end (included when a step lands on it). A step of 0 gives
// start and end; a step that is not finite or would give more than kMaxRangeValues gives none.
QList<double> MakeRange(double start, double end, double step);
inline constexpr int kMaxRangeValues = 10000;

// ---- tone helpers ----
double OsterCurve(double freq, int branch = 1);
QString SetToMusicalNote(int note, int octave);

// ---- locked rows and row selection ----
double TimeCalcLockedRows();
void UnlockAllRows();
void BrightnessZero();
void VolumeZero();
// The list-box helpers take the control's name on the main window ("lstParams" for the grid).
void ListBoxSelectNone(const QString& listbox = QStringLiteral("lstParams"));
QList<int> GetListSelected(const QString& listbox = QStringLiteral("lstParams"));
QList<std::shared_ptr<Segment>> GetLstParamsSelected();
QList<int> GetLstParamsSelectedInt();

// ---- grid refresh ----
// Refills the grid from the current session, keeping its scroll position and its remembered
// selected rows; the context menu of the grid is the main window's (mainwindow/grid).
void RefreshGridView();

// ---- session wizard (WizardTimes.cpp, WizardPresets.cpp) ----
// The wizard's segment lengths: random lengths around segLen (or totalTime / segCount when
// segLen is 0) that add up to totalTime, varied by up to varyPct percent, in whole seconds
// (fractional 0) or as whole percentages of the base length; withFades frames them with an
// opening 0, the fade-in and the fade-out (0 = none). No list after "Infinite loop exited"
// (more than 1,000 draws). A totalTime of 0 or less, or no segLen and no segCount, gives an
// empty body. The second form takes its draws from draw (tests).
std::optional<QList<double>> CalcSegTimes(double totalTime, double varyPct, int segCount,
                                          double segLen, double fadeIn, double fadeOut,
                                          int fractional, bool withFades);
std::optional<QList<double>> CalcSegTimes(double totalTime, double varyPct, int segCount,
                                          double segLen, double fadeIn, double fadeOut,
                                          int fractional, bool withFades,
                                          const std::function<qint64(qint64, qint64)>& draw);
// Sets the Wizard page from a parsed preset document; a document that holds no preset
// (another root, no preset element) changes nothing. False then.
bool LoadWzPreset(const fw::XmlDocument& doc);
// Lists the values of the document's preset elements on the XML page (27 rows each).
void DisplayXML(const fw::XmlDocument& doc);

} // namespace Globals
