// The main window's own events: opening, the start-up timer, the close prompt, closing, keys,
// drops, menu enabling and the delayed hint, and the binding of its 48 menu commands.
#include "mainwindow/editor/EditorSupport.h"
#include "mainwindow/form/SessionWindow.h"
#include "framework_core/System.h"
#include "framework_ui/ScreenPlace.h"

#include "shell/FileTypes.h"
#include "shell/Preferences.h"
#include "controls/Figure.h"
#include "device/Card.h"
#include "globals/Globals.h"
#include "device/CardWatch.h"
#include "dialogs/SegmentToolDialog.h"
#include "mainwindow/lifecycle/MenuCommands.h"
#include "mainwindow/lifecycle/WindowGeometry.h"
#include "model/Session.h"
#include "framework_core/Thread.h"
#include "framework_core/Timer.h"
#include "kits/Graffiti.h"
#include "kits/TheBigUndo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {

bool& OpeningEnabled()
{
    static bool on = false;
    return on;
}

bool& QuitOnClose()
{
    static bool quit = true;
    return quit;
}

// The control of that name and index, or nullptr.
fw::Control* FindIn(const SessionWindow& w, const char* name, int index = fw::NoIndex)
{
    return w.FindControl(QString::fromLatin1(name), index);
}

void Enable(const SessionWindow& w, const char* name, bool on, int index = fw::NoIndex)
{
    if (fw::Control* c = FindIn(w, name, index))
        c->SetEnabled(on);
}

void RefreshCanvas(const SessionWindow& w, const char* name)
{
    if (fw::Control* c = FindIn(w, name))
        c->Refresh();
}

} // namespace

namespace lifecycle {
void SetQuitOnMainWindowClose(bool quit) { QuitOnClose() = quit; }
void SetMainWindowOpening(bool on) { OpeningEnabled() = on; }
bool MainWindowOpening() { return OpeningEnabled(); }
} // namespace lifecycle

SessionWindow::LifecycleHooks::LifecycleHooks(SessionWindow& w) : view(&w)
{
    // Bound before the form is built, so that the open event of the end of construction
    // already reaches the window's own opening steps.
    w.fw::ElasticWindow::OnOpen = [&w] {
        if (OpeningEnabled())
            w.Event_Open();
    };
    w.OnCancelClose = [&w](bool quitting) { return w.Event_CancelClose(quitting); };
    w.OnClose = [&w] { w.Event_Close(); };
    w.OnDeactivate = [&w] { w.Event_Deactivate(); };
    w.OnKeyDown = [&w](const QString& key) { return w.Event_KeyDown(key); };
    w.OnKeyUp = [&w](const QString& key) { w.Event_KeyUp(key); return false; };
    w.OnDropObject = [&w](const fw::DragItem& item) {
        if (!item.Files.isEmpty())
            w.Event_DropObject(item.Files.first());
    };
    w.OnEnableMenuItems = [&w] { w.Event_EnableMenuItems(); };
    QPointer<SessionWindow> guard(&w);
    lifecycle::SetEditorFocusSource([guard] {
        return guard ? lifecycle::EditorFocus{guard->curSegValSel, guard->nextSegValSel}
                     : lifecycle::EditorFocus{};
    });
    // The segment tools' applies and the menu commands are each one undo step.
    segtools::SetStepWriter([guard](const std::function<void()>& apply) {
        if (guard)
            editor::WriteSessionAsStep(*guard, apply);
        else
            apply();
    });
    w.AddMenuHandlers();
}

SessionWindow::LifecycleHooks::~LifecycleHooks()
{
    if (Globals::wnd == view)
        Globals::wnd = nullptr;
}

void SessionWindow::AddMenuHandlers()
{
#define LC_BIND(item) AddMenuHandler(QStringLiteral(#item), [this] { return _##item##_Action(); });
    LC_MENU_ITEMS(LC_BIND)
#undef LC_BIND
}

#define LC_DEFINE(item) bool SessionWindow::_##item##_Action() { return lifecycle::Run(#item, &lifecycle::item); }
LC_MENU_ITEMS(LC_DEFINE)
#undef LC_DEFINE

void SessionWindow::Event_Open()
{
    for (const QString& ext : FileTypes1::OrvaneBasicSession().ExtensionList())
        AcceptFileDrop(ext);
    for (const QString& ext : FileTypes1::OrvaneInternalSession().ExtensionList())
        AcceptFileDrop(ext);
    // The new session writes its first values into the window's fields through Globals::wnd.
    if (!Globals::wnd)
        Globals::wnd = this;
    // The other windows open over this one.
    if (Globals::wnd == this)
        fw::SetMainWindow(this);
    Globals::sess = std::make_shared<Session>(true);
    for (const SegmentPtr& s : Globals::sess->segs)
        s->SetNextSeg();
    if (Globals::sess->curSegNum() == 1)
        for (const char* arrow : {"arrowMins", "arrowSecs", "arrowTenths"})
            Enable(*this, arrow, false);
    Enable(*this, "btnDelete", false);
    // The segment slider and the parked light phase radios show which segment is current and
    // its phase: moving between segments is no edit, and a value's undo step shows its segment.
    for (const char* shows : {"sldSeg", "rdLightSync", "rdLightAlt", "rdLightCustom"})
        if (fw::Control* c = FindIn(*this, shows))
            fw::TheBigUndo::SetUndosAreManual(c, true);
    // The Graph page's controls choose what the chart shows and how (the parameters, the one
    // edited, the axis range, the zoom), and edit mode and Done set them too: no session value
    // is among them, so they make no undo step, and Undo never takes a step of the session's
    // for one of theirs. What is dragged on the chart is recorded by hand.
    for (const char* view : {"PopupMenu1", "bvlEditGraph", "eMinY", "eMaxY", "eTickY", "ScrollBarX",
                             "ScrollBarY", "bvlGridLines", "bZoomXout", "bZoomXin", "bZoomYout",
                             "bZoomYin", "bAutoFit"})
        if (fw::Control* c = FindIn(*this, view))
            fw::TheBigUndo::SetUndosAreManual(c, true);
    for (int code = 0; code <= 8; ++code)
        if (fw::Control* c = FindIn(*this, "bvlGraphSel", code))
            fw::TheBigUndo::SetUndosAreManual(c, true);
    // The player's seek bar and volume follow the song (its clock, Stop, a fade, Mute, Play's
    // lift of a silent slider) as much as the hand, and hold nothing of the session: putting
    // one back would show a place the song is not at, or a volume the player does not play.
    for (const char* player : {"GraffitiSlider1", "sldVolume"})
        if (fw::Control* c = FindIn(*this, player))
            fw::TheBigUndo::SetUndosAreManual(c, true);

    ResizeMode(0);
    for (const char* name : {"lstParams", "cnvLogo", "mnuWzSessType"})
        Ignore(QString::fromLatin1(name), true);

    const QColor pale(224, 236, 244), mid(158, 192, 214), sky(174, 218, 255);
    if (auto* p = dynamic_cast<fw::GraffitiFadePanel*>(FindIn(*this, "GraffitiFadePanel1"))) {
        p->AddColor(pale); p->AddColor(mid);
    }
    if (auto* p = dynamic_cast<fw::GraffitiFadePanel*>(FindIn(*this, "GraffitiFadePanel2"))) {
        p->AddColor(pale); p->AddColor(mid);
    }
    if (auto* p = dynamic_cast<fw::GraffitiFadePanel*>(FindIn(*this, "GraffitiFadePanel3"))) {
        p->AddColor(sky); p->AddColor(mid);
        p->Rotation = 90;
    }
    if (fw::Control* menu = FindIn(*this, "PopupMenu1"))
        menu->SetProperty(QStringLiteral("ListIndex"), 9);
    if (auto* fig = dynamic_cast<Figure*>(FindIn(*this, "DUT"))) {
        fig->Initialize(0);
        mGraph = fig->Graph(0);
        fig->Draw(nullptr);
    }

    Globals::CheckForOrvane();
    Globals::StartCardWatch();

    const QString last = EasyPrefs::GetPrefString(QStringLiteral("Last Directory"), QString());
    if (!last.isEmpty())
        Globals::LastDirectory = fw::FolderItem(last);

    QSize screen(lifecycle::kDesignWidth, lifecycle::kDesignHeight), available = screen;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        screen = s->size();
        available = s->availableSize();
    }
    const lifecycle::Geometry g = lifecycle::RestoredGeometry(screen, available, QSize(Width(), Height()));
    SetTop(g.top);
    SetLeft(g.left);
    SetSize(g.width, g.height);

    FitGridToPage();
    if (fw::Control* f = FindIn(*this, "txtORL", 1))
        f->SetFocus();
    if (fw::Control* home = FindIn(*this, "bvlHome"))
        home->SetProperty(QStringLiteral("Value"), true);
    RefreshCanvas(*this, "Canvas10");

    if (fw::Timer* t = TimerByName(QStringLiteral("ToolbarTimer")))
        t->Action = [this] { ToolbarTimer_Action(); };
    if (fw::Timer* t = TimerByName(QStringLiteral("wndInitTimer"))) {
        t->Action = [this] { wndInitTimer_Action(); };
        t->SetMode(fw::Timer::ModeSingle);
    }
}

void SessionWindow::FitGridToPage()
{
    fw::Control* grid = FindIn(*this, "lstParams");
    fw::Control* page = FindIn(*this, "TabPanel1");
    if (!grid || !page)
        return;
    const fw::Control* info = FindIn(*this, "cnvGridInfo");
    grid->SetWidth(page->Width() - 20);
    grid->SetHeight(page->Height() - (info ? info->Height() : 0) - 20);
}

void SessionWindow::wndInitTimer_Action()
{
    FitGridToPage();
    fw::TheBigUndo::DeleteUndos();
    RefreshCanvas(*this, "Canvas10");
    Globals::RefreshGridView();
}

bool SessionWindow::Event_CancelClose(bool /*appQuitting*/)
{
    return lifecycle::CancelClose();
}

void SessionWindow::Event_Close()
{
    Globals::StopCardWatch();
    EasyPrefs::SetPrefNumber(QStringLiteral("Window Top"), Top());
    EasyPrefs::SetPrefNumber(QStringLiteral("Window Left"), Left());
    EasyPrefs::SetPrefNumber(QStringLiteral("Window Width"), Width());
    EasyPrefs::SetPrefNumber(QStringLiteral("Window Height"), Height());
    EasyPrefs::SetPrefNumber(QStringLiteral("Screens"), int(QGuiApplication::screens().size()));
    if (!Globals::LastDirectory.IsNull())
        EasyPrefs::SetPrefString(QStringLiteral("Last Directory"), Globals::LastDirectory.NativePath());
    EasyPrefs::WritePrefFile();

    // Nothing may keep running once the main window is gone: its timers (metronome, preview,
    // player) and threads stop, and every other window of the program closes, registered
    // or not. Each registered window removes itself from the list, so work on a copy.
    for (auto it = mTimers.cbegin(); it != mTimers.cend(); ++it)
        if (it.value())
            it.value()->SetMode(fw::Timer::ModeOff);
    for (auto it = mThreads.cbegin(); it != mThreads.cend(); ++it)
        if (it.value())
            it.value()->Kill();
    const QList<fw::Window*> registered = Globals::wndList;
    for (fw::Window* w : registered)
        if (w && w != this)
            w->Close();
    Globals::wndList.clear();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* w = dynamic_cast<fw::Window*>(top);
        if (w && w != this && !w->IsClosed() && w->isVisible())
            w->Close();
    }
    if (QuitOnClose())
        QCoreApplication::quit();
}

void SessionWindow::Event_Deactivate() {}

bool SessionWindow::Event_KeyDown(const QString& /*key*/)
{
    // The arrow keys and Shift as they are while the key is handled.
    const bool right = fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyRight);
    const bool left = fw::Keyboard::AsyncKeyDown(fw::Keyboard::KeyLeft);
    const bool shift = fw::Keyboard::AsyncShiftKey();
    return lifecycle::KeyDown(right, left, shift);
}

void SessionWindow::Event_KeyUp(const QString& /*key*/) { lifecycle::KeyUp(); }

void SessionWindow::Event_DropObject(const QString& path)
{
    // Window managers often take Alt with the pointer: Shift inserts as well.
    const bool option = fw::Keyboard::AsyncAltKey() || fw::Keyboard::AsyncShiftKey();
    lifecycle::DropObject(path, option);
}

void SessionWindow::Event_EnableMenuItems()
{
    lifecycle::EnableMenuItems();
    // A value's undo step ends with its segment: Undo and Redo show whether any is left.
    fw::TheBigUndo::RefreshMenu();
}

void SessionWindow::ToolbarTimer_Action() { lifecycle::ShowToolbarMessage(ToolbarMsg); }
