// The menu bar: its 93 items with names, captions, shortcuts, separators and auto-enabling.
#include "shell/MenuBar.h"
#include "framework_ui/Menu.h"

#include <gtest/gtest.h>
#include <QSet>

// Checks the menu table as plain data first, then the tree of fw::MenuItem objects built from it.
// Each row names its parent, and the tree has to repeat the rows' captions, nesting and
// auto-enable flags. Shortcuts are the exception: the built item carries a translated or emptied
// form of the table's text. The tree tests share the one bar that Instance() returns, so a change
// made to it in one test would be seen by the next.
TEST(MenuBar, TableTotals)
{
    const auto& rows = MenuBar1::Rows();
    ASSERT_EQ(rows.size(), 93);
    int tops = 0, separators = 0, autoOn = 0;
    QSet<QString> names, parents;
    for (const auto& r : rows) {
        // Lower-casing first makes two names that differ only in case count as a duplicate.
        const QString name = QString::fromLatin1(r.name).toLower();
        EXPECT_FALSE(names.contains(name)) << r.name;
        names.insert(name);
        // An empty parent marks a top menu; the comparison adds 1 or 0 to the count.
        tops += QByteArray(r.parent).isEmpty();
        separators += QByteArray(r.caption) == "-";
        autoOn += r.autoEnable;
        if (!QByteArray(r.parent).isEmpty())
            parents.insert(QString::fromLatin1(r.parent));
    }
    EXPECT_EQ(tops, 5);
    EXPECT_EQ(separators, 14);
    // The two groups have to add up to the table: 54 + 39 = 93. A new row changes the size and one
    // of these counts, and a new separator the count above as well.
    EXPECT_EQ(autoOn, 54);
    EXPECT_EQ(rows.size() - autoOn, 39);
    // Parents: the five top menus and the four submenus.
    EXPECT_EQ(parents, (QSet<QString>{ "FileMenu", "EditMenu", "SegmentTools", "View", "Help",
                                       "FileImport", "Export", "MacOnly", "mnuRamp" }));
}

TEST(MenuBar, BuiltTreeFollowsTheTable)
{
    auto bar = MenuBar1::Instance();
    EXPECT_EQ(bar, MenuBar1::Instance());   // one shared object
    // Stops the test before Item(i) is asked for a menu that is not there.
    ASSERT_EQ(bar->Count(), 5);
    const QStringList tops = { "&File", "&Edit", "Segment Tools", "View", "Help" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bar->Item(i)->Text, tops[i]);
    for (const auto& r : MenuBar1::Rows()) {
        const QString name = QString::fromLatin1(r.name);
        fw::MenuItem* item = bar->Find(name);
        if (name == QLatin1String("EditUndo") && !item)
            continue;   // the undo kit replaces it with its own items once started
        // Has to be an ASSERT, because the lines below dereference the item.
        ASSERT_NE(item, nullptr) << r.name;
        EXPECT_EQ(item->Text, QString::fromUtf8(r.caption)) << r.name;
        EXPECT_EQ(item->AutoEnable, r.autoEnable) << r.name;
        // A top menu's parent is the bar itself, while a deeper item's parent is the item named in
        // its row.
        const QString parent = QString::fromLatin1(r.parent);
        if (parent.isEmpty())
            EXPECT_EQ(item->Parent(), bar.get()) << r.name;
        else
            EXPECT_EQ(item->Parent()->Name, parent) << r.name;
    }
    // Order inside a menu is the table's.
    fw::MenuItem* view = bar->Find(QStringLiteral("View"));
    // Separators are items with names of their own, so View holds ten entries, with
    // UntitledSeparator5 between the windows and the pages.
    QStringList viewNames;
    for (int i = 0; i < view->Count(); ++i)
        viewNames << view->Item(i)->Name;
    EXPECT_EQ(viewNames, (QStringList{ "mnuOrvaneBrowser", "FirmwareUpdater", "mnuSongInfo",
                                       "UntitledSeparator5", "navHome", "navWizard", "navEdit",
                                       "navGrid", "navGraph", "navAudio" }));
}

TEST(MenuBar, Shortcuts)
{
    // table is the text in the row, built the text on the finished item. Cmd becomes Ctrl, letters
    // become capitals and LeftArrow becomes Left. In "Cmd++" the second plus is the key itself, so
    // cutting the text at every plus would lose it.
    struct Case { const char* name; const char* table; const char* built; };
    const Case cases[] = {
        { "OpenORL", "Cmd+o", "Ctrl+O" },     { "NewORN", "Cmd+n", "Ctrl+N" },
        { "SaveORL", "Cmd+s", "Ctrl+S" },     { "FileQuit", "Cmd+Q", "Ctrl+Q" },
        { "EditCut", "Cmd+X", "Ctrl+X" },     { "EditCopy", "Cmd+C", "Ctrl+C" },
        { "EditPaste", "Cmd+V", "Ctrl+V" },   { "Unmount", "Cmd+U", "Ctrl+U" },
        { "AddSegment", "Cmd++", "Ctrl++" },  { "DeleteSegment", "Cmd+-", "Ctrl+-" },
        { "DuplicateSegment", "Cmd+=", "Ctrl+=" },
        { "PrevSegment", "Cmd+LeftArrow", "Ctrl+Left" },
        { "NextSegment", "Cmd+RightArrow", "Ctrl+Right" },
        { "mnuOrvaneBrowser", "Cmd+K", "Ctrl+K" }, { "mnuSongInfo", "Cmd+I", "Ctrl+I" },
        { "navHome", "Cmd+h", "Ctrl+H" },     { "navWizard", "Cmd+w", "Ctrl+W" },
        { "navEdit", "Cmd+e", "Ctrl+E" },     { "navGrid", "Cmd+g", "Ctrl+G" },
        { "navGraph", "Cmd+f", "Ctrl+F" },    { "navAudio", "Cmd+a", "Ctrl+A" },
        // Command-A is the Audio page's; text fields select all with it by themselves.
        { "EditSelectAll", "Cmd+A", "" },     { "OpenORN", "", "" },
    };
    auto bar = MenuBar1::Instance();
    for (const auto& c : cases) {
        // The scan does not stop at a match, which does no harm because TableTotals requires
        // unique names.
        const MenuBar1::Row* row = nullptr;
        for (const auto& r : MenuBar1::Rows())
            if (QByteArray(r.name) == c.name)
                row = &r;
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(QByteArray(row->shortcut), QByteArray(c.table)) << c.name;
        EXPECT_EQ(bar->Find(QString::fromLatin1(c.name))->Shortcut, QString::fromLatin1(c.built))
            << c.name;
    }
    // No key is carried by two items.
    QMap<QString, QString> seen;
    // Walks the built items, not the rows: EditSelectAll has "Cmd+A" and navAudio "Cmd+a" in the
    // table, and both would end as Ctrl+A if the first were not left empty.
    bar->ForEach([&](fw::MenuItem* m) {
        // Items without a shortcut are skipped, or the second of them would count as a clash over
        // the empty text.
        if (m->Shortcut.isEmpty())
            return;
        EXPECT_FALSE(seen.contains(m->Shortcut)) << m->Name.toStdString() << " and "
                                                 << seen.value(m->Shortcut).toStdString();
        seen[m->Shortcut] = m->Name;
    });
}

TEST(MenuBar, ItemsEnabledOnlyByTheWindows)
{
    // Collected in table order and compared as a list, so moving a row fails this test as well as
    // changing its flag. A new row without auto-enable needs its name at the matching place below.
    QStringList off;
    for (const auto& r : MenuBar1::Rows())
        if (!r.autoEnable)
            off << QString::fromLatin1(r.name);
    EXPECT_EQ(off, (QStringList{
        "SaveORL", "SaveASORL", "mnuSaveORN", "ExportAudacityLabel",
        "ExportExporttoMindWorkstation", "mnuExportJSONForGraph", "EditSetSessiontoExactTime",
        "EditScaleSessiontoTime", "EditSetSessiontoLengthofMusic", "ScaleSessionFreqVals",
        "Unmount", "mnuSwitchAudioToOrvane", "DotClean", "DeleteSegment", "PrevSegment",
        "NextSegment", "SegmentToolsCopyCurrentSegmentValuestoAll",
        "SegmentToolsSetAllAudiotoBinaural", "SegmentToolsSetAllAudiotoIsochronic",
        "SegmentToolsSetAllToSynchronized", "SegmentToolsSetAllToAlternating",
        "SegmentToolsSetAllToFrequencyValue", "SegmentToolsSetAlltoPitch",
        "SegmentToolsAudioToFreqMultiple", "SegmentToolsSetPitchByBand",
        "SegmentToolsSetAlltoDepthValue", "SegmentToolsSetAllToVolumeValue",
        "SegmentToolsSetAllToBrightnessValue", "SegmentToolsSetAllBrightnesstoZero",
        "SegmentToolsAllVolumetoZero", "SegmentToolsLockSelectedRows", "LockAllButSelRows",
        "SegmentToolsUnlockSelectedRows", "SegmentToolsDeleteAllButSelectedRows", "RampFreq",
        "RampSessionStart", "RampSessionEnd", "mnuOrvaneBrowser", "mnuSongInfo" }));
}
