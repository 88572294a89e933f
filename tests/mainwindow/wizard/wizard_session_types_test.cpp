// The session types, the sound type and the mood slider on the real main window.
#include "../NavigationFixture.h"
#include "WizardSessionTypeRows.h"

namespace {

// Each test starts from "Custom", in minutes, with the pointer off the mood slider. The pointer
// matters because a slider change writes the light fields between sldMood_MouseEnter and
// sldMood_MouseExit and leaves them alone otherwise.
class WizardSessionTypes : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        pointerOverMood(false);
        choose(kCustom);
        w().SetWizardUnits(0);
        // Choosing "Custom" is not relied on for these three controls, so they are enabled by
        // hand.
        for (const char* c : {"txtWzSessLen", "txtWzSegLen", "chkWzVary"})
            set(c, true, "Enabled");
    }
    void TearDown() override
    {
        // The pointer state is reset while the window can still be used, so it comes before the
        // base class tears down.
        pointerOverMood(false);
        NavigationTest::TearDown();
    }
    // The state is changed through the slider's own enter and exit handlers, the same route a real
    // pointer takes.
    void pointerOverMood(bool over)
    {
        FormEvent ev;
        if (over)
            w().sldMood_MouseEnter(w().sldMood(), ev);
        else
            w().sldMood_MouseExit(w().sldMood(), ev);
    }
    // The value comes before the property name so that the common "Value" can be left out; other
    // properties are named, as in set(c, true, "Enabled").
    void set(const char* c, const QVariant& v, const char* p = "Value")
    {
        w().SetControlProperty(QString::fromLatin1(c), -1, QString::fromLatin1(p), v);
    }
    QVariant get(const char* c, const char* p = "Value")
    {
        return w().ControlProperty(QString::fromLatin1(c), -1, QString::fromLatin1(p));
    }
    QString text(const char* c) { return w().Text(QString::fromLatin1(c)); }
    void choose(int row) { set("mnuWzSessType", row, "ListIndex"); }
    // The order is primary, high, low for light, then the same for sound. Callers depend on it:
    // mid(0, 3) is the light part and mid(1, 2) the light range.
    QStringList lightAndSound()
    {
        QStringList t;
        for (const char* c : {"txtWzFreq", "txtWzFreqHi", "txtWzFreqLo", "txtWzSndFreq",
                              "txtWzSndFreqHi", "txtWzSndFreqLo"})
            t << text(c);
        return t;
    }
    // The two primary fields are left out, since these six are the controls that Single Frequency
    // switches off. The list must stay as long as allOn.
    QList<bool> rangesEnabled()
    {
        QList<bool> on;
        for (const char* c : {"txtWzFreqHi", "txtWzFreqLo", "txtWzSndFreqHi", "txtWzSndFreqLo",
                              "sldWzPrimaryLikely", "sldWzPrimarySndLikely"})
            on << get(c, "Enabled").toBool();
        return on;
    }
    const QList<bool> allOn{true, true, true, true, true, true};
};

TEST_F(WizardSessionTypes, OpeningState)
{
    // A window of its own is used because SetUp has already chosen a type and units on the shared
    // one. The mood label is still empty here, as nothing has moved the slider.
    NavWindow fresh;
    fresh.RaiseOpen();
    EXPECT_EQ(fresh.Text("mnuWzSessType"), "Custom");
    EXPECT_EQ(fresh.Text("mnuWzSndType"), "Isochronic");
    EXPECT_EQ(fresh.ControlProperty("lblMood", -1, "Text").toString(), QString());
    for (const char* c : {"txtWzFreqHi", "txtWzFreqLo", "sldWzPrimaryLikely"})
        EXPECT_TRUE(fresh.ControlProperty(c, -1, "Enabled").toBool()) << c;
}

// Every named type from the popup, each after "Custom" so the popup really changes; the
// pointer rests over the mood slider throughout, which must not rewrite the light fields.
TEST_F(WizardSessionTypes, NamedTypesWriteTheirValues)
{
    // The fields follow the order of lightAndSound(). The mood is given separately because it is
    // not always what the follow timer would derive: row 2 puts 7.83 at mood 8, while
    // WzFreqTimer_Action takes 7.83 to 7.
    const struct {
        int row;
        int mood;
        QStringList fields;
        int sndType;
        const char* word;
    } rows[] = {
        {1, 13, {"10", "13", "8", "180", "360", "90"}, 0, "Relaxed"},
        {2, 8, {"7.83", "10", "6", "110", "220", "110"}, 0, "Meditating"},
        {3, 13, {"13", "16", "8", "180", "360", "90"}, 0, "Relaxed"},
        {4, 23, {"23", "23", "6", "220", "440", "110"}, 0, "Busy"},
        {5, 3, {"3", "6", "3", "110", "220", "55"}, 0, "Drowsy"},
        // held to the sound fields' cap of 655
        {6, 18, {"18", "20", "12", "400", "655", "200"}, 0, "Attentive"},
        {7, 8, {"8", "30", "4", "180", "360", "90"}, 2, "Meditating"},
        {10, 10, {"10", "13", "8", "180", "360", "90"}, 0, "Relaxed"},
        {11, 20, {"20", "30", "13", "180", "360", "90"}, 0, "Busy"},
        {12, 3, {"3", "4", "0.5", "180", "360", "90"}, 0, "Drowsy"},
        {13, 6, {"6", "8", "4", "180", "360", "90"}, 0, "Deep Trance"},
        {14, 30, {"30", "40", "24", "180", "360", "90"}, 0, "Activated"},
    };
    // With the pointer here, a slider move to 13 would normally write 13, 15 and 11. Row 1 sets
    // mood 13 yet must end with 10, 13 and 8, so the type's own values have to win.
    pointerOverMood(true);
    for (const auto& r : rows) {
        // Each round first spoils what the type must restore: sound type 1, which no row expects,
        // and two disabled range controls. A value left over from the round before would therefore
        // be noticed.
        choose(kCustom);
        set("mnuWzSndType", 1, "ListIndex");
        for (const char* c : {"sldWzPrimaryLikely", "txtWzSndFreqLo"})
            set(c, false, "Enabled");
        choose(r.row);
        const QString type = text("mnuWzSessType");
        EXPECT_EQ(lightAndSound(), r.fields) << type.toStdString();
        EXPECT_EQ(get("sldMood").toInt(), r.mood) << type.toStdString();
        EXPECT_EQ(get("lblMood", "Text").toString(), r.word) << type.toStdString();
        EXPECT_EQ(get("mnuWzSndType", "ListIndex").toInt(), r.sndType) << type.toStdString();
        EXPECT_EQ(rangesEnabled(), allOn) << type.toStdString();
    }
}

TEST_F(WizardSessionTypes, SingleFrequencyAndBackToCustom)
{
    UseSession(5);
    // In the second row 600 seconds become 10 minutes, and the segment length of 600 is that
    // session in seconds. The first row's 20 minutes would make 1200, but the segment field holds
    // at most 600.
    const struct {
        int unit;
        const char *sessLen, *segLenBefore;
        const char *sessLenAfter, *segLenAfter;
    } rows[] = {
        {0, "20", "30", "20", "600"},
        {1, "600", "30", "10", "600"},   // seconds to minutes converts
        {2, "7", "30", "7", "30"},       // frozen: segment length kept, unit ends on minutes
    };
    for (const auto& r : rows) {
        choose(kCustom);
        // The lengths are typed while the page is on minutes and the row's unit is set afterwards,
        // so every row starts from the same state and just the last switch differs.
        w().SetWizardUnits(0);
        w().SetText("txtWzSessLen", r.sessLen);
        w().SetText("txtWzSegLen", r.segLenBefore);
        w().SetWizardUnits(r.unit);
        set("mnuWzSndType", 2, "ListIndex");
        w().SetText("txtWzFreq", "9");
        choose(kSingleFrequency);
        EXPECT_EQ(text("txtWzSegLen"), r.segLenAfter) << r.unit;
        EXPECT_EQ(text("txtWzSessLen"), r.sessLenAfter) << r.unit;
        EXPECT_EQ(get("bvlTimeSel", "MenuValue").toInt(), 0) << r.unit;
        EXPECT_EQ(get("bvlTimeSel", "Caption").toString(), "mins") << r.unit;
        EXPECT_TRUE(get("txtWzSegLen", "Enabled").toBool()) << r.unit;
        EXPECT_EQ(get("mnuWzSndType", "ListIndex").toInt(), 0) << r.unit;
        // The primary light keeps its 9 and the four range fields become 0. The primary sound is
        // filled in from the page itself, so this line sets no demand on its value.
        EXPECT_EQ(lightAndSound(), (QStringList{"9", "0", "0", text("txtWzSndFreq"), "0", "0"}));
        EXPECT_EQ(rangesEnabled(), (QList<bool>{false, false, false, false, false, false}));
    }
    set("mnuWzSndType", 1, "ListIndex");
    choose(kCustom);
    EXPECT_EQ(rangesEnabled(), allOn);
    // Going back to "Custom" enables the range controls again but does not refill them: the zeros
    // from Single Frequency stay.
    EXPECT_EQ(lightAndSound().mid(1, 2), (QStringList{"0", "0"}));
    EXPECT_EQ(get("mnuWzSndType", "ListIndex").toInt(), 1);   // Custom leaves the sound type
}

TEST_F(WizardSessionTypes, MoodSliderWritesTheLightFieldsOnlyWhenTheUserMovesIt)
{
    w().SetText("txtWzFreq", "7.83");
    w().SetText("txtWzFreqHi", "9.83");
    w().SetText("txtWzFreqLo", "5.83");
    set("sldMood", 20);   // pointer elsewhere: the label follows, the fields stay
    EXPECT_EQ(get("lblMood", "Text").toString(), "Busy");
    EXPECT_EQ(lightAndSound().mid(0, 3), (QStringList{"7.83", "9.83", "5.83"}));

    pointerOverMood(true);
    // The range is the value plus and minus 2, but an end that gets too far out falls back to the
    // value itself: 38 gives a high of 38, and 2 gives a low of 2.
    const struct {
        int v;
        QStringList fields;
        const char* word;
    } rows[] = {{13, {"13", "15", "11"}, "Relaxed"},
                {38, {"38", "38", "36"}, "Supercharged"},
                {2, {"2", "4", "2"}, "Asleep"}};
    for (const auto& r : rows) {
        w().sldMood()->SetValue(r.v);
        EXPECT_EQ(lightAndSound().mid(0, 3), r.fields) << r.v;
        EXPECT_EQ(get("lblMood", "Text").toString(), r.word) << r.v;
    }
    pointerOverMood(false);
    // The fields still hold the result for 2; following the slider to 5 would have changed them.
    w().sldMood()->SetValue(5);
    EXPECT_EQ(lightAndSound().mid(0, 3), (QStringList{"2", "4", "2"}));   // pointer gone

    // A value outside the slider's range is held to it.
    set("sldMood", 65);
    EXPECT_EQ(get("sldMood").toInt(), 40);
}

TEST_F(WizardSessionTypes, HelpTextsAndCursors)
{
    // The help window has to be open before the pointer enters a control, so that the texts arrive
    // in the help list.
    OpenHelp();
    FormEvent ev;
    // The lambdas hold ev and the test by reference, so the table must not outlive this function.
    const struct {
        fw::Control* control;
        std::function<void()> enter, exit;
        fw::Cursor cursor;
        QString text;
    } rows[] = {
        {w().mnuWzSessType(), [&] { w().Hover_MouseEnter(w().mnuWzSessType(), ev); },
         [&] { w().Hover_MouseExit(w().mnuWzSessType(), ev); }, fw::Cursor::Finger,
         "Select preconfigured session starting points for specific purposes. A set of useful values are entered in the text field."},
        {w().mnuWzSndType(), [&] { w().Hover_MouseEnter(w().mnuWzSndType(), ev); },
         [&] { w().Hover_MouseExit(w().mnuWzSndType(), ev); }, fw::Cursor::Finger,
         "Choose the sound simulation type. Choices are binaural, isochronic or mixed."},
        {w().sldWzPrimaryLikely(),
         [&] { w().Hover_MouseEnter(w().sldWzPrimaryLikely(), ev); },
         [&] { w().Hover_MouseExit(w().sldWzPrimaryLikely(), ev); },
         fw::Cursor::ResizeLeftRight,
         "Sets the probability that the Primary Frequency will appear in Wizard output. The higher the slider value to the right the more that the Primary Frequency will appear."},
        {w().sldWzPrimarySndLikely(),
         [&] { w().Hover_MouseEnter(w().sldWzPrimarySndLikely(), ev); },
         [&] { w().Hover_MouseExit(w().sldWzPrimarySndLikely(), ev); },
         fw::Cursor::ResizeLeftRight,
         "Sets the probability that the Primary Sound Frequency will appear in Wizard output. The higher the slider value to the right the more that the Primary Sound Frequency will appear."},
    };
    for (const auto& r : rows) {
        // Clearing first lets the comparison with a one-entry list prove that entering sends its
        // text exactly once.
        help.clear();
        r.enter();
        EXPECT_EQ(help, QStringList{r.text});
        EXPECT_EQ(r.control->MouseCursor(), r.cursor);
        r.exit();
        EXPECT_EQ(r.control->MouseCursor(), fw::Cursor::Standard);
        // Leaving restores the cursor but neither adds to the help list nor empties it.
        EXPECT_EQ(help, QStringList{r.text});
    }
    help.clear();
    // The mood slider sends help but leaves the cursor alone, so the cursor is compared with its
    // earlier value and not with a fixed shape.
    const fw::Cursor before = w().sldMood()->MouseCursor();
    w().sldMood_MouseEnter(w().sldMood(), ev);
    EXPECT_EQ(help, QStringList{"Sets frequencies by keywords describing approximate responses in terms of mood."});
    EXPECT_EQ(w().sldMood()->MouseCursor(), before);
    // Entering also let the slider write the light fields, so the exit is needed to end that
    // state.
    w().sldMood_MouseExit(w().sldMood(), ev);
}

} // namespace

namespace {

TEST_F(WizardSessionTypes, FollowTimersFillTheRanges)
{
    // The timer handlers are called directly, so the test waits for no clock. High and low are
    // emptied before each call, so whatever they hold afterwards came from the handler.
    FormEvent ev;
    pointerOverMood(true);   // the pointer resting over the slider changes nothing
    w().SetText("txtWzFreq", "7.83");
    w().SetText("txtWzFreqHi", "");
    w().SetText("txtWzFreqLo", "");
    w().WzFreqTimer_Action(nullptr, ev);
    EXPECT_EQ(lightAndSound().mid(0, 3), (QStringList{"7.83", "9.83", "5.83"}));
    // 7.83 is cut to 7, not rounded to 8, which is why the word is "Deep Trance" and not
    // "Meditating".
    EXPECT_EQ(get("sldMood").toInt(), 7);
    EXPECT_EQ(get("lblMood", "Text").toString(), "Deep Trance");

    w().SetText("txtWzFreq", "65");
    w().SetText("txtWzFreqHi", "");
    w().SetText("txtWzFreqLo", "");
    w().WzFreqTimer_Action(nullptr, ev);
    // 65 plus 2 would be 67, above the light fields' cap, so the high stays at 65 while the low is
    // 63. The slider ends earlier, at 40.
    EXPECT_EQ(lightAndSound().mid(0, 3), (QStringList{"65", "65", "63"}));   // held to 65
    EXPECT_EQ(get("sldMood").toInt(), 40);

    // The sound range is normally the primary plus and minus 10, so 180 gives 190 and 170. A
    // primary of 20 gets 50 and 30 instead, and at 655 the high is held to the cap.
    const struct {
        const char *primary, *high, *low;
    } sound[] = {{"180", "190", "170"}, {"20", "50", "30"}, {"655", "655", "645"}};
    for (const auto& r : sound) {
        w().SetText("txtWzSndFreq", r.primary);
        w().SetText("txtWzSndFreqHi", "");
        w().SetText("txtWzSndFreqLo", "");
        w().WzSndTimer_Action(nullptr, ev);
        EXPECT_EQ(text("txtWzSndFreqHi"), r.high) << r.primary;
        EXPECT_EQ(text("txtWzSndFreqLo"), r.low) << r.primary;
    }
    EXPECT_EQ(get("sldMood").toInt(), 40);   // the sound follow has no slider
}

} // namespace
