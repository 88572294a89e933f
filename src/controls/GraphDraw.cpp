// Drawing of a plot area: lays out the plot box from the texts it shows, then paints the
// frames, title, box, grid, ticks and labels, and lets traces, legend and labels draw on top.
#include "controls/Graph.h"

#include "controls/Legend.h"
#include "controls/TextLabel.h"
#include "controls/Trace.h"
#include "framework_base/Exceptions.h"
#include "framework_base/Text.h"
#include "framework_ui/Graphics.h"

namespace {
// Shared by the frames of a selected graph and a selected box.
const QColor kSelection(0x9F, 0xCF, 0xFF);
}

// The margins must be settled before anything is mapped, since Value2PixelX and Value2PixelY read
// them. They are recomputed on every call, so margins set by hand last only until the next draw.
void Graph::Draw(fw::Graphics* g)
{
    if (!g)
        return;
    g->TextFont = TextFont;
    g->PenWidth = g->PenHeight = 1;

    // Each side starts at 20 pixels and grows by the texts placed there. The text size is switched
    // before each measurement because the ascent depends on it: a title with an ascent of 18 makes
    // the top margin 48.
    mMarginLeft = mMarginTop = mMarginRight = mMarginBottom = 20;
    g->TextSize = TitleSize;
    if (!Title.isEmpty())
        mMarginTop += g->TextAscent() + 10;
    g->TextSize = AxisLabelSize;
    if (!XLabel.isEmpty())
        mMarginBottom += g->TextAscent() + 10;
    if (!YLabel.isEmpty())
        mMarginLeft += g->TextAscent() + 10;
    g->TextSize = TickLabelSize;
    if (XTickLabel.size() > 1)
        mMarginBottom += g->TextAscent() + 3;
    // Room is kept for a fixed sample text instead of the widest label, so the box does not shift
    // sideways as the tick values change.
    if (YTickLabel.size() > 1)
        mMarginLeft += int(g->StringWidth(QStringLiteral("00.00"))) + 4;

    const int bx = mLeft + mMarginLeft, by = mTop + mMarginTop;
    const int bw = mWidth - mMarginLeft - mMarginRight, bh = mHeight - mMarginTop - mMarginBottom;
    // The last column and row inside the box, equal to where the mapping puts the upper x limit
    // and the lower y limit.
    const int xr = bx + bw - 1, yb = by + bh - 1;

    if (GraphSelected) {
        g->ForeColor = kSelection;
        g->PenWidth = g->PenHeight = 3;
        g->DrawRect(mLeft, mTop, mWidth, mHeight);
        // The pen belongs to the graphics object and keeps its width, so it goes back to 1 or the
        // following lines would be thick too.
        g->PenWidth = g->PenHeight = 1;
    }

    g->ForeColor = TextColor;
    if (!Title.isEmpty()) {
        g->TextSize = TitleSize;
        const int x = int(mLeft + mWidth / 2.0 - g->StringWidth(Title) / 2);
        g->DrawString(Title, x, by - 10, 0, false);
    }

    if (Box) {
        g->ForeColor = BoxColor;
        // The fill has to come before the grid and ticks, which it would otherwise cover.
        g->FillRect(bx, by, bw, bh);
    }
    // The legend places itself from these numbers, so they must be stored before it is drawn
    // further down.
    BoxDimensions = {bx, by, bw, bh};

    if (Grid) {
        g->ForeColor = MinorGridColor;
        if (MinorGrid) {
            // Only the linear branch of TickAxis computes minor ticks, so a log axis draws none.
            if (XScaleType() == 0)
                for (double v : XMinorTick) {
                    const int p = Value2PixelX(v);
                    g->DrawLine(p, yb, p, by);
                }
            if (YScaleType() == 0)
                for (double v : YMinorTick) {
                    const int p = Value2PixelY(v);
                    g->DrawLine(bx, p, xr, p);
                }
        }
        g->ForeColor = GridColor;
        // The comparison is strict because a line at a limit would coincide with the edge of the
        // box.
        for (double v : mXTick)
            if (mMinX < v && v < mMaxX) {
                const int p = Value2PixelX(v);
                g->DrawLine(p, yb, p, by);
            }
        for (double v : mYTick)
            if (mMinY < v && v < mMaxY) {
                const int p = Value2PixelY(v);
                g->DrawLine(bx, p, xr, p);
            }
    }

    // The selection frame replaces the normal one and shows even when BoxFrame is off.
    if (BoxSelected) {
        g->ForeColor = kSelection;
        g->PenWidth = g->PenHeight = 3;
        g->DrawRect(bx, by, bw, bh);
        g->PenWidth = g->PenHeight = 1;
    } else if (BoxFrame) {
        g->ForeColor = BoxFrameColor;
        g->DrawRect(bx, by, bw, bh);
    }

    g->ForeColor = BoxFrameColor;
    g->TextSize = TickLabelSize;
    for (qsizetype i = 0; i < mXTick.size(); ++i) {
        const double v = mXTick[i];
        // Ticks can be set freely through SetXTick, so those outside the limits are skipped.
        // Written as a negation, the test skips NaN as well.
        if (!(mMinX <= v && v <= mMaxX))
            continue;
        const int p = Value2PixelX(v);
        // A tick exactly on a limit gets its label but no mark, as the mark would lie on the
        // frame.
        if (mMinX < v && v < mMaxX) {
            g->ForeColor = BoxFrameColor;
            g->DrawLine(p, yb, p, yb - 5);
            g->DrawLine(p, by, p, by + 5);
        }
        // XTickLabel is a public field and may be shorter than the tick list.
        if (i < XTickLabel.size()) {
            const QString& s = XTickLabel[i];
            g->ForeColor = TextColor;
            g->DrawString(s, int(p - g->StringWidth(s) / 2), yb + g->TextAscent() + 3, 0, false);
        }
    }

    // Above 11 ticks only every n-th y tick is drawn, so the labels never crowd each other.
    const qsizetype ub = mYTick.size() - 1;
    // With 28 ticks ub is 27 and the step is 2, so ticks 0, 2, 4 and so on up to 26 are drawn. The
    // step is never 0, which would loop forever, and without ticks ub is -1 and the loop does not
    // start.
    const qsizetype step = ub <= 10 ? 1 : ub / 10;
    for (qsizetype i = 0; i <= ub; i += step) {
        const double v = mYTick[i];
        if (!(mMinY <= v && v <= mMaxY))
            continue;
        const int p = Value2PixelY(v);
        if (mMinY < v && v < mMaxY) {
            g->ForeColor = BoxFrameColor;
            g->DrawLine(bx, p, bx + 5, p);
            g->DrawLine(xr, p, xr - 5, p);
        }
        if (i < YTickLabel.size()) {
            // Unlike on the x axis, the label is read back as a number and formatted anew, so the
            // stored text is not drawn as it stands.
            const QString s = fw::Format(fw::Val(YTickLabel[i]), QStringLiteral("#.00"));
            g->ForeColor = TextColor;
            g->DrawString(s, int(bx - g->StringWidth(s) - 4), int(p + g->TextAscent() / 2.0), 0, false);
        }
    }

    g->ForeColor = TextColor;
    g->TextSize = AxisLabelSize;
    if (!XLabel.isEmpty())
        g->DrawString(XLabel, int(bx + (bw - 1) / 2.0 - g->StringWidth(XLabel) / 2), mTop + mHeight - 20,
                      0, false);
    if (!YLabel.isEmpty()) {
        // The label goes through a shape because it needs a rotation, here minus a quarter turn.
        // It is placed at half the height of the box.
        fw::StringShape shape;
        shape.Text = YLabel;
        shape.TextFont = TextFont;
        shape.TextSize = AxisLabelSize;
        shape.Rotation = -1.5707963268;
        shape.FillColor = TextColor;
        g->DrawObject(shape, int(mLeft + 20 + g->TextAscent() / 2.0), int(yb - (bh - 1) / 2.0));
    }

    // The order decides what covers what: traces over the grid, the legend over the traces, text
    // labels over everything.
    for (const TracePtr& t : mTraces) {
        // Traces hands out the list itself, so a caller can put a null entry in it. The exception
        // leaves the parts painted so far in place.
        if (!t)
            throw fw::NilObjectException(QStringLiteral("A trace of the graph is nil"));
        t->Draw(g);
    }
    if (mLegend)
        mLegend->Draw(g);
    for (const TextLabelPtr& l : mTextLabels) {
        if (!l)
            throw fw::NilObjectException(QStringLiteral("A text label of the graph is nil"));
        l->Draw(g);
    }
}
