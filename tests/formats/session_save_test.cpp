// Save and Save As with the copy onto the card, over temporary "computer" and "card" folders.
#include "FlowFixture.h"

#include "formats/FileFlows.h"

#include <functional>

namespace {
// The saved notice is a sheet: the script records it as a modal window by its title.
const QString kNotice = "Save Successful";
// The messages and the notice, in the order they were shown.
QStringList Shown()
{
    // Save dialogs and the copy question are recorded too, but are left out here so that tests can
    // compare just what the user was told.
    QStringList t;
    for (const auto& r : fw::DialogScript::Records())
        if (r.kind == "MsgBox" || (r.kind == "Modal" && r.text == kNotice))
            t << r.text;
    return t;
}
}

// Adds a changed session and two spare folders to the flow fixture. SetUp must build its whole
// state anew, because the outcome table calls it again for each row.
class SaveTest : public FlowTest {
public:
    void SetUp() override
    {
        FlowTest::SetUp();
        QDir().mkpath(card + "/Music");
        QDir().mkpath(computer + "/other");
        // The session starts out changed, so a save that clears the mark can be told from one that
        // leaves it alone.
        Globals::handleChanged();
    }
    // The known-file state: the session already has its file on the computer.
    void Known(const QString& name = "Relax")
    {
        // The path is stored without the suffix while the file on disk has it. The content "old"
        // makes sure that a save which wrote nothing cannot pass for one that replaced the file.
        Globals::sess->SetSessPath(computer + "/" + name);
        Globals::sess->SetSessName(name);
        Write(computer + "/" + name + ".orl", "old");
    }
};

TEST_F(SaveTest, OutcomeTable)
{
    const QString file = "Relax.orl";
    // Written, notice and cleared are separate because they come apart. After a failed copy the
    // file is written, yet the notice is missing and the session stays changed. After a declined
    // copy the notice is missing too, but the session counts as saved.
    struct Row {
        const char* name;
        // Runs after the fixture has been rebuilt for the row, so it can queue answers and change
        // folders without affecting other rows.
        std::function<void(SaveTest&)> setup;
        QStringList messages;         // message boxes other than the notice, in order
        bool written;
        bool notice;
        bool cleared;
        QString orlOnCard;            // "" = empty afterwards, "keep" = as set up
        bool rememberFolder;
        QString cardCopy;             // a card file that must hold the saved bytes
    };
    // A marker, not a path: it says that orlOnCard must be the same after the save as the row's
    // setup left it.
    const QString preset = "keep";
    std::vector<Row> rows = {
        {"first save, no card",
         [&](SaveTest& t) { fw::DialogScript::PushPath(t.computer + "/" + file); },
         {}, true, true, true, "", true, ""},
        {"known file, no card", [&](SaveTest& t) {
             // With no card mounted the recorded copy can be neither refreshed nor checked, so it
             // is kept for a later save.
             t.Known();
             Globals::orlOnCard = fw::FolderItem(t.card + "/3 ORL/" + file);
         }, {}, true, true, true, preset, true, ""},
        {"known file, earlier copy not on the card", [&](SaveTest& t) {
             // A card is mounted, but the recorded copy lies in a folder on the computer. The save
             // then neither asks the copy question nor touches the card, and the record stays.
             t.Known();
             t.Mount();
             Globals::orlOnCard = fw::FolderItem(t.computer + "/other/" + file);
         }, {}, true, true, true, preset, true, ""},
        {"question, Save, copied", [&](SaveTest& t) {
             // A known file, a mounted card and no recorded copy are what bring up the copy
             // question. Its Action button copies into "3 ORL" and records that file in orlOnCard.
             t.Known();
             t.Mount();
             fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);
         }, {}, true, true, true, "3 ORL/" + file, true, "3 ORL/" + file},
        {"question, Save, copy failed", [&](SaveTest& t) {
             t.Known();
             t.Mount();
             // Without the folder the copy has no target. The computer file is still written, but
             // the session stays changed and the folder is not remembered.
             QDir(t.card + "/3 ORL").removeRecursively();
             fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);
         }, {"Could not get the ORL folder.", "Could not copy to '3 ORL' on OrvaneSD"},
         true, false, false, "", false, ""},
        {"question, Browse, copied", [&](SaveTest& t) {
             t.Known();
             t.Mount();
             fw::DialogScript::PushDialogButton(fw::MessageDialog::Alternate);
             // The script stands in for the folder chooser: it returns the folder picked, and the
             // copy goes there under the session's own file name.
             OrvaneBrowserDialog::Shared().SetScript([&t](const QString&) { return t.card + "/Music"; });
         }, {}, true, true, true, "Music/" + file, true, "Music/" + file},
        {"question, Browse, copy failed", [&](SaveTest& t) {
             t.Known();
             t.Mount();
             QDir().mkpath(t.card + "/Music/" + file);   // a folder where the copy would go
             fw::DialogScript::PushDialogButton(fw::MessageDialog::Alternate);
             OrvaneBrowserDialog::Shared().SetScript([&t](const QString&) { return t.card + "/Music"; });
         }, {"Could not delete existing session file. Session not copied to the card.",
             "Could not copy to Music on OrvaneSD"}, true, false, false, "", false, ""},
        {"question, Browse, chooser cancelled", [&](SaveTest& t) {
             t.Known();
             t.Mount();
             fw::DialogScript::PushDialogButton(fw::MessageDialog::Alternate);
             // An empty string means that the chooser was cancelled. The user gets a message in
             // place of the notice, yet the session counts as saved, unlike after a failed copy.
             OrvaneBrowserDialog::Shared().SetScript([](const QString&) { return QString(); });
         }, {"Session saved but not copied to Orvane. You must select a folder to copy to."},
         true, false, true, "", false, ""},
        {"question, Browse, card removed while choosing", [&](SaveTest& t) {
             t.Known();
             t.Mount();
             fw::DialogScript::PushDialogButton(fw::MessageDialog::Alternate);
             OrvaneBrowserDialog::Shared().SetScript([&t](const QString&) {
                 // The returned path looks like a proper choice, so the card has to be checked
                 // again after the chooser closes. The outcome equals that of a cancelled chooser.
                 t.Unmount();   // the card watch ran while the chooser was open
                 return t.card + "/Music";
             });
         }, {"Session saved but not copied to Orvane. You must select a folder to copy to."},
         true, false, true, "", false, ""},
        {"question, Cancel", [&](SaveTest& t) {
             t.Known();
             t.Mount();
             fw::DialogScript::PushDialogButton(fw::MessageDialog::Cancel);
         }, {"Session saved but not copied to Orvane."}, true, false, true, "", false, ""},
        {"first save with card, question Save", [&](SaveTest& t) {
             t.Mount();
             fw::DialogScript::PushPath(t.computer + "/Relax");   // the suffix is added
             fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);
         }, {}, true, true, true, "3 ORL/" + file, true, "3 ORL/" + file},
        {"re-copy, copied", [&](SaveTest& t) {
             t.Known();
             t.Mount();
             t.Write(t.card + "/Music/" + file, "old card copy");
             // No button is queued, because a recorded copy that still exists is replaced without
             // asking. The "old card copy" content shows that it was really overwritten.
             Globals::orlOnCard = fw::FolderItem(t.card + "/Music/" + file);
         }, {}, true, true, true, "Music/" + file, true, "Music/" + file},
        {"re-copy, earlier copy deleted: said, and no second copy", [&](SaveTest& t) {
             t.Known();
             t.Mount();
             // The file recorded here was never created, which stands for a copy deleted by the
             // user. It is reported and the record dropped, and the save does not fall back to "3
             // ORL".
             Globals::orlOnCard = fw::FolderItem(t.card + "/Music/" + file);
         }, {"its copy \"Relax.orl\" is no longer in \"Music\" on the card"}, true, false, true, "", true, ""},
        {"re-copy, earlier copy and 3 ORL deleted: said", [&](SaveTest& t) {
             t.Known();
             t.Mount();
             Globals::orlOnCard = fw::FolderItem(t.card + "/Music/" + file);
             QDir(t.card + "/3 ORL").removeRecursively();
         }, {"is no longer in \"Music\" on the card"}, true, false, true, "", true, ""},
        {"known file, card removed after the earlier copy", [&](SaveTest& t) {
             t.Known();
             Globals::orlOnCard = fw::FolderItem(t.card + "/Music/" + file);
         }, {}, true, true, true, preset, true, ""},
        {"write failure", [&](SaveTest& t) {
             // The known file is replaced by a folder of the same name, so writing must fail. The
             // card is mounted to show that a failed save does not go on to the copy question.
             t.Known();
             QFile::remove(t.computer + "/Relax.orl");
             QDir().mkpath(t.computer + "/Relax.orl");   // cannot be replaced by a file
             t.Mount();
         }, {"The session could not be saved"}, false, false, false, "", false, ""},
        {"saved folder gone: back to the save dialog", [&](SaveTest& t) {
             // The recorded folder does not exist. After saying so, the save turns to the dialog
             // and takes the queued path, ending like a first save.
             Globals::sess->SetSessPath(t.computer + "/gone/Relax");
             fw::DialogScript::PushPath(t.computer + "/" + file);
         }, {"no longer exists"}, true, true, true, "", true, ""},
        {"location on the card refused", [&](SaveTest& t) {
             t.Mount();
             fw::DialogScript::PushPath(t.card + "/3 ORL/" + file);
         }, {"You appear to be saving directly to the Orvane SD card. This is not recommended.\n"
             "Please choose a location on your hard drive."}, false, false, false, "", false, ""},
        {"save dialog cancelled", [&](SaveTest&) {}, {}, false, false, false, "", false, ""},
    };

    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The framework has already set the fixture up once, so each row first tears down the
        // previous state. The state of the last row is torn down by the framework after the test.
        TearDown();
        SetUp();
        r.setup(*this);
        // Both values are taken after the row's setup, since that may set orlOnCard itself, and
        // before the save, which may change them.
        const QString orlBefore = Globals::orlOnCard.AbsolutePath();
        const QString dirBefore = Globals::LastDirectory.AbsolutePath();
        const bool written = Globals::SaveCurrent();
        EXPECT_EQ(written, r.written);

        QStringList messages = Shown();
        // removeAll returns how many entries it took out, so one call both detects the notice and
        // leaves just the messages to compare with the row.
        const bool notice = messages.removeAll(kNotice) > 0;
        // The sizes must match before the loop indexes both lists together. Being an ASSERT, it
        // ends the whole table at the first row that differs.
        ASSERT_EQ(messages.size(), r.messages.size()) << messages.join(" | ").toStdString();
        for (int i = 0; i < messages.size(); ++i)
            EXPECT_TRUE(messages[i].contains(r.messages[i])) << messages[i].toStdString();
        EXPECT_EQ(notice, r.notice);
        EXPECT_EQ(!Globals::Changed, r.cleared);
        // The star at the end of the title has to follow the changed mark in each outcome.
        EXPECT_EQ(win.title.endsWith('*'), !r.cleared);
        if (r.orlOnCard == preset)
            EXPECT_EQ(Globals::orlOnCard.AbsolutePath(), orlBefore);
        else if (r.orlOnCard.isEmpty())
            EXPECT_TRUE(Globals::orlOnCard.IsNull()) << Globals::orlOnCard.AbsolutePath().toStdString();
        else
            EXPECT_EQ(Globals::orlOnCard.AbsolutePath(), card + "/" + r.orlOnCard);
        EXPECT_EQ(Globals::LastDirectory.AbsolutePath(), r.rememberFolder ? computer : dirBefore);
        if (r.written) {
            EXPECT_EQ(Read(computer + "/" + file), Globals::sess->orl);
        }
        if (!r.cardCopy.isEmpty()) {
            EXPECT_EQ(Read(card + "/" + r.cardCopy), Globals::sess->orl);
        }
        // A refused or failed save never leaves a copy on the card.
        if (!r.written) {
            // This matters most for the row that chooses "3 ORL" on the card as its save location:
            // the refusal has to come before anything is written there.
            EXPECT_FALSE(QFile::exists(card + "/3 ORL/" + file));
        }
    }
}

TEST_F(SaveTest, FirstSaveNamesTheSessionAndLaterSavesWriteThere)
{
    fw::DialogScript::PushPath(computer + "/Deep Sleep.orl");
    ASSERT_TRUE(Globals::SaveCurrent());
    EXPECT_EQ(Globals::sess->SessPath(), computer + "/Deep Sleep");
    EXPECT_EQ(Globals::sess->SessName(), "Deep Sleep");
    EXPECT_EQ(win.title, "Orvane Basic Session Editor - Deep Sleep");
    // first() must not be called on an empty list, so the test stops here if the save showed no
    // dialog at all.
    ASSERT_FALSE(fw::DialogScript::Records().isEmpty());
    const auto& rec = fw::DialogScript::Records().first();
    EXPECT_EQ(rec.kind, "Save");
    EXPECT_EQ(rec.text, "Saving Orvane Session");

    Globals::sess->segs.back()->SetFrequency(4);
    Globals::handleChanged();
    // Forgets the first save's dialog, so that the empty Save list below shows that the second
    // save went straight to the recorded path. The reference rec is not used after this.
    fw::DialogScript::ClearRecords();
    ASSERT_TRUE(Globals::SaveCurrent());
    EXPECT_TRUE(Texts("Save").isEmpty());
    EXPECT_EQ(Read(computer + "/Deep Sleep.orl"), Globals::sess->orl);
    // Frequencies are stored in hundredths of a hertz: 4 Hz becomes 400 = 256 + 144, and byte 36
    // holds the low byte, 144, of the second segment's value.
    EXPECT_EQ(quint8(Globals::sess->orl[36]), 400 % 256);
}

TEST_F(SaveTest, SessionsTheFileCannotHoldAreRefused)
{
    // List and stored count are both cut to one, as the session keeps them separately.
    Globals::sess->segs.resize(1);
    Globals::sess->SetNumSegs(1);
    EXPECT_FALSE(Globals::SaveCurrent());
    EXPECT_EQ(Shown(), QStringList({"Session must have more than 2 segments."}));

    Globals::sess = std::make_shared<Session>(true);
    // 700 Hz lies above the pitch limit of 655. The setter accepts it, so the save has to catch
    // it. Segments are counted from 1 in the message, which makes the last of two "Segment 2".
    Globals::sess->segs.back()->SetPitchLeft(700);
    fw::DialogScript::ClearRecords();
    EXPECT_FALSE(Globals::SaveCurrent());
    ASSERT_EQ(Texts().size(), 1);   // refused before any dialog
    EXPECT_TRUE(Texts()[0].contains("Segment 2")) << Texts()[0].toStdString();

    Globals::sess = std::make_shared<Session>(true);
    // Fills the session to 256 segments, one more than the 255 it may hold.
    while (Globals::sess->segs.size() < 256)
        Globals::sess->segs.push_back(Globals::sess->MakeSegment(false));
    fw::DialogScript::ClearRecords();
    EXPECT_FALSE(Globals::SaveCurrent());
    EXPECT_TRUE(Texts()[0].contains("256")) << Texts()[0].toStdString();
    // The refusal comes before encoding, so no partial image is left in the session.
    EXPECT_TRUE(Globals::sess->orl.isEmpty());
}

TEST_F(SaveTest, SaveAsStartsAfreshAndOwnsItsCardCopy)
{
    Known("Old");
    Mount();
    Write(card + "/3 ORL/Old.orl", "another document's copy");
    Globals::orlOnCard = fw::FolderItem(card + "/3 ORL/Old.orl");

    // Cancelled: the session keeps its file and its card copy.
    const QString path = Globals::sess->SessPath();
    // No path is queued, so the dialog counts as cancelled. Save As must therefore not drop the
    // path or the card copy before a new location has been chosen.
    EXPECT_FALSE(Globals::SaveCurrentAs());
    EXPECT_EQ(Globals::sess->SessPath(), path);
    EXPECT_EQ(Globals::orlOnCard.AbsolutePath(), card + "/3 ORL/Old.orl");

    // Saved with the question's Save: the copy is recorded as this document's.
    Globals::orlOnCard = fw::FolderItem(card + "/3 ORL/Old.orl");
    fw::DialogScript::PushPath(computer + "/New.orl");
    // The question has to come up although a card copy is recorded, because that copy belongs to
    // the document under its old name.
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);
    ASSERT_TRUE(Globals::SaveCurrentAs());
    EXPECT_EQ(Globals::sess->SessName(), "New");
    EXPECT_EQ(win.title, "Orvane Basic Session Editor - New");
    EXPECT_EQ(Globals::orlOnCard.AbsolutePath(), card + "/3 ORL/New.orl");
    const auto& records = fw::DialogScript::Records();
    const auto question = std::find_if(records.begin(), records.end(),
                                       [](const auto& r) { return r.kind == "MessageDialog"; });
    // The end iterator must not be dereferenced, so a missing question stops the test before its
    // texts are read.
    ASSERT_NE(question, records.end());
    EXPECT_EQ(question->text, "Copy session to Orvane card?");
    EXPECT_EQ(question->detail,
              "Will try to find folder on Orvane SD with ORL in name.\n\nTo choose a different "
              "folder, Select Browse");
    EXPECT_FALSE(Globals::Changed);

    // The next Save replaces that copy, never the other document's.
    Globals::sess->segs.back()->SetFrequency(5);
    Globals::handleChanged();
    // Nothing is queued for this save: path and card copy are both known by now, so it runs
    // without a dialog and refreshes New.orl.
    ASSERT_TRUE(Globals::SaveCurrent());
    EXPECT_EQ(Read(card + "/3 ORL/New.orl"), Globals::sess->orl);
    EXPECT_EQ(Read(card + "/3 ORL/Old.orl"), "another document's copy");

    // Save As with a failed copy still ends with the notice; a cancelled chooser does not.
    QDir(card + "/3 ORL").removeRecursively();
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushPath(computer + "/Third.orl");
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);
    ASSERT_TRUE(Globals::SaveCurrentAs());
    // The order counts as well: the reason first, then the failed copy, then the notice. A plain
    // Save in the same situation shows no notice.
    EXPECT_EQ(Shown(), QStringList({"Could not get the ORL folder.",
                                            "Could not copy to '3 ORL' on OrvaneSD", kNotice}));
    // Marks the session as changed again, so that the last check shows the mark being cleared even
    // though the chooser was cancelled.
    Globals::handleChanged();
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushPath(computer + "/Fourth.orl");
    fw::DialogScript::PushDialogButton(fw::MessageDialog::Alternate);
    OrvaneBrowserDialog::Shared().SetScript([](const QString&) { return QString(); });
    ASSERT_TRUE(Globals::SaveCurrentAs());
    EXPECT_EQ(Shown(),
              QStringList({"Session saved but not copied to Orvane. You must select a folder to copy to."}));
    EXPECT_FALSE(Globals::Changed);
}

TEST_F(SaveTest, SaveChangesGoesOnOnlyWhenTheFileWasWritten)
{
    Known();
    QFile::remove(computer + "/Relax.orl");
    // A folder in place of the session file makes the save fail. Yes alone is then not enough, and
    // AskSaveChanges returns false so that the caller does not discard the session.
    QDir().mkpath(computer + "/Relax.orl");
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    EXPECT_FALSE(Globals::AskSaveChanges());
    // With the obstacle gone the same answer leads to a written file, and now the caller may go
    // on.
    QDir(computer + "/Relax.orl").removeRecursively();
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    EXPECT_TRUE(Globals::AskSaveChanges());
    EXPECT_FALSE(Globals::Changed);
    EXPECT_TRUE(Globals::AskSaveChanges());   // nothing changed: no question
}
