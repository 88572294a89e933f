// The Wizard page's entry fields and fade times on the real main window, typed into as a
// user types: the filter, the caps, the suggestion and its guard, the light range, the
// "Single Frequency" mirror, the sound floor, the hint, and code writes held to the caps.
#include "../NavigationFixture.h"

#include "codecs/WizardPreset.h"
#include "framework_core/Timer.h"
#include "mainwindow/wizard/WizardChecks.h"

#include "WizardSessionTypeRows.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

class WizardFields : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        UseSession(5);
        set("mnuWzSessType", kCustom, "ListIndex");
        units(wizardpanel::kMinutes);
        for (const char* c : {"txtWzSessLen", "txtWzSegLen", "txtWzFreqHi", "txtWzFreqLo",
                              "txtWzSndFreqHi", "txtWzSndFreqLo"})
            set(c, true, "Enabled");
        for (const char* c : {"txtWzFadeInTime", "txtWzFadeOuttime"})
            w().SetText(c, "30");
        for (const char* c : {"txtWzSessLen", "txtWzSegLen", "txtWzFreq", "txtWzFreqHi",
                              "txtWzFreqLo", "txtWzSndFreq", "txtWzSndFreqHi", "txtWzSndFreqLo"})
            w().SetText(c, "");
        w().ToolbarMsg.clear();
        stopTimers();
        fw::DialogScript::ClearRecords();
    }
    void TearDown() override
    {
        stopTimers();
        NavigationTest::TearDown();
    }
    void stopTimers()
    {
        for (fw::Timer* t : {w().WzFreqTimer(), w().WzSndTimer(), w().ToolbarTimer()})
            t->SetMode(fw::Timer::ModeOff);
    }
    // Sets the unit from code; the length fields stay open for typing (frozen closes them).
    void units(int unit)
    {
        w().SetWizardUnits(unit);
        set("txtWzSessLen", true, "Enabled");
        set("txtWzSegLen", true, "Enabled");
    }
    void set(const char* c, const QVariant& v, const char* p = "Value")
    {
        w().SetControlProperty(QString::fromLatin1(c), -1, QString::fromLatin1(p), v);
    }
    QVariant get(const char* c, const char* p = "Value")
    {
        return w().ControlProperty(QString::fromLatin1(c), -1, QString::fromLatin1(p));
    }
    QString text(const char* c) { return w().Text(QString::fromLatin1(c)); }
    fw::TextField* field(const char* c)
    {
        return dynamic_cast<fw::TextField*>(w().ControlByName(QString::fromLatin1(c)));
    }

    // Focuses the field with its text selected, as a click and a select-all leave it.
    void focus(const char* c)
    {
        w().TabPanel1()->SetValue(1);   // the Wizard page
        QWidget* top = static_cast<QWidget*>(&w());
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        fw::TextField* f = field(c);
        ASSERT_TRUE(f) << c;
        f->SetFocus();
        QApplication::processEvents();
        ASSERT_TRUE(f->HasFocus()) << c << " visible " << f->Widget()->isVisible() << " enabled "
                                   << f->Widget()->isEnabled() << " page " << w().TabPanel1()->Value()
                                   << " focus " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        f->LineEdit()->selectAll();
    }
    // Types keys over the field's selected text, each pressed and released through the field.
    void type(const char* c, const QString& keys)
    {
        focus(c);
        for (QChar k : keys)
            QTest::keyClick(field(c)->LineEdit(), k.toLatin1());
    }
    void backspaceAll(const char* c)
    {
        focus(c);
        QTest::keyClick(field(c)->LineEdit(), Qt::Key_Backspace);
    }
    void leave(const char* c)
    {
        ASSERT_TRUE(field(c)->HasFocus());
        field("txtWzFadeInTime")->SetFocus();
        QApplication::processEvents();
        ASSERT_FALSE(field(c)->HasFocus());
    }
    FormEvent ev;
};

} // namespace

TEST_F(WizardFields, FilterAndCapsPerUnit)
{
    const struct {
        int unit;
        const char* field;
        const char *keys, *left;
    } rows[] = {
        {wizardpanel::kMinutes, "txtWzFreqHi", "1a -,2", "12"},
        {wizardpanel::kMinutes, "txtWzSndFreqLo", "12.3.4!", "12.3.4!"},
        {wizardpanel::kMinutes, "txtWzFreqHi", "70", "65"},
        {wizardpanel::kMinutes, "txtWzFreqLo", "65", "65"},
        {wizardpanel::kMinutes, "txtWzSndFreqHi", "700", "655"},
        {wizardpanel::kMinutes, "txtWzSndFreqLo", "655", "655"},
        {wizardpanel::kMinutes, "txtWzSessLen", "700", "600"},
        {wizardpanel::kFrozen, "txtWzSessLen", "601", "600"},
        {wizardpanel::kSeconds, "txtWzSessLen", "40000", "36000"},
        {wizardpanel::kSeconds, "txtWzSessLen", "600", "600"},
    };
    for (const auto& r : rows) {
        units(r.unit);
        w().SetText("txtWzFreqHi", "65");   // the low field's bound
        type(r.field, QString::fromLatin1(r.keys));
        EXPECT_EQ(text(r.field), r.left) << r.field << " " << r.keys << " unit " << r.unit;
        EXPECT_EQ(field(r.field)->Format(), "0.00") << r.field;
    }
    // The segment length's cap, with a session length present.
    units(wizardpanel::kMinutes);
    w().SetText("txtWzSessLen", "20");
    type("txtWzSegLen", "601");
    EXPECT_EQ(text("txtWzSegLen"), "600");
    // The primary light field holds its cap already on a change from code.
    w().SetText("txtWzFreq", "70");
    EXPECT_EQ(text("txtWzFreq"), "65");
}

TEST_F(WizardFields, SessionLengthSuggestsTheSegmentLengthAndGuardsIt)
{
    const struct {
        int unit;
        const char *keys, *segLen;
    } rows[] = {{wizardpanel::kMinutes, "20", "114"}, {wizardpanel::kMinutes, "90", "270"}, {wizardpanel::kMinutes, "0.5", "-3"},
                {wizardpanel::kSeconds, "600", "54"}, {wizardpanel::kSeconds, "12000", "240"},
                // past the segment field's own cap: Generate splits what is longer
                {wizardpanel::kSeconds, "9999", "993.9"}, {wizardpanel::kMinutes, "300", "900"}};
    for (const auto& r : rows) {
        units(r.unit);
        type("txtWzSessLen", QString::fromLatin1(r.keys));
        EXPECT_EQ(text("txtWzSegLen"), r.segLen) << r.keys << " unit " << r.unit;
    }
    // A typed segment length stands until the session length changes again.
    type("txtWzSegLen", "45");
    EXPECT_EQ(text("txtWzSegLen"), "45");

    // Emptying the session length empties the segment length; then nothing holds there.
    backspaceAll("txtWzSessLen");
    EXPECT_EQ(text("txtWzSessLen"), "");
    EXPECT_EQ(text("txtWzSegLen"), "");
    type("txtWzSegLen", "45");
    EXPECT_EQ(text("txtWzSegLen"), "");
    set("mnuWzSessType", kSingleFrequency, "ListIndex");   // writes 600 into the segment length
    EXPECT_EQ(text("txtWzSegLen"), "");
    set("mnuWzSessType", kCustom, "ListIndex");

    // The display format's "0.00" counts as no session length and is emptied.
    units(wizardpanel::kMinutes);
    type("txtWzSessLen", "0.00");
    EXPECT_EQ(text("txtWzSessLen"), "");
    EXPECT_EQ(text("txtWzSegLen"), "");
}

TEST_F(WizardFields, FadeTimesSuggestTheSegmentLength)
{
    // Without a session length a fade time suggests nothing.
    w().SetText("txtWzSegLen", "");
    type("txtWzFadeInTime", "10");
    EXPECT_EQ(text("txtWzSegLen"), "");

    w().SetText("txtWzSessLen", "30");
    type("txtWzSegLen", "99");
    type("txtWzFadeInTime", "4");
    EXPECT_EQ(text("txtWzSegLen"), "176.6");
    type("txtWzFadeInTime", "45");
    EXPECT_EQ(text("txtWzSegLen"), "172.5");
    type("txtWzFadeOuttime", "xyz");   // letters count as 0
    EXPECT_EQ(text("txtWzSegLen"), "175.5");

    // An hour or more leaves the fades out of the suggestion.
    w().SetText("txtWzSessLen", "60");
    type("txtWzSegLen", "99");
    type("txtWzFadeInTime", "5");
    EXPECT_EQ(text("txtWzSegLen"), "180");
    // Frozen reads the length as minutes.
    w().SetText("txtWzSessLen", "30");
    units(wizardpanel::kFrozen);
    w().SetText("txtWzFadeOuttime", "30");
    EXPECT_EQ(text("txtWzSegLen"), "176.5");
}

TEST_F(WizardFields, LowLightNeverAboveTheHigh)
{
    w().SetText("txtWzFreqHi", "12.00");
    type("txtWzFreqLo", "15");
    EXPECT_EQ(text("txtWzFreqLo"), "12");
    w().SetText("txtWzFreqHi", "");
    type("txtWzFreqLo", "3");
    EXPECT_EQ(text("txtWzFreqLo"), "0");
    // The sound fields have no such rule.
    w().SetText("txtWzSndFreqHi", "100");
    type("txtWzSndFreqLo", "150");
    EXPECT_EQ(text("txtWzSndFreqLo"), "150");
}

TEST_F(WizardFields, SingleFrequencyMirrorsTheCodeWrittenPrimaryOnly)
{
    set("mnuWzSessType", kSingleFrequency, "ListIndex");
    w().SetText("txtWzFreq", "10");
    EXPECT_EQ(text("txtWzFreqHi"), "10");
    EXPECT_EQ(text("txtWzFreqLo"), "10");

    type("txtWzFreq", "12");
    EXPECT_EQ(text("txtWzFreqHi"), "");
    EXPECT_EQ(text("txtWzFreqLo"), "");
    EXPECT_EQ(w().WzFreqTimer()->Mode(), fw::Timer::ModeSingle);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text("txtWzFreqHi").isEmpty(); }, 3000));
    EXPECT_FALSE(text("txtWzFreqLo").isEmpty());
    set("mnuWzSessType", kCustom, "ListIndex");

    // Under "Custom" a code write leaves the range alone.
    w().SetText("txtWzFreqHi", "20");
    w().SetText("txtWzFreq", "11");
    EXPECT_EQ(text("txtWzFreqHi"), "20");
}

TEST_F(WizardFields, SoundPrimaryTakesItsFloorWhenTheFieldIsLeft)
{
    // Each key's release holds the cap only and empties the range for the follow timer; the
    // 40 Hz floor waits until the field is left, which raises a lower value (an empty text
    // too) to "40" and fills the range around it as the timer does.
    const struct {
        const char* before;
        Qt::Key key;
        const char* typed;   // the text at the key's release
        const char* left;    // after leaving the field
    } rows[] = {
        {"", Qt::Key_1, "1", "40"},            {"", Qt::Key_7, "7", "40"},
        {"180", Qt::Key_Backspace, "", "40"}, {"39.9", Qt::Key_Right, "39.9", "40"},
        {"40", Qt::Key_Right, "40", "40"},    {"150", Qt::Key_Right, "150", "150"},
        {"", Qt::Key_9, "9", "40"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.before + std::string(" ") + std::to_string(int(r.key)));
        w().SetText("txtWzSndFreq", r.before);
        w().SetText("txtWzSndFreqHi", "300");
        w().SetText("txtWzSndFreqLo", "100");
        stopTimers();
        focus("txtWzSndFreq");   // the text selected: a digit or Backspace replaces it
        QTest::keyClick(field("txtWzSndFreq")->LineEdit(), r.key);
        EXPECT_EQ(text("txtWzSndFreq"), r.typed);
        EXPECT_EQ(text("txtWzSndFreqHi"), "");
        EXPECT_EQ(text("txtWzSndFreqLo"), "");
        EXPECT_EQ(w().WzSndTimer()->Mode(), fw::Timer::ModeSingle);
        stopTimers();
        leave("txtWzSndFreq");
        EXPECT_EQ(text("txtWzSndFreq"), r.left);
        if (QLatin1String(r.left) != QLatin1String(r.typed)) {
            EXPECT_LE(fw::Val(text("txtWzSndFreqLo")), 40);
            EXPECT_GE(fw::Val(text("txtWzSndFreqHi")), 40);
            EXPECT_FALSE(text("txtWzSndFreqHi").isEmpty());
        }
    }

    // 180 typed digit by digit stays 180, and so does 399; 700 is held to the cap at once.
    for (const char* typed : {"180", "399", "100"}) {
        w().SetText("txtWzSndFreq", "");
        focus("txtWzSndFreq");
        QTest::keyClicks(field("txtWzSndFreq")->LineEdit(), QString::fromLatin1(typed));
        EXPECT_EQ(text("txtWzSndFreq"), typed);
        leave("txtWzSndFreq");
        EXPECT_EQ(text("txtWzSndFreq"), typed);
    }
    w().SetText("txtWzSndFreq", "");
    focus("txtWzSndFreq");
    QTest::keyClicks(field("txtWzSndFreq")->LineEdit(), QStringLiteral("700"));
    EXPECT_EQ(text("txtWzSndFreq"), "655");
    leave("txtWzSndFreq");
    EXPECT_EQ(text("txtWzSndFreq"), "655");

    // Passing through the field without a key leaves its text.
    w().SetText("txtWzSndFreq", "");
    focus("txtWzSndFreq");
    leave("txtWzSndFreq");
    EXPECT_EQ(text("txtWzSndFreq"), "");
}

TEST_F(WizardFields, SegmentCountHintAndToolTip)
{
    const struct {
        int unit;
        const char *sessLen, *segLen;
        const char* enter;   // the field the pointer enters
        const char* count;
        const char* tip;
    } rows[] = {
        {wizardpanel::kMinutes, "20", "114", "txtWzSessLen", "11", "Duration from 1 to 10 minutes."},
        {wizardpanel::kSeconds, "600", "54", "txtWzSegLen", "12", "Duration from 60 to 600.00 seconds"},
        {wizardpanel::kFrozen, "20", "", "txtWzSessLen", "1", "Duration from 60 to 600.00 seconds"},
    };
    for (const auto& r : rows) {
        units(wizardpanel::kMinutes);
        w().SetText("txtWzSessLen", r.sessLen);
        w().SetText("txtWzSegLen", r.segLen);
        units(r.unit);
        fw::Control* c = w().ControlByName(r.enter);
        const bool sess = QLatin1String(r.enter) == QLatin1String("txtWzSessLen");
        w().ToolbarTimer()->SetMode(fw::Timer::ModeOff);
        sess ? w().txtWzSessLen_MouseEnter(c, ev) : w().txtWzSegLen_MouseEnter(c, ev);
        EXPECT_EQ(w().ToolbarMsg, QString("Current time settings will produce %1 or more segments.").arg(r.count));
        EXPECT_EQ(w().ToolbarTimer()->Mode(), fw::Timer::ModeSingle);
        EXPECT_EQ(c->MouseCursor(), fw::Cursor::IBeam);
        if (sess) {
            EXPECT_EQ(w().txtWzSessLen()->HelpTag(), r.tip);
        }
        sess ? w().txtWzSessLen_MouseExit(c, ev) : w().txtWzSegLen_MouseExit(c, ev);
        EXPECT_EQ(w().ToolbarMsg, "");
        EXPECT_EQ(c->MouseCursor(), fw::Cursor::Standard);
    }

    // A locked row: no hint is set or cleared, the tool tip still follows the unit.
    units(wizardpanel::kMinutes);
    w().SetText("txtWzSessLen", "20");
    w().ToolbarMsg = "kept";
    w().ToolbarTimer()->SetMode(fw::Timer::ModeOff);
    Globals::lstParamsChkd = {1};
    w().txtWzSessLen()->SetHelpTag("old");
    w().txtWzSessLen_MouseEnter(w().txtWzSessLen(), ev);
    EXPECT_EQ(w().ToolbarMsg, "kept");
    EXPECT_EQ(w().txtWzSessLen()->HelpTag(), "Duration from 1 to 10 minutes.");
    w().txtWzSessLen_MouseExit(w().txtWzSessLen(), ev);
    EXPECT_EQ(w().ToolbarMsg, "kept");
    EXPECT_EQ(w().ToolbarTimer()->Mode(), fw::Timer::ModeOff);
}

// Code that writes the frequency fields or the segment length holds them to their caps.
TEST_F(WizardFields, PresetValuesAreHeldToTheFieldsCaps)
{
    WizardPreset p;
    p.sectionLength = "20";
    p.sectionUnits = 0;
    p.segmentLength = "900";
    p.primaryLight = "70";
    p.highLight = "80";
    p.lowLight = "70";
    p.primarySound = "700";
    p.highSound = "800";
    p.lowSound = "900";
    p.fadeInTime = "30";
    p.fadeOutTime = "30";
    QTemporaryDir dir;
    const QString path = dir.filePath("over.orp");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(wizardpreset::Document(p).ToString().toUtf8());
    out.close();
    fw::DialogScript::PushPath(path);
    w().btnLoadWzPreset_Action(w().btnLoadWzPreset(), ev);
    EXPECT_EQ(text("txtWzSegLen"), "600");
    EXPECT_EQ((QStringList{text("txtWzFreq"), text("txtWzFreqHi"), text("txtWzFreqLo")}),
              (QStringList{"65", "65", "65"}));
    EXPECT_EQ((QStringList{text("txtWzSndFreq"), text("txtWzSndFreqHi"), text("txtWzSndFreqLo")}),
              (QStringList{"655", "655", "655"}));
}
