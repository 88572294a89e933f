// A paste into a field with a key filter, on the real main window, by each road a user takes
// (Ctrl+V, Edit > Paste, the field's own context menu): the clipboard's first line goes into
// the field whole, the field's own rule holds it to its limits, and the value is stored as
// after typing. The saved file holds what the window shows.
#include "AppWindowFixture.h"

#include "codecs/OrlFormat.h"
#include "framework_core/Clipboard.h"
#include "framework_ui/TextControls.h"
#include "support/UserInput.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

class PasteFields : public AppWindowTest {
protected:
    void OpenSession()
    {
        QList<SegValues> segs(3);
        for (int i = 0; i < 3; ++i) {
            segs[i].SegmentTime = i == 0 ? 0 : 30;
            segs[i].Frequency = 10;
            segs[i].PitchLeft = 200;
            segs[i].PhaseLight = 20;
            segs[i].Volume = 50;
        }
        const QString path = WriteSessionFile("three.orl", segs);
        if (Globals::Changed)
            fw::DialogScript::PushMsgBoxResult(fw::MR_No);
        fw::DialogScript::PushPath(path);
        ASSERT_TRUE(userinput::Choose(*w, {QStringLiteral("File"), QStringLiteral("Open")}));
        ASSERT_EQ(fw::DialogScript::PendingAnswers(), 0);
    }
    void ClickInto(fw::TextField* f)
    {
        ASSERT_TRUE(f);
        QTest::mouseClick(f->LineEdit(), Qt::LeftButton, Qt::NoModifier, f->LineEdit()->rect().center());
        QApplication::processEvents();
        ASSERT_TRUE(f->HasFocus());
        Key(Qt::Key_A, Qt::ControlModifier);
    }
    // Edit > Paste as the user chooses it: the Edit menu opens (its enabling runs), then the item.
    bool EditMenuPaste()
    {
        auto menuOf = [this]() -> QMenu* {
            for (QAction* top : w->QtMenuBar()->actions())
                if (top->menu() && top->text() == QLatin1String("&Edit"))
                    return top->menu();
            return nullptr;
        };
        if (QMenu* m = menuOf())
            emit m->aboutToShow();
        if (QMenu* m = menuOf())
            for (QAction* a : m->actions())
                if (a->text() == QLatin1String("&Paste") && a->isEnabled()) {
                    a->trigger();
                    return true;
                }
        return false;
    }
    orl::ReadResult Save()
    {
        const QString path = dir.filePath(QStringLiteral("saved.orl"));
        QFile::remove(path);
        fw::DialogScript::PushPath(path);
        const bool tied = !Globals::sess->SessPath().isEmpty();
        EXPECT_TRUE(userinput::Choose(*w, {QStringLiteral("File"), tied ? QStringLiteral("Save As") : QStringLiteral("Save")}));
        fw::DialogScript::ClearRecords();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return orl::Decode(f.readAll());
    }
};

} // namespace

TEST_F(PasteFields, APasteGoesInWholeAndTheFieldsRuleHoldsIt)
{
    struct Field {
        const char* name;
        std::function<fw::TextField*()> field;
        const char* clip;
        const char* shown;            // the field's text after the paste
        std::function<double(const SegValues&)> stored;   // segment 2's value, read back
        double value;
    };
    const Field fields[] = {
        {"Volume", [&] { return w->txtORL(9); }, "-5", "0", [](const SegValues& v) { return v.Volume; }, 0},
        {"Light Phase", [&] { return w->txtORL(4); }, "1e3", "100", [](const SegValues& v) { return v.PhaseLight; }, 100},
        {"Frequency", [&] { return w->txtORL(1); }, "Relax a while\nthen sleep", "0.01",
         [](const SegValues& v) { return v.Frequency; }, 0.01},
        // No segment holds a negative frequency: the field shows the 0 it stores.
        {"Frequency", [&] { return w->txtORL(1); }, "-5", "0", [](const SegValues& v) { return v.Frequency; }, 0},
        {"Pitch", [&] { return w->txtORL(2); }, "Relax a while\nthen sleep", "100",
         [](const SegValues& v) { return v.PitchLeft; }, 100},
        {"seconds", [&] { return w->txtSegTime(1); }, "45\nmore", "45",
         [](const SegValues& v) { return v.SegmentTime; }, 45},
    };
    const char* const roads[] = {"Ctrl+V", "Edit > Paste", "context menu"};
    for (const Field& f : fields) {
        for (const char* road : roads) {
            SCOPED_TRACE(std::string(f.name) + " \"" + f.clip + "\" by " + road);
            OpenSession();
            w->bvlEditor()->Push();
            Key(Qt::Key_Right, Qt::ControlModifier);   // segment 2
            ASSERT_EQ(w->sldSeg()->Value(), 2);
            fw::TextField* field = f.field();
            ClickInto(field);
            fw::Clipboard::SetText(QString::fromUtf8(f.clip));
            const QString road_ = QString::fromLatin1(road);
            if (road_ == QLatin1String("Ctrl+V"))
                Key(Qt::Key_V, Qt::ControlModifier);
            else if (road_ == QLatin1String("Edit > Paste"))
                ASSERT_TRUE(EditMenuPaste());
            else
                ASSERT_TRUE(userinput::ChooseInContextMenu(field->LineEdit(), QStringLiteral("EditPaste")));
            QApplication::processEvents();
            EXPECT_EQ(field->Text(), QString::fromLatin1(f.shown));
            Key(Qt::Key_Tab);
            EXPECT_DOUBLE_EQ(f.stored(Globals::sess->segs[1]->Values()), f.value);
            const orl::ReadResult saved = Save();
            ASSERT_TRUE(saved.ok) << saved.error.toStdString();
            EXPECT_DOUBLE_EQ(f.stored(saved.segs.value(1)), f.value);
            Globals::Changed = false;
        }
    }
}

// The following segment's fields, the Wizard's fields and the Graph page's axis fields take
// the same road: a pasted text past their key filters, held by their own rules.
TEST_F(PasteFields, TheFollowingWizardAndAxisFieldsTakeAPasteWhole)
{
    OpenSession();
    w->bvlEditor()->Push();
    ClickInto(w->txtORLNext(9));
    fw::Clipboard::SetText(QStringLiteral("-5"));
    ASSERT_TRUE(EditMenuPaste());
    Key(Qt::Key_Tab);
    EXPECT_EQ(w->txtORLNext(9)->Text(), QStringLiteral("0"));
    EXPECT_EQ(Globals::sess->segs[1]->Volume(), 0);

    w->bvlWizard()->Push();
    ClickInto(w->txtWzFreq());
    fw::Clipboard::SetText(QStringLiteral("1e3"));
    ASSERT_TRUE(userinput::ChooseInContextMenu(w->txtWzFreq()->LineEdit(), QStringLiteral("EditPaste")));
    EXPECT_EQ(w->txtWzFreq()->Text(), QStringLiteral("65"));   // held by the key release's cap

    w->bvlGraph()->Push();
    ClickInto(w->eMaxY());
    fw::Clipboard::SetText(QStringLiteral("-5\n7"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->eMaxY()->Text(), QStringLiteral("-5"));
}
