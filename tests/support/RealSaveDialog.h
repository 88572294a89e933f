#pragma once
// The save dialog as a user meets it, in a test whose other dialogs are scripted. Armed just
// before the menu item, key or button that asks for a file, the script steps aside for that
// one dialog: the real dialog opens, the name is typed into its name field and Return
// pressed, as a user does. A question the dialog asks before it replaces a file is answered
// Yes or No, and its text is kept for the test; after a No the dialog is still open and Escape
// closes it, cancelled. The script takes over again as the dialog closes, before the command
// that asked goes on, so the messages after the dialog are scripted as usual.
#include "framework_base/DialogScript.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace testsupport {

class RealSaveDialog : public QObject {
public:
    enum Answer { Replace, DoNotReplace };

    RealSaveDialog(QString typed, Answer answer) : mTyped(std::move(typed)), mAnswer(answer)
    {
        mPoll.setInterval(5);
        QObject::connect(&mPoll, &QTimer::timeout, this, [this] { Step(); });
    }
    ~RealSaveDialog() override { Disarm(); }

    void Arm()
    {
        fw::DialogScript::End();
        mPoll.start();
    }

    // The questions the dialog asked, as they were worded.
    const QStringList& Questions() const { return mQuestions; }
    // The dialog was shown and has closed.
    bool Closed() const { return mClosed; }
    bool Accepted() const { return mAccepted; }

private:
    void Disarm()
    {
        mPoll.stop();
        if (!fw::DialogScript::Active())
            fw::DialogScript::Begin();
    }

    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible() && mDialog) {
            mQuestions << box->text();
            QAbstractButton* b = box->button(mAnswer == Replace ? QMessageBox::Yes : QMessageBox::No);
            if (!b)
                return;
            mAnswered = true;
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        if (!mDialog) {
            mDialog = dialog;
            QObject::connect(dialog, &QDialog::finished, this, [this](int result) {
                mClosed = true;
                mAccepted = result == QDialog::Accepted;
                Disarm();
            });
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            // The user types into the dialog once it is the active window, as it is on screen.
            dialog->activateWindow();
            QTest::qWaitForWindowActive(dialog);
            QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
            QApplication::processEvents();
            name->selectAll();
            QTest::keyClicks(name, mTyped);
            // Return from the event loop, not from here: the dialog's question then runs a loop
            // of its own, in which this poll goes on.
            QMetaObject::invokeMethod(name, [name] {
                // The name field's list of matching files, when it came up, is closed first.
                if (QCompleter* c = name->completer(); c && c->popup() && c->popup()->isVisible())
                    c->popup()->hide();
                QTest::keyClick(name, Qt::Key_Return);
            }, Qt::QueuedConnection);
            return;
        }
        if (dialog == mDialog && mAnswered && mAnswer == DoNotReplace && !mEscaped) {
            mEscaped = true;
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
    }

    QString mTyped;
    Answer mAnswer;
    QTimer mPoll;
    QPointer<QFileDialog> mDialog;
    QStringList mQuestions;
    bool mAnswered = false;
    bool mEscaped = false;
    bool mClosed = false;
    bool mAccepted = false;
};

} // namespace testsupport
