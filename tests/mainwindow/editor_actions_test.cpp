// The Editor's quick actions and group menu items on a session of five distinct segments,
// the third current: each in current mode, next mode and next mode on the last segment.
#include "EditorFixture.h"
#include "support/UserInput.h"

#include <functional>

namespace {

// Exercises the Editor's quick actions, group menus and clipboard commands by comparing all five
// segments' values before and after each one. A test builds the session with UseDistinct, picks
// the current or next segment as the quick actions' target with Aim, captures the values, acts,
// and checks them again together with the field texts and edit flags. Quick actions follow the
// aimed field, while menu items write to the group they were opened on. With the last segment
// current there is no next target, and the session must stay as it was.
class EditorActions : public EditorTest {};

// An action and what it must do to its target segment's values (field order; time first).
struct ActionCase {
    const char* name;
    std::function<void()> run;
    // Edits a copy of the target's captured values in place. Whatever it leaves alone is then
    // expected unchanged, so a stray write to another value fails the test as well.
    std::function<void(std::array<double, 10>&)> expect;
};

} // namespace

TEST_F(EditorActions, QuickActionsWriteTheirTargetAndMarkTheEdit)
{
    const double oster4 = Globals::OsterCurve(8, 1);   // segment 4's frequency
    const double oster3 = Globals::OsterCurve(6, 1);   // segment 3's frequency
    // A zero pitch is the case in which the Oster action writes nothing, so a curve giving 0 here
    // would leave this case without meaning.
    ASSERT_GT(oster3, 0);
    // Positions in the array: 0 time, 1 frequency, 2 and 3 left and right pitch, 4 and 5 light and
    // sound phase, 6 and 7 light and sound depth, 8 brightness, 9 volume. The target is segment 3
    // at 6 Hz or segment 4 at 8 Hz, so 8x expects 48 or 64, and 64x expects 384 or 512, both under
    // the limit of 655. Binaural Beats on segment 4 gives 140 + 8 = 148 on the right.
    const QList<ActionCase> cases = {
        {"Fade Brightness", [this] { FormEvent e; w().bvlFadeIn_Action(w().bvlFadeIn(), e); },
         [](Values& v) { v[8] = 0; }},
        {"Ganzfeld", [this] { FormEvent e; w().bvlGanz_Action(w().bvlGanz(), e); },
         [](Values& v) { v[6] = 0; }},
        {"Fade Volume", [this] { FormEvent e; w().bvlVolume_Action(w().bvlVolume(), e); },
         [](Values& v) { v[9] = 0; }},
        {"Swap Channels", [this] { FormEvent e; w().bvlBinauralSwap_Action(w().bvlBinauralSwap(), e); },
         [](Values& v) { std::swap(v[2], v[3]); }},
        {"Binaural Beats", [this] { FormEvent e; w().bvlBinaural_Action(w().bvlBinaural(), e); },
         [](Values& v) { v[3] = v[1] + v[2]; v[7] = 0; }},
        {"Oster Pitch", [this] { FormEvent e; w().bvlOster_Action(w().bvlOster(), e); },
         [&](Values& v) { v[2] = v[3] = (v[1] == 8 ? oster4 : oster3); }},
        {"8x", [this] { FormEvent e; w().PitchMultiple_Action(w().bvlPitchX8(), e); },
         [](Values& v) { v[2] = v[3] = v[1] * 8; }},
        {"64x", [this] { FormEvent e; w().PitchMultiple_Action(w().bvlPitchX64(), e); },
         [](Values& v) { v[2] = v[3] = std::min(v[1] * 64, 655.0); }},
        {"Set note C3", [this] {
             w().pupMusicNote()->SetListIndex(3);
             w().segmOctave()->SetSelected(2, true);
             FormEvent e;
             w().bvlSetPitch_Action(w().bvlSetPitch(), e);
         },
         [](Values& v) { v[2] = v[3] = 196.2; }},
        {"Alternating picture", [this] {
             FormEvent e; e.x = 5; e.y = 40; w().cnvLightSync_MouseDown(w().cnvLightSync(), e); },
         [](Values& v) { v[4] = v[5] = 50; }},
    };
    for (const ActionCase& c : cases) {
        for (int mode = 0; mode < 3; ++mode) {   // current, next, next on the last segment
            SCOPED_TRACE(std::string(c.name) + (mode == 0 ? " current" : mode == 1 ? " next" : " last"));
            UseDistinct(mode == 2 ? 5 : 3);
            // The Set note C3 case changes both choices before it acts, so each run starts from
            // the same note and octave.
            w().pupMusicNote()->SetListIndex(0);
            w().segmOctave()->SetSelected(0, true);
            Aim(mode != 0);
            QList<Values> expected = AllValues();
            const QStringList nextFields = FieldTexts(true);
            c.run();
            // Next mode on the last segment: neither values nor next fields may change, and the
            // session must keep its default mark, which a real edit clears.
            if (mode == 2) {
                EXPECT_EQ(AllValues(), expected);
                EXPECT_EQ(FieldTexts(true), nextFields);
                EXPECT_FALSE(Globals::Changed);
                EXPECT_TRUE(Globals::sess->isDefault);
                continue;
            }
            // Indices are zero-based: 2 is segment 3, the current one, and 3 is segment 4, the
            // next.
            c.expect(expected[mode == 0 ? 2 : 3]);
            const QList<Values> got = AllValues();
            // Compares all fifty values, not just the target's, so a write to the wrong segment is
            // reported with its place. The small tolerance allows for floating-point rounding in
            // products and sums.
            for (int i = 0; i < 5; ++i)
                for (int k = 0; k < 10; ++k)
                    EXPECT_NEAR(got[i][k], expected[i][k], 1e-9) << "segment " << i + 1 << " value " << k;
            EXPECT_TRUE(Globals::Changed);
            EXPECT_FALSE(Globals::sess->isDefault);
            EXPECT_TRUE(w().GridNeedsRefresh);
            EXPECT_TRUE(w().Title().endsWith("*"));
        }
    }
}

TEST_F(EditorActions, BinauralOverThePitchLimitStoresWhatTheFieldShows)
{
    UseDistinct();
    Aim(false);
    // Setting the text does not store it, so the action has to work from what the fields show: 640
    // + 20 = 660, held to 655. The stored right pitch must equal the shown one and not the raw
    // sum.
    w().txtORL(2)->SetText("640");
    w().txtORL(1)->SetText("20");
    FormEvent e;
    w().bvlBinaural_Action(w().bvlBinaural(), e);
    EXPECT_EQ(w().txtORL(3)->Text(), "655");
    EXPECT_EQ(Globals::sess->seg(2)->PitchRight(), 655);
    EXPECT_EQ(Globals::sess->seg(2)->DepthSound(), 0);
    EXPECT_EQ(Globals::sess->seg(2)->DepthLight(), 87);   // the button keeps the light depth
}

TEST_F(EditorActions, MultiplesAtThePitchLimit)
{
    struct Case { const char* freq; double pitch; };
    // Multiplied by 16, 40.93 gives 654.88 and passes untouched, while 40.94 gives 655.04 and is
    // held to 655. A frequency of 0 writes a pitch of 0.
    const Case cases[] = {{"40.93", 654.88}, {"40.94", 655}, {"0", 0}};
    for (const Case& c : cases) {
        UseDistinct();
        Aim(false);
        w().txtORL(1)->SetText(c.freq);
        FormEvent e;
        w().PitchMultiple_Action(w().bvlPitchX16(), e);
        EXPECT_NEAR(Globals::sess->seg(2)->PitchLeft(), c.pitch, 1e-9) << c.freq;
        EXPECT_NEAR(Globals::sess->seg(2)->PitchRight(), c.pitch, 1e-9) << c.freq;
    }
}

TEST_F(EditorActions, DoublingTintsTheFieldAndWaitsForAKeyRelease)
{
    UseDistinct();
    Aim(false);
    w().txtORL(1)->SetText("40");
    FormEvent e;
    w().bvlPitchX81_Action(w().bvlPitchX81(), e);
    // Twice 40 is 80, held to the frequency limit of 65. Only the field changes at this point: the
    // segment still has its 6 Hz until a key is released in the field.
    EXPECT_EQ(w().txtORL(1)->Text(), "65");
    EXPECT_EQ(w().txtORL(1)->BackColor(), QColor(252, 252, 225));
    EXPECT_EQ(Globals::sess->seg(2)->Frequency(), 6);
    w().txtORL(1)->SetText("10");
    w().bvlPitchX812_Action(w().bvlPitchX812(), e);
    EXPECT_EQ(w().txtORL(1)->Text(), "5.0");
    // Return restores the colour; the release stores the shown frequency.
    FormEvent key;
    key.key = fw::Chr(13);
    // The key-down handler returns false for Return, and storing is left to the key-up handler.
    // The order matters: the key-up call turns the shown 5.0 into the segment's frequency.
    EXPECT_FALSE(w().txtORL_KeyDown(w().txtORL(1), key));
    w().txtORL_KeyUp(w().txtORL(1), key);
    EXPECT_EQ(w().txtORL(1)->BackColor(), QColor(199, 233, 255));
    EXPECT_EQ(Globals::sess->seg(2)->Frequency(), 5);
}

TEST_F(EditorActions, OsterPitchDoesNothingWithoutAFocusedField)
{
    UseDistinct();
    FormEvent e;
    w().txtORL_LostFocus(w().txtORL(1), e);   // the Oster pitch is 0 after a focus loss
    // Captured after the focus loss, so the comparison covers the click alone.
    const QList<Values> before = AllValues();
    w().bvlOster_MouseEnter(w().bvlOster(), e);
    // With no pitch to offer, hovering leaves the button's plain caption in place.
    EXPECT_EQ(w().bvlOster()->Caption(), "Oster Pitch");
    w().bvlOster_Action(w().bvlOster(), e);
    EXPECT_EQ(AllValues(), before);
    EXPECT_FALSE(Globals::Changed);
    EXPECT_TRUE(w().GridNeedsRefresh);   // marked with a pitch of 0 too
    // With the current frequency field focused the caption shows the pitch a click sets.
    Aim(false);
    w().bvlOster_MouseEnter(w().bvlOster(), e);
    EXPECT_EQ(w().bvlOster()->Caption(), fw::Str(Globals::OsterCurve(6, 1)) + "Hz");
    w().bvlOster_MouseExit(w().bvlOster(), e);
    EXPECT_EQ(w().bvlOster()->Caption(), "Oster Pitch");
}

TEST_F(EditorActions, LightPictureShowsAPhaseWithoutWriting)
{
    UseDistinct();
    Aim(false);
    // Set directly on the segment while the current one is aimed at. The later move of the aim
    // then has to bring the picture up to date, and the values captured in between already include
    // the 50.
    Globals::sess->seg(3)->SetPhaseLight(50);
    const QList<Values> before = AllValues();
    Aim(true);   // the following segment's phase 50 selects Alternating, writing nothing
    EXPECT_TRUE(w().rdLightAlt()->Value());
    EXPECT_FALSE(w().rdLightSync()->Value());
    EXPECT_EQ(AllValues(), before);
    EXPECT_FALSE(Globals::Changed);
    // A press on Custom or outside the bands writes nothing either.
    for (QPoint p : {QPoint(50, 61), QPoint(50, 60), QPoint(20, 25)}) {
        FormEvent e;
        e.x = p.x();
        e.y = p.y();
        w().cnvLightSync_MouseDown(w().cnvLightSync(), e);
        EXPECT_EQ(AllValues(), before);
        // The grid flag is set by a press that writes nothing, whereas the edit mark is not. A
        // true GridNeedsRefresh is therefore no proof of an edit.
        EXPECT_TRUE(w().GridNeedsRefresh);
    }
    EXPECT_TRUE(w().rdLightCustom()->Value());
    // Synchronized already selected still writes when chosen again.
    Aim(false);
    // Selecting the button beforehand means the press changes no selection, so a handler that
    // wrote only on a change of selection would fail. Segment 3 starts with a light phase of 30,
    // and the 0 expected below shows that the write took place.
    w().rdLightSync()->SetValue(true);
    FormEvent e;
    e.x = 20;
    e.y = 15;
    w().cnvLightSync_MouseDown(w().cnvLightSync(), e);
    EXPECT_EQ(Globals::sess->seg(2)->PhaseLight(), 0);
    EXPECT_EQ(Globals::sess->seg(2)->PhaseSound(), 0);
    EXPECT_EQ(w().txtORL(4)->Text(), "0");
}

TEST_F(EditorActions, NoteChoicePutsItsPitchOnTheClipboardAndPreviews)
{
    UseDistinct();
    w().pupMusicNote()->SetListIndex(9);
    w().segmOctave()->SetSelected(1, true);
    FormEvent e;
    w().pupMusicNote_Change(w().pupMusicNote(), e);
    // Choosing a note puts the bare number on the clipboard, without a record title, so a later
    // paste of segment values refuses it.
    EXPECT_EQ(fw::Clipboard::Text(), "184.96");
    w().bvlSetPitch_MouseEnter(w().bvlSetPitch(), e);
    EXPECT_EQ(w().lblAudioPitch()->Text(), "184.96Hz");
    w().bvlSetPitch_MouseExit(w().bvlSetPitch(), e);
    EXPECT_EQ(w().lblAudioPitch()->Text(), "");
    // Neither choosing nor previewing a note is an edit; the pitch reaches a segment only through
    // the button's action.
    EXPECT_FALSE(Globals::Changed);
}

// ---- group menus ----

TEST_F(EditorActions, MenuItemsActOnTheirOwnGroup)
{
    struct MenuCase { const char* group; const char* item; std::function<void(Values&)> expect; };
    // The menu's Binaural Beats also zeroes value 6, the light depth, which the quick action of
    // the same name keeps.
    const QList<MenuCase> cases = {
        {"grpLightCur", "Alternating", [](Values& v) { v[4] = v[5] = 50; }},
        {"grpLightNext", "Synchronized", [](Values& v) { v[4] = v[5] = 0; }},
        {"grpLightNext", "ganzfeld", [](Values& v) { v[6] = 0; }},   // letter case does not matter
        {"grpLightCur", "Fade Brightness", [](Values& v) { v[8] = 0; }},
        {"grpSoundCur", "Fade Volume", [](Values& v) { v[9] = 0; }},
        {"grpSoundNext", "Swap Channels", [](Values& v) { std::swap(v[2], v[3]); }},
        {"grpSoundCur", "Binaural Beats", [](Values& v) { v[3] = v[1] + v[2]; v[7] = 0; v[6] = 0; }},
        // The Oster pitch is that of the focused field's segment (here the current one, 6 Hz).
        {"grpSoundNext", "Oster Pitch", [](Values& v) { v[2] = v[3] = Globals::OsterCurve(6, 1); }},
    };
    for (const MenuCase& c : cases) {
        const bool next = QString(c.group).endsWith("Next");
        for (bool last : {false, true}) {
            SCOPED_TRACE(std::string(c.group) + " " + c.item + (last ? " last" : ""));
            // The run on the last segment is for the next groups alone. A current group has its
            // target there too, so it has no refusal to check.
            if (last && !next)
                continue;
            UseDistinct(last ? 5 : 3);
            Aim(!next);   // the quick actions aim elsewhere: a menu item ignores that
            // Taken after aiming, so that only the menu item can account for a difference.
            QList<Values> expected = AllValues();
            ChooseMenuItem(c.group, c.item);
            if (last) {
                EXPECT_EQ(AllValues(), expected);
                EXPECT_FALSE(Globals::Changed);
                continue;
            }
            c.expect(expected[next ? 3 : 2]);
            const QList<Values> got = AllValues();
            for (int i = 0; i < 5; ++i)
                for (int k = 0; k < 10; ++k)
                    EXPECT_NEAR(got[i][k], expected[i][k], 1e-9) << "segment " << i + 1 << " value " << k;
            EXPECT_TRUE(Globals::Changed);
            EXPECT_TRUE(w().GridNeedsRefresh);
        }
    }
    // The menu's binaural pair shows the light depth it stores.
    UseDistinct();
    ChooseMenuItem("grpSoundCur", "Binaural Beats");
    EXPECT_EQ(w().txtORL(6)->Text(), "0");
}

// "Oster Pitch" writes the Oster pitch of the segment whose value field has the focus into the
// group whose menu was opened, and nothing while no value field has the focus.
TEST_F(EditorActions, OsterPitchItemTakesThePitchOfTheFocusedField)
{
    struct Case {
        const char* clicked;   // the field the user clicked last
        std::function<fw::Control*(SessionWindow&)> field;
        bool nextGroup;        // the group right-clicked: the next segment's, or the current's
        int target;            // the segment written (0-based), -1 for none
        double frequency;      // the frequency whose Oster pitch is written
    };
    // In the first case the focus is in segment 3 and the menu on the next group, so segment 4
    // receives the pitch for 6 Hz and not for its own 8 Hz. The second is the reverse: segment 3
    // receives the pitch for 8 Hz.
    const Case cases[] = {
        // The current segment's pitch, in the next group; the next segment's, in either.
        {"txtORL(1)", [](SessionWindow& w) { return w.txtORL(1); }, true, 3, 6},
        {"txtORLNext(3)", [](SessionWindow& w) { return w.txtORLNext(3); }, false, 2, 8},
        {"txtORLNext(2)", [](SessionWindow& w) { return w.txtORLNext(2); }, true, 3, 8},
        // A length field is no value field: nothing is written in either group.
        {"txtSegTime(1)", [](SessionWindow& w) { return w.txtSegTime(1); }, false, -1, 0},
        {"txtSegTime(1)", [](SessionWindow& w) { return w.txtSegTime(1); }, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clicked) + (c.nextGroup ? " then the next group" : " then the current group"));
        UseDistinct();   // segment 3 current (6 Hz), segment 4 next (8 Hz)
        // Qt reports keyboard focus only inside the active window, so without this step the click
        // below could leave the field unfocused and the pitch would have no source.
        ASSERT_TRUE(userinput::Activate(w().txtORL(1)->Widget()));
        fw::Control* field = c.field(w());
        userinput::Click(field);
        ASSERT_TRUE(field->HasFocus());
        const QList<Values> before = AllValues();
        fw::Control* group = c.nextGroup ? static_cast<fw::Control*>(w().grpSoundNext())
                                         : static_cast<fw::Control*>(w().grpSoundCur());
        // Goes through the real context menu instead of calling the handler, because opening a
        // menu is just what might disturb the focus the pitch depends on.
        ASSERT_TRUE(userinput::ChooseInContextMenu(group->Widget(), QStringLiteral("Oster Pitch")));
        QList<Values> expected = before;
        // Both pitches get the same value. With a target of -1 the expected values stay as
        // captured, and the loop below then proves that nothing was written.
        if (c.target >= 0)
            expected[c.target][2] = expected[c.target][3] = Globals::OsterCurve(c.frequency, 1);
        const QList<Values> got = AllValues();
        for (int i = 0; i < 5; ++i)
            for (int k = 0; k < 10; ++k)
                EXPECT_NEAR(got[i][k], expected[i][k], 1e-9) << "segment " << i + 1 << " value " << k;
        if (c.target >= 0) {
            const bool next = c.target == 3;
            const double shown = fw::Val((next ? w().txtORLNext(2) : w().txtORL(2))->Text());
            // The field shows a rounded text, so it is compared to within 0.01, while the stored
            // value is held to 1e-9.
            EXPECT_NEAR(shown, Globals::OsterCurve(c.frequency, 1), 0.01);
        }
        EXPECT_EQ(Globals::Changed, c.target >= 0);
        EXPECT_TRUE(w().GridNeedsRefresh);   // set whether or not a pitch was written
    }
}

TEST_F(EditorActions, CopyInOneGroupPasteInAnother)
{
    UseDistinct();
    ChooseMenuItem("grpLightCur", "Copy Light Values");
    // The record is a title followed by frequency, light phase, light depth and brightness. The
    // title is what lets a paste tell light, sound and full records apart.
    EXPECT_EQ(fw::Clipboard::Text(), "Light Values,6.00,30,87,67");
    EXPECT_FALSE(Globals::Changed);   // a copy marks nothing
    ChooseMenuItem("grpLightNext", "Paste Light Values");
    const Segment& four = *Globals::sess->seg(3);
    EXPECT_EQ(four.Frequency(), 6);
    EXPECT_EQ(four.PhaseLight(), 30);
    EXPECT_EQ(four.DepthLight(), 87);
    EXPECT_EQ(four.Brightness(), 67);
    EXPECT_EQ(four.PitchLeft(), 140);   // sound values and time stay
    EXPECT_EQ(four.SegmentTime(), 40);
    // The frequency counts among the light values, so pasting them changes segment 4 from 8 to 6
    // Hz, and its field must follow.
    EXPECT_EQ(w().txtORLNext(1)->Text(), "6.00");
    EXPECT_TRUE(Globals::Changed);

    // A full segment copied in the next light group and pasted in the current sound group.
    UseDistinct();
    ChooseMenuItem("grpLightNext", "Copy Full Segment");
    ChooseMenuItem("grpSoundCur", "Paste Full Segment");
    Values three = ValuesOf(*Globals::sess->seg(2));
    // Expects segment 4's values with segment 3's own time. A full record carries light and sound
    // values alike, so it can pass from a light group to a sound group.
    Values expect = ValuesOf(*Globals::sess->seg(3));
    expect[0] = 30;   // the time stays
    EXPECT_EQ(three, expect);
}

TEST_F(EditorActions, PasteHoldsValuesToTheLimitsTheFieldsShow)
{
    UseDistinct();
    // The nine values after the title start at the frequency, since a record has no time. 70 is
    // held to 65, 700 to 655, -5 to 0 and 150 to 100, and 5.5 becomes 5. The trailing comma leaves
    // the ninth value, the volume, empty: it is stored as 0 but its field stays blank.
    fw::Clipboard::SetText("Full Segment,70,700,-5,5.5,150,20,30,40,");
    ChooseMenuItem("grpLightCur", "Paste Full Segment");
    const Values got = ValuesOf(*Globals::sess->seg(2));
    const Values expect = {30, 65, 655, 0, 5, 100, 20, 30, 40, 0};
    EXPECT_EQ(got, expect);
    EXPECT_EQ(FieldTexts(false), (QStringList{"65", "655", "0", "5", "100", "20", "30", "40", ""}));
}

TEST_F(EditorActions, RefusedPastesWriteNothingAndSaySo)
{
    struct Case { const char* group; const char* item; const char* clip; const char* message; int current; };
    // A record must have the right title and the right number of values: nine numbers and a
    // trailing comma make ten fields, and that is refused. The wording follows the group and the
    // item, so a full segment refused in a light group is reported as missing light values.
    const Case cases[] = {
        {"grpLightCur", "Paste Light Values", "Sound Values,1,2,3,4,5", "Clipboard doesn't contain valid light values.", 3},
        {"grpSoundCur", "Paste Full Segment", "Light Values,1,2,3,4", "Clipboard doesn't contain valid segment values.", 3},
        {"grpSoundNext", "Paste Sound Values", "184.96", "Clipboard doesn't contain valid sound values.", 3},
        {"grpLightCur", "Paste Full Segment", "Full Segment,1,2,3,4,5,6,7,8,9,", "Clipboard doesn't contain valid light values.", 3},
        // On the last segment a valid record is refused because there is no next segment.
        {"grpLightNext", "Paste Light Values", "Light Values,1,2,3,4", "There is no next segment to paste into.", 5},
        {"grpSoundNext", "Paste Full Segment", "Full Segment,1,2,3,4,5,6,7,8,9", "There is no next segment to paste into.", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.item + " " + c.clip);
        UseDistinct(c.current);
        const QList<Values> before = AllValues();
        const QStringList cur = FieldTexts(false), next = FieldTexts(true);
        fw::Clipboard::SetText(c.clip);
        // Without this, a message left by the preceding case could satisfy the check on the last
        // text.
        fw::DialogScript::ClearRecords();
        ChooseMenuItem(c.group, c.item);
        EXPECT_EQ(fw::DialogScript::LastText(), c.message);
        EXPECT_EQ(AllValues(), before);
        EXPECT_EQ(FieldTexts(false), cur);
        EXPECT_EQ(FieldTexts(true), next);
        EXPECT_FALSE(Globals::Changed);
        // A refused paste leaves the grid flag alone, unlike an Oster Pitch item that finds no
        // pitch, which sets it.
        EXPECT_FALSE(w().GridNeedsRefresh);
    }
}

TEST_F(EditorActions, MenusOfferTheirItems)
{
    UseDistinct();
    fw::MenuItem light, sound;
    FormEvent e;
    // The handlers fill whatever item the event carries, so an empty one collects the entries and
    // no menu has to open. The light and sound menus need separate items, or their entries would
    // run together.
    e.menu = &light;
    EXPECT_TRUE(w().grpLightNext_ConstructContextualMenu(w().grpLightNext(), e));
    e.menu = &sound;
    EXPECT_TRUE(w().grpSoundCur_ConstructContextualMenu(w().grpSoundCur(), e));
    auto texts = [](const fw::MenuItem& m) {
        QStringList t;
        for (int i = 0; i < m.Count(); ++i)
            t << m.Item(i)->Text;
        return t;
    };
    // Order and separators are part of the check: "-" stands for a dividing line between copying,
    // pasting and the actions.
    EXPECT_EQ(texts(light), (QStringList{"Copy Full Segment", "Copy Light Values", "-", "Paste Full Segment",
                                         "Paste Light Values", "-", "Synchronized", "Alternating", "-",
                                         "Fade Brightness", "Ganzfeld"}));
    EXPECT_EQ(texts(sound), (QStringList{"Copy Full Segment", "Copy Sound Values", "-", "Paste Full Segment",
                                         "Paste Sound Values", "-", "Oster Pitch", "Binaural Beats", "Fade Volume",
                                         "Swap Channels"}));
}

TEST_F(EditorActions, NextTargetTempoAndDoublingOnTheLastSegmentChangeNothing)
{
    // Far past any tap the window may hold, so that three taps give a tempo whatever it held.
    double now = 1e13;
    // The clock reads the variable by reference, so assigning to it moves the time on without
    // waiting.
    fw::SetMicrosecondsSource([&] { return now; });
    const QList<std::pair<const char*, std::function<void()>>> actions = {
        {"2x", [this] { FormEvent e; w().bvlPitchX81_Action(w().bvlPitchX81(), e); }},
        {"-2x", [this] { FormEvent e; w().bvlPitchX812_Action(w().bvlPitchX812(), e); }},
        {"tap series", [&] {
             FormEvent e;
             // Taps in milliseconds, turned into the clock's microseconds. The gaps are 480 and
             // 495 ms, uneven but close enough to count as one steady series.
             for (double ms : {0.0, 480.0, 975.0}) {
                 now = 1e13 + ms * 1000;
                 w().bvlTapTempo_Action(w().bvlTapTempo(), e);
             }
         }},
        {"tempo up", [this] { FormEvent e; w().UpDownArrows1_Up(w().UpDownArrows1(), e); }},
        {"tempo down", [this] { FormEvent e; w().UpDownArrows1_Down(w().UpDownArrows1(), e); }},
    };
    for (const auto& [name, run] : actions) {
        SCOPED_TRACE(name);
        UseDistinct(5);
        Aim(true);
        const QList<Values> values = AllValues();
        const QStringList current = FieldTexts(false), next = FieldTexts(true);
        // Doubling tints the field it changes, so the colour is compared too: a tint without a new
        // text would still be a change.
        const QColor nextColour = w().txtORLNext(1)->BackColor();
        // The values, both columns of fields and the edit marks must all come out as captured,
        // since the aim is at a segment that does not exist.
        run();
        EXPECT_EQ(AllValues(), values);
        EXPECT_EQ(FieldTexts(false), current);
        EXPECT_EQ(FieldTexts(true), next);
        EXPECT_EQ(w().txtORLNext(1)->BackColor(), nextColour);
        EXPECT_FALSE(Globals::Changed);
        EXPECT_TRUE(Globals::sess->isDefault);
    }
}
