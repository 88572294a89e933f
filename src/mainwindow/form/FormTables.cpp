// The twelve form steps of the main window, transcribed control by control. Values that a
// whole class shares (fonts, default colours, focus flags) come from the builder's class
// defaults; a row carries what its control sets differently.
#include "mainwindow/form/FormTables.h"

#include <QStringView>
#include <optional>
#include <string_view>
#include <vector>

namespace form {
namespace {

using K = Kind;
// NI marks a control that is not an array member. It differs from index 0: cnvNew carries 0 and is
// looked up as element 0 of an array, while lblNew carries NI. The builder hands the index to
// FindControl together with the name, so swapping one for the other changes which control a lookup
// asks for. It also decides how an unknown key is noted, as "name.Key" for NI and "name(3).Key"
// for index 3.
constexpr int NI = NoIndex;
// Anchor sets, named by the edges they hold. Record tests the four bits one by one, so LRB gives
// LockLeft, LockRight and LockBottom true and LockTop false, and NONE gives four false values. The
// bits must stay distinct, since two edges sharing a bit could no longer be locked separately.
constexpr std::uint8_t LT = L | T, LTRB = L | T | R | B, TR = T | R, LB = L | B, RB = R | B,
                       LRB = L | R | B, LTR = L | T | R, TRB = T | R | B, NONE = 0;

// The settings macros are string literals that the compiler joins with the literal beside them.
// None ends in a semicolon, so a row that adds a setting must start its own text with one: FIELD
// ";valType=0" ends in "Alignment=2;valType=0". Without that semicolon the end would read
// "Alignment=2valType=0", which parses as the key Alignment with the value "2valType=0", and
// valType would be lost.
#define WZLBL "Bold=1;TextColor=#468CC5"
// Holds the same text as UNIT below but serves other rows: the Hz labels of the Wizard page and
// the frequency readouts in the Grid page's strip. A colour changed here does not reach the unit
// labels of the Editor page.
#define HZLBL "TextColor=#3E4E91"
// Border=1 repeats what ClassDefaults already gives the text and value fields. The record then
// holds Border twice, first from the class and then from the row, and the row's value is set last.
// The same order lets a row override any class default.
#define FIELD "BackColor=#C7E9FF;Border=1;Alignment=2"
// FIELD without the Alignment setting, for the text fields of the Wizard page. The two are
// separate literals, so a new background colour has to be changed in both, and also in the rows
// and in TIMEF, which spell out their own.
#define WZFIELD "BackColor=#C7E9FF;Border=1"
// TextSize does not travel in the property record. BuildRow reads 16 from the row and calls
// SetTextSize before it applies the record, and Record leaves the key out, so the size is set once
// and ahead of the bold and colour settings.
#define CAPT "Bold=1;TextSize=16;TextColor=#468CC5"
// For the "%" and "Hz" labels beside the Editor page's value fields. It sets no TextSize, so
// BuildRow skips SetTextSize for these labels and they keep the size the control was created with.
#define UNIT "TextColor=#3E4E91"
// The builder takes two of these keys itself: TextSize=8 goes to SetTextSize, then TextUnit=px
// replaces the "0" that a row without the key would get. Transparent=0 undoes the label default:
// ClassDefaults puts true in the record first, and the row's 0 follows and is set last. The space
// in the font name does no harm, because settings are split at semicolons only.
#define UNITCAP "TextFont=Arial Black;TextSize=8;TextUnit=px;TextColor=#468CC5;Transparent=0"
// Shared by the large time fields of both length groups, those that can be edited and those that
// are only read. Rows add their own Mask and LimitText after it, for example ";Mask=#;LimitText=1"
// for the single tenths digit. TextSize=30 is applied by BuildRow, and the other keys go to the
// control as strings through the record.
#define TIMEF "BackColor=#C7E9FF;Border=1;Alignment=2;TextColor=#3E4E91;TextSize=30;valType=10;vChanged=0"
// Event lists are separated by spaces, not semicolons, and EventsOf splits them there. BuildRow
// calls Bind once for each name, in this order. A name added here is bound for every row that uses
// the macro, including the next segment's fields, which reach it through NXT_EV.
#define FLD_EV "KeyUp GotFocus LostFocus TextChange KeyDown MouseEnter Open MouseExit"
// Rows that need one more event append it with a leading space, as in BTN_EV " Open", which gives
// four names. Without the space the last two would merge into the single name "MouseExitOpen".
// Several rows write the same three names out in another order, which changes the order of the
// Bind calls but not the set of events.
#define BTN_EV "Action MouseEnter MouseExit"
// For canvases that draw their content in Paint and react to the mouse themselves. Canvases start
// with EraseBackground off and these rows do not turn it on, so Paint has to cover whatever should
// not show through. cnvLightSync needs the same five events but lists them itself, so a change
// here does not reach it.
#define MIRROR_EV "Paint MouseDown MouseEnter MouseExit Open"

// Step 0: frame, segment tools, tab buttons and the top bar.
const ControlRow kStep0[] = {
    {K::Rectangle, "Rectangle3", NI, "", -10, 1, 1042, 676, Off, LTRB, 26, false, "",
     "FillColor=#F6FCFF;BorderWidth=1;TopLeftColor=#000000;BottomRightColor=#000000", ""},
    {K::GroupBox, "GroupBox4", NI, "Rectangle3", 572, 523, 409, 100, Off, LRB, 9, true, "", "", ""},
    {K::ValueFieldRead, "txtTotalSeg", NI, "GroupBox4", 659, 586, 43, 22, Off, LT, 0, false, "1",
     FIELD ";valType=0", "MouseEnter"},
    {K::Label, "lblOF", NI, "GroupBox4", 637, 587, 16, 20, Off, LT, 1, false, "of", "TextAlign=0", ""},
    {K::TextField, "txtCurSeg", NI, "GroupBox4", 586, 586, 43, 22, Off, LT, 2, true, "1", FIELD,
     "KeyUp MouseEnter MouseExit Open"},
    {K::Label, "lblSegmentTools", NI, "GroupBox4", 722, 530, 104, 20, Off, LT, 4, false,
     "Segment Tools", "Bold=1;TextColor=#468CC5;TextAlign=0", ""},
    {K::BevelButton, "btnDelete", NI, "GroupBox4", 814, 590, 59, 20, Off, LT, 10, false, "Delete", "Bevel=3", BTN_EV},
    {K::BevelButton, "btnDupe", NI, "GroupBox4", 889, 590, 80, 20, Off, LT, 11, false, "Duplicate", "Bevel=3", BTN_EV},
    {K::BevelButton, "btnInsert", NI, "GroupBox4", 889, 557, 80, 20, Off, LT, 12, false, "Insert", "Bevel=3", BTN_EV},
    {K::BevelButton, "btnAddSeg", NI, "GroupBox4", 814, 557, 59, 20, Off, LT, 15, false, "Add", "Bevel=3", BTN_EV},
    {K::GroupBox, "GroupBox5", NI, "GroupBox4", 580, 532, 130, 45, Off, LT, 16, true, "", "", ""},
    {K::Slider, "sldSeg", NI, "GroupBox5", 588, 542, 115, 23, Off, LT, 0, true, "",
     "Minimum=1;Value=1;Maximum=1;LineStep=1;PageStep=1;LiveScroll=1;TickStyle=2",
     "ValueChanged MouseEnter MouseDown MouseExit"},
    {K::BevelButton, "btnPreview", NI, "GroupBox4", 722, 557, 80, 20, Off, LT, 17, false, "Preview", "Bevel=3", BTN_EV},
    {K::BevelButton, "btnPreviewStop", NI, "GroupBox4", 722, 590, 80, 20, Off, LT, 18, false, "Stop", "Bevel=3", BTN_EV},
    {K::ProgressBar, "ProgressBar1", NI, "GroupBox4", 838, 530, 123, 15, Off, NONE, NoTab, false, "",
     "Value=0;Maximum=300", "Open"},
    {K::Canvas, "cnvTabBtns", NI, "Rectangle3", 258, 88, 535, 29, Off, LT, 10, true, "", "", "MouseEnter MouseExit"},
    // The one tab button Tab reaches (a bevel button is in the keyboard order by AcceptFocus).
    {K::BevelButton, "bvlAudio", NI, "cnvTabBtns", 694, 88, 91, 22, Off, LT, 5, true, "Audio", "Bevel=3;AcceptFocus=1",
     BTN_EV " Open"},
    {K::BevelButton, "bvlGraph", NI, "cnvTabBtns", 608, 88, 88, 22, Off, LT, 0, false, "Graph", "Bevel=3", BTN_EV " Open"},
    {K::BevelButton, "bvlGrid", NI, "cnvTabBtns", 523, 88, 88, 22, Off, LT, 1, false, "Grid", "Bevel=3", BTN_EV " Open"},
    {K::BevelButton, "bvlEditor", NI, "cnvTabBtns", 434, 88, 91, 22, Off, LT, 2, false, "Editor", "Bevel=3", BTN_EV " Open"},
    {K::BevelButton, "bvlWizard", NI, "cnvTabBtns", 346, 88, 91, 22, Off, LT, 3, false, "Wizard", "Bevel=3", BTN_EV " Open"},
    {K::BevelButton, "bvlHome", NI, "cnvTabBtns", 258, 88, 91, 22, Off, LT, 4, false, "Home", "Bevel=3", BTN_EV " Open"},
    {K::FadePanel, "GraffitiFadePanel1", NI, "", -10, 1, 1058, 59, Off, LTR, 17, true, "",
     "Border=0;BorderColor=#000000;Rotation=0;UseFocusRing=0", ""},
    {K::FadePanel, "GraffitiFadePanel3", NI, "GraffitiFadePanel1", -10, 42, 1057, 18, Off, LTR, 0, true, "",
     "Border=0;BorderColor=#000000;Rotation=0;UseFocusRing=0", ""},
    {K::Canvas, "cnvNav", NI, "GraffitiFadePanel1", 3, 5, 1013, 59, Off, LTR, 1, true, "", "", ""},
    {K::Canvas, "cnvLogo", NI, "cnvNav", 791, -8, 220, 77, Off, TR, 9, true, "", "", "Paint"},
    {K::Canvas, "cnvOpenBtn", NI, "cnvNav", 8, 5, 36, 55, Off, LT, 10, true, "", "EraseBackground=1", ""},
    {K::Label, "lblOpen", NI, "cnvOpenBtn", 8, 42, 36, 18, Off, LT, 1, false, "Open",
     "TextAlign=1;TextColor=#3E4E91;TextSize=11", ""},
    {K::ElasticCanvas, "cnvOpen1", NI, "cnvOpenBtn", 8, 5, 36, 37, Off, LT, 0, false, "",
     "HelpTag=Open a Session", "Paint MouseEnter MouseExit MouseDown"},
    {K::Canvas, "cnvSaveBtn", NI, "cnvNav", 51, 5, 36, 55, Off, LT, 11, true, "", "EraseBackground=1", ""},
};

// Step 1: the rest of the navigation bar, the status strip, parked wizard options, the page panel.
const ControlRow kStep1[] = {
    {K::Label, "lblSave", NI, "cnvSaveBtn", 51, 42, 36, 18, Off, LT, 1, false, "Save",
     "TextSize=11;TextAlign=1;TextColor=#3D517F", ""},
    {K::Canvas, "cnvSave", NI, "cnvSaveBtn", 51, 6, 36, 37, Off, LT, 0, false, "",
     "HelpTag=Save Current Session", "Paint MouseDown MouseEnter MouseExit"},
    {K::Canvas, "cnvOpenBtn1", NI, "cnvNav", 94, 5, 36, 55, Off, LT, 12, true, "", "EraseBackground=1", ""},
    {K::Label, "lblNew", NI, "cnvOpenBtn1", 94, 42, 36, 18, Off, LT, 1, false, "New",
     "TextSize=11;TextAlign=1;TextColor=#3E4E91", ""},
    {K::Canvas, "cnvNew", 0, "cnvOpenBtn1", 94, 9, 36, 37, Off, LT, 0, false, "",
     "HelpTag=Create New Session", "Paint MouseEnter MouseExit MouseDown"},
    {K::Canvas, "cnvOpenBtn2", NI, "cnvNav", 137, 6, 48, 55, Off, LT, 13, true, "", "EraseBackground=1", ""},
    {K::Label, "lblDefaults", NI, "cnvOpenBtn2", 137, 43, 48, 16, Off, NONE, 1, false, "Browser",
     "TextSize=11;TextAlign=1;TextColor=#3E4E91", ""},
    {K::Canvas, "cnvOrvaneBrowser", NI, "cnvOpenBtn2", 137, 9, 48, 37, Off, LT, 0, false, "",
     "HelpTag=Open Orvane Browser", "Paint MouseDown MouseEnter MouseExit"},
    {K::Canvas, "cnvHelpBtn", NI, "cnvNav", 192, 5, 36, 55, Off, LT, 14, true, "", "EraseBackground=1", ""},
    {K::Canvas, "cnvHelp", NI, "cnvHelpBtn", 192, 5, 36, 37, Off, LT, 0, false, "",
     "HelpTag=View Context Help", "Paint MouseDown MouseEnter MouseExit"},
    {K::Label, "lblHelp", NI, "cnvHelpBtn", 192, 41, 36, 18, Off, LT, 1, false, "Help",
     "TextSize=11;TextAlign=1;TextColor=#3E4E91", ""},
    {K::FadePanel, "GraffitiFadePanel2", NI, "", -2, 640, 1058, 40, Off, LRB, 35, true, "",
     "DoubleBuffer=1;Border=0;BorderColor=#000000;Rotation=0;UseFocusRing=0", ""},
    {K::WinCanvas, "Canvas101", NI, "GraffitiFadePanel2", 598, 640, 422, 38, Off, LRB, 1, true, "", "",
     "Paint MouseEnter MouseDown MouseExit"},
    {K::WinCanvas, "Canvas10", NI, "GraffitiFadePanel2", 11, 642, 580, 38, Off, LRB, 2, true, "", "", "Paint Open"},
    {K::CheckBox, "chkWzGanz", NI, "", 1770, 455, 161, 20, Off, TR, 39, true, "Allow Ganzfeld", "Value=0", ""},
    {K::Canvas, "Canvas12", NI, "", 1740, 379, 83, 25, Off, TR, 46, true, "", "EraseBackground=1", ""},
    {K::CheckBox, "chkWzFadeIn", NI, "Canvas12", 1740, 379, 70, 20, Off, TR, 0, true, "Fade In", "Value=1", "Action"},
    {K::Canvas, "cnvSoundSync", NI, "", 1740, 253, 120, 80, Off, TR, 47, true, "", "EraseBackground=1", ""},
    {K::RadioButton, "rdSndPhase", 0, "cnvSoundSync", 1742, 256, 120, 20, Off, TR, 1, true, "Synchronized", "Value=1", "Action"},
    {K::RadioButton, "rdSndPhase", 1, "cnvSoundSync", 1742, 282, 100, 20, Off, TR, 0, true, "Alternating", "Value=0", "Action"},
    {K::RadioButton, "rdSndPhase", 2, "cnvSoundSync", 1742, 308, 100, 20, Off, TR, 2, true, "Mixed", "Value=0", "Action"},
    {K::Canvas, "cnvLEDSync", NI, "", 1740, 156, 120, 80, Off, TR, 48, true, "", "EraseBackground=1", "Open"},
    {K::RadioButton, "rdLightPhase", 0, "cnvLEDSync", 1742, 158, 110, 20, Off, TR, 1, true, "Synchronized", "Value=1", "Action"},
    {K::RadioButton, "rdLightPhase", 2, "cnvLEDSync", 1742, 210, 100, 20, Off, TR, 2, true, "Mixed", "Value=0", "Action"},
    {K::RadioButton, "rdLightPhase", 1, "cnvLEDSync", 1742, 184, 100, 20, Off, TR, 0, true, "Alternating", "Value=0", "Action"},
    {K::Canvas, "Canvas16", NI, "", 1972, 155, 56, 20, Off, TR, 51, true, "", "EraseBackground=1", ""},
    {K::Canvas, "Canvas4", NI, "", 52, 108, 929, 403, Off, LTRB, 24, true, "", "DoubleBuffer=1", "Paint Open"},
    {K::PagePanel, "TabPanel1", NI, "Canvas4", 52, 118, 929, 383, Off, LTRB, 0, true, "",
     "PanelCount=7;Value=0", "DragEnter MouseEnter Change"},
    {K::Canvas, "Canvas7", NI, "TabPanel1", 63, 118, 908, 377, PgHome, LTRB, 9, true, "",
     "Backdrop=home_backdrop", "Paint MouseEnter Open"},
    {K::Canvas, "cnvHomeBtns", NI, "Canvas7", 63, 154, 906, 297, PgHome, LTRB, 0, true, "", "", "Open"},
};

// ButtonType=0 repeats the bevel button's class default, so it changes nothing unless that default
// changes. bvlHomeBrowser adds ";Enabled=0": Record writes Enabled true for each visual control
// before the row's own values, so the row's 0 comes later and the button starts disabled.
#define HOMEBTN "TextSize=18;ButtonType=0"
// Applies to the captions beside the Home page's buttons. The large heading lblWelcome has its own
// size and alignment and does not follow a change made here.
#define HOMELBL "TextSize=18;TextAlign=0"
// Overrides the class default: the record first holds ButtonType 0 and then the row's 1, and the
// later one stays. The nine bvlGraphSel rows share one name and differ by index 0 to 8. Their rows
// are not in index order, so code must go by the index and not by the position in the table.
#define GSEL "ButtonType=1"

// Step 2: Home, Grid, Graph, XML and Audio pages.
const ControlRow kStep2[] = {
    {K::BevelButton, "bvlHomeWizard", NI, "cnvHomeBtns", 336, 313, 140, 39, PgHome, NONE, 6, false, "Wizard", HOMEBTN, BTN_EV},
    {K::Label, "lblWelcome1", NI, "cnvHomeBtns", 120, 313, 212, 39, PgHome, NONE, 7, false, "New Random Session:", HOMELBL, ""},
    {K::Label, "lblWelcome112", NI, "cnvHomeBtns", 518, 240, 194, 39, PgHome, NONE, 5, false, "Create New Session:", HOMELBL, ""},
    {K::BevelButton, "bvlHomeEdit", NI, "cnvHomeBtns", 724, 241, 140, 39, PgHome, NONE, 4, false, "Editor", HOMEBTN, BTN_EV},
    {K::Label, "lblWelcome", NI, "cnvHomeBtns", 63, 154, 906, 61, PgHome, NONE, 8, false,
     "Customize your Velnorath Orvane", "TextSize=36;TextAlign=1", ""},
    {K::Label, "lblWelcome1121", NI, "cnvHomeBtns", 120, 235, 194, 39, PgHome, NONE, 9, false, "Learn About Features:", HOMELBL, ""},
    {K::BevelButton, "bvlTour", NI, "cnvHomeBtns", 336, 238, 140, 39, PgHome, TR, 10, false, "Tour", HOMEBTN, BTN_EV},
    {K::BevelButton, "bvlHomeOpen", NI, "cnvHomeBtns", 722, 313, 140, 39, PgHome, NONE, 11, false, "Open", HOMEBTN,
     "MouseEnter Action MouseExit"},
    {K::Label, "lblWelcome11", NI, "cnvHomeBtns", 518, 313, 202, 39, PgHome, NONE, 12, false, "Open Session:", HOMELBL, ""},
    {K::BevelButton, "bvlHomeUpdate", NI, "cnvHomeBtns", 722, 388, 140, 39, PgHome, NONE, 13, false, "Update", HOMEBTN,
     "MouseEnter Action MouseExit"},
    {K::BevelButton, "bvlHomeBrowser", NI, "cnvHomeBtns", 336, 388, 140, 39, PgHome, NONE, 14, false, "Browser",
     HOMEBTN ";Enabled=0", BTN_EV},
    {K::Label, "lblWelcome113", NI, "cnvHomeBtns", 119, 388, 212, 39, PgHome, NONE, 15, false, "Transfer Files to SD:", HOMELBL, ""},
    {K::Label, "lblWelcome111", NI, "cnvHomeBtns", 518, 388, 202, 39, PgHome, NONE, 16, false, "Update Firmware:", HOMELBL, ""},
    {K::Listbox, "lstParams", NI, "TabPanel1", 60, 128, 915, 337, PgGrid, LT, 0, true, "",
     "Border=1;ColumnCount=12;ColumnWidths=0,5%,6%,,,,,,,7%;HasHeading=1;HeadingIndex=-1;"
     "GridLinesHorizontal=2;GridLinesVertical=3;EnableDrag=1;EnableDragReorder=1;RequiresSelection=1;"
     "SelectionType=1;ColumnsResizable=1;"
     "InitialValue=Lock\tSeg #\tTime\tFrequency\tBrightness\tLight Phase\tLight Depth\tLeft Pitch\t"
     "Right Pitch\tVolume\tSound Phase\tSound Depth\r\t1\t0\t10.00\t100\t0\t100\t180.00\t180.00\t100\t0\t100",
     "CellBackgroundPaint CompareRows CellTextChange MouseDown DragReorderRows Change DoubleClick Open "
     "SortColumn MouseEnter MouseExit MouseDrag CellAction EnableMenuItems ConstructContextualMenu "
     "ContextualMenuAction KeyDown CellKeyDown CellClick DropObject"},
    {K::BevelButton, "bvlGraphSel", 8, "TabPanel1", 92, 157, 84, 22, PgGraph, LT, 5, true, "Frequency", GSEL, BTN_EV},
    {K::BevelButton, "bvlGraphSel", 2, "TabPanel1", 181, 157, 78, 22, PgGraph, LT, 6, true, "Brightness", GSEL, BTN_EV},
    {K::BevelButton, "bvlGraphSel", 3, "TabPanel1", 266, 157, 82, 22, PgGraph, LT, 7, true, "Light Phase", GSEL, BTN_EV},
    {K::BevelButton, "bvlGraphSel", 4, "TabPanel1", 355, 157, 87, 22, PgGraph, LT, 8, true, "Light Depth", GSEL, BTN_EV},
    {K::BevelButton, "bvlGraphSel", 6, "TabPanel1", 727, 157, 94, 22, PgGraph, LT, 9, true, "Sound Phase", GSEL, BTN_EV},
    {K::BevelButton, "bvlGraphSel", 5, "TabPanel1", 634, 157, 85, 22, PgGraph, LT, 10, true, "Volume", GSEL, BTN_EV},
    {K::BevelButton, "bvlGraphSel", 1, "TabPanel1", 538, 157, 88, 22, PgGraph, LT, 11, true, "Pitch Right", GSEL, BTN_EV},
    {K::BevelButton, "bvlGraphSel", 0, "TabPanel1", 449, 157, 81, 22, PgGraph, LT, 12, true, "Pitch Left", GSEL, BTN_EV},
    {K::BevelButton, "bvlGraphSel", 7, "TabPanel1", 829, 157, 100, 22, PgGraph, LT, 13, true, "Sound Depth", GSEL, BTN_EV},
    {K::TextArea, "txtaXML", NI, "TabPanel1", 78, 129, 885, 101, PgXML, LT, 0, true, "",
     "Border=1;Multiline=1;ScrollbarVertical=1;Styled=1;BackColor=#FFFFFF;HideSelection=1", ""},
    {K::Listbox, "XMLList", NI, "TabPanel1", 81, 239, 880, 234, PgXML, LT, 1, true, "",
     "Border=1;ColumnCount=1;HasHeading=0;HeadingIndex=-1;SelectionType=0", ""},
    {K::ScrollBar, "ScrollBarX", NI, "TabPanel1", 67, 434, 888, 16, PgGraph, LRB, 14, true, "",
     "Enabled=0;Minimum=0;Value=0;Maximum=100;LineStep=1;PageStep=20;LiveScroll=1;AcceptFocus=1",
     "ValueChanged MouseDrag MouseDown"},
    {K::ScrollBar, "ScrollBarY", NI, "TabPanel1", 951, 189, 16, 244, PgGraph, TRB, 15, true, "",
     "Enabled=0;Minimum=0;Value=0;Maximum=100;LineStep=1;PageStep=20;LiveScroll=1;AcceptFocus=1", "ValueChanged"},
    {K::Figure, "DUT", NI, "TabPanel1", 67, 190, 881, 241, PgGraph, LTRB, 3, true, "",
     "DoubleBuffer=0;UseFocusRing=1;AcceptFocus=0;AcceptTabs=0;EraseBackground=0;EnableMouseEvents=1",
     "MouseOverBox MouseOverGraph TraceClick BoxClick GraphClick FigureClick MouseDownTrace MouseDrag "
     "MouseDownGraph MouseDownFigure MouseDownBox MouseOverTrace DoubleClick MouseEnter MouseExit Open"},
    {K::Listbox, "lstAudioPlaylist", NI, "TabPanel1", 160, 286, 515, 182, PgAudio, LT, 11, true, "",
     "Border=1;ColumnCount=3;ColumnWidths=40%,40%;HasHeading=1;HeadingIndex=-1;EnableDrag=1;"
     "EnableDragReorder=1;SelectionType=0;ColumnsResizable=1;InitialValue=Song\tArtist\tLength",
     "DoubleClick CellClick CellBackgroundPaint Open DropObject KeyDown Change ConstructContextualMenu "
     "ContextualMenuAction DragOver MouseDown MouseExit MouseEnter DragReorderRows"},
    {K::GroupBox, "gpPlayAudioOnOrvane", NI, "TabPanel1", 163, 138, 683, 138, PgAudio, LT, 8, true, "", "", ""},
};

// A parent is named by its control name, so this text must match the name in the group box's row
// exactly. That row is the last one of step 2, so step 3 needs step 2 to have run first.
// Throughout the tables a parent's row stands before the rows of its children, and a new row has
// to keep to that.
#define AUD "gpPlayAudioOnOrvane"
// Transparent=0 reverses the true that ClassDefaults gives every label. lblSoundFile lies in the
// same group box but sets Transparent=1 and its own font, so it does not use this macro.
#define AUDLBL "Transparent=0;TextAlign=0"

// Step 3: the Audio page's player, then the top of the Wizard page.
const ControlRow kStep3[] = {
    {K::PushButton, "btnOpenSoundFile", NI, AUD, 193, 149, 137, 20, PgAudio, LT, 4, true, "Open sound file", "", BTN_EV},
    {K::Slider, "sldVolume", NI, AUD, 346, 222, 93, 23, PgAudio, LT, 14, true, "",
     "Minimum=0;Maximum=256;Value=256;LineStep=1;PageStep=20;LiveScroll=1;TickStyle=0",
     "ValueChanged MouseEnter MouseExit Open"},
    {K::KitSlider, "GraffitiSlider1", NI, AUD, 195, 222, 141, 15, PgAudio, LT, 19, true, "",
     "Style=8;Type=0;Minimum=0;Maximum=100;Value=0;ValueLow=0;ValueHigh=75;DoubleBuffer=1;EraseBackground=1", ""},
    {K::PushButton, "btnAudioFolder", NI, AUD, 348, 149, 134, 20, PgAudio, LT, 20, true, "Choose Folder", "", BTN_EV},
    {K::PushButton, "btnAudioPlay", NI, AUD, 192, 183, 80, 20, PgAudio, LT, 21, true, "Play", "Enabled=0", BTN_EV},
    {K::PushButton, "btnAudioPause", NI, AUD, 279, 184, 80, 20, PgAudio, LT, 22, true, "Pause", "Enabled=0", BTN_EV},
    {K::PushButton, "btnAudioStop", NI, AUD, 368, 184, 80, 20, PgAudio, LT, 23, true, "Stop", "Enabled=0", BTN_EV},
    {K::PushButton, "btnPrevSong", NI, AUD, 458, 185, 80, 20, PgAudio, LT, 24, true, "Previous", "Enabled=0", BTN_EV},
    {K::PushButton, "btnNextSong", NI, AUD, 547, 186, 80, 20, PgAudio, LT, 25, true, "Next", "Enabled=0", BTN_EV},
    {K::CheckBox, "chkShuffle", NI, AUD, 495, 149, 71, 20, PgAudio, LT, 26, true, "Shuffle", "Value=0", BTN_EV},
    {K::CheckBox, "chkLoopSong", NI, AUD, 570, 149, 71, 20, PgAudio, LT, 27, true, "Loop", "Value=0", BTN_EV},
    {K::Label, "lblAudioPlayerVolume", NI, AUD, 442, 218, 28, 20, PgAudio, LT, 28, false, "100", AUDLBL, ""},
    {K::Canvas, "cnvCoverArt", NI, AUD, 708, 146, 126, 122, PgAudio, LT, 34, true, "", "EraseBackground=1", "Paint"},
    {K::PushButton, "btnAudioFadeOut", NI, AUD, 545, 219, 88, 20, PgAudio, LT, 35, true, "Fade Out", "Enabled=0", BTN_EV},
    {K::Label, "lblSoundFile", NI, AUD, 175, 254, 507, 20, PgAudio, LT, 36, false, "Untitled",
     "TextFont=SmallSystem;Bold=1;Transparent=1", "Open"},
    {K::PushButton, "PushButton2", NI, AUD, 476, 219, 62, 20, PgAudio, LT, 37, true, "Mute", "", "Action"},
    {K::RadialProgress, "GraffitiRadialProgress1", NI, "TabPanel1", 688, 302, 163, 163, PgAudio, LT, 26, true, "",
     "Style=0;Minimum=0;Maximum=100;Value=0;ShowText=1;TextAsPercentage=1", "MouseEnter"},
    {K::SegmentedControl, "SegmentedControl1", NI, "TabPanel1", 703, 471, 118, 24, PgAudio, LT, 0, true, "",
     "SelectionType=0;MacControlStyle=0;Items=Song,Playlist;ItemWidth=59;Selected=0", BTN_EV},
    {K::Canvas, "Canvas18", NI, "TabPanel1", 157, 467, 514, 30, PgAudio, LT, 28, true, "", "", "Open"},
    {K::Label, "AudioLabel1", NI, "Canvas18", 260, 473, 57, 20, PgAudio, LT, 0, false, "Untitled", AUDLBL, "Open MouseEnter"},
    {K::Label, "AudioLabel4", NI, "Canvas18", 602, 473, 60, 20, PgAudio, LT, 2, false, "Untitled", AUDLBL, "Open MouseEnter"},
    {K::Label, "lblPlaylistTotal", NI, "Canvas18", 512, 473, 81, 20, PgAudio, LT, 3, false, "Playlist Total:", AUDLBL, ""},
    {K::Label, "lblPlayingTime", NI, "Canvas18", 338, 473, 84, 20, PgAudio, LT, 4, false, "Playing Time:", AUDLBL, ""},
    {K::Label, "AudioLabel2", NI, "Canvas18", 429, 473, 60, 20, PgAudio, LT, 6, false, "Untitled", AUDLBL, "Open MouseEnter"},
    {K::Label, "lblCurrentTime", NI, "Canvas18", 163, 473, 87, 20, PgAudio, LT, 7, false, "Current Time:", AUDLBL, ""},
    {K::Canvas, "cnvWz", NI, "TabPanel1", 67, 129, 900, 370, PgWizard, LT, 0, true, "", "", "Open"},
    {K::Label, "lblWzLen", NI, "cnvWz", 81, 134, 116, 20, PgWizard, LT, 0, false, "Section Length", WZLBL, ""},
    {K::TextField, "txtWzSessLen", NI, "cnvWz", 193, 133, 55, 22, PgWizard, LT, 0, true, "",
     WZFIELD ";HelpTag= Duration from 0.01 to 600.00 seconds", "KeyDown KeyUp TextChange MouseEnter Open MouseExit"},
    {K::Label, "lblWzSessType", NI, "cnvWz", 81, 173, 100, 20, PgWizard, LT, 2, false, "Section Type", WZLBL, ""},
    {K::PopupMenu, "mnuWzSessType", NI, "cnvWz", 176, 172, 146, 20, PgWizard, LT, 1, true, "", "ListIndex=0",
     "Open Change MouseExit MouseEnter"},
};

// A complete key and value, placed after a lone ";" as in WZFIELD ";" FREQTAG. The text may hold
// spaces and even an equals sign, because a setting is cut at its first "=", but a semicolon would
// end the value early and turn the rest into a separate setting. The range is help text only;
// nothing in the tables enforces it, so a changed limit has to be changed in the code that checks
// input as well.
#define FREQTAG "HelpTag=Frequency from 0.01Hz to 65.00Hz"
// Used by the three sound frequency fields of the Wizard page. The Editor page's pitch fields
// write out their own text, because it names the left or right tone, so a new upper limit has to
// be changed there too.
#define SNDTAG "HelpTag=Audio Tone Frequency from 0.01Hz to 655.00Hz"
// Only for fields that need exactly these events. txtWzFreq also listens to MouseUp, txtWzSndFreq
// to LostFocus, and txtWzFreqHi has no TextChange, so those rows keep their own lists. Adding a
// name here binds it for txtWzFreqLo, txtWzSndFreqLo and txtWzSegLen at once.
#define WZTXT_EV "KeyDown KeyUp TextChange MouseEnter Open MouseExit"

// Step 4: the Wizard page's light and sound inputs and the pattern mirrors.
const ControlRow kStep4[] = {
    {K::Label, "lblWzFreq", NI, "cnvWz", 82, 264, 124, 20, PgWizard, LT, 4, false, "Primary Frequency", WZLBL, ""},
    {K::TextField, "txtWzFreq", NI, "cnvWz", 223, 263, 55, 22, PgWizard, LT, 2, true, "", WZFIELD ";" FREQTAG,
     "KeyDown MouseUp TextChange KeyUp MouseEnter Open MouseExit"},
    {K::Label, "lblWzFreqHi", NI, "cnvWz", 82, 333, 124, 20, PgWizard, LT, 6, false, "High Frequency", WZLBL, ""},
    {K::TextField, "txtWzFreqHi", NI, "cnvWz", 223, 332, 55, 22, PgWizard, LT, 3, true, "", WZFIELD ";" FREQTAG,
     "KeyDown KeyUp MouseEnter Open MouseExit"},
    {K::TextField, "txtWzFreqLo", NI, "cnvWz", 223, 370, 55, 22, PgWizard, LT, 4, true, "", WZFIELD ";" FREQTAG, WZTXT_EV},
    {K::Label, "lblWzFreqLo", NI, "cnvWz", 82, 371, 124, 20, PgWizard, LT, 9, false, "Low Frequency", WZLBL, ""},
    {K::Label, "lblWzSndType", NI, "cnvWz", 356, 182, 158, 20, PgWizard, LT, 10, false, "Sound Stimulation Type", WZLBL, ""},
    {K::PopupMenu, "mnuWzSndType", NI, "cnvWz", 545, 180, 106, 20, PgWizard, LT, 6, true, "", "ListIndex=0",
     "Open MouseEnter MouseExit"},
    {K::TextField, "txtWzSndFreqLo", NI, "cnvWz", 545, 362, 80, 22, PgWizard, LT, 9, true, "", WZFIELD ";" SNDTAG, WZTXT_EV},
    {K::Label, "lblWzSndFreqLo", NI, "cnvWz", 356, 363, 167, 20, PgWizard, LT, 13, false, "Sound Low Frequency", WZLBL, ""},
    {K::TextField, "txtWzSndFreqHi", NI, "cnvWz", 545, 314, 80, 22, PgWizard, LT, 8, true, "", WZFIELD ";" SNDTAG,
     "KeyDown KeyUp MouseEnter TextChange Open MouseExit"},
    {K::Label, "lblWzSndFreqHi", NI, "cnvWz", 356, 316, 158, 20, PgWizard, LT, 15, false, "Sound High Frequency", WZLBL, ""},
    {K::TextField, "txtWzSndFreq", NI, "cnvWz", 545, 228, 80, 22, PgWizard, LT, 7, true, "", WZFIELD ";" SNDTAG,
     "KeyDown KeyUp LostFocus MouseEnter TextChange Open MouseExit"},
    {K::Label, "lblWzSndFreq", NI, "cnvWz", 356, 230, 177, 20, PgWizard, LT, 17, false, "Primary Sound Frequency", WZLBL, ""},
    {K::TextField, "txtWzSegLen", NI, "cnvWz", 545, 132, 45, 22, PgWizard, LT, 5, true, "",
     WZFIELD ";HelpTag=Duration from 0.01 to 600.00 seconds", WZTXT_EV},
    {K::Label, "lblWzLen1", NI, "cnvWz", 356, 134, 167, 20, PgWizard, LT, 19, false, "Average Segment Length", WZLBL, ""},
    {K::BevelButton, "bvlWzGen", NI, "cnvWz", 258, 429, 118, 38, PgWizard, LT, 10, true, "Generate", "", BTN_EV},
    {K::Label, "lblLEDFlashing", NI, "cnvWz", 696, 135, 100, 20, PgWizard, LT, 21, false, "LED Flashing:", WZLBL, ""},
    {K::Label, "lblSoundSync", NI, "cnvWz", 697, 251, 100, 25, PgWizard, LT, 22, false, "Sound Channel", WZLBL, ""},
    {K::Label, "lblFade", NI, "cnvWz", 696, 339, 180, 20, PgWizard, LT, 23, false, "Soft Start and Stop", WZLBL, ""},
    {K::Label, "lblSoundSync1", NI, "cnvWz", 696, 272, 100, 22, PgWizard, LT, 24, false, "Alignment:", WZLBL, ""},
    {K::Canvas, "Canvas11", NI, "cnvWz", 697, 362, 70, 26, PgWizard, LT, 25, true, "", "", MIRROR_EV},
    {K::Canvas, "Canvas13", NI, "cnvWz", 810, 255, 120, 80, PgWizard, LT, 26, true, "", "", MIRROR_EV},
    {K::Canvas, "Canvas14", NI, "cnvWz", 810, 133, 120, 80, PgWizard, LT, 27, true, "", "", MIRROR_EV},
    {K::Canvas, "Canvas15", NI, "cnvWz", 597, 131, 60, 22, PgWizard, LT, 28, true, "", "", MIRROR_EV},
    {K::BevelButton, "bvlClearWz", NI, "cnvWz", 532, 430, 125, 38, PgWizard, LT, 11, true, "Clear Values", "", BTN_EV},
    {K::Label, "lblWzPrimeFreqHz", NI, "cnvWz", 287, 264, 28, 20, PgWizard, LT, 31, false, "Hz", HZLBL, ""},
    {K::Label, "lblWzHiFreqHz", NI, "cnvWz", 287, 332, 28, 20, PgWizard, LT, 32, false, "Hz", HZLBL, ""},
    {K::Label, "lblWzLoFreqHz", NI, "cnvWz", 287, 371, 28, 20, PgWizard, LT, 33, false, "Hz", HZLBL, ""},
    {K::Label, "lblWzSoundPrimeFreqHz", NI, "cnvWz", 634, 231, 28, 20, PgWizard, LT, 34, false, "Hz", HZLBL, ""},
};

// Parent of the Grid page's strip. Rows give positions in the same coordinates as their parent's
// row, not relative to it: the strip starts at top 469 and is 29 high, and its labels are at 472,
// which is 3 below its upper edge. Moving the strip in the table therefore means changing the rows
// of its children as well.
#define GI "cnvGridInfo"

// Step 5: the rest of the Wizard page, the Grid page's information strip, the segment readout.
const ControlRow kStep5[] = {
    {K::Label, "lblWzSoundHiFreqHz", NI, "cnvWz", 634, 316, 28, 20, PgWizard, LT, 35, false, "Hz", HZLBL, ""},
    {K::Label, "lblWzSoundLoFreqHz", NI, "cnvWz", 637, 364, 28, 20, PgWizard, LT, 36, false, "Hz", HZLBL, ""},
    {K::Line, "Line1", NI, "cnvWz", 332, 135, 100, 50, PgWizard, NONE, NoTab, false, "",
     "X1=332;Y1=135;X2=332;Y2=400;BorderWidth=1;LineColor=#000000", ""},
    {K::Line, "Line2", NI, "cnvWz", 675, 135, 1, 263, PgWizard, NONE, NoTab, false, "",
     "X1=675;Y1=135;X2=675;Y2=398;BorderWidth=1;LineColor=#000000", ""},
    {K::BevelButton, "bvlTimeSel", NI, "cnvWz", 258, 133, 60, 22, PgWizard, LT, 37, false, "mins",
     "HasMenu=1;CaptionAlign=0;CaptionDelta=2", "Open Action MouseEnter MouseExit"},
    {K::Slider, "sldWzPrimaryLikely", NI, "cnvWz", 206, 302, 100, 23, PgWizard, LT, 38, true, "",
     "Minimum=0;Maximum=10;Value=10;LineStep=1;PageStep=2;LiveScroll=0;TickStyle=0", "MouseEnter MouseExit"},
    {K::Slider, "sldWzPrimarySndLikely", NI, "cnvWz", 549, 274, 100, 23, PgWizard, LT, 39, true, "",
     "Minimum=0;Maximum=10;Value=10;LineStep=1;PageStep=2;LiveScroll=0;TickStyle=0", "MouseEnter MouseExit"},
    {K::Label, "lblWzFreq1", NI, "cnvWz", 82, 299, 81, 20, PgWizard, LT, 40, false, "Probability", WZLBL, ""},
    {K::Label, "lblWzFreq11", NI, "cnvWz", 356, 272, 81, 20, PgWizard, LT, 41, false, "Probability", WZLBL, ""},
    {K::TextField, "txtWzFadeInTime", NI, "cnvWz", 774, 364, 38, 22, PgWizard, LT, 42, true, "30",
     "BackColor=#B6E3FF;Border=1", "TextChange MouseEnter MouseExit Open"},
    {K::TextField, "txtWzFadeOuttime", NI, "cnvWz", 922, 364, 38, 22, PgWizard, LT, 43, true, "30",
     "BackColor=#B6E3FF;Border=1", "TextChange MouseEnter MouseExit Open"},
    {K::Canvas, "Canvas20", NI, "cnvWz", 834, 362, 84, 26, PgWizard, LT, 45, true, "", "", MIRROR_EV},
    {K::CheckBox, "chkSyncLightSnd", NI, "cnvWz", 698, 222, 231, 20, PgWizard, LT, 46, true,
     "Sync Light and Sound Alignment", "Value=1", BTN_EV},
    {K::BevelButton, "bvlWzAppend", NI, "cnvWz", 395, 430, 118, 38, PgWizard, LT, 47, true, "Append", "Enabled=0", BTN_EV},
    {K::CheckBox, "chkWarnOverwrite", NI, "cnvWz", 84, 435, 148, 20, PgWizard, LT, 49, true, "Warn if Overwriting",
     "Value=1", "MouseExit MouseEnter"},
    {K::BevelButton, "btnSaveWzPreset", NI, "cnvWz", 676, 430, 118, 38, PgWizard, LT, 50, true, "Save Preset",
     "AcceptFocus=1", BTN_EV},
    {K::Slider, "sldMood", NI, "cnvWz", 204, 211, 98, 23, PgWizard, LT, 52, true, "",
     "Minimum=1;Maximum=40;Value=0;LineStep=1;PageStep=20;LiveScroll=1;TickStyle=0", "ValueChanged MouseEnter MouseExit"},
    {K::Label, "lblWzFreq12", NI, "cnvWz", 81, 212, 95, 20, PgWizard, LT, 53, false, "Section Mood", WZLBL, ""},
    {K::Label, "lblMood", NI, "cnvWz", 207, 224, 93, 20, PgWizard, LT, 54, false, "Mood",
     "TextColor=#000000;TextAlign=1;Transparent=0", "Open"},
    {K::BevelButton, "btnLoadWzPreset", NI, "cnvWz", 813, 430, 118, 38, PgWizard, LT, 55, true, "Load Preset",
     "AcceptFocus=1", BTN_EV},
    {K::Canvas, "cnvGridInfo", NI, "TabPanel1", 52, 469, 929, 29, PgGrid, LT, 1, true, "", "EraseBackground=1", ""},
    {K::Label, "lblLoFreq", NI, GI, 643, 472, 97, 20, PgGrid, LT, 0, false, "10.00 - Alpha", HZLBL, "MouseEnter"},
    {K::Label, "cptLoFreq", NI, GI, 531, 472, 100, 20, PgGrid, LT, 1, false, "Low Frequency", WZLBL, ""},
    {K::Label, "lblAvgFreq", NI, GI, 414, 472, 97, 20, PgGrid, LT, 4, false, "10.00 - Alpha", HZLBL, "MouseEnter"},
    {K::Label, "cptAvgFreq", NI, GI, 278, 472, 128, 20, PgGrid, LT, 5, false, "Average Frequency", WZLBL, ""},
    {K::Canvas, "cnvChkLocks", NI, GI, 164, 472, 101, 20, PgGrid, LT, 6, true, "", "", MIRROR_EV},
    {K::Canvas, "cnvChkEdit", NI, GI, 69, 472, 80, 20, PgGrid, LT, 7, true, "", "", MIRROR_EV},
    {K::Label, "lblHiFreq", NI, GI, 869, 472, 104, 20, PgGrid, LT, 8, false, "10.00 - Alpha", HZLBL, "MouseEnter"},
    {K::Label, "cptHiFreq", NI, GI, 753, 472, 108, 20, PgGrid, LT, 9, false, "High Frequency", WZLBL, ""},
    {K::Label, "lblAudioSegDisplay", NI, "TabPanel1", 169, 120, 97, 20, PgAudio, LT, 29, false, "Untitled",
     "TextFont=SmallSystem;Bold=1;Transparent=0", "Open"},
};

// The canvas holding the Graph page's zoom, range and edit controls. Its row comes in step 6 just
// before the first child that names it. The canvas is locked left and bottom, while its children
// carry locks of their own, so check both when the resizing of this bar changes.
#define TB "Canvas17"
// The font name alone, used as a complete setting or as the start of a longer one, as in SMALL
// ";TextSize=12;Transparent=0;TextAlign=2" for the coordinate readout.
#define SMALL "TextFont=SmallSystem"
// The three number fields of the Graph toolbar. The font is written out here and not taken from
// SMALL, so changing SMALL alters the labels but not these fields.
#define YFIELD "BackColor=#B6E3FF;Border=1;TextFont=SmallSystem"
// Parent of the Editor page's groups and tools. The canvas is created in step 6 and gains children
// in steps 6 to 9, so renaming or moving its row affects all four steps.
#define ED "cnvEditor"

// Step 6: equalizer canvases, the Graph page toolbar, the Editor page frame and quick buttons.
const ControlRow kStep6[] = {
    {K::Canvas, "cnvEqualizer", NI, "TabPanel1", 280, 121, 45, 15, PgAudio, LTRB, 30, true, "", "Visible=0", "Open"},
    {K::Canvas, "Canvas2", NI, "TabPanel1", 274, 121, 5, 15, PgAudio, NONE, 31, true, "", "Visible=0", "Open"},
    {K::Label, "lblORL", 10, "TabPanel1", 434, 122, 180, 31, PgEditor, LT, 2, false, "Light Settings",
     "Bold=1;TextSize=18;TextColor=#3E4E91;TextAlign=1", ""},
    {K::Label, "sCoordinates", NI, "TabPanel1", 696, 129, 241, 17, PgGraph, RB, 18, false, "Untitled",
     SMALL ";TextSize=12;Transparent=0;TextAlign=2", "Open"},
    {K::Canvas, "Canvas17", NI, "TabPanel1", 67, 463, 901, 34, PgGraph, LB, 17, true, "", "", "Open"},
    {K::TextField, "eMaxY", NI, TB, 763, 468, 55, 22, PgGraph, L, 3, true, "", YFIELD,
     "KeyDown MouseExit MouseEnter Open KeyUp"},
    {K::BevelButton, "bvlGridLines", NI, TB, 917, 468, 45, 22, PgGraph, LT, 9, true, "Set", "AcceptFocus=1",
     "Action MouseExit MouseEnter"},
    {K::Label, "sMin", NI, TB, 603, 468, 35, 20, PgGraph, L, 6, false, "Y Min:", SMALL, ""},
    {K::Label, "sMax", NI, TB, 718, 468, 35, 20, PgGraph, L, 4, false, "Y Max:", SMALL, ""},
    {K::TextField, "eMinY", NI, TB, 649, 468, 55, 22, PgGraph, L, 5, true, "", YFIELD,
     "KeyDown MouseExit MouseEnter Open KeyUp"},
    {K::Label, "sGrid", NI, TB, 835, 468, 32, 20, PgGraph, R, 10, false, "Grid:", SMALL, ""},
    {K::TextField, "eTickY", NI, TB, 867, 468, 42, 22, PgGraph, R, 11, true, "", YFIELD,
     "KeyDown MouseExit MouseEnter Open"},
    {K::Label, "lblZoomX", NI, TB, 68, 466, 48, 20, PgGraph, LB, 12, false, "Zoom X", SMALL, ""},
    {K::BevelButton, "bZoomXout", NI, TB, 122, 466, 22, 22, PgGraph, LB, 13, true, "-", "Enabled=0", BTN_EV},
    {K::BevelButton, "bZoomXin", NI, TB, 146, 466, 22, 22, PgGraph, LB, 14, true, "+", "", "Action MouseExit MouseEnter"},
    {K::Label, "lblZoomY", NI, TB, 178, 466, 50, 20, PgGraph, LB, 15, false, "Zoom Y", SMALL, ""},
    {K::BevelButton, "bZoomYout", NI, TB, 229, 466, 22, 22, PgGraph, LB, 16, true, "-", "Enabled=0",
     "Action MouseExit MouseEnter"},
    {K::BevelButton, "bZoomYin", NI, TB, 253, 466, 22, 22, PgGraph, LB, 17, true, "+", "", "Action MouseExit MouseEnter"},
    {K::BevelButton, "bAutoFit", NI, TB, 286, 466, 60, 22, PgGraph, LB, 18, true, "Auto Fit", SMALL,
     "Action MouseExit MouseEnter"},
    {K::PopupMenu, "PopupMenu1", NI, TB, 360, 467, 154, 20, PgGraph, LT, 8, true, "",
     "InitialValue=Frequency\rBrightness\rLight Depth\rLight Phase\rPitch Left\rPitch Right\rVolume\r"
     "Sound Depth\rSound Phase\rChoose to Edit;ListIndex=0", "MouseExit MouseEnter"},
    {K::BevelButton, "bvlEditGraph", NI, TB, 527, 468, 60, 22, PgGraph, LT, 19, true, "Edit", "AcceptFocus=1", BTN_EV},
    {K::Label, "lblAudioPitch", NI, "TabPanel1", 644, 485, 71, 20, PgEditor, LT, 3, false, "PitchMusic",
     "TextAlign=1", "Open"},
    {K::Canvas, "cnvEditor", NI, "TabPanel1", 62, 125, 909, 370, PgEditor, LT, 1, true, "", "", "MouseEnter"},
    {K::BevelButton, "bvlBinauralSwap", NI, ED, 837, 445, 114, 31, PgEditor, LT, 5, true, "Swap Channels", "", BTN_EV},
    {K::BevelButton, "bvlVolume", NI, ED, 837, 400, 114, 31, PgEditor, LT, 3, true, "Fade Volume", "",
     "MouseEnter Action MouseExit"},
    {K::BevelButton, "bvlBinaural", NI, ED, 710, 445, 117, 31, PgEditor, LT, 4, true, "Binaural Beats", "", BTN_EV},
    {K::BevelButton, "bvlOster", NI, ED, 710, 400, 117, 31, PgEditor, LT, 2, true, "Oster Pitch", "", BTN_EV},
    {K::BevelButton, "bvlGanz", NI, ED, 81, 442, 132, 31, PgEditor, LT, 1, true, "Ganzfeld", "", BTN_EV},
    {K::BevelButton, "bvlFadeIn", NI, ED, 81, 399, 132, 31, PgEditor, LT, 0, true, "Fade Brightness", "", BTN_EV},
    {K::GroupBox, "grpLightCur", NI, ED, 86, 153, 424, 80, PgEditor, LT, 9, true, "", "Bold=1;TextFont=",
     "ConstructContextualMenu ContextualMenuAction"},
};

// The group box is the last row of step 6 and its children open step 7. The four group names below
// are used across step borders in the same way, so the steps must be built in ascending order.
#define GLC "grpLightCur"
// Created near the end of step 7. One of its labels follows there, and the rest of its children
// stand at the start of step 8.
#define GSN "grpSoundNext"
// The group and its fields are all in step 8. Its fields are txtORLNext elements 1, 4, 6 and 8,
// the same numbers as in the current segment's light group, so one index stands for the same
// quantity in both arrays.
#define GLN "grpLightNext"
// Created late in step 8, with two children there and the others in step 9. Its fields are txtORL
// elements 2, 3, 5, 7 and 9, which leaves 1, 4, 6 and 8 to the light group. Element 0, the
// duration, has no parent and lies outside both.
#define GSC "grpSoundCur"
// Marks the fields whose help text gives a range of 0% to 100%. In the same groups the light
// frequency uses valType 3 and the pitches use 4, so a field moved to another quantity needs a new
// valType along with its new help text. The value reaches the control as the string "1".
#define PCT1 "valType=1"

// Step 7: the current light values, the pitch tools, tap tempo and the light pattern mirror.
const ControlRow kStep7[] = {
    {K::ValueField, "txtORL", 1, GLC, 200, 167, 64, 22, PgEditor, LT, 0, true, "10.00", FIELD ";valType=3;" FREQTAG, FLD_EV},
    {K::ValueField, "txtORL", 4, GLC, 400, 167, 64, 22, PgEditor, LT, 1, true, "0",
     FIELD ";" PCT1 ";HelpTag=Phase offset from 0% to 100%", FLD_EV},
    {K::ValueField, "txtORL", 6, GLC, 400, 198, 64, 22, PgEditor, LT, 3, true, "100",
     FIELD ";" PCT1 ";HelpTag=Depth of modulation from 0% to 100%", FLD_EV},
    {K::ValueField, "txtORL", 8, GLC, 200, 198, 64, 22, PgEditor, LT, 2, true, "100",
     FIELD ";" PCT1 ";HelpTag=Brightness from 0% to 100%", FLD_EV},
    {K::Label, "lblORL", 4, GLC, 336, 168, 54, 20, PgEditor, LT, 3, false, "Phase", CAPT, ""},
    {K::Label, "lblORL", 6, GLC, 336, 201, 54, 20, PgEditor, LT, 9, false, "Depth", CAPT, ""},
    {K::Label, "lblORL", 8, GLC, 101, 198, 100, 20, PgEditor, LT, 6, false, "Brightness", CAPT, ""},
    {K::Label, "lblHz", NI, GLC, 276, 168, 41, 20, PgEditor, LT, 2, false, "Hz", UNIT, "MouseDown"},
    {K::Label, "lblBrightnessPercent", NI, GLC, 280, 201, 41, 20, PgEditor, LT, 8, false, "%", UNIT, ""},
    {K::Label, "lblLightPhasePercent", NI, GLC, 477, 168, 16, 20, PgEditor, LT, 5, false, "%", UNIT, ""},
    {K::Label, "lblLightDepthPercent", NI, GLC, 477, 201, 19, 20, PgEditor, LT, 11, false, "%", UNIT, ""},
    {K::Label, "lblORL", 1, GLC, 101, 168, 100, 20, PgEditor, LT, 0, false, "Frequency", CAPT, ""},
    {K::Canvas, "cnvLightSync", NI, ED, 230, 394, 119, 91, PgEditor, LT, 4, true, "", "",
     "MouseEnter Paint MouseDown MouseExit Open"},
    {K::SegmentedControl, "segmOctave", NI, ED, 532, 462, 104, 24, PgEditor, LT, 0, true, "",
     "SelectionType=0;MacControlStyle=0;Items=1,2,3,4;ItemWidth=26;Selected=0", "MouseExit MouseEnter Action"},
    {K::PopupMenu, "pupMusicNote", NI, ED, 462, 463, 64, 20, PgEditor, LT, 13, true, "",
     "InitialValue=A\rA#\rB\rC\rC#\rD\rD#\rE\rF\rF#\rG\rG#;ListIndex=0", "MouseExit MouseEnter Change"},
    {K::BevelButton, "bvlSetPitch", NI, ED, 653, 463, 39, 22, PgEditor, LT, 14, true, "Set", "AcceptFocus=0",
     "Action MouseExit MouseEnter"},
    {K::BevelButton, "bvlPitchX8", NI, ED, 482, 413, 32, 22, PgEditor, LT, 15, true, "8x", "AcceptFocus=1", BTN_EV},
    {K::BevelButton, "bvlPitchX10", NI, ED, 520, 413, 32, 22, PgEditor, LT, 16, true, "10x", "AcceptFocus=1",
     "Action MouseExit MouseEnter"},
    {K::BevelButton, "bvlPitchX16", NI, ED, 558, 413, 32, 22, PgEditor, LT, 17, true, "16x", "AcceptFocus=1",
     "Action MouseExit MouseEnter"},
    {K::BevelButton, "bvlPitchX32", NI, ED, 596, 413, 32, 22, PgEditor, LT, 18, true, "32x", "AcceptFocus=1",
     "Action MouseExit MouseEnter"},
    {K::Label, "lblPitchfromFreq", NI, ED, 483, 393, 216, 18, PgEditor, LT, 19, false,
     "Pitch by Frequency Multiplier", "TextColor=#000000", ""},
    {K::BevelButton, "bvlPitchX64", NI, ED, 635, 413, 32, 22, PgEditor, LT, 20, true, "64x", "AcceptFocus=1",
     "Action MouseExit MouseEnter"},
    {K::BevelButton, "bvlTapTempo", NI, ED, 363, 394, 83, 45, PgEditor, LT, 22, true, "Tap", "AcceptFocus=0",
     "Action MouseEnter MouseExit MouseDown"},
    {K::Label, "lblMusicNote", NI, ED, 464, 440, 224, 20, PgEditor, LT, 23, false,
     "Set Pitch Frequency to Musical Note", "TextColor=#000000", ""},
    {K::BevelButton, "bvlPitchX81", NI, ED, 363, 442, 29, 22, PgEditor, LT, 24, true, "2x", "AcceptFocus=1", BTN_EV},
    {K::BevelButton, "bvlPitchX812", NI, ED, 414, 442, 32, 22, PgEditor, LT, 26, true, "-2x", "AcceptFocus=1", BTN_EV},
    {K::PushButton, "btnTapTempoPlay", NI, ED, 364, 463, 81, 22, PgEditor, LT, 29, true, "Play",
     "Enabled=0;ButtonStyle=2", "Action Open MouseExit MouseEnter"},
    {K::UpDownArrows, "UpDownArrows1", NI, ED, 396, 442, 13, 23, PgEditor, LT, 31, true, "", "AcceptFocus=0",
     "Up Down MouseEnter MouseExit"},
    {K::GroupBox, "grpSoundNext", NI, ED, 530, 264, 424, 113, PgEditor, LT, 32, true, "", "Bold=1;TextFont=System",
     "ConstructContextualMenu ContextualMenuAction"},
    {K::Label, "lblDepthSoundNextPercent", NI, GSN, 916, 340, 23, 20, PgEditor, LT, 0, false, "%", UNIT, ""},
};

// The next segment's fields raise the same events as the current ones, but their handler names
// differ because the control name is part of them: txtORL_KeyUp against txtORLNext_KeyUp. An event
// that only one of the two arrays should have must not go into the shared list.
#define NXT_EV FLD_EV

// Step 8: the next segment's fields, then the current sound group.
const ControlRow kStep8[] = {
    {K::ValueField, "txtORLNext", 7, GSN, 843, 340, 64, 22, PgEditor, LT, 1, true, "100",
     FIELD ";" PCT1 ";HelpTag=Depth of Audio Modulation from 0% to 100%", NXT_EV},
    {K::Label, "lblORL", 12, GSN, 770, 340, 67, 20, PgEditor, LT, 2, false, "Depth", CAPT, ""},
    {K::Label, "lblPhaseSoundNextPercent", NI, GSN, 915, 312, 23, 20, PgEditor, LT, 3, false, "%", UNIT, ""},
    {K::ValueField, "txtORLNext", 5, GSN, 842, 310, 64, 22, PgEditor, LT, 4, true, "0",
     FIELD ";" PCT1 ";HelpTag=Audio Phase Offset from 0% to 100%", NXT_EV},
    {K::Label, "lblORL", 13, GSN, 769, 311, 71, 20, PgEditor, LT, 5, false, "Phase", CAPT, ""},
    {K::Label, "lblVolumeNextPercent", NI, GSN, 915, 280, 23, 20, PgEditor, LT, 6, false, "%", UNIT, ""},
    {K::ValueField, "txtORLNext", 9, GSN, 842, 279, 64, 22, PgEditor, LT, 7, true, "100",
     FIELD ";" PCT1 ";HelpTag=Audio Volume from 0% to 100%", NXT_EV},
    {K::Label, "lblORL", 15, GSN, 769, 280, 71, 20, PgEditor, LT, 8, false, "Volume", CAPT, ""},
    {K::Label, "lblPitchRightNextHz", NI, GSN, 720, 312, 41, 20, PgEditor, LT, 9, false, "Hz", UNIT, ""},
    {K::ValueField, "txtORLNext", 3, GSN, 644, 311, 64, 22, PgEditor, LT, 10, true, "180.00",
     FIELD ";valType=4;HelpTag=Right Audio Tone Frequency from 0.01Hz to 655.00Hz", NXT_EV},
    {K::Label, "lblORL", 14, GSN, 545, 313, 89, 20, PgEditor, LT, 11, false, "Pitch Right", CAPT, ""},
    {K::Label, "lblPitchLeftNextHz", NI, GSN, 720, 280, 41, 20, PgEditor, LT, 12, false, "Hz", UNIT, ""},
    {K::ValueField, "txtORLNext", 2, GSN, 644, 279, 64, 22, PgEditor, LT, 13, true, "180.00",
     FIELD ";valType=4;HelpTag=Left Audio Tone Frequency from 0.01Hz to 655.00Hz", NXT_EV},
    {K::Label, "lblORL", 16, GSN, 545, 280, 80, 20, PgEditor, LT, 14, false, "Pitch Left", CAPT, ""},
    {K::GroupBox, "grpLightNext", NI, ED, 530, 153, 424, 79, PgEditor, LT, 37, true, "", "Bold=1;TextFont=",
     "ConstructContextualMenu ContextualMenuAction"},
    {K::ValueField, "txtORLNext", 6, GLN, 842, 198, 64, 22, PgEditor, LT, 0, true, "100",
     FIELD ";" PCT1 ";HelpTag=Depth of modulation from 0% to 100%", NXT_EV},
    {K::Label, "lblORL", 18, GLN, 778, 201, 54, 20, PgEditor, LT, 1, false, "Depth", CAPT, ""},
    {K::Label, "lblBrightnessNextPercent", NI, GLN, 722, 201, 41, 20, PgEditor, LT, 2, false, "%", UNIT, ""},
    {K::ValueField, "txtORLNext", 8, GLN, 642, 198, 64, 22, PgEditor, LT, 3, true, "100",
     FIELD ";" PCT1 ";HelpTag=Brightness from 0% to 100%", NXT_EV},
    {K::Label, "lblORL", 19, GLN, 543, 198, 100, 20, PgEditor, LT, 4, false, "Brightness", CAPT, ""},
    {K::ValueField, "txtORLNext", 4, GLN, 842, 167, 64, 22, PgEditor, LT, 5, true, "0",
     FIELD ";" PCT1 ";HelpTag=Phase offset from 0% to 100%", NXT_EV},
    {K::Label, "lblORL", 17, GLN, 778, 168, 54, 20, PgEditor, LT, 6, false, "Phase", CAPT, ""},
    {K::Label, "lblFrequencyNextHz", NI, GLN, 718, 168, 41, 20, PgEditor, LT, 7, false, "Hz", UNIT, "MouseDown"},
    {K::ValueField, "txtORLNext", 1, GLN, 642, 167, 64, 22, PgEditor, LT, 8, true, "10.00",
     FIELD ";valType=3;" FREQTAG, NXT_EV},
    {K::Label, "lblORL", 20, GLN, 543, 168, 100, 20, PgEditor, LT, 9, false, "Frequency", CAPT, ""},
    {K::Label, "lblPhaseLightNextPercent", NI, ED, 919, 168, 23, 20, PgEditor, LT, 42, false, "%", UNIT, ""},
    {K::Label, "lblDepthLightNextPercent", NI, ED, 919, 201, 22, 20, PgEditor, LT, 43, false, "%", UNIT, ""},
    {K::GroupBox, "grpSoundCur", NI, ED, 86, 264, 424, 113, PgEditor, LT, 7, true, "", "Bold=1;TextFont=System",
     "ConstructContextualMenu ContextualMenuAction"},
    {K::Label, "lblSoundDepthPercent", NI, GSC, 474, 340, 23, 20, PgEditor, LT, 17, false, "%", UNIT, ""},
    {K::ValueField, "txtORL", 7, GSC, 401, 340, 64, 22, PgEditor, LT, 18, true, "100",
     FIELD ";" PCT1 ";HelpTag=Depth of Audio Modulation from 0% to 100%", FLD_EV},
};

// This group's own row has an empty parent, so Record leaves InitialParent out for it. Its direct
// children are spread over steps 9 and 10.
#define G3 "GroupBox3"
// The minutes field is the last row of step 9, while the seconds and tenths fields and the three
// arrow pairs follow in step 10. Until both steps have run, txtSegTime is incomplete and a lookup
// of element 1 or 2 cannot succeed.
#define SEGT "cnvSegTime"
// Holds the four position fields txtSessTime 0 to 3, for hours, minutes, seconds and tenths going
// by the labels below them. Their rows stand in the order 1, 0, 2, 3, so the index and not the
// table order tells which one is meant.
#define SESST "cnvSessTime"
// The events of FLD_EV plus MouseDown, in a different order. The minutes, seconds and tenths
// fields share the name txtSegTime and so one handler name per event, which leaves the index as
// the way to tell them apart.
#define SEGT_EV "LostFocus GotFocus TextChange KeyDown KeyUp MouseDown MouseEnter MouseExit Open"
// For the three arrow pairs beside the segment time fields. These are separate controls with
// separate names, so each has its own handler names, such as arrowMins_Up. UpDownArrows1 on the
// Editor page has no Open event and lists its four names itself.
#define ARROW_EV "Up Down MouseEnter MouseExit Open"

// Step 9: the rest of the current sound group, the Editor headings, the length group.
const ControlRow kStep9[] = {
    {K::Label, "lblORL", 7, GSC, 328, 340, 67, 20, PgEditor, LT, 19, false, "Depth", CAPT, ""},
    {K::Label, "lblPhaseSoundPercent", NI, GSC, 473, 312, 23, 20, PgEditor, LT, 20, false, "%", UNIT, ""},
    {K::ValueField, "txtORL", 5, GSC, 400, 310, 64, 22, PgEditor, LT, 21, true, "0",
     FIELD ";" PCT1 ";HelpTag=Audio Phase Offset from 0% to 100%", FLD_EV},
    {K::Label, "lblORL", 5, GSC, 327, 311, 71, 20, PgEditor, LT, 22, false, "Phase", CAPT, ""},
    {K::Label, "lblPitchRightHz", NI, GSC, 278, 312, 41, 20, PgEditor, LT, 23, false, "Hz", UNIT, ""},
    {K::ValueField, "txtORL", 3, GSC, 202, 311, 64, 22, PgEditor, LT, 24, true, "180.00",
     FIELD ";valType=4;HelpTag=Right Audio Tone Frequency from 0.01Hz to 655.00Hz", FLD_EV},
    {K::Label, "lblORL", 3, GSC, 103, 313, 89, 20, PgEditor, LT, 25, false, "Pitch Right", CAPT, ""},
    {K::Label, "lblVolumePercent", NI, GSC, 473, 280, 23, 20, PgEditor, LT, 26, false, "%", UNIT, ""},
    {K::ValueField, "txtORL", 9, GSC, 400, 279, 64, 22, PgEditor, LT, 27, true, "100",
     FIELD ";" PCT1 ";HelpTag=Audio Volume from 0% to 100%", FLD_EV},
    {K::Label, "lblORL", 9, GSC, 327, 280, 71, 20, PgEditor, LT, 28, false, "Volume", CAPT, ""},
    {K::Label, "lblPitchLeftHz", NI, GSC, 278, 280, 41, 20, PgEditor, LT, 29, false, "Hz", UNIT, ""},
    {K::ValueField, "txtORL", 2, GSC, 202, 278, 64, 22, PgEditor, LT, 30, true, "180.00",
     FIELD ";valType=4;HelpTag=Left Audio Tone Frequency from 0.01Hz to 655.00Hz", FLD_EV},
    {K::Label, "lblORL", 2, GSC, 103, 280, 80, 20, PgEditor, LT, 31, false, "Pitch Left", CAPT, ""},
    {K::Label, "lblORL", 11, ED, 434, 233, 180, 31, PgEditor, LT, 45, false, "Sound Settings",
     "Bold=1;TextSize=18;TextColor=#3E4E91;TextAlign=1", ""},
    {K::Label, "lblEditing", NI, ED, 90, 129, 284, 20, PgEditor, LT, 46, false, "Current Segment 1",
     "Bold=1;Transparent=0;TextColor=#000000", ""},
    {K::Label, "lblEditingNext", NI, ED, 667, 129, 284, 20, PgEditor, LT, 47, false, "Next Segment 2",
     "Bold=1;Transparent=0;TextColor=#000000;TextAlign=2", ""},
    {K::Label, "lblEdFreq", NI, ED, 95, 234, 220, 20, PgEditor, LT, 48, false, "Frequency in Alpha Range",
     "TextColor=#000000", "MouseEnter Open"},
    {K::Label, "lblEdFreqNext", NI, ED, 729, 234, 217, 20, PgEditor, LT, 49, false, "Frequency in Alpha Range",
     "TextColor=#000000;TextAlign=2", "MouseEnter Open"},
    {K::PushButton, "PushButton1", NI, "TabPanel1", 864, 145, 80, 20, PgAudio, LT, 32, true, "Volume",
     "Visible=0;Enabled=0", "Action"},
    {K::ValueField, "txtORL", 0, "", 1165, 805, 85, 22, Off, RB, 72, true, "0",
     FIELD ";valType=2;HelpTag=Duration from 0.01 to 600.00 seconds", FLD_EV},
    {K::GroupBox, "GroupBox3", NI, "", 52, 523, 516, 100, Off, LB, 1, true, "", "Bold=1", ""},
    {K::ValueFieldRead, "txtPos", 0, G3, 62, 557, 90, 27, Off, LT, 16, false, "00:00:00.0",
     FIELD ";valType=2;HelpTag=Duration from 0.01 to 600.00 seconds", "MouseEnter MouseDown"},
    {K::Label, "lblSecsWarn1", NI, G3, 62, 530, 90, 20, Off, LT, 17, false, "Total Length", WZLBL, ""},
    {K::BevelButton, "bvlTimePreset", NI, G3, 62, 592, 94, 22, Off, LT, 20, false, "Time Preset",
     "TextSize=10;CaptionDelta=4;IconAlign=2;HasMenu=1", "Open Action MouseEnter MouseExit"},
    {K::Label, "lblORL", 0, G3, 175, 530, 114, 20, Off, LT, 21, false, "Segment Length", WZLBL, ""},
    {K::Canvas, "cnvSegTime", NI, G3, 168, 552, 181, 62, Off, LT, 22, true, "", "EraseBackground=1",
     "MouseEnter MouseExit Open"},
    {K::Label, "lblSegLenMinutes", NI, SEGT, 178, 598, 43, 16, Off, LT, 0, false, "MINUTES", UNITCAP, ""},
    {K::Label, "lblSegLenSecs", NI, SEGT, 239, 598, 43, 16, Off, LT, 1, false, "SECONDS", UNITCAP, ""},
    {K::Label, "lblSegLenTenths", NI, SEGT, 300, 598, 43, 16, Off, LT, 8, false, "TENTHS", UNITCAP, ""},
    {K::TimeVal, "txtSegTime", 0, SEGT, 172, 556, 55, 43, Off, LT, 4, true, "00",
     TIMEF ";HelpTag=Duration up to 5 minutes.;Mask=##;LimitText=2", SEGT_EV},
};

// Step 10: the rest of the length and position fields, parked controls, the first timers.
const ControlRow kStep10[] = {
    {K::TimeVal, "txtSegTime", 1, SEGT, 234, 556, 55, 43, Off, LT, 5, true, "10", TIMEF ";Mask=##;LimitText=2", SEGT_EV},
    {K::TimeVal, "txtSegTime", 2, SEGT, 298, 556, 36, 43, Off, LT, 2, true, "0", TIMEF ";Mask=#;LimitText=1", SEGT_EV},
    {K::UpDownArrows, "arrowMins", NI, SEGT, 224, 556, 13, 43, Off, LT, 7, false, "", "AcceptFocus=0", ARROW_EV},
    {K::UpDownArrows, "arrowSecs", NI, SEGT, 287, 556, 13, 43, Off, LT, 6, false, "", "AcceptFocus=0", ARROW_EV},
    {K::UpDownArrows, "arrowTenths", NI, SEGT, 332, 556, 13, 43, Off, LT, 3, false, "", "AcceptFocus=0", ARROW_EV},
    {K::Canvas, "cnvSessTime", NI, G3, 355, 552, 207, 62, Off, LT, 23, true, "", "EraseBackground=1", "MouseEnter Open"},
    {K::Label, "lblSegPosTenths", NI, SESST, 518, 598, 43, 16, Off, LT, 4, false, "TENTHS", UNITCAP, ""},
    {K::Label, "lblSegPosSecs", NI, SESST, 469, 598, 43, 16, Off, LT, 5, false, "SECONDS", UNITCAP, ""},
    {K::Label, "lblSegPosMinutes", NI, SESST, 418, 598, 43, 16, Off, LT, 6, false, "MINUTES", UNITCAP, ""},
    {K::Label, "lblSegPosHours", NI, SESST, 371, 598, 34, 16, Off, LT, 7, false, "HOURS", UNITCAP, ""},
    {K::TimeValRead, "txtSessTime", 1, SESST, 415, 556, 50, 43, Off, LT, 1, false, "00",
     TIMEF ";UseFocusRing=0;LimitText=2", "Open"},
    {K::TimeValRead, "txtSessTime", 0, SESST, 363, 556, 50, 43, Off, LT, 0, false, "00", TIMEF ";UseFocusRing=0", "Open"},
    {K::TimeValRead, "txtSessTime", 2, SESST, 467, 556, 50, 43, Off, LT, 2, false, "00",
     TIMEF ";UseFocusRing=0;LimitText=2", "Open"},
    {K::TimeValRead, "txtSessTime", 3, SESST, 519, 556, 35, 43, Off, LT, 3, false, "0",
     TIMEF ";UseFocusRing=0;Mask=#;LimitText=1", "Open"},
    {K::Label, "lblSegPosition", NI, G3, 361, 530, 123, 20, Off, LT, 24, false, "Segment Position", WZLBL, ""},
    {K::CheckBox, "chkWzVary", NI, "", 1972, 156, 56, 20, Off, TR, 85, true, "Vary", "Value=0", "Action"},
    {K::Canvas, "cnvLightSync1", NI, "", 1088, 380, 154, 91, Off, TR, 104, true, "", "EraseBackground=1", "MouseEnter"},
    {K::RadioButton, "rdLightCustom", NI, "cnvLightSync1", 1099, 440, 100, 20, Off, TR, 0, true, "Custom", "Value=0", ""},
    {K::RadioButton, "rdLightAlt", NI, "cnvLightSync1", 1099, 415, 100, 20, Off, TR, 1, true, "Alternating", "Value=0", "Action"},
    {K::RadioButton, "rdLightSync", NI, "cnvLightSync1", 1099, 390, 133, 20, Off, TR, 2, true, "Synchronized", "Value=1", "Action"},
    {K::CheckBox, "chkEdit", NI, "", 1304, 474, 113, 20, Off, TR, 105, true, "Edit Cells", "Value=0", "Action"},
    {K::Label, "lblOrvaneInfo", NI, "", 1770, 644, 351, 20, Off, RB, 107, false, "", "TextAlign=2;TextColor=#000000", ""},
    {K::Timer, "Timer2", NI, "", 0, 0, 0, 0, Off, NONE, NoTab, false, "", "Mode=0;Period=1000", "Action"},
    {K::Thread, "hbThread", NI, "", 0, 0, 0, 0, Off, NONE, NoTab, false, "", "Priority=5;StackSize=0", "Run"},
    {K::BevelButton, "bvlShop", NI, "", 1053, 805, 91, 22, Off, LB, 84, true, "Shop", "Bevel=3", BTN_EV},
    {K::MoviePlayer, "MoviePlayer2", NI, "", 171, 719, 100, 100, Off, LB, 111, true, "",
     "Visible=0;AutoResize=1;Border=1;Speaker=0;HasStep=1;PlayerType=0;Controller=0", ""},
    {K::BevelButton, "bvlAudioDev", NI, "", 1053, 839, 85, 22, Off, LB, 113, true, "Playback", "", "Action"},
    {K::Timer, "EqualizerTimer", NI, "", 0, 0, 0, 0, Off, NONE, NoTab, false, "", "Mode=0;Period=100", "Action"},
    {K::Timer, "tmrDUT", NI, "", 0, 0, 0, 0, Off, NONE, NoTab, false, "", "Mode=0;Period=0", "Action"},
    {K::Timer, "AudioTimer1", NI, "", 0, 0, 0, 0, Off, NONE, NoTab, false, "", "Mode=0;Period=1000", "Action"},
};

// Builds a timer's row. The period must be given as a string literal, because it is joined to the
// text before it: "Mode=0;Period=" "100" becomes "Mode=0;Period=100", and a plain number would not
// compile. BuildNonVisual turns it back into an integer. The zero position and size are fillers
// that Record never reads for a timer. An empty event text, as for KeyBTimer, builds the timer
// without binding anything.
#define TIMER(n, p, ev) {K::Timer, n, NI, "", 0, 0, 0, 0, Off, NONE, NoTab, false, "", "Mode=0;Period=" p, ev}
// There is no event argument, since each thread built this way has Run. Priority 5 and StackSize 0
// are also what BuildNonVisual falls back to when a row lacks the keys, so leaving them out would
// give the same thread.
#define THREAD(n) {K::Thread, n, NI, "", 0, 0, 0, 0, Off, NONE, NoTab, false, "", "Priority=5;StackSize=0", "Run"}

// Step 11: the remaining timers and threads and the last parked controls.
const ControlRow kStep11[] = {
    TIMER("AudioTimer2", "1000", "Action"),
    TIMER("AudioTimer3", "100", "Action"),
    {K::CheckBox, "chkLocks", NI, "", 1429, 474, 97, 20, Off, TR, 116, true, "Show Locks", "Value=0", "Action"},
    {K::Canvas, "Canvas19", NI, "", 1848, 379, 83, 25, Off, TR, 127, true, "", "EraseBackground=1", ""},
    {K::CheckBox, "chkWzFadeOut", NI, "Canvas19", 1848, 379, 83, 20, Off, TR, 0, true, "Fade Out", "Value=1", "Action"},
    THREAD("Thread1"),
    TIMER("AudioTrackTimer", "100000", "Action"),
    TIMER("wndInitTimer", "1000", "Action"),
    TIMER("MetronomeTimer", "1000", "Action"),
    THREAD("ASPreviewThread"),
    TIMER("ASPreviewTimer", "100", "Action"),
    {K::MoviePlayer, "MoviePlayer1", NI, "", 304, 689, 362, 16, Off, LB, 140, true, "",
     "Visible=0;AutoDeactivate=0;AutoResize=0;Border=0;Speaker=1;HasStep=1;PlayerType=0;Controller=2",
     "Play Stop Open"},
    {K::BevelButton, "btnViewWzPreset", NI, "", 1101, 269, 97, 30, Off, TR, 150, true, "View XML", "AcceptFocus=1", "Action"},
    {K::PushButton, "btnSetAudioDevice", NI, "", 895, 805, 129, 20, Off, LB, 151, true, "Set Audio Device", "", "Action"},
    {K::ComboBox, "cmbAudioMenu", NI, "", 735, 805, 154, 20, Off, LB, 152, true, "", "ListIndex=0", "Change"},
    {K::Label, "lblTooltip", NI, "", 1145, 644, 550, 20, Off, TR, 106, false, "", "TextAlign=0;TextColor=#3E4E91", ""},
    TIMER("KeyBTimer", "1000", ""),
    TIMER("ASPrevCleanUp", "100", "Action"),
    TIMER("lstSelTimer", "100", "Action"),
    TIMER("WzSndTimer", "200", "Action"),
    TIMER("WzFreqTimer", "200", "Action"),
    TIMER("ToolbarTimer", "200", "Action"),
    TIMER("WinTooltipRefresh", "100", "Action"),
};

// Takes the array by reference so that its length is deduced. A row added to a table is then
// counted without a number to keep in step. The span owns nothing, which is sound here because the
// tables last as long as the program.
template <std::size_t N>
constexpr std::span<const ControlRow> S(const ControlRow (&a)[N]) { return {a, N}; }

// The position in this list is the step number that BuildStep passes in, so the order is part of
// the build. Swapping two entries could place children before their parent: grpLightCur ends step
// 6 and step 7 begins with its fields. If kFormSteps were larger than the list, the extra entries
// would be empty spans and those steps would silently build nothing; a smaller value would not
// compile.
const std::span<const ControlRow> kSteps[kFormSteps] = {
    S(kStep0), S(kStep1), S(kStep2), S(kStep3), S(kStep4), S(kStep5),
    S(kStep6), S(kStep7), S(kStep8), S(kStep9), S(kStep10), S(kStep11),
};

// Joins the step tables into one block of memory, because a single span cannot run over separate
// arrays. It returns a reference so that callers share the one vector.
const std::vector<ControlRow>& allRowsVector()
{
    // Filled on the first call and kept until the program ends. The language guarantees that the
    // initializer runs once, even when threads make the first call together. The vector is const
    // afterwards, so it never reallocates and spans into it stay valid.
    static const std::vector<ControlRow> all = [] {
        // It may grow and move its rows several times while it is being filled, which is harmless
        // because no pointer to it is handed out before the lambda returns.
        std::vector<ControlRow> v;
        // Keeps build order: step by step, and within a step row by row. Step 0 has 30 rows, so
        // they take positions 0 to 29 and lblSave, the first row of step 1, lands at 30. The rows
        // are copied, so the same control has a different address here than in FormStep; compare
        // rows by name and index, not by address.
        for (const auto& s : kSteps)
            v.insert(v.end(), s.begin(), s.end());
        return v;
    }();
    return all;
}

} // namespace

// Gives BuildStep the rows of one step, in the order in which they have to be created.
std::span<const ControlRow> FormStep(int n)
{
    // A step number outside 0 to kFormSteps - 1 gives an empty span and no error. A caller's loop
    // then simply has nothing to build, so a miscounted step shows up as missing controls and not
    // as a crash.
    if (n < 0 || n >= kFormSteps)
        return {};
    // Returns a small view by value; the rows stay in their table and are not copied.
    return kSteps[n];
}

// Serves searches over the whole form where the step does not matter. The first call pays for
// copying the rows, and later calls only wrap the stored vector.
std::span<const ControlRow> AllRows()
{
    // Must be bound by reference. A copy would die at the end of this function and leave the
    // returned span pointing at freed memory.
    const auto& v = allRowsVector();
    // Pointer and length describe the whole vector, and the caller gets read access only.
    return {v.data(), v.size()};
}

namespace {

// The value of key in the row's "Key=Value;Key=Value" (UTF-8, ASCII keys), searched as it lies
// in the row; none when the row has no such key.
std::optional<std::string_view> FindProp(const ControlRow& row, const QString& key)
{
    // A string_view must not be made from a null pointer, so a row without settings is treated as
    // empty text. The view points into the row's own characters, and so does every value returned
    // from it; nothing is allocated during the search.
    const std::string_view props(row.props ? row.props : "");
    // Marks where the current "Key=Value" part begins. It is 0 for the first part and afterwards
    // one past a semicolon.
    size_t start = 0;
    // Uses <= so that a start equal to the length is still allowed. That happens with empty text
    // and after a trailing semicolon. In both cases substr returns an empty part, no key is found
    // in it, and the loop leaves by the break below. A start beyond the length would make substr
    // throw, and this condition rules that out.
    while (start <= props.size()) {
        // Finds the end of the current part. For the last part there is no further semicolon and
        // the result is npos.
        const size_t semi = props.find(';', start);
        // For CAPT and the key TextSize, the first part is "Bold=1", with its semicolon at 6. The
        // second starts at 7, its semicolon is at 18, and 18 - 7 = 11 characters give
        // "TextSize=16". The "=" is at 8 within that part, so the text from 9 on, "16", is
        // returned.
        const std::string_view part =
            props.substr(start, semi == std::string_view::npos ? props.npos : semi - start);
        // The first equals sign divides key from value, so a value may contain further ones.
        // Record cuts its pairs in the same way, and the two must agree or they would see
        // different keys in the same row.
        const size_t eq = part.find('=');
        // Skips parts without "=" and parts with an empty key. The whole key has to match,
        // including case, and nothing is trimmed: " Duration" after "HelpTag=" keeps its leading
        // space. The first match wins here, whereas Record passes on every pair and the last one
        // set stays. A key written twice in a row would thus behave differently depending on who
        // reads it.
        if (eq != std::string_view::npos && eq > 0 && QLatin1String(part.data(), qsizetype(eq)) == key)
            return part.substr(eq + 1);
        // The last part has now been tested. Without this break, npos + 1 would wrap round to 0
        // and the search would start again from the beginning for ever.
        if (semi == std::string_view::npos)
            break;
        // Steps over the semicolon itself, so that the next key does not begin with it.
        start = semi + 1;
    }
    // No value is not the same as an empty value: "TextFont=" in grpLightCur's row returns an
    // empty view that does count as found.
    return std::nullopt;
}

} // namespace

// Tells whether the row mentions the key at all, which PropValue cannot show when the value is
// empty or happens to equal the fallback.
bool HasProp(const ControlRow& row, const QString& key)
{
    // True for a key with nothing after the equals sign as well.
    return FindProp(row, key).has_value();
}

// The fallback stands in for a missing key only. When BuildRow asks for TextUnit with the fallback
// "0", a UNITCAP label answers "px" and a WZLBL label answers "0". A key that is present but empty
// returns an empty string, so callers that convert to a number get 0 and not their fallback.
QString PropValue(const ControlRow& row, const QString& key, const QString& fallback)
{
    // The view inside refers to the row's text, so it is turned into a QString of its own before
    // it leaves this function.
    const auto value = FindProp(row, key);
    // The length has to be passed because the view is not ended by a zero byte. Without it, the
    // value "16" from CAPT would run on as "16;TextColor=#468CC5".
    return value ? QString::fromUtf8(value->data(), qsizetype(value->size())) : fallback;
}

// Both builder paths, for controls and for timers and threads, loop over this list and bind one
// event per entry.
QStringList EventsOf(const ControlRow& row)
{
    // Empty parts are skipped, so a row with no events gives an empty list and doubled spaces
    // between joined macros do no harm. The order in the row is kept, and a name listed twice
    // would be returned twice.
    return QString::fromUtf8(row.events).split(u' ', Qt::SkipEmptyParts);
}

// Gives the key under which a control's handler is known, for example "btnDelete_Action" for
// btnDelete and Action. The index is left out, so all members of a control array share one handler
// name per event and the handler needs the control itself to know which member raised it.
QString HandlerName(const ControlRow& row, const QString& event)
{
    // The control name is converted from UTF-8, while the event is already a QString. Case is kept
    // as written in the row, unlike the keys of timers and threads, which BuildNonVisual stores in
    // lower case.
    return QString::fromUtf8(row.name) + u'_' + event;
}

// Create puts this text into its exception when it has no class for a kind. The result is a string
// literal, so it stays valid and must not be freed.
const char* KindName(Kind k)
{
    // There is deliberately no default case: compilers that check switches over an enumeration can
    // then warn when a kind is added without a name here.
    switch (k) {
    case Kind::Rectangle: return "Rectangle";
    case Kind::GroupBox: return "GroupBox";
    case Kind::Label: return "Label";
    case Kind::TextField: return "TextField";
    case Kind::ValueField: return "ValueField";
    case Kind::ValueFieldRead: return "ValueFieldRead";
    case Kind::TimeVal: return "TimeVal";
    case Kind::TimeValRead: return "TimeValRead";
    case Kind::TextArea: return "TextArea";
    case Kind::BevelButton: return "BevelButton";
    case Kind::PushButton: return "PushButton";
    case Kind::CheckBox: return "CheckBox";
    case Kind::RadioButton: return "RadioButton";
    case Kind::Slider: return "Slider";
    case Kind::ScrollBar: return "ScrollBar";
    case Kind::ProgressBar: return "ProgressBar";
    case Kind::PopupMenu: return "PopupMenu";
    case Kind::ComboBox: return "ComboBox";
    case Kind::Listbox: return "Listbox";
    case Kind::Canvas: return "Canvas";
    case Kind::WinCanvas: return "WinCanvas";
    case Kind::ElasticCanvas: return "ElasticCanvas";
    case Kind::Figure: return "Figure";
    case Kind::PagePanel: return "PagePanel";
    case Kind::SegmentedControl: return "SegmentedControl";
    case Kind::UpDownArrows: return "UpDownArrows";
    case Kind::Line: return "Line";
    case Kind::MoviePlayer: return "MoviePlayer";
    // From here three names differ from their enumerators. They give the class that Create makes,
    // such as GraffitiFadePanel for FadePanel, so this text cannot be used to look up an
    // enumerator by its own spelling.
    case Kind::FadePanel: return "GraffitiFadePanel";
    case Kind::KitSlider: return "GraffitiSlider";
    case Kind::RadialProgress: return "GraffitiRadialProgress";
    // Timer and Thread have names here but no case in Create. They normally never get there,
    // because BuildRow sends them to BuildNonVisual first; passed to Create directly, a timer
    // would raise "No control class Timer".
    case Kind::Timer: return "Timer";
    case Kind::Thread: return "Thread";
    }
    // Reached by a value that matches no enumerator, for example one cast from an integer.
    // Returning text and not a null pointer keeps the message in Create readable.
    return "?";
}

// Decides for which controls BuildRow sets TextUnit. TextSize does not depend on it and is applied
// to any control whose row gives one.
bool IsTextKind(Kind k)
{
    // A kind left out here loses its TextUnit without a trace: BuildRow does not apply it, and
    // Record drops the key because it counts as taken by the builder, so it is not noted as
    // unknown either.
    switch (k) {
    // These four lines cover the kinds whose row text Record hands on as Text or Caption. A kind
    // added to that switch in Record normally belongs here as well.
    case Kind::GroupBox: case Kind::Label: case Kind::TextField: case Kind::ValueField:
    case Kind::ValueFieldRead: case Kind::TimeVal: case Kind::TimeValRead: case Kind::TextArea:
    case Kind::BevelButton: case Kind::PushButton: case Kind::CheckBox: case Kind::RadioButton:
    // Menus, combo boxes and lists show text too, but it comes from their rows of entries. Record
    // does not pass on the text column for these three kinds.
    case Kind::PopupMenu: case Kind::ComboBox: case Kind::Listbox:
        return true;
    // Everything else counts as having no text unit, including a kind added later, until it is
    // listed above. Segmented controls fall here although they have titles.
    default:
        return false;
    }
}

// Splits the build in two. For these kinds BuildRow goes to BuildNonVisual before any control is
// created, and Record stops after the name, the index and the row's own values, without position,
// locks or focus. Another kind of this sort needs more than an entry here: BuildNonVisual and
// ReadByNonVisual treat whatever is not a timer as a thread.
bool IsNonVisual(Kind k) { return k == Kind::Timer || k == Kind::Thread; }

} // namespace form
