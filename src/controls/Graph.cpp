/*
 * Holds the state of one plot area and keeps its limits, ticks and tick labels in step with the
 * trace data. Plotting or removing a trace, or changing a scale type, first fits the limits to the
 * points, then derives the ticks from those limits, and then notifies the figure. Setting four
 * limits together skips the fit and only rebuilds the ticks. The pixel mapping reads the same
 * limits along with the margins, which Draw works out again on every call, so mapped positions
 * match the picture only once a draw has set them.
 */
#include "controls/Graph.h"

#include "controls/Legend.h"
#include "controls/TextLabel.h"
#include "controls/Trace.h"
#include "framework_base/Exceptions.h"
#include "framework_base/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pixels are held within this band around the box: far enough to stay off screen, near
// enough that every later pixel sum stays well inside 32 bits.
constexpr int kPixelBand = 16384;

// A mapped position as a whole pixel. lo..hi is the box along the axis; nanPixel is where an
// undefined position goes (just outside the box, on the side of the lower limit).
int toPixel(double r, int lo, int hi, int nanPixel)
{
    const int a = std::min(lo, hi), b = std::max(lo, hi);
    // NaN goes first because it fails every comparison below and would pass through the clamp into
    // the conversion to int, which is undefined for it.
    if (std::isnan(r))
        return nanPixel;
    if (r == std::numeric_limits<double>::infinity())
        return b + 1;
    if (r == -std::numeric_limits<double>::infinity())
        return a - 1;
    // The clamp comes before the conversion because a double outside the range of int has no
    // defined result. For a box from 20 to 420 the value is held between -16364 and 16804.
    r = std::clamp(r, double(a) - kPixelBand, double(b) + kPixelBand);
    return int(fw::Round(r));
}

// With an empty list size is 0, so every index throws.
void checkIndex(int i, qsizetype size, const char* what)
{
    if (i < 0 || i >= size)
        throw fw::OutOfBoundsException(QStringLiteral("%1 index %2 is out of range (0 to %3)")
                                           .arg(QLatin1String(what)).arg(i).arg(size - 1));
}

// Default x values for plots given only y: three points get 0, 1 and 2.
QVector<double> counting(qsizetype n)
{
    QVector<double> x;
    x.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        x.append(double(i));
    return x;
}

} // namespace

// The deleter does nothing, so the shared pointer never frees the owner. It exists only to give
// WeakOwner a control block, and locking such a weak handle does not prolong the owner's life.
GraphOwner::GraphOwner() : mOwnerSelf(this, [](GraphOwner*) {}) {}
GraphOwner::~GraphOwner() = default;

// mSelf must exist before the legend is built, because the legend's constructor takes WeakSelf.
// The legend comes after Initialize, whose Cleanup would drop it again.
Graph::Graph(GraphOwner* figure) : mSelf(this, [](Graph*) {})
{
    if (figure)
        mFigure = figure->WeakOwner();
    Initialize();
    mLegend = std::make_shared<::Legend>(this);
}

Graph::~Graph()
{
    // Expires the weak handles before the traces, legend and labels are destroyed, so none of them
    // can lock a graph that is already being torn down.
    mSelf.reset();
}

GraphOwner* Graph::OwnerFigure() const
{
    return mFigure.lock().get();
}

void Graph::DetachFigure()
{
    mFigure.reset();
}

QList<QColor> Graph::DefaultColors()
{
    return {QColor(0x00, 0x00, 0xFF), QColor(0x00, 0xCC, 0x00), QColor(0xFF, 0x00, 0x00),
            QColor(0x00, 0xCC, 0xCC), QColor(0xFF, 0x00, 0xFF), QColor(0xDD, 0xDD, 0x00)};
}

// ---------------------------------------------------------------- look and life cycle

void Graph::Cleanup()
{
    mLegend.reset();
    // This gives up only the graph's own references; a trace that a caller still holds lives on.
    for (auto& t : mTraces)
        t.reset();
    mTraces.clear();
}

// Cleanup has to run before AutoFit, so that the fit finds no points and falls back to the fixed
// limits. The legend stays null afterwards until SetShowLegend makes a new one. Text labels and
// scale types are left as they are.
void Graph::Initialize()
{
    Cleanup();
    mColors = DefaultColors();
    AxisLabelSize = 14;
    Box = true;
    BoxColor = QColor(255, 255, 255);
    BoxFrame = true;
    BoxFrameColor = QColor(0, 0, 0);
    BoxSelected = false;
    GraphSelected = false;
    Grid = true;
    GridColor = QColor(0xC0, 0xC0, 0xC0);
    MinorGridColor = QColor(0xDF, 0xDF, 0xDF);
    TextFont = QStringLiteral("Arial");
    TickLabelSize = 12;
    Title.clear();
    TitleSize = 18;
    XLabel.clear();
    YLabel.clear();
    TextColor = QColor(0, 0, 0);
    AutoFit();
}

// ---------------------------------------------------------------- limits

void Graph::SetLimits(double minX, double maxX, double minY, double maxY)
{
    mMinX = minX;
    mMaxX = maxX;
    mMinY = minY;
    mMaxY = maxY;
    AutoTick();
}

QVector<double> Graph::Limits() const
{
    // The order is the one the vector form of SetLimits expects, so a saved result can be passed
    // straight back.
    return {mMinX, mMaxX, mMinY, mMaxY};
}

void Graph::SetLimits(const QVector<double>& limits)
{
    if (limits.size() != 4)
        return;
    mMinX = limits[0];
    mMaxX = limits[1];
    mMinY = limits[2];
    mMaxY = limits[3];
    AutoTick();
}

// ---------------------------------------------------------------- hit tests and mapping

bool Graph::Contains(int x, int y) const
{
    // The 64-bit type keeps left plus width from overflowing an int.
    const qint64 l = Left(), t = Top();
    return l <= x && x <= l + Width() && t <= y && y <= t + Height();
}

bool Graph::BoxContains(int x, int y) const
{
    const qint64 l = qint64(mLeft) + mMarginLeft, r = qint64(mLeft) + mWidth - mMarginRight;
    const qint64 t = qint64(mTop) + mMarginTop, b = qint64(mTop) + mHeight - mMarginBottom;
    return l <= x && x <= r && t <= y && y <= b;
}

// Zero gives minus infinity and a negative number gives NaN; callers test for these instead of
// relying on an exception.
double Graph::Log10(double v)
{
    return std::log10(v);
}

// Scales linearly between the limits, on the values or on their logarithms. With left 0, width 441
// and margins of 20, w is 400 and x0 is 20, so on limits 0 to 10 the value 5 lands on pixel 220
// and 10 on 420.
int Graph::Value2PixelX(double v) const
{
    // The final -1 makes the upper limit fall on the last pixel inside the box instead of one past
    // it.
    const int w = mWidth - mMarginLeft - mMarginRight - 1;
    const int x0 = mLeft + mMarginLeft;
    double r;
    if (XScaleType() == 1) {
        const double s = w / (Log10(mMaxX) - Log10(mMinX));
        r = x0 + s * (Log10(v) - Log10(mMinX));
        // A value or limit that is not positive has no place on a log axis. Forcing NaN sends it
        // to the pixel left of the box, whatever infinity the logarithms produced.
        if (!(v > 0) || !(mMinX > 0) || !(mMaxX > 0))
            r = std::numeric_limits<double>::quiet_NaN();
    } else {
        // Equal limits make the scale infinite. The product is then NaN or an infinity, which
        // toPixel turns into a pixel next to the box.
        const double s = w / (mMaxX - mMinX);
        r = x0 + s * (v - mMinX);
    }
    return toPixel(r, x0, x0 + w, x0 - 1);
}

int Graph::Value2PixelY(double v) const
{
    const int h = mHeight - mMarginTop - mMarginBottom - 1;
    // The bottom row is the origin and the scale below is negative, because pixel rows grow
    // downwards while values grow upwards. With top 0, height 341 and margins of 20, h is 300 and
    // y0 is 320, so on limits 0 to 10 the value 2.5 lands on row 245.
    const int y0 = mTop + mMarginTop + h;
    double r;
    if (YScaleType() == 1) {
        const double s = -h / (Log10(mMaxY) - Log10(mMinY));
        r = y0 + s * (Log10(v) - Log10(mMinY));
        if (!(v > 0) || !(mMinY > 0) || !(mMaxY > 0))
            r = std::numeric_limits<double>::quiet_NaN();
    } else {
        const double s = -h / (mMaxY - mMinY);
        r = y0 + s * (v - mMinY);
    }
    // An undefined row goes just below the box, where the lower limit lies.
    return toPixel(r, y0 - h, y0, std::max(y0, y0 - h) + 1);
}

double Graph::Pixel2ValueX(int p) const
{
    const int w = mWidth - mMarginLeft - mMarginRight - 1;
    const int x0 = mLeft + mMarginLeft;
    double r;
    if (XScaleType() == 1) {
        const double s = w / (Log10(mMaxX) - Log10(mMinX));
        // Solves the log mapping for the value. On limits 1 to 100 with w at 400 the scale is 200
        // pixels a decade, so 200 pixels from the left edge gives 10 to the power 1, which is 10.
        r = std::pow(10.0, ((p - x0) + Log10(mMinX) * s) / s);
    } else {
        const double s = w / (mMaxX - mMinX);
        r = ((p - x0) + s * mMinX) / s;
    }
    // Equal limits, or log limits that are not positive, lead to infinity or NaN here; the caller
    // gets the lower limit instead.
    return std::isfinite(r) ? r : mMinX;
}

double Graph::Pixel2ValueY(int p) const
{
    const int h = mHeight - mMarginTop - mMarginBottom - 1;
    const int y0 = mTop + mMarginTop + h;
    double r;
    if (YScaleType() == 1) {
        const double s = -h / (Log10(mMaxY) - Log10(mMinY));
        r = std::pow(10.0, ((p - y0) + Log10(mMinY) * s) / s);
    } else {
        const double s = -h / (mMaxY - mMinY);
        r = ((p - y0) + s * mMinY) / s;
    }
    return std::isfinite(r) ? r : mMinY;
}

// ---------------------------------------------------------------- scales and ticks

void Graph::SetXScaleType(int t)
{
    // Any number other than 0 (linear) or 1 (logarithmic) becomes linear. The refit that follows
    // replaces limits set by hand, since a range that suits one scale may be impossible on the
    // other.
    mXScaleType = (t == 0 || t == 1) ? t : 0;
    AutoFitX();
}

void Graph::SetYScaleType(int t)
{
    mYScaleType = (t == 0 || t == 1) ? t : 0;
    AutoFitY();
}

void Graph::SetXTick(const QVector<double>& ticks)
{
    mXTick = ticks;
    XTickLabel.clear();
    // A log axis with more than 11 ticks is labelled only at whole powers of ten. The others get
    // an empty text, not none, so that label i still belongs to tick i. Limits 1 to 100 give 19
    // ticks, of which 1, 10 and 100 are labelled.
    const bool dense = XScaleType() == 1 && ticks.size() - 1 > 10;
    for (double v : ticks)
        XTickLabel.append(!dense || IsDecadeBoundary(v) ? fw::Str(v) : QString());
}

void Graph::SetYTick(const QVector<double>& ticks)
{
    mYTick = ticks;
    YTickLabel.clear();
    const bool dense = YScaleType() == 1 && ticks.size() - 1 > 10;
    for (double v : ticks) {
        if (!dense)
            YTickLabel.append(fw::Str(v));
        else
            YTickLabel.append(IsDecadeBoundary(v) ? fw::Format(v, QStringLiteral("#.##")) : QString());
    }
}

double Graph::XTick(int i) const
{
    if (i < 0)
        return 0;
    checkIndex(i, mXTick.size(), "X tick");
    return mXTick[i];
}

double Graph::YTick(int i) const
{
    if (i < 0)
        return 0;
    checkIndex(i, mYTick.size(), "Y tick");
    return mYTick[i];
}

bool Graph::IsDecadeBoundary(double v)
{
    const double l = Log10(v);
    if (!std::isfinite(l))
        return false;
    // The tolerance absorbs rounding in the logarithm: 999.999 counts as 1000, while 999.99 does
    // not.
    return std::fabs(l - std::round(l)) < 0.000001;
}

void Graph::AutoFit()
{
    AutoFitX();
    AutoFitY();
}

void Graph::AutoTick()
{
    AutoTickX();
    AutoTickY();
}

double Graph::SmallestXgt0() const
{
    // Starts from the upper limit, so that limit comes back when no smaller positive value exists.
    // It may itself be zero or negative, which is why callers test the result again.
    double r = mMaxX;
    for (const auto& t : mTraces)
        for (double v : t->x)
            if (v < r && v > 0)
                r = v;
    return r;
}

double Graph::SmallestYgt0() const
{
    double r = mMaxY;
    for (const auto& t : mTraces)
        for (double v : t->y)
            if (v < r && v > 0)
                r = v;
    return r;
}

bool Graph::FitAxis(bool xAxis)
{
    // These are references, so each assignment changes the graph's limits at once. The search for
    // the smallest positive value relies on that, as it starts from the maximum found here.
    double& mn = xAxis ? mMinX : mMinY;
    double& mx = xAxis ? mMaxX : mMaxY;
    const bool log = (xAxis ? XScaleType() : YScaleType()) == 1;

    // Empty traces hold no extreme: the fit starts from the first point of any trace.
    bool any = false;
    for (const auto& t : mTraces) {
        if (!t)
            throw fw::NilObjectException(QStringLiteral("A trace of the graph is nil"));
        for (double v : (xAxis ? t->x : t->y)) {
            if (!any) {
                mn = mx = v;
                any = true;
            } else if (v < mn) {
                mn = v;
            } else if (v > mx) {
                mx = v;
            }
        }
    }
    if (!any) {
        // With no points the axis gets -1 to 1, or 1 to 10 on a log scale, where the limits must
        // be positive. Returning false keeps the figure from being told of a fit.
        mn = log ? 1 : -1;
        mx = log ? 10 : 1;
        return false;
    }
    // One distinct value has no extent, so it is widened: data that is all 5 gives 4 to 6. The log
    // branch handles this case itself.
    if (mn == mx && !log) {
        mn -= 1;
        mx += 1;
    }
    double g = xAxis ? SmallestXgt0() : SmallestYgt0();
    // Values of zero or less are left out of the lower limit. Data -2, 3 and 450 has a smallest
    // positive value of 3 and gives 1 to 1000. If all points are 5, the maximum is first raised to
    // 50 and the result is 1 to 100.
    if (log) {
        if (!(g > 0))
            g = 1;
        if (!(g < mx))
            mx = g * 10;
        mn = std::pow(10.0, std::floor(Log10(g)));
        mx = std::pow(10.0, std::ceil(Log10(mx)));
    } else {
        const double span = mx - mn;
        // The step is a tenth of the power of ten nearest the span. Data from 0.3 to 9.7 spans
        // 9.4, whose logarithm rounds to 1, so the step is 1 and the limits widen to 0 and 10.
        const double step = std::pow(10.0, fw::Round(std::log(span) / std::log(10.0)) - 1);
        const double lo = step * std::floor(mn / step), hi = step * std::ceil(mx / step);
        // Data spread over the whole range of a Double has no rounder limits than its own.
        if (std::isfinite(span) && std::isfinite(lo) && std::isfinite(hi)) {
            mn = lo;
            mx = hi;
        }
    }
    return true;
}

void Graph::NotifyFigure(int axis)
{
    if (auto f = mFigure.lock())
        f->AutoScaleOccured(this, axis);
}

void Graph::AutoFitX()
{
    const bool fitted = FitAxis(true);
    // The ticks are rebuilt before the figure is told, so its handler sees limits and ticks that
    // agree.
    AutoTickX();
    if (fitted)
        NotifyFigure(0);
}

void Graph::AutoFitY()
{
    const bool fitted = FitAxis(false);
    AutoTickY();
    if (fitted)
        NotifyFigure(1);
}

void Graph::TickAxis(bool xAxis)
{
    QVector<double>& major = xAxis ? mXTick : mYTick;
    // The lower limit is a reference because a log axis may have to raise it below; the upper one
    // is only read.
    double& mn = xAxis ? mMinX : mMinY;
    const double mx = xAxis ? mMaxX : mMaxY;
    const bool log = (xAxis ? XScaleType() : YScaleType()) == 1;
    major.clear();
    // Without an extent there are no ticks, and no stale labels or minor ticks either.
    auto noTicks = [&] {
        (xAxis ? XTickLabel : YTickLabel).clear();
        (xAxis ? XMinorTick : YMinorTick).clear();
    };

    QVector<double> ticks;
    if (!log) {
        if (!(mn < mx) || !std::isfinite(mx - mn)) {
            noTicks();
            return;
        }
        // Ten equal steps give 11 major ticks with both limits included. The minor ticks divide
        // the range by 50 and leave out every fifth, which would repeat a major one: limits 0 to
        // 10 give 0.2, 0.4, 0.6 and 0.8 between 0 and 1.
        for (int i = 0; i <= 10; ++i)
            ticks.append(i * (mx - mn) / 10 + mn);
        QVector<double> minor;
        for (int i = 0; i <= 50; ++i)
            if (i % 5 != 0)
                minor.append(i * (mx - mn) / 50 + mn);
        if (xAxis) {
            SetXTick(ticks);
            XMinorTick = minor;
        } else {
            SetYTick(ticks);
            YMinorTick = minor;
        }
        return;
    }

    // Moves the stored lower limit up to the smallest positive data value, so limits of -5 to 1000
    // over data starting at 3 become 3 to 1000.
    if (!(mn > 0))
        mn = xAxis ? SmallestXgt0() : SmallestYgt0();
    if (!(mn > 0) || !(mn < mx) || !std::isfinite(mx)) {
        noTicks();
        return;
    }
    // The x axis takes whole decades round its limits; the y axis rounds them.
    const double lmn = Log10(mn), lmx = Log10(mx);
    // Limits 4 to 200 give x the decades 0 to 3 and so the ticks 4 to 9, 10 to 90, 100 and 200. On
    // y they round to 1 and 2, which leaves 10 to 90.
    const double loD = xAxis ? std::floor(lmn) : std::round(lmn);
    const double hiD = xAxis ? std::ceil(lmx) : std::round(lmx);
    const int lo = int(std::clamp(loD, -400.0, 400.0));
    const int hi = int(std::clamp(hiD, -400.0, 400.0));
    for (int e = lo; e <= hi - 1; ++e) {
        const double p = std::pow(10.0, e);
        for (int j = 1; j <= 9; ++j) {
            const double v = j * p;
            if (!(v < mn) && !(v > mx))
                ticks.append(v);
        }
    }
    // The loop stops before the decade of the upper limit, so a limit that is a power of ten is
    // added here: 1 to 100 yields 1 to 90 from the loop and then 100.
    if (IsDecadeBoundary(mx))
        ticks.append(mx);
    if (xAxis)
        SetXTick(ticks);
    else
        SetYTick(ticks);
}

void Graph::AutoTickX()
{
    TickAxis(true);
}

void Graph::AutoTickY()
{
    TickAxis(false);
}

// ---------------------------------------------------------------- traces

TracePtr Graph::AddTrace(const TracePtr& t)
{
    // Black is taken to mean that no colour was chosen. The count before the append picks the
    // entry, so the first trace gets the first colour and the seventh starts the six again.
    if (t->LineColor == QColor(0, 0, 0))
        t->LineColor = mColors[mTraces.size() % mColors.size()];
    mTraces.append(t);
    AutoFit();
    return t;
}

TracePtr Graph::Plot(const QVector<double>& x, const QVector<double>& y, const QString& style)
{
    // Unequal lengths add nothing and return null, so callers must check the result.
    if (x.size() != y.size())
        return nullptr;
    // The leading :: is needed because inside Graph the plain name Trace means the member
    // function.
    return AddTrace(std::make_shared<::Trace>(this, x, y, style));
}

TracePtr Graph::Plot(const QVector<double>& y)
{
    return Plot(counting(y.size()), y, QString());
}

TracePtr Graph::StemPlot(const QVector<double>& x, const QVector<double>& y)
{
    if (x.size() != y.size())
        return nullptr;
    auto t = std::make_shared<::Trace>(this, x, y, QStringLiteral("o n"));
    t->Stem = true;
    t->MarkerSolid = true;
    // The fit inside AddTrace has to come first, because it would overwrite the limits adjusted
    // below.
    AddTrace(t);
    // Stems stand on 0, so 0 stays inside the y range.
    const bool below = mMaxY < 0, above = mMinY > 0;
    if (below)
        mMaxY = 0;
    if (above)
        mMinY = 0;
    // Only the ticks are rebuilt; AutoFitY would fit to the data again and lose the 0. Data from 3
    // to 9 is first fitted to 3 to 9 and then shown from 0 to 9.
    if (below || above)
        AutoTickY();
    return t;
}

TracePtr Graph::StemPlot(const QVector<double>& y)
{
    return StemPlot(counting(y.size()), y);
}

TracePtr Graph::Trace(int i) const
{
    checkIndex(i, mTraces.size(), "Trace");
    return mTraces[i];
}

int Graph::IndexOfTrace(const TracePtr& t) const
{
    if (!t)
        return -1;
    // Compares pointers, not contents; a trace that is not in the list gives -1.
    return int(mTraces.indexOf(t));
}

int Graph::TraceCount() const
{
    return int(mTraces.size());
}

QList<TracePtr>& Graph::Traces()
{
    // This is the live list. Changes made through it do not refit the axes, so the caller must run
    // AutoFit afterwards.
    return mTraces;
}

void Graph::RemoveTrace(int i)
{
    checkIndex(i, mTraces.size(), "Trace");
    mTraces.removeAt(i);
    AutoFit();
}

LegendPtr Graph::Legend() const
{
    return mLegend;
}

bool Graph::ShowLegend() const
{
    return mLegend ? mLegend->Visible : false;
}

void Graph::SetShowLegend(bool b)
{
    // Initialize drops the legend, so it is created again on demand.
    if (!mLegend)
        mLegend = std::make_shared<::Legend>(this);
    mLegend->Visible = b;
}

// ---------------------------------------------------------------- text labels

TextLabelPtr Graph::TextLabel(int i) const
{
    checkIndex(i, mTextLabels.size(), "Text label");
    return mTextLabels[i];
}

int Graph::TextLabelCount() const
{
    return int(mTextLabels.size());
}

QList<TextLabelPtr>& Graph::TextLabels()
{
    return mTextLabels;
}

TextLabelPtr Graph::AddTextLabel(const QString& text, double x, double y)
{
    auto l = std::make_shared<::TextLabel>(this, text, x, y);
    // No refit follows, because FitAxis looks only at traces; a label may lie outside the limits.
    mTextLabels.append(l);
    return l;
}
