/*
 * Wraps Qt push buttons, check boxes and radio buttons, and two widgets painted here, as controls
 * with captions, values and handlers. A click reaches the Qt widget first; a signal or an
 * overridden event then calls into the control, which updates its own state and runs its handler
 * through RunGuarded. BevelWidget and SegmentedWidget read their control's data while painting, so
 * a change to it needs a repaint to show. SetClassProperty and GetClassProperty give access by
 * name, return true for the names they handle and pass the others to Control.
 */
#include "framework_ui/Buttons.h"
#include "framework_base/Text.h"

#include "framework_ui/FitText.h"
#include "framework_ui/Menu.h"
#include "framework_ui/Picture.h"
#include "framework_ui/Window.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <algorithm>

namespace fw {

namespace {
template <std::size_t N>
bool is(const QString& a, const char (&b)[N]) { return SameName(a, b); }
// Qt takes a single & as the mark of a shortcut letter, so it is doubled to be shown: "Save &
// Close" is stored as "Save && Close".
QString noMnemonic(QString s) { return s.replace(QLatin1Char('&'), QLatin1String("&&")); }

class BevelWidget : public detail::Fitting<QPushButton> {
public:
    std::function<void()> nextState;
    const BevelButton* owner = nullptr;
protected:
    // Qt calls this during a click, before clicked() is emitted, so the checked state is already
    // settled when BevelButton::Clicked() runs the handler.
    void nextCheckState() override { if (nextState) nextState(); }
    // The face as Qt draws it, with the caption where CaptionAlign puts it (0 flush left,
    // 1 flush right, 2 the writing direction's start, 3 centred) and, on a button with a
    // menu, the menu's arrow at the right: pointing down for a menu below, right for one
    // at the right.
    void paintEvent(QPaintEvent* e) override
    {
        const int menu = owner ? owner->HasMenu() : 0;
        const int align = owner ? owner->CaptionAlign : 3;
        // Qt's own painting is enough for a centred caption without a menu. A button with an icon
        // also takes this path, whatever its alignment.
        if ((menu == 0 && align == 3) || !icon().isNull()) {
            QPushButton::paintEvent(e);
            DrawButtonFocus(*this);
            return;
        }
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QString caption = opt.text;
        // With the text removed, the style draws only the button's face; the caption is drawn
        // further down in the room left for it.
        opt.text.clear();
        p.drawControl(QStyle::CE_PushButton, opt);
        QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
        // The style's own shift for a pressed button, applied by hand because caption and arrow
        // are not drawn by the style's label code here.
        if (isDown() || isChecked())
            room.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
        if (menu != 0) {
            // Half the height, held between 4 and 8 pixels. With height 20 and the right edge at
            // 99, side is 8, the arrow covers 92 to 99 and the caption room ends at 88, which
            // leaves a gap of 3.
            const int side = std::max(4, std::min(8, room.height() / 2));
            QStyleOption arrow(opt);
            arrow.rect = QRect(room.right() - side + 1, room.center().y() - side / 2 + 1, side, side);
            p.drawPrimitive(menu == 2 ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown,
                            arrow);
            room.setRight(room.right() - side - 3);
        }
        // Qt swaps left and right in right-to-left layouts unless AlignAbsolute is set. That is
        // why 0 and 1 carry it and 2, which follows the writing direction, does not.
        Qt::Alignment h = Qt::AlignHCenter;
        if (align == 0)
            h = Qt::AlignLeft | Qt::AlignAbsolute;
        else if (align == 1)
            h = Qt::AlignRight | Qt::AlignAbsolute;
        else if (align == 2)
            h = Qt::AlignLeft;
        p.drawItemText(room, int(h | Qt::AlignVCenter | Qt::TextShowMnemonic), opt.palette,
                       isEnabled(), caption, QPalette::ButtonText);
        // Qt allows one active painter per widget, and DrawButtonFocus opens its own.
        p.end();
        DrawButtonFocus(*this);
    }
};

// RadioButton turns Qt's auto-exclusive mode off, and a checkable button would then switch itself
// off on a second click.
class FwRadio : public detail::Fitting<QRadioButton> {
protected:
    // A click on a chosen radio button leaves it chosen.
    void nextCheckState() override { if (!isChecked()) setChecked(true); }
};
} // namespace

namespace detail {
void DrawButtonFocus(QAbstractButton& button)
{
    if (!button.hasFocus())
        return;
    QPainter p(&button);
    p.setRenderHint(QPainter::Antialiasing, true);
    QColor ring = button.palette().color(QPalette::Highlight);
    ring.setAlpha(200);
    p.setPen(QPen(ring, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(button.rect()).adjusted(3, 3, -3, -3), 2, 2);
}
} // namespace detail

// ---- BevelButton ----

BevelButton::BevelButton() : Control(new BevelWidget), mButton(static_cast<QAbstractButton*>(Widget()))
{
    auto* b = static_cast<BevelWidget*>(mButton);
    b->owner = this;
    // Qt ignores setChecked() on a button that is not checkable, so Value would stay false without
    // this.
    b->setCheckable(true);
    // A bevel button takes the focus only with AcceptFocus, and then only from the keyboard:
    // a click leaves the focus in the field that had it, so a value field keeps its targets
    // and Return and the arrow keys still reach it after the click.
    SetTakesFocus(false);
    SetClickFocus(false);
    // Type 1 flips at each click and type 2 switches on and stays on; with another type a click
    // leaves the value alone.
    b->nextState = [this] {
        if (mType == 1)
            mButton->setChecked(!mButton->isChecked());
        else if (mType == 2)
            mButton->setChecked(true);
    };
    QObject::connect(b, &QPushButton::clicked, this, [this] { Clicked(); });
}

// Runs after the checked state has changed. With menu rows, the menu opens at the button's lower
// left corner, or at its upper right one when mHasMenu is 2. Dismissing it returns without running
// OnAction.
void BevelButton::Clicked()
{
    if (mHasMenu != 0 && !mRows.isEmpty()) {
        MenuItem base(QStringLiteral("BevelMenu"));
        for (const QString& r : std::as_const(mRows))
            base.AddRow(r);
        const QPoint at = mButton->mapToGlobal(mHasMenu == 2 ? QPoint(mButton->width(), 0)
                                                             : QPoint(0, mButton->height()));
        MenuItem* hit = base.PopUp(at.x(), at.y());
        if (!hit)
            return;
        // The rows belong to the local menu, so only the index of the chosen one, counted from 0,
        // is kept. It is stored before OnAction runs, which lets the handler read it.
        for (int i = 0; i < base.Count(); ++i)
            if (base.Item(i) == hit)
                mMenuValue = i;
    }
    RunGuarded(OnAction);
}

void BevelButton::SetCaption(const QString& c)
{
    // Kept apart from the widget's text, which has its & doubled, so that the Caption property
    // reads back as it was given.
    mCaption = c;
    mButton->setText(noMnemonic(c));
    static_cast<BevelWidget*>(mButton)->Fit();
}

bool BevelButton::Value() const { return mButton->isChecked(); }
void BevelButton::SetValue(bool v) { mButton->setChecked(v); }

void BevelButton::SetHasMenu(int m)
{
    mHasMenu = m;
    mButton->update();
}

void BevelButton::AddRow(const QString& text) { mRows << text; }

void BevelButton::SetIcon(std::shared_ptr<Picture> icon)
{
    mIcon = std::move(icon);
    // A null picture or one of width 0 removes the icon. Either way Fit() follows, because the
    // icon counts towards the room the button needs.
    if (mIcon && mIcon->Width() > 0) {
        mButton->setIcon(QIcon(QPixmap::fromImage(mIcon->ImageForDrawing())));
        mButton->setIconSize(QSize(mIcon->Width(), mIcon->Height()));
    } else {
        mButton->setIcon(QIcon());
    }
    static_cast<BevelWidget*>(mButton)->Fit();
}

// Takes the same path as a mouse click: the type's state change, then the menu if there is one,
// then OnAction.
void BevelButton::Push()
{
    if (mButton->isEnabled())
        mButton->click();
}

void BevelButton::ApplyColors()
{
    // A style sheet outranks the palette, so the one from an earlier background colour is cleared
    // before Control sets the colours.
    if (!HasBackColor()) {
        mButton->setStyleSheet(QString());
        Control::ApplyColors();
        return;
    }
    // darker(125) divides the brightness by 1.25 for the pressed and checked look: a grey of 200
    // becomes 160.
    const QColor bg = BackColor();
    mButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: %1; color: %2; border: 1px solid #808080; }"
        "QPushButton:checked, QPushButton:pressed { background-color: %3; }")
        .arg(bg.name(), TextColor().name(), bg.darker(125).name()));
}

// CaptionAlign is a plain field that is read while painting, so its branch asks for the repaint
// itself; the setters used by the other branches see to their own.
bool BevelButton::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Caption")) SetCaption(v.toString());
    else if (is(n, "ButtonType")) SetButtonType(v.toInt());
    else if (is(n, "Value")) SetValue(v.toBool());
    else if (is(n, "HasMenu")) SetHasMenu(v.toInt());
    else if (is(n, "MenuValue")) SetMenuValue(v.toInt());
    else if (is(n, "CaptionAlign")) { CaptionAlign = v.toInt(); mButton->update(); }
    else if (is(n, "Bevel")) Bevel = v.toInt();
    else if (is(n, "Icon")) SetIcon(v.value<std::shared_ptr<Picture>>());
    else if (is(n, "CaptionPlacement") || is(n, "CaptionDelta") || is(n, "IconAlign")
             || is(n, "IconDX") || is(n, "IconDY"))
        KeepAsGiven(n, v);   // Qt lays out caption and icon
    else if (is(n, "AcceptFocus")) SetTakesFocus(v.toBool());
    else return Control::SetClassProperty(n, v);
    return true;
}

bool BevelButton::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Caption")) o = mCaption;
    else if (is(n, "ButtonType")) o = mType;
    else if (is(n, "Value")) o = Value();
    else if (is(n, "HasMenu")) o = mHasMenu;
    else if (is(n, "MenuValue")) o = mMenuValue;
    else if (is(n, "CaptionAlign")) o = CaptionAlign;
    else if (is(n, "Bevel")) o = Bevel;
    else if (is(n, "AcceptFocus")) o = TakesFocus();
    else return Control::GetClassProperty(n, o);
    return true;
}

// ---- CheckBox ----

CheckBox::CheckBox() : Control(new detail::Fitting<QCheckBox>), mBox(static_cast<QAbstractButton*>(Widget()))
{
    SetTakesFocus(true);
    // Qt emits stateChanged for changes made by SetState as well as for clicks, but not when the
    // state stays the same.
    QObject::connect(static_cast<QCheckBox*>(mBox), &QCheckBox::stateChanged, this,
                     [this](int) { RunGuarded(OnAction); });
}

// Undoes noMnemonic(): a caption "A && B" is stored with four & and comes back with two.
QString CheckBox::Caption() const { return mBox->text().replace(QLatin1String("&&"), QLatin1String("&")); }
void CheckBox::SetCaption(const QString& c)
{
    mBox->setText(noMnemonic(c));
    static_cast<detail::Fitting<QCheckBox>*>(mBox)->Fit();
}
bool CheckBox::Value() const { return static_cast<QCheckBox*>(mBox)->checkState() == Qt::Checked; }
void CheckBox::SetValue(bool v) { SetState(v ? 1 : 0); }

// The numbers differ from Qt's enum, where partially checked is 1 and checked is 2, so a plain
// cast would mix the two up.
int CheckBox::State() const
{
    switch (static_cast<QCheckBox*>(mBox)->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::SetState(int s)
{
    auto* box = static_cast<QCheckBox*>(mBox);
    // Three-state mode stays on after this, so the user's later clicks also pass through the mixed
    // state. A number other than 1 or 2 clears the box.
    if (s == 2)
        box->setTristate(true);
    box->setCheckState(s == 1 ? Qt::Checked : s == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

bool CheckBox::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Caption")) SetCaption(v.toString());
    else if (is(n, "Value")) SetValue(v.toBool());
    else if (is(n, "State")) SetState(v.toInt());
    else return Control::SetClassProperty(n, v);
    return true;
}

bool CheckBox::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Caption")) o = Caption();
    else if (is(n, "Value")) o = Value();
    else if (is(n, "State")) o = State();
    else return Control::GetClassProperty(n, o);
    return true;
}

// ---- RadioButton ----

RadioButton::RadioButton() : Control(new FwRadio), mRadio(static_cast<QAbstractButton*>(Widget()))
{
    mRadio->setAutoExclusive(false);   // the groups follow the framework's rule, not Qt's
    SetTakesFocus(true);
    QObject::connect(mRadio, &QAbstractButton::toggled, this, [this](bool on) { Toggled(on); });
}

QString RadioButton::Caption() const { return mRadio->text().replace(QLatin1String("&&"), QLatin1String("&")); }
void RadioButton::SetCaption(const QString& c)
{
    mRadio->setText(noMnemonic(c));
    static_cast<FwRadio*>(mRadio)->Fit();
}
bool RadioButton::Value() const { return mRadio->isChecked(); }
// With Qt's exclusive mode off, false really clears the button and can leave its group with
// nothing chosen.
void RadioButton::SetValue(bool v) { mRadio->setChecked(v); }

// The buttons that exclude each other: those with the same parent in the same window and, if this
// one sits on a tab panel, also the same panel index. Two buttons under one parent on panels 1 and
// 2 are therefore independent. Without a window the group is just this button.
QList<RadioButton*> RadioButton::Group() const
{
    QList<RadioButton*> out;
    if (!OwnerWindow()) {
        out << const_cast<RadioButton*>(this);
        return out;
    }
    const bool byPage = Parent() && TabPanelIndex() > 0;
    for (Control* c : OwnerWindow()->Controls()) {
        auto* r = dynamic_cast<RadioButton*>(c);
        if (!r || r->Parent() != Parent())
            continue;
        if (byPage && r->TabPanelIndex() != TabPanelIndex())
            continue;
        out << r;
    }
    return out;
}

void RadioButton::Toggled(bool on)
{
    if (!on)
        return;
    // Clearing another button emits its toggled(false), which returns at the top, so there is no
    // recursion and only the newly chosen button runs OnAction, after the others are off.
    for (RadioButton* r : Group())
        if (r != this && r->Value())
            r->mRadio->setChecked(false);
    RunGuarded(OnAction);
}

bool RadioButton::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Caption")) SetCaption(v.toString());
    else if (is(n, "Value")) SetValue(v.toBool());
    else return Control::SetClassProperty(n, v);
    return true;
}

bool RadioButton::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Caption")) o = Caption();
    else if (is(n, "Value")) o = Value();
    else return Control::GetClassProperty(n, o);
    return true;
}

// ---- SegmentedControl ----

class SegmentedWidget : public QWidget {
public:
    explicit SegmentedWidget(SegmentedControl* owner) : mOwner(owner) { setFocusPolicy(Qt::NoFocus); }
    SegmentedControl* mOwner;
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const auto& items = mOwner->mItems;
        const int n = std::max<int>(1, int(items.size()));
        const int w = width(), h = height();
        p.setPen(QColor(0x80, 0x80, 0x80));
        for (int i = 0; i < items.size(); ++i) {
            // Both edges are computed from the full width, so rounding leaves no gap: 100 pixels
            // and 3 items give edges at 0, 33, 66 and 100.
            const int x0 = i * w / n, x1 = (i + 1) * w / n;
            const QRect r(x0, 0, x1 - x0 - 1, h - 1);
            p.fillRect(r, items[i].Selected ? palette().color(QPalette::Highlight)
                                            : palette().color(QPalette::Button));
            p.drawRect(r);
            p.setPen(items[i].Selected ? palette().color(QPalette::HighlightedText)
                                       : items[i].Enabled ? palette().color(QPalette::ButtonText)
                                                          : palette().color(QPalette::Disabled, QPalette::ButtonText));
            p.drawText(r, Qt::AlignCenter, items[i].Title);
            // The title changed the pen, so it goes back to grey for the next segment's frame.
            p.setPen(QColor(0x80, 0x80, 0x80));
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Acts on release, and only inside the widget, so dragging off the control before letting
        // go cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            mOwner->ClickItem(mOwner->ItemAt(int(e->position().x())));
    }
};

SegmentedControl::SegmentedControl() : Control(new SegmentedWidget(this)) {}

// The reference points into mItems, so don't keep it across AddItem or RemoveItem. Changes made
// through it show after the next repaint.
SegmentedControl::Segment& SegmentedControl::Item(int i)
{
    if (i < 0 || i >= mItems.size())
        throw OutOfBoundsException(QStringLiteral("Segment %1 does not exist").arg(i));
    return mItems[i];
}

void SegmentedControl::AddItem(const QString& title, bool selected)
{
    mItems.append({title, selected, true});
    Refresh();
}

void SegmentedControl::RemoveItem(int i)
{
    if (i >= 0 && i < mItems.size())
        mItems.removeAt(i);
    Refresh();
}

void SegmentedControl::SetSelected(int i, bool v)
{
    // Item() throws on a bad index before anything has changed. With SelectionType 0, selecting
    // one segment clears the rest, while clearing the selected one leaves none.
    Item(i).Selected = v;
    if (v && SelectionType == 0)
        for (int k = 0; k < mItems.size(); ++k)
            if (k != i)
                mItems[k].Selected = false;
    Refresh();
}

// With several selected, the lowest index is returned; -1 means none.
int SegmentedControl::SelectedIndex() const
{
    for (int i = 0; i < mItems.size(); ++i)
        if (mItems[i].Selected)
            return i;
    return -1;
}

int SegmentedControl::ItemAt(int x) const
{
    if (mItems.isEmpty() || Width() <= 0)
        return -1;
    // With width 100 and 3 items, x = 50 gives 150 / 100 = 1, and x = 100 gives 3, which is
    // clamped to 2. The 64-bit product keeps a large x from overflowing.
    return std::clamp(int(qint64(x) * mItems.size() / Width()), 0, int(mItems.size()) - 1);
}

// Also rejects the -1 that ItemAt() returns. SelectionType 0 selects the segment, 1 flips it, and
// another value leaves the selection alone; OnAction gets the index in each case, after the
// selection has changed.
void SegmentedControl::ClickItem(int i)
{
    if (i < 0 || i >= mItems.size() || !mItems[i].Enabled || !IsEnabledInTree())
        return;
    if (SelectionType == 0)
        SetSelected(i, true);
    else if (SelectionType == 1)
        SetSelected(i, !mItems[i].Selected);
    RunGuarded([&] { if (OnAction) OnAction(i); });
}

bool SegmentedControl::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "SelectionType")) SelectionType = v.toInt();
    else if (is(n, "Items") || is(n, "Segments")) {
        // Titles separated by tabs or line ends; a leading "*" marks a selected segment.
        QStringList titles = v.typeId() == QMetaType::QStringList
            ? v.toStringList()
            : SplitOnAny(v.toString(), u"\t\r\n", Qt::SkipEmptyParts);
        // The new list replaces the old one. "Left", a tab and "*Right" give two segments with the
        // second selected and its star cut off. OnAction is not called.
        mItems.clear();
        for (QString t : titles) {
            const bool sel = t.startsWith(QLatin1Char('*'));
            AddItem(sel ? t.mid(1) : t, sel);
        }
    }
    else if (is(n, "MacControlStyle")) KeepAsGiven(n, v);   // one look on every platform
    else return Control::SetClassProperty(n, v);
    return true;
}

bool SegmentedControl::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "SelectionType")) o = SelectionType;
    else if (is(n, "ItemCount")) o = ItemCount();
    else if (is(n, "Value") || is(n, "SelectedIndex")) o = SelectedIndex();
    else return Control::GetClassProperty(n, o);
    return true;
}

// ---- UpDownArrows ----

class ArrowsWidget : public QWidget {
public:
    explicit ArrowsWidget(UpDownArrows* owner) : mOwner(owner)
    {
        mRepeat.setInterval(100);
        QObject::connect(&mRepeat, &QTimer::timeout, this, [this] {
            // start(400) also set the interval, so it goes back to 100 after the first repeat.
            // Holding the button for 650 ms fires at 0, 400, 500 and 600 ms.
            mRepeat.setInterval(100);
            fire();
        });
    }
    UpDownArrows* mOwner;
    QTimer mRepeat;
    bool mUp = true;
    void fire() { if (mUp) mOwner->PressUp(); else mOwner->PressDown(); }
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const int w = width(), h = height();
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(0, 0, w - 1, h - 1);
        p.drawLine(0, h / 2, w - 1, h / 2);
        p.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        // Half the arrow's width, at least 2. A widget of 20 by 40 gives 20 / 4 = 5, so the upper
        // arrow has its base from (5, 12) to (15, 12) and its tip at (10, 8).
        const int cx = w / 2, a = std::max(2, std::min(w, h / 2) / 4);
        p.drawPolygon(QPolygon({QPoint(cx - a, h / 4 + a / 2), QPoint(cx + a, h / 4 + a / 2), QPoint(cx, h / 4 - a / 2)}));
        p.drawPolygon(QPolygon({QPoint(cx - a, 3 * h / 4 - a / 2), QPoint(cx + a, 3 * h / 4 - a / 2), QPoint(cx, 3 * h / 4 + a / 2)}));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // Fixed at the press, so the repeats keep their direction even if the pointer moves to the
        // other half.
        mUp = e->position().y() < height() / 2.0;
        fire();
        mRepeat.start(400);
    }
    void mouseReleaseEvent(QMouseEvent*) override { mRepeat.stop(); }
    // A widget hidden while the button is down may not get the release, and the repeat would go on
    // without this.
    void hideEvent(QHideEvent*) override { mRepeat.stop(); }
};

UpDownArrows::UpDownArrows() : Control(new ArrowsWidget(this)) {}

bool UpDownArrows::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "AcceptFocus")) KeepAsGiven(n, v);   // the arrows never take focus
    else return Control::SetClassProperty(n, v);
    return true;
}

void UpDownArrows::PressUp()
{
    // Tested at each call, repeats included, so disabling the control while the button is held
    // stops the handler from running.
    if (IsEnabledInTree())
        RunGuarded(OnUp);
}

void UpDownArrows::PressDown()
{
    if (IsEnabledInTree())
        RunGuarded(OnDown);
}

} // namespace fw
