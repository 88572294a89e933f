// The chart's double click (to the Editor, to the Grid with Alt, or the end of graph edit
// mode with the moved node times applied), its pointer help and its opening.
#include "controls/Figure.h"
#include "controls/Trace.h"
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/grid/GridRebuild.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "model/Session.h"
#include "framework_core/System.h"
#include "framework_ui/Tooltip.h"
#include "kits/TheBigUndo.h"

#include <QPointer>

bool SessionWindow::DUT_DoubleClick(fw::Control*, FormEvent&)
{
    fw::Tooltip::Hide();
    if (PopupMenu1()->ListIndex() == 9) {
        // Window managers often take Alt with a click: Shift serves as well.
        if (fw::Keyboard::AsyncAltKey() || fw::Keyboard::AsyncShiftKey()) {
            const int n = Globals::sess ? Globals::sess->curSegNum() : 1;
            Globals::ListBoxSelectNone();
            TabPanel1()->SetValue(3);
            Globals::SetActiveTabValue(3);
            fw::Listbox* grid = lstParams();
            if (n - 1 >= 0 && n - 1 < grid->ListCount()) {
                grid->SetSelected(n - 1, true);
                grid->SetScrollPosition(n - 1);
            }
        } else {
            // The Editor shows the current segment with its own length.
            TabPanel1()->SetValue(2);
            Globals::SetActiveTabValue(2);
        }
        lblTooltip()->SetText(QString());
        RefreshControl(QStringLiteral("Canvas10"));
    } else if (GraphEditing()) {
        // Leaving edit mode applies the moved node times through the graph view's one
        // function, replots the parameter alone and fits the view.
        LeaveGraphEdit(true);
        Globals::handleChanged();
        gridview::RebuildFromSegments(*this);
    }
    DUT()->SetMouseCursor(fw::Cursor::Standard);
    lstParams()->SetFocus();
    return false;
}

bool SessionWindow::DUT_MouseEnter(fw::Control*, FormEvent&)
{
    navigation::WriteHelp(navigation::JoinParagraphs({
        QStringLiteral("The Graph Panel shows an overview of the settings for selected parameters in your session "
                       "in a graphical format."),
        QStringLiteral("Use the buttons at the top of the display to select which parameters you are viewing. You "
                       "can select more than one. The range of the graph will scale automatically."),
        QStringLiteral("The nodes of the graph are the segment locations. Hover your mouse over the nodes to "
                       "display the setting for that parameter within the timeframe of the session. Double click "
                       "a node to navigate to that segment in the Editor"),
        QStringLiteral("You can edit segment values by selecting a parameter to edit from the dropdown or right "
                       "click menu."),
        QStringLiteral("While editing, drag a box representing a segment up or down to increase or decrease the "
                       "value. The value is changed in whole number increments by default."),
        QStringLiteral("To edit in tenths, hold down the Alt/Option key (or Control and Shift) and drag. To edit in "
                       "one Hundredths, hold "
                       "down the Command/Control key and drag."),
        QStringLiteral("You can edit the relative time of a segment, between other segments, by holding down the "
                       "Shift key and dragging right or left."),
    }));
    return false;
}

bool SessionWindow::DUT_MouseExit(fw::Control*, FormEvent&)
{
    fw::Tooltip::Hide();
    return false;
}

bool SessionWindow::DUT_Open(fw::Control*, FormEvent&)
{
    fw::TheBigUndo::SetUndosAreManual(DUT(), true);
    // Node times dragged in edit mode wait until something needs them: Undo and Redo do, so
    // that a drag is the first step they find.
    QPointer<SessionWindow> self(this);
    fw::TheBigUndo::SetPendingWriter(
        [self] {
            if (self)
                self->ApplyGraphEdit();
        },
        [self] {
            return self && self->GraphEditing() && self->EditTraceCurrent()
                && self->mGraph->Trace(0)->x != self->mEditPlotted;
        });
    return false;
}
