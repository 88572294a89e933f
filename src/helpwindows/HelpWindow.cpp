/*
 * Shows a floating window with a read-only text that other parts of the program fill with help on
 * what the mouse points at. Globals::wHelp names the current window, and SetCurrentHelpWindow
 * changes it together with the callbacks through which three modules deliver their texts. Opening
 * restores the place kept in the preferences, closing stores it again. The functions in helpwin
 * create the window, let it open, adjust its place and only then show it.
 */
#include "helpwindows/HelpWindow.h"

#include "shell/Preferences.h"
#include "controls/CardTrees.h"
#include "dialogs/SegmentToolDialog.h"
#include "globals/Globals.h"
#include "helpwindows/StoredPlace.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/SessionWindowView.h"
#include "framework_base/Text.h"
#include "framework_ui/ScreenPlace.h"
#include "framework_ui/TextControls.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int kWidth = 392;
constexpr int kHeight = 449;

// Event_Close writes under these names and Event_Open reads them, so renaming one loses the place
// a user has stored.
const QString kTop = QStringLiteral("Help Window Top");
const QString kLeft = QStringLiteral("Help Window Left");
const QString kWidthKey = QStringLiteral("Help Window Width");
const QString kHeightKey = QStringLiteral("Help Window Height");

// Looks up the window at each call, so the same function serves whichever window is current; with
// none, the text is dropped.
void WriteIntoCurrent(const QString& text)
{
    if (Globals::wHelp)
        Globals::wHelp->txtHelp()->SetText(text);
}

// Gives nullptr when wnd is null or not an fw::Window, which the caller has to test.
fw::Window* MainWindow()
{
    return dynamic_cast<fw::Window*>(Globals::wnd);
}

} // namespace

HelpWindow::HelpWindow()
{
    SetTitle(QStringLiteral("Context Help"));
    SetFrame(FloatingWindow);
    SetSize(kWidth, kHeight);
    SetMinSize(64, 64);
    SetResizeable(true);
    SetMinimizeButton(true);
    SetMaximizeButton(false);
    SetCloseButton(true);
    SetHasBackColor(true);
    SetBackColor(QColor(0xB9, 0xD4, 0xE2));
    Placement = 4;
    // In a window 392 wide, 10 + 372 leaves a margin of 10 on the right; the four locks keep the
    // margins when the window is resized.
    mText = Add<fw::TextArea>(fw::PlaceRecord("txtHelp", 10, 8, 372, 412));
    mText->LockLeft = mText->LockTop = mText->LockRight = mText->LockBottom = true;
    mText->SetReadOnly(true);
    mText->SetScrollbarVertical(true);
    mText->SetScrollbarHorizontal(false);
    mText->SetTextSize(16);
    mText->SetTextColor(QColor(0x3E, 0x4E, 0x91));
    mText->SetHasBackColor(true);
    mText->SetBackColor(QColor(0xE1, 0xEF, 0xF7));
    mText->SetText(FirstText());
    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
}

// Repeats the clean-up of Event_Close so that a window destroyed without closing leaves no
// dangling pointer in Globals. After a normal close, UnregisterWindow meets a window already taken
// off.
HelpWindow::~HelpWindow()
{
    Globals::UnregisterWindow(this);
    if (Globals::wHelp == this)
        helpwin::SetCurrentHelpWindow(nullptr);
}

QString HelpWindow::FirstText()
{
    return QStringLiteral("In context help system.") + fw::EndOfLine() + fw::EndOfLine()
           + QStringLiteral("Place your mouse over items in the user interface to read detailed information about them.");
}

void HelpWindow::Event_Open()
{
    // The default centres the form's size on the main screen.
    QRect screen(0, 0, 1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen())
        screen = s->geometry();
    // On a 1920 by 1080 screen at the origin this gives top 315 and left 764; the screen's own
    // offset is added for one that starts elsewhere.
    const int defTop = int(screen.height() / 2.0 - kHeight / 2.0) + screen.top();
    const int defLeft = int(screen.width() / 2.0 - kWidth / 2.0) + screen.left();
    const QRect stored(helpwin::StoredNumber(kLeft, defLeft), helpwin::StoredNumber(kTop, defTop),
                       helpwin::StoredNumber(kWidthKey, kWidth), helpwin::StoredNumber(kHeightKey, kHeight));
    const QRect r = fw::PlaceOnScreen(stored, QSize(kWidth, kHeight));
    SetSize(r.width(), r.height());
    move(r.topLeft());
    Globals::wndList.append(this);
}

void HelpWindow::Event_Close()
{
    // All four numbers are set before the file is written, so they are stored together.
    EasyPrefs::SetPrefNumber(kTop, Top());
    EasyPrefs::SetPrefNumber(kLeft, Left());
    EasyPrefs::SetPrefNumber(kWidthKey, Width());
    EasyPrefs::SetPrefNumber(kHeightKey, Height());
    EasyPrefs::WritePrefFile();
    Globals::UnregisterWindow(this);
    // An older help window closing leaves the newer one in charge of the help texts.
    if (Globals::wHelp == this)
        helpwin::SetCurrentHelpWindow(nullptr);
}

namespace helpwin {

// Keeps wHelp and the callbacks in step: a null window also empties the callbacks, so the modules
// stop sending texts.
void SetCurrentHelpWindow(HelpWindow* w)
{
    Globals::wHelp = w;
    if (w) {
        navigation::SetHelpWriter(&WriteIntoCurrent);
        cardseams::SetHelpWriter(&WriteIntoCurrent);
        segtools::SetHelpWriter(&WriteIntoCurrent);
    } else {
        navigation::SetHelpWriter({});
        cardseams::SetHelpWriter({});
        segtools::SetHelpWriter({});
    }
}

HelpWindow* NewHelpWindow()
{
    auto* w = new HelpWindow();
    // The window deletes itself on closing; callers get a pointer they do not own.
    w->DeleteOnClose = true;
    // Event_Open places the window at this point, so callers set their own position afterwards, or
    // it would be overwritten.
    w->RaiseOpen();
    return w;
}

namespace {
void ShowWith(HelpWindow* w, const QString& text)
{
    SetCurrentHelpWindow(w);
    w->Show();
    // An empty text leaves the introduction from FirstText in place.
    if (!text.isEmpty())
        w->txtHelp()->SetText(text);
}
} // namespace

// Makes a new window even if one is open. The new one becomes current, and the older stays on the
// screen without receiving further texts.
HelpWindow* OpenHelpFromMenu(const QString& text)
{
    HelpWindow* w = NewHelpWindow();
    ShowWith(w, text);
    return w;
}

void ToggleHelpFromMainWindow(const QString& text)
{
    if (Globals::wHelp) {
        Globals::wHelp->Close();
        return;
    }
    HelpWindow* w = NewHelpWindow();
    // Only the left edge changes: a main window at 100 with a frame 1200 wide puts the help at
    // 1310. The top stays where opening placed it.
    if (fw::Window* main = MainWindow())
        w->SetLeft(main->Left() + main->frameGeometry().width() + 10);
    ShowWith(w, text);
}

HelpWindow* OpenHelpAt(int top, int left)
{
    // An open window is returned where it stands; top and left are then ignored.
    if (Globals::wHelp)
        return Globals::wHelp;
    HelpWindow* w = NewHelpWindow();
    w->move(left, top);
    ShowWith(w, QString());
    return w;
}

} // namespace helpwin
