/*
 * Draws three canvas controls: a panel with a turned colour gradient, a slider with one or two
 * thumbs, and a progress ring. Their value setters clamp, store and ask for a redraw, and each
 * Paint() draws the control before handing over to Canvas::Paint. A press on the slider runs from
 * HandlePress through HandleDrag to HandleRelease, while a timer repeats the drag event for a
 * pointer that is held still. Properties set or read by name are looked up without regard to case,
 * and names not known here go on to Canvas.
 */
#include "kits/Graffiti.h"

#include "framework_ui/Graphics.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace fw {

namespace {
bool is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
} // namespace

// ---------------------------------------------------------------------------------------------
// GraffitiFadePanel

GraffitiFadePanel::GraffitiFadePanel()
{
    EraseBackground = false;
}

QImage GraffitiFadePanel::GradientImage(int width, int height) const
{
    // At least one pixel each way, since a QImage without area is null and cannot be painted on.
    QImage img(qMax(1, width), qMax(1, height), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    if (Colors.isEmpty())
        return img;
    QPainter p(&img);
    // A single colour is filled directly; the stop positions below would divide by Colors.size() -
    // 1, which is 0.
    if (Colors.size() == 1) {
        p.fillRect(img.rect(), Colors.first());
        return img;
    }
    // The gradient line runs through the centre along the turned direction and spans the
    // panel's extent along it, so the first and last colours touch the panel's edges.
    const double a = Rotation * M_PI / 180.0;
    const double dx = std::sin(a), dy = std::cos(a);
    const double cx = width / 2.0, cy = height / 2.0;
    // At Rotation 0 the line runs from top to bottom, at 90 from left to right. For a 200 x 100
    // panel at 90 degrees, half is 100 and the line goes from 0, 50 to 200, 50.
    const double half = (std::abs(dx) * width + std::abs(dy) * height) / 2.0;
    QLinearGradient grad(QPointF(cx - dx * half, cy - dy * half), QPointF(cx + dx * half, cy + dy * half));
    // The stops are evenly spaced: three colours sit at 0, 0.5 and 1.
    for (int i = 0; i < Colors.size(); ++i)
        grad.setColorAt(double(i) / (Colors.size() - 1), Colors[i]);
    p.fillRect(img.rect(), grad);
    return img;
}

void GraffitiFadePanel::Paint(Graphics& g, const QList<QRect>& areas)
{
    if (!Colors.isEmpty())
        g.DrawImage(GradientImage(g.Width(), g.Height()), 0, 0);
    if (Border) {
        g.SaveState();
        g.ForeColor = BorderColor;
        g.PenWidth = g.PenHeight = 1;
        g.DrawRect(0, 0, g.Width(), g.Height());
        g.RestoreState();
    }
    Canvas::Paint(g, areas);
}

bool GraffitiFadePanel::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Rotation")) { Rotation = v.toDouble(); Refresh(); }
    else if (is(n, "Border")) { Border = v.toBool(); Refresh(); }
    else if (is(n, "BorderColor")) { BorderColor = ToColor(v); Refresh(); }
    else return Canvas::SetClassProperty(n, v);
    return true;
}

bool GraffitiFadePanel::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Rotation")) o = Rotation;
    else if (is(n, "Border")) o = Border;
    else if (is(n, "BorderColor")) o = BorderColor;
    else return Canvas::GetClassProperty(n, o);
    return true;
}

// ---------------------------------------------------------------------------------------------
// GraffitiSlider

GraffitiSlider::GraffitiSlider()
{
    SetBounds(Left(), Top(), 120, 15);
}

int GraffitiSlider::thumbRadius() const
{
    // Half the height, but between 3 and 10: a height of 15 gives 7, a height of 40 gives 10.
    return qMax(3, qMin(Height(), 20) / 2);
}

void GraffitiSlider::valueChanged()
{
    Refresh();
    if (OnValueChanged)
        OnValueChanged();
}

void GraffitiSlider::SetMinimum(int v)
{
    mMin = v;
    // A minimum above the maximum pushes the maximum up, whereas SetMaximum raises a too small
    // maximum to the minimum.
    if (mMax < mMin)
        mMax = mMin;
    // Setting the values again pulls them into the new range. With 0 to 100, low 20 and high 40, a
    // new minimum of 60 moves both to 60. Each value that moves raises OnValueChanged on its own.
    SetValue(mValue);
    SetValueLow(mLow);
    SetValueHigh(mHigh);
    Refresh();
}

void GraffitiSlider::SetMaximum(int v)
{
    mMax = qMax(v, mMin);
    SetValue(mValue);
    SetValueHigh(mHigh);
    SetValueLow(mLow);
    Refresh();
}

void GraffitiSlider::SetValue(int v)
{
    v = std::clamp(v, mMin, mMax);
    // An unchanged value raises nothing, so an OnValueChanged handler can set the same value again
    // without looping.
    if (v == mValue)
        return;
    mValue = v;
    valueChanged();
}

void GraffitiSlider::SetValueLow(int v)
{
    // The low value may not pass the high one. The outer qMax matters while SetMinimum is at work:
    // mHigh may still lie below the new minimum, and std::clamp needs its bounds in order.
    v = std::clamp(v, mMin, qMax(mMin, qMin(mMax, mHigh)));
    if (v == mLow)
        return;
    mLow = v;
    valueChanged();
}

void GraffitiSlider::SetValueHigh(int v)
{
    // The mirror image of SetValueLow: qMin keeps the lower bound from exceeding mMax when mLow is
    // still above a newly lowered maximum.
    v = std::clamp(v, qMin(mMax, qMax(mMin, mLow)), mMax);
    if (v == mHigh)
        return;
    mHigh = v;
    valueChanged();
}

int GraffitiSlider::ValueAtX(int x) const
{
    const int w = Width();
    if (w <= 0 || mMax <= mMin)
        return mMin;
    // Rounds down, so the maximum is reached only at the right edge: with a width of 120 and a
    // range of 0 to 100, x 60 gives 50, x 119 gives 99 and x 120 gives 100.
    const double v = std::trunc(double(x) / w * (mMax - mMin));
    return int(std::clamp(v, 0.0, double(mMax - mMin))) + mMin;
}

int GraffitiSlider::XOfValue(int v) const
{
    const int w = Width();
    if (w <= 0 || mMax <= mMin)
        return 0;
    v = std::clamp(v, mMin, mMax);
    // Finds the leftmost x that gives v. With width 120 and range 0 to 100, the value 33 lies at
    // 39.6, so x is 40; ValueAtX(40) is 33 and ValueAtX(39) is 32.
    int x = int(std::ceil(double(v - mMin) * w / (mMax - mMin)));
    // The division above and the one in ValueAtX may round apart by a hair: settle on the
    // first x whose value is v.
    while (x < w && ValueAtX(x) < v)
        ++x;
    while (x > 0 && ValueAtX(x - 1) >= v)
        --x;
    return x;
}

int GraffitiSlider::ThumbCentre(int v) const
{
    const int r = thumbRadius();
    // Keeps the whole thumb inside the slider, so near the ends its centre is not at XOfValue():
    // with width 120 and radius 7 it stays between 7 and 113. The qMax keeps the bounds in order
    // when the slider is narrower than a thumb.
    return std::clamp(XOfValue(v), r, qMax(r, Width() - r));
}

// With type 0 there is a single value and the thumb number is ignored; otherwise 0 is the low
// thumb and any other number the high one.
void GraffitiSlider::setThumb(int thumb, int v)
{
    if (mType == 0)
        SetValue(v);
    else if (thumb == 0)
        SetValueLow(v);
    else
        SetValueHigh(v);
}

int GraffitiSlider::thumbValue(int thumb) const
{
    return mType == 0 ? mValue : thumb == 0 ? mLow : mHigh;
}

void GraffitiSlider::stepToward(int x, int step)
{
    if (step <= 0)
        return;
    const int target = ValueAtX(x);
    int thumb = 0;
    // The nearer thumb moves, and on a tie the low one, unless the target lies above the high
    // value. With both at 40, a target of 60 moves the high thumb and a target of 20 the low one.
    if (mType == 1)
        thumb = std::abs(target - mLow) <= std::abs(target - mHigh) && !(target > mHigh) ? 0 : 1;
    const int now = thumbValue(thumb);
    // A step stops at the pointer's value: from 50 with a step of 20 towards 60 the result is 60,
    // not 70, so repeated steps do not swing back and forth.
    if (target > now)
        setThumb(thumb, qMin(now + step, target));
    else if (target < now)
        setThumb(thumb, qMax(now - step, target));
}

void GraffitiSlider::HandlePress(int x, int y)
{
    // A press that arrives while another is under way is ignored.
    if (!IsEnabledInTree() || mPress != PressKind::None)
        return;
    const int r = thumbRadius();
    const QList<int> thumbs = mType == 0 ? QList<int>{0} : QList<int>{0, 1};
    // Starting at r + 1 lets a thumb be caught up to r pixels from its centre. Only x counts; y
    // plays no part in the choice.
    int best = -1, bestDistance = r + 1;
    for (int t : thumbs) {
        const int d = std::abs(x - ThumbCentre(thumbValue(t)));
        // The nearer thumb; of two at one place, the high one for a press at it or right of it.
        if (d < bestDistance || (d == bestDistance && t == 1 && x >= ThumbCentre(thumbValue(t)))) {
            best = t;
            bestDistance = d;
        }
    }
    // A press on the track does not move the value yet; dragEvent or HandleRelease does that,
    // depending on how long it lasts.
    mPress = best >= 0 ? PressKind::Thumb : PressKind::Track;
    mDragThumb = best;
    mStepped = false;
    // The previous point starts at the press itself, so holding a thumb still does not make its
    // value jump to the pointer.
    mPointer = mPrevious = QPoint(x, y);
    mPressClock.start();
    if (!mHeld) {
        // Made at the first press and used again for later ones; its parent, the widget, deletes
        // it.
        mHeld = new QTimer(Widget());
        mHeld->setInterval(HeldDragMs);
        QObject::connect(mHeld, &QTimer::timeout, Widget(), [this] { dragEvent(mPointer.x(), mPointer.y()); });
    }
    mHeld->start();
}

void GraffitiSlider::HandleDrag(int x, int y)
{
    if (mPress == PressKind::None)
        return;
    mPointer = QPoint(x, y);
    dragEvent(x, y);
    // The drag event may have ended the press, and restarting the timer would then undo the stop
    // made by endPress().
    if (mHeld && mPress != PressKind::None)
        mHeld->start();   // the next held event counts from this move
}

void GraffitiSlider::dragEvent(int x, int y)
{
    if (mPress == PressKind::None)
        return;
    if (!IsEnabledInTree()) {
        // A slider disabled under the pointer has no release to come: the press ends here.
        HandleRelease(x, y);
        return;
    }
    constexpr int kSlack = 20;
    // More than 20 pixels outside, the drag only pauses: nothing moves and no event is raised, but
    // the press goes on and resumes when the pointer returns.
    if (x < -kSlack || x > Width() + kSlack || y < -kSlack || y > Height() + kSlack)
        return;
    if (mPress == PressKind::Track) {
        // Comes to 166 ms. A shorter press counts as a click, for which HandleRelease makes one
        // LargeChange step; a longer one moves by SmallChange at each event.
        constexpr qint64 kTenTicksMs = 10 * 1000 / 60;
        if (mPressClock.elapsed() <= kTenTicksMs)
            return;
        stepToward(x, SmallChange);
        mStepped = true;
    } else {
        const bool over = x >= 0 && x <= Width() && y >= 0 && y <= Height();
        // The value is set only when the pointer has moved and is over the slider. Held events at
        // the same point leave the value alone, though OnThumbDragged is still raised for them.
        if (QPoint(x, y) != mPrevious && over)
            setThumb(mDragThumb, ValueAtX(x));
        mPrevious = QPoint(x, y);
    }
    if (OnThumbDragged)
        OnThumbDragged();
}

void GraffitiSlider::endPress()
{
    mPress = PressKind::None;
    mDragThumb = -1;
    if (mHeld)
        mHeld->stop();
}

void GraffitiSlider::HandleRelease(int x, int)
{
    if (mPress == PressKind::None)
        return;
    // Skipped after a held press has stepped, so that letting go does not add a large step to the
    // small ones.
    if (mPress == PressKind::Track && !mStepped)
        stepToward(x, LargeChange);
    // The press is over before the handler runs, so the handler finds the slider ready for a new
    // press.
    endPress();
    if (OnThumbReleased)
        OnThumbReleased();
}

void GraffitiSlider::Paint(Graphics& g, const QList<QRect>& areas)
{
    const int w = g.Width(), h = g.Height();
    const int r = thumbRadius();
    const QColor track = UseDefaultColors ? QColor(200, 208, 216) : TrackColor;
    const QColor fill = UseDefaultColors ? QColor(72, 136, 204) : FillColor;
    const QColor thumb = UseDefaultColors ? QColor(250, 250, 250) : ThumbColor;
    const int trackH = qMax(2, h / 4);
    const int ty = (h - trackH) / 2;
    g.SaveState();
    g.AntiAlias = true;
    g.ForeColor = track;
    g.FillRoundRect(r, ty, qMax(0, w - 2 * r), trackH, trackH, trackH);
    // With one value the filled part runs from the left end to the thumb, with two it lies between
    // the thumbs. A disabled slider shows the bare track.
    const int a = mType == 0 ? r : ThumbCentre(mLow);
    const int b = mType == 0 ? ThumbCentre(mValue) : ThumbCentre(mHigh);
    if (IsEnabledInTree()) {
        g.ForeColor = fill;
        g.FillRoundRect(a, ty, qMax(0, b - a), trackH, trackH, trackH);
    }
    const QList<int> thumbs = mType == 0 ? QList<int>{ThumbCentre(mValue)}
                                         : QList<int>{ThumbCentre(mLow), ThumbCentre(mHigh)};
    // Drawn after the track and fill so that the thumbs cover them; where two overlap, the high
    // one is on top.
    for (int x : thumbs) {
        g.ForeColor = thumb;
        g.FillOval(x - r, h / 2 - r, 2 * r, 2 * r);
        g.ForeColor = QColor(120, 120, 120);
        g.DrawOval(x - r, h / 2 - r, 2 * r, 2 * r);
    }
    g.RestoreState();
    Canvas::Paint(g, areas);
}

bool GraffitiSlider::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Minimum")) SetMinimum(v.toInt());
    else if (is(n, "Maximum")) SetMaximum(v.toInt());
    else if (is(n, "Value")) SetValue(v.toInt());
    else if (is(n, "ValueLow")) SetValueLow(v.toInt());
    else if (is(n, "ValueHigh")) SetValueHigh(v.toInt());
    else if (is(n, "Type")) SetType(v.toInt());
    else if (is(n, "Style")) Style = v.toInt();
    else if (is(n, "LargeChange")) LargeChange = v.toInt();
    else if (is(n, "SmallChange")) SmallChange = v.toInt();
    else if (is(n, "ShowValueInTooltip")) ShowValueInTooltip = v.toBool();
    else if (is(n, "UseDefaultColors")) UseDefaultColors = v.toBool();
    else return Canvas::SetClassProperty(n, v);
    return true;
}

bool GraffitiSlider::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Minimum")) o = mMin;
    else if (is(n, "Maximum")) o = mMax;
    else if (is(n, "Value")) o = mValue;
    else if (is(n, "ValueLow")) o = mLow;
    else if (is(n, "ValueHigh")) o = mHigh;
    else if (is(n, "Type")) o = mType;
    else return Canvas::GetClassProperty(n, o);
    return true;
}

// ---------------------------------------------------------------------------------------------
// GraffitiRadialProgress

GraffitiRadialProgress::GraffitiRadialProgress()
{
    SetBounds(Left(), Top(), 100, 100);
}

void GraffitiRadialProgress::SetValue(int v)
{
    // The limits are put in order first, because std::clamp needs the lower one first and the
    // minimum may exceed the maximum.
    const int lo = qMin(mMin, mMax), hi = qMax(mMin, mMax);
    v = std::clamp(v, lo, hi);
    if (v == mValue)
        return;
    mValue = v;
    Refresh();
}

double GraffitiRadialProgress::Fraction() const
{
    // An empty or reversed range counts as no progress, which also avoids dividing by zero.
    if (mMax <= mMin)
        return 0;
    return std::clamp(double(mValue - mMin) / (mMax - mMin), 0.0, 1.0);
}

QString GraffitiRadialProgress::DisplayText() const
{
    // The percentage is rounded to the nearest whole number: 25 in a range of 0 to 200 is 12.5 and
    // reads "13%". Without it the raw value is shown, not its share of the range.
    if (TextAsPercentage)
        return QString::number(int(std::lround(Fraction() * 100))) + QLatin1Char('%');
    return QString::number(mValue);
}

void GraffitiRadialProgress::Paint(Graphics& g, const QList<QRect>& areas)
{
    const int w = g.Width(), h = g.Height();
    // Leaves a pixel free on each side. A control of 100 x 100 gets a disc of 98, a ring 12 thick
    // and a hole of 74.
    const int d = qMax(0, qMin(w, h) - 2);
    const int x0 = (w - d) / 2, y0 = (h - d) / 2;
    const int thick = qMax(3, d / 8);
    const QColor ring = UseCustomColors ? RingColor : QColor(214, 214, 214);
    const QColor prog = UseCustomColors ? ProgressColor : QColor(96, 96, 104);
    const QColor hole = UseCustomColors ? BackgroundColor : QColor(255, 255, 255);
    const QColor text = UseCustomColors ? TextColorCustom : QColor(60, 60, 60);
    g.SaveState();
    g.AntiAlias = true;
    // The ring is built from layers: a full disc, the pie of the filled part over it, then the
    // hole that covers the middle of both. The order cannot be changed.
    g.ForeColor = ring;
    g.FillOval(x0, y0, d, d);
    const double f = Fraction();
    if (f > 0 && d > 0) {
        // The filled part as a pie from twelve o'clock, clockwise, in 2-degree steps.
        const double cx = x0 + d / 2.0, cy = y0 + d / 2.0, rad = d / 2.0;
        QList<int> pts{int(std::lround(cx)), int(std::lround(cy))};
        const int steps = qMax(1, int(std::ceil(f * 180)));
        for (int i = 0; i <= steps; ++i) {
            // Since y grows downwards, a rising angle turns clockwise from the top. A fraction of
            // 0.25 takes 45 steps over 90 degrees, and including i == steps makes the arc end
            // exactly at the fraction.
            const double a = -M_PI / 2 + 2 * M_PI * f * i / steps;
            pts << int(std::lround(cx + rad * std::cos(a))) << int(std::lround(cy + rad * std::sin(a)));
        }
        g.ForeColor = prog;
        g.FillPolygon(pts);
    }
    g.ForeColor = hole;
    g.FillOval(x0 + thick, y0 + thick, qMax(0, d - 2 * thick), qMax(0, d - 2 * thick));
    if (ShowText) {
        g.TextFont = TextFont();
        // A custom size of 0 or less falls back to a fifth of the diameter, but at least 10. Font,
        // size and weight are set before the text is measured, as its width depends on them.
        g.TextSize = UseCustomTextSize && RingTextSize > 0 ? RingTextSize : qMax(10, d / 5);
        g.Bold = true;
        g.ForeColor = text;
        const QString s = DisplayText();
        g.DrawString(s, int((w - g.StringWidth(s)) / 2), (h + g.TextAscent()) / 2 - 1);
    }
    g.RestoreState();
    Canvas::Paint(g, areas);
}

bool GraffitiRadialProgress::SetClassProperty(const QString& n, const QVariant& v)
{
    if (is(n, "Minimum")) SetMinimum(v.toInt());
    else if (is(n, "Maximum")) SetMaximum(v.toInt());
    else if (is(n, "Value")) SetValue(v.toInt());
    else if (is(n, "Style")) Style = v.toInt();
    else if (is(n, "ShowText")) ShowText = v.toBool();
    else if (is(n, "TextAsPercentage")) TextAsPercentage = v.toBool();
    else if (is(n, "UseCustomColors")) UseCustomColors = v.toBool();
    else if (is(n, "UseCustomTextSize")) UseCustomTextSize = v.toBool();
    else return Canvas::SetClassProperty(n, v);
    // Redraws for the plain fields, which have no setter to do it. Names passed on to Canvas have
    // already returned above.
    Refresh();
    return true;
}

bool GraffitiRadialProgress::GetClassProperty(const QString& n, QVariant& o) const
{
    if (is(n, "Minimum")) o = mMin;
    else if (is(n, "Maximum")) o = mMax;
    else if (is(n, "Value")) o = mValue;
    else if (is(n, "ShowText")) o = ShowText;
    else if (is(n, "TextAsPercentage")) o = TextAsPercentage;
    else return Canvas::GetClassProperty(n, o);
    return true;
}

} // namespace fw
