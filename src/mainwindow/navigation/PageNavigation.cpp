// Page switching by the tab buttons, the navigation bar's icons, the status strip and the
// Home page.
#include "shell/Resources.h"
#include "dialogs/FirmwareUpdate.h"
#include "formats/FileFlows.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "mainwindow/navigation/BrowserOpener.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "mainwindow/navigation/WindowOpeners.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Text.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/Picture.h"
#include "kits/TheBigUndo.h"
#include "controls/Graph.h"

#include <QCursor>
#include <QGuiApplication>
#include <QToolTip>

namespace {

bool HasSession() { return bool(Globals::sess) && !Globals::sess->segs.empty(); }

} // namespace

// ---- status line ----

namespace {

void StatusLine(SessionWindow& w, const QString& text)
{
    w.lblTooltip()->SetText(text);
    w.Canvas10()->Refresh();
}

// Presses one tab button and releases the other five, the pressed one first.
void PressTab(SessionWindow& w, int page)
{
    fw::BevelButton* tabs[] = {w.bvlHome(), w.bvlWizard(), w.bvlEditor(), w.bvlGrid(), w.bvlGraph(), w.bvlAudio()};
    tabs[page]->SetValue(true);
    for (int i = 0; i < 6; ++i)
        if (i != page)
            tabs[i]->SetValue(false);
}

// The Editor page shows the current segment and the one after it as they are stored: an
// edit made elsewhere (a grid cell, the graph) since the fields were last filled shows as
// soon as the page does, so no stale text is left to be stored back. The length group is
// left to the command that shows the page.
void ShowEditorSegments(SessionWindow& w)
{
    if (!HasSession() || !Globals::sess->curSeg())
        return;
    Session& s = *Globals::sess;
    fw::Control* focused = nullptr;
    for (int i = 1; i <= 9 && !focused; ++i) {
        if (w.txtORL(i) && w.txtORL(i)->HasFocus())
            focused = w.txtORL(i);
        else if (w.txtORLNext(i) && w.txtORLNext(i)->HasFocus())
            focused = w.txtORLNext(i);
    }
    w.ShowSegment(s.curSeg()->Values());
    const int next = s.curSeg()->SegmentNumber() + 1;
    if (next < s.numSegs() && next < int(s.segs.size()))
        w.ShowNextSegment(s.segs[size_t(next)]->Values());
    // A field that keeps the focus measures the user's change from what it shows now.
    if (focused)
        Globals::curValue = fw::Val(focused->Property(QStringLiteral("Text")).toString());
}

} // namespace

// ---- tab buttons ----

// Whatever shows a page (a tab button, a menu command, an open or a new session), the tab
// buttons press its button and the status strip says what is current there. A button's own
// handler may then write a more particular status.
bool SessionWindow::TabPanel1_Change(fw::Control*, FormEvent&)
{
    const int page = TabPanel1()->Value();
    if (page >= 0 && page < 6)
        PressTab(*this, page);
    const int current = HasSession() ? Globals::sess->curSegNum() : sldSeg()->Value();
    StatusLine(*this, page == 2 ? QStringLiteral("Editing Segment ") + fw::Str(current) : QString());
    if (page == 2)
        ShowEditorSegments(*this);
    return false;
}

bool SessionWindow::bvlHome_Action(fw::Control*, FormEvent&)
{
    PressTab(*this, 0);
    TabPanel1()->SetValue(0);
    navigation::WriteHelp(navigation::TabHelp(0, false));
    StatusLine(*this, QString());
    return false;
}

bool SessionWindow::bvlWizard_Action(fw::Control*, FormEvent&)
{
    TabPanel1()->SetValue(1);
    Globals::SetActiveTabValue(1);
    const bool frozen = bvlTimeSel()->MenuValue() == 2;
    if (!Globals::lstParamsChkd.isEmpty()) {
        txtWzSessLen()->SetEnabled(false);
        txtWzSegLen()->SetEnabled(false);
        if (!frozen)
            bvlWzAppend()->SetEnabled(false);
        chkWzVary()->SetEnabled(false);
        StatusLine(*this, QStringLiteral("Session Time locked with rows"));
    } else {
        txtWzSessLen()->SetEnabled(true);
        txtWzSegLen()->SetEnabled(true);
        bvlWzAppend()->SetEnabled(HasSession() && Globals::sess->numSegs() > 1 && !frozen);
        chkWzVary()->SetEnabled(true);
        StatusLine(*this, QString());
    }
    navigation::WriteHelp(navigation::TabHelp(1, false));
    return false;
}

bool SessionWindow::bvlEditor_Action(fw::Control*, FormEvent&)
{
    PressTab(*this, 2);
    TabPanel1()->SetValue(2);
    const int v = sldSeg()->Value();
    // The length group shows and edits the current segment on every page.
    if (HasSession())
        navigation::ShowLength(*this, Globals::sess->curSeg()->SegmentTime());
    navigation::WriteHelp(navigation::TabHelp(2, false));
    StatusLine(*this, QStringLiteral("Editing Segment ") + fw::Str(v));
    return false;
}

bool SessionWindow::bvlGrid_Action(fw::Control*, FormEvent&)
{
    if (!HasSession())
        return false;
    Session& s = *Globals::sess;
    if (nextSegValSel && sldSeg()->Value() + 1 < s.numSegs())
        sldSeg()->SetValue(sldSeg()->Value() + 1);
    // The length group shows the current segment on every page.
    if (s.curSeg())
        navigation::ShowLength(*this, s.curSeg()->SegmentTime());
    lstSelected.clear();
    Globals::ListBoxSelectNone();
    const int row = sldSeg()->Value() - 1;
    lstSelected.append(row);
    if (row >= 0 && row < lstParams()->ListCount())
        lstParams()->SetSelected(row, true);
    nextSegValSel = false;
    curSegValSel = true;
    TabPanel1()->SetValue(3);
    Globals::SetActiveTabValue(3);
    if (GridNeedsRefresh)
        Globals::RefreshGridView();
    GridNeedsRefresh = false;
    lstParams()->SetFocus();
    navigation::WriteHelp(navigation::TabHelp(3, false));
    StatusLine(*this, QString());
    return false;
}

bool SessionWindow::bvlGraph_Action(fw::Control*, FormEvent&)
{
    bvlGraph()->SetValue(true);
    TabPanel1()->SetValue(4);
    Globals::SetActiveTabValue(4);
    // In graph edit mode the page shows the edit trace again as it was left.
    if (!GraphEditing()) {
        InitializeGraph();
        bool any = false;
        for (int i = 0; i <= 8; ++i)
            any = any || bvlGraphSel(i)->Value();
        if (!any)
            bvlGraphSel(8)->SetValue(true);
    }
    tmrDUT()->SetMode(fw::Timer::ModeSingle);
    if (HasSession())
        sCoordinates()->SetText(QStringLiteral("Segment: ") + fw::Str(sldSeg()->Value())
                                + QStringLiteral(" Frequency: ") + fw::Str(Globals::sess->curSeg()->Frequency())
                                + QStringLiteral("hz"));
    navigation::WriteHelp(navigation::TabHelp(4, false));
    StatusLine(*this, QString());
    return false;
}

bool SessionWindow::bvlAudio_Action(fw::Control*, FormEvent&)
{
    PressTab(*this, 5);
    TabPanel1()->SetValue(5);
    navigation::WriteHelp(navigation::TabHelp(5, false));
    if (lstAudioPlaylist()->ListCount() > 0)
        lstAudioPlaylist()->SetFocus();
    StatusLine(*this, QString());
    return false;
}

// The tab buttons' Open (handlers::ManualUndoOnOpen): their undo is kept by hand.
bool SessionWindow::ManualUndo_Open(fw::Control* control, FormEvent&)
{
    if (control)
        fw::TheBigUndo::SetUndosAreManual(control, true);
    return false;
}

// ---- navigation bar ----

namespace {

// A picture at natural size, centred on the bottom edge. A missing picture draws nothing.
void PaintIcon(fw::Graphics* g, const std::shared_ptr<fw::Picture>& pic)
{
    if (!g || !pic)
        return;
    g->DrawPicture(pic, (g->Width() - pic->Width()) / 2, g->Height() - pic->Height());
}

} // namespace

bool SessionWindow::cnvLogo_Paint(fw::Control*, FormEvent& e)
{
    if (auto pic = Resources::OrvaneSmallLogoVelnorath(); pic && e.g)
        e.g->DrawPicture(pic, 0, 0);
    return false;
}

bool SessionWindow::cnvOpen1_Paint(fw::Control*, FormEvent& e) { PaintIcon(e.g, Resources::open_icon()); return false; }
bool SessionWindow::cnvSave_Paint(fw::Control*, FormEvent& e) { PaintIcon(e.g, Resources::disc()); return false; }
bool SessionWindow::cnvNew_Paint(fw::Control*, FormEvent& e) { PaintIcon(e.g, Resources::new_session_icon()); return false; }
bool SessionWindow::cnvHelp_Paint(fw::Control*, FormEvent& e) { PaintIcon(e.g, Resources::helpicon()); return false; }
bool SessionWindow::cnvOrvaneBrowser_Paint(fw::Control*, FormEvent& e)
{
    PaintIcon(e.g, Globals::oVolume.IsNull() ? Resources::o_browser_icon_gray() : Resources::o_browser_icon());
    return false;
}

bool SessionWindow::cnvOpen1_MouseDown(fw::Control*, FormEvent&)
{
    // "Save Changes?" first, as File > Open asks: Cancel shows no dialog.
    Globals::OpenAfterAsking(&Globals::Open);
    return false;
}

bool SessionWindow::cnvSave_MouseDown(fw::Control*, FormEvent&)
{
    if (Globals::Changed)
        lifecycle::SaveORL();
    return false;
}

bool SessionWindow::cnvNew_MouseDown(fw::Control*, FormEvent&)
{
    lifecycle::NewORN();
    return false;
}

bool SessionWindow::cnvOrvaneBrowser_MouseDown(fw::Control*, FormEvent&)
{
    // Without a card the icon is grey and does nothing.
    navigation::OpenOrvaneBrowser();
    return false;
}

bool SessionWindow::cnvHelp_MouseDown(fw::Control*, FormEvent&)
{
    navigation::RunOpener(navigation::Openers().contextHelp, "Context Help window");
    return false;
}

// ---- status strip ----

bool SessionWindow::Canvas101_MouseEnter(fw::Control*, FormEvent&)
{
    QToolTip::showText(QCursor::pos() + QPoint(0, 20), QStringLiteral("Click to browse Orvane if mounted."));
    if (navigation::HelpWindowOpen())
        navigation::WriteHelp(QStringLiteral("Displays whether a Orvane SD card is mounted and information about it.")
                              + fw::EndOfLine()
                              + QStringLiteral("If the Orvane is mounted click here to display the contents in the Finder."));
    return false;
}

bool SessionWindow::Canvas101_MouseDown(fw::Control*, FormEvent&)
{
    if (!Globals::oVolume.IsNull())
        navigation::OpenFolder(Globals::oVolume.NativePath());
    return false;
}

bool SessionWindow::Canvas101_MouseExit(fw::Control*, FormEvent&)
{
    QToolTip::hideText();
    return false;
}

bool SessionWindow::Canvas4_Paint(fw::Control*, FormEvent& e)
{
    if (!e.g)
        return false;
    fw::Graphics& g = *e.g;
    const int w = Canvas4()->Width(), h = Canvas4()->Height();
    g.ForeColor = QColor(240, 245, 247);
    g.FillRoundRect(0, 0, w, h, 12, 12);
    g.ForeColor = QColor(0x8C, 0x8C, 0x8C);
    g.DrawRoundRect(0, 0, w, h, 12, 12);
    g.DrawRoundRect(-10, 1, w + 10, h + 2, 12, 12);
    return false;
}

bool SessionWindow::Canvas7_Paint(fw::Control*, FormEvent& e)
{
    auto pic = Resources::bluewavecompressed();
    if (!pic || !e.g)
        return false;
    // The whole picture, stretched over the page.
    e.g->DrawPicture(pic, 0, 0, Canvas7()->Width(), Canvas7()->Height(), 0, 0, pic->Width(), pic->Height());
    return false;
}

bool SessionWindow::Canvas7PaintCoversBackdrop() const
{
    const auto pic = Resources::bluewavecompressed();
    return pic && pic->Width() > 0 && pic->Height() > 0 && !pic->HasAlphaChannel();
}

bool SessionWindow::TabPanel1_DragEnter(fw::Control*, FormEvent&) { return false; }
// ---- Home page buttons ----

bool SessionWindow::bvlHomeWizard_Action(fw::Control*, FormEvent&)
{
    TabPanel1()->SetValue(1);
    Globals::SetActiveTabValue(1);
    return false;
}

bool SessionWindow::bvlHomeEdit_Action(fw::Control*, FormEvent&)
{
    TabPanel1()->SetValue(2);
    Globals::SetActiveTabValue(2);
    return false;
}

bool SessionWindow::bvlTour_Action(fw::Control*, FormEvent&)
{
    navigation::RunOpener(navigation::Openers().tour, "guided tour");
    return false;
}

bool SessionWindow::PushButton1_Action(fw::Control*, FormEvent&)
{
    navigation::RunOpener(navigation::Openers().volume, "output volume window");
    return false;
}

bool SessionWindow::bvlShop_Action(fw::Control*, FormEvent&)
{
    navigation::RunOpener(navigation::Openers().shop, "shop window");
    return false;
}

bool SessionWindow::bvlHomeOpen_Action(fw::Control*, FormEvent&)
{
    Globals::OpenAfterAsking(&Globals::Open);
    return false;
}

bool SessionWindow::bvlHomeUpdate_Action(fw::Control*, FormEvent&)
{
    FirmwareUpdate::OpenOrShow();   // a new window only while none is open
    return false;
}

bool SessionWindow::bvlHomeBrowser_Action(fw::Control*, FormEvent&)
{
    if (!navigation::OpenOrvaneBrowser())
        fw::MsgBox(QStringLiteral("Orvane not mounted."));
    return false;
}
