/*
 * Draws a box inside the plot box that lists trace names, each beside a sample of its marker and
 * line. Drawing measures the names to size the box, places it by the location number, cuts it to
 * the plot box and then paints row by row. The graph is held weakly and looked up anew on each
 * draw, and the plot box comes from its BoxDimensions, so the graph must store those first.
 */
#include "controls/Legend.h"

#include "controls/Trace.h"
#include "framework_base/Exceptions.h"
#include "framework_ui/Graphics.h"

#include <algorithm>

Legend::Legend(Graph* graph)
{
    if (graph)
        mGraph = graph->WeakSelf();
    SetDefaults();
}

Legend::Legend(Graph* graph, int location)
{
    if (graph)
        mGraph = graph->WeakSelf();
    SetLocation(location);
    SetDefaults();
}

Legend::~Legend() = default;

void Legend::SetDefaults()
{
    BoxColor = QColor(255, 255, 255);
    BoxFrameColor = QColor(0, 0, 0);
    TextColor = QColor(0, 0, 0);
}

void Legend::SetLocation(int location)
{
    // Numbers outside 0 to 7 fall back to 0, the top right corner.
    mLocation = (location >= 0 && location <= 7) ? location : 0;
}

void Legend::Draw(fw::Graphics* g)
{
    const auto gr = mGraph.lock();
    // A hidden legend, a null surface or a graph that is gone means that nothing is drawn, without
    // an error.
    if (!Visible || !g || !gr)
        return;
    constexpr int m = 5, sample = 36;
    g->TextFont = gr->TextFont;
    g->TextSize = TextSize;
    g->PenWidth = g->PenHeight = 1;

    const int n = gr->TraceCount();
    // All traces are checked before the first stroke, so a null one throws without leaving half a
    // legend behind.
    for (int i = 0; i < n; ++i)
        if (!gr->Trace(i))
            throw fw::NilObjectException(QStringLiteral("A trace of the graph is nil"));
    int wn = 0;
    for (int i = 0; i < n; ++i)
        wn = std::max(wn, int(g->StringWidth(gr->Trace(i)->DisplayName)));
    wn += 1;
    // The width is the widest name, three gaps of 5 and the 36 pixel sample: names up to 60 wide
    // give 61 + 15 + 36 = 112.
    const int bw = wn + 3 * m + sample;
    const int lh = g->StringHeight(QStringLiteral("Gg"), bw);
    const int bh = n * lh + 2 * m;

    const QVector<int>& box = gr->BoxDimensions;
    // value returns 0 for a missing entry, so a shortened BoxDimensions causes no access out of
    // range.
    const int L = box.value(0), T = box.value(1), W = box.value(2), H = box.value(3);
    int x, y;
    switch (mLocation) {
    case 1: x = L + 5; y = T + 5; break;
    case 2: x = L + W - bw - 5; y = T + H - bh - 5; break;
    case 3: x = L + 5; y = T + H - bh - 5; break;
    case 4: x = L + W / 2 - bw / 2; y = T + 5; break;
    case 5: x = L + W / 2 - bw / 2; y = T + H - bh - 5; break;
    case 6: x = L + W - bw - 5; y = T + H / 2 - bh / 2; break;
    case 7: x = L + 5; y = T + H / 2 - bh / 2; break;
    default: x = L + W - bw - 5; y = T + 5; break;
    }
    // The place comes from the full size; only then is the box cut to the plot box.
    const int bwc = std::min(bw, W - 10), bhc = std::min(bh, H - 10);
    g->ForeColor = BoxColor;
    g->FillRect(x, y, bwc, bhc);
    g->ForeColor = BoxFrameColor;
    g->DrawRect(x, y, bwc, bhc);

    for (int j = 0; j < n; ++j) {
        const TracePtr t = gr->Trace(j);
        const QString s = t->DisplayName;
        g->ForeColor = TextColor;
        const int yb = y + lh + j * lh;
        const int xe = x + m + wn;
        // Names are right-aligned, so they all end 5 pixels before the samples.
        const int xs0 = xe - int(g->StringWidth(s));
        // If the next row would not fit, this one shows dots and the list ends. With 10 traces,
        // rows of 14 and a box cut to 80, four names appear and the fifth row has the dots. The
        // last trace is exempt, as no row follows it.
        if (j < n - 1 && y + lh + (j + 1) * lh > y + bhc - 5) {
            g->DrawString(QStringLiteral("..."), xs0, yb, bwc, true);
            break;
        }
        g->DrawString(s, xs0, yb, bwc, true);
        g->ForeColor = t->LineColor;
        g->PenWidth = g->PenHeight = t->LineWidth;
        const int xs = xe + m;
        // Raises the sample by half the text height, to run level with the middle of the name.
        const int ym = yb - g->StringHeight(s, wn) / 2;
        t->DrawMarker(g, xs + sample / 2, ym);
        t->DrawLine(g, xs, ym, xs + sample, ym);
    }
}
