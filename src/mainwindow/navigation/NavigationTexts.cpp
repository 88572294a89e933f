/*
 * Supplies the help wording for the pages, splits or shows segment lengths, and keeps two
 * replaceable hooks, one receiving help text and one opening folders. A page number selects fixed
 * paragraphs, which are joined into one string; a caller passes that string to WriteHelp, which
 * hands it to whichever writer is installed at that moment. Each hook lives in a single slot
 * shared by the whole process, so the latest installation replaces the one before it.
 */
#include "mainwindow/navigation/NavigationTexts.h"

#include "codecs/TimeCuts.h"
#include "model/SessionWindowView.h"
#include "framework_base/Text.h"

#include <cmath>

namespace navigation {

namespace {

// Built on first use, so it is ready even for a call made while another file's globals are still
// being set up. It starts empty, which HelpWindowOpen reports as no open window.
HelpWriter& Writer()
{
    static HelpWriter w;
    return w;
}

// These strings are ordinary globals, so TabHelp and NavigationHelp should not be called from
// another file's static initialisers, where the strings may not be built yet.
const QString H1 = QStringLiteral("The Home Panel is the startup screen and allows quick navigation to areas of the software.");
const QString W1 = QStringLiteral("The Wizard Panel allows you to generate new random sessions based on your preferences.");
const QString W2 = QStringLiteral("Enter values in the text box and click the Generate button.");
const QString W3 = QStringLiteral("You have control over many of the most important parameters.");
const QString W4 = QStringLiteral("The Wizard is great for providing a variety of generated sessions for you to explore.");
const QString E1 = QStringLiteral("The Editor Panel is the primary place to edit the parameters for single segments.");
// Stands in for E1 when the pointer enters the tab; E1 serves the press and the help icon.
const QString E1h = QStringLiteral("The Editor Panel is the primary place to edit the parameters for a pair of single segments.");
const QString E2 = QStringLiteral("The parameters are divided into light and sound groups.");
const QString E3 = QStringLiteral("A set of buttons at the bottom has some handy functions for altering your values.");
const QString R1 = QStringLiteral("The Grid Panel shows a list of the segments in your session.");
const QString R2 = QStringLiteral("You can drag segments within the list to reorder them.");
const QString R3 = QStringLiteral("You can select mulitple rows in the list.");
const QString R4 = QStringLiteral("Double click a row to open that segment in the Editor");
const QString R5 = QStringLiteral("You can Right Click in a cell to edit the value directly or click the 'Edit Cells' checkbox and select a cell in the list to edit.");
const QString R6 = QStringLiteral("You can Option/Alt Click (or Control+Shift Click) in a cell to edit the value directly or click the 'Edit Cells' checkbox and select a cell in the list to edit.");
const QString R7 = QStringLiteral("An additional set of commands is available by right clicking on a row.");
const QString R8 = QStringLiteral("You can also lock rows to prevent them from being changed when creating new random values with the Wizard.");
const QString G1 = QStringLiteral("The Graph Panel shows a an overview of the settings for selected parameters in your session in a graphical format.");
const QString G1h = QStringLiteral("The Graph Panel shows an overview of the settings for selected parameters in your session in a graphical format.");
const QString G2 = QStringLiteral("Use the buttons at the top of the display to select which parameters you are viewing. You can select more than one. The range of the graph will scale automatically.");
const QString G3 = QStringLiteral("The nodes of the graph are the segment locations. Hover your mouse over the nodes to display the setting for that parameter within the timeframe of the session. Double click a node to navigate to that segment in the Editor");
const QString G4 = QStringLiteral("At this time the graph is only used for display and not editing.");
const QString G5 = QStringLiteral("You can also edit segment values using the graph.");
const QString A1 = QStringLiteral("The Audio Panel allows you to select and play sound files.");

} // namespace

QString JoinParagraphs(const QStringList& paragraphs)
{
    // The list {A, B} gives A, two line ends, B. A single paragraph comes back unchanged and an
    // empty list gives an empty string.
    return paragraphs.join(fw::EndOfLine() + fw::EndOfLine());
}

QString TabHelp(int page, bool hover)
{
    // Hovering changes the text for pages 2, 3 and 4 alone. On page 3 it gives seven paragraphs
    // where a press gives four.
    switch (page) {
    case 0: return H1;
    case 1: return JoinParagraphs({W1, W2, W3, W4});
    case 2: return JoinParagraphs({hover ? E1h : E1, E2, E3});
    case 3: return hover ? JoinParagraphs({R1, R2, R3, R4, R6, R7, R8})
                         : JoinParagraphs({R1, R2, R4, R5});
    case 4: return hover ? JoinParagraphs({G1h, G2, G3, G5}) : JoinParagraphs({G1, G2, G3, G4});
    case 5: return A1;
    default: return QString();
    }
}

QString NavigationHelp(int page)
{
    // Pages 2 and 4 use the same paragraphs as TabHelp with hover false, so a change to those
    // constants reaches both places.
    switch (page) {
    case 1:
        // The icon's own wording of the last paragraph ("session", not "sessions").
        return JoinParagraphs({W1, W2, W3,
            QStringLiteral("The Wizard is great for providing a variety of generated session for you to explore.")});
    case 2: return JoinParagraphs({E1, E2, E3});
    case 3:
        return JoinParagraphs({R1, R2, R4,
            QStringLiteral("Click the 'Edit Cels' checkbox and select a cell in the list to edit directly.")});
    case 4: return JoinParagraphs({G1, G2, G3, G4});
    default: return QString();
    }
}

// The slot keeps the writer and whatever it captured until the next call, so a writer that refers
// to a window must be replaced before that window is destroyed.
void SetHelpWriter(HelpWriter writer) { Writer() = std::move(writer); }
bool HelpWindowOpen() { return bool(Writer()); }
void WriteHelp(const QString& text)
{
    // Calling an empty std::function throws std::bad_function_call, hence the test. Empty text is
    // still passed on to an installed writer.
    if (Writer())
        Writer()(text);
}

LengthParts SplitLength(double seconds)
{
    LengthParts p;
    // NaN needs the isfinite test because it also fails the comparison with 0. Such input, like
    // -3, returns 0, 0, 0 without reaching ClockOf.
    if (!std::isfinite(seconds) || seconds < 0)
        return p;
    // 4.1 (stored as 4.0999...) keeps its tenth.
    const timecut::Clock c = timecut::ClockOf(seconds);
    // Whole hours drop out: 3725 s is 62 minutes and 5 seconds, which gives minutes 2 and seconds
    // 5.
    p.minutes = c.minutes;
    p.seconds = c.seconds;
    p.tenths = c.tenths;
    return p;
}

void ShowLength(SessionWindowView& w, double seconds)
{
    // SplitLength's rule: a length that is no number or below 0 shows as 0.
    w.ShowSegmentTime(std::isfinite(seconds) && seconds >= 0 ? seconds : 0);
}

} // namespace navigation

#include "framework_core/System.h"

#include <QFileInfo>
#include <QUrl>

namespace navigation {

namespace {
FolderOpener& Opener()
{
    static FolderOpener o;
    return o;
}
} // namespace

void SetFolderOpener(FolderOpener opener) { Opener() = std::move(opener); }

bool OpenFolder(const QString& folderPath)
{
    const QFileInfo info(folderPath);
    // A missing path or a plain file ends here, before either way of opening is tried. A link to a
    // folder passes, as isDir follows links.
    if (folderPath.isEmpty() || !info.isDir())
        return false;
    // A relative path is resolved against the current directory, so the installed opener and the
    // file URL below both get a full path.
    const QString path = info.absoluteFilePath();
    if (Opener())
        return Opener()(path);
    return fw::ShowURL(QUrl::fromLocalFile(path).toString());
}

} // namespace navigation
