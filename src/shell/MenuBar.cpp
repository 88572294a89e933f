// The menu bar's table and its one shared instance.
#include "shell/MenuBar.h"

#include "framework_ui/Menu.h"

namespace MenuBar1 {

// Keeps the menu bar as a flat list of rows and turns it into one tree of menu items that its
// callers share. Rows() holds the list, and Build() walks it once from top to bottom, hanging each
// new item under the parent its row names and passing the shortcut through PortableShortcut().
// Instance() runs Build() on its first call and keeps the tree, so list and tree are both made on
// first use and then reused. The order of the rows carries meaning: a parent stands before its
// children, and siblings are appended in the order they are listed.
const QList<Row>& Rows()
{
    // A submenu is an ordinary row whose name later rows give as their parent: "FileImport" hangs
    // under "FileMenu", and "ImportGNaural" then hangs under "FileImport". Parents are looked up
    // by name, so names must stay distinct, and even the separators carry different ones. Renaming
    // a submenu means changing the parent text of its children too.
    static const QList<Row> rows = {
        { "", "FileMenu", "&File", "", true, Kind::Plain },
        { "FileMenu", "OpenORL", "Open", "Cmd+o", true, Kind::Plain },
        { "FileMenu", "OpenORN", "Open ORN", "", true, Kind::Plain },
        { "FileMenu", "NewORN", "New", "Cmd+n", true, Kind::Plain },
        { "FileMenu", "SaveORL", "Save", "Cmd+s", false, Kind::Plain },
        { "FileMenu", "SaveASORL", "Save As", "", false, Kind::Plain },
        { "FileMenu", "mnuSaveORN", "Save ORN", "", false, Kind::Plain },
        { "FileMenu", "UntitledSeparator0", "-", "", true, Kind::Plain },
        { "FileMenu", "FileInsertSession", "Insert Session", "", true, Kind::Plain },
        { "FileMenu", "FileImport", "Import", "", true, Kind::Plain },
        { "FileImport", "ImportAudacityLabel", "Audacity Label File", "", true, Kind::Plain },
        { "FileImport", "ImportGNaural", "GNaural Session", "", true, Kind::Plain },
        { "FileMenu", "Export", "Export", "", true, Kind::Plain },
        { "Export", "ExportAudacityLabel", "Audacity Label File", "", false, Kind::Plain },
        { "Export", "ExportExporttoMindWorkstation", "Mind Workstation Session", "", false, Kind::Plain },
        { "Export", "mnuExportJSONForGraph", "JSON Format", "", false, Kind::Plain },
        { "FileMenu", "FileQuit", "&Quit", "Cmd+Q", true, Kind::Quit },
        { "", "EditMenu", "&Edit", "", true, Kind::Plain },
        { "EditMenu", "EditUndo", "&Undo", "Cmd+Z", true, Kind::Plain },
        { "EditMenu", "UntitledMenu1", "-", "", true, Kind::Plain },
        { "EditMenu", "EditCut", "Cu&t", "Cmd+X", true, Kind::Plain },
        { "EditMenu", "EditCopy", "&Copy", "Cmd+C", true, Kind::Plain },
        { "EditMenu", "EditPaste", "&Paste", "Cmd+V", true, Kind::Plain },
        { "EditMenu", "EditClear", "&Delete", "", true, Kind::Plain },
        { "EditMenu", "UntitledMenu0", "-", "", true, Kind::Plain },
        { "EditMenu", "EditSelectAll", "Select &All", "Cmd+A", true, Kind::Plain },
        { "EditMenu", "UntitledSeparator", "-", "", true, Kind::Plain },
        { "EditMenu", "CopyLengthOfMusicFile", "Set Wizard Time to Length of Music", "", true, Kind::Plain },
        { "EditMenu", "EditSetSessiontoExactTime", "Set Session to Exact Time", "", false, Kind::Plain },
        { "EditMenu", "EditScaleSessiontoTime", "Scale Session to Time", "", false, Kind::Plain },
        { "EditMenu", "EditSetSessiontoLengthofMusic", "Scale Session to Length of Music", "", false, Kind::Plain },
        { "EditMenu", "ScaleSessionFreqVals", "Scale Session Frequencies", "", false, Kind::Plain },
        { "EditMenu", "UntitledSeparator4", "-", "", true, Kind::Plain },
        { "EditMenu", "MacOnly", "Mac Tools", "", true, Kind::Plain },
        { "MacOnly", "Unmount", "Unmount SD", "Cmd+U", false, Kind::Plain },
        { "MacOnly", "mnuSwitchAudioToOrvane", "Set Audio Output to Orvane", "", false, Kind::Plain },
        { "MacOnly", "DotClean", "Dot Clean", "", false, Kind::Plain },
        { "", "SegmentTools", "Segment Tools", "", true, Kind::Plain },
        { "SegmentTools", "Defaults", "Default Values", "", true, Kind::Plain },
        { "SegmentTools", "UntitledSeparator10", "-", "", true, Kind::Plain },
        { "SegmentTools", "AddSegment", "Add Segment", "Cmd++", true, Kind::Plain },
        { "SegmentTools", "AddJumpSegment", "Add Jump Segment", "", true, Kind::Plain },
        { "SegmentTools", "DeleteSegment", "Delete Segment", "Cmd+-", false, Kind::Plain },
        { "SegmentTools", "DuplicateSegment", "Duplicate Segment", "Cmd+=", true, Kind::Plain },
        { "SegmentTools", "UntitledSeparator11", "-", "", true, Kind::Plain },
        { "SegmentTools", "PrevSegment", "Previous Segment", "Cmd+LeftArrow", false, Kind::Plain },
        { "SegmentTools", "NextSegment", "Next Segment", "Cmd+RightArrow", false, Kind::Plain },
        { "SegmentTools", "UntitledSeparator1", "-", "", true, Kind::Plain },
        { "SegmentTools", "SegmentToolsCopyCurrentSegmentValuestoAll", "Copy Current Values to All", "", false, Kind::Plain },
        { "SegmentTools", "UntitledSeparator7", "-", "", true, Kind::Plain },
        { "SegmentTools", "SegmentToolsSetAllAudiotoBinaural", "Set All Audio to Binaural", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsSetAllAudiotoIsochronic", "Set All Audio to Isochronic", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsSetAllToSynchronized", "Set All to Synchronized", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsSetAllToAlternating", "Set All to Alternating", "", false, Kind::Plain },
        { "SegmentTools", "UntitledSeparator9", "-", "", true, Kind::Plain },
        { "SegmentTools", "SegmentToolsSetAllToFrequencyValue", "Set All to Frequency Value", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsSetAlltoPitch", "Set All to Pitch Values", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsAudioToFreqMultiple", "Set All Pitches to Multiplier", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsSetPitchByBand", "Set All Pitches by Band Map", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsSetAlltoDepthValue", "Set All to Depth Value", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsSetAllToVolumeValue", "Set All to Volume Value", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsSetAllToBrightnessValue", "Set All to Brightness Value", "", false, Kind::Plain },
        { "SegmentTools", "UntitledSeparator8", "-", "", true, Kind::Plain },
        { "SegmentTools", "SegmentToolsSetAllBrightnesstoZero", "Set All Brightness to Zero", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsAllVolumetoZero", "Set All Volume to Zero", "", false, Kind::Plain },
        { "SegmentTools", "UntitledSeparator2", "-", "", true, Kind::Plain },
        { "SegmentTools", "SegmentToolsLockSelectedRows", "Lock Selected Rows", "", false, Kind::Plain },
        { "SegmentTools", "LockAllButSelRows", "Lock All But Selected Rows", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsUnlockSelectedRows", "Unlock All Rows", "", false, Kind::Plain },
        { "SegmentTools", "SegmentToolsDeleteAllButSelectedRows", "Delete All But Locked Rows", "", false, Kind::Plain },
        { "SegmentTools", "UntitledSeparator3", "-", "", true, Kind::Plain },
        { "SegmentTools", "mnuRamp", "Ramp", "", true, Kind::Plain },
        { "mnuRamp", "RampFreq", "Set Frequency Ramp", "", false, Kind::Plain },
        { "mnuRamp", "RampSessionStart", "Ramp Session Start", "", false, Kind::Plain },
        { "mnuRamp", "RampSessionEnd", "Ramp Session End", "", false, Kind::Plain },
        { "", "View", "View", "", true, Kind::Plain },
        { "View", "mnuOrvaneBrowser", "Orvane Browser", "Cmd+K", false, Kind::Plain },
        { "View", "FirmwareUpdater", "Update Firmware", "", true, Kind::Plain },
        { "View", "mnuSongInfo", "Song Info", "Cmd+I", false, Kind::Plain },
        { "View", "UntitledSeparator5", "-", "", true, Kind::Plain },
        { "View", "navHome", "Home", "Cmd+h", true, Kind::Plain },
        { "View", "navWizard", "Wizard", "Cmd+w", true, Kind::Plain },
        { "View", "navEdit", "Editor", "Cmd+e", true, Kind::Plain },
        { "View", "navGrid", "Grid", "Cmd+g", true, Kind::Plain },
        { "View", "navGraph", "Graph", "Cmd+f", true, Kind::Plain },
        { "View", "navAudio", "Audio", "Cmd+a", true, Kind::Plain },
        { "", "Help", "Help", "", true, Kind::Plain },
        { "Help", "ContextHelp", "Help Window", "", true, Kind::Plain },
        { "Help", "VersionInfo", "About", "", true, Kind::About },
        { "Help", "UpdateCheck", "Check for Updates", "", true, Kind::Plain },
        { "Help", "BugReport", "Report a Bug", "", true, Kind::Plain },
        { "Help", "FeatureRequest", "Request a Feature", "", true, Kind::Plain },
        { "Help", "SysInfo", "System Information", "", true, Kind::Plain },
    };
    // The list is a function static, so the reference stays valid after the call and callers need
    // no copy of it.
    return rows;
}

// Works in three steps: no shortcut stays none, the "Cmd+" prefix is cut off, and the remaining
// key is respelled and put behind "Ctrl+". In Qt's portable key text "Ctrl" stands for the Command
// key on macOS, so one text serves every platform.
QString PortableShortcut(const QString& shortcut)
{
    // Top menus, separators and many plain items have no shortcut. Without this return they would
    // come out as a bare "Ctrl+", a modifier with no key.
    if (shortcut.isEmpty())
        return QString();
    // Exactly the four characters of the prefix go, so a key that is itself a plus or minus sign
    // survives: "Cmd++" leaves "+" and "Cmd+-" leaves "-". Splitting at the plus signs would lose
    // the first of these. The prefix match is case-sensitive, and text without the prefix is taken
    // whole as the key.
    QString key = shortcut.startsWith(QLatin1String("Cmd+")) ? shortcut.mid(4) : shortcut;
    // The arrow names are matched as the table spells them, so this comes before any change of
    // case. Both get Qt's own key names, and the upper-casing is left to the remaining keys.
    if (key == QLatin1String("LeftArrow"))
        key = QStringLiteral("Left");
    else if (key == QLatin1String("RightArrow"))
        key = QStringLiteral("Right");
    else
        key = key.toUpper();   // the letter's case adds no Shift
    // The modifier is added whether or not the prefix was there: "Cmd+=" gives "Ctrl+=", and a
    // bare "k" would give "Ctrl+K".
    return QStringLiteral("Ctrl+") + key;
}

namespace {

// Makes a fresh tree at each call, in a single pass without recursion, which works because a
// parent is already in the tree when its children come up. Code that wants the shared bar must go
// through Instance(); a second tree would not see changes made to the first one's items.
std::shared_ptr<fw::MenuItem> Build()
{
    // The root is no row of the table; it exists to hold the top menus.
    auto bar = std::make_shared<fw::MenuItem>(QStringLiteral("MenuBar1"));
    for (const Row& r : Rows()) {
        const QString parentName = QString::fromLatin1(r.parent);
        // An empty parent name means the root itself. Any other name is searched for in the part
        // built so far, and the search has to reach below the top menus, since "mnuRamp" sits
        // inside "SegmentTools". The pointer is only borrowed for this pass of the loop; the tree
        // owns the item.
        fw::MenuItem* parent = parentName.isEmpty() ? bar.get() : bar->Find(parentName);
        // A row moved above its parent would be dropped here without a message, and rows naming
        // the dropped item as their parent would go with it.
        if (!parent)
            continue;   // cannot happen with the table above: parents come first
        const QString name = QString::fromLatin1(r.name);
        // Upper-casing makes "Cmd+A" of EditSelectAll and "Cmd+a" of navAudio the same "Ctrl+A",
        // so one of them has to give it up. The item is picked by name, so a rename in the table
        // must be repeated here. Only the built item loses the key; its row in Rows() still shows
        // it.
        QString shortcut = PortableShortcut(QString::fromLatin1(r.shortcut));
        // Command-A is carried by one item only, so the key is never ambiguous.
        if (name == QLatin1String("EditSelectAll"))
            shortcut.clear();
        // The caption is decoded as UTF-8 and may hold any character, while names and shortcuts
        // are read as Latin-1 and should stay plain ASCII.
        auto item = std::make_unique<fw::MenuItem>(name, QString::fromUtf8(r.caption), shortcut);
        // This has to be set before the item is handed over, because the local pointer is empty
        // after the move below.
        item->AutoEnable = r.autoEnable;
        parent->Append(std::move(item));
    }
    return bar;
}

} // namespace

// Callers share ownership of one tree, so a change one of them makes to an item is seen by the
// others.
std::shared_ptr<fw::MenuItem> Instance()
{
    // The static keeps its own reference, so the bar outlives callers that drop theirs. The
    // language runs this initialisation once, even if two threads make the first call together;
    // that covers the building, not later changes to the items.
    static std::shared_ptr<fw::MenuItem> bar = Build();
    return bar;
}

} // namespace MenuBar1
