// A name typed in a save dialog that does not end with a suffix of the dialog's chosen filter
// gets the filter's suffix, whatever points it holds: in the dialog shown when nothing is
// scripted (typed in its name field, with the filter chosen in its list) and in the scripted
// answer that stands for it. A name ending with one of the filter's suffixes, a dialog without
// filters and a filter of any name keep the name as typed. The shown dialog asks whether to
// replace a file about the file of that final name, and only about it.
#include "framework_core/Dialogs.h"
#include "framework_base/DialogScript.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace fw;

TEST(SaveDialogSuffix, TheShownDialogAddsTheChosenFiltersSuffixToANameTypedWithoutOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileDialogOptions o;
    o.title = "Export";
    o.initialFolder = dir.path();
    o.filters = {"Mind Workstation Session (*.mws *.MWS)", "Text files (*.txt)"};
    struct Case {
        const char* typed;
        int filterDowns;   // Down presses in the filter list
        const char* saved;
    };
    const Case cases[] = {
        {"relax20_mw", 0, "relax20_mw.mws"},
        {"relax20_mw", 1, "relax20_mw.txt"},
        {"notes.log", 0, "notes.log.mws"},
        {"relax.v2", 0, "relax.v2.mws"},
        {"relax.v2", 1, "relax.v2.txt"},
        {"Calm.MWS", 0, "Calm.MWS"},
        {"ends.", 0, "ends.mws"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::unique_ptr<QFileDialog> d(MakeFileDialog("Save", o));
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        auto* types = d->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_TRUE(name && types);
        for (int i = 0; i < c.filterDowns; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QString::fromLatin1(c.typed));
        QTest::keyClick(name, Qt::Key_Return);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(d->selectedFiles().value(0), QDir(dir.path()).filePath(QString::fromLatin1(c.saved)));
    }
}

TEST(SaveDialogSuffix, TheScriptedAnswerGetsTheFirstFiltersSuffixAsTheDialogWould)
{
    DialogScript::Begin();
    FileDialogOptions o;
    o.filters = {"Mind Workstation Session (*.mws *.MWS)", "Text files (*.txt)"};
    struct Case {
        QStringList filters;
        QString answer;
        QString returned;
    };
    const QList<Case> cases = {
        {o.filters, "/tmp/x/relax20_mw", "/tmp/x/relax20_mw.mws"},
        {o.filters, "/tmp/x/relax20_mw.MWS", "/tmp/x/relax20_mw.MWS"},
        {o.filters, "/tmp/x/notes.log", "/tmp/x/notes.log.mws"},
        {o.filters, "/tmp/x/relax.v2", "/tmp/x/relax.v2.mws"},
        {{"orl (*.orl *.ORL *.Orl)"}, "/tmp/x/a.Orl", "/tmp/x/a.Orl"},
        {{"orl (*.orl *.ORL *.Orl)"}, "/tmp/x/a.orl.bak", "/tmp/x/a.orl.bak.orl"},
        {o.filters, "", ""},                                  // cancelled
        {{}, "/tmp/x/My Sessions", "/tmp/x/My Sessions"},      // a new folder's name
        {{"All files (*)"}, "/tmp/x/any", "/tmp/x/any"},
        {{"All files (*.*)"}, "/tmp/x/any", "/tmp/x/any"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        FileDialogOptions each;
        each.filters = c.filters;
        DialogScript::PushPath(c.answer);
        EXPECT_EQ(GetSaveFile(each), c.returned);
    }
    // Open dialogs return the name as chosen.
    DialogScript::PushPath("/tmp/x/relax20_mw");
    EXPECT_EQ(GetOpenFile(o), "/tmp/x/relax20_mw");
    DialogScript::End();
}

// The dialog shown when nothing is scripted, used as a user does: a name typed, Return, and the
// dialog's own question whether to replace a file answered with the mouse.
TEST(SaveDialogSuffix, TheShownDialogAsksAboutTheFileItWritesAndOnlyAboutIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* existing : {"relax.v2.orl", "notes"}) {
        QFile f(QDir(dir.path()).filePath(QString::fromLatin1(existing)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    FileDialogOptions o;
    o.title = "Saving Orvane Session";
    o.initialFolder = dir.path();
    o.filters = {"orl (*.orl *.ORL *.Orl)"};
    struct Case {
        const char* typed;
        QMessageBox::StandardButton answer;   // NoButton: no question expected
        const char* question;
        bool accepted;
        const char* saved;
    };
    const Case cases[] = {
        {"relax.v2", QMessageBox::No, "relax.v2.orl already exists.", false, nullptr},
        {"relax.v2", QMessageBox::Yes, "relax.v2.orl already exists.", true, "relax.v2.orl"},
        {"notes", QMessageBox::NoButton, nullptr, true, "notes.orl"},   // "notes" is another file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::unique_ptr<QFileDialog> d(MakeFileDialog("Save", o));
        d->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(name);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QString::fromLatin1(c.typed));
        QStringList asked;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            asked << box->text();
            if (QAbstractButton* b = box->button(c.answer == QMessageBox::NoButton ? QMessageBox::No : c.answer))
                QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        });
        answer.start(5);
        QTest::keyClick(name, Qt::Key_Return);
        answer.stop();
        if (c.question) {
            ASSERT_EQ(asked.size(), 1);
            EXPECT_TRUE(asked[0].startsWith(QString::fromLatin1(c.question))) << asked[0].toStdString();
        } else {
            EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
        }
        EXPECT_EQ(d->result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(d->isVisible(), !c.accepted);
        if (c.saved)
            EXPECT_EQ(d->selectedFiles().value(0), QDir(dir.path()).filePath(QString::fromLatin1(c.saved)));
    }
}
