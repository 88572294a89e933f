// The module's variables with their first values and the small value helpers.
#include "globals/Globals.h"

#include "codecs/TimeCuts.h"

#include "framework_base/Text.h"

#include <algorithm>
#include <cmath>

namespace Globals {

double currentVer = 1.5;
QList<fw::Window*> wndList;
fw::FolderItem oVolume;
fw::FolderItem orlOnCard;
QString hbMsg;
tmrOHBeat* oCheck = nullptr;
fw::FolderItem LastDirectory;
fw::FolderItem appDataFolder;
double curValue = 0;
QList<QObject*> t;

SplashScreen* wSplash = nullptr;
About* wAbout = nullptr;
SystemInfo* wSysInfo = nullptr;
updateWin* wUpdate = nullptr;
HelpWindow* wHelp = nullptr;
SongInfoWindow* wSongInfo = nullptr;
OrvaneBrowserWindow* wOrvaneBrowser = nullptr;
Tour* wTour = nullptr;
Shop* wShop = nullptr;
FirmwareUpdate* wFirmwareUpdate = nullptr;
AudacityLabel* wAudacityLabel = nullptr;
JSONExport* wJSONExport = nullptr;
GNauralDialog* wGnauralVoiceList = nullptr;
ActivityWindow* wActivity = nullptr;
AudioVolume* wAudioVolume = nullptr;
ExactTime* wExacttime = nullptr;
ScaleTime* wScaleSessTime = nullptr;
FrequencyRamp* wFreqRamp = nullptr;
RampSessionStartDialog* wRampSessionStart = nullptr;
RampSessionEndDialog* wRampSessionEnd = nullptr;
ScaleSessionFreqVals* wScaleFreqVals = nullptr;
FrequencyDialog* wSetFrequency = nullptr;
PitchDialog* wSetPitch = nullptr;
DepthDialog* wDepth = nullptr;
BrightnessDialog* wBrightnessDialog = nullptr;
VolumeDialog* wVolumeDialog = nullptr;
SoundMultiplier* wSoundMultiplier = nullptr;
PitchDialogByBand* wPitchByBand = nullptr;
AttachedWindow* myAttachedWindow = nullptr;

void UnregisterWindow(fw::Window* w)
{
    wndList.removeAll(w);
}

double HundredthsVal(double value)
{
    if (!std::isfinite(value))
        return 0;
    // TruncDecimals keeps a value that already has two decimals (8.2, 0.29) exact, where a
    // plain multiply-and-cut would lose a hundredth to float error.
    return fw::Val(fw::Format(timecut::ToHundredths(value), QStringLiteral("0.00")));
}

double percentToDegrees(double percent)
{
    return percent * 3.6;
}

double degreesTOradians(double degrees)
{
    return degrees * (3.1415926 / 180.0);
}

// The release names belong to one desktop system's history; on this platform none of them
// holds, so the name is empty (the system information window then shows no release name).
QString GetOSTargetString()
{
    return QString();
}

int OSTargetVerNumFrom(const QString& versionText)
{
    const QStringList fields = versionText.split(QLatin1Char('.'));
    if (fields.size() < 2)
        return 0;
    return int(fw::Val(fields.at(1)));
}

// Callers compare the number with 7 to choose between the legacy and the current media paths.
// This platform has only the current ones, so the helper reports a version that picks them.
int GetOSTargetVerNum()
{
    return kCurrentMediaVersion;
}

} // namespace Globals
