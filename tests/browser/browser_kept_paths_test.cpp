// What the program keeps of card entries (the session's card copy, the file dialogs' last
// folder) follows what the card browser itself does: a name typed in place, Number by List
// Order, Remove File Numbers (its deleted exact copies too), Move Files, Delete Files and
// Delete Folder. Also: the commands act on the tree clicked right after the browser opens, and
// Create Folder with the card gone says so and shows the card's state. Driven with clicks and
// keys on the browser's lists and buttons.
#include "BrowserFixture.h"

#include "model/Session.h"
#include "support/UserInput.h"

#include <QLineEdit>
#include <QTest>
#include <functional>

namespace {

using namespace browsertest;

class KeptPaths : public BrowserTest {
protected:
    void TearDown() override
    {
        Globals::LastDirectory = fw::FolderItem();
        Globals::sess.reset();
        BrowserTest::TearDown();
    }
    static void ClickRow(fw::Listbox& list, int row)
    {
        const QRect r = list.CellRect(row, 0);
        QTest::mouseClick(list.Widget(), Qt::LeftButton, {}, QPoint(r.left() + 30, r.center().y()));
        QCoreApplication::processEvents();
    }
    void ClickTreeRow(int row)
    {
        ASSERT_GE(row, 0);
        ClickRow(Tree(), row);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !B().Timer3()->IsActive(); }));
        QCoreApplication::processEvents();
    }
    void ClickFileNamed(const QString& name)
    {
        const int row = FileNames().indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        ClickRow(Files(), row);
    }
    QList<bool> Offered()
    {
        OrvaneBrowserWindow& b = B();
        return {b.bvlDeleteFolder()->Enabled(), b.bvlDeleteFiles()->Enabled(), b.bvlMoveFiles()->Enabled()};
    }
    // A key typed where the keyboard is: the window system gives it to the focused widget,
    // shortcuts first.
    static void Type(Qt::Key key)
    {
        QWidget* top = QApplication::activeWindow();
        ASSERT_NE(top, nullptr);
        ASSERT_NE(top->windowHandle(), nullptr);
        QTest::keyClick(top->windowHandle(), key);
        QCoreApplication::processEvents();
    }
    QString CardCopy() const
    {
        return Globals::orlOnCard.IsNull() ? QString()
                                           : QFileInfo(Globals::orlOnCard.NativePath()).absoluteFilePath();
    }
};

} // namespace

TEST_F(KeptPaths, TheCardCopyAndTheLastFolderFollowEachRenameMoveAndDelete)
{
    WriteFile(C("3 ORL/calm.orl"), "calm");
    WriteFile(C("3 ORL/alpha.orl"), "alpha");
    QDir().mkpath(C("Mine"));
    QDir().mkpath(C("Archive"));
    OrvaneBrowserWindow& b = B();
    ASSERT_TRUE(userinput::Activate(&b));
    Globals::orlOnCard = fw::FolderItem(C("3 ORL/calm.orl"));
    Globals::LastDirectory = fw::FolderItem(C("Mine"));
    // A session whose own file is the copy (as Open ORN on the card leaves it).
    Globals::sess = std::make_shared<Session>(true);
    Globals::sess->SetSessPath(C("3 ORL/calm"), QStringLiteral(".orl"));
    auto sessionFile = [] { return Globals::sess->SessPath() + Globals::sess->SessSuffix(); };

    // Number by List Order, in the list's order (alpha, calm).
    ClickTreeRow(TreeRow({"3 ORL"}));
    ASSERT_EQ(FileNames(), QStringList({"alpha.orl", "calm.orl"}));
    userinput::Click(b.bvlRenameListOrder());
    ASSERT_EQ(Entries("3 ORL"), QStringList({"01 alpha.orl", "02 calm.orl"}));
    EXPECT_EQ(CardCopy(), C("3 ORL/02 calm.orl"));
    EXPECT_EQ(sessionFile(), C("3 ORL/02 calm.orl"));

    // Remove File Numbers.
    ClickTreeRow(TreeRow({"3 ORL"}));
    userinput::Click(b.bvlRemoveFileNums());
    ASSERT_EQ(Entries("3 ORL"), QStringList({"alpha.orl", "calm.orl"}));
    EXPECT_EQ(CardCopy(), C("3 ORL/calm.orl"));
    EXPECT_EQ(sessionFile(), C("3 ORL/calm.orl"));

    // A name typed in place: F2 on the row, the new name, Return (the extension is kept).
    ClickTreeRow(TreeRow({"3 ORL"}));
    ClickFileNamed("calm.orl");
    Type(Qt::Key_F2);
    ASSERT_NE(Files().ActiveCell(), nullptr);
    Files().ActiveCell()->SetText(QString());
    QTest::keyClicks(Files().ActiveCell()->Edit(), QStringLiteral("evening"));
    Type(Qt::Key_Return);
    ASSERT_EQ(Entries("3 ORL"), QStringList({"alpha.orl", "evening.orl"}));
    EXPECT_EQ(CardCopy(), C("3 ORL/evening.orl"));
    EXPECT_EQ(sessionFile(), C("3 ORL/evening.orl"));

    // Move Files into "Mine" ("Allow Factory Deletions" on, to move out of "3 ORL"), then the
    // folder "Mine" moved into "Archive": the copy and the last folder go along.
    userinput::Click(b.chkFactoryDeletions());
    ASSERT_TRUE(b.chkFactoryDeletions()->Value());
    ClickTreeRow(TreeRow({"3 ORL"}));
    ClickFileNamed("evening.orl");
    ChooseFolder("Mine");
    ASSERT_EQ(b.FocusedList, &Files());
    ASSERT_EQ(Files().SelectedRows(), QList<int>{FileNames().indexOf("evening.orl")});
    ASSERT_TRUE(b.bvlMoveFiles()->Enabled());
    userinput::Click(b.bvlMoveFiles());
    ASSERT_EQ(chooserCaptions.size(), 1);
    ASSERT_EQ(Entries("Mine"), QStringList{"evening.orl"});
    EXPECT_EQ(CardCopy(), C("Mine/evening.orl"));
    ClickTreeRow(TreeRow({"Mine"}));
    ChooseFolder("Archive");
    userinput::Click(b.bvlMoveFiles());
    ASSERT_EQ(Entries("Archive/Mine"), QStringList{"evening.orl"});
    EXPECT_EQ(CardCopy(), C("Archive/Mine/evening.orl"));
    EXPECT_EQ(sessionFile(), C("Archive/Mine/evening.orl"));
    EXPECT_EQ(Globals::LastDirectory.NativePath(), C("Archive/Mine"));

    // Delete Folder on it: the copy is forgotten, the last folder is the one that held it.
    ClickTreeRow(TreeRow({"Archive", "Mine"}));
    ASSERT_TRUE(b.bvlDeleteFolder()->Enabled());
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    userinput::Click(b.bvlDeleteFolder());
    ASSERT_FALSE(QFileInfo::exists(C("Archive/Mine")));
    EXPECT_EQ(CardCopy(), QString());
    EXPECT_EQ(QFileInfo(Globals::LastDirectory.NativePath()).absoluteFilePath(), C("Archive"));
    EXPECT_EQ(sessionFile(), C("Archive/Mine/evening.orl"));   // the next save writes it again there

    // Delete Files on the copy itself: forgotten; another file deleted leaves it alone.
    Globals::orlOnCard = fw::FolderItem(C("3 ORL/alpha.orl"));
    WriteFile(C("3 ORL/other.orl"), "other");
    ClickTreeRow(TreeRow({"3 ORL"}));
    ClickFileNamed("other.orl");
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    userinput::Click(b.bvlDeleteFiles());
    ASSERT_EQ(Entries("3 ORL"), QStringList{"alpha.orl"});
    EXPECT_EQ(CardCopy(), C("3 ORL/alpha.orl"));
    ClickTreeRow(TreeRow({"3 ORL"}));
    ClickFileNamed("alpha.orl");
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    userinput::Click(b.bvlDeleteFiles());
    ASSERT_EQ(Entries("3 ORL"), QStringList());
    EXPECT_EQ(CardCopy(), QString());
}

TEST_F(KeptPaths, ACardCopyRemovedAsAnExactCopyFollowsTheFileThatStays)
{
    // "02 calm.orl" (the session's copy) reads as "calm.orl" once the numbers are off, like
    // "01 calm.orl" with the same bytes: it is deleted, and the one that stays is the copy.
    WriteFile(C("3 ORL/01 calm.orl"), "same");
    WriteFile(C("3 ORL/02 calm.orl"), "same");
    OrvaneBrowserWindow& b = B();
    ASSERT_TRUE(userinput::Activate(&b));
    Globals::orlOnCard = fw::FolderItem(C("3 ORL/02 calm.orl"));
    ClickTreeRow(TreeRow({"3 ORL"}));
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    userinput::Click(b.bvlRemoveFileNums());
    ASSERT_EQ(Entries("3 ORL"), QStringList{"calm.orl"});
    EXPECT_EQ(CardCopy(), C("3 ORL/calm.orl"));
}

TEST_F(KeptPaths, AFolderClickedOrChosenWithTheKeysRightAfterOpeningOffersItsCommands)
{
    WriteFile(C("Mix/a.mp3"), "a");
    struct Case {
        const char* how;
        std::function<void()> choose;
    };
    const QList<Case> cases = {
        {"a click", [this] { ClickTreeRow(TreeRow({"Mix"})); }},
        {"the arrow keys", [this] {
             // The card's own row first, then Down until the folder is chosen.
             const int mix = TreeRow({"Mix"});
             B().VolumeBrowserList1()->SetFocus();
             for (int i = 0; i < mix + 2 && B().VolumeBrowserList1()->ListIndex() != mix; ++i) {
                 Type(Qt::Key_Down);
                 ASSERT_TRUE(testsupport::waitUntil([&] { return !B().Timer3()->IsActive(); }));
             }
             QCoreApplication::processEvents();
             ASSERT_EQ(Tree().ListIndex(), mix);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        OrvaneBrowserWindow& b = B();
        ASSERT_TRUE(userinput::Activate(&b));
        c.choose();
        EXPECT_EQ(b.FocusedList, &Tree());
        // A folder can be deleted and moved; it is no file to delete.
        EXPECT_EQ(Offered(), (QList<bool>{true, false, true}));
        b.Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(Globals::wOrvaneBrowser, nullptr);
    }
}

TEST_F(KeptPaths, CreateFolderWithTheCardGoneSaysSoAndShowsIt)
{
    struct Case {
        const char* how;
        bool watchNoticed;   // the card watch has emptied Globals::oVolume
    };
    for (const Case& c : {Case{"card pulled out, not yet noticed", false}, Case{"card removed", true}}) {
        SCOPED_TRACE(c.how);
        card = MakeCard(QStringLiteral("ORVANE SD"));
        SetSpace(3204448256LL, 7948206080LL);
        Globals::oVolume = fw::FolderItem(card);
        OrvaneBrowserWindow& b = B();
        ASSERT_TRUE(userinput::Activate(&b));
        ASSERT_EQ(b.lblOVolume()->Text(), QStringLiteral("ORVANE SD: 3.20GB/7.95GB"));
        ASSERT_TRUE(QDir(card).removeRecursively());
        fw::SetVolumesForTesting(QList<fw::FolderItem>{});
        if (c.watchNoticed)
            Globals::CheckForOrvane(true);
        fw::DialogScript::ClearRecords();
        userinput::Click(b.bvlCreateFolder());
        EXPECT_EQ(Messages(), QStringList({QStringLiteral("Orvane not mounted. Connect the card to create a folder on it.")}));
        EXPECT_EQ(b.lblOVolume()->Text(), QStringLiteral("Orvane not mounted"));
        EXPECT_EQ(b.GraffitiProgress1()->Value(), 0);
        EXPECT_FALSE(QFileInfo::exists(card));
        b.Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
