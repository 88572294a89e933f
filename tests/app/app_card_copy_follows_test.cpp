// The session's copy on the card, made by Save, follows what the card browser does to it: a
// later Save replaces it under its numbered name, after Remove File Numbers under its plain
// name again, after a move in its new folder; a copy deleted in the browser is forgotten (the
// next Save asks again), and a copy gone from the card otherwise is said, never replaced by a
// second file. Driven on the real main window and the real browser, read back from the card.
#include "AppWindowFixture.h"

#include "browser/OrvaneBrowserDialog.h"
#include "browser/OrvaneBrowserWindow.h"
#include "codecs/OrlFormat.h"
#include "controls/CardTrees.h"
#include "framework_base/FolderItem.h"
#include "framework_core/Dialogs.h"
#include "framework_core/System.h"
#include "framework_core/Timer.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Listbox.h"
#include "support/SongsAdded.h"
#include "support/AudioFixtures.h"
#include "support/UserInput.h"

#include <QLineEdit>

namespace {

class CardCopyFollows : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        card = QDir(dir.path()).filePath(QStringLiteral("ORVANE SD"));
        for (const char* f : {"1 ChromaPulsate", "2 RududIzavod", "3 ORL", "4 Color Organ", "5 Documents", "Mine", "Mix"})
            QDir().mkpath(card + QLatin1Char('/') + QLatin1String(f));
        QDir().mkpath(card + QStringLiteral("/ORVANE"));
        QFile id(card + QStringLiteral("/ORVANE/OrvaneSD.id"));
        ASSERT_TRUE(id.open(QIODevice::WriteOnly));
        id.write("OrvaneSD.id");
        id.close();
        fw::SetVolumesForTesting(QList<fw::TestVolume>{
            fw::TestVolume{fw::FolderItem(card), QStringLiteral("ORVANE SD"), 7948206080LL, 3204448256LL, {}}});
        Globals::oVolume = fw::FolderItem(card);
        Globals::orlOnCard = fw::FolderItem();
    }
    void TearDown() override
    {
        OrvaneBrowserDialog::Shared().SetScript({});
        if (Globals::wOrvaneBrowser)
            Globals::wOrvaneBrowser->Close();
        CloseOtherWindows();
        LeaveWindow();
        Globals::oVolume = fw::FolderItem();
        Globals::orlOnCard = fw::FolderItem();
        fw::ClearVolumesForTesting();
        AppWindowTest::TearDown();
    }

    // A window made the active one, as the user's click on it does; asked again when another
    // window's activation came after the request.
    static bool MakeActive(QWidget* win)
    {
        for (int i = 0; i < 5; ++i)
            if (userinput::Activate(win))
                return true;
        return false;
    }
    QString C(const QString& rel) const { return card + QLatin1Char('/') + rel; }
    static QStringList Entries(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // The segments a basic session file holds; -1 when it cannot be read.
    static int SegmentsIn(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const orl::ReadResult r = orl::Decode(f.readAll());
        return r.ok ? int(r.segs.size()) : -1;
    }
    // The main window made active first, as the user's click on it does.
    void CtrlS()
    {
        ASSERT_TRUE(MakeActive(w.get()));
        QWindow* win = w->windowHandle();
        ASSERT_TRUE(win);
        QTest::keyPress(win, Qt::Key_S, Qt::ControlModifier);
        QTest::keyRelease(win, Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
    void AddSegment()
    {
        ASSERT_TRUE(MakeActive(w.get()));
        const int before = Globals::sess->numSegs();
        ASSERT_TRUE(userinput::Choose(*w, {QStringLiteral("Segment Tools"), QStringLiteral("Add Segment")}));
        ASSERT_EQ(Globals::sess->numSegs(), before + 1);
    }
    QStringList Notices() const
    {
        QStringList out;
        for (const fw::DialogRecord& r : fw::DialogScript::Records())
            if (r.kind == QLatin1String("MsgBox") || r.kind == QLatin1String("MessageDialog"))
                out << r.text;
        return out;
    }

    // File > Save into the computer's folder as manual1b, copied into "3 ORL" as asked.
    void FirstSave()
    {
        AddSegment();
        fw::DialogScript::PushPath(QDir(dir.path()).filePath(QStringLiteral("manual1b.orl")));
        fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);
        ASSERT_TRUE(userinput::Choose(*w, {QStringLiteral("File"), QStringLiteral("Save")}));
        ASSERT_EQ(Entries(C("3 ORL")), QStringList{"manual1b.orl"});
        ASSERT_FALSE(Globals::Changed);
    }

    OrvaneBrowserWindow& Browser()
    {
        if (!Globals::wOrvaneBrowser)
            EXPECT_TRUE(userinput::Choose(*w, {QStringLiteral("View"), QStringLiteral("Orvane Browser")}));
        OrvaneBrowserWindow* b = Globals::wOrvaneBrowser;
        EXPECT_NE(b, nullptr);
        if (b)
            EXPECT_TRUE(MakeActive(b));
        return *b;
    }
    // A click on the tree's row of this folder at the card's top level; its files then show.
    void ClickFolder(OrvaneBrowserWindow& b, const QString& name)
    {
        ASSERT_TRUE(MakeActive(&b));
        VolumeBrowserList& tree = *b.VolumeBrowserList1();
        if (!tree.Expanded(0))
            tree.SetExpanded(0, true);
        int row = -1;
        for (int r = 1; r < tree.ListCount(); ++r)
            if (tree.RowDepth(r) == 1 && tree.Cell(r, 0) == name)
                row = r;
        ASSERT_GE(row, 0) << name.toStdString();
        const QRect at = tree.CellRect(row, 0);
        QTest::mouseClick(tree.Widget(), Qt::LeftButton, {}, QPoint(at.left() + 30, at.center().y()));
        ASSERT_TRUE(testsupport::waitUntil([&] { return !b.Timer3()->IsActive(); }));
        QApplication::processEvents();
    }
    static void ClickFileRow(OrvaneBrowserWindow& b, const QString& name)
    {
        fw::Listbox& files = *b.lstOFiles();
        for (int r = 0; r < files.ListCount(); ++r)
            if (files.Cell(r, 0) == name) {
                const QRect at = files.CellRect(r, 0);
                QTest::mouseClick(files.Widget(), Qt::LeftButton, {}, QPoint(at.left() + 20, at.center().y()));
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    // The browser's own button, clicked with the browser active.
    static void ClickIn(OrvaneBrowserWindow& b, fw::Control* button)
    {
        ASSERT_TRUE(MakeActive(&b));
        userinput::Click(button);
        QApplication::processEvents();
    }

    QString card;
};

} // namespace

TEST_F(CardCopyFollows, SaveReplacesTheCopyUnderItsNumberedPlainAndMovedNames)
{
    FirstSave();
    OrvaneBrowserWindow& b = Browser();
    ClickFolder(b, QStringLiteral("3 ORL"));
    ClickIn(b, b.bvlRenameListOrder());
    ASSERT_EQ(Entries(C("3 ORL")), QStringList{"01 manual1b.orl"});

    // A value changed, Ctrl+S: the numbered copy holds it, and no second copy appears.
    AddSegment();
    fw::DialogScript::ClearRecords();
    CtrlS();
    EXPECT_EQ(Notices(), QStringList());
    EXPECT_EQ(Entries(C("3 ORL")), QStringList{"01 manual1b.orl"});
    EXPECT_EQ(SegmentsIn(C("3 ORL/01 manual1b.orl")), 4);

    // The numbers taken off again: the plain name is the copy.
    ClickFolder(b, QStringLiteral("3 ORL"));
    ClickIn(b, b.bvlRemoveFileNums());
    ASSERT_EQ(Entries(C("3 ORL")), QStringList{"manual1b.orl"});
    AddSegment();
    CtrlS();
    EXPECT_EQ(Entries(C("3 ORL")), QStringList{"manual1b.orl"});
    EXPECT_EQ(SegmentsIn(C("3 ORL/manual1b.orl")), 5);

    // Moved with Move Files into another folder of the card ("Allow Factory Deletions" on, to
    // move out of "3 ORL"): the copy there is replaced.
    ClickIn(b, b.chkFactoryDeletions());
    ASSERT_TRUE(b.chkFactoryDeletions()->Value());
    ClickFolder(b, QStringLiteral("3 ORL"));
    ClickFileRow(b, QStringLiteral("manual1b.orl"));
    ASSERT_TRUE(b.bvlMoveFiles()->Enabled());
    OrvaneBrowserDialog::Shared().SetScript([this](const QString&) { return C("Mine"); });
    ClickIn(b, b.bvlMoveFiles());
    ASSERT_EQ(Entries(C("Mine")), QStringList{"manual1b.orl"});
    AddSegment();
    fw::DialogScript::ClearRecords();
    CtrlS();
    EXPECT_EQ(Notices(), QStringList());
    EXPECT_EQ(Entries(C("3 ORL")), QStringList());
    EXPECT_EQ(Entries(C("Mine")), QStringList{"manual1b.orl"});
    EXPECT_EQ(SegmentsIn(C("Mine/manual1b.orl")), 6);
}

TEST_F(CardCopyFollows, ACopyDeletedInTheBrowserIsForgottenAndOneGoneOtherwiseIsSaid)
{
    FirstSave();
    OrvaneBrowserWindow& b = Browser();
    ClickFolder(b, QStringLiteral("3 ORL"));
    ClickFileRow(b, QStringLiteral("manual1b.orl"));
    ASSERT_TRUE(b.bvlDeleteFiles()->Enabled());
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    ClickIn(b, b.bvlDeleteFiles());
    ASSERT_EQ(Entries(C("3 ORL")), QStringList());
    EXPECT_TRUE(Globals::orlOnCard.IsNull()) << Globals::orlOnCard.NativePath().toStdString();

    // The next Save asks, as for a session never copied; Cancel there copies nothing.
    AddSegment();
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Cancel);
    ASSERT_TRUE(Globals::Changed);
    CtrlS();
    EXPECT_EQ(Notices(), QStringList({QStringLiteral("Copy session to Orvane card?"),
                                      QStringLiteral("Session saved but not copied to Orvane.")}));
    EXPECT_EQ(Entries(C("3 ORL")), QStringList());

    // Copied again, then removed behind the program's back: the Save says so and makes none.
    AddSegment();
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);
    CtrlS();
    ASSERT_EQ(Entries(C("3 ORL")), QStringList{"manual1b.orl"});
    ASSERT_TRUE(QFile::remove(C("3 ORL/manual1b.orl")));
    AddSegment();
    fw::DialogScript::ClearRecords();
    CtrlS();
    ASSERT_EQ(Notices().size(), 1);
    EXPECT_TRUE(Notices().front().contains(QStringLiteral("no longer in \"3 ORL\""))) << Notices().front().toStdString();
    EXPECT_EQ(Entries(C("3 ORL")), QStringList());
    EXPECT_FALSE(Globals::Changed);
    EXPECT_EQ(SegmentsIn(QDir(dir.path()).filePath(QStringLiteral("manual1b.orl"))), 6);
}

TEST_F(CardCopyFollows, APlaylistSongOnTheCardFollowsItsRenameAndMove)
{
    audiofix::WriteWav(C("Mix/song.wav"), 1.0);
    ASSERT_TRUE(QFileInfo::exists(C("Mix/song.wav")));
    // Audio page, Choose Folder: the card's "Mix".
    ASSERT_TRUE(MakeActive(w.get()));
    userinput::Click(w->bvlAudio());
    QApplication::processEvents();
    fw::DialogScript::PushPath(C("Mix"));
    userinput::Click(w->btnAudioFolder());
    ASSERT_TRUE(testsupport::SongsAdded(*w));
    fw::Listbox& playlist = *w->lstAudioPlaylist();
    ASSERT_EQ(playlist.ListCount(), 1);
    ASSERT_EQ(playlist.RowTag(0).toString(), C("Mix/song.wav"));

    // Renamed in the browser: F2 on the row, the new name, Return.
    OrvaneBrowserWindow& b = Browser();
    ClickFolder(b, QStringLiteral("Mix"));
    ClickFileRow(b, QStringLiteral("song.wav"));
    QTest::keyClick(b.windowHandle(), Qt::Key_F2);
    QApplication::processEvents();
    fw::Listbox& files = *b.lstOFiles();
    ASSERT_NE(files.ActiveCell(), nullptr);
    files.ActiveCell()->SetText(QString());
    QTest::keyClicks(files.ActiveCell()->Edit(), QStringLiteral("tune"));
    QTest::keyClick(b.windowHandle(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(QFileInfo::exists(C("Mix/tune.wav")));
    EXPECT_EQ(playlist.RowTag(0).toString(), C("Mix/tune.wav"));
    EXPECT_EQ(playlist.Cell(0, 0), QStringLiteral("tune.wav"));

    // Moved with Move Files into "Mine".
    ClickFolder(b, QStringLiteral("Mix"));
    ClickFileRow(b, QStringLiteral("tune.wav"));
    ASSERT_TRUE(b.bvlMoveFiles()->Enabled());
    OrvaneBrowserDialog::Shared().SetScript([this](const QString&) { return C("Mine"); });
    ClickIn(b, b.bvlMoveFiles());
    ASSERT_TRUE(QFileInfo::exists(C("Mine/tune.wav")));
    EXPECT_EQ(playlist.RowTag(0).toString(), C("Mine/tune.wav"));
}
