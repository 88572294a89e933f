// A name typed without a suffix in a save dialog gets the suffix of the dialog's chosen filter:
// in the dialog shown when nothing is scripted (typed in its name field, with the filter chosen
// in its list) and in the scripted answer that stands for it. A name with a suffix of its own,
// a dialog without filters and a filter of any name keep the name as typed.
#include "framework_core/Dialogs.h"
#include "framework_base/DialogScript.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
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
        {"notes.log", 0, "notes.log"},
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
        {o.filters, "/tmp/x/notes.log", "/tmp/x/notes.log"},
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
