// The Wizard page's option boxes on the real main window: the pattern mirroring and the sync
// box, the repaint of a mirror canvas whenever its parked value changes, and one table of the
// page's cursors and help texts.
#include "../NavigationFixture.h"

#include "codecs/WizardPreset.h"

#include <QAbstractButton>
#include <QFile>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <functional>

namespace {

// Sets options through the window's control properties and presses the canvases by calling their
// handlers. The window records the canvases it repaints in the repainted list, which a test clears
// just before the step it wants to observe.
class WizardOptions : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        set("chkLocks", false);
        set("chkSyncLightSnd", true);
        // Both groups start on button 0, so a test that chooses another button makes a real
        // change.
        pattern(true, 0);
        pattern(false, 0);
        // The writes above may repaint canvases themselves; without this, a test could pass on a
        // repaint left over from the set-up.
        w().repainted.clear();
        fw::DialogScript::ClearRecords();
    }
    // Index -1 addresses a control that stands alone; the buttons of the two pattern groups are
    // reached with 0 to 2.
    void set(const char* c, const QVariant& v, const char* p = "Value", int i = -1)
    {
        w().SetControlProperty(QString::fromLatin1(c), i, QString::fromLatin1(p), v);
    }
    bool on(const char* c, int i = -1)
    {
        return w().ControlProperty(QString::fromLatin1(c), i, QStringLiteral("Value")).toBool();
    }
    // Sets one button of a group on from code, the others off.
    void pattern(bool light, int chosen)
    {
        const char* g = light ? "rdLightPhase" : "rdSndPhase";
        set(g, true, "Value", chosen);
        // The other two are switched off explicitly, so the state doesn't depend on the group
        // clearing them when one button goes on.
        for (int i = 0; i < 3; ++i)
            if (i != chosen)
                set(g, false, "Value", i);
    }
    // Returns the index of the button that is on, or -1 when none is. It reads all three instead
    // of stopping at the first, so that a group with two buttons on fails the test.
    int chosen(bool light)
    {
        int found = -1;
        for (int i = 0; i < 3; ++i)
            if (on(light ? "rdLightPhase" : "rdSndPhase", i)) {
                EXPECT_EQ(found, -1) << "two buttons on";
                found = i;
            }
        return found;
    }
    // Canvas14 draws the LED group and Canvas13 the sound group. The event carries only the
    // position, from which the handler has to work out the button.
    void press(bool light, int x, int y)
    {
        FormEvent e;
        e.x = x;
        e.y = y;
        if (light)
            w().Canvas14_MouseDown(w().Canvas14(), e);
        else
            w().Canvas13_MouseDown(w().Canvas13(), e);
    }
    bool repainted(const char* c) { return w().repainted.contains(QString::fromLatin1(c)); }
    FormEvent ev;
};

} // namespace

TEST_F(WizardOptions, PatternMirroringWithSyncOnAndOff)
{
    // In the first row the press at y 79 on the sound canvas turns sound button 2 on, and with
    // sync on the LED group goes from 1 to 2 as well, so both canvases repaint. In the fifth row
    // sync is off: x 115 still hits sound button 0, the LED group keeps 1 and only Canvas13
    // repaints.
    const struct {
        bool sync;
        int led, sound;       // the groups before the press
        bool pressLight;
        int x, y;
        int ledAfter, soundAfter;
        bool ledCanvas, soundCanvas;   // repainted
    } rows[] = {
        {true, 1, 1, false, 50, 79, 2, 2, true, true},    // sound "Mixed" takes the LED along
        {true, 0, 0, true, 100, 30, 1, 1, true, true},    // LED "Alternating" takes the sound along
        {true, 2, 2, true, 50, 46, 2, 2, false, false},   // the button already on: no change
        {false, 0, 0, true, 100, 30, 1, 0, true, false},  // sync off: the other group stays
        {false, 1, 2, false, 115, 10, 1, 0, false, true}, // sound button 0 is 120 wide
        {true, 0, 0, true, 115, 10, 0, 0, false, false},  // LED button 0 is only 110 wide
        {true, 0, 0, false, 50, 23, 0, 0, false, false},  // between the bands
    };
    // Sync goes off before the groups are set, otherwise writing one group could change the other
    // and the row's starting state would be lost.
    for (const auto& r : rows) {
        set("chkSyncLightSnd", false);
        pattern(true, r.led);
        pattern(false, r.sound);
        set("chkSyncLightSnd", r.sync);
        pattern(false, r.sound);   // turning sync on copied the LED pattern
        // Cleared after the last preparing write, so what the list holds below comes from the
        // press alone.
        w().repainted.clear();
        press(r.pressLight, r.x, r.y);
        SCOPED_TRACE(testing::Message() << "sync " << r.sync << " press " << r.x << "," << r.y);
        EXPECT_EQ(chosen(true), r.ledAfter);
        EXPECT_EQ(chosen(false), r.soundAfter);
        // A repaint is expected just for a group whose button changed; pressing the button that is
        // already on must leave both canvases alone.
        EXPECT_EQ(repainted("Canvas14"), r.ledCanvas);
        EXPECT_EQ(repainted("Canvas13"), r.soundCanvas);
    }
}

TEST_F(WizardOptions, SyncBoxCopiesTheLedPatternOntoTheSound)
{
    // Turning the box off must copy the pattern just as turning it on does, so both directions run
    // from the same start, LED on 2 and sound on 0.
    for (bool turnOn : {false, true}) {
        set("chkSyncLightSnd", false);
        pattern(true, 2);
        pattern(false, 0);
        // The box's state before the change, set quietly so nothing mirrors yet.
        {
            // With signals blocked, the box takes the opposite state without running its change
            // handler. The blocker ends with this scope, so the set call below is a real change
            // that is handled again.
            QSignalBlocker quiet(w().chkSyncLightSnd()->Widget());
            static_cast<QAbstractButton*>(w().chkSyncLightSnd()->Widget())->setChecked(!turnOn);
        }
        // Shows that the quiet change copied nothing. If the sound group were on 2 already, the
        // checks below would prove nothing.
        ASSERT_EQ(chosen(false), 0);
        w().repainted.clear();
        set("chkSyncLightSnd", turnOn);
        // The LED group keeps its 2, so the copy runs from LED to sound and not the other way.
        EXPECT_EQ(chosen(true), 2) << turnOn;
        EXPECT_EQ(chosen(false), 2) << turnOn;
        EXPECT_TRUE(repainted("Canvas13")) << turnOn;   // shown at once, also when turned off
    }
}

// Clear Values and a loaded preset change the parked values from code; each canvas shows its
// value at once.
TEST_F(WizardOptions, ParkedValueChangesRepaintTheirCanvases)
{
    const struct {
        const char* box;
        const char* canvas;
    } boxes[] = {{"chkWzFadeIn", "Canvas11"}, {"chkWzFadeOut", "Canvas20"}, {"chkWzVary", "Canvas15"}};
    // Writes the reverse of the present value, because the repaint is tied to a change and the
    // box's starting state isn't set by this test.
    for (const auto& b : boxes) {
        set(b.box, !on(b.box));
        EXPECT_TRUE(repainted(b.canvas)) << b.box;
    }

    WizardPreset p;
    p.sectionLength = "20";
    p.segmentLength = "60";
    // The three flags are again the reverse of what the boxes hold now, after the toggles above,
    // so loading the preset changes each one.
    p.segmentVary = !on("chkWzVary");
    p.fadeIn = !on("chkWzFadeIn");
    p.fadeOut = !on("chkWzFadeOut");
    // LED button 1 and sound button 2 differ from the set-up's 0 and from each other, so both
    // groups change and a mix-up between them would show.
    p.ledPattern[0] = false;
    p.ledPattern[1] = true;
    p.soundPattern[0] = false;
    p.soundPattern[2] = true;
    p.alignment = false;
    QTemporaryDir dir;
    const QString path = dir.filePath("p.orp");
    QFile out(path);
    // Stops the test here if the file can't be created, since the load below would have nothing to
    // read.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(wizardpreset::Document(p).ToString().toUtf8());
    // Closing flushes the buffered text to disk before the load opens the same path.
    out.close();
    // The toggles above already put three of the five canvases in the list, so it is emptied to
    // count the load's repaints only.
    w().repainted.clear();
    // The path has to be queued before the action runs, because it stands in for the user's choice
    // in the file dialog.
    fw::DialogScript::PushPath(path);
    w().btnLoadWzPreset_Action(w().btnLoadWzPreset(), ev);
    // The groups end on different buttons, so loading one pattern didn't overwrite the other.
    EXPECT_EQ(chosen(true), 1);
    EXPECT_EQ(chosen(false), 2);
    for (const char* c : {"Canvas11", "Canvas20", "Canvas15", "Canvas13", "Canvas14"})
        EXPECT_TRUE(repainted(c)) << c;
}

TEST_F(WizardOptions, CursorsAndHelpTexts)
{
    using Fn = bool (SessionWindow::*)(fw::Control*, FormEvent&);
    // Each row names its own enter and exit handlers as member pointers. The two length fields
    // have handlers of their own, as they also show the segment count hint; the other controls
    // share the Hover pair.
    const struct {
        fw::Control* control;
        Fn enter, exit;
        fw::Cursor cursor;
        QString text;
    } rows[] = {
        {w().txtWzSessLen(), &SessionWindow::txtWzSessLen_MouseEnter, &SessionWindow::txtWzSessLen_MouseExit, fw::Cursor::IBeam,
         "Set the length of a section or session up to 36000s or 600m or 10h. By selecting from the menu to the right you can enter values in minutes or seconds.\nAn additional value 'frozen' allows you to lock the current time of the session but still apply the Wizard settings to the segments."},
        {w().txtWzSegLen(), &SessionWindow::txtWzSegLen_MouseEnter, &SessionWindow::txtWzSegLen_MouseExit, fw::Cursor::IBeam,
         "The segment length set in seconds up to 600s or 10m. A suggested value is placed when you enter a value for session length to create a reasonable number of segments. Use the 'vary' checkbox to generate segments of different lengths."},
        {w().txtWzFreq(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::IBeam,
         "The primary light frequency for the Wizard output in hertz from 0.01Hz to 65.00Hz. The generated session will use this setting as a baseline point to create values."},
        {w().txtWzFreqHi(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::IBeam,
         "The highest light frequency that will be output in the Wizard generator. Sets the upper limits from 0.01Hz to 65.00Hz."},
        {w().txtWzFreqLo(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::IBeam,
         "The lowest light frequency that will be output in the Wizard generator. Set the lower limits from 0.01Hz to 65.00Hz."},
        {w().txtWzSndFreq(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::IBeam,
         "The primary sound frequency for the Wizard output in hertz from 0.01Hz to 655.00Hz. The generated session will use this setting as a baseline point to create values."},
        {w().txtWzSndFreqHi(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::IBeam,
         "The highest sound frequency that will be output in the Wizard generator. Sets the upper limits from 0.01Hz to 655.00Hz."},
        {w().txtWzSndFreqLo(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::IBeam,
         "The lowest sound frequency that will be output in the Wizard generator. Set the lower limits from 0.01Hz to 655.00Hz."},
        {w().txtWzFadeInTime(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::IBeam,
         "Set the amount of seconds you would like the session to fade in. The corresponding checkbox must be engaged as well for this setting to apply."},
        {w().txtWzFadeOuttime(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::IBeam,
         "Set the amount of seconds you would like the session to fade out. The corresponding checkbox must be engaged as well for this setting to apply."},
        {w().Canvas11(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::Finger,
         "Selects whether to fade the session in and out by setting the brightness and volume to a value of 0 at the beginning and end."},
        {w().Canvas20(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::Finger,
         "Selects whether to fade the session in and out by setting the brightness and volume to a value of 0 at the beginning and end."},
        {w().Canvas15(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::Finger,
         "Randomizes the length of segments by a small amount for variety. Uses the value in the Segment Length text field as a baseline."},
        {w().Canvas14(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::Finger,
         "Selects whether the LEDs are flashing in sync or alternating between the left and right eyes. The Mixed setting allows the Wizard to generate either of these at random."},
        {w().Canvas13(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::Finger,
         "Selects whether the sound channels are set to the same frequency or differently based on the light frequency setting for binaural beats. Mixed mode randomly mixes isochronic and binaural stimulation."},
        {w().chkSyncLightSnd(), &SessionWindow::Hover_MouseEnter, &SessionWindow::Hover_MouseExit, fw::Cursor::Finger,
         "This checkbox synchronizes the Light and Sound settings output from the Wizard so that for alternating/sychronizing effects they will match. If unchecked then the Light and Sound can get different values from the Wizard for more complex effects."},
    };
    // The second pass replaces the help writer with an empty one. The cursor must still change
    // then, while no text may be written.
    for (bool helpOpen : {true, false}) {
        if (helpOpen)
            OpenHelp();
        else
            navigation::SetHelpWriter({});
        for (const auto& r : rows) {
            SCOPED_TRACE(r.control->Name().toStdString());
            // Emptied for each row, so the comparison with a one-entry list also catches a text
            // written twice or left from the row before.
            help.clear();
            (w().*r.enter)(r.control, ev);
            EXPECT_EQ(r.control->MouseCursor(), r.cursor);
            EXPECT_EQ(help, helpOpen ? QStringList{r.text} : QStringList{});
            (w().*r.exit)(r.control, ev);
            // Leaving has to undo the cursor in both passes, whether or not the help is open.
            EXPECT_EQ(r.control->MouseCursor(), fw::Cursor::Standard);
            EXPECT_EQ(help, helpOpen ? QStringList{r.text} : QStringList{});   // exit writes none
        }
    }
}

TEST_F(WizardOptions, AdjustControlPosPlacesThePopupBesideItsLabel)
{
    fw::Control* popup = w().mnuWzSessType();
    // The old position is kept so that the popup can be put back at the end.
    const int left = popup->Left(), top = popup->Top();
    fw::Control* label = w().lblWzSessType();
    w().AdjustControlPos();
    // The position is worked out from the label's present geometry: a label at left 20 and 100
    // wide would put the popup at 130, and a top of 40 would put it at 45.
    EXPECT_EQ(popup->Left(), label->Left() + label->Width() + 10);
    EXPECT_EQ(popup->Top(), label->Top() + 5);
    popup->SetLeft(left);
    popup->SetTop(top);
}
