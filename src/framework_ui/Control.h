#pragma once
// The common base of every control: a QWidget wrapped with the framework's properties and
// event model.
//
// Geometry is always in window coordinates (pixels from the top-left corner of the window's
// content area), also for a control that lies inside another control: every control's widget
// is a direct child of the window's content area, and the parent is a logical link that
// decides visibility, enabling and moving together. Pages work the same way: a control on a
// page is shown only while its page panel shows that page.
//
// Events are std::function members named On<Event>. Every entry from Qt into a handler runs
// through fw::Guarded, so an exception never reaches Qt's event loop.
#include "framework_base/Exceptions.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <limits>
#include <memory>

class QWidget;
class QLineEdit;
class QKeyEvent;
class QImage;
class QPoint;

namespace fw {

class Window;
class MenuItem;
class EditTarget;
class Graphics;
class PanelBase;

// The Index of a control that belongs to no control array.
constexpr int NoIndex = std::numeric_limits<int>::min();

// Design values of a control: (property name, value) pairs applied in order. Colours may be
// given as QColor, as a 0xRRGGBB integer or as "#RRGGBB" / "&hRRGGBB" text.
using PropertyRecord = QList<QPair<QString, QVariant>>;

// The record of a control placed by name at a window-coordinate rectangle; windows built in
// code start from it and append their other keys.
inline PropertyRecord PlaceRecord(const char* name, int left, int top, int width, int height)
{
    return {{QStringLiteral("Name"), QString::fromLatin1(name)}, {QStringLiteral("Left"), left},
            {QStringLiteral("Top"), top}, {QStringLiteral("Width"), width},
            {QStringLiteral("Height"), height}};
}

// Raised by a checked cast of a control to a class it is not.
class IllegalCastException : public RuntimeException {
public:
    explicit IllegalCastException(const QString& msg = {}) : RuntimeException(msg) {}
    QString TypeName() const override { return QStringLiteral("IllegalCastException"); }
};

// A colour from any of the forms a record may carry; invalid QColor when it is none.
QColor ToColor(const QVariant& v);

// The framework's key text for a key press: the typed character, or the control characters
// Chr(8) backspace, Chr(127) forward delete, Chr(28)..Chr(31) left/right/up/down,
// Chr(13) return, Chr(3) enter, Chr(9) tab, Chr(27) escape, Chr(1) home, Chr(4) end,
// Chr(11) page up, Chr(12) page down. Empty for a key with no text (a lone modifier) and for
// a character key held with Ctrl: that is a command for the menus or the field's own editing
// (select all, copy, paste, cut), never a typed character.
QString KeyString(const QKeyEvent* e);

// Whether the key press is held with Ctrl (Command on a Mac keyboard).
bool IsCommandKey(const QKeyEvent* e);

// Pointer shapes of MouseCursor.
enum class Cursor { Standard = 0, Arrow, IBeam, Finger, Cross, Wait, ResizeLeftRight,
                    ResizeUpDown, OpenHand, ClosedHand, Forbidden, Invisible };

// Whether the press being handled (or the last one) asks for a contextual menu: the right
// button, or on a Mac the left button with the Control key (Qt calls it Meta there).
bool IsContextualClick();

// Whether a focus move of this reason leaves the control: a menu that takes the keyboard (the
// menu bar opened with its keys, a pop-up menu over the control) does not, and neither does
// another window becoming active (a message box). The control keeps its text, caret and
// selection meanwhile, and its focus handlers do not run.
bool LeavesControl(Qt::FocusReason reason);

namespace detail {
// Keeps the line edit's caret and selection while a menu has the keyboard (Qt drops the
// selection when the menu bar takes the keys). `released` runs when the menu gave the keys to
// another widget instead.
void KeepSelectionThroughMenus(QLineEdit* edit, std::function<void()> released = {});
// Whether a menu holds the keyboard that it took from this line edit.
bool HeldByMenu(const QLineEdit* edit);
} // namespace detail

// Runs one event handler with exceptions kept from Qt (handed to the reporting hook).
void RunGuarded(const std::function<void()>& f);
template <class R>
R RunGuardedResult(const std::function<R()>& f, R fallback)
{
    R result = fallback;
    RunGuarded([&] { result = f(); });
    return result;
}

class Control : public QObject {
    Q_OBJECT
public:
    // Takes ownership of the widget (deleted with the control).
    explicit Control(QWidget* widget);
    ~Control() override;

    QWidget* Widget() const { return mWidget; }
    Window* OwnerWindow() const { return mWindow; }
    // The framework's class name ("TextField", "Canvas", ...).
    virtual QString ClassName() const { return QStringLiteral("Control"); }

    // ---- identity ----
    QString Name() const { return mName; }
    void SetName(const QString& n) { mName = n; }
    int Index() const { return mIndex; }
    // -1 counts as "no array" too, as the main window's faces write it.
    void SetIndex(int i) { mIndex = i == -1 ? NoIndex : i; }
    bool IsArrayMember() const { return mIndex != NoIndex; }

    // ---- geometry (window coordinates) ----
    int Left() const { return mLeft; }
    int Top() const { return mTop; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    void SetLeft(int v) { SetBounds(v, mTop, mWidth, mHeight); }
    void SetTop(int v) { SetBounds(mLeft, v, mWidth, mHeight); }
    void SetWidth(int v) { SetBounds(mLeft, mTop, v, mHeight); }
    void SetHeight(int v) { SetBounds(mLeft, mTop, mWidth, v); }
    // Moving a control moves the controls inside it by the same amount.
    virtual void SetBounds(int left, int top, int width, int height, bool moveChildren = true);

    Control* Parent() const { return mParent; }
    void SetParent(Control* p);
    const QList<Control*>& Children() const { return mChildren; }
    // 0 for a control on no page; page + 1 on a page panel or tab panel.
    int TabPanelIndex() const { return mTabPanelIndex; }
    void SetTabPanelIndex(int v);

    bool LockLeft = false, LockTop = false, LockRight = false, LockBottom = false;

    int TabIndex() const { return mTabIndex; }
    void SetTabIndex(int v) { mTabIndex = v; }
    // In the window's keyboard order: Tab and Shift+Tab reach the control (when it takes the
    // focus at all). A control out of the order still takes the focus from a click.
    bool TabStop() const { return mTabStop; }
    void SetTabStop(bool v);
    // Whether the control can hold the keyboard focus at all (the AcceptFocus of the classes
    // that have that property).
    bool TakesFocus() const { return mTakesFocus; }
    // Tab and Shift+Tab are offered to KeyDown (as Chr(9)) and are the control's own input;
    // when off (the default) they move the focus in the window's keyboard order and never
    // reach KeyDown or KeyUp.
    bool AcceptTabs() const { return mAcceptTabs; }
    virtual void SetAcceptTabs(bool v) { mAcceptTabs = v; }

    bool Visible() const { return mVisible; }
    void SetVisible(bool v);
    // Visible and every parent visible and on the page that its panel shows.
    bool IsShown() const;
    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool v);
    bool IsEnabledInTree() const;

    QString HelpTag() const { return mHelpTag; }
    void SetHelpTag(const QString& t);

    // ---- text style (sizes are pixels; 0 = the system size) ----
    QString TextFont() const { return mTextFont; }
    void SetTextFont(const QString& f) { mTextFont = f; ApplyFont(); }
    double TextSize() const { return mTextSize; }
    void SetTextSize(double s) { mTextSize = s; ApplyFont(); }
    bool Bold() const { return mBold; }
    void SetBold(bool v) { mBold = v; ApplyFont(); }
    bool Italic() const { return mItalic; }
    void SetItalic(bool v) { mItalic = v; ApplyFont(); }
    bool Underline() const { return mUnderline; }
    void SetUnderline(bool v) { mUnderline = v; ApplyFont(); }

    QColor TextColor() const { return mTextColor; }
    void SetTextColor(const QColor& c) { mTextColor = c; ApplyColors(); }
    bool HasBackColor() const { return mHasBackColor; }
    void SetHasBackColor(bool v) { mHasBackColor = v; ApplyColors(); }
    QColor BackColor() const { return mBackColor; }
    void SetBackColor(const QColor& c) { mBackColor = c; ApplyColors(); }

    Cursor MouseCursor() const { return mCursor; }
    // The pointer shows over the control whatever its state: over a disabled one too.
    void SetMouseCursor(Cursor c);

    // Focus. A click moves the focus to a control that takes it, unless its MouseDown
    // swallowed the press (the focus then stays where it was) or its class keeps clicks from
    // moving the focus (buttons). Asked for while the control is not shown (its page is
    // hidden), the focus is remembered and given when the control shows; no other control
    // takes the keys meanwhile.
    void SetFocus();
    bool HasFocus() const;

    // Repaints the control.
    virtual void Refresh();
    void Invalidate() { Refresh(); }

    // Draws the control, as it would look on screen, into g with its top-left corner at
    // (x, y). Works for controls that are hidden or parked outside the window's area.
    virtual void DrawInto(Graphics& g, int x, int y);
    // The rendering itself (its size is the control's).
    QImage Render() const;

    // ---- properties by name ----
    // Sets a property by its framework name; false when this class has no such property
    // (the value is still kept, so Property() returns it).
    bool SetProperty(const QString& name, const QVariant& value);
    QVariant Property(const QString& name) const;
    bool HasProperty(const QString& name) const;
    // Applies a record in order; returns the keys this class did not know.
    QStringList ApplyRecord(const PropertyRecord& record);

    // ---- events ----
    std::function<void()> OnOpen;
    std::function<void()> OnClose;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseExit;
    // Return true to take the press: MouseDrag and MouseUp then follow, and the control's
    // own handling of the press does not run.
    std::function<bool(int x, int y)> OnMouseDown;
    std::function<void(int x, int y)> OnMouseDrag;
    std::function<void(int x, int y)> OnMouseUp;
    std::function<void(int x, int y)> OnMouseMove;
    // Return true when the wheel turn was handled.
    std::function<bool(int x, int y, int deltaX, int deltaY)> OnMouseWheel;
    std::function<void(int x, int y)> OnDoubleClick;
    std::function<void()> OnGotFocus;
    std::function<void()> OnLostFocus;
    // Return true to swallow the key.
    std::function<bool(const QString& key)> OnKeyDown;
    std::function<void(const QString& key)> OnKeyUp;
    // Fill base with items and return true to show it as the control's contextual menu.
    std::function<bool(MenuItem& base, int x, int y)> OnConstructContextualMenu;
    std::function<bool(MenuItem* hitItem)> OnContextualMenuAction;
    std::function<void()> OnEnableMenuItems;

    // Raises the Open event (the window does this for each control before its own Open).
    void RaiseOpen();
    bool IsOpened() const { return mOpened; }

    // Recomputes shown / enabled state of this control and the controls inside it.
    void UpdateShown();
    void UpdateEnabled();

protected:
    // Class properties: return true when handled. Subclasses call the base for the rest.
    virtual bool SetClassProperty(const QString& name, const QVariant& value);
    virtual bool GetClassProperty(const QString& name, QVariant& out) const;
    // For a property the class knows but does not act on (or acts on without a value of its
    // own to read back): the value is kept as given and Property() returns it.
    void KeepAsGiven(const QString& name, const QVariant& value) { mExtra.insert(name.toLower(), value); }
    virtual void ApplyFont();
    virtual void ApplyColors();
    // The focus rule of a class: whether the control can hold the focus, and whether a click
    // gives it (a button leaves the focus where it was). Tab reaches it by TabStop.
    void SetTakesFocus(bool v);
    void SetClickFocus(bool v);
    // A key with no framework text: held with Ctrl and taken by no menu shortcut, or a key
    // of no text of its own (Insert, a function key). OwnsCommandKey: the control keeps the
    // Ctrl key before the menu shortcuts (a text field's select all, copy, paste and cut).
    // HandleCommandKey returns true when it used or dropped the key; false hands it to the
    // widget. The base owns none and hands every key to the widget.
    virtual bool OwnsCommandKey(const QKeyEvent* e) const { Q_UNUSED(e); return false; }
    virtual bool HandleCommandKey(QKeyEvent* e) { Q_UNUSED(e); return false; }
    // Tab offered to a control that accepts tabs and not swallowed by KeyDown: false lets the
    // widget have it (a text area types it). The base uses it up: it never moves the focus.
    virtual bool TypeTab(QKeyEvent* e) { Q_UNUSED(e); return true; }
    // Qt events of the control's widget; the base turns them into the framework's events.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Extra widgets (inner parts of a composite control) whose input counts as the control's.
    void WatchWidget(QWidget* w);
    // Is this a page panel whose current page is the given 0-based page?
    virtual bool ShowsPage(int page) const { Q_UNUSED(page); return true; }
    virtual bool IsPanel() const { return false; }
    // The contextual menu a class shows when the control's own handler shows none; false to
    // leave the request to Qt.
    virtual bool ShowStandardContextualMenu(const QPoint& globalPos) { Q_UNUSED(globalPos); return false; }
    // What the standard editing commands act on while this widget of the control has the
    // focus (a text control itself, a list's cell editor); nullptr for none.
    virtual EditTarget* EditTargetFor(QWidget* focused) { Q_UNUSED(focused); return nullptr; }

    friend class Window;
    void AttachToWindow(Window* w);

private:
    bool HandleMouse(QObject* watched, QEvent* event);
    bool HandleKeyPress(QKeyEvent* e);
    void UpdateFocusPolicy();
    // Sets the control's pointer on its widget, or on the widget that shows it over a disabled one.
    void ApplyCursor(bool pointerOver);
    bool HandleContextMenu(QEvent* event);
    QPoint ToLocal(QObject* watched, const QPointF& p) const;

    QWidget* mWidget = nullptr;
    Window* mWindow = nullptr;   // the window owns its controls
    QString mName;
    int mIndex = NoIndex;
    int mLeft = 0, mTop = 0, mWidth = 80, mHeight = 22;
    Control* mParent = nullptr;
    QList<Control*> mChildren;
    int mTabPanelIndex = 0;
    int mTabIndex = 0;
    bool mTabStop = true;
    bool mTakesFocus = false;
    bool mClickFocus = true;
    bool mAcceptTabs = false;
    bool mVisible = true;
    bool mEnabled = true;
    QString mHelpTag;
    QString mTextFont = QStringLiteral("System");
    double mTextSize = 0;
    bool mBold = false, mItalic = false, mUnderline = false;
    QColor mTextColor = QColor(0, 0, 0);
    bool mHasBackColor = false;
    QColor mBackColor = QColor(255, 255, 255);
    Cursor mCursor = Cursor::Standard;
    QVariantMap mExtra;      // record keys this class keeps without acting on them
    bool mOpened = false;
    bool mPressTaken = false;
    bool mDoublePending = false;
};

// Checked cast, as the framework does: the control itself when it is a T, otherwise
// IllegalCastException. A null control raises NilObjectException.
template <class T>
T* CheckedCast(Control* c)
{
    if (!c)
        throw NilObjectException(QStringLiteral("The control does not exist"));
    if (T* t = dynamic_cast<T*>(c))
        return t;
    throw IllegalCastException(QStringLiteral("%1 is not of the requested class").arg(c->Name()));
}

} // namespace fw
