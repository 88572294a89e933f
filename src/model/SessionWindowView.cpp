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
