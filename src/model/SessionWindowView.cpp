// The window operations every implementation shares, built on the grid's row operations.
#include "model/SessionWindowView.h"

#include "model/SessionState.h"

#include <algorithm>

void SessionWindowView::StoreCheckedRows()
{
    Globals::lstParamsChkd.clear();
    const int rows = GridRowCount();
    for (int r = 0; r < rows; ++r)
        if (GridCellCheck(r, 0))
            Globals::lstParamsChkd.append(r);
    std::sort(Globals::lstParamsChkd.begin(), Globals::lstParamsChkd.end());
}

void SessionWindowView::GridSelectNone()
{
    const int rows = GridRowCount();
    for (int r = 0; r < rows; ++r)
        SetGridRowSelected(r, false);
    lstSelected.clear();
}

void SessionWindowView::SetWizardUnits(int unit)
{
    static const char* const kCaptions[] = {"mins", "secs", "frozen"};
    unit = std::clamp(unit, 0, 2);
    const QString button = QStringLiteral("bvlTimeSel");
    SetControlProperty(button, -1, QStringLiteral("MenuValue"), unit);
    SetControlProperty(button, -1, QStringLiteral("Caption"), QString::fromLatin1(kCaptions[unit]));
}
