// Saving on the real main window as a user meets it: the name a save dialog saves under is
// decided once, suffix included, and the dialog's question about replacing a file is about that
// file (Ctrl+S, Save As, Save ORN and the wizard's Save Preset, typed into the real dialog); a
// save whose write fails leaves the session's name, path, title and changed mark as they were
// and says why; an empty session file is refused with the session kept; a value field left
// after a save measures its change from the save.
#include "codecs/OrlFormat.h"
#include "framework_base/FolderItem.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"
#include "support/FileSizeLimit.h"
#include "support/MessageTexts.h"
#include "support/RealSaveDialog.h"
#include "support/UserInput.h"
#include "AppWindowFixture.h"

#include <QFile>
#include <QLineEdit>
#include <functional>

namespace {

class SaveNames : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        Globals::LastDirectory = fw::FolderItem(dir.path());
    }
    void TearDown() override
    {
        LeaveWindow();
        Globals::LastDirectory = fw::FolderItem();
        AppWindowTest::TearDown();
    }
    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    bool Menu(const QStringList& path) { return userinput::Choose(*w, path); }
    // A basic session file of three segments, opened with File > Open ORN, which makes it the
    // session's file (File > Open does so only while the card is mounted).
    void OpenThree()
    {
        if (Globals::Changed)
            fw::DialogScript::PushMsgBoxResult(fw::MR_No);   // "Save Changes?"
        fw::DialogScript::PushPath(WriteSessionFile("three.orl", {0, 30, 30}));
        ASSERT_TRUE(Menu({"File", "Open ORN"}));
        ASSERT_EQ(Globals::sess->numSegs(), 3);
        ASSERT_FALSE(Globals::sess->SessPath().isEmpty());
    }
    void ClickButton(fw::Control* c)
    {
        ASSERT_TRUE(c && c->Widget() && c->Widget()->isVisible());
        QTest::mouseClick(c->Widget(), Qt::LeftButton, {}, c->Widget()->rect().center());
        QApplication::processEvents();
    }
};

// Each save dialog of the main window, typed "relax.v2" into the real dialog while
// "relax.v2.<suffix>" exists: the dialog asks about that file; No keeps it and the session as
// they were, Yes writes it, and no file "relax.v2" appears.
TEST_F(SaveNames, ADottedNameIsAskedAboutAsTheFileItIsSavedUnder)
{
    struct Way {
        const char* what;
        const char* suffix;
        bool names;   // the save names the session after the file
        std::function<void()> prepare;
        std::function<void()> save;
    };
    const QList<Way> ways = {
        {"Ctrl+S on a session without a file", ".orl", true, [] {},
         [this] { Key(Qt::Key_S, Qt::ControlModifier); }},
        {"File > Save As", ".orl", true, [this] { OpenThree(); },
         [this] { EXPECT_TRUE(Menu({"File", "Save As"})); }},
        {"File > Save ORN", ".orn", false, [this] { OpenThree(); },
         [this] { EXPECT_TRUE(Menu({"File", "Save ORN"})); }},
        {"Wizard page > Save Preset", ".orp", false,
         [this] { ASSERT_TRUE(Menu({"View", "Wizard"})); },
         [this] { ClickButton(w->btnSaveWzPreset()); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        way.prepare();
        ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));   // Save and Save ORN are offered once changed
        const QString file = Path(QStringLiteral("relax.v2") + QLatin1String(way.suffix));
        Write(file, "the other session");
        const QString title = w->Title();
        const QString name = Globals::sess->SessName();
        const QString path = Globals::sess->SessPath();

        {
            testsupport::RealSaveDialog dialog(Path(QStringLiteral("relax.v2")), testsupport::RealSaveDialog::DoNotReplace);
            dialog.Arm();
            way.save();
            EXPECT_TRUE(dialog.Closed());
            EXPECT_FALSE(dialog.Accepted());
            ASSERT_EQ(dialog.Questions().size(), 1);
            EXPECT_TRUE(dialog.Questions()[0].startsWith(QFileInfo(file).fileName() + QStringLiteral(" already exists.")))
                << dialog.Questions()[0].toStdString();
        }
        // The window system makes the owner the active window again once the dialog is gone.
        ASSERT_TRUE(userinput::Activate(w.get()));
        EXPECT_EQ(Read(file), "the other session");
        EXPECT_EQ(w->Title(), title);
        EXPECT_EQ(Globals::sess->SessName(), name);
        EXPECT_EQ(Globals::sess->SessPath(), path);

        {
            testsupport::RealSaveDialog dialog(Path(QStringLiteral("relax.v2")), testsupport::RealSaveDialog::Replace);
            dialog.Arm();
            ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));
            way.save();
            EXPECT_TRUE(dialog.Accepted());
            EXPECT_EQ(dialog.Questions().size(), 1);
        }
        ASSERT_TRUE(userinput::Activate(w.get()));
        EXPECT_NE(Read(file), "the other session");
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("relax.v2"))));
        if (way.names) {
            EXPECT_EQ(Read(file), Globals::sess->orl);
            EXPECT_EQ(Globals::sess->SessName(), "relax.v2");
            EXPECT_EQ(w->Title(), "Orvane Basic Session Editor - relax.v2");
        }
        QFile::remove(file);
    }
}

// A file named as typed, without the suffix, is not the file saved: no question about it, and
// it stays as it was beside the new file.
TEST_F(SaveNames, AFileOfTheNameAsTypedIsNotAskedAbout)
{
    Write(Path(QStringLiteral("relax.v2")), "not a session");
    ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));
    testsupport::RealSaveDialog dialog(Path(QStringLiteral("relax.v2")), testsupport::RealSaveDialog::DoNotReplace);
    dialog.Arm();
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialog.Accepted());
    EXPECT_TRUE(dialog.Questions().isEmpty()) << dialog.Questions().join('|').toStdString();
    EXPECT_EQ(Read(Path(QStringLiteral("relax.v2"))), "not a session");
    EXPECT_EQ(Read(Path(QStringLiteral("relax.v2.orl"))), Globals::sess->orl);
}

// A save whose write fails (the disk full) says why and leaves the session as it was: its name,
// path, title and changed mark; the next Save still asks where to save, or writes the file the
// session had.
TEST_F(SaveNames, AFailedSaveChangesNothingOfTheSession)
{
    struct Way {
        const char* what;
        bool hasFile;
        std::function<void()> save;
    };
    const QList<Way> ways = {
        {"Ctrl+S on a session without a file", false, [this] { Key(Qt::Key_S, Qt::ControlModifier); }},
        {"File > Save As on a session with a file", true, [this] { EXPECT_TRUE(Menu({"File", "Save As"})); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        if (way.hasFile)
            OpenThree();
        ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));
        ASSERT_TRUE(Globals::Changed);
        const QString title = w->Title();
        const QString name = Globals::sess->SessName();
        const QString path = Globals::sess->SessPath();
        const QString target = Path(QStringLiteral("Full.orl"));
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushPath(target);
        {
            testsupport::FileSizeLimit full(16);   // every write stops after 16 bytes
            ASSERT_TRUE(full.Active());
            way.save();
        }
        const QStringList messages = testsupport::MessageTexts();
        ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The session could not be saved to \"") + target))
            << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("Your changes are not saved.")));
        EXPECT_GT(messages[0].size(), QStringLiteral("The session could not be saved to \"\". \nYour changes are not saved.").size() + target.size());
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(w->Title(), title);
        EXPECT_EQ(Globals::sess->SessName(), name);
        EXPECT_EQ(Globals::sess->SessPath(), path);
        EXPECT_TRUE(Globals::Changed);

        // Cancelled, the save leaves the session as it was too.
        fw::DialogScript::ClearRecords();
        way.save();
        EXPECT_EQ(fw::DialogScript::Records().size(), 1);   // the save dialog
        EXPECT_EQ(Globals::sess->SessPath(), path);
        EXPECT_EQ(w->Title(), title);
        EXPECT_TRUE(Globals::Changed);
    }
}

// Save ORN whose write fails gives the system's reason, as the session's own save does.
TEST_F(SaveNames, AFailedSaveOrnSaysWhy)
{
    OpenThree();
    ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));   // Save ORN is offered once changed
    const QString target = Path(QStringLiteral("Full.orn"));
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushPath(target);
    {
        testsupport::FileSizeLimit full(16);
        ASSERT_TRUE(full.Active());
        ASSERT_TRUE(Menu({"File", "Save ORN"}));
    }
    const QStringList messages = testsupport::MessageTexts();
    ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
    const QString start = QStringLiteral("Could not save ORN file. The session could not be saved to \"") + target
                          + QStringLiteral("\". ");
    EXPECT_TRUE(messages[0].startsWith(start)) << messages[0].toStdString();
    EXPECT_GT(messages[0].size(), start.size());   // the system's reason follows
    EXPECT_FALSE(QFileInfo::exists(target));
}

// An empty session file is no session: File > Open and File > Open ORN refuse it with the
// reader's message, and the session, its title and its changed mark stay.
TEST_F(SaveNames, AnEmptySessionFileIsRefusedAndTheSessionKept)
{
    OpenThree();
    ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));
    const auto before = Globals::sess;
    const QString title = w->Title();
    // The internal file alone, the basic file alone, and the internal file with the empty basic
    // file beside it.
    for (const char* file : {"empty.orn", "empty.orl", "empty.orn"}) {
        SCOPED_TRACE(file);
        Write(Path(QString::fromLatin1(file)), QByteArray());
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushMsgBoxResult(fw::MR_No);   // "Save Changes?" comes first
        fw::DialogScript::PushPath(Path(QString::fromLatin1(file)));
        ASSERT_TRUE(Menu({"File", QString::fromLatin1(file).endsWith(".orn") ? "Open ORN" : "Open"}));
        EXPECT_EQ(testsupport::MessageTexts(), (QStringList{"Save Changes?", "Problem with ORL file"}));
        EXPECT_EQ(Globals::sess, before);
        EXPECT_EQ(Globals::sess->numSegs(), 4);
        EXPECT_EQ(w->GridRowCount(), 4);
        EXPECT_EQ(w->Title(), title);
        EXPECT_TRUE(Globals::Changed);
    }
}

// A value typed into the Editor's Frequency field, File > Save from the menu bar, then Tab: the
// saved session is the reference, so leaving the field marks nothing. A value typed after the
// save still marks the session.
TEST_F(SaveNames, LeavingAFieldAfterASaveMarksNothing)
{
    OpenThree();
    ClickButton(w->bvlEditor());
    QLineEdit* edit = w->txtORL(1)->LineEdit();
    ASSERT_TRUE(edit);
    const QString plain = w->Title();
    ASSERT_FALSE(plain.endsWith('*'));
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("20"));
    ASSERT_EQ(w->Title(), plain + '*');
    ASSERT_TRUE(Menu({"File", "Save"}));
    ASSERT_FALSE(Globals::Changed);
    ASSERT_EQ(w->Title(), plain);
    ASSERT_TRUE(edit->hasFocus());
    Key(Qt::Key_Tab);
    EXPECT_FALSE(edit->hasFocus());
    EXPECT_EQ(w->Title(), plain);
    EXPECT_FALSE(Globals::Changed);

    // Changed after the save: marked as it is typed, and still so after Tab.
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("12"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(w->Title(), plain + '*');
    EXPECT_TRUE(Globals::Changed);
}

} // namespace
