// The guided tour's behaviour: stepping between pages with their counters, the steps that act
// on the main window, the pictures, the parked buttons and the window's open and close.
#include "helpwindows/Tour.h"

#include "shell/Resources.h"
#include "formats/FileFlows.h"
#include "globals/Globals.h"
#include "helpwindows/AttachedWindow.h"
#include "mainwindow/form/SessionWindow.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Exceptions.h"
#include "framework_base/Text.h"
#include "framework_core/Timer.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/Panels.h"
#include "framework_ui/Picture.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <memory>

namespace {

Tour::HelpWindowAccess& HelpAccess()
{
    static Tour::HelpWindowAccess access;
    return access;
}

std::function<QRect()>& ScreenSource()
{
    static std::function<QRect()> source;
    return source;
}

// The last balloon the tour made; a new one releases it, which takes it off the screen.
std::unique_ptr<AttachedWindow>& LastBalloon()
{
    static std::unique_ptr<AttachedWindow> balloon;
    return balloon;
}

SessionWindow* Main()
{
    return dynamic_cast<SessionWindow*>(Globals::wnd);
}

// The main window's page with its tab buttons following, or its page alone: the page panel
// presses the tab of the page it shows, so a page-only step puts the tabs back as they were.
void ShowPage(SessionWindow& w, int page, bool tabs)
{
    fw::BevelButton* const buttons[] = {w.bvlHome(), w.bvlWizard(), w.bvlEditor(),
                                        w.bvlGrid(), w.bvlGraph(), w.bvlAudio()};
    bool pressed[6] = {};
    for (int i = 0; i < 6; ++i)
        pressed[i] = buttons[i] && buttons[i]->Value();
    w.TabPanel1()->SetValue(page);
    if (tabs) {
        Globals::SetActiveTabValue(page);
        return;
    }
    for (int i = 0; i < 6; ++i)
        if (buttons[i])
            buttons[i]->SetValue(pressed[i]);
}

} // namespace

Tour* Tour::OpenNew()
{
    // A floating window stays above the main window it belongs to.
    auto* tour = new Tour;
    Globals::wTour = tour;
    tour->Show();
    return tour;
}

Tour::Tour() : fw::Window(dynamic_cast<QWidget*>(Globals::wnd))
{
    setObjectName(QStringLiteral("Tour"));
    DeleteOnClose = true;
    Layout();
    CreateControls();
    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
}

Tour::~Tour()
{
    // A tour destroyed with the main window leaves no reference behind.
    Globals::UnregisterWindow(this);
    if (Globals::wTour == this)
        Globals::wTour = nullptr;
}

fw::PagePanel* Tour::PagePanel1() const { return Find<fw::PagePanel>(QStringLiteral("PagePanel1")); }
fw::Canvas* Tour::PictureOf(int page) const { return Find<fw::Canvas>(QString::fromLatin1(NamesOf(page).picture)); }
fw::Label* Tour::TextOf(int page) const { return Find<fw::Label>(QString::fromLatin1(NamesOf(page).text)); }
fw::PushButton* Tour::BackOf(int page) const { return Find<fw::PushButton>(QString::fromLatin1(NamesOf(page).back)); }
fw::Label* Tour::CounterOf(int page) const { return Find<fw::Label>(QString::fromLatin1(NamesOf(page).counter)); }
fw::PushButton* Tour::NextOf(int page) const { return Find<fw::PushButton>(QString::fromLatin1(NamesOf(page).next)); }

int Tour::Page() const
{
    return PagePanel1()->Value() + 1;
}

void Tour::SetHelpWindowAccess(HelpWindowAccess access)
{
    HelpAccess() = std::move(access);
}

bool Tour::HelpWindowAccessInstalled()
{
    return HelpAccess().current && HelpAccess().create;
}

void Tour::SetMainScreen(std::function<QRect()> mainScreen)
{
    ScreenSource() = std::move(mainScreen);
}

QRect Tour::MainScreen()
{
    if (ScreenSource())
        return ScreenSource()();
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QRect() : screens.first()->geometry();
}

int Tour::HelpWindowLeft(int mainLeft, int mainWidth, int helpWidth, int screenWidth,
                         int tourLeft, int tourWidth)
{
    if (qint64(mainLeft) + mainWidth + helpWidth + 10 <= screenWidth)
        return mainLeft + mainWidth + 10;
    return tourLeft + tourWidth + 10;
}

// ---- open and close ----

void Tour::Event_Open()
{
    CounterOf(1)->SetText(QStringLiteral("1 of ") + QString::number(PagePanel1()->PanelCount()));
    Globals::wndList.append(this);
}

void Tour::Event_Close()
{
    Globals::UnregisterWindow(this);
    // An older tour closing leaves the newer one named.
    if (Globals::wTour == this)
        Globals::wTour = nullptr;
}

// ---- stepping ----

void Tour::NextAction(int page)
{
    if (page >= kPages) {
        if (Globals::wTour == this)
            Globals::wTour = nullptr;
        Close();
        return;
    }
    SessionWindow* w = Main();
    // The session is generated before the tour moves on, so Cancel to "Save Changes?" leaves
    // the tour on the page that offers the generation.
    if (page == 7 && w && !StepGenerate(*w))
        return;
    fw::PagePanel* panel = PagePanel1();
    panel->SetValue(page);   // page n + 1 is the panel's value n
    CounterOf(page + 1)->SetText(QString::number(page + 1) + QStringLiteral(" of ")
                                 + QString::number(panel->PanelCount()));
    if (!w)
        return;
    switch (page) {
    case 3: ShowPage(*w, 2, true); break;
    case 5: StepHelpWindow(); break;
    case 6: StepWizardInputs(*w); break;
    case 8: StepGraph(*w); break;
    case 9: ShowPage(*w, 5, true); break;
    default: break;
    }
}

void Tour::BackAction(int page)
{
    // The first page has none before it: Go Back stays there.
    if (page <= 1)
        return;
    PagePanel1()->SetValue(page - 2);
    SessionWindow* w = Main();
    if (!w)
        return;
    if (page == 7)
        ShowPage(*w, 2, false);
    else if (page == 8)
        ShowPage(*w, 1, false);
}

// ---- the steps on the main window ----

void Tour::StepHelpWindow()
{
    HelpWindowAccess& help = HelpAccess();
    if (help.current && help.current())
        return;   // an open help window is neither moved nor raised
    if (!help.create)   // start-up installs it (helpwin::InstallOpeners)
        throw fw::NilObjectException(QStringLiteral("The help window's maker was never installed"));
    fw::Window* h = help.create();
    if (!h)
        return;
    auto* main = dynamic_cast<fw::Window*>(Globals::wnd);
    if (!main)
        return;
    h->SetTop(main->Top());
    h->SetLeft(HelpWindowLeft(main->Left(), main->Width(), h->Width(), MainScreen().width(),
                              Left(), Width()));
}

void Tour::StepWizardInputs(SessionWindow& w)
{
    ShowPage(w, 1, true);
    w.txtWzSessLen()->SetText(QStringLiteral("10"));
    // Selecting by code runs the menu's change handler, which loads the preset.
    if (w.mnuWzSessType()->ListCount() > 2)
        w.mnuWzSessType()->SetListIndex(2);
}

bool Tour::StepGenerate(SessionWindow& w)
{
    if (w.TabPanel1()->Value() == 3 || !Globals::sess)
        return true;
    // The session length is taken as minutes; the two 30-second fades come off it.
    const double total = fw::Val(w.txtWzSessLen()->Text()) * 60 - 60;
    if (!(total > 0))
        return true;
    // The generated session replaces the current one: a changed session is offered for
    // saving first.
    if (!Globals::AskSaveChanges())
        return false;
    w.ExitGraphEdit();
    const double segLen = fw::Val(w.txtWzSegLen()->Text());
    const std::optional<QList<double>> times =
        Globals::CalcSegTimes(total, 25, 10, segLen, 30, 30, 0, true);
    if (!times)
        return true;
    if (!Globals::sess->Wizard(times, true))
        return true;
    w.InitializeGraph();
    w.bvlGraphSel(8)->SetValue(false);
    Globals::handleChanged();
    ShowPage(w, 3, false);
    return true;
}

void Tour::StepGraph(SessionWindow& w)
{
    ShowPage(w, 4, true);
    w.InitializeGraph();
    bool any = false;
    for (int i = 0; i <= 8; ++i)
        any = any || w.bvlGraphSel(i)->Value();
    if (!any)
        w.bvlGraphSel(8)->SetValue(true);
    if (fw::Timer* replot = w.tmrDUT())
        replot->SetMode(fw::Timer::ModeSingle);
}

// ---- pictures and parked buttons ----

void Tour::PaintPicture(fw::Graphics& g, const fw::Canvas& canvas)
{
    const auto picture = Resources::orvaneglyph();
    if (!picture)
        return;
    // Centred across the canvas and resting on its bottom edge, within 200 x 150: a picture of
    // that size fills the canvas, any other keeps its proportions instead of being stretched.
    const int pw = picture->Width(), ph = picture->Height();
    if (pw <= 0 || ph <= 0)
        return;
    const double scale = std::min(200.0 / pw, 150.0 / ph);
    const int dw = int(pw * scale), dh = int(ph * scale);
    const int x = (canvas.Width() - dw) / 2;
    const int y = canvas.Height() - dh;
    g.DrawPicture(*picture, x, y, dw, dh, 0, 0, pw, ph);
}

void Tour::ParkedAction(const QString& name)
{
    SessionWindow* w = Main();
    if (!w)
        return;
    if (name == QLatin1String("btnTourWiz"))
        ShowPage(*w, 1, false);
    else if (name == QLatin1String("btnTourWiz1"))
        ShowPage(*w, 2, false);
    else if (name == QLatin1String("btnTourWiz11") || name == QLatin1String("btnTourWiz121"))
        ShowPage(*w, 3, false);
    else if (name == QLatin1String("btnTourWiz12"))
        ShowPage(*w, 4, false);
    else if (name == QLatin1String("BevelButton1"))
        ShowBalloon(QStringLiteral("The Wizard is Cool!"), w->bvlHomeWizard());
    else if (name == QLatin1String("BevelButton2"))
        ShowBalloon(QStringLiteral("The Editor is Cooler!"), w->bvlHomeEdit());
}

void Tour::ShowBalloon(const QString& text, fw::Control* button)
{
    const BoundaryRect b = GUIUtilities::TrueBoundary(button);
    auto balloon = std::make_unique<AttachedWindow>(QStringLiteral("top"), text, b.Left,
                                                    b.Top + button->Height());
    Globals::myAttachedWindow = balloon.get();
    LastBalloon() = std::move(balloon);
    // The last balloon stays until the program ends; it leaves with the event loop.
    static bool releaseBound = false;
    if (!releaseBound && QCoreApplication::instance()) {
        releaseBound = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                         [] { ReleaseBalloon(); });
    }
}

void Tour::ReleaseBalloon()
{
    Globals::myAttachedWindow = nullptr;
    LastBalloon().reset();
}
