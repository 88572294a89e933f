#pragma once
// The drawing context of an overlay window: a small two-dimensional context with its origin at
// the bottom-left corner and y growing upwards, with paths, quadratic curves, arcs, a transform
// that can be saved and restored, and text whose baseline starts at a point.
//
// Two back ends:
//  - ImageOverlayContext paints with a QPainter into a transparent image of the overlay's size:
//    y is flipped on the way in, text stays upright (only its baseline point is transformed);
//  - RecordingOverlayContext writes every call as one readable line, for exact tests:
//      FillRect 10 140 30 40
//      SetRGBFillColor 1 1 1 0.7058824
//      MoveToPoint 0 200
//      SelectFont "Helvetica" 12
//      ShowTextAtPoint "text" 12 176
//    Reals are written with 7 significant digits.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <functional>
#include <memory>
#include <vector>

class QFont;

namespace helpwin {

class OverlayContext {
public:
    virtual ~OverlayContext();

    virtual void ClearRect(const QRectF& r) = 0;
    virtual void FillRect(const QRectF& r) = 0;
    virtual void StrokeRect(const QRectF& r) = 0;
    virtual void SetRGBFillColor(double red, double green, double blue, double alpha) = 0;
    virtual void SetRGBStrokeColor(double red, double green, double blue, double alpha) = 0;
    virtual void SetLineWidth(double width) = 0;
    virtual void BeginPath() = 0;
    virtual void MoveToPoint(double x, double y) = 0;
    virtual void AddLineToPoint(double x, double y) = 0;
    virtual void AddQuadCurveToPoint(double cx, double cy, double x, double y) = 0;
    // Angles in radians, counter-clockwise in the context's upward coordinates.
    virtual void AddArc(double x, double y, double radius, double startAngle, double endAngle,
                        bool clockwise) = 0;
    virtual void ClosePath() = 0;
    virtual void FillPath() = 0;
    virtual void StrokePath() = 0;
    virtual void SaveGState() = 0;
    virtual void RestoreGState() = 0;
    virtual void TranslateCTM(double x, double y) = 0;
    virtual void ScaleCTM(double x, double y) = 0;
    virtual void SelectFont(const QString& name, double size, int encoding) = 0;
    // (x, y) is the start of the text's baseline.
    virtual void ShowTextAtPoint(const QString& text, double x, double y) = 0;
    virtual void DrawImage(const QImage& image, const QRectF& r) = 0;
    // What was drawn reaches the screen.
    virtual void Flush() = 0;

    // Called by Flush: the overlay window repaints from Image().
    std::function<void()> OnFlush;
    // The pixels drawn so far (empty for a recording context).
    virtual QImage Image() const { return QImage(); }
};

// The font a name and size stand for on the overlay; an empty name is the balloon's
// "Lucida Grande" and a size of 0 or less its 14, so text measured before anything was set
// matches the text painted later. A missing family falls back to the system's sans serif.
QFont OverlayFont(const QString& name, double size);
inline constexpr double kOverlayDefaultTextSize = 14;
QString OverlayDefaultFontName();

// How the overlay measures text (each measurement as of a fresh scratch surface).
class OverlayTextMetrics {
public:
    virtual ~OverlayTextMetrics();
    virtual double StringWidth(const QString& text, const QString& font, double size) const = 0;
    // The height of one line of the font at that size.
    virtual int TextHeight(const QString& font, double size) const = 0;
};

// The metrics of OverlayFont, as the image context paints.
class PainterOverlayMetrics : public OverlayTextMetrics {
public:
    double StringWidth(const QString& text, const QString& font, double size) const override;
    int TextHeight(const QString& font, double size) const override;
};

class ImageOverlayContext : public OverlayContext {
public:
    ImageOverlayContext(int width, int height);

    void ClearRect(const QRectF& r) override;
    void FillRect(const QRectF& r) override;
    void StrokeRect(const QRectF& r) override;
    void SetRGBFillColor(double red, double green, double blue, double alpha) override;
    void SetRGBStrokeColor(double red, double green, double blue, double alpha) override;
    void SetLineWidth(double width) override;
    void BeginPath() override;
    void MoveToPoint(double x, double y) override;
    void AddLineToPoint(double x, double y) override;
    void AddQuadCurveToPoint(double cx, double cy, double x, double y) override;
    void AddArc(double x, double y, double radius, double startAngle, double endAngle,
                bool clockwise) override;
    void ClosePath() override;
    void FillPath() override;
    void StrokePath() override;
    void SaveGState() override;
    void RestoreGState() override;
    void TranslateCTM(double x, double y) override;
    void ScaleCTM(double x, double y) override;
    void SelectFont(const QString& name, double size, int encoding) override;
    void ShowTextAtPoint(const QString& text, double x, double y) override;
    void DrawImage(const QImage& image, const QRectF& r) override;
    void Flush() override;
    QImage Image() const override { return mImage; }

private:
    struct GState {
        QColor fill = QColor(0, 0, 0);
        QColor stroke = QColor(0, 0, 0);
        double lineWidth = 1;
        QTransform ctm;   // context coordinates to image pixels
        QString fontName;
        double fontSize = 0;
    };
    QPointF Map(double x, double y) const { return mState.ctm.map(QPointF(x, y)); }
    QRectF MapRect(const QRectF& r) const { return mState.ctm.mapRect(r); }
    QImage mImage;
    GState mState;
    std::vector<GState> mSaved;
    QPainterPath mPath;   // in image pixels
    QPointF mCurrent;
    bool mHasCurrent = false;
};

class RecordingOverlayContext : public OverlayContext {
public:
    RecordingOverlayContext() : mLog(std::make_shared<QStringList>()) {}
    explicit RecordingOverlayContext(std::shared_ptr<QStringList> log) : mLog(std::move(log)) {}

    const QStringList& Lines() const { return *mLog; }
    std::shared_ptr<QStringList> Log() const { return mLog; }

    void ClearRect(const QRectF& r) override;
    void FillRect(const QRectF& r) override;
    void StrokeRect(const QRectF& r) override;
    void SetRGBFillColor(double red, double green, double blue, double alpha) override;
    void SetRGBStrokeColor(double red, double green, double blue, double alpha) override;
    void SetLineWidth(double width) override;
    void BeginPath() override;
    void MoveToPoint(double x, double y) override;
    void AddLineToPoint(double x, double y) override;
    void AddQuadCurveToPoint(double cx, double cy, double x, double y) override;
    void AddArc(double x, double y, double radius, double startAngle, double endAngle,
                bool clockwise) override;
    void ClosePath() override;
    void FillPath() override;
    void StrokePath() override;
    void SaveGState() override;
    void RestoreGState() override;
    void TranslateCTM(double x, double y) override;
    void ScaleCTM(double x, double y) override;
    void SelectFont(const QString& name, double size, int encoding) override;
    void ShowTextAtPoint(const QString& text, double x, double y) override;
    void DrawImage(const QImage& image, const QRectF& r) override;
    void Flush() override;

private:
    void add(const QString& op, std::initializer_list<double> values);
    std::shared_ptr<QStringList> mLog;
};

// Where an overlay draws and how it measures: the screen back end by default; tests hand in
// a recording context and fixed metrics.
struct OverlayBackEnd {
    std::function<std::unique_ptr<OverlayContext>(int width, int height)> makeContext;
    std::shared_ptr<const OverlayTextMetrics> metrics;
};
OverlayBackEnd ScreenBackEnd();
// The back end new overlays take (the screen's unless a test set another); an empty
// argument restores the screen's.
const OverlayBackEnd& DefaultOverlayBackEnd();
void SetDefaultOverlayBackEnd(OverlayBackEnd backEnd);

} // namespace helpwin
