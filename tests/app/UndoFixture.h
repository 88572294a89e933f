#pragma once
// The real main window with the undo kit started as the program starts it, and the ways a user
// reaches undo: Edit > Undo and Redo, their keys, a session file opened and saved, values typed
// into the Editor's fields, and the readings of the session, the grid and the Edit menu.
#include "app/App.h"
#include "codecs/OrlFormat.h"
#include "codecs/SegmentValues.h"
#include "globals/Globals.h"
#include "kits/TheBigUndo.h"
#include "mainwindow/form/SessionWindow.h"
#include "model/Session.h"
#include "framework_base/DialogScript.h"
#include "framework_base/Text.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "AppWindowFixture.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

class UndoEdits : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        App& app = App::Instance();
        savedSplash = app.ShowSplash;
        app.ShowSplash = nullptr;
        app.Event_Open();   // starts the undo kit, whose items head the Edit menu
        // The window's start-up timer, which empties the undo history, has run (AppWindowTest).
        ASSERT_FALSE(fw::TheBigUndo::CanUndo());
    }
    void TearDown() override
    {
        fw::TheBigUndo::Stop();
        fw::TheBigUndo::DeleteUndos();
        App::Instance().ShowSplash = savedSplash;
        AppWindowTest::TearDown();
    }

    // A basic session file: segment i has frequency freqs[i], light phase 80 and sound phase
    // 10, the first 0 s and every other 30 s long.
    QString SessionFile(const char* name, const QList<double>& freqs)
    {
        QList<SegValues> segs;
        for (int i = 0; i < freqs.size(); ++i) {
            SegValues v;
            v.SegmentTime = i == 0 ? 0 : 30;
            v.Frequency = freqs[i];
            v.PhaseLight = 80;
            v.PhaseSound = 10;
            segs << v;
        }
        return WriteSessionFile(name, segs);
    }
    // File > Open of that file ("No" to a question about unsaved changes), then the Editor page.
    void Open(const QString& path)
    {
        if (Globals::Changed)
            fw::DialogScript::PushMsgBoxResult(fw::MR_No);
        fw::DialogScript::PushPath(path);
        ASSERT_TRUE(Choose({"File", "Open"}));
        ASSERT_EQ(fw::DialogScript::PendingAnswers(), 0);
        Click(w->bvlEditor());
    }
    // File > Save As into a new file, read back.
    orl::ReadResult Save(const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        fw::DialogScript::PushPath(path);
        // A session opened from the computer is tied to no file yet: Save asks where.
        const bool tied = Globals::sess && !Globals::sess->SessPath().isEmpty();
        EXPECT_TRUE(Choose({"File", tied ? "Save As" : "Save"}));
        EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return orl::Decode(f.readAll());
    }

    bool Choose(const QStringList& path) { return userinput::Choose(*w, path); }
    // Whether the Edit menu's item of that caption is enabled when the menu opens.
    bool MenuEnabled(const QString& caption)
    {
        w->RunEnableMenuItems();
        for (QAction* top : w->QtMenuBar()->actions())
            if (top->menu() && top->text() == QLatin1String("&Edit"))
                for (QAction* a : top->menu()->actions())
                    if (a->text() == caption)
                        return a->isEnabled();
        ADD_FAILURE() << "no Edit item " << caption.toStdString();
        return false;
    }
    void Undo() { Key(Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    void Click(fw::Control* c)
    {
        ASSERT_TRUE(c && c->Widget());
        QTest::mouseClick(c->Widget(), Qt::LeftButton, Qt::NoModifier, c->Widget()->rect().center());
        QApplication::processEvents();
    }
    // Clicks into the field, selects its text and types the keys.
    void Type(fw::TextField* field, const QList<Qt::Key>& keys)
    {
        Click(field);
        ASSERT_TRUE(field->HasFocus());
        Key(Qt::Key_A, Qt::ControlModifier);
        for (Qt::Key k : keys)
            Key(k);
    }
    // A segment's frequency; a segment that is not there fails the test (and reads as -1).
    static double Freq(int segment)
    {
        if (!Globals::sess || segment < 1 || size_t(segment) > Globals::sess->segs.size()) {
            ADD_FAILURE() << "there is no segment " << segment;
            return -1;
        }
        return Globals::sess->segs[size_t(segment - 1)]->Frequency();
    }
    // The grid's Frequency cell of a segment.
    double GridFrequency(int segment) const { return fw::Val(w->lstParams()->Cell(segment - 1, 3)); }
    // A session of two segments, with 17 typed as the first one's frequency: one undo step.
    void TypeAFrequencyStep()
    {
        Open(SessionFile("two.orl", {10, 12}));
        Type(w->txtORL(1), {Qt::Key_1, Qt::Key_7});
        Key(Qt::Key_Tab);
        ASSERT_EQ(Freq(1), 17);
        fw::TheBigUndo::CheckNow();
        ASSERT_EQ(fw::TheBigUndo::UndoCount(), 1);
    }

    std::function<void()> savedSplash;
};
