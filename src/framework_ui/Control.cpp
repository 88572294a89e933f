/*
 * Drives a QWidget from the framework's properties and turns its Qt events into the framework's
 * callbacks. An event filter sees the widget's events first; where a handler returns true, the
 * widget never gets the event. The tree of parent and child controls is kept apart from Qt's
 * widget tree, because AttachToWindow puts the widget under the window's content whatever its
 * parent control is. Position, visibility and enabling are therefore passed down by walking
 * mChildren. Properties set by name go to the class first and to a store of extras when the class
 * does not know them.
 */
#include "framework_ui/Control.h"
#include "framework_ui/CommandKeys.h"
#include "framework_base/Text.h"

#include "framework_core/EventGuard.h"
#include "framework_ui/Graphics.h"
#include "framework_ui/Menu.h"
#include "framework_ui/Window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace fw {

namespace {
template <std::size_t N>
bool is(const QString& a, const char (&b)[N]) { return SameName(a, b); }

// The return after the switch covers a value that no case lists.
Qt::CursorShape qtCursor(Cursor c)
{
    switch (c) {
    case Cursor::Standard:
    case Cursor::Arrow: return Qt::ArrowCursor;
    case Cursor::IBeam: return Qt::IBeamCursor;
    case Cursor::Finger: return Qt::PointingHandCursor;
    case Cursor::Cross: return Qt::CrossCursor;
    case Cursor::Wait: return Qt::WaitCursor;
    case Cursor::ResizeLeftRight: return Qt::SizeHorCursor;
    case Cursor::ResizeUpDown: return Qt::SizeVerCursor;
    case Cursor::OpenHand: return Qt::OpenHandCursor;
    case Cursor::ClosedHand: return Qt::ClosedHandCursor;
    case Cursor::Forbidden: return Qt::ForbiddenCursor;
    case Cursor::Invisible: return Qt::BlankCursor;
    }
    return Qt::ArrowCursor;
}

// A dynamic property on the edit itself, so that HeldByMenu can answer from the edit without
// finding its keeper.
constexpr const char* kHeldByMenu = "fwHeldByMenu";

// Remembers a line edit's caret and selection when a menu takes the keyboard from it, and gives
// them back when the keyboard comes back.
class MenuSelectionKeeper : public QObject {
public:
    MenuSelectionKeeper(QLineEdit* edit, std::function<void()> released)
        : QObject(edit), mEdit(edit), mReleased(std::move(released))
    {
        edit->installEventFilter(this);
    }
    bool held = false;   // a menu has the keys it took from the edit

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != mEdit)
            return false;
        // Besides popups and the menu bar, losing the keys because another window became active
        // counts as held too. With any other reason the field is really left and nothing is saved.
        if (event->type() == QEvent::FocusOut && !LeavesControl(static_cast<QFocusEvent*>(event)->reason())) {
            SetHeld(true);
            mText = mEdit->text();
            mCaret = mEdit->cursorPosition();
            // -1 marks that nothing was selected, so that only the caret is put back later.
            mStart = mEdit->hasSelectedText() ? mEdit->selectionStart() : -1;
            mLength = mEdit->hasSelectedText() ? mEdit->selectionLength() : 0;
            // A second focus loss while still held must not connect again, or FocusMoved would run
            // twice for one change.
            if (!mWatch)
                mWatch = QObject::connect(qApp, &QApplication::focusChanged, this,
                                          [this](QWidget*, QWidget* now) { FocusMoved(now); });
        } else if (event->type() == QEvent::FocusIn && held) {
            Release();
            // If the text changed in the meantime, the saved positions no longer belong to it and
            // the selection is left alone.
            if (mEdit->text() == mText) {
                if (mStart < 0)
                    mEdit->setCursorPosition(mCaret);
                else if (mCaret == mStart)
                    mEdit->setSelection(mStart + mLength, -mLength);
                else
                    mEdit->setSelection(mStart, mLength);
            }
        }
        // The event is only observed; the edit still handles its own focus change.
        return false;
    }

private:
    void SetHeld(bool v)
    {
        held = v;
        mEdit->setProperty(kHeldByMenu, v);
    }
    void Release()
    {
        SetHeld(false);
        QObject::disconnect(mWatch);
        mWatch = {};
    }
    // The keys went on to another widget than the menus: the field was left after all.
    void FocusMoved(QWidget* now)
    {
        // Null means that no widget of the program has the keys, which decides nothing yet, so the
        // hold goes on. The edit itself is left to the FocusIn branch, which needs held to be
        // still set.
        if (!held || !now || now == mEdit || qobject_cast<QMenuBar*>(now) || qobject_cast<QMenu*>(now))
            return;
        // The hold ends before the callback, so HeldByMenu already answers false inside it and a
        // focus change made there does not come back here.
        Release();
        if (mReleased)
            mReleased();
    }

    QLineEdit* mEdit;
    std::function<void()> mReleased;
    QMetaObject::Connection mWatch;
    QString mText;
    int mCaret = 0;
    int mStart = -1;
    int mLength = 0;
};

// Qt shows a disabled
// Qt shows a disabled widget's nearest enabled parent's pointer over it, never its own. While
// the pointer is over a control that sets a pointer and is (or was, since the pointer came)
// disabled, that parent, the host, shows the control's pointer; it gets its own back when the
// pointer leaves the control.
struct CursorHost {
    // The host can be destroyed while it shows the guest's pointer; QPointer then turns null.
    QPointer<QWidget> host;
    // Only compared, never followed. The control's destructor clears it through returnCursorHost
    // before the widget is deleted.
    const QWidget* guest = nullptr;
    // False when the host merely inherited its pointer. It is then unset rather than set to a
    // copy, so that the host goes on following its own parent.
    bool hadCursor = false;
    QCursor before;
};

CursorHost& cursorHost()
{
    // One record is enough for the program, as one pointer can be over one guest at a time.
    static CursorHost h;
    return h;
}

// Gives the host its own pointer back, when it shows the guest's (any guest's for null).
void returnCursorHost(const QWidget* guest)
{
    CursorHost& h = cursorHost();
    if (!h.guest || (guest && h.guest != guest))
        return;
    if (h.host) {
        if (h.hadCursor)
            h.host->setCursor(h.before);
        else
            h.host->unsetCursor();
    }
    // The record is emptied even when the host is gone, so that the next guest starts fresh.
    h = CursorHost();
}
} // namespace

// False when the keys go to or come from a popup or the menu bar, or when the window's activation
// changes. The event filter raises GotFocus and LostFocus only when this is true, so opening a
// menu over a field raises neither.
bool LeavesControl(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason
        && reason != Qt::ActiveWindowFocusReason;
}

namespace detail {
void KeepSelectionThroughMenus(QLineEdit* edit, std::function<void()> released)
{
    // The edit is the keeper's QObject parent and deletes it.
    new MenuSelectionKeeper(edit, std::move(released));
}

bool HeldByMenu(const QLineEdit* edit)
{
    // An edit without a keeper has no such property; the invalid variant reads as false.
    return edit && edit->property(kHeldByMenu).toBool();
}
} // namespace detail

// Accepts a QColor, a hex string with &h, # or no prefix, or a number read as 0xRRGGBB.
// "&h00FF8000" becomes "#00FF8000", loses the two alpha digits and ends as "#FF8000"; the number
// 16744448 gives the same 255, 128, 0. Anything else gives an invalid QColor, which callers can
// test with isValid.
QColor ToColor(const QVariant& v)
{
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QColor)
        return v.value<QColor>();
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        if (s.startsWith(QLatin1String("&h"), Qt::CaseInsensitive))
            s = QLatin1Char('#') + s.mid(2);
        // Colour names are not read: "red" turns into "#red", which is no hex number, and the
        // result is invalid.
        if (!s.startsWith(QLatin1Char('#')))
            s.prepend(QLatin1Char('#'));
        if (s.size() == 9)   // &hAARRGGBB: the framework's alpha is transparency
            s = QLatin1Char('#') + s.mid(3);
        QColor c(s);
        return c;
    }
    bool ok = false;
    qlonglong n = v.toLongLong(&ok);
    if (!ok)
        return {};
    // Bits above the lower 24 are ignored.
    return QColor(int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF));
}

bool IsCommandKey(const QKeyEvent* e)
{
    return e->modifiers() & Qt::ControlModifier;
}

bool IsTextEditingKey(const QKeyEvent* e)
{
    return e->matches(QKeySequence::SelectAll) || e->matches(QKeySequence::Copy)
        || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut);
}

bool IsMenuCharacterKey(const QKeyEvent* e)
{
    // Qt numbers the keys without a character (Escape, arrows, function keys) from Key_Escape
    // upwards, so a smaller code is a character key. Ctrl+K passes, Ctrl+Left does not, and Ctrl+C
    // is held back by the last test.
    return IsCommandKey(e) && e->key() < Qt::Key_Escape && !IsTextEditingKey(e);
}

// Gives the one-character string that KeyDown and KeyUp receive. The named keys are looked up
// before the Ctrl test, so Ctrl+Left is still Chr(28) while Ctrl+K is empty. Empty tells the
// callers that there is nothing to report, as for a function key, which has no text.
QString KeyString(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Delete: return QString(QChar(127));
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    case Qt::Key_Return: return QString(QChar(13));
    case Qt::Key_Enter: return QString(QChar(3));
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QString(QChar(9));
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Home: return QString(QChar(1));
    case Qt::Key_End: return QString(QChar(4));
    case Qt::Key_PageUp: return QString(QChar(11));
    case Qt::Key_PageDown: return QString(QChar(12));
    default: break;
    }
    // Ctrl+C would read as Chr(3), the Enter key, and Ctrl+V as Chr(22).
    if (IsCommandKey(e))
        return {};
    return e->text();
}

namespace {
// Set by each press that HandleMouse sees and kept until the next one, so it can still be asked
// during the drag and the release.
bool gContextualClick = false;
}

bool IsContextualClick() { return gContextualClick; }

// An unset function is skipped, so callers can pass an event member without testing it.
void RunGuarded(const std::function<void()>& f)
{
    if (f)
        fw::Guarded(f);
}

// Takes ownership of the widget, which must not be null; the destructor deletes it. The filter is
// installed on this widget only, so a composite class has to call WatchWidget for its inner parts.
Control::Control(QWidget* widget) : mWidget(widget)
{
    Q_ASSERT(mWidget);
    mWidget->installEventFilter(this);
    // Without tracking Qt sends moves only while a button is held, and MouseMove would never run.
    mWidget->setMouseTracking(true);
    mWidget->setAttribute(Qt::WA_Hover, true);
    mWidget->setGeometry(mLeft, mTop, mWidth, mHeight);
    mWidget->setObjectName(QString());
    // A widget class that takes the focus by itself keeps doing so; the classes set their rule.
    mTakesFocus = mWidget->focusPolicy() != Qt::NoFocus;
    UpdateFocusPolicy();
}

// Children are not deleted, they only lose their parent. The filters come off and the borrowed
// pointer goes back while mWidget still exists.
Control::~Control()
{
    if (mParent)
        mParent->mChildren.removeAll(this);
    for (Control* c : std::as_const(mChildren))
        c->mParent = nullptr;
    // A control going away raises no more events: deleting a focused field sends it a focus
    // loss, whose handler would reach a window that is itself being destroyed.
    mWidget->removeEventFilter(this);
    for (QWidget* inner : mWidget->findChildren<QWidget*>())
        inner->removeEventFilter(this);
    returnCursorHost(mWidget);
    delete mWidget;
}

// Events of an inner part then run through the same eventFilter, with the part as watched; ToLocal
// converts its positions to the control's.
void Control::WatchWidget(QWidget* w)
{
    if (!w)
        return;
    w->installEventFilter(this);
    w->setMouseTracking(true);
}

// Null takes the control off its window. Qt hides a widget whose parent changes, so UpdateShown
// has to follow to bring it back.
void Control::AttachToWindow(Window* w)
{
    mWindow = w;
    mWidget->setParent(w ? w->Content() : nullptr);
    mWidget->setGeometry(mLeft, mTop, std::max(0, mWidth), std::max(0, mHeight));
    UpdateShown();
    UpdateEnabled();
}

// Children hold window coordinates and their widgets do not move along with this one, so they are
// shifted by the same distance: moving Left from 10 to 25 takes a child at 40 to 55, and its own
// children too. Sizes are stored as given, but the widget never gets a negative one.
void Control::SetBounds(int left, int top, int width, int height, bool moveChildren)
{
    const int dx = left - mLeft, dy = top - mTop;
    mLeft = left;
    mTop = top;
    mWidth = width;
    mHeight = height;
    mWidget->setGeometry(left, top, std::max(0, width), std::max(0, height));
    if (moveChildren && (dx || dy)) {
        for (Control* c : std::as_const(mChildren))
            c->SetBounds(c->mLeft + dx, c->mTop + dy, c->mWidth, c->mHeight, true);
    }
}

// Null takes the control out of its parent. p must not lie inside this control, since IsShown
// climbs from parent to parent until there is none. Bounds stay as they are, because they are
// relative to the window.
void Control::SetParent(Control* p)
{
    if (p == this)
        throw InvalidArgumentException(QStringLiteral("A control cannot contain itself"));
    if (mParent)
        mParent->mChildren.removeAll(this);
    mParent = p;
    if (p) {
        p->mChildren.append(this);
        // Inside a page's control the page number is that control's.
        if (mTabPanelIndex == 0 && !p->IsPanel())
            mTabPanelIndex = p->mTabPanelIndex;
    }
    UpdateShown();
    UpdateEnabled();
}

// Pages count from 1; 0 shows the control on every page of its panel.
void Control::SetTabPanelIndex(int v)
{
    mTabPanelIndex = v;
    UpdateShown();
}

void Control::SetTabStop(bool v)
{
    mTabStop = v;
    UpdateFocusPolicy();
}

void Control::SetTakesFocus(bool v)
{
    mTakesFocus = v;
    UpdateFocusPolicy();
}

// Only HandleMouse reads this, so the Qt focus policy needs no update.
void Control::SetClickFocus(bool v)
{
    mClickFocus = v;
}

// Runs again whenever one of the two flags changes. It reaches only the inner widgets that exist
// at that moment.
void Control::UpdateFocusPolicy()
{
    // Qt only ever moves the focus here by Tab: a click gives it in HandleMouse, once MouseDown
    // has let the press through, so a swallowed press leaves the focus where it was.
    const Qt::FocusPolicy p = mTakesFocus && mTabStop ? Qt::TabFocus : Qt::NoFocus;
    mWidget->setFocusPolicy(p);
    // The inner parts of a composite control give their clicks to the control.
    for (QWidget* inner : mWidget->findChildren<QWidget*>())
        if (inner->focusPolicy() & Qt::ClickFocus)
            inner->setFocusPolicy(Qt::FocusPolicy(inner->focusPolicy() & ~Qt::ClickFocus));
}

void Control::SetVisible(bool v)
{
    mVisible = v;
    UpdateShown();
}

bool Control::IsShown() const
{
    if (!mVisible)
        return false;
    if (!mParent)
        return true;
    if (!mParent->IsShown())
        return false;
    // ShowsPage counts from 0 and the index from 1, so a control on page 3 asks for ShowsPage(2).
    if (mParent->IsPanel() && mTabPanelIndex > 0)
        return mParent->ShowsPage(mTabPanelIndex - 1);
    return true;
}

// The order matters: the focus is remembered before the widget hides, as hiding makes Qt move it
// on, and it is given back only after the widget shows again. Then the children follow, since Qt
// does not hide them with this widget.
void Control::UpdateShown()
{
    const bool shown = IsShown();
    // A focused control that hides (its page goes) keeps the focus for when it shows again,
    // rather than Qt handing it to the next control in the window, which would take the keys.
    if (!shown && mWindow && mWidget->isVisible() && HasFocus())
        mWindow->RememberFocus(this);
    // A control on no window must not turn into a window of its own.
    if (mWidget->parentWidget() || !shown)
        mWidget->setVisible(shown);
    if (shown && mWindow && mWindow->PendingFocus() == this && mWidget->parentWidget()) {
        // The wait ends before the focus is given, so a later UpdateShown cannot pull the focus
        // here again.
        mWindow->RememberFocus(nullptr);
        mWidget->setFocus(Qt::OtherFocusReason);
    }
    for (Control* c : std::as_const(mChildren))
        c->UpdateShown();
}

void Control::SetEnabled(bool v)
{
    mEnabled = v;
    UpdateEnabled();
}

// A control works only when it and all its parents are enabled. Its own flag is kept apart, so
// enabling the parent again does not enable a child that was disabled by itself.
bool Control::IsEnabledInTree() const
{
    return mEnabled && (!mParent || mParent->IsEnabledInTree());
}

void Control::UpdateEnabled()
{
    mWidget->setEnabled(IsEnabledInTree());
    for (Control* c : std::as_const(mChildren))
        c->UpdateEnabled();
}

void Control::SetHelpTag(const QString& t)
{
    mHelpTag = t;
    mWidget->setToolTip(t);
}

void Control::SetMouseCursor(Cursor c)
{
    mCursor = c;
    // Asks whether the pointer is already there, since no Enter event will follow in that case.
    ApplyCursor(mWidget->underMouse());
}

// An enabled widget shows the pointer itself, a disabled one through its host. The host gets its
// own pointer back when the control has none to show, when the pointer has left, or when the
// control is enabled and is not the current guest. A guest enabled under the pointer thus stays
// hosted until the pointer leaves.
void Control::ApplyCursor(bool pointerOver)
{
    const bool own = mCursor != Cursor::Standard;
    if (own && mWidget->isEnabled())
        mWidget->setCursor(qtCursor(mCursor));
    else
        mWidget->unsetCursor();
    CursorHost& h = cursorHost();
    const bool hosted = h.guest == mWidget;
    if (!own || !pointerOver || (mWidget->isEnabled() && !hosted)) {
        returnCursorHost(mWidget);
        return;
    }
    // Only the shape changes. Saving the host's pointer again here would store the guest's as if
    // it were the host's own.
    if (hosted && h.host) {
        h.host->setCursor(qtCursor(mCursor));
        return;
    }
    QWidget* host = mWidget->parentWidget();
    // Skips disabled parents, whose pointer Qt would not show either, and stops at the window; a
    // disabled window leaves no host.
    while (host && !host->isEnabled() && !host->isWindow())
        host = host->parentWidget();
    if (!host || !host->isEnabled())
        return;
    // The record holds one host, so the previous one, whoever its guest was, gets its pointer back
    // before the record is overwritten.
    returnCursorHost(nullptr);
    h.host = host;
    h.guest = mWidget;
    // WA_SetCursor tells a pointer set on the host from one it inherits.
    h.hadCursor = host->testAttribute(Qt::WA_SetCursor);
    h.before = host->cursor();
    host->setCursor(qtCursor(mCursor));
}

void Control::SetFocus()
{
    if (mWindow && !IsShown()) {
        // Its page is hidden: the control gets the focus when it shows.
        mWindow->RememberFocus(this);
        return;
    }
    // A direct request replaces an earlier one that still waits for a hidden page.
    if (mWindow)
        mWindow->RememberFocus(nullptr);
    mWidget->setFocus(Qt::OtherFocusReason);
}

// In a composite control an inner part may hold the keys; that counts as the control's focus.
bool Control::HasFocus() const
{
    QWidget* f = QApplication::focusWidget();
    return f && (f == mWidget || mWidget->isAncestorOf(f));
}

void Control::Refresh()
{
    mWidget->update();
}

// Works for a control that is hidden or on no window, so parked controls can be drawn. The image
// is at least 1 by 1, because a QImage without pixels cannot be painted on. DrawChildren covers
// the inner widgets; controls whose parent is this one are separate widgets and do not appear.
QImage Control::Render() const
{
    QImage img(std::max(1, mWidth), std::max(1, mHeight), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    mWidget->ensurePolished();
    if (mWidget->size() != QSize(mWidth, mHeight))
        mWidget->resize(std::max(0, mWidth), std::max(0, mHeight));
    mWidget->render(&img, QPoint(), QRegion(),
                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return img;
}

void Control::DrawInto(Graphics& g, int x, int y)
{
    g.DrawImage(Render(), x, y);
}

// Starts from the application's font each time, so a property that is reset falls back to it.
// System and SmallSystem name no real family. A positive size is in pixels, 12.6 becoming 13;
// without one SmallSystem takes 11 and other fonts keep the application's size.
void Control::ApplyFont()
{
    QFont f = QApplication::font();
    if (!mTextFont.isEmpty() && !is(mTextFont, "System") && !is(mTextFont, "SmallSystem"))
        f.setFamily(mTextFont);
    if (mTextSize > 0)
        f.setPixelSize(std::max(1, qRound(mTextSize)));
    else if (is(mTextFont, "SmallSystem"))
        f.setPixelSize(11);
    f.setBold(mBold);
    f.setItalic(mItalic);
    f.setUnderline(mUnderline);
    mWidget->setFont(f);
}

void Control::ApplyColors()
{
    QPalette pal = mWidget->palette();
    // The Disabled group is left alone, so a disabled control keeps the palette's look for that
    // state.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::WindowText, mTextColor);
        pal.setColor(group, QPalette::Text, mTextColor);
        pal.setColor(group, QPalette::ButtonText, mTextColor);
        if (mHasBackColor) {
            pal.setColor(group, QPalette::Window, mBackColor);
            pal.setColor(group, QPalette::Button, mBackColor);
            pal.setColor(group, QPalette::Base, mBackColor);
        }
    }
    mWidget->setPalette(pal);
    mWidget->setAutoFillBackground(mHasBackColor);
}

// False means that no class knew the name, but the value is not lost: it is stored under the
// lower-case name, where Property finds it in any spelling of case.
bool Control::SetProperty(const QString& name, const QVariant& value)
{
    if (SetClassProperty(name, value))
        return true;
    mExtra.insert(name.toLower(), value);
    return false;
}

QVariant Control::Property(const QString& name) const
{
    QVariant out;
    if (GetClassProperty(name, out))
        return out;
    // A name that nobody has set gives an invalid variant.
    return mExtra.value(name.toLower());
}

bool Control::HasProperty(const QString& name) const
{
    QVariant out;
    return GetClassProperty(name, out) || mExtra.contains(name.toLower());
}

// Applies the entries in the record's order and returns the names that no class took. An
// exception, such as for a missing parent, ends the run with the earlier entries already applied.
QStringList Control::ApplyRecord(const PropertyRecord& record)
{
    QStringList unknown;
    for (const auto& [key, value] : record)
        if (!SetProperty(key, value))
            unknown << key;
    return unknown;
}

// The end of the chain: a subclass tests its own names first and passes the rest here, and false
// sends the value to the extras. Most names go through their setter, so that the widget changes
// with the field. An Index of -1 is stored as NoIndex, and a MouseCursor number outside the range
// is moved to its nearest end.
bool Control::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Name")) SetName(v.toString());
    else if (is(n, "Index")) SetIndex(v.toInt() == -1 ? NoIndex : v.toInt());
    else if (is(n, "Left")) SetLeft(v.toInt());
    else if (is(n, "Top")) SetTop(v.toInt());
    else if (is(n, "Width")) SetWidth(v.toInt());
    else if (is(n, "Height")) SetHeight(v.toInt());
    else if (is(n, "InitialParent") || is(n, "Parent")) {
        const QString pn = v.toString();
        if (pn.isEmpty()) {
            SetParent(nullptr);
        } else {
            // Parents are found by name in the window, so the control must be attached and the
            // parent already there. Without a window the lookup gives null and throws as for an
            // unknown name.
            Control* p = mWindow ? mWindow->ControlByName(pn) : nullptr;
            if (!p)
                throw NilObjectException(QStringLiteral("No parent control named %1").arg(pn));
            SetParent(p);
        }
    }
    else if (is(n, "TabPanelIndex")) SetTabPanelIndex(v.toInt());
    else if (is(n, "LockLeft")) LockLeft = v.toBool();
    else if (is(n, "LockTop")) LockTop = v.toBool();
    else if (is(n, "LockRight")) LockRight = v.toBool();
    else if (is(n, "LockBottom")) LockBottom = v.toBool();
    else if (is(n, "TabIndex")) SetTabIndex(v.toInt());
    else if (is(n, "TabStop")) SetTabStop(v.toBool());
    else if (is(n, "AcceptTabs")) SetAcceptTabs(v.toBool());
    else if (is(n, "Visible")) SetVisible(v.toBool());
    else if (is(n, "Enabled")) SetEnabled(v.toBool());
    else if (is(n, "HelpTag")) SetHelpTag(v.toString());
    else if (is(n, "TextFont")) SetTextFont(v.toString());
    else if (is(n, "TextSize")) SetTextSize(v.toDouble());
    else if (is(n, "Bold")) SetBold(v.toBool());
    else if (is(n, "Italic")) SetItalic(v.toBool());
    else if (is(n, "Underline")) SetUnderline(v.toBool());
    else if (is(n, "TextColor")) SetTextColor(ToColor(v));
    else if (is(n, "HasBackColor")) SetHasBackColor(v.toBool());
    else if (is(n, "BackColor")) SetBackColor(ToColor(v));
    else if (is(n, "MouseCursor")) SetMouseCursor(Cursor(std::clamp(v.toInt(), 0, int(Cursor::Invisible))));
    else if (is(n, "TextUnit") || is(n, "AutoDeactivate") || is(n, "UseFocusRing")
             || is(n, "DataSource") || is(n, "DataField") || is(n, "Scope")) {
        // Kept as given; they change nothing in this toolkit.
        KeepAsGiven(n, v);
    }
    else return false;
    return true;
}

// Reads the fields rather than the widget: Visible and Enabled give the control's own setting,
// even when a parent hides or disables it. Parent gives a name, empty when there is none.
bool Control::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Name")) o = mName;
    else if (is(n, "Index")) o = mIndex;
    else if (is(n, "Left")) o = mLeft;
    else if (is(n, "Top")) o = mTop;
    else if (is(n, "Width")) o = mWidth;
    else if (is(n, "Height")) o = mHeight;
    else if (is(n, "InitialParent") || is(n, "Parent")) o = mParent ? mParent->Name() : QString();
    else if (is(n, "TabPanelIndex")) o = mTabPanelIndex;
    else if (is(n, "LockLeft")) o = LockLeft;
    else if (is(n, "LockTop")) o = LockTop;
    else if (is(n, "LockRight")) o = LockRight;
    else if (is(n, "LockBottom")) o = LockBottom;
    else if (is(n, "TabIndex")) o = mTabIndex;
    else if (is(n, "TabStop")) o = mTabStop;
    else if (is(n, "AcceptTabs")) o = mAcceptTabs;
    else if (is(n, "Visible")) o = mVisible;
    else if (is(n, "Enabled")) o = mEnabled;
    else if (is(n, "HelpTag")) o = mHelpTag;
    else if (is(n, "TextFont")) o = mTextFont;
    else if (is(n, "TextSize")) o = mTextSize;
    else if (is(n, "Bold")) o = mBold;
    else if (is(n, "Italic")) o = mItalic;
    else if (is(n, "Underline")) o = mUnderline;
    else if (is(n, "TextColor")) o = mTextColor;
    else if (is(n, "HasBackColor")) o = mHasBackColor;
    else if (is(n, "BackColor")) o = mBackColor;
    else if (is(n, "MouseCursor")) o = int(mCursor);
    else return false;
    return true;
}

void Control::RaiseOpen()
{
    if (mOpened)
        return;
    // Set before the handler runs, so a call made from inside it does not raise Open a second
    // time.
    mOpened = true;
    RunGuarded(OnOpen);
}

// An event of an inner part carries that part's coordinates: a press at (5, 5) in a part placed at
// (20, 4) becomes (25, 9).
QPoint Control::ToLocal(QObject* watched, const QPointF& p) const
{
    QPoint pt = p.toPoint();
    if (watched != mWidget) {
        if (auto* w = qobject_cast<QWidget*>(watched))
            pt = w->mapTo(mWidget, pt);
    }
    return pt;
}

// What MouseDown returns decides the whole gesture. True keeps the press, the drags and the
// release from the widget and sends them to MouseDrag and MouseUp; false leaves them all to the
// widget.
bool Control::HandleMouse(QObject* watched, QEvent* event)
{
    auto* me = static_cast<QMouseEvent*>(event);
    const QPoint p = ToLocal(watched, me->position());
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // Qt sends this event in place of the second press, so it falls through and runs MouseDown
        // as well. DoubleClick itself waits for the release.
        mDoublePending = true;
        [[fallthrough]];
    case QEvent::MouseButtonPress: {
        // Set before MouseDown runs, so that the handler can already ask IsContextualClick.
        gContextualClick = me->button() == Qt::RightButton
            || (me->button() == Qt::LeftButton && (me->modifiers() & Qt::MetaModifier));
        bool taken = false;
        QWidget* focusBefore = QApplication::focusWidget();
        if (OnMouseDown)
            RunGuarded([&] { taken = OnMouseDown(p.x(), p.y()); });
        mPressTaken = taken;
        // The press that a user makes moves the focus here, as Qt would have before the
        // press arrived; a handler that moved the focus itself keeps its choice.
        if (!taken && event->spontaneous() && mTakesFocus && mClickFocus && mWidget->isEnabled()
            && !HasFocus() && QApplication::focusWidget() == focusBefore)
            mWidget->setFocus(Qt::MouseFocusReason);
        return taken;
    }
    case QEvent::MouseMove:
        if (me->buttons() != Qt::NoButton) {
            if (mPressTaken) {
                if (OnMouseDrag)
                    RunGuarded([&] { OnMouseDrag(p.x(), p.y()); });
                return true;
            }
            return false;
        }
        if (OnMouseMove)
            RunGuarded([&] { OnMouseMove(p.x(), p.y()); });
        return false;
    case QEvent::MouseButtonRelease: {
        // Cleared before MouseUp, so that code run by the handler finds the press over.
        // DoubleClick comes after MouseUp and does not depend on the press having been taken.
        const bool wasTaken = mPressTaken;
        mPressTaken = false;
        if (wasTaken && OnMouseUp)
            RunGuarded([&] { OnMouseUp(p.x(), p.y()); });
        if (mDoublePending) {
            mDoublePending = false;
            if (OnDoubleClick)
                RunGuarded([&] { OnDoubleClick(p.x(), p.y()); });
        }
        return wasTaken;
    }
    default:
        return false;
    }
}

bool Control::HandleContextMenu(QEvent* event)
{
    auto* ce = static_cast<QContextMenuEvent*>(event);
    // Without a handler, or when it returns false, the standard menu is tried. True with an empty
    // base shows nothing and still counts as handled.
    if (!OnConstructContextualMenu)
        return ShowStandardContextualMenu(ce->globalPos());
    // The handler gets positions in the control, while PopUp needs the screen's.
    const QPoint local = mWidget->mapFromGlobal(ce->globalPos());
    MenuItem base(QStringLiteral("ContextualMenu"));
    bool show = false;
    RunGuarded([&] { show = OnConstructContextualMenu(base, local.x(), local.y()); });
    if (!show)
        return ShowStandardContextualMenu(ce->globalPos());
    if (base.Count() > 0) {
        MenuItem* hit = base.PopUp(ce->globalPos().x(), ce->globalPos().y());
        if (hit && OnContextualMenuAction)
            RunGuarded([&] { OnContextualMenuAction(hit); });
    }
    return true;
}

// Returning true keeps the key from the widget. A Tab without AcceptTabs goes straight back to Qt,
// a key without a string goes to HandleCommandKey, and the others go to KeyDown, which can swallow
// them. An accepted Tab that KeyDown lets through ends in TypeTab.
bool Control::HandleKeyPress(QKeyEvent* e)
{
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    // Qt moves the focus on in the window's keyboard order.
    if (tab && !mAcceptTabs)
        return false;
    const QString key = KeyString(e);
    if (key.isEmpty()) {
        // Pressing Ctrl on its own also arrives as a key; it must not be taken for a command.
        const bool modifierAlone = e->key() == Qt::Key_Control || e->key() == Qt::Key_Shift
            || e->key() == Qt::Key_Alt || e->key() == Qt::Key_Meta || e->key() == Qt::Key_AltGr;
        // A key held with Ctrl that no menu took, or a key of the widget's own editing
        // (Shift+Insert pastes).
        if (!modifierAlone) {
            bool used = false;
            RunGuarded([&] { used = HandleCommandKey(e); });
            return used;
        }
        return false;
    }
    if (OnKeyDown) {
        bool swallow = false;
        RunGuarded([&] { swallow = OnKeyDown(key); });
        if (swallow)
            return true;
    }
    if (tab) {
        // Starts as true, unlike the flags above: if TypeTab gives no answer, the Tab still does
        // not move the focus.
        bool used = true;
        RunGuarded([&] { used = TypeTab(e); });
        return used;
    }
    return false;
}

// Serves the widget and its watched inner parts. Enter and Leave count for the widget alone, so
// moving between inner parts raises no MouseExit.
bool Control::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        if (watched == mWidget) {
            RunGuarded(OnMouseEnter);
            ApplyCursor(true);
        }
        return false;
    case QEvent::Leave:
        if (watched == mWidget) {
            RunGuarded(OnMouseExit);
            ApplyCursor(false);
        }
        return false;
    case QEvent::EnabledChange:
        // The pointer may be resting on the control as it is disabled or enabled, with no Enter
        // event to come, so it is settled here.
        if (watched == mWidget)
            ApplyCursor(mWidget->underMouse());
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return HandleMouse(watched, event);
    case QEvent::Wheel:
        // Qt counts turning away from the user as positive and the framework as negative: an angle
        // of 240 arrives as -2. Without a handler the widget scrolls by itself.
        if (OnMouseWheel) {
            auto* we = static_cast<QWheelEvent*>(event);
            const QPoint p = ToLocal(watched, we->position());
            bool handled = false;
            // The framework counts wheel steps; one notch is 120 in Qt.
            RunGuarded([&] { handled = OnMouseWheel(p.x(), p.y(), -we->angleDelta().x() / 120,
                                                    -we->angleDelta().y() / 120); });
            return handled;
        }
        return false;
    case QEvent::ShortcutOverride: {
        // The program's menu shortcuts come before a control's own key bindings (a text
        // field's Ctrl+Z, Ctrl+Left ...), but for the few keys the control owns.
        auto* ke = static_cast<QKeyEvent*>(event);
        // A widget that accepts this event gets the key before any shortcut. Ignoring it and
        // returning true keeps the widget from accepting, so the menus are tried first; a key that
        // none of them takes comes back as a KeyPress.
        if (IsCommandKey(ke) && !OwnsCommandKey(ke)) {
            ke->ignore();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
        return HandleKeyPress(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease:
        if (OnKeyUp) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const bool tab = ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab;
            const QString key = KeyString(ke);
            // Follows the rule of HandleKeyPress, so a Tab that raised no KeyDown raises no KeyUp
            // either.
            if (!key.isEmpty() && (!tab || mAcceptTabs))
                RunGuarded([&] { OnKeyUp(key); });
        }
        return false;
    case QEvent::FocusIn:
        // A control that takes the focus ends the wait of one asked for on a hidden page.
        if (mWindow && mWindow->PendingFocus() && mWindow->PendingFocus() != this)
            mWindow->RememberFocus(nullptr);
        if (LeavesControl(static_cast<QFocusEvent*>(event)->reason()))
            RunGuarded(OnGotFocus);
        return false;
    case QEvent::FocusOut:
        if (LeavesControl(static_cast<QFocusEvent*>(event)->reason()))
            RunGuarded(OnLostFocus);
        return false;
    case QEvent::ContextMenu:
        return HandleContextMenu(event);
    default:
        return false;
    }
}

} // namespace fw
