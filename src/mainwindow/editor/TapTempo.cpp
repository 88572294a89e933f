// Tap tempo: three taps on "Tap" give a tempo whose frequency (bpm / 30) goes into the
// frequency field, tinted until Return; the arrows step the tempo by one beat per minute.
// "Play" plays a click track at the tempo: a woodblock note once per beat from the click
// thread, or with Alt or Shift held the click sound from a repeating timer (the metronome).
#include "mainwindow/editor/EditorRules.h"
#include "mainwindow/editor/EditorSupport.h"
#include "mainwindow/navigation/NavigationTexts.h"

#include "framework_core/Dialogs.h"
#include "framework_core/System.h"
#include "framework_base/Text.h"
#include "kits/TheBigUndo.h"
#include "plugins/Sound.h"
#include "shell/Resources.h"

#include <algorithm>
#include <cmath>

namespace {

const QColor kPendingColour(252, 252, 225);
const QString kPlay = QStringLiteral("Play");
const QString kStop = QStringLiteral("Stop");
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

void NoClickDevice(const QString& reason)
{
    fw::MsgBox(QStringLiteral("No audio output device is available for the click track.")
               + (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason));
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
    fw::PushButton* play = btnTapTempoPlay();
    if (play->Caption() != kPlay) {
        StopClickTrack();
        return false;
    }
    // A tempo of 0 or below has no beat to play.
    const std::optional<double> beat = editor::BeatMs(tmpo);
    if (!beat)
        return false;
    QString reason;
    if (fw::Keyboard::AsyncAltKey() || fw::Keyboard::AsyncShiftKey()) {
        // The metronome: the click sound once per beat, from a repeating timer.
        const std::shared_ptr<const Resources::Sound> wav = Resources::RimShot();
        std::shared_ptr<Sound> click = wav ? Sound::FromWav(wav->Data, &reason) : nullptr;
        if (!click) {
            fw::MsgBox(QStringLiteral("The click sound cannot be loaded.")
                       + (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason));
            return false;
        }
        if (!click->Open(&reason)) {
            NoClickDevice(reason);
            return false;
        }
        playSwitch = true;
        MetronomeTimer()->SetPeriod(int(*beat));
        MetronomeTimer()->SetMode(fw::Timer::ModeMultiple);
        MetroSound = click->Clone();
        play->SetCaption(kStop);
        return false;
    }
    auto player = std::make_shared<NotePlayer>();
    if (!player->Open(&reason)) {
        NoClickDevice(reason);
        return false;
    }
    notePly = player;
    notePly->Instrument = 116;
    playSwitch = true;
    fw::Thread* t = Thread1();
    t->Priority = 10;
    if (!t->IsRunning())
        t->Run();
    play->SetCaption(kStop);
    fw::TheBigUndo::PauseUndoChecking();
    return false;
}

void SessionWindow::StopClickTrack()
{
    // Stop ends whatever plays, with or without a modifier key.
    notePly.reset();
    playSwitch = false;
    btnTapTempoPlay()->SetCaption(kPlay);
    if (fw::Thread* t = Thread1())
        t->Kill();
    MetronomeTimer()->SetMode(fw::Timer::ModeOff);
    if (MetroSound)
        MetroSound->Close();
    fw::TheBigUndo::ResumeUndoChecking();
}

bool SessionWindow::Thread1_Run(fw::Control*, FormEvent&)
{
    // One beat, read once: a tempo changed meanwhile counts from the next start. The thread
    // sleeps until each beat; a late beat does not make the next ones catch up.
    const std::optional<double> beat = editor::BeatMs(tmpo);
    if (!beat)
        return false;
    const double interval = *beat * 1000.0;
    double next = fw::Microseconds();
    while (playSwitch) {
        const double now = fw::Microseconds();
        if (now >= next - 500.0) {
            if (notePly)
                notePly->PlayNote(80, 120);
            next += interval;
            if (next <= now)
                next = now + interval;
        }
        const double wait = std::clamp(next - fw::Microseconds(), 0.0, interval);
        fw::Thread::Sleep(int(std::ceil(wait / 1000.0)));
    }
    return false;
}

bool SessionWindow::MetronomeTimer_Action(fw::Control*, FormEvent&)
{
    // Each click is a fresh copy, so clicks may overlap.
    if (MetroSound && playSwitch)
        MetroSound->Clone()->Play();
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
