#pragma once
// The 48 menu items whose commands the main window carries out, by item name. The window
// declares one handler per item (_NewORN_Action, ...) from this list.
#define LC_MENU_ITEMS(X) \
    X(NewORN) X(SaveORL) X(SaveASORL) X(mnuSaveORN) X(FileInsertSession) \
    X(ImportAudacityLabel) X(ImportGNaural) X(ExportAudacityLabel) \
    X(ExportExporttoMindWorkstation) X(mnuExportJSONForGraph) X(CopyLengthOfMusicFile) \
    X(EditSetSessiontoExactTime) X(EditScaleSessiontoTime) X(EditSetSessiontoLengthofMusic) \
    X(ScaleSessionFreqVals) X(Unmount) X(mnuSwitchAudioToOrvane) X(DotClean) X(Defaults) \
    X(AddSegment) X(AddJumpSegment) X(DeleteSegment) X(DuplicateSegment) X(PrevSegment) \
    X(NextSegment) X(SegmentToolsCopyCurrentSegmentValuestoAll) \
    X(SegmentToolsSetAllAudiotoBinaural) X(SegmentToolsSetAllAudiotoIsochronic) \
    X(SegmentToolsSetAllToSynchronized) X(SegmentToolsSetAllToAlternating) \
    X(SegmentToolsSetAllToFrequencyValue) X(SegmentToolsSetAlltoPitch) \
    X(SegmentToolsAudioToFreqMultiple) X(SegmentToolsSetPitchByBand) \
    X(SegmentToolsSetAlltoDepthValue) X(SegmentToolsSetAllToVolumeValue) \
    X(SegmentToolsSetAllToBrightnessValue) X(SegmentToolsSetAllBrightnesstoZero) \
    X(SegmentToolsAllVolumetoZero) X(SegmentToolsLockSelectedRows) X(LockAllButSelRows) \
    X(SegmentToolsUnlockSelectedRows) X(SegmentToolsDeleteAllButSelectedRows) X(RampFreq) \
    X(RampSessionStart) X(RampSessionEnd) X(mnuOrvaneBrowser) X(FirmwareUpdater)
