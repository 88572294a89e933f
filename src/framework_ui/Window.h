#pragma once
// A top-level window with the framework's semantics: a content area of the design size,
// a registry of controls by name and by (name, index) for control arrays, the window's
// events, a menu bar built from a MenuItem tree, and Open events that reach every control
// (in creation order) before the window's own Open.
#include "framework_ui/Control.h"
#include "framework_ui/Menu.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QMenuBar;
class QEventLoop;
class QAction;
class QMimeData;

namespace fw {

class TextEditBase;
class EditTarget;

// What was dropped on a window or control.
struct DragItem {
    QStringList Files;   // local file paths
    QString Text;
    bool FolderItemAvailable() const { return !Files.isEmpty(); }
};

// What a drop carries, read with bounds (another program puts it there): the local files of
// its address list and its text. A list or text larger than kMaxDropBytes is not read, and at
// most kMaxDropFiles files are taken.
inline constexpr qsizetype kMaxDropBytes = 1024 * 1024;
inline constexpr qsizetype kMaxDropFiles = 4096;
DragItem ReadDrop(const QMimeData* data);

class Window;
// The program's window in front: the active window when it is one of the framework's, else
// nullptr.
Window* FrontWindow();

class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // Frame kinds.
    enum FrameKind { DocumentFrame = 0, MovableModal = 1, ModalDialog = 2, FloatingWindow = 3,
                     PlainBox = 4, ShadowedBox = 5, RoundedWindow = 6, GlobalFloating = 7,
                     Sheet = 8, MetalWindow = 9, ModelessDialog = 11 };

    // The area that holds the controls; its size is the window's Width x Height.
    QWidget* Content() const { return mContent; }

    QString Title() const { return windowTitle(); }
    void SetTitle(const QString& t) { setWindowTitle(t); }

    // Content-area size and the limits on it.
    int Width() const;
    int Height() const;
    void SetWidth(int w) { SetSize(w, Height()); }
    void SetHeight(int h) { SetSize(Width(), h); }
    void SetSize(int w, int h);
    int Left() const { return x(); }
    int Top() const { return y(); }
    void SetLeft(int v) { move(v, y()); }
    void SetTop(int v) { move(x(), v); }
    // Places the window "at the main window's Left + dx, Top + dy": its frame's top left (its
    // title bar included) goes dx, dy from the top left of main's content below its menu bar,
    // so that it never covers main's title or menu bar. A shown window moves at once, a hidden
    // one goes there at its first show; either way it stays wholly on a screen. Without a main
    // window (or placed from itself) nothing moves.
    void PlaceFrom(const QWidget* main, int dx, int dy);
    // The point PlaceFrom measures from, in screen coordinates: the top left of the content of
    // `main` below its menu bar.
    static QPoint ContentOrigin(const QWidget* main);
    // Puts the frame's top left at p, whether or not the window exists on screen yet (before its
    // first show the window manager's frame is not known, and a plain move would place the
    // content there instead).
    void MoveFrameTo(const QPoint& p);
    int MinWidth() const { return mMinW; }
    int MinHeight() const { return mMinH; }
    int MaxWidth() const { return mMaxW; }
    int MaxHeight() const { return mMaxH; }
    void SetMinSize(int w, int h);
    void SetMaxSize(int w, int h);
    bool Resizeable() const { return mResizeable; }
    void SetResizeable(bool v);

    int Frame() const { return mFrame; }
    void SetFrame(int kind);
    bool MinimizeButton() const { return mMinButton; }
    bool MaximizeButton() const { return mMaxButton; }
    bool CloseButton() const { return mCloseButton; }
    void SetMinimizeButton(bool v) { mMinButton = v; UpdateFlags(); }
    void SetMaximizeButton(bool v) { mMaxButton = v; UpdateFlags(); }
    void SetCloseButton(bool v) { mCloseButton = v; UpdateFlags(); }
    bool FullScreenButton = false;
    int Placement = 0;

    bool HasBackColor() const { return mHasBackColor; }
    QColor BackColor() const { return mBackColor; }
    void SetHasBackColor(bool v);
    void SetBackColor(const QColor& c);

    // The window's own record (Width, Height, MinWidth, ..., Frame, Title, BackColor, ...).
    // "Visible" is remembered: EndConstruction() shows the window when it was true.
    QStringList ApplyRecord(const PropertyRecord& record);
    void EndConstruction();

    // ---- showing and closing ----
    void Show();
    // Shows the window above the others without making it the active one: the keyboard focus
    // stays in the window the user works in.
    void ShowInFront();
    // Runs modally until the window closes or hides. While dialogs are scripted the script
    // answers instead (fw::DialogScript::PushModal) and nothing is shown.
    void ShowModal();
    void ShowModalWithin(Window* parent);
    // Asks CancelClose, then raises Close and hides the window. False when cancelled.
    bool Close();
    void Hide();
    bool IsClosed() const { return mClosed; }
    bool IsModalRunning() const { return mModalLoop != nullptr; }
    // The window deletes itself once it has closed (off by default: owners hold it).
    bool DeleteOnClose = false;

    // ---- controls ----
    // Takes ownership; the control's widget moves onto the content area.
    void AddControl(Control* c);
    // Creates a T, names it, applies its record (Name, Index and InitialParent first) and adds
    // it. Unknown keys are collected in UnknownRecordKeys().
    template <class T, class... Args>
    T* Add(const PropertyRecord& record, Args&&... args)
    {
        T* c = new T(std::forward<Args>(args)...);
        PrepareAndAdd(c, record);
        return c;
    }
    // The two halves of Add, for builders that set something (a text size) between adding the
    // control and applying its record: Create adds an empty T under the name and index, and
    // ApplyControlRecord applies a record to a control of this window (InitialParent first).
    template <class T, class... Args>
    T* Create(const QString& name, int index = NoIndex, Args&&... args)
    {
        T* c = new T(std::forward<Args>(args)...);
        c->SetName(name);
        c->SetIndex(index == -1 ? NoIndex : index);
        AddControl(c);
        return c;
    }
    QStringList ApplyControlRecord(Control* c, const PropertyRecord& record);
    // The control of that name that is in no array; with an index, the array member.
    // Names are matched without regard to case. nullptr when there is none.
    Control* ControlByName(const QString& name) const;
    Control* ControlByNameIndex(const QString& name, int index) const;
    // Either of the above: index NoIndex or -1 means "no array".
    Control* FindControl(const QString& name, int index = NoIndex) const;
    template <class T>
    T* Find(const QString& name, int index = NoIndex) const
    {
        Control* c = FindControl(name, index);
        if (!c)
            throw NilObjectException(QStringLiteral("No control named %1").arg(name));
        return CheckedCast<T>(c);
    }
    // Every member of a control array, by index.
    QList<Control*> ArrayMembers(const QString& name) const;
    const QList<Control*>& Controls() const { return mControls; }
    int ControlCount() const { return int(mControls.size()); }
    QStringList UnknownRecordKeys() const { return mUnknownKeys; }

    // Keyboard focus follows TabIndex among the controls of each parent.
    void ApplyTabOrder();
    // The control that asked for the focus while hidden (nullptr for none): it takes the focus
    // when it shows, and until then the window itself holds it. Set by Control::SetFocus.
    void RememberFocus(Control* c);
    Control* PendingFocus() const { return mPendingFocus.data(); }
    // The text field or text area of this window that has the keyboard focus, if any.
    TextEditBase* FocusedTextControl() const;
    // What the standard editing commands act on now: the focused text control, or the
    // editor of a list's cell; nullptr for none.
    EditTarget* FocusedEditTarget() const;
    // The window moves and stretches locked controls itself on resize; a scaling base class
    // switches this off.
    bool HonourLocks = true;

    // ---- menus ----
    // The program has one menu bar (AppMenu::SetMenuBar). A window given it shows it; its
    // shortcuts work with any of the program's windows in front, and its commands, its
    // enabling and the standard Edit items go to the window in front (FrontWindow).
    void SetMenuBar(std::shared_ptr<MenuItem> bar);
    // The window's menu bar, else the program's: every window's EnableMenuItems sees it.
    MenuItem* MenuBar() const { return mMenuBar ? mMenuBar.get() : AppMenu::MenuBar(); }
    QMenuBar* QtMenuBar() const { return mQMenuBar; }
    void AddMenuHandler(const QString& itemName, std::function<bool()> handler);
    // Dispatches a chosen item: its own Action, then the window's handler, then the
    // application's. True when one of them handled it.
    bool HandleMenuItem(MenuItem* item);
    bool HandleMenuItem(const QString& itemName);
    // Resets every menu item to its AutoEnable state and runs the EnableMenuItems handlers
    // (window, focused control, application), then shows the result on the menu bar.
    void RunEnableMenuItems();
    // Shows on this window's menu bar (when it has one) what the last refresh decided.
    void SyncShownMenuBar();

    // ---- drops ----
    // Accepts dropped files of a type: an extension ("orl", ".orl", "*.orl") or "*" for any.
    void AcceptFileDrop(const QString& type);
    bool AcceptsFile(const QString& path) const;
    // What a drop does: raises DropObject with the accepted files; false when none was.
    bool Drop(const QMimeData* data);

    // ---- events ----
    std::function<void()> OnOpen;
    std::function<void()> OnClose;
    // Return true to keep the window open.
    std::function<bool(bool appQuitting)> OnCancelClose;
    std::function<void()> OnActivate;
    std::function<void()> OnDeactivate;
    std::function<void()> OnResized;
    std::function<void()> OnResizing;
    std::function<void()> OnMoved;
    std::function<void()> OnMaximize;
    std::function<void()> OnMinimize;
    std::function<void()> OnRestore;
    // Return true to swallow the key.
    std::function<bool(const QString& key)> OnKeyDown;
    std::function<bool(const QString& key)> OnKeyUp;
    std::function<void(int x, int y)> OnMouseMove;
    std::function<bool(int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseUp;
    std::function<void(const DragItem& item)> OnDropObject;
    std::function<void()> OnEnableMenuItems;

    // Raises the controls' Open events and then the window's (once).
    void RaiseOpen();
    bool IsOpened() const { return mOpened; }

    // Called by controls whose shown state depends on a panel's page.
    void UpdateAllShown();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // Tab and Shift+Tab move among the controls the user can see: a control on a hidden page,
    // parked outside the window or clipped away by the controls it lies in is passed by.
    bool focusNextPrevChild(bool next) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void ContentResized(int oldW, int oldH, int newW, int newH);

private:
    void PrepareAndAdd(Control* c, const PropertyRecord& record);
    // Where the keyboard is when the window opens: a control its own code gave the focus keeps
    // it; otherwise the first text field or area in the keyboard order that takes text, else
    // the first control there that is no button, else the window itself. A button has the
    // keys only once the user moves there.
    void GiveOpeningFocus();
    Control* ControlOfWidget(const QWidget* w) const;
    void UpdateFlags();
    void UpdateSizeLimits();
    int MenuBarHeight() const;
    void LayoutContent();
    void BuildMenuBar();
    void SyncMenuActions();
    bool DoClose(bool fromSystem);
    QStringList DroppableFiles(const QMimeData* md) const;

    QWidget* mContent = nullptr;
    QList<Control*> mControls;
    QHash<QString, QList<Control*>> mByName;   // lower-case name
    QStringList mUnknownKeys;
    std::shared_ptr<MenuItem> mMenuBar;
    QMenuBar* mQMenuBar = nullptr;
    struct MenuBarKey {   // what the bar's height was last measured for
        const QMenuBar* bar = nullptr;
        int width = -1;
        int titles = -1;
        QString font;
        bool operator==(const MenuBarKey&) const = default;
    };
    mutable MenuBarKey mMenuBarKey;
    mutable int mMenuBarHeight = 0;
    QList<QPair<QAction*, MenuItem*>> mActions;
    QPointer<Control> mPendingFocus;
    int mMenuGeneration = -1;
    QHash<QString, std::function<bool()>> mMenuHandlers;   // lower-case name
    QStringList mDropTypes;
    int mMinW = 0, mMinH = 0, mMaxW = 32000, mMaxH = 32000;
    bool mResizeable = true;
    int mFrame = DocumentFrame;
    bool mMinButton = true, mMaxButton = true, mCloseButton = true;
    bool mHasBackColor = false;
    QColor mBackColor = QColor(255, 255, 255);
    bool mShowAtEnd = false;
    bool mOpened = false;
    bool mClosed = false;
    bool mClosing = false;
    QEventLoop* mModalLoop = nullptr;
    QSize mLastContentSize;
};

} // namespace fw
