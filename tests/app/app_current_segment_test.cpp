// The current segment and the grid's selection on the real main window, used as a user does:
// rows clicked in the grid, the slider moved by keys and menu items, the pointer over the
// segment tools, grid cells typed, pages shown with their shortcuts, sessions replaced. The
// commands act on the segment the Editor shows, the Editor shows what the segments hold, only
// a change of a value marks the session changed, and the title shows the mark while it is set.
#include "app/App.h"
#include "shell/Preferences.h"
#include "codecs/OrlFormat.h"
#include "codecs/SegmentValues.h"
#include "controls/ValueFields.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_core/System.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/Menu.h"
#include "framework_ui/TextControls.h"
#include "support/TestSupport.h"
#include "AppWindowFixture.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One segment of a test file: its length and frequency; the other values are set apart from
// the defaults so that a reset shows.
struct Spec {
    double time;
    double frequency;
    double phaseLight = 50;
};

class CurrentSegment : public AppWindowTest {
protected:
    void TearDown() override
    {
        fw::Keyboard::Reset();
        LeaveWindow();
        AppWindowTest::TearDown();
    }

    // A basic session file of these segments; every other value is apart from its default.
    QString SessionFile(const char* name, const QList<Spec>& specs)
    {
        QList<SegValues> segs;
        for (const Spec& s : specs) {
            SegValues v;
            v.SegmentTime = s.time;
            v.Frequency = s.frequency;
            v.PitchLeft = 200;
            v.PitchRight = 210;
            v.PhaseLight = s.phaseLight;
            v.DepthLight = 40;
            v.DepthSound = 30;
            v.Brightness = 70;
            v.Volume = 60;
            segs << v;
        }
        return WriteSessionFile(name, segs);
    }
    static QList<Spec> Freqs(const QList<double>& freqs)
    {
        QList<Spec> out;
        for (int i = 0; i < freqs.size(); ++i)
            out << Spec{i == 0 ? 0.0 : 20.0 + i, freqs[i]};
        return out;
    }
    // File > Open, answering the file chooser with path ("No" to a save question).
    void MenuOpen(const QString& path)
    {
        if (Globals::Changed)
            fw::DialogScript::PushMsgBoxResult(fw::MR_No);
        fw::DialogScript::PushPath(path);
        ASSERT_TRUE(Choose({"File", "Open"}));
        ASSERT_EQ(fw::DialogScript::PendingAnswers(), 0);
    }

    bool Choose(const QStringList& path) { return userinput::Choose(*w, path); }
    static QPoint Centre(fw::Control* c) { return c->Widget()->rect().center(); }
    void Click(fw::Control* c)
    {
        ASSERT_TRUE(c && c->Widget());
        QTest::mouseMove(c->Widget(), Centre(c));
        QTest::mouseClick(c->Widget(), Qt::LeftButton, Qt::NoModifier, Centre(c));
        QApplication::processEvents();
    }
    void Hover(fw::Control* c)
    {
        ASSERT_TRUE(c && c->Widget());
        QTest::mouseMove(c->Widget(), Centre(c));
        QApplication::processEvents();
    }
    fw::Listbox& Grid() { return *w->lstParams(); }
    void ClickCell(int row, int column, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint at = Grid().CellRect(row, column).center();
        QTest::mouseMove(Grid().Widget(), at);
        QTest::mouseClick(Grid().Widget(), Qt::LeftButton, mods, at);
        QApplication::processEvents();
        // The window takes the grid's selection a moment after a click (its capture timer); the
        // user's next step comes after that.
        ASSERT_TRUE(testsupport::waitUntil([&] { return w->lstSelTimer()->Mode() == fw::Timer::ModeOff; }));
    }
    // Types text over the whole of the open cell editor and presses Return.
    void TypeIntoCell(const QString& text)
    {
        fw::ListboxCellEditor* cell = Grid().ActiveCell();
        ASSERT_NE(cell, nullptr);
        cell->Edit()->selectAll();
        QTest::keyClicks(cell->Edit(), text);
        QTest::keyClick(cell->Edit(), Qt::Key_Return);
        QApplication::processEvents();
    }
    int Current() const { return Globals::sess->curSegNum(); }
    QList<double> Frequencies() const
    {
        QList<double> out;
        for (const SegmentPtr& s : Globals::sess->segs)
            out << s->Frequency();
        return out;
    }
    QStringList Texts(bool next)
    {
        QStringList t;
        for (int i = 1; i <= 9; ++i)
            t << (next ? w->txtORLNext(i) : w->txtORL(i))->Text();
        return t;
    }
    // The Editor's texts of a segment's values, as the page shows a segment.
    static QStringList Shown(const Segment& s)
    {
        return {fw::Format(s.Frequency(), QStringLiteral("0.00")), fw::Format(s.PitchLeft(), QStringLiteral("0.00")),
                fw::Format(s.PitchRight(), QStringLiteral("0.00")), fw::Str(s.PhaseLight()), fw::Str(s.PhaseSound()),
                fw::Str(s.DepthLight()), fw::Str(s.DepthSound()), fw::Str(s.Brightness()),
                fw::Str(s.Volume())};
    }
    bool TitleMarked() const { return w->Title().endsWith(QLatin1Char('*')); }
    QList<double> Lengths() const
    {
        QList<double> out;
        for (const SegmentPtr& s : Globals::sess->segs)
            out << s->SegmentTime();
        return out;
    }
    QStringList LengthGroup() const
    {
        return {w->txtSegTime(0)->Text(), w->txtSegTime(1)->Text(), w->txtSegTime(2)->Text()};
    }
    // The light phase choice's caption that is on.
    QString LightChoice() const
    {
        QStringList on;
        for (fw::RadioButton* r : {w->rdLightSync(), w->rdLightAlt(), w->rdLightCustom()})
            if (r->Value())
                on << r->Caption();
        return on.join(QLatin1Char('+'));
    }
    // A GNaural schedule of one voice with one entry of 90 s at 7 Hz.
    QString GnauralFile(const char* name)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?>\n<schedule><title>t</title><voice><description>Relax"
                "</description><type>0</type><entries><entry parent=\"0\" duration=\"90\" "
                "volume_left=\"0.5\" volume_right=\"0\" beatfreq=\"7\" basefreq=\"200\" "
                "state=\"0\"/></entries></voice></schedule>");
        return path;
    }

};

} // namespace

TEST_F(CurrentSegment, DeleteAndDuplicateActOnTheSegmentTheEditorShows)
{
    MenuOpen(SessionFile("four.orl", Freqs({11, 10, 13, 14})));
    ASSERT_EQ(w->TabPanel1()->Value(), 3);

    // Segment 2's row clicked, then Next Segment: segment 3 is current and the Editor says so,
    // while the grid keeps the row the user clicked.
    ClickCell(1, 3);
    ASSERT_EQ(Current(), 2);
    ASSERT_TRUE(Choose({"Segment Tools", "Next Segment"}));
    ASSERT_EQ(Current(), 3);
    ASSERT_EQ(w->lblEditing()->Text(), QStringLiteral("Current Segment 3"));
    ASSERT_EQ(Grid().SelectedRows(), QList<int>{1});
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    Click(w->btnDelete());
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("Are you sure you want to delete selected segments?"));
    EXPECT_EQ(Frequencies(), (QList<double>{11, 10, 14}));

    // Segment 1's row clicked, the right arrow key: Duplicate copies segment 2.
    ClickCell(0, 3);
    ASSERT_EQ(Current(), 1);
    Key(Qt::Key_Right);
    ASSERT_EQ(Current(), 2);
    ASSERT_EQ(Grid().SelectedRows(), QList<int>{0});
    Click(w->btnDupe());
    EXPECT_EQ(Frequencies(), (QList<double>{11, 10, 10, 14}));

    // The menu's items do the same: Next Segment from segment 1, then Duplicate Segment and
    // Delete Segment act on segment 2, not on the clicked row 1.
    ClickCell(0, 3);
    ASSERT_TRUE(Choose({"Segment Tools", "Next Segment"}));
    ASSERT_EQ(Current(), 2);
    Globals::sess->segs[1]->SetFrequency(12);   // tells segment 2 from its copy
    Grid().SelectNone();
    Grid().SetSelected(0, true);
    ASSERT_TRUE(Choose({"Segment Tools", "Duplicate Segment"}));
    EXPECT_EQ(Frequencies(), (QList<double>{11, 12, 12, 10, 14}));
    ClickCell(0, 3);
    ASSERT_TRUE(Choose({"Segment Tools", "Next Segment"}));
    ASSERT_TRUE(Choose({"Segment Tools", "Next Segment"}));
    ASSERT_EQ(Current(), 3);
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    ASSERT_TRUE(Choose({"Segment Tools", "Delete Segment"}));
    EXPECT_EQ(Frequencies(), (QList<double>{11, 12, 10, 14}));
}

TEST_F(CurrentSegment, TheClickThatFlipsEditCellsSelectsItsRowAlone)
{
    MenuOpen(SessionFile("five.orl", Freqs({1, 2, 3, 4, 5})));
    ASSERT_EQ(w->TabPanel1()->Value(), 3);
    ClickCell(1, 3);
    ASSERT_EQ(Grid().SelectedRows(), QList<int>{1});
    // Control with Shift turns Edit Cells on and selects row 4 alone, as a plain click does.
    ClickCell(3, 3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(w->chkEdit()->Value());
    EXPECT_EQ(Grid().SelectedRows(), QList<int>{3});
    EXPECT_EQ(Current(), 4);
    // And off again on row 2: row 2 alone, so Delete removes segment 2 only.
    ClickCell(1, 3, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(w->chkEdit()->Value());
    EXPECT_EQ(Grid().SelectedRows(), QList<int>{1});
    // Shift alone still extends the selection from there.
    ClickCell(2, 3, Qt::ShiftModifier);
    EXPECT_EQ(Grid().SelectedRows(), (QList<int>{1, 2}));
    ClickCell(1, 3, Qt::ControlModifier | Qt::ShiftModifier);
    ClickCell(1, 3, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_FALSE(w->chkEdit()->Value());
    ASSERT_EQ(Grid().SelectedRows(), QList<int>{1});
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    Click(w->btnDelete());
    EXPECT_EQ(Frequencies(), (QList<double>{1, 3, 4, 5}));
}

TEST_F(CurrentSegment, SegmentPositionFollowsEveryLengthItDependsOn)
{
    auto position = [this] {
        QStringList t;
        for (int i = 0; i <= 3; ++i)
            t << w->Text(QStringLiteral("txtSessTime"), i);
        return t.join(QLatin1Char(':'));
    };
    MenuOpen(SessionFile("four.orl", {{0, 10}, {30, 11}, {30, 12}, {30, 13}}));
    Click(w->bvlEditor());
    ASSERT_TRUE(Choose({"Segment Tools", "Next Segment"}));
    ASSERT_EQ(Current(), 2);
    ASSERT_EQ(position(), QStringLiteral("00:00:30:0"));

    // Segment 2's minutes typed on the Editor page: it ends at 5:30 now.
    Click(w->txtSegTime(0));
    ASSERT_TRUE(w->txtSegTime(0)->HasFocus());
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_5);
    Key(Qt::Key_Tab);
    ASSERT_EQ(Globals::sess->segs[1]->SegmentTime(), 330);
    EXPECT_EQ(position(), QStringLiteral("00:05:30:0"));

    // Segment 3 current; segment 2's Time cell typed in the grid, a segment before it.
    ASSERT_TRUE(Choose({"Segment Tools", "Next Segment"}));
    ASSERT_EQ(position(), QStringLiteral("00:06:00:0"));
    Key(Qt::Key_G, Qt::ControlModifier);
    Click(w->cnvChkEdit());
    ASSERT_TRUE(w->chkEdit()->Value());
    ClickCell(1, 2);
    TypeIntoCell(QStringLiteral("45"));
    ASSERT_EQ(Globals::sess->segs[1]->SegmentTime(), 45);
    EXPECT_EQ(position(), QStringLiteral("00:00:45:0"));   // segment 2 is current, ending at 45 s
    ClickCell(2, 3);
    Key(Qt::Key_Escape);
    ASSERT_EQ(Current(), 3);
    EXPECT_EQ(position(), QStringLiteral("00:01:15:0"));

    // A GNaural schedule imported over it: the new session's segment 1 starts at 0 s.
    fw::DialogScript::PushPath(GnauralFile("one.gnaural"));
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    ASSERT_TRUE(Choose({"File", "Import", "GNaural Session"}));
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
    ASSERT_EQ(Current(), 1);
    EXPECT_EQ(position(), QStringLiteral("00:00:00:0"));
}

TEST_F(CurrentSegment, PointingAtTheSliderOrThePreviewButtonsKeepsTheSelectedRows)
{
    MenuOpen(SessionFile("five.orl", Freqs({1, 2, 3, 4, 5})));
    ASSERT_EQ(w->TabPanel1()->Value(), 3);
    ClickCell(1, 3);
    ClickCell(3, 3, Qt::ShiftModifier);
    ASSERT_EQ(Grid().SelectedRows(), (QList<int>{1, 2, 3}));

    // Over each of the three the grid takes one row at a time, and keeps the rows it has.
    for (fw::Control* c : {static_cast<fw::Control*>(w->sldSeg()), static_cast<fw::Control*>(w->btnPreview()),
                           static_cast<fw::Control*>(w->btnPreviewStop())}) {
        SCOPED_TRACE(c->Name().toStdString());
        Hover(c);
        EXPECT_EQ(Grid().SelectionType(), 0);
        EXPECT_EQ(Grid().SelectedRows(), (QList<int>{1, 2, 3}));
        Hover(w->btnAddSeg());
        EXPECT_EQ(Grid().SelectionType(), 1);
        EXPECT_EQ(Grid().SelectedRows(), (QList<int>{1, 2, 3}));
    }
    // Delete then removes the three segments.
    fw::DialogScript::PushMsgBoxResult(fw::MR_Yes);
    Click(w->btnDelete());
    EXPECT_EQ(Frequencies(), (QList<double>{1, 5}));

    // Driving the slider with the pointer on it still selects the shown segment's row alone.
    MenuOpen(SessionFile("again.orl", Freqs({1, 2, 3, 4, 5})));
    ClickCell(1, 3);
    ClickCell(3, 3, Qt::ShiftModifier);
    ASSERT_EQ(Grid().SelectedRows(), (QList<int>{1, 2, 3}));
    ASSERT_EQ(Current(), 4);
    // The thumb dragged to segment 3, whose row is one of the selected ones.
    Hover(w->sldSeg());
    w->sldSeg()->SetValue(3);
    ASSERT_EQ(Current(), 3);
    EXPECT_EQ(Grid().SelectedRows(), QList<int>{2});
    EXPECT_EQ(w->lstSelected, QList<int>{2});
}

TEST_F(CurrentSegment, AGridEditOfTheCurrentSegmentShowsOnTheEditorAndSurvivesItsShortcut)
{
    // A new session; on the Grid page with Edit Cells on, segment 1's frequency typed to 33.
    ASSERT_TRUE(Choose({"File", "New"}));
    Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(w->TabPanel1()->Value(), 3);
    Click(w->cnvChkEdit());
    ASSERT_TRUE(w->chkEdit()->Value());
    ClickCell(0, 3);
    ASSERT_EQ(Current(), 1);
    TypeIntoCell(QStringLiteral("33"));
    ASSERT_EQ(Globals::sess->segs[0]->Frequency(), 33);

    // Ctrl+E: the Editor shows 33 with the focus in the frequency field, and the key's
    // release there stores nothing stale; Ctrl+G shows 33 in the grid again.
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(w->TabPanel1()->Value(), 2);
    ASSERT_TRUE(w->txtORL(1)->HasFocus());
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("33.00"));
    EXPECT_EQ(Globals::sess->segs[0]->Frequency(), 33);
    Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(w->TabPanel1()->Value(), 3);
    EXPECT_EQ(fw::Val(Grid().Cell(0, 3)), 33);

    // The next segment's frequency typed in the grid, then the Editor tab button: both groups
    // show what the segments hold.
    ClickCell(1, 3);
    ASSERT_NE(Grid().ActiveCell(), nullptr);
    Grid().ActiveCell()->Edit()->selectAll();
    QTest::keyClicks(Grid().ActiveCell()->Edit(), QStringLiteral("21"));
    QTest::keyClick(Grid().ActiveCell()->Edit(), Qt::Key_Return);
    ClickCell(0, 2);   // segment 1 current again (its time cell)
    Key(Qt::Key_Escape);
    ASSERT_EQ(Current(), 1);
    ASSERT_EQ(Globals::sess->segs[1]->Frequency(), 21);
    Click(w->bvlEditor());
    ASSERT_EQ(w->TabPanel1()->Value(), 2);
    EXPECT_EQ(Texts(false), Shown(*Globals::sess->segs[0]));
    EXPECT_EQ(Texts(true), Shown(*Globals::sess->segs[1]));
    EXPECT_EQ(w->txtORLNext(1)->Text(), QStringLiteral("21.00"));
}

TEST_F(CurrentSegment, ShowingTheEditorOrPressingKeysThatChangeNoTextLeavesTheSessionUnchanged)
{
    MenuOpen(SessionFile("three.orl", Freqs({11, 10, 13})));
    ASSERT_FALSE(Globals::Changed);
    ASSERT_FALSE(TitleMarked());

    // Ctrl+E: its release lands in the frequency field, which it does not change.
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(w->TabPanel1()->Value(), 2);
    ASSERT_TRUE(w->txtORL(1)->HasFocus());
    EXPECT_FALSE(Globals::Changed);
    EXPECT_FALSE(TitleMarked());

    // An arrow key and Tab in the fields change no value either.
    Key(Qt::Key_Left);
    Key(Qt::Key_Tab);
    EXPECT_FALSE(Globals::Changed);
    EXPECT_FALSE(TitleMarked());

    // Open then asks nothing.
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushPath(SessionFile("other.orl", Freqs({5, 6})));
    ASSERT_TRUE(Choose({"File", "Open"}));
    for (const fw::DialogRecord& r : fw::DialogScript::Records())
        EXPECT_FALSE(r.text.contains(QStringLiteral("Save Changes"))) << r.text.toStdString();
    ASSERT_EQ(Frequencies(), (QList<double>{5, 6}));

    // A digit typed into the field is a change: stored and marked.
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(w->txtORL(1)->HasFocus());
    w->txtORL(1)->LineEdit()->selectAll();
    Key(Qt::Key_7);
    EXPECT_EQ(Globals::sess->segs[0]->Frequency(), 7);
    EXPECT_TRUE(Globals::Changed);
    EXPECT_TRUE(TitleMarked());
}

TEST_F(CurrentSegment, DefaultValuesGiveALaterSegmentThirtySecondsAndShowWhatIsStored)
{
    MenuOpen(SessionFile("three.orl", {{0, 11}, {45, 12}, {50, 13}}));
    ASSERT_EQ(Current(), 1);

    // Segment 1 current, a next-segment field focused: Default Values resets segment 2.
    Key(Qt::Key_E, Qt::ControlModifier);
    Click(w->txtORLNext(1));
    ASSERT_TRUE(w->txtORLNext(1)->HasFocus());
    ASSERT_TRUE(Choose({"Segment Tools", "Default Values"}));
    const Segment& second = *Globals::sess->segs[1];
    EXPECT_EQ(second.SegmentTime(), 30);
    EXPECT_EQ(second.Frequency(), 10);
    EXPECT_EQ(second.PitchLeft(), 180);
    EXPECT_EQ(second.Brightness(), 100);
    EXPECT_EQ(Globals::sess->segs[0]->Frequency(), 11);   // the current segment keeps its values
    EXPECT_EQ(Globals::sess->segs[0]->PitchLeft(), 200);
    EXPECT_EQ(Globals::sess->TotalTime(), 80);
    // The Editor's groups show what the two segments hold.
    EXPECT_EQ(Texts(true), Shown(second));
    EXPECT_EQ(fw::Val(w->txtORL(1)->Text()), 11);
    EXPECT_EQ(fw::Val(w->txtORL(2)->Text()), 200);

    // Segment 1's own fields focused: it is reset and keeps its 0 s.
    Key(Qt::Key_E, Qt::ControlModifier);
    Click(w->txtORL(2));
    ASSERT_TRUE(Choose({"Segment Tools", "Default Values"}));
    EXPECT_EQ(Globals::sess->segs[0]->SegmentTime(), 0);
    EXPECT_EQ(Globals::sess->segs[0]->PitchLeft(), 180);
    EXPECT_EQ(fw::Val(w->txtORL(2)->Text()), 180);

    // Segment 2 current with its own fields focused: 30 s, shown in the length group.
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(Choose({"Segment Tools", "Next Segment"}));
    ASSERT_EQ(Current(), 2);
    Globals::sess->segs[1]->SetSegmentTime(45);
    Click(w->txtORL(2));
    ASSERT_TRUE(Choose({"Segment Tools", "Default Values"}));
    EXPECT_EQ(Globals::sess->segs[1]->SegmentTime(), 30);
    EXPECT_EQ(w->txtSegTime(1)->Text(), QStringLiteral("30"));
}

// A key that changes no text of the length group stores nothing: the lengths keep their
// hundredths, a length typed into the grid stays, and the session stays unchanged. A grid edit
// of the current segment's time shows in the group; a digit typed there is stored.
TEST_F(CurrentSegment, AKeyThatChangesNoLengthTextStoresNothing)
{
    const QList<double> lengths{0, 30.25, 45.55, 60.07};
    MenuOpen(SessionFile("lengths.orl", {{0, 10}, {30.25, 11}, {45.55, 12}, {60.07, 13}}));
    ASSERT_EQ(Lengths(), lengths);
    ASSERT_TRUE(Choose({"Segment Tools", "Next Segment"}));
    ASSERT_EQ(Current(), 2);
    Click(w->txtSegTime(1));
    ASSERT_TRUE(w->txtSegTime(1)->HasFocus());
    struct Press {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int current;   // the current segment after it
    };
    for (const Press& p : {Press{"Left", Qt::Key_Left, Qt::NoModifier, 2},
                           Press{"Right", Qt::Key_Right, Qt::NoModifier, 2},
                           Press{"Ctrl+Right (Next Segment)", Qt::Key_Right, Qt::ControlModifier, 3},
                           Press{"Ctrl+Right again", Qt::Key_Right, Qt::ControlModifier, 4},
                           Press{"Ctrl+Left (Previous Segment)", Qt::Key_Left, Qt::ControlModifier, 3}}) {
        SCOPED_TRACE(p.name);
        Key(p.key, p.mods);
        EXPECT_EQ(Current(), p.current);
        EXPECT_EQ(Lengths(), lengths);
        EXPECT_FALSE(Globals::Changed);
        EXPECT_FALSE(TitleMarked());
    }
    // Closing asks nothing.
    fw::DialogScript::ClearRecords();
    EXPECT_FALSE(lifecycle::CancelClose());
    EXPECT_TRUE(fw::DialogScript::Records().isEmpty());

    // Segment 2's time typed to 45 in the grid: the length group shows 45 s, and an arrow key
    // in the seconds field keeps it.
    ASSERT_TRUE(Choose({"Segment Tools", "Previous Segment"}));
    ASSERT_EQ(Current(), 2);
    Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_EQ(w->TabPanel1()->Value(), 3);
    Click(w->cnvChkEdit());
    ASSERT_TRUE(w->chkEdit()->Value());
    ClickCell(1, 2);
    ASSERT_EQ(Current(), 2);
    TypeIntoCell(QStringLiteral("45"));
    ASSERT_EQ(Globals::sess->segs[1]->SegmentTime(), 45);
    EXPECT_EQ(LengthGroup(), (QStringList{"00", "45", "0"}));
    Click(w->txtSegTime(1));
    ASSERT_TRUE(w->txtSegTime(1)->HasFocus());
    Key(Qt::Key_Right);
    EXPECT_EQ(Globals::sess->segs[1]->SegmentTime(), 45);

    // A digit typed over the seconds is a change of the length: stored at once.
    w->txtSegTime(1)->LineEdit()->selectAll();
    Key(Qt::Key_5);
    EXPECT_EQ(Globals::sess->segs[1]->SegmentTime(), 5);
    EXPECT_EQ(Lengths(), (QList<double>{0, 5, 45.55, 60.07}));
    EXPECT_TRUE(TitleMarked());
}

// The title shows "*" whenever the session is marked changed: also after a save that failed
// (the title keeps the session's own name) and after an import that replaced a changed session
// the user chose not to save.
TEST_F(CurrentSegment, TheTitleKeepsTheChangedMarkWhileChangesAreUnsaved)
{
    MenuOpen(SessionFile("three.orl", Freqs({11, 10, 13})));
    Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(w->txtORL(1)->HasFocus());
    w->txtORL(1)->LineEdit()->selectAll();
    Key(Qt::Key_7);
    ASSERT_TRUE(Globals::Changed);
    ASSERT_TRUE(TitleMarked());

    // File > Save into a place that cannot take the file (a folder holds its name).
    const QString blocked = dir.filePath(QStringLiteral("blocked.orl"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushPath(blocked);
    ASSERT_TRUE(Choose({"File", "Save"}));
    EXPECT_TRUE(fw::DialogScript::LastText().contains(QStringLiteral("could not be saved"))) << fw::DialogScript::LastText().toStdString();
    EXPECT_TRUE(Globals::Changed);
    EXPECT_FALSE(w->Title().contains(QStringLiteral("blocked")));
    EXPECT_TRUE(w->Title().contains(QStringLiteral("three")));
    EXPECT_TRUE(TitleMarked()) << w->Title().toStdString();
    // A further change leaves it marked.
    w->txtORL(1)->LineEdit()->selectAll();
    Key(Qt::Key_8);
    EXPECT_TRUE(TitleMarked()) << w->Title().toStdString();

    // File > Import > GNaural Session, "No" to "Save Changes?": the imported session is
    // unsaved, and the title says so.
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushPath(GnauralFile("relax.gnaural"));
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    ASSERT_TRUE(Choose({"File", "Import", "GNaural Session"}));
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
    ASSERT_EQ(Globals::sess->segs.back()->Frequency(), 7);
    EXPECT_TRUE(Globals::Changed);
    EXPECT_TRUE(w->Title().contains(QStringLiteral("relax")));
    EXPECT_TRUE(TitleMarked()) << w->Title().toStdString();

    // A save that works clears the mark, title and all.
    fw::DialogScript::PushPath(dir.filePath(QStringLiteral("saved.orl")));
    ASSERT_TRUE(Choose({"File", "Save"}));
    EXPECT_FALSE(Globals::Changed);
    EXPECT_FALSE(TitleMarked()) << w->Title().toStdString();
}

// After every command that replaces the session the light phase choice shows what the current
// segment holds (0 % Synchronized, 50 % Alternating, anything else Custom).
TEST_F(CurrentSegment, TheLightPhaseChoiceShowsTheNewSessionsCurrentSegment)
{
    const QString sync = SessionFile("sync.orl", {{0, 10, 0}, {30, 11, 25}});
    const QString alt = SessionFile("alt.orl", {{0, 10, 50}, {30, 11, 0}});
    const QString custom = SessionFile("custom.orl", {{0, 10, 25}, {30, 11, 50}});
    struct Case {
        const char* how;
        QString before;   // the session the command replaces
        std::function<void()> replace;
        QString want;
    };
    const Case cases[] = {
        {"File > New", custom, [&] { ASSERT_TRUE(Choose({"File", "New"})); }, QStringLiteral("Synchronized")},
        {"File > Open", custom, [&] { MenuOpen(alt); }, QStringLiteral("Alternating")},
        {"File > Open, a custom phase", sync, [&] { MenuOpen(custom); }, QStringLiteral("Custom")},
        {"a drop on the window", alt, [&] {
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(sync)});
             w->Drop(&data);
         }, QStringLiteral("Synchronized")},
        {"File > Import > GNaural Session", custom, [&] {
             fw::DialogScript::PushPath(GnauralFile("relax.gnaural"));
             ASSERT_TRUE(Choose({"File", "Import", "GNaural Session"}));
         }, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        MenuOpen(c.before);
        // To segment 2 and back: the choice shows segment 1 of the session to be replaced.
        ASSERT_TRUE(Choose({"Segment Tools", "Next Segment"}));
        ASSERT_TRUE(Choose({"Segment Tools", "Previous Segment"}));
        ASSERT_EQ(Current(), 1);
        const QString before = LightChoice();
        c.replace();
        EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
        ASSERT_EQ(Current(), 1);
        const double phase = Globals::sess->curSeg()->PhaseLight();
        const QString want = phase == 0 ? QStringLiteral("Synchronized")
                             : phase == 50 ? QStringLiteral("Alternating") : QStringLiteral("Custom");
        if (!c.want.isEmpty()) {
            EXPECT_EQ(want, c.want);
        }
        EXPECT_EQ(LightChoice(), want) << "before: " << before.toStdString();
        Globals::Changed = false;
    }
}
