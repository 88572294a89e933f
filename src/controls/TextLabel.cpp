/*
 * Draws a text in its Graph's font beside a data point, holding that Graph only weakly, so a label
 * whose Graph is gone draws nothing.
 */
#include "controls/TextLabel.h"

#include "framework_ui/Graphics.h"

TextLabel::TextLabel(Graph* graph)
{
    if (graph)
        mGraph = graph->WeakSelf();
    SetDefaults();
}

TextLabel::TextLabel(Graph* graph, const QString& text, double ax, double ay)
{
    if (graph)
        mGraph = graph->WeakSelf();
    x = ax;
    y = ay;
    Text = text;
    SetDefaults();
}

TextLabel::~TextLabel() = default;

void TextLabel::SetDefaults()
{
    TextColor = QColor(0, 0, 0);
    TextSize = 12;
}

void TextLabel::Draw(fw::Graphics* g)
{
    const auto gr = mGraph.lock();
    if (!Visible || !g || !gr)
        return;
    g->TextFont = gr->TextFont;
    g->TextSize = TextSize;
    g->ForeColor = TextColor;
    const int px = gr->Value2PixelX(x), py = gr->Value2PixelY(y);
    const int w = int(g->StringWidth(Text));
    // The extra pixel makes up for the fraction that int() cut from the width.
    const int h = g->StringHeight(Text, w + 1);
    // A 40 by 14 text gets dx -20 or -40 and dy 7 or 14.
    int dx = 0, dy = 0;
    if (HorizontalAlignment == 1)
        dx = int(-w / 2.0);
    else if (HorizontalAlignment == 2)
        dx = -w;
    if (VerticalAlignment == 1)
        dy = int(h / 2.0);
    else if (VerticalAlignment == 2)
        dy = h;
    g->DrawString(Text, px + dx, py + dy, 0, false);
}
