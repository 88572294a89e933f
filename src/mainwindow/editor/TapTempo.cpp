// Tap tempo: three taps on "Tap" give a tempo whose frequency (bpm / 30) goes into the
// frequency field, tinted until Return; the arrows step the tempo by one beat per minute.
// The click track behind "Play" needs the sound output, which is not available yet.
#include "mainwindow/editor/EditorRules.h"
#include "mainwindow/editor/EditorSupport.h"
#include "mainwindow/navigation/NavigationTexts.h"

#include "platform/framework/core/Dialogs.h"
#include "platform/framework/core/System.h"
#include "platform/framework/core/Text.h"
#include "platform/kits/TheBigUndo.h"

namespace {

const QColor kPendingColour(252, 252, 225);
const QString kTapStatus = QStringLiteral("Frequency of segment set by tapping. You must press enter/return to change.");

// The frequency field the tempo goes to; nullptr when it addresses a following segment that
// does not exist.
ValueField* TempoField(SessionWindow& w)
{
    const bool next = !w.curSegValSel;
    if (next && !editor::HasNextSegment())
        return nullptr;
    return editor::GroupField(w, next, 1);
}

void ShowTempoCaption(SessionWindow& w, double tempo)
{
    if (fw::BevelButton* tap = w.bvlTapTempo())
        tap->SetCaption(editor::TempoText(tempo));
}

} // namespace

bool SessionWindow::bvlTapTempo_Action(fw::Control*, FormEvent&)
{
    editor::TapSeries series;
    series.taps = muSecs3 != 0 ? 0 : muSecs2 != 0 ? 2 : muSecs1 != 0 ? 1 : 0;
    series.t1 = muSecs1;
    series.t2 = muSecs2;
    const std::optional<editor::TapResult> result = editor::Tap(series, fw::Microseconds() / 1000);
    // The window keeps a series in its tap times, 0 meaning not tapped; a tap at the clock's
    // very start is kept as the smallest time above 0 so that it still counts.
    muSecs1 = series.taps >= 1 ? (series.t1 != 0 ? series.t1 : 1e-9) : 0;
    muSecs2 = series.taps >= 2 ? (series.t2 != 0 ? series.t2 : 1e-9) : 0;
    muSecs3 = 0;
    if (series.taps == 0) {
        subS = series.subS;
        subS1 = series.subS1;
        subT = series.subT;
    }
    if (result) {
        tmpo = result->tempo;
        if (ValueField* f = TempoField(*this)) {
            f->SetText(editor::TempoText(result->frequency));
            f->SetBackColor(kPendingColour);
        }
        ShowTempoCaption(*this, tmpo);
        if (fw::PushButton* play = btnTapTempoPlay())
            play->SetEnabled(true);
    }
    GridNeedsRefresh = true;
    return false;
}

bool SessionWindow::bvlTapTempo_MouseDown(fw::Control*, FormEvent&)
{
    if (lblTooltip()->Text() != kTapStatus)
        lblTooltip()->SetText(kTapStatus);
    return false;
}

bool SessionWindow::bvlTapTempo_MouseEnter(fw::Control* c, FormEvent&)
{
    editor::Pointer(c, fw::Cursor::Finger);
    if (tmpo != 0)
        ShowTempoCaption(*this, tmpo);
    navigation::WriteHelp(QStringLiteral("Click at least 3 times to set the Frequency to the speed that you tap. You can "
                                         "use this to align to a music track or simply to set the Frequency by 'feel'.")
                          + fw::EndOfLine()
                          + QStringLiteral("You must press the return key in the Frequency field to accept the "
                                           "entered value. "));
    fw::TheBigUndo::PauseUndoChecking();
    if (fw::Control* strip = Canvas10())
        strip->Refresh();
    return false;
}

bool SessionWindow::bvlTapTempo_MouseExit(fw::Control* c, FormEvent&)
{
    if (fw::BevelButton* tap = bvlTapTempo())
        tap->SetCaption(QStringLiteral("Tap"));
    if (!playSwitch)
        fw::TheBigUndo::ResumeUndoChecking();
    editor::Pointer(c, fw::Cursor::Standard);
    return false;
}

bool SessionWindow::UpDownArrows1_Up(fw::Control*, FormEvent&)
{
    tmpo += 1;
    if (ValueField* f = TempoField(*this)) {
        f->SetText(editor::TempoText(tmpo / 30));
        f->SetBackColor(kPendingColour);
    }
    ShowTempoCaption(*this, tmpo);
    GridNeedsRefresh = true;
    return false;
}

bool SessionWindow::UpDownArrows1_Down(fw::Control*, FormEvent&)
{
    tmpo -= 1;   // the field's rule holds what it shows at 0 and above
    if (ValueField* f = TempoField(*this))
        f->SetText(editor::TempoText(tmpo / 30));
    ShowTempoCaption(*this, tmpo);
    GridNeedsRefresh = true;
    return false;
}

bool SessionWindow::UpDownArrows1_MouseEnter(fw::Control* c, FormEvent&)
{
    if (tmpo != 0)
        ShowTempoCaption(*this, tmpo);
    editor::Pointer(c, fw::Cursor::Finger);
    navigation::WriteHelp(QStringLiteral("Click up or down to add or subtract 1 bpm from the tempo. You must press the "
                                         "return key in the Frequency field to accept the entered value."));
    return false;
}

bool SessionWindow::UpDownArrows1_MouseExit(fw::Control* c, FormEvent&)
{
    if (fw::BevelButton* tap = bvlTapTempo())
        tap->SetCaption(QStringLiteral("Tap"));
    editor::Pointer(c, fw::Cursor::Standard);
    return false;
}

bool SessionWindow::btnTapTempoPlay_Action(fw::Control*, FormEvent&)
{
    // The click track and the metronome play through the sound output, which this build
    // does not have yet: say so and play nothing.
    playSwitch = false;
    fw::MsgBox(QStringLiteral("The click track is not available yet."));
    return false;
}

bool SessionWindow::btnTapTempoPlay_Open(fw::Control*, FormEvent&) { return false; }

bool SessionWindow::btnTapTempoPlay_MouseEnter(fw::Control* c, FormEvent&)
{
    editor::Pointer(c, fw::Cursor::Finger);
    navigation::WriteHelp(QStringLiteral("Push to play back a click track set to the entered frequency. This button is "
                                         "unavailable until a tempo has been entered by the Tap button."));
    return false;
}

bool SessionWindow::btnTapTempoPlay_MouseExit(fw::Control* c, FormEvent&)
{
    editor::Pointer(c, fw::Cursor::Standard);
    return false;
}

bool SessionWindow::lblFrequencyNextHz_MouseDown(fw::Control*, FormEvent&)
{
    if (fw::Label* unit = lblFrequencyNextHz())
        unit->SetText(unit->Text() == QLatin1String("Hz") ? QStringLiteral("BPM") : QStringLiteral("Hz"));
    return false;
}

bool SessionWindow::lblHz_MouseDown(fw::Control*, FormEvent&)
{
    if (fw::Label* unit = lblHz(); unit && unit->Text() != QLatin1String("Hz"))
        unit->SetText(QStringLiteral("Hz"));
    return false;
}
