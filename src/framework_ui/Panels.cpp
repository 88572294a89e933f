/*
 * Implements the container and shape controls on top of Control, each wrapping a small QWidget.
 * PanelBase holds the page count and the selected page, and tells its children to update whenever
 * either changes what they should show; TabPanel mirrors that state in a QTabBar, blocking the
 * bar's signals while it edits tabs so that only a real tab change comes back through SetValue.
 * Line and Rectangle keep their geometry or colours in the control, and their widgets read them
 * back at paint time. Properties set by name pass from the most derived class down to Control.
 */
#include "framework_ui/Panels.h"
#include "framework_base/Text.h"

#include "framework_ui/Window.h"

#include <QDragEnterEvent>
#include <QGroupBox>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTabBar>

namespace fw {

namespace {
// Accepts only character arrays such as literals, whose length is part of the type.
template <std::size_t N>
bool is(const QString& a, const char (&b)[N]) { return SameName(a, b); }

class PlainWidget : public QWidget {
public:
    // May stay empty; then no painter is opened and the widget draws nothing of its own.
    std::function<void(QPainter&)> paint;
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (paint) {
            QPainter p(this);
            paint(p);
        }
    }
};

class TabWidget : public QWidget {
public:
    TabWidget()
    {
        tabs = new QTabBar(this);
        // The base line is left out because paintEvent draws the page frame itself.
        tabs->setDrawBase(false);
        tabs->setExpanding(false);
    }
    QTabBar* tabs;
protected:
    void resizeEvent(QResizeEvent*) override
    {
        tabs->setGeometry(0, 0, width(), tabs->sizeHint().height());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The frame starts on the tab bar's last pixel row, so the two join. drawRect's outline
        // reaches one pixel beyond the size given: with height 200 and a hint of 30, top is 29,
        // the rectangle's height 170, and its bottom line falls on row 199, the last one.
        const int top = tabs->sizeHint().height() - 1;
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(0, top, width() - 1, height() - top - 1);
    }
};
} // namespace

// ---- PanelBase ----

PanelBase::PanelBase(QWidget* w) : Control(w)
{
    SetTakesFocus(false);
    // Without this Qt delivers no DragEnter, and eventFilter would have nothing to pass to
    // OnDragEnter.
    w->setAcceptDrops(true);
}

// Pages count from 0. Choosing the page already shown does nothing, so OnChange tells of real
// changes only. It runs last, once the tabs and the children have been told of the new page.
void PanelBase::SetValue(int page)
{
    if (page < 0 || page >= mCount)
        throw OutOfBoundsException(QStringLiteral("Page %1 does not exist").arg(page));
    if (page == mValue)
        return;
    mValue = page;
    ValueShown();
    for (Control* c : Children())
        c->UpdateShown();
    RunGuarded(OnChange);
}

void PanelBase::Append() { ++mCount; }

void PanelBase::Insert(int index)
{
    // Control indexes count pages from 1 while mValue counts from 0, hence the - 1 below. A
    // control with index 0 yields -1 and is never moved.
    index = std::clamp(index, 0, mCount);
    ++mCount;
    // The pages at and after index move one on, with their controls.
    for (Control* c : Children())
        if (c->TabPanelIndex() - 1 >= index)
            c->SetTabPanelIndex(c->TabPanelIndex() + 1);
    // Keeps the same page selected: showing page 1 of 3, Insert(1) makes 4 pages and selects 2.
    // When the new page is the only one, the value stays put. OnChange is not raised, as the user
    // still sees the same page.
    if (mValue >= index && mCount > 1)
        ++mValue;
    for (Control* c : Children())
        c->UpdateShown();
}

void PanelBase::Remove(int index)
{
    // The last remaining page cannot be removed, so there is still a page for mValue to name.
    if (index < 0 || index >= mCount || mCount <= 1)
        throw OutOfBoundsException(QStringLiteral("Page %1 cannot be removed").arg(index));
    --mCount;
    // Controls of the removed page are hidden, not deleted; those on later pages move one back
    // with their page.
    for (Control* c : Children()) {
        const int page = c->TabPanelIndex() - 1;
        if (page == index)
            c->SetVisible(false);
        else if (page > index)
            c->SetTabPanelIndex(c->TabPanelIndex() - 1);
    }
    if (mValue >= mCount)
        mValue = mCount - 1;
    ValueShown();
    for (Control* c : Children())
        c->UpdateShown();
}

bool PanelBase::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Value")) {
        const int page = v.toInt();
        // A value past the end adds pages instead of throwing, so Value may be given before the
        // page count: 4 on a panel of 2 pages makes 5. A negative value still throws in SetValue.
        if (page >= mCount)
            mCount = page + 1;
        SetValue(page);
    }
    else if (is(n, "PanelCount") || is(n, "PageCount")) {
        mCount = std::max(1, v.toInt());
        // Shrinking below the selected page goes through SetValue, so here OnChange does run,
        // unlike in Remove.
        if (mValue >= mCount)
            SetValue(mCount - 1);
    }
    else return Control::SetClassProperty(n, v);
    return true;
}

bool PanelBase::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Value")) o = mValue;
    else if (is(n, "PanelCount") || is(n, "PageCount")) o = mCount;
    else return Control::GetClassProperty(n, o);
    return true;
}

bool PanelBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Widget() && event->type() == QEvent::DragEnter) {
        RunGuarded(OnDragEnter);
        // Declines the drag after the handler has run; returning false lets Qt go on delivering
        // the event to the widget.
        event->ignore();
        return false;
    }
    return Control::eventFilter(watched, event);
}

PagePanel::PagePanel() : PanelBase(new PlainWidget) {}

// ---- TabPanel ----

TabPanel::TabPanel() : PanelBase(new TabWidget), mTabs(static_cast<TabWidget*>(Widget())->tabs)
{
    mTabs->addTab(QString());
    // Connected after the first addTab, which makes tab 0 current and would emit the signal. The
    // bar reports -1 when it has no tabs, and that is no page to select.
    QObject::connect(mTabs, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && i != mValue)
            SetValue(i);
    });
}

// Qt gives an empty string for a page that does not exist, where SetCaption throws.
QString TabPanel::Caption(int page) const { return mTabs->tabText(page); }

void TabPanel::SetCaption(int page, const QString& caption)
{
    if (page < 0 || page >= mCount)
        throw OutOfBoundsException(QStringLiteral("Page %1 does not exist").arg(page));
    mTabs->setTabText(page, caption);
}

void TabPanel::SetCaptions(const QStringList& captions)
{
    // Removing and adding tabs changes the bar's current index; unblocked, each step could switch
    // pages through SetValue.
    const QSignalBlocker b(mTabs);
    while (mTabs->count() > 0)
        mTabs->removeTab(0);
    for (const QString& c : captions)
        mTabs->addTab(c);
    if (captions.isEmpty())
        mTabs->addTab(QString());
    mCount = mTabs->count();
    // The selection survives if its page still exists; otherwise the last page is taken, so 2
    // captions on a panel showing page 4 select page 1. OnChange is not raised.
    if (mValue >= mCount)
        mValue = mCount - 1;
    mTabs->setCurrentIndex(mValue);
    for (Control* c : Children())
        c->UpdateShown();
}

void TabPanel::Append()
{
    const QSignalBlocker b(mTabs);
    mTabs->addTab(QString());
    PanelBase::Append();
}

void TabPanel::Insert(int index)
{
    const QSignalBlocker b(mTabs);
    // Clamped against the count before PanelBase::Insert raises it, so tab and page land at the
    // same index.
    mTabs->insertTab(std::clamp(index, 0, mCount), QString());
    PanelBase::Insert(index);
    mTabs->setCurrentIndex(mValue);
}

void TabPanel::Remove(int index)
{
    // Comes first because it throws on a bad index, leaving the tabs untouched.
    PanelBase::Remove(index);
    const QSignalBlocker b(mTabs);
    mTabs->removeTab(index);
    // removeTab may have picked another current tab by its own rule; mValue decides.
    mTabs->setCurrentIndex(mValue);
}

void TabPanel::ValueShown()
{
    const QSignalBlocker b(mTabs);
    // Setting Value can raise mCount beyond the tabs present. They must exist first, as QTabBar
    // ignores an index out of range.
    while (mTabs->count() < mCount)
        mTabs->addTab(QString());
    mTabs->setCurrentIndex(mValue);
}

bool TabPanel::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Panels") || is(n, "Captions") || is(n, "InitialValue")) {
        // Empty parts are skipped, so doubled separators in a string make no blank tab; a string
        // list is taken as it is, blanks included.
        SetCaptions(v.typeId() == QMetaType::QStringList
                        ? v.toStringList()
                        : SplitOnAny(v.toString(), u"\t\r\n", Qt::SkipEmptyParts));
        return true;
    }
    if (is(n, "PanelCount") || is(n, "PageCount")) {
        // PanelBase does not call ValueShown when the selection stays valid, so the tabs are
        // matched to the count here, with the same minimum of 1.
        const QSignalBlocker b(mTabs);
        const int want = std::max(1, v.toInt());
        while (mTabs->count() < want) mTabs->addTab(QString());
        while (mTabs->count() > want) mTabs->removeTab(mTabs->count() - 1);
    }
    return PanelBase::SetClassProperty(n, v);
}

// ---- GroupBox ----

GroupBox::GroupBox() : Control(new QGroupBox)
{
    SetTakesFocus(false);
}

void GroupBox::SetCaption(const QString& c)
{
    mCaption = c;
    // A copy, since replace edits in place and mCaption must keep the text as given. Qt reads a
    // single & as a mnemonic mark, so "A & B" is passed as "A && B".
    QString shown = c;
    static_cast<QGroupBox*>(Widget())->setTitle(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
}

bool GroupBox::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Caption") || is(n, "Text")) SetCaption(v.toString());
    else return Control::SetClassProperty(n, v);
    return true;
}

bool GroupBox::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Caption") || is(n, "Text")) o = mCaption;
    else return Control::GetClassProperty(n, o);
    return true;
}

// ---- ContainerControl ----

ContainerControl::ContainerControl() : Control(new PlainWidget)
{
    // Looks at OnPaintQt on each paint, so it can be set or replaced at any time.
    static_cast<PlainWidget*>(Widget())->paint = [this](QPainter& p) {
        if (OnPaintQt)
            RunGuarded([&] { OnPaintQt(p); });
    };
    SetTakesFocus(false);
}

// ---- Line ----

class LineWidget : public QWidget {
public:
    // Must only store the pointer: Line passes itself here before its own members are constructed.
    explicit LineWidget(Line* owner) : mOwner(owner) { setFocusPolicy(Qt::NoFocus); }
    Line* mOwner;
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int w = std::max(1, mOwner->mWidthPx);
        p.setPen(QPen(mOwner->mColor, w, Qt::SolidLine, Qt::SquareCap));
        // The ends are in the parent's coordinates; subtracting the box's corner makes them local
        // to this widget.
        const QPoint o(mOwner->Left(), mOwner->Top());
        // The pen hangs right of and below the line, as the framework's does.
        const QPointF shift(w / 2.0, w / 2.0);
        // The shift and the square caps make the stroke fill the box. For (10,10) to (30,10) at
        // width 4 the box is 24 by 4, the line runs from (2,2) to (22,2), and the caps extend it
        // to 0 and 24.
        p.drawLine(QPointF(QPoint(mOwner->mX1, mOwner->mY1) - o) + shift,
                   QPointF(QPoint(mOwner->mX2, mOwner->mY2) - o) + shift);
    }
};

Line::Line() : Control(new LineWidget(this))
{
    Widget()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    Place();
}

void Line::SetPoints(int x1, int y1, int x2, int y2)
{
    mX1 = x1; mY1 = y1; mX2 = x2; mY2 = y2;
    Place();
}

void Line::SetBorderWidth(int w)
{
    mWidthPx = std::max(1, w);
    Place();
}

void Line::SetLineColor(const QColor& c)
{
    mColor = c;
    Refresh();
}

void Line::Place()
{
    // While set, a SetBounds call arriving at Line goes straight to Control instead of recomputing
    // the ends and calling Place again.
    mPlacing = true;
    const int l = std::min(mX1, mX2), t = std::min(mY1, mY2);
    // Adding the pen width keeps a horizontal or vertical line from getting an empty box.
    Control::SetBounds(l, t, std::abs(mX2 - mX1) + mWidthPx, std::abs(mY2 - mY1) + mWidthPx, true);
    mPlacing = false;
    Refresh();
}

void Line::SetBounds(int left, int top, int width, int height, bool moveChildren)
{
    if (mPlacing) {
        Control::SetBounds(left, top, width, height, moveChildren);
        return;
    }
    // Moving the line's box moves both ends; resizing it stretches the line to the box.
    const int dx = left - Left(), dy = top - Top();
    // Both ends move first, so the smaller coordinate already sits on the new edge when the other
    // is stretched.
    mX1 += dx; mX2 += dx; mY1 += dy; mY2 += dy;
    const int w = std::max(0, width - mWidthPx), h = std::max(0, height - mWidthPx);
    // The line keeps its slant, as only the end with the larger coordinate moves. Take (10,10) to
    // (30,20) at width 2: SetBounds(15, 10, 42, 12) shifts x to 15 and 35, w is 40, and X2 becomes
    // 55. A box narrower than the pen gives w = 0, and Place widens it again.
    if (mX2 >= mX1) mX2 = mX1 + w; else mX1 = mX2 + w;
    if (mY2 >= mY1) mY2 = mY1 + h; else mY1 = mY2 + h;
    Place();
}

bool Line::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "X1")) SetPoints(v.toInt(), mY1, mX2, mY2);
    else if (is(n, "Y1")) SetPoints(mX1, v.toInt(), mX2, mY2);
    else if (is(n, "X2")) SetPoints(mX1, mY1, v.toInt(), mY2);
    else if (is(n, "Y2")) SetPoints(mX1, mY1, mX2, v.toInt());
    else if (is(n, "BorderWidth") || is(n, "LineWidth")) SetBorderWidth(v.toInt());
    else if (is(n, "LineColor") || is(n, "BorderColor")) SetLineColor(ToColor(v));
    else return Control::SetClassProperty(n, v);
    return true;
}

bool Line::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "X1")) o = mX1;
    else if (is(n, "Y1")) o = mY1;
    else if (is(n, "X2")) o = mX2;
    else if (is(n, "Y2")) o = mY2;
    else if (is(n, "BorderWidth") || is(n, "LineWidth")) o = mWidthPx;
    else if (is(n, "LineColor") || is(n, "BorderColor")) o = mColor;
    else return Control::GetClassProperty(n, o);
    return true;
}

// ---- Rectangle ----

class RectWidget : public QWidget {
public:
    explicit RectWidget(Rectangle* owner) : mOwner(owner) { setFocusPolicy(Qt::NoFocus); }
    Rectangle* mOwner;
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int w = width(), h = height(), b = std::max(0, mOwner->BorderWidth);
        // Filled first, with the edges painted over it, so the border takes its room from inside
        // the box.
        p.fillRect(rect(), mOwner->FillColor);
        if (b == 0)
            return;
        // Once BorderColor has been set by name it colours all four edges, and a later
        // TopLeftColor or BottomRightColor is stored but not seen.
        const QColor tl = mOwner->mBorderSet ? mOwner->BorderColor : mOwner->TopLeftColor;
        const QColor br = mOwner->mBorderSet ? mOwner->BorderColor : mOwner->BottomRightColor;
        p.fillRect(0, 0, w, b, tl);            // top
        p.fillRect(0, 0, b, h, tl);            // left
        // Painted after the top and left edges, so the bottom-left and top-right corners take the
        // bottom-right colour.
        p.fillRect(0, h - b, w, b, br);        // bottom
        p.fillRect(w - b, 0, b, h, br);        // right
    }
};

Rectangle::Rectangle() : Control(new RectWidget(this)) {}

bool Rectangle::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "FillColor")) FillColor = ToColor(v);
    else if (is(n, "BorderColor")) { BorderColor = ToColor(v); mBorderSet = true; }
    else if (is(n, "TopLeftColor")) TopLeftColor = ToColor(v);
    else if (is(n, "BottomRightColor")) BottomRightColor = ToColor(v);
    else if (is(n, "BorderWidth")) BorderWidth = std::max(0, v.toInt());
    else return Control::SetClassProperty(n, v);
    // Reached only for the names handled above; others have already returned through Control.
    Refresh();
    return true;
}

bool Rectangle::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "FillColor")) o = FillColor;
    else if (is(n, "BorderColor")) o = BorderColor;
    else if (is(n, "TopLeftColor")) o = TopLeftColor;
    else if (is(n, "BottomRightColor")) o = BottomRightColor;
    else if (is(n, "BorderWidth")) o = BorderWidth;
    else return Control::GetClassProperty(n, o);
    return true;
}

} // namespace fw
