// The card folder chooser on a fake card: what each choice returns (no row, the root, top and
// deep folders, a deep folder named like a top one, a file, a gone entry, a gone card, Cancel
// and the close box), the choose button's caption, and Create Folder's outcomes.
#include "browser/OrvaneBrowserDialog.h"
#include "controls/CardTrees.h"
#include "device/DeviceFixture.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"

#include <QDir>

namespace {

using devicetest::DeviceTest;
using devicetest::ReadFile;
using devicetest::WriteFile;

// Fixture for the chooser tests. SetUp lays out the same folders for each test, OpenPath turns
// folder names into a row index, and Run opens the dialog with a scripted user and hands back its
// result.
class FolderChooser : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        card = MakeCard(QStringLiteral("ORVANE SD"));
        QDir().mkpath(card + QStringLiteral("/Music"));
        // A second folder with the same last name as the top-level one. A chooser that told rows
        // apart by name alone could return the wrong one.
        QDir().mkpath(card + QStringLiteral("/3 ORL/Music"));
        QDir().mkpath(card + QStringLiteral("/3 ORL/Deep/Deeper"));
        WriteFile(card + QStringLiteral("/3 ORL/s.orl"), "orl");
        // The tests play a missing card by putting an empty FolderItem here, so a test that needs
        // the card must have this set to the card folder.
        Globals::oVolume = fw::FolderItem(card);
    }

    // Opens the rows along a path of names below the root and returns the last one's index.
    static int OpenPath(VolumeBrowserListDialog& tree, const QStringList& names)
    {
        // Row 0 is the root, so an empty list of names returns 0.
        int row = 0;
        for (const QString& name : names) {
            // A folder's children are searched for as rows below it, so it has to be open before
            // the scan.
            if (!tree.Expanded(row))
                tree.SetExpanded(row, true);
            const int depth = tree.RowDepth(row) + 1;
            int found = -1;
            // The scan ends at the first row shallower than a child, which is where this folder's
            // subtree ends. Deeper rows from open subfolders stay in range but fail the depth
            // test, so only direct children can match.
            for (int r = row + 1; r < tree.ListCount() && tree.RowDepth(r) >= depth; ++r)
                if (tree.RowDepth(r) == depth && tree.Cell(r, 0) == name)
                    found = r;
            // A name that is not found ends the walk with -2, a value no row index can have.
            if (found < 0)
                return -2;
            row = found;
        }
        return row;
    }

    // Runs the chooser; `act` plays the user on the open window.
    QString Run(std::function<void(OrvaneBrowserDialogWindow&)> act, const QString& caption = {})
    {
        // The handler must be queued before RunDialog, because the dialog is already open when it
        // runs. It keeps its own copy of act, and the cast relies on the modal window being the
        // chooser's.
        fw::DialogScript::PushModal([act](QObject* w) { act(*static_cast<OrvaneBrowserDialogWindow*>(w)); });
        return OrvaneBrowserDialog::Shared().RunDialog(caption);
    }

    QString card;
};

TEST_F(FolderChooser, ChoiceReturnsTheRowsOwnFolder)
{
    // The path picks the row to select and the expected value is the full folder path. The label
    // is printed on failure to tell the cases apart.
    struct Case { const char* what; QStringList path; QString expected; };
    const QList<Case> cases = {
        {"no row", {}, card},
        {"root row", {QString()}, card},
        {"top folder", {"Music"}, card + "/Music"},
        {"deep folder", {"3 ORL", "Deep", "Deeper"}, card + "/3 ORL/Deep/Deeper"},
        // Named like a top folder: still its own folder, never the top one.
        {"deep folder named like a top one", {"3 ORL", "Music"}, card + "/3 ORL/Music"},
        {"file", {"3 ORL", "s.orl"}, card + "/3 ORL"},
    };
    for (const Case& c : cases) {
        const QString got = Run([&](OrvaneBrowserDialogWindow& d) {
            VolumeBrowserListDialog& tree = *d.OrvaneBrowser1()->VolumeBrowserList1();
            EXPECT_EQ(tree.Cell(0, 0), QStringLiteral("ORVANE SD"));
            // An empty path means no selection is made, while a path holding one empty string
            // means the root row. Both expect the card folder itself.
            if (c.path == QStringList{QString()})
                tree.SetListIndex(0);
            else if (!c.path.isEmpty())
                tree.SetListIndex(OpenPath(tree, c.path));
            // This is the choose button. It closes the window, and the result is compared only
            // after Run has returned.
            d.bvlBrowseCopy()->Push();
            EXPECT_TRUE(d.IsClosed());
        });
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(FolderChooser, NothingChosenGivesAnEmptyResult)
{
    // Each case supplies the whole user action, because the ways to end with nothing differ in
    // more than the selected row.
    struct Case { const char* what; std::function<void(OrvaneBrowserDialogWindow&)> act; };
    const QList<Case> cases = {
        {"Cancel", [&](OrvaneBrowserDialogWindow& d) {
             // A row is selected first, so the empty result must come from Cancel overriding a
             // real choice.
             d.OrvaneBrowser1()->VolumeBrowserList1()->SetListIndex(1);
             d.bvlBrowseCancel()->Push();
         }},
        {"close box", [](OrvaneBrowserDialogWindow& d) { d.Close(); }},
        {"card gone while open", [&](OrvaneBrowserDialogWindow& d) {
             d.OrvaneBrowser1()->VolumeBrowserList1()->SetListIndex(1);
             // The card disappears after a row was selected, so the button meets a selection whose
             // card is no longer there.
             Globals::oVolume = fw::FolderItem();
             d.bvlBrowseCopy()->Push();
         }},
        {"entry gone while open", [&](OrvaneBrowserDialogWindow& d) {
             VolumeBrowserListDialog& tree = *d.OrvaneBrowser1()->VolumeBrowserList1();
             tree.SetListIndex(OpenPath(tree, {"3 ORL", "Deep", "Deeper"}));
             // Removing the parent takes the selected folder with it while its row is still in the
             // list. The folder is not made again, so a case added after this one cannot use it.
             QDir(card + "/3 ORL/Deep").removeRecursively();
             d.bvlBrowseCopy()->Push();
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.act), QString()) << c.what;
        // Puts the card back for the next case, since one of the actions clears it.
        Globals::oVolume = fw::FolderItem(card);
    }
    // No answer at all: the window is not shown and nothing is chosen.
    EXPECT_EQ(OrvaneBrowserDialog::Shared().RunDialog(), QString());
}

TEST_F(FolderChooser, CaptionNamesTheChooseButtonOnlyForThatRun)
{
    QString caption, instruction;
    // Reads the texts while the window is open, then cancels so that the run ends without a
    // choice.
    auto look = [&](OrvaneBrowserDialogWindow& d) {
        caption = d.bvlBrowseCopy()->Caption();
        instruction = d.Label1()->Text();
        d.bvlBrowseCancel()->Push();
    };
    Run(look, QStringLiteral("Move Files to Folder"));
    EXPECT_EQ(caption, QStringLiteral("Move Files to Folder"));
    // The dialog object is shared between runs, so this second run without a caption shows that
    // the first caption was not kept.
    Run(look);
    EXPECT_EQ(caption, QStringLiteral("Copy to Selected Folder"));
    EXPECT_EQ(instruction, QStringLiteral("Select the Folder you wish to copy the current session to."));
}

TEST_F(FolderChooser, CreateFolderMakesOrUsesACardFolderAndElseStaysOpen)
{
    struct Case {
        const char* what;
        QString answer;        // the save dialog's answer
        QString expected;      // the chooser's result
        bool staysOpen;
    };
    // This file blocks one of the names below. Its content is compared at the end to show that the
    // refused attempt did not replace it.
    WriteFile(card + "/3 ORL/taken", "keep me");
    const QList<Case> cases = {
        {"new folder", card + "/3 ORL/New Music Folder", card + "/3 ORL/New Music Folder", false},
        {"existing folder", card + "/Music", card + "/Music", false},
        {"name with blanks and quotes", card + "/it's \"new\"", card + "/it's \"new\"", false},
        {"a file of that name", card + "/3 ORL/taken", {}, true},
        {"outside the card", Path("elsewhere"), {}, true},
        {"cancelled", {}, {}, true},
    };
    for (const Case& c : cases) {
        // Drops the records of earlier cases, so the title check below sees this case's dialogs
        // only.
        fw::DialogScript::ClearRecords();
        bool open = false;
        const QString got = Run([&](OrvaneBrowserDialogWindow& d) {
            VolumeBrowserListDialog& tree = *d.OrvaneBrowser1()->VolumeBrowserList1();
            tree.SetListIndex(OpenPath(tree, {"3 ORL"}));
            // The answer has to be queued before the button is pushed, because the push opens the
            // save dialog that takes it. An empty answer plays a cancelled save dialog.
            fw::DialogScript::PushPath(c.answer);
            d.bvlBrowseCopy1()->Push();
            // Noted inside the handler, the only place where the window can still be asked whether
            // the push closed it.
            open = !d.IsClosed();
            if (open)
                d.bvlBrowseCancel()->Push();   // a later Cancel decides
        });
        EXPECT_EQ(open, c.staysOpen) << c.what;
        EXPECT_EQ(got, c.expected) << c.what;
        QStringList saveTitles;
        for (const fw::DialogRecord& r : fw::DialogScript::Records())
            if (r.kind == QStringLiteral("Save"))
                saveTitles << r.text;
        // Comparing the whole list also proves that the save dialog was opened exactly once, even
        // where its answer is refused.
        EXPECT_EQ(saveTitles, QStringList{QStringLiteral("Create new folder on Orvane")}) << c.what;
        // The returned text alone would not prove that a folder exists, so the disk is checked as
        // well.
        if (!c.expected.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.expected).isDir()) << c.what;
        }
    }
    EXPECT_EQ(ReadFile(card + "/3 ORL/taken"), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo::exists(Path("elsewhere")));

    // After a cancelled Create, choosing decides the result.
    const QString chosen = Run([&](OrvaneBrowserDialogWindow& d) {
        // No path is queued this time, so the save dialog comes back without an answer and the
        // chooser stays open.
        d.bvlBrowseCopy1()->Push();
        EXPECT_FALSE(d.IsClosed());
        d.bvlBrowseCopy()->Push();
    });
    // No row was selected, so the choice falls back to the card folder.
    EXPECT_EQ(chosen, card);
}

TEST_F(FolderChooser, WithoutACardCreateDoesNothing)
{
    // The card is missing before the window opens, unlike the earlier case that loses it while the
    // window is open.
    Globals::oVolume = fw::FolderItem();
    fw::DialogScript::ClearRecords();
    const QString got = Run([](OrvaneBrowserDialogWindow& d) {
        EXPECT_EQ(d.OrvaneBrowser1()->VolumeBrowserList1()->Cell(0, 0), QStringLiteral("Please connect Orvane"));
        d.bvlBrowseCopy1()->Push();
        EXPECT_FALSE(d.IsClosed());
        d.bvlBrowseCopy()->Push();
    });
    EXPECT_EQ(got, QString());
    // No save dialog may have been recorded, so Create has to stop before it asks for a name.
    for (const fw::DialogRecord& r : fw::DialogScript::Records())
        EXPECT_NE(r.kind, QStringLiteral("Save"));
}

} // namespace
