#pragma once
// The main window's form as data: one typed row per control, in creation order, split into
// the twelve build steps. The builder (FormBuilder) walks these rows; the tests read them
// directly to check names, array ranges, parents and the parked area.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

namespace form {

// The control classes the form creates. Array members carry the class of their base.
enum class Kind : std::uint8_t {
    Rectangle, GroupBox, Label, TextField, ValueField, ValueFieldRead, TimeVal, TimeValRead,
    TextArea, BevelButton, PushButton, CheckBox, RadioButton, Slider, ScrollBar, ProgressBar,
    PopupMenu, ComboBox, Listbox, Canvas, WinCanvas, ElasticCanvas, Figure, PagePanel,
    SegmentedControl, UpDownArrows, Line, MoviePlayer, FadePanel, KitSlider, RadialProgress,
    Timer, Thread
};

// Anchors: the control keeps its distance to each locked window edge.
enum Lock : std::uint8_t { L = 1, T = 2, R = 4, B = 8 };

constexpr int NoIndex = -2147483647 - 1;   // a control that belongs to no array
constexpr int NoTab = -1;                  // no tab index (lines, progress bar, timers)

// Pages of TabPanel1 as the records' TabPanelIndex (page value + 1); 0 is off the panel.
enum Page : std::uint8_t { Off = 0, PgHome = 1, PgWizard = 2, PgEditor = 3, PgGrid = 4,
                           PgGraph = 5, PgAudio = 6, PgXML = 7 };

struct ControlRow {
    Kind kind;
    const char* name;
    int index;              // member index, or NoIndex
    const char* parent;     // "" for the window itself
    int left, top, width, height;   // window coordinates, also inside other controls
    std::uint8_t page;      // TabPanelIndex
    std::uint8_t locks;
    int tabIndex;
    bool tabStop;
    const char* text;       // Caption or Text
    const char* props;      // further design values: "Key=Value;Key=Value"
    const char* events;     // bound events, in binding order, separated by blanks
};

// The rows of form step n (0..11), in creation order.
std::span<const ControlRow> FormStep(int n);
constexpr int kFormSteps = 12;

// Every row of every step in creation order.
std::span<const ControlRow> AllRows();

// Helpers for reading a row.
QString PropValue(const ControlRow& row, const QString& key, const QString& fallback = {});
bool HasProp(const ControlRow& row, const QString& key);
QStringList EventsOf(const ControlRow& row);
// "txtORL_KeyUp": the window handler that an event of this control is bound to.
QString HandlerName(const ControlRow& row, const QString& event);
const char* KindName(Kind k);
bool IsTextKind(Kind k);        // gets TextUnit 0 before its record
bool IsNonVisual(Kind k);       // timers and threads

} // namespace form
