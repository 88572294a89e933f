// Where the keyboard is on the real main window and the windows its menus open: Tab runs only
// through controls the user can see (and of the page buttons only onto Audio), a window opens
// with the keys in its first text field, each segment tools dialog's Tab order, the menu
// buttons' arrow and caption, the scale window's share and the Edit menu's Paste, Cut and Delete.
#include "dialogs/FrequencyDialogs.h"
#include "dialogs/PitchDialogs.h"
#include "dialogs/TimeDialogs.h"
#include "dialogs/ValueDialogs.h"
#include "controls/TimerField.h"
#include "helpwindows/BugReporter.h"
#include "framework_core/Clipboard.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "AppWindowFixture.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

namespace {

class KeyboardFocus : public AppWindowTest {
protected:
    void TearDown() override
    {
        CloseOtherWindows();
        AppWindowTest::TearDown();
    }

    static void Type(const QString& text)
    {
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QTest::keyClicks(to, text);
        QApplication::processEvents();
    }

    // The control of the window that has the keyboard focus (its widget or one inside it).
    static fw::Control* Focused(const fw::Window& win)
    {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            return nullptr;
        for (fw::Control* c : win.Controls())
            if (c->Widget() == f || c->Widget()->isAncestorOf(f))
                return c;
        return nullptr;
    }
    static QString NameOf(const fw::Control* c)
    {
        if (!c)
            return QStringLiteral("(none)");
        return c->Index() == fw::NoIndex ? c->Name() : QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index());
    }

    // The controls Tab reaches from where the keyboard is, in order, up to the first one
    // reached again (at most `limit` presses).
    static QStringList TabRound(const fw::Window& win, int limit = 20)
    {
        QStringList round;
        for (int i = 0; i < limit; ++i) {
            Press(Qt::Key_Tab);
            const QString name = NameOf(Focused(win));
            if (round.contains(name))
                break;
            round << name;
        }
        return round;
    }

    // A session of four segments, made with the Add button: the segment tools need more than two.
    void AddTwoSegments()
    {
        for (int i = 0; i < 2; ++i)
            userinput::Click(w->btnAddSeg());
        QApplication::processEvents();
        ASSERT_EQ(Globals::sess->numSegs(), 4);
    }

    // The modeless window the last menu choice opened, shown and active.
    template <class T>
    static T* OpenedWindow()
    {
        T* found = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(top); t && t->isVisible())
                found = t;
        if (found) {
            QApplication::setActiveWindow(found);
            EXPECT_TRUE(QTest::qWaitForWindowActive(found));
        }
        return found;
    }
};

} // namespace

TEST_F(KeyboardFocus, TabOnEveryPageReachesOnlyControlsInSightAndOfThePageButtonsOnlyAudio)
{
    fw::BevelButton* pages[] = {w->bvlHome(), w->bvlWizard(), w->bvlEditor(), w->bvlGrid(),
                                w->bvlGraph(), w->bvlAudio()};
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page);
        userinput::Click(pages[page]);
        QApplication::processEvents();
        ASSERT_EQ(w->TabPanel1()->Value(), page);
        QStringList reached;
        for (int i = 0; i < 90; ++i) {
            Press(Qt::Key_Tab);
            QWidget* f = QApplication::focusWidget();
            ASSERT_NE(f, nullptr);
            const QString name = NameOf(Focused(*w));
            // Where the user can see it: shown, and some of it inside the window.
            EXPECT_TRUE(f->isVisible() && !f->visibleRegion().isEmpty()) << name.toStdString();
            if (!reached.contains(name))
                reached << name;
        }
        EXPECT_GT(reached.size(), 1) << reached.join(' ').toStdString();
        EXPECT_TRUE(reached.contains("bvlAudio")) << reached.join(' ').toStdString();
        for (const char* never : {"bvlHome", "bvlWizard", "bvlEditor", "bvlGrid", "bvlGraph", "txtORL(0)",
                                  "chkWzFadeIn", "chkWzVary", "chkWzFadeOut", "btnViewWzPreset"})
            EXPECT_FALSE(reached.contains(QString::fromLatin1(never))) << never;
        for (const QString& name : reached)
            EXPECT_FALSE(name.startsWith("rdLightPhase") || name.startsWith("rdSndPhase")) << name.toStdString();
    }
    // The Editor page's value fields are among the stops; Space on the Audio button shows its page.
    userinput::Click(w->bvlEditor());
    w->txtORL(1)->SetFocus();
    QStringList editor;
    for (int i = 0; i < 60 && !w->bvlAudio()->HasFocus(); ++i) {
        Press(Qt::Key_Tab);
        editor << NameOf(Focused(*w));
    }
    EXPECT_TRUE(editor.contains("txtORL(4)")) << editor.join(' ').toStdString();
    ASSERT_TRUE(w->bvlAudio()->HasFocus());
    Press(Qt::Key_Space);
    EXPECT_EQ(w->TabPanel1()->Value(), 5);
}

TEST_F(KeyboardFocus, TheBugReportOpensWithTheKeysInTheDescription)
{
    bool seen = false;
    fw::DialogScript::PushModal([&](QObject* window) {
        auto* d = dynamic_cast<net::BugReporter*>(window);
        ASSERT_NE(d, nullptr);
        seen = true;
        ASSERT_TRUE(userinput::Activate(d));
        EXPECT_TRUE(d->iDescription()->HasFocus()) << NameOf(Focused(*d)).toStdString();
        // A Space typed there is text: the window stays open and holds every key.
        Type(QStringLiteral("T est"));
        EXPECT_EQ(d->iDescription()->Text(), QStringLiteral("T est"));
        EXPECT_FALSE(d->IsClosed());
        EXPECT_TRUE(d->isVisible());
    });
    ASSERT_TRUE(userinput::Choose(*w, {QStringLiteral("Help"), QStringLiteral("Report a Bug")}));
    EXPECT_TRUE(seen);
}

TEST_F(KeyboardFocus, SetFrequencyOpensWithTheKeysInItsValueField)
{
    AddTwoSegments();
    bool seen = false;
    fw::DialogScript::PushModal([&](QObject* window) {
        auto* d = dynamic_cast<FrequencyDialog*>(window);
        ASSERT_NE(d, nullptr);
        seen = true;
        ASSERT_TRUE(userinput::Activate(d));
        // Its Tab order starts at Cancel, yet the keys go to the field; Space there is no press.
        EXPECT_TRUE(d->txtFreq()->HasFocus()) << NameOf(Focused(*d)).toStdString();
        Type(QStringLiteral("7"));
        Press(Qt::Key_Space);
        EXPECT_FALSE(d->IsClosed());
        userinput::Click(d->OkButton());
    });
    ASSERT_TRUE(userinput::Choose(*w, {QStringLiteral("Segment Tools"), QStringLiteral("Set All to Frequency Value")}));
    EXPECT_TRUE(seen);
    for (int i = 1; i < Globals::sess->numSegs(); ++i)
        EXPECT_EQ(Globals::sess->seg(i)->Frequency(), 7) << i;
}

TEST_F(KeyboardFocus, EachSegmentToolsDialogTabsInItsOwnOrder)
{
    AddTwoSegments();
    struct Case {
        QStringList menu;
        QStringList round;   // from the opening focus, Tab by Tab, back to the start
    };
    const QList<Case> modal = {
        {{"Segment Tools", "Set All to Depth Value"},
         {"btnDepthOK", "btnDepthCancel", "chkLight", "chkSound", "txtDepth"}},
        {{"Segment Tools", "Set All to Pitch Values"},
         {"txtRightPitchDIalog", "btnPitchDialog", "btnPitchClose", "txtLeftPitchDialog"}},
        {{"Segment Tools", "Set All Pitches by Band Map"},
         {"txtTheta", "btnPitchDialog", "btnPitchClose", "txtAlpha", "txtBeta", "txtGamma", "txtDelta"}},
        // No text field: the window opens holding the keys itself, and Tab starts at OK.
        {{"Segment Tools", "Set All Pitches to Multiplier"}, {"btnPitchDialog", "btnPitchClose"}},
    };
    for (const Case& c : modal) {
        SCOPED_TRACE(c.menu.join('>').toStdString());
        QStringList round;
        fw::DialogScript::PushModal([&](QObject* window) {
            auto* d = dynamic_cast<fw::Window*>(window);
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(userinput::Activate(d));
            round = TabRound(*d);
            d->Close();
        });
        ASSERT_TRUE(userinput::Choose(*w, c.menu));
        EXPECT_EQ(round, c.round);
    }
    // The two that stay open beside the main window.
    ASSERT_TRUE(userinput::Choose(*w, {"Segment Tools", "Ramp", "Set Frequency Ramp"}));
    auto* ramp = OpenedWindow<FrequencyRamp>();
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(NameOf(Focused(*ramp)), "txtStartFreqDialog");
    EXPECT_EQ(TabRound(*ramp), (QStringList{"txtEndFreqDialog", "btnFreqDialog", "PushButton1",
                                            "txtOffsetFreqDialog", "txtStartFreqDialog"}));
    ramp->Close();
    ASSERT_TRUE(userinput::Choose(*w, {"Edit", "Scale Session Frequencies"}));
    auto* scale = OpenedWindow<ScaleSessionFreqVals>();
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(NameOf(Focused(*scale)), "txtLoFreqDialog");
    EXPECT_EQ(TabRound(*scale), (QStringList{"txtHiFreqDialog", "btnFreqDialog", "PushButton1", "txtLoFreqDialog"}));
    scale->Close();
}

TEST_F(KeyboardFocus, MenuButtonsShowTheirArrowAndTheirCaptionFlushLeft)
{
    // Time Presets (a menu at the right) and the wizard's length unit (a menu below), both
    // flush left: the caption starts near the left edge and the arrow fills the right end.
    userinput::Click(w->bvlWizard());
    QApplication::processEvents();
    for (fw::BevelButton* b : {w->bvlTimePreset(), w->bvlTimeSel()}) {
        SCOPED_TRACE(b->Name().toStdString());
        ASSERT_TRUE(b->Widget()->isVisible());
        const QImage face = b->Widget()->grab().toImage();
        int firstDark = face.width(), lastDarkInRightEnd = -1;
        for (int x = 3; x < face.width() - 2; ++x)
            for (int y = 3; y < face.height() - 3; ++y)
                if (qGray(face.pixel(x, y)) < 100) {
                    firstDark = std::min(firstDark, x);
                    if (x >= face.width() - 14)
                        lastDarkInRightEnd = x;
                }
        EXPECT_LT(firstDark, 12);
        EXPECT_GE(lastDarkInRightEnd, face.width() - 14);
    }
    // The multiplier buttons have no menu and a centred caption: it stays in the middle.
    AddTwoSegments();
    bool seen = false;
    fw::DialogScript::PushModal([&](QObject* window) {
        auto* d = dynamic_cast<SoundMultiplier*>(window);
        ASSERT_NE(d, nullptr);
        seen = true;
        ASSERT_TRUE(userinput::Activate(d));
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const QImage face = d->bvlPitchMulti(i)->Widget()->grab().toImage();
            int left = face.width(), right = -1;
            for (int x = 3; x < face.width() - 3; ++x)
                for (int y = 3; y < face.height() - 3; ++y)
                    if (qGray(face.pixel(x, y)) < 100) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(right, left);
            EXPECT_LE(std::abs(left - (face.width() - 1 - right)), 3) << left << " " << right;
        }
        d->Close();
    });
    ASSERT_TRUE(userinput::Choose(*w, {"Segment Tools", "Set All Pitches to Multiplier"}));
    EXPECT_TRUE(seen);
}

TEST_F(KeyboardFocus, TheScaleWindowShowsAShareOnlyForATimeItCanRead)
{
    AddTwoSegments();
    ASSERT_TRUE(userinput::Choose(*w, {"Edit", "Scale Session to Time"}));
    auto* d = OpenedWindow<ScaleTime>();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->txtSessTime()->HasFocus());
    Type(QStringLiteral("0:30"));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !d->lblScalePercent()->Text().isEmpty(); }, 30000));
    d->txtSessTime()->SelectAll();
    Type(QStringLiteral("1:2:3:4:5"));
    EXPECT_TRUE(testsupport::waitUntil([&] { return d->lblScalePercent()->Text().isEmpty(); }, 30000))
        << d->lblScalePercent()->Text().toStdString();
}

TEST_F(KeyboardFocus, PasteIsOfferedOnlyWhereTheFieldTakesKeys)
{
    fw::Clipboard::SetText(QStringLiteral("3"));
    const auto enabled = [&](const char* item) {
        w->RunEnableMenuItems();
        for (QAction* menu : w->findChild<QMenuBar*>()->actions())
            if (menu->text().remove('&') == "Edit")
                for (QAction* a : menu->menu()->actions())
                    if (a->text().remove('&') == item)
                        return a->isEnabled();
        ADD_FAILURE() << "no Edit > " << item;
        return false;
    };
    struct Case {
        const char* what;
        fw::TextEditBase* field;
        bool takesKeys;
    };
    userinput::Click(w->bvlEditor());
    // The segment count shows what the program writes and swallows every key.
    const Case cases[] = {{"txtORL(1)", w->txtORL(1), true}, {"txtTotalSeg", w->txtTotalSeg(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        userinput::Click(c.field);
        ASSERT_TRUE(c.field->HasFocus());
        EXPECT_EQ(enabled("Paste"), c.takesKeys);
        // With its text selected, Copy is offered in either; Cut and Delete only where keys type.
        ASSERT_TRUE(userinput::Choose(*w, {"Edit", "Select All"}));
        ASSERT_GT(c.field->SelLength(), 0);
        EXPECT_TRUE(enabled("Copy"));
        EXPECT_EQ(enabled("Cut"), c.takesKeys);
        EXPECT_EQ(enabled("Delete"), c.takesKeys);
    }
}
