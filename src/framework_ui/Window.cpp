#include "framework_ui/Window.h"
#include "framework_base/Text.h"

#include "framework_core/Dialogs.h"
#include "framework_core/EventGuard.h"
#include "framework_core/ProgramChange.h"
#include "framework_core/System.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/ScreenPlace.h"
#include "framework_ui/TextControls.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <algorithm>

namespace fw {

namespace {
template <std::size_t N>
bool is(const QString& a, const char (&b)[N]) { return SameName(a, b); }

const char* const kPlaced = "fwPlacedAtFirstShow";

// The frame a window has around its content: the platform's once it is known, else the main
// window's (the same window manager draws both), else none.
QMargins FrameMargins(const QWidget& w, const QWidget* main)
{
    const QMargins own = w.windowHandle() ? w.windowHandle()->frameMargins() : QMargins();
    if (!own.isNull() || (w.windowFlags() & Qt::FramelessWindowHint))
        return own;
    if (main && main != &w && main->isVisible() && main->windowHandle())
        return main->windowHandle()->frameMargins();
    return own;
}

// Where a window first appears (its show event comes before it is put on screen): where its
// own code or a stored place put it, else centred on the main window (placement 2: on the
// primary screen, as while there is no main window); then wholly on one screen.
void PlaceAtFirstShow(Window& w)
{
    const QWidget* main = MainWindow();
    const QMargins m = FrameMargins(w, main);
    const QSize frameSize(w.width() + m.left() + m.right(), w.height() + m.top() + m.bottom());
    QRect frame(w.pos(), frameSize);
    const bool placedByOwnCode = w.testAttribute(Qt::WA_Moved);
    if (!placedByOwnCode) {
        QRect area;
        if (w.Placement != 2 && main && main != &w && main->isVisible())
            area = main->frameGeometry();
        else if (QScreen* s = QGuiApplication::primaryScreen())
            area = s->availableGeometry();
        if (area.isValid())
            frame.moveTopLeft(QPoint(area.left() + (area.width() - frameSize.width()) / 2,
                                     area.top() + (area.height() - frameSize.height()) / 2));
    }
    w.MoveFrameTo(WhollyOnScreen(frame).topLeft());
}

// Whether any of the widget shows on its window: it is not hidden, and some of it lies inside
// every widget it lies in (a control parked beyond the window's edge, or one whose parent
// clips it away, shows nothing).
bool InSight(const QWidget* w, const QWidget* top)
{
    if (!w->isVisibleTo(top))
        return false;
    QRect r = w->rect();
    for (const QWidget* p = w; p && p != top; p = p->parentWidget()) {
        r &= p->rect();
        if (r.isEmpty())
            return false;
        r.translate(p->pos());
    }
    return !(r & top->rect()).isEmpty();
}

// A floating window stays above the main window: it is transient for it (its platform window
// exists from the show event on, and is made anew when the frame kind changes).
void KeepAboveMain(Window& w)
{
    if (w.Frame() != Window::FloatingWindow && w.Frame() != Window::GlobalFloating)
        return;
    QWidget* main = MainWindow();
    QWindow* own = w.windowHandle();
    if (!own || !main || main == &w || !main->window()->windowHandle())
        return;
    if (own->transientParent() != main->window()->windowHandle())
        own->setTransientParent(main->window()->windowHandle());
}

// Every window that shows the menu bar takes in what a refresh decided (one rebuilds it when
// the tree changed since it was built).
void SyncMenuBars()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<Window*>(top))
            w->SyncShownMenuBar();
}

// What pick(control, focused widget) finds for the first control of the window that holds the
// focused widget (is it, or has it inside), or null: the focus is elsewhere or nothing is found.
template <typename T, typename Pick>
T* FindAtFocus(const QWidget* window, const QList<Control*>& controls, Pick pick)
{
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != window)
        return nullptr;
    for (Control* c : controls)
        if (f == c->Widget() || c->Widget()->isAncestorOf(f))
            if (T* t = pick(c, f))
                return t;
    return nullptr;
}

} // namespace

Window* FrontWindow()
{
    return qobject_cast<Window*>(QApplication::activeWindow());
}

Window::Window(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    mContent = new QWidget(this);
    mContent->setObjectName(QStringLiteral("content"));
    mContent->setMouseTracking(true);
    // One application-wide filter serves both the content area's pointer events and the
    // check before shortcuts (the focus widget can be any control of the window).
    qApp->installEventFilter(this);
    Keyboard::WatchKeys();
    SetSize(600, 400);
    UpdateFlags();
}

Window::~Window()
{
    // The controls own their widgets, which are children of the content area: delete them
    // before QWidget deletes its children.
    QList<Control*> controls = mControls;
    mControls.clear();
    mByName.clear();
    // Children first, so no control outlives a parent it points to.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        delete *it;
}

int Window::MenuBarHeight() const
{
    if (!mQMenuBar || mQMenuBar->isNativeMenuBar())
        return 0;
    // The bar's size hint lays out every title anew, and the window's geometry asks for it many
    // times while it is built: it is asked again only when what it depends on changes.
    const MenuBarKey key{mQMenuBar, width(), int(mQMenuBar->actions().size()), mQMenuBar->font().key()};
    if (key != mMenuBarKey) {
        mMenuBarHeight = mQMenuBar->sizeHint().height();
        mMenuBarKey = key;
    }
    return mMenuBarHeight;
}

void Window::LayoutContent()
{
    const int mh = MenuBarHeight();
    if (mQMenuBar && !mQMenuBar->isNativeMenuBar())
        mQMenuBar->setGeometry(0, 0, width(), mh);
    mContent->setGeometry(0, mh, width(), std::max(0, height() - mh));
}

int Window::Width() const { return width(); }
int Window::Height() const { return std::max(0, height() - MenuBarHeight()); }

void Window::SetSize(int w, int h)
{
    w = std::clamp(w, mMinW, std::max(mMinW, mMaxW));
    h = std::clamp(h, mMinH, std::max(mMinH, mMaxH));
    const int mh = MenuBarHeight();
    if (!mResizeable)
        setFixedSize(w, h + mh);
    else
        resize(w, h + mh);
    LayoutContent();
    // A hidden window gets its resize event only when shown: handle the change now.
    if (!isVisible()) {
        const QSize now = mContent->size();
        if (now != mLastContentSize) {
            const QSize old = mLastContentSize;
            mLastContentSize = now;
            if (old.isValid() && mOpened)
                ContentResized(old.width(), old.height(), now.width(), now.height());
        }
    }
}

void Window::SetMinSize(int w, int h)
{
    mMinW = std::max(0, w);
    mMinH = std::max(0, h);
    UpdateSizeLimits();
    if (Width() < mMinW || Height() < mMinH)
        SetSize(std::max(Width(), mMinW), std::max(Height(), mMinH));
}

void Window::SetMaxSize(int w, int h)
{
    mMaxW = std::max(1, w);
    mMaxH = std::max(1, h);
    UpdateSizeLimits();
    if (Width() > mMaxW || Height() > mMaxH)
        SetSize(std::min(Width(), mMaxW), std::min(Height(), mMaxH));
}

void Window::SetResizeable(bool v)
{
    mResizeable = v;
    UpdateSizeLimits();
}

void Window::UpdateSizeLimits()
{
    const int mh = MenuBarHeight();
    if (!mResizeable) {
        setFixedSize(size());
        return;
    }
    setMinimumSize(mMinW, mMinH + mh);
    setMaximumSize(std::min(mMaxW, QWIDGETSIZE_MAX), std::min(mMaxH + mh, QWIDGETSIZE_MAX));
}

void Window::SetFrame(int kind)
{
    mFrame = kind;
    UpdateFlags();
}

void Window::UpdateFlags()
{
    Qt::WindowFlags f;
    switch (mFrame) {
    case MovableModal:
    case ModalDialog:
    case ModelessDialog:
    case ShadowedBox: f = Qt::Dialog; break;
    case FloatingWindow:
    case GlobalFloating: f = Qt::Tool; break;
    case PlainBox: f = Qt::Window | Qt::FramelessWindowHint; break;
    case Sheet: f = Qt::Sheet; break;
    default: f = Qt::Window; break;
    }
    if (mFrame != PlainBox) {
        f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (mMinButton) f |= Qt::WindowMinimizeButtonHint;
        if (mMaxButton) f |= Qt::WindowMaximizeButtonHint;
        if (mCloseButton) f |= Qt::WindowCloseButtonHint;
    }
    const bool wasVisible = isVisible();
    setWindowFlags(f);
    if (wasVisible)
        show();
}

void Window::SetHasBackColor(bool v)
{
    mHasBackColor = v;
    SetBackColor(mBackColor);
}

void Window::SetBackColor(const QColor& c)
{
    mBackColor = c;
    QPalette pal = mContent->palette();
    if (mHasBackColor)
        pal.setColor(QPalette::Window, c);
    else
        pal = QApplication::palette(mContent);
    mContent->setPalette(pal);
    mContent->setAutoFillBackground(mHasBackColor);
}

QStringList Window::ApplyRecord(const PropertyRecord& record)
{
    QStringList unknown;
    for (const auto& [k, v] : record) {
        if (is(k, "Width")) SetWidth(v.toInt());
        else if (is(k, "Height")) SetHeight(v.toInt());
        else if (is(k, "MinWidth")) SetMinSize(v.toInt(), mMinH);
        else if (is(k, "MinHeight")) SetMinSize(mMinW, v.toInt());
        else if (is(k, "MaxWidth")) SetMaxSize(v.toInt(), mMaxH);
        else if (is(k, "MaxHeight")) SetMaxSize(mMaxW, v.toInt());
        else if (is(k, "Left")) SetLeft(v.toInt());
        else if (is(k, "Top")) SetTop(v.toInt());
        else if (is(k, "Frame")) SetFrame(v.toInt());
        else if (is(k, "Title")) SetTitle(v.toString());
        else if (is(k, "HasBackColor")) SetHasBackColor(v.toBool());
        else if (is(k, "BackColor")) SetBackColor(ToColor(v));
        else if (is(k, "Visible")) mShowAtEnd = v.toBool();
        else if (is(k, "Resizeable") || is(k, "Resizable")) SetResizeable(v.toBool());
        else if (is(k, "MinimizeButton")) SetMinimizeButton(v.toBool());
        else if (is(k, "MaximizeButton")) SetMaximizeButton(v.toBool());
        else if (is(k, "CloseButton")) SetCloseButton(v.toBool());
        else if (is(k, "FullScreenButton")) FullScreenButton = v.toBool();
        else if (is(k, "Placement")) Placement = v.toInt();
        else if (is(k, "Composite") || is(k, "FullScreen") || is(k, "MenuBarVisible")
                 || is(k, "LiveResize") || is(k, "MacProcID") || is(k, "ImplicitInstance")) {
            // Platform details with no counterpart here.
        }
        else unknown << k;
    }
    return unknown;
}

void Window::EndConstruction()
{
    if (mShowAtEnd)
        Show();
}

// ---- places ----

QPoint Window::ContentOrigin(const QWidget* main)
{
    if (!main)
        return {};
    // A top-level widget's geometry is its content's, below the title bar.
    QPoint p = main->geometry().topLeft();
    if (auto* w = dynamic_cast<const Window*>(main))
        p.ry() += w->MenuBarHeight();
    else if (auto* bar = main->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
             bar && !bar->isNativeMenuBar() && bar->isVisible())
        p.ry() += bar->height();
    return p;
}

void Window::PlaceFrom(const QWidget* main, int dx, int dy)
{
    if (!main || main == this)
        return;
    const QPoint o = ContentOrigin(main);
    const QPoint at(o.x() + dx, o.y() + dy);
    if (!windowHandle() || !windowHandle()->isVisible()) {
        MoveFrameTo(at);   // the first show keeps it wholly on a screen
        return;
    }
    MoveFrameTo(WhollyOnScreen(QRect(at, frameGeometry().size())).topLeft());
}

void Window::MoveFrameTo(const QPoint& p)
{
    move(p);
    // Not yet on screen (also within the show event), a move of an existing platform window
    // places its content: tell it the place is the frame's, as for a window not made yet.
    if (QWindow* h = windowHandle(); h && !h->isVisible())
        h->setFramePosition(p);
}

// ---- showing and closing ----

void Window::Show()
{
    mClosed = false;
    RaiseOpen();
    QWidget::show();
    raise();
    activateWindow();
}

void Window::ShowInFront()
{
    mClosed = false;
    RaiseOpen();
    const bool keep = testAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    QWidget::show();
    raise();
    setAttribute(Qt::WA_ShowWithoutActivating, keep);
}

void Window::ShowModal()
{
    RaiseOpen();
    mClosed = false;
    if (fw::ScriptModal(this, Title())) {
        // The script answered in place of the user; the window is done either way.
        if (!mClosed)
            QWidget::hide();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    QWidget::show();
    raise();
    activateWindow();
    QEventLoop loop;
    mModalLoop = &loop;
    // The window is the user's, also when a timer's action showed it.
    UserTurn user;
    if (!mClosed && isVisible())
        loop.exec(QEventLoop::DialogExec);
    mModalLoop = nullptr;
    setWindowModality(Qt::NonModal);
}

void Window::ShowModalWithin(Window* parent)
{
    if (parent && !DialogScript::Active()) {
        const QPoint c = parent->geometry().center();
        move(c.x() - width() / 2, c.y() - height() / 2);
    }
    ShowModal();
}

bool Window::Close() { return DoClose(false); }

void Window::Hide()
{
    QWidget::hide();
    if (mModalLoop)
        mModalLoop->quit();
}

bool Window::DoClose(bool fromSystem)
{
    Q_UNUSED(fromSystem);
    if (mClosed)
        return true;
    if (mClosing)
        return false;
    mClosing = true;
    bool cancel = false;
    if (OnCancelClose)
        fw::Guarded([&] { cancel = OnCancelClose(false); });
    if (cancel) {
        mClosing = false;
        return false;
    }
    RunGuarded(OnClose);
    for (Control* c : QList<Control*>(mControls))
        RunGuarded(c->OnClose);
    mClosed = true;
    mClosing = false;
    QWidget::hide();
    if (mModalLoop)
        mModalLoop->quit();
    if (DeleteOnClose)
        deleteLater();
    return true;
}

void Window::closeEvent(QCloseEvent* e)
{
    if (mClosed || DoClose(true))
        e->accept();
    else
        e->ignore();
}

void Window::RaiseOpen()
{
    if (mOpened)
        return;
    mOpened = true;
    for (Control* c : QList<Control*>(mControls))
        c->RaiseOpen();
    ApplyTabOrder();
    mLastContentSize = mContent->size();
    RunGuarded(OnOpen);
}

// ---- controls ----

void Window::AddControl(Control* c)
{
    if (!c || c->OwnerWindow() == this)
        return;
    mControls.append(c);
    mByName[c->Name().toLower()].append(c);
    c->AttachToWindow(this);
}

void Window::PrepareAndAdd(Control* c, const PropertyRecord& record)
{
    for (const auto& kv : record) {
        if (is(kv.first, "Name"))
            c->SetName(kv.second.toString());
        else if (is(kv.first, "Index"))
            c->SetProperty(kv.first, kv.second);
    }
    AddControl(c);
    ApplyControlRecord(c, record);
}

QStringList Window::ApplyControlRecord(Control* c, const PropertyRecord& record)
{
    PropertyRecord rest;
    QVariant parent;
    for (const auto& kv : record) {
        if (is(kv.first, "Name") || is(kv.first, "Index"))
            continue;   // the registry's keys are fixed when the control is added
        if (is(kv.first, "InitialParent") || is(kv.first, "Parent"))
            parent = kv.second;
        else
            rest.append(kv);
    }
    if (parent.isValid())
        c->SetProperty(QStringLiteral("InitialParent"), parent);
    const QStringList unknown = c->ApplyRecord(rest);
    for (const QString& k : unknown)
        mUnknownKeys << c->Name() + QLatin1Char('.') + k;
    return unknown;
}

Control* Window::ControlByName(const QString& name) const
{
    const auto it = mByName.constFind(name.toLower());
    if (it == mByName.constEnd())
        return nullptr;
    for (Control* c : *it)
        if (!c->IsArrayMember())
            return c;
    return nullptr;
}

Control* Window::ControlByNameIndex(const QString& name, int index) const
{
    const auto it = mByName.constFind(name.toLower());
    if (it == mByName.constEnd())
        return nullptr;
    for (Control* c : *it)
        if (c->IsArrayMember() && c->Index() == index)
            return c;
    return nullptr;
}

Control* Window::FindControl(const QString& name, int index) const
{
    if (index == NoIndex || index == -1)
        return ControlByName(name);
    return ControlByNameIndex(name, index);
}

QList<Control*> Window::ArrayMembers(const QString& name) const
{
    QList<Control*> out;
    for (Control* c : mByName.value(name.toLower()))
        if (c->IsArrayMember())
            out << c;
    std::stable_sort(out.begin(), out.end(),
                     [](Control* a, Control* b) { return a->Index() < b->Index(); });
    return out;
}

void Window::UpdateAllShown()
{
    for (Control* c : std::as_const(mControls))
        if (!c->Parent())
            c->UpdateShown();
}

void Window::RememberFocus(Control* c)
{
    mPendingFocus = c;
    // Meanwhile the window itself holds the focus, so that no other control takes the keys
    // (nor the first one that Qt would pick when the window becomes active).
    if (c)
        setFocus(Qt::OtherFocusReason);
}

TextEditBase* Window::FocusedTextControl() const
{
    return FindAtFocus<TextEditBase>(this, mControls,
                                     [](Control* c, QWidget*) { return dynamic_cast<TextEditBase*>(c); });
}

Control* Window::ControlOfWidget(const QWidget* w) const
{
    for (Control* c : std::as_const(mControls))
        if (c->Widget() == w)
            return c;
    return nullptr;
}

bool Window::focusNextPrevChild(bool next)
{
    // Qt walks the keyboard order to the next control that takes the focus by Tab: while it
    // does, the controls out of sight do not.
    QList<QPair<QWidget*, Qt::FocusPolicy>> kept;
    const QList<QWidget*> all = findChildren<QWidget*>();
    for (QWidget* w : all)
        kept.append({w, w->focusPolicy()});
    for (QWidget* w : all)
        if ((w->focusPolicy() & Qt::TabFocus) && w->window() == this && !InSight(w, this))
            w->setFocusPolicy(Qt::NoFocus);
    const bool moved = QWidget::focusNextPrevChild(next);
    // A focus proxy follows the policy of the widget it serves: put every widget back as it was.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& [w, p] : std::as_const(kept))
            if (w->focusPolicy() != p)
                w->setFocusPolicy(p);
    return moved;
}

void Window::GiveOpeningFocus()
{
    if (mPendingFocus)
        return;
    const auto isButton = [](const Control* c) {
        return dynamic_cast<const PushButton*>(c) || dynamic_cast<const BevelButton*>(c);
    };
    if (QWidget* f = focusWidget(); f && f != this && f->window() == this && f->isEnabled()
                                    && InSight(f, this)) {
        const Control* c = nullptr;
        for (const QWidget* w = f; w && w != this && !c; w = w->parentWidget())
            c = ControlOfWidget(w);
        if (c && !isButton(c))
            return;
    }
    QWidget* text = nullptr;
    QWidget* other = nullptr;
    for (QWidget* w = nextInFocusChain(); w && w != this && !text; w = w->nextInFocusChain()) {
        if (w->window() != this || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()
            || !InSight(w, this))
            continue;
        const Control* c = ControlOfWidget(w);
        if (!c)
            continue;
        if (auto* t = dynamic_cast<const TextEditBase*>(c); t && !t->ReadOnly() && !t->TakesNoKeys())
            text = w;
        else if (!other && !isButton(c))
            other = w;
    }
    if (QWidget* to = text ? text : other)
        to->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

EditTarget* Window::FocusedEditTarget() const
{
    return FindAtFocus<EditTarget>(this, mControls,
                                   [](Control* c, QWidget* f) { return c->EditTargetFor(f); });
}

void Window::ApplyTabOrder()
{
    QList<QWidget*> order;
    std::function<void(const QList<Control*>&)> walk = [&](const QList<Control*>& level) {
        QList<Control*> sorted = level;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
        for (Control* c : sorted) {
            if (c->Widget()->focusPolicy() & Qt::TabFocus)
                order << c->Widget();
            walk(c->Children());
        }
    };
    QList<Control*> top;
    for (Control* c : std::as_const(mControls))
        if (!c->Parent())
            top << c;
    walk(top);
    // The controls take the focus from Tab alone (a click gives it through the framework), and
    // this Qt leaves such widgets where they are in the focus chain: while the order is set,
    // every control's widget counts as one that takes the focus by click and Tab.
    QList<QPair<QWidget*, Qt::FocusPolicy>> kept;
    for (Control* c : std::as_const(mControls)) {
        kept.append({c->Widget(), c->Widget()->focusPolicy()});
        c->Widget()->setFocusPolicy(Qt::StrongFocus);
    }
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    for (const auto& [w, p] : std::as_const(kept))
        w->setFocusPolicy(p);
}

// ---- resizing ----

void Window::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    LayoutContent();
    const QSize now = mContent->size();
    if (now == mLastContentSize)
        return;
    const QSize old = mLastContentSize;
    mLastContentSize = now;
    if (old.isValid() && mOpened)
        ContentResized(old.width(), old.height(), now.width(), now.height());
}

void Window::ContentResized(int oldW, int oldH, int newW, int newH)
{
    const int dw = newW - oldW, dh = newH - oldH;
    if (HonourLocks && (dw || dh)) {
        for (Control* c : std::as_const(mControls)) {
            int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
            if (c->LockRight) {
                if (c->LockLeft) w += dw; else l += dw;
            }
            if (c->LockBottom) {
                if (c->LockTop) h += dh; else t += dh;
            }
            if (l != c->Left() || t != c->Top() || w != c->Width() || h != c->Height())
                c->SetBounds(l, t, std::max(0, w), std::max(0, h), false);
        }
    }
    RunGuarded(OnResizing);
    RunGuarded(OnResized);
}

void Window::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    if (mOpened)
        RunGuarded(OnMoved);
}

void Window::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            RunGuarded(OnActivate);
        else
            RunGuarded(OnDeactivate);
    } else if (e->type() == QEvent::WindowStateChange) {
        auto* se = static_cast<QWindowStateChangeEvent*>(e);
        if (windowState() & Qt::WindowMinimized)
            RunGuarded(OnMinimize);
        else if (windowState() & Qt::WindowMaximized)
            RunGuarded(OnMaximize);
        else if (se->oldState() & (Qt::WindowMinimized | Qt::WindowMaximized))
            RunGuarded(OnRestore);
    }
}

// ---- keys and the pointer on the window itself ----

void Window::keyPressEvent(QKeyEvent* e)
{
    if (OnKeyDown) {
        const QString key = KeyString(e);
        bool swallow = false;
        if (!key.isEmpty())
            fw::Guarded([&] { swallow = OnKeyDown(key); });
        if (swallow) {
            e->accept();
            return;
        }
    }
    // Return and Escape that no control took press the default and the cancel button.
    const bool isReturn = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (isReturn || e->key() == Qt::Key_Escape) {
        for (Control* c : QList<Control*>(mControls)) {
            auto* b = dynamic_cast<PushButton*>(c);
            if (b && b->IsShown() && b->IsEnabledInTree() && (isReturn ? b->Default() : b->Cancel)) {
                b->Push();
                e->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(e);
}

void Window::keyReleaseEvent(QKeyEvent* e)
{
    if (OnKeyUp) {
        const QString key = KeyString(e);
        bool swallow = false;
        if (!key.isEmpty())
            fw::Guarded([&] { swallow = OnKeyUp(key); });
        if (swallow) {
            e->accept();
            return;
        }
    }
    QWidget::keyReleaseEvent(e);
}

bool Window::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Show) {
        // The control with the keyboard focus is drawn with it, however it got the focus (a
        // window opening with its button focused, a click), as the platform's controls are,
        // and not only after the focus was moved with Tab.
        setAttribute(Qt::WA_KeyboardFocusChange, true);
        KeepAboveMain(*this);
        if (!event->spontaneous())
            GiveOpeningFocus();
        if (!property(kPlaced).toBool()) {
            setProperty(kPlaced, true);
            PlaceAtFirstShow(*this);
        }
    }
    if (watched == mContent) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (OnMouseMove && me->buttons() == Qt::NoButton) {
                const QPoint p = me->position().toPoint();
                RunGuarded([&] { OnMouseMove(p.x(), p.y()); });
            }
            break;
        }
        case QEvent::MouseButtonPress:
            if (OnMouseDown) {
                const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
                bool taken = false;
                fw::Guarded([&] { taken = OnMouseDown(p.x(), p.y()); });
                return taken;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (OnMouseUp) {
                const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
                RunGuarded([&] { OnMouseUp(p.x(), p.y()); });
            }
            break;
        default:
            break;
        }
        return false;
    }
    // Before Qt matches a keyboard shortcut it offers the key to the focus widget: bring the
    // menu items up to date first, so the match sees what EnableMenuItems decided.
    // The key may be in any of the program's windows: the one it is in does the refresh.
    if (event->type() == QEvent::ShortcutOverride && MenuBar() && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        RunEnableMenuItems();
    }
    return false;
}

// ---- menus ----

void Window::SetMenuBar(std::shared_ptr<MenuItem> bar)
{
    mMenuBar = std::move(bar);
    BuildMenuBar();
}

void Window::BuildMenuBar()
{
    const int oldContentH = Height();
    mMenuBarKey = {};
    mActions.clear();
    if (!mMenuBar) {
        delete mQMenuBar;
        mQMenuBar = nullptr;
        SetSize(Width(), oldContentH);
        return;
    }
    if (!mQMenuBar) {
        mQMenuBar = new QMenuBar(this);
        mQMenuBar->show();
    }
    mQMenuBar->clear();
    const int gen = MenuItem::StructureGeneration();
    mMenuGeneration = gen;
    std::function<void(QMenu*, MenuItem*)> fill = [&](QMenu* menu, MenuItem* parent) {
        QObject::connect(menu, &QMenu::aboutToShow, this, [this] {
            Window* front = FrontWindow();
            (front ? front : this)->RunEnableMenuItems();
        });
        for (int i = 0; i < parent->Count(); ++i) {
            MenuItem* item = parent->Item(i);
            if (item->IsSeparator()) {
                menu->addSeparator();
                continue;
            }
            QAction* a;
            if (item->Count() > 0) {
                QMenu* sub = menu->addMenu(item->Text);
                a = sub->menuAction();
                fill(sub, item);
            } else {
                a = menu->addAction(item->Text);
                if (!item->Shortcut.isEmpty())
                    a->setShortcut(QKeySequence(item->Shortcut, QKeySequence::PortableText));
                // The program's shortcuts work with any of its windows in front (Qt still
                // blocks them behind a modal window).
                a->setShortcutContext(Qt::ApplicationShortcut);
                QObject::connect(a, &QAction::triggered, this, [this, item, gen] {
                    // A tree changed since the build may no longer hold this item.
                    if (gen != MenuItem::StructureGeneration()) {
                        BuildMenuBar();
                        return;
                    }
                    // The command goes to the window in front, then to the application.
                    Window* front = FrontWindow();
                    (front ? front : this)->HandleMenuItem(item);
                });
            }
            mActions.append({a, item});
        }
    };
    for (int i = 0; i < mMenuBar->Count(); ++i) {
        MenuItem* top = mMenuBar->Item(i);
        QMenu* m = mQMenuBar->addMenu(top->Text);
        mActions.append({m->menuAction(), top});
        fill(m, top);
    }
    SyncMenuActions();
    SetSize(Width(), oldContentH);
}

void Window::SyncMenuActions()
{
    for (const auto& [a, item] : std::as_const(mActions)) {
        a->setText(item->Text);
        a->setEnabled(item->Enabled);
        a->setVisible(item->Visible);
        a->setCheckable(item->Checked);
        a->setChecked(item->Checked);
    }
}

void Window::AddMenuHandler(const QString& itemName, std::function<bool()> handler)
{
    mMenuHandlers.insert(itemName.toLower(), std::move(handler));
}

bool Window::HandleMenuItem(MenuItem* item)
{
    if (!item)
        return false;
    bool handled = false;
    if (item->OnAction)
        fw::Guarded([&] { handled = item->OnAction(); });
    if (!handled)
        handled = HandleMenuItem(item->Name);
    return handled;
}

bool Window::HandleMenuItem(const QString& itemName)
{
    // The standard editing items belong to the focused text control.
    TextEditBase::EditCommand command;
    if (TextEditBase::EditCommandOf(itemName, command))
        if (EditTarget* text = FocusedEditTarget()) {
            text->Edit(command);
            return true;
        }
    bool handled = false;
    auto it = mMenuHandlers.constFind(itemName.toLower());
    if (it != mMenuHandlers.constEnd() && *it) {
        auto f = *it;
        fw::Guarded([&] { handled = f(); });
    }
    if (!handled)
        handled = AppMenu::Handle(itemName);
    return handled;
}

void Window::SyncShownMenuBar()
{
    if (!mQMenuBar)
        return;
    if (mMenuGeneration != MenuItem::StructureGeneration())
        BuildMenuBar();
    else
        SyncMenuActions();
}

void Window::RunEnableMenuItems()
{
    if (MenuItem* bar = MenuBar()) {
        if (mQMenuBar && mMenuGeneration != MenuItem::StructureGeneration())
            BuildMenuBar();
        bar->ForEach([](MenuItem* m) {
            if (!m->IsSeparator() && m->Count() == 0)
                m->Enabled = m->AutoEnable;
        });
        // The standard editing items can act only on a text control that can take them; a
        // window that binds them itself (a web page) keeps them as they are.
        EditTarget* text = FocusedEditTarget();
        for (auto c : {TextEditBase::EditCommand::Cut, TextEditBase::EditCommand::Copy,
                       TextEditBase::EditCommand::Paste, TextEditBase::EditCommand::Clear,
                       TextEditBase::EditCommand::SelectAll}) {
            const QString name = TextEditBase::ItemName(c);
            MenuItem* item = bar->Find(name);
            if (!item || !item->Enabled)
                continue;
            if (text)
                item->Enabled = text->CanEdit(c);
            else if (!mMenuHandlers.contains(name.toLower()))
                item->Enabled = false;
        }
    }
    RunGuarded(OnEnableMenuItems);
    // The control with the focus adds its own items.
    QWidget* f = QApplication::focusWidget();
    for (Control* c : std::as_const(mControls)) {
        if (c->OnEnableMenuItems && f && (f == c->Widget() || c->Widget()->isAncestorOf(f))) {
            RunGuarded(c->OnEnableMenuItems);
            break;
        }
    }
    AppMenu::RunEnableMenuItems();
    SyncMenuBars();
}

// ---- drops ----

void Window::AcceptFileDrop(const QString& type)
{
    QString t = type.trimmed().toLower();
    if (t.startsWith(QLatin1String("*.")))
        t = t.mid(2);
    else if (t.startsWith(QLatin1Char('.')))
        t = t.mid(1);
    if (!t.isEmpty() && !mDropTypes.contains(t))
        mDropTypes << t;
    setAcceptDrops(true);
}

bool Window::AcceptsFile(const QString& path) const
{
    const QFileInfo fi(path);
    if (mDropTypes.contains(QStringLiteral("*")))
        return true;
    if (fi.isDir())
        return mDropTypes.contains(QStringLiteral("folder"));
    return mDropTypes.contains(fi.suffix().toLower());
}

DragItem ReadDrop(const QMimeData* data)
{
    DragItem item;
    if (!data)
        return item;
    static const QString kUriList = QStringLiteral("text/uri-list");
    if (data->hasFormat(kUriList) && data->data(kUriList).size() <= kMaxDropBytes) {
        for (const QUrl& u : data->urls()) {
            if (item.Files.size() >= kMaxDropFiles)
                break;
            // A file address whose path does not decode gives an empty path: no file.
            if (u.isLocalFile() && !u.toLocalFile().isEmpty())
                item.Files << u.toLocalFile();
        }
    }
    if (data->hasText()) {
        const QString text = data->text();
        if (text.size() <= kMaxDropBytes)
            item.Text = text;
    }
    return item;
}

QStringList Window::DroppableFiles(const QMimeData* md) const
{
    QStringList out;
    for (const QString& f : ReadDrop(md).Files)
        if (AcceptsFile(f))
            out << f;
    return out;
}

namespace {
// A window reads the files dropped on it: it takes them as a copy wherever the source
// offers one, so that a drop with Shift (which file managers make a move) never has the
// source delete its file.
void AcceptAsCopy(QDropEvent* e)
{
    if (e->possibleActions() & Qt::CopyAction) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->acceptProposedAction();
    }
}
} // namespace

void Window::dragEnterEvent(QDragEnterEvent* e)
{
    if (!DroppableFiles(e->mimeData()).isEmpty())
        AcceptAsCopy(e);
    else
        e->ignore();
}

void Window::dragMoveEvent(QDragMoveEvent* e)
{
    if (!DroppableFiles(e->mimeData()).isEmpty())
        AcceptAsCopy(e);
    else
        e->ignore();
}

void Window::dropEvent(QDropEvent* e)
{
    if (Drop(e->mimeData()))
        AcceptAsCopy(e);
    else
        e->ignore();
}

bool Window::Drop(const QMimeData* data)
{
    DragItem item = ReadDrop(data);
    QStringList accepted;
    for (const QString& f : item.Files)
        if (AcceptsFile(f))
            accepted << f;
    item.Files = accepted;
    if (item.Files.isEmpty())
        return false;
    if (OnDropObject)
        RunGuarded([&] { OnDropObject(item); });
    return true;
}

} // namespace fw
