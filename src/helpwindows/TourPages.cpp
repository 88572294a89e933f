// The tour window's form: its frame, the page panel with fifteen pages of five controls each,
// the page texts, and the seven buttons parked beyond the window's width.
#include "helpwindows/Tour.h"

#include "shell/Resources.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/Panels.h"
#include "framework_ui/Picture.h"
#include "framework_ui/TextControls.h"

#include <QPalette>
#include <QPixmap>

namespace {

// Row page - 1 names the controls of a page. CreateControls gives the controls these names and the
// accessors in Tour.cpp find them by the same rows, so a name must stay unique within the window.
// The row of page 10 breaks the numbering, which puts the later names one behind: page 11 has
// Canvas10. A row too many does not compile, but a missing one would leave null names.
const Tour::PageNames kNames[Tour::kPages] = {
    {"Canvas1", "Label1", "btnTourBack", "lblPageCnt", "btnTourNext"},
    {"Canvas2", "Label2", "btnTourBack1", "lblPageCnt1", "btnTourNext1"},
    {"Canvas3", "Label3", "btnTourBack2", "lblPageCnt2", "btnTourNext2"},
    {"Canvas4", "Label4", "btnTourBack3", "lblPageCnt3", "btnTourNext3"},
    {"Canvas5", "Label5", "btnTourBack4", "lblPageCnt4", "btnTourNext4"},
    {"Canvas6", "Label6", "btnTourBack11", "lblPageCnt5", "btnTourNext11"},
    {"Canvas7", "Label7", "btnTourBack111", "lblPageCnt6", "btnTourNext111"},
    {"Canvas8", "Label8", "btnTourBack112", "lblPageCnt7", "btnTourNext112"},
    {"Canvas9", "Label9", "btnTourBack113", "lblPageCnt8", "btnTourNext113"},
    {"Canvas15", "Label15", "btnTourBack1131", "lblPageCnt81", "btnTourNext1131"},
    {"Canvas10", "Label10", "btnTourBack114", "lblPageCnt9", "btnTourNext114"},
    {"Canvas11", "Label11", "btnTourBack115", "lblPageCnt10", "btnTourNext115"},
    {"Canvas12", "Label12", "btnTourBack1151", "lblPageCnt11", "btnTourNext1151"},
    {"Canvas13", "Label13", "btnTourBack11511", "lblPageCnt12", "btnTourNext11511"},
    {"Canvas14", "Label14", "btnTourBack115111", "lblPageCnt13", "btnTourNext115111"},
};

// One button outside the pages: the name ParkedAction compares, the caption, and the place in the
// window's coordinates.
struct Parked {
    const char* name;
    const char* caption;
    int left, top, width, height;
};

// Each left edge is 700 or more, while Layout holds the window at a width of 600, so none of these
// comes into view. The names must match the strings in ParkedAction, which ignores a name it does
// not know; the caption cannot identify a button, since two of them read "Float1".
const Parked kParked[] = {
    {"btnTourWiz", "The Wizard", 700, 13, 123, 31},
    {"btnTourWiz1", "The Editor", 700, 56, 123, 31},
    {"btnTourWiz11", "The Grid", 700, 99, 123, 31},
    {"btnTourWiz12", "The Graph", 700, 142, 123, 31},
    {"btnTourWiz121", "Jump In and Have Fun", 960, 235, 192, 31},
    {"BevelButton1", "Float1", 1016, 71, 60, 22},
    {"BevelButton2", "Float1", 1005, 125, 60, 22},
};

// Joins the parts with the separator between them and none after the last. In the calls below
// adjacent literals merge into one part, so only a comma starts a new paragraph; dropping one
// would run two paragraphs together without an error.
QString Paragraphs(std::initializer_list<const char*> parts, const char* separator = "\n\n")
{
    QStringList out;
    for (const char* p : parts)
        out << QString::fromUtf8(p);
    return out.join(QString::fromLatin1(separator));
}

// Extends a plain place record with the panel that holds the control and the page it belongs to.
// The page counts from 1 here, while the panel's value counts from 0: a control of page 4 goes
// with the value 3. The parent's name must be the one CreateControls gives the panel.
fw::PropertyRecord OnPage(const char* name, int page, int left, int top, int width, int height)
{
    fw::PropertyRecord r = fw::PlaceRecord(name, left, top, width, height);
    r.append({QStringLiteral("InitialParent"), QStringLiteral("PagePanel1")});
    r.append({QStringLiteral("TabPanelIndex"), page});
    return r;
}

} // namespace

// Clamping keeps the index inside the table: page 0 gives the first row and page 16 the last. The
// reference points into a constant table, so it stays valid for the whole run.
const Tour::PageNames& Tour::NamesOf(int page)
{
    return kNames[std::clamp(page, 1, kPages) - 1];
}

// The texts describe what the main window shows at that moment, and NextAction brings that about:
// its case n runs on the way from page n to page n + 1. Moving or inserting a page therefore means
// changing the steps there, the rows of kNames and kPages together.
QString Tour::PageText(int page)
{
    switch (page) {
    case 1:
        return Paragraphs({"Welcome to the Orvane Basic Session Editor.",
                           "This short tour gives you a broad overview of the program's features. "
                           "Sit back and enjoy the ride!",
                           "Click the Next button to begin."});
    case 2:
        return Paragraphs({"This editor creates Orvane Basic Session files with a orl extension.",
                           "It also writes a human-readable text form, the Orvane Internal Session "
                           "or orn. Both files hold the same data, encoded in different ways.",
                           "The ORL file is the one you load onto the microSD card of your Orvane.",
                           "Click the Next to learn more about ORL."});
    case 3:
        return Paragraphs({"A basic session is a simple mind machine program. It drives the strobing "
                           "of the lights in your glasses together with synchronised sound pulses "
                           "in your headphones.",
                           "Many of its parameters are under your control.",
                           "Click the Next to learn more about ORL parameters."});
    // NextAction(3) has switched the main window to its page 2 when this is read, which the last
    // paragraph relies on.
    case 4:
        return Paragraphs({"Parameters are grouped into settings for light and sound.",
                           "A session consists of a number of segments. Each segment is a packet "
                           "of these settings that plays for a set length of time. Together the "
                           "segments make the session, and their times add up to the session "
                           "length.",
                           "You are viewing the Editor now with default settings."});
    case 5:
        return Paragraphs({"The Editor views two segments of the session.",
                           "The segment numbers stand above the edit fields. Two segments are shown "
                           "so that you can compare how the values ramp from the start segment on "
                           "the left to the end segment on the right.",
                           "Each text field and button of the Editor sets one parameter of its "
                           "segment.",
                           "Detailed help is available for each setting."});
    // Goes with StepHelpWindow, which NextAction(5) runs. A help window that is already open stays
    // where it is.
    case 6:
        return Paragraphs({"The Context Help window has been activated and should be onscreen.",
                           "It explains many parts of the program: move the pointer over the "
                           "Editor's fields and buttons and read about them there.",
                           "You can open it at any time with the Help button on the toolbar at the "
                           "top of the main window."});
    // The prefilled values come from StepWizardInputs: a session length of 10 and, when the preset
    // menu has more than two entries, the one at index 2.
    case 7:
        return Paragraphs({"Now we go to the Wizard with some prefilled values.",
                           "The Wizard makes sessions quickly and easily. Its fields let you "
                           "customise everything, starting with the session length, and its "
                           "Preset menu offers presets for several session types.",
                           "Its Generate button makes a new session that meets your settings and "
                           "is different every time."});
    // StepGenerate runs before the panel turns to this page, so a user who cancels the question
    // about saving stays on page 7. With the prefilled length of 10 it asks for 10 * 60 - 60 = 540
    // seconds between the fades.
    case 8:
        return Paragraphs({"After generating a session with the Wizard you are taken to the Grid.",
                           "The Grid is a spreadsheet view of all the segments of your session with "
                           "the setting of each parameter; the Context Help explains it in detail.",
                           "Why not make a few sessions with the Wizard, then come back and finish "
                           "the tour?"});
    // The one page joined by single line breaks: its four paragraphs follow each other without
    // blank lines.
    case 9:
        return Paragraphs({"We have looked at the Editor for single segments and the Grid for the "
                           "session overview. Now let's take a look at the Graph.",
                           "The Graph plots each parameter on an XY graph that scales itself to "
                           "keep all values in view.",
                           "It shows all the segments of a session and their changing parameters "
                           "at a glance.",
                           "You can even edit parameters right in the graph."},
                          "\n");
    case 10:
        return Paragraphs({"The Audio Tab is a media player to load and play sound files.",
                           "Add mp3 or wav files with its buttons or drag them into the window. "
                           "Its main features are the playlist and tools that create sessions from "
                           "the length of one music file or of the whole list.",
                           "The Tap Tempo button of the Editor sets the frequency from the playing "
                           "audio."});
    case 11:
        return Paragraphs({"Together the Wizard, the Editor, the Grid, the Graph and Audio give you "
                           "a full view of a session's parameters and make stimulation programs of "
                           "any complexity easy to build.",
                           "Finally, let's see how to save a session and get it onto your Orvane "
                           "for playback.",
                           "Click next to continue."});
    case 12:
        return Paragraphs({"Saving your session has been made as convenient as possible.",
                           "Use the Save button at the top left of the editor's window, or the Save "
                           "or Save As menu item. Save asks for a name the first time.",
                           "When your Orvane is mounted and detected, a message box asks whether "
                           "to copy the session onto it."});
    case 13:
        return Paragraphs({"You can tell if Orvane is detected by the message in the bottom right "
                           "corner of the window.",
                           "The session can be copied into the ORL folder installed at the factory "
                           "or, with the Browse button, into another folder on the device.",
                           "Your saved orl files stay in their folder on your computer's disk."});
    case 14:
        return Paragraphs({"Once the session is on the device, browse to its folder with the "
                           "navigation buttons of your Orvane and press the middle button of the "
                           "navigation wheel to play it. Enjoy!",
                           "That is the end of the tour. We wish you many happy hours with your "
                           "Velnorath Orvane."});
    // The button named here is this page's Next button, which CreateControls captions "Close" on
    // page kPages.
    case 15:
        return Paragraphs({"You probably want to get started creating your own sessions.",
                           "The New button on the toolbar creates a new session of 2 segments with "
                           "default values. Add more segments with the Segment Tools buttons, or "
                           "explore the Wizard.",
                           "The Close button below ends the tour."});
    // A number outside 1 to 15 has no text, whereas NamesOf falls back to the nearest page.
    default:
        return QString();
    }
}

// Runs before CreateControls in the constructor. Equal minimum and maximum widths fix the window
// at 600, on which the positions of the parked buttons depend; the panel repeats the size 600 x
// 251, so a change here has to be made there too.
void Tour::Layout()
{
    SetTitle(QStringLiteral("Orvane Tour"));
    SetFrame(FloatingWindow);
    SetMinSize(600, 250);
    SetMaxSize(600, 380);
    SetSize(600, 251);
    SetResizeable(false);
    SetCloseButton(true);
    SetMinimizeButton(true);
    SetMaximizeButton(false);
    FullScreenButton = false;
    SetHasBackColor(true);
    SetBackColor(QColor(0xF6, 0xFC, 0xFF));
    // The backdrop lies over the back colour; without the picture the colour shows.
    if (const auto backdrop = Resources::home_backdrop()) {
        // Changes a copy of the current palette, so the other colour roles stay as they are. A
        // pixmap brush repeats, so a picture smaller than the content area is tiled.
        QPalette pal = Content()->palette();
        pal.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(backdrop->Image())));
        Content()->setPalette(pal);
        // Qt paints the palette's background by itself only for top-level windows; without this
        // flag a child widget would not show the backdrop.
        Content()->setAutoFillBackground(true);
    }
}

// Creates the controls of all pages at once, so the accessors find those of a page that has not
// been shown yet. The panel comes first because the page controls name it as their parent.
void Tour::CreateControls()
{
    auto* panel = Add<fw::PagePanel>(fw::PlaceRecord("PagePanel1", 0, 0, 600, 251));
    panel->SetProperty(QStringLiteral("PanelCount"), kPages);
    // Value 0 is page 1; Page() adds the 1 back.
    panel->SetValue(0);

    for (int page = 1; page <= kPages; ++page) {
        const PageNames& n = NamesOf(page);
        // The size matches the 200 x 150 limit in PaintPicture. A picture of 400 x 400 is scaled
        // by 0.375 to 150 x 150 and drawn at x = 25, y = 0.
        auto* picture = Add<fw::Canvas>(OnPage(n.picture, page, 7, 13, 200, 150));
        picture->EraseBackground = true;
        picture->DoubleBuffer = false;
        picture->SetAcceptFocus(false);
        // The canvas holds this handler itself, so the captured pointer lives as long as the
        // handler does.
        picture->OnPaint = [this, picture](fw::Graphics& g, const QList<QRect>&) {
            PaintPicture(g, *picture);
        };

        const int textTop = page == 1 ? 31 : 13;
        // From top 13 a height of 170 ends at 183, above the button row at 195. The longer text of
        // page 5 gets 202 and reaches 215, into the row where the counter and Next are added after
        // it.
        const int textHeight = page == 1 ? 108 : page == 5 ? 202 : 170;
        auto* text = Add<fw::Label>(OnPage(n.text, page, 219, textTop, 354, textHeight));
        text->SetMultiline(true);
        text->SetTextAlign(0);
        text->SetTextColor(QColor(0, 0, 0));
        text->SetText(PageText(page));

        auto* back = Add<fw::PushButton>(OnPage(n.back, page, 112, 195, 80, 20));
        back->SetCaption(QStringLiteral("Go Back"));
        // The page is captured by value, since the click comes long after the loop variable has
        // gone.
        back->OnAction = [this, page] { BackAction(page); };
        // The first page has none before it: its Go Back stands there, but off.
        back->SetEnabled(page > 1);

        // Stays empty until the page is reached: Event_Open fills in page 1 and NextAction the
        // page it turns to. BackAction need not, as it returns to a page that was already counted.
        auto* counter = Add<fw::Label>(OnPage(n.counter, page, 247, 198, 100, 20));
        counter->SetTextAlign(1);
        counter->SetTextColor(QColor(0, 0, 0));

        auto* next = Add<fw::PushButton>(OnPage(n.next, page, 408, 195, 80, 20));
        next->SetCaption(page == kPages ? QStringLiteral("Close") : QStringLiteral("Next"));
        next->SetDefault(true);
        // Passes the page being left, not the one to show; on page kPages NextAction closes the
        // window.
        next->OnAction = [this, page] { NextAction(page); };
    }

    for (const Parked& p : kParked) {
        // Uses PlaceRecord rather than OnPage, so the button belongs to the window and to no page.
        auto* b = Add<fw::BevelButton>(fw::PlaceRecord(p.name, p.left, p.top, p.width, p.height));
        b->SetCaption(QString::fromUtf8(p.caption));
        // Keeps the Tab key from moving the focus to a button beyond the window's edge.
        b->SetTabStop(false);
        const QString name = QString::fromLatin1(p.name);
        b->OnAction = [this, name] { ParkedAction(name); };
    }
}
