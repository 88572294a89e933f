#pragma once
// The control kit: a gradient panel, a slider with one or two thumbs, and a radial progress
// ring. All three are canvases that draw through Graphics, so their drawing can be recorded.
#include "framework_ui/Canvas.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPoint>
#include <QImage>
#include <QList>

class QTimer;

namespace fw {

// A panel filled with a linear gradient through its colour list, evenly spaced. Rotation in
// degrees turns the direction: 0 runs from the top to the bottom, 90 from the left to the
// right, 180 from the bottom to the top. One colour fills the panel; no colour leaves it to
// the Paint event alone.
class GraffitiFadePanel : public Canvas {
    Q_OBJECT
public:
    GraffitiFadePanel();
    QString ClassName() const override { return QStringLiteral("GraffitiFadePanel"); }

    QList<QColor> Colors;
    void AddColor(const QColor& c) { Colors.append(c); Refresh(); }
    double Rotation = 0;
    bool Border = false;
    QColor BorderColor = QColor(0, 0, 0);

    // The gradient as drawn, for a size.
    QImage GradientImage(int width, int height) const;

protected:
    void Paint(Graphics& g, const QList<QRect>& areas) override;
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;
};

// A horizontal slider. Type 0 has one thumb (Value); type 1 has two (ValueLow, ValueHigh,
// ValueLow never above ValueHigh). ValueChanged runs for every change of a value, by the user
// or by code.
//
// A press with the left button is either a press on a thumb, which grabs it, or a press on the
// track. While the button is down the slider has drag events: one for each move of the pointer,
// and one every HeldDragMs while the pointer is held still. A drag event of a grabbed thumb at a
// new pointer position over the slider sets its value to the value under the pointer. A press on
// the track never grabs a thumb: its drag events in its first ten sixtieths of a second are
// ignored, later ones step the nearer thumb toward the pointer by SmallChange, and a release
// that followed no such step steps it once by LargeChange. Drag events with the pointer more
// than 20 pixels away from the slider are ignored. ThumbDragged follows each drag event that was
// not ignored (after the value has changed), ThumbReleased the release of every press.
class GraffitiSlider : public Canvas {
    Q_OBJECT
public:
    GraffitiSlider();
    QString ClassName() const override { return QStringLiteral("GraffitiSlider"); }

    int Minimum() const { return mMin; }
    int Maximum() const { return mMax; }
    void SetMinimum(int v);
    void SetMaximum(int v);
    int Value() const { return mValue; }
    void SetValue(int v);
    int ValueLow() const { return mLow; }
    int ValueHigh() const { return mHigh; }
    void SetValueLow(int v);
    void SetValueHigh(int v);
    int Type() const { return mType; }
    void SetType(int t) { mType = t == 1 ? 1 : 0; Refresh(); }
    int Style = 0;
    int LargeChange = 0;
    int SmallChange = 0;
    bool ShowValueInTooltip = false;
    bool UseDefaultColors = true;
    QColor TrackColor = QColor(0, 0, 0);
    QColor FillColor = QColor(0, 0, 0);
    QColor ThumbColor = QColor(0, 0, 0);
    // True while the pointer is over the slider.
    bool isMouseOver = false;

    std::function<void()> OnValueChanged;
    std::function<void()> OnThumbDragged;
    std::function<void()> OnThumbReleased;

    // The value under an x position of the control: the whole part of x / width times the
    // range, from Minimum, within Minimum .. Maximum. XOfValue is the first x that has a value.
    int ValueAtX(int x) const;
    int XOfValue(int v) const;
    // The centre of a value's thumb as drawn: XOfValue, kept a radius inside the ends.
    int ThumbCentre(int v) const;
    // True while a press that grabbed a thumb lasts.
    bool IsDragging() const { return mPress == PressKind::Thumb; }
    static constexpr int HeldDragMs = 50;

protected:
    void Paint(Graphics& g, const QList<QRect>& areas) override;
    void HandlePress(int x, int y) override;
    void HandleDrag(int x, int y) override;
    void HandleRelease(int x, int y) override;
    void HandleEnter() override { isMouseOver = true; }
    void HandleLeave() override { isMouseOver = false; }
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;

private:
    enum class PressKind { None, Thumb, Track };
    void setThumb(int thumb, int v);
    int thumbValue(int thumb) const;
    void stepToward(int x, int step);
    void dragEvent(int x, int y);
    void endPress();
    void valueChanged();
    int thumbRadius() const;
    int mMin = 0, mMax = 100, mValue = 0, mLow = 0, mHigh = 100;
    int mType = 0;
    PressKind mPress = PressKind::None;
    int mDragThumb = -1;      // the thumb of a press: 0 Value / ValueLow, 1 ValueHigh
    QPoint mPointer;          // where the pointer is while the button is down
    QPoint mPrevious;         // where the previous drag event (or the press) was
    bool mStepped = false;    // a track press has stepped a thumb
    QElapsedTimer mPressClock;
    QTimer* mHeld = nullptr;  // drag events while the pointer is held still
};

// A ring that fills clockwise from the top with (Value - Minimum) / (Maximum - Minimum), and
// shows the value in its middle: as a percentage ("42%") with TextAsPercentage, else as the
// value itself.
class GraffitiRadialProgress : public Canvas {
    Q_OBJECT
public:
    GraffitiRadialProgress();
    QString ClassName() const override { return QStringLiteral("GraffitiRadialProgress"); }

    int Minimum() const { return mMin; }
    int Maximum() const { return mMax; }
    void SetMinimum(int v) { mMin = v; SetValue(mValue); }
    void SetMaximum(int v) { mMax = v; SetValue(mValue); }
    int Value() const { return mValue; }
    void SetValue(int v);
    // 0 .. 1; 0 when the range is empty.
    double Fraction() const;
    // The text in the middle.
    QString DisplayText() const;

    int Style = 0;
    bool ShowText = true;
    bool TextAsPercentage = true;
    bool UseCustomColors = false;
    bool UseCustomTextSize = false;
    QColor RingColor = QColor(0, 0, 0);
    QColor ProgressColor = QColor(0, 0, 0);
    QColor TextColorCustom = QColor(0, 0, 0);
    QColor BackgroundColor = QColor(0, 0, 0);
    double RingTextSize = 0;

protected:
    void Paint(Graphics& g, const QList<QRect>& areas) override;
    bool SetClassProperty(const QString& name, const QVariant& value) override;
    bool GetClassProperty(const QString& name, QVariant& out) const override;

private:
    int mMin = 0, mMax = 100, mValue = 0;
};

} // namespace fw
