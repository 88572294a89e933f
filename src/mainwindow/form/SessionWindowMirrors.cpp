// The mirror canvases: visible canvases that draw a control parked outside the window and
// turn a press into a change of that control, and the status strip's two canvases that
// draw the parked status and help labels. Also the Open handlers that give the pages their
// first state (menu rows, emptied design texts).
#include "mainwindow/form/HandlerTables.h"
#include "mainwindow/form/SessionWindow.h"

#include "framework_ui/Controls.h"
#include "framework_ui/Graphics.h"
#include "kits/Graffiti.h"

#include <QImage>

namespace {

bool ValueOf(fw::Control* c) { return c && c->Property(QStringLiteral("Value")).toBool(); }
void SetValueOf(fw::Control* c, bool v) { if (c) c->SetProperty(QStringLiteral("Value"), v); }
QString CaptionOf(fw::Control* c) { return c ? c->Property(QStringLiteral("Caption")).toString() : QString(); }

void Repaint(fw::Canvas* cnv)
{
    if (cnv)
        cnv->Refresh(false);
}

const QColor kBoxBorder(0x6F, 0x86, 0x9C);
const QColor kMark(0x2A, 0x6F, 0xB0);
const QColor kDimmed(0xA0, 0xA8, 0xB0);

// A check box as the parked box would draw itself: box, mark and caption, dimmed when disabled.
void DrawCheckBox(fw::Graphics& g, fw::Control* box, int x, int y)
{
    if (!box)
        return;
    const bool on = ValueOf(box);
    const bool enabled = box->Enabled();
    const int by = y + (box->Height() - 13) / 2;
    g.ForeColor = QColor(255, 255, 255);
    g.FillRoundRect(x + 1, by, 13, 13, 3, 3);
    g.ForeColor = enabled ? kBoxBorder : kDimmed;
    g.DrawRoundRect(x + 1, by, 13, 13, 3, 3);
    if (on) {
        g.ForeColor = enabled ? kMark : kDimmed;
        g.PenWidth = 2;
        g.PenHeight = 2;
        g.DrawLine(x + 4, by + 7, x + 6, by + 10);
        g.DrawLine(x + 6, by + 10, x + 11, by + 3);
        g.PenWidth = 1;
        g.PenHeight = 1;
    }
    g.ForeColor = enabled ? QColor(0, 0, 0) : kDimmed;
    g.TextFont = box->TextFont();
    g.TextSize = box->TextSize();
    g.Bold = box->Bold();
    g.DrawString(CaptionOf(box), x + 19, by + 11);
}

void DrawRadio(fw::Graphics& g, fw::Control* radio, int x, int y)
{
    if (!radio)
        return;
    const bool enabled = radio->Enabled();
    const int by = y + (radio->Height() - 13) / 2;
    g.ForeColor = QColor(255, 255, 255);
    g.FillOval(x + 1, by, 13, 13);
    g.ForeColor = enabled ? kBoxBorder : kDimmed;
    g.DrawOval(x + 1, by, 13, 13);
    if (ValueOf(radio)) {
        g.ForeColor = enabled ? kMark : kDimmed;
        g.FillOval(x + 4, by + 3, 7, 7);
    }
    g.ForeColor = enabled ? QColor(0, 0, 0) : kDimmed;
    g.TextFont = radio->TextFont();
    g.TextSize = radio->TextSize();
    g.Bold = radio->Bold();
    g.DrawString(CaptionOf(radio), x + 19, by + 11);
}

// Draws the controls that lie inside a parked holder at their places relative to it.
void DrawHolder(fw::Graphics& g, fw::Control* holder, int x, int y)
{
    if (!holder)
        return;
    for (fw::Control* child : holder->Children()) {
        const int cx = x + child->Left() - holder->Left();
        const int cy = y + child->Top() - holder->Top();
        const QString cls = child->ClassName();
        if (cls == QLatin1String("RadioButton"))
            DrawRadio(g, child, cx, cy);
        else if (cls == QLatin1String("CheckBox"))
            DrawCheckBox(g, child, cx, cy);
        else
            child->DrawInto(g, cx, cy);
    }
}

// The three bands of a pattern mirror; -1 when the press falls in none of them.
int PatternBand(int x, int y, fw::Control* c0, fw::Control* c1, fw::Control* c2)
{
    if (c0 && x >= 2 && x <= c0->Width() && y >= 2 && y <= c0->Height())
        return 0;
    if (c1 && y >= 26 && y <= 45 && x <= c1->Width())
        return 1;
    if (c2 && y >= 46 && x <= c2->Width())
        return 2;
    return -1;
}

void Choose(int chosen, fw::Control* c0, fw::Control* c1, fw::Control* c2)
{
    fw::Control* all[3] = {c0, c1, c2};
    SetValueOf(all[chosen], true);
    for (int i = 0; i < 3; ++i)
        if (i != chosen)
            SetValueOf(all[i], false);
}

void SetMenuRows(fw::Control* c, const QStringList& rows)
{
    if (auto* menu = dynamic_cast<fw::PopupMenu*>(c)) {
        menu->DeleteAllRows();
        menu->AddRows(rows);
        menu->SetListIndex(0);
    } else if (auto* button = dynamic_cast<fw::BevelButton*>(c)) {
        button->DeleteAllRows();
        for (const QString& r : rows)
            button->AddRow(r);
    }
}

// The status strip's canvases never erase: they lay down the part of the strip's gradient
// panel beneath them before their label, so the strip reads as one band.
void PaintStripBehind(fw::Graphics& g, fw::Control* canvas, fw::GraffitiFadePanel* panel)
{
    g.ForeColor = QColor(224, 236, 244);
    g.FillRect(0, 0, canvas->Width(), canvas->Height());
    if (panel && !panel->Colors.isEmpty() && panel->Width() > 0 && panel->Height() > 0) {
        const QImage band = panel->GradientImage(panel->Width(), panel->Height());
        g.DrawImage(band.copy(canvas->Left() - panel->Left(), canvas->Top() - panel->Top(), canvas->Width(),
                              canvas->Height()),
                    0, 0);
    }
}

} // namespace

// ---- Wizard page mirrors ----

bool SessionWindow::Canvas11_Paint(fw::Control*, FormEvent& e)
{
    DrawHolder(*e.g, Canvas12(), 2, 2);
    return false;
}

bool SessionWindow::Canvas11_MouseDown(fw::Control*, FormEvent& e)
{
    fw::Control* box = chkWzFadeIn();
    if (box && e.x >= 2 && e.x <= box->Width() && e.y >= 2 && e.y <= box->Height()) {
        SetValueOf(box, !ValueOf(box));
        Repaint(Canvas11());
    }
    return false;
}

bool SessionWindow::Canvas20_Paint(fw::Control*, FormEvent& e)
{
    DrawHolder(*e.g, Canvas19(), 2, 2);
    return false;
}

bool SessionWindow::Canvas20_MouseDown(fw::Control*, FormEvent& e)
{
    fw::Control* box = chkWzFadeOut();
    if (box && e.x >= 2 && e.x <= box->Width() && e.y >= 2 && e.y <= box->Height()) {
        SetValueOf(box, !ValueOf(box));
        Repaint(Canvas20());
    }
    return false;
}

bool SessionWindow::Canvas15_Paint(fw::Control*, FormEvent& e)
{
    DrawCheckBox(*e.g, chkWzVary(), 2, 2);
    return false;
}

bool SessionWindow::Canvas15_MouseDown(fw::Control*, FormEvent&)
{
    // While the grid shows its locks the segment lengths are fixed, so "Vary" stays as it is.
    if (!ValueOf(chkLocks()))
        SetValueOf(chkWzVary(), !ValueOf(chkWzVary()));
    Repaint(Canvas15());
    return false;
}

bool SessionWindow::Canvas13_Paint(fw::Control*, FormEvent& e)
{
    DrawHolder(*e.g, cnvSoundSync(), 2, 2);
    return false;
}

bool SessionWindow::Canvas13_MouseDown(fw::Control*, FormEvent& e)
{
    const int band = PatternBand(e.x, e.y, rdSndPhase(0), rdSndPhase(1), rdSndPhase(2));
    if (band >= 0) {
        Choose(band, rdSndPhase(0), rdSndPhase(1), rdSndPhase(2));
        Repaint(Canvas13());
    }
    return false;
}

bool SessionWindow::Canvas14_Paint(fw::Control*, FormEvent& e)
{
    DrawHolder(*e.g, cnvLEDSync(), 2, 2);
    return false;
}

bool SessionWindow::Canvas14_MouseDown(fw::Control*, FormEvent& e)
{
    const int band = PatternBand(e.x, e.y, rdLightPhase(0), rdLightPhase(1), rdLightPhase(2));
    if (band >= 0) {
        Choose(band, rdLightPhase(0), rdLightPhase(1), rdLightPhase(2));
        Repaint(Canvas14());
    }
    return false;
}

// ---- Grid page switches ----

bool SessionWindow::cnvChkLocks_Paint(fw::Control*, FormEvent& e)
{
    DrawCheckBox(*e.g, chkLocks(), 0, 0);
    return false;
}

bool SessionWindow::cnvChkLocks_MouseDown(fw::Control*, FormEvent&)
{
    SetValueOf(chkLocks(), !ValueOf(chkLocks()));
    Repaint(cnvChkLocks());
    return false;
}

bool SessionWindow::cnvChkEdit_Paint(fw::Control*, FormEvent& e)
{
    DrawCheckBox(*e.g, chkEdit(), 0, 0);
    return false;
}

bool SessionWindow::cnvChkEdit_MouseDown(fw::Control*, FormEvent&)
{
    if (!ValueOf(chkLocks()))
        SetValueOf(chkEdit(), !ValueOf(chkEdit()));
    Repaint(cnvChkEdit());
    return false;
}

// ---- Editor page light pattern ----

bool SessionWindow::cnvLightSync_Paint(fw::Control*, FormEvent& e)
{
    DrawHolder(*e.g, cnvLightSync1(), 0, 0);
    return false;
}

// The press on the light picture is the Editor's (mainwindow/editor).

// ---- status strip ----

bool SessionWindow::Canvas101_Paint(fw::Control* c, FormEvent& e)
{
    PaintStripBehind(*e.g, c, GraffitiFadePanel2());
    if (fw::Control* info = lblOrvaneInfo())
        info->DrawInto(*e.g, c->Width() - info->Width() - 20, 0);
    return false;
}

bool SessionWindow::Canvas10_Paint(fw::Control* c, FormEvent& e)
{
    PaintStripBehind(*e.g, c, GraffitiFadePanel2());
    if (fw::Control* tip = lblTooltip())
        tip->DrawInto(*e.g, 0, 0);
    return false;
}

bool SessionWindow::Canvas10_Open(fw::Control*, FormEvent&)
{
    if (sw::Label* tip = lblTooltip())
        tip->SetText(QStringLiteral("       "));
    Repaint(Canvas10());
    return false;
}

bool SessionWindow::cnvLEDSync_Open(fw::Control* c, FormEvent&)
{
    // The parked LED group follows its mirror's height so the two line up.
    if (fw::Control* mirror = Canvas14())
        c->SetTop(mirror->Top());
    return false;
}

// ---- first state of the pages ----

bool SessionWindow::mnuWzSessType_Open(fw::Control* c, FormEvent&)
{
    SetMenuRows(c, {"Custom", "Relaxation", "Meditation", "Visualization", "Creativity", "Sleep", "Energy",
                    "Entertainment", "-", "Single Frequency", "Alpha", "Beta", "Delta", "Theta", "Gamma"});
    return false;
}

bool SessionWindow::mnuWzSndType_Open(fw::Control* c, FormEvent&)
{
    SetMenuRows(c, {"Isochronic", "Binaural", "Mixed"});
    return false;
}

bool SessionWindow::bvlTimeSel_Open(fw::Control* c, FormEvent&)
{
    SetMenuRows(c, {"mins", "secs", "frozen"});
    c->SetProperty(QStringLiteral("MenuValue"), 0);
    return false;
}

bool SessionWindow::bvlTimePreset_Open(fw::Control* c, FormEvent&)
{
    c->SetProperty(QStringLiteral("Caption"), QStringLiteral("Time Presets"));
    c->SetProperty(QStringLiteral("CaptionAlign"), 0);
    c->SetProperty(QStringLiteral("HasMenu"), 2);
    SetMenuRows(c, {"None", "10 seconds", "30 seconds", "1 minute", "1 minute 30 seconds", "5 minutes"});
    return false;
}

// Labels that start with a text of their own (handlers::OpenTexts).
bool SessionWindow::OpenText_Open(fw::Control* c, FormEvent&)
{
    if (const handlers::OpenTextRow* row = c ? handlers::FindOpenText(c->Name()) : nullptr)
        c->SetProperty(QStringLiteral("Text"), QString::fromUtf8(row->text));
    return false;
}

bool SessionWindow::MoviePlayer1_Open(fw::Control* c, FormEvent&)
{
    c->SetHeight(16);
    c->SetProperty(QStringLiteral("AutoDeactivate"), false);
    return false;
}
