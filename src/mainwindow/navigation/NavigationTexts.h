#pragma once
// What the navigation handlers of the main window write besides the controls themselves: the
// help texts of the pages and controls, the help window they go to, and the segment length
// fields filled from a time.
#include <QString>
#include <QStringList>
#include <functional>

class SessionWindowView;

namespace navigation {

// Paragraphs joined by two line ends, nothing after the last.
QString JoinParagraphs(const QStringList& paragraphs);

// The help text a tab button writes for its page (0 Home .. 5 Audio): when it is pressed
// (hover false) and when the pointer enters it (hover true). Empty for other pages.
QString TabHelp(int page, bool hover);
// The text the navigation bar's help icon writes when it opens the help window; empty for
// the Home, Audio and XML pages, whose help window keeps its starting text.
QString NavigationHelp(int page);

// The help window's text area, while a help window is open. The help window installs its
// writer when it opens and removes it (an empty function) when it closes; tests install a
// recorder. Without a writer nothing is written and nothing is kept for later.
using HelpWriter = std::function<void(const QString& text)>;
void SetHelpWriter(HelpWriter writer);
bool HelpWindowOpen();
void WriteHelp(const QString& text);

// A length in seconds as the three segment length fields show it.
struct LengthParts {
    int minutes = 0;   // (whole seconds div 60) mod 60
    int seconds = 0;   // whole seconds mod 60
    int tenths = 0;    // cut, never lost to float error: 4.1 s gives 1
};
LengthParts SplitLength(double seconds);
// Shows a length as the segment length fields do (SessionWindowView::ShowSegmentTime).
void ShowLength(SessionWindowView& w, double seconds);

} // namespace navigation

namespace navigation {

// Opens a folder in the desktop's file manager. Tests install a recorder; an empty function
// puts the desktop back. Only folders are ever handed over, never files to launch.
using FolderOpener = std::function<bool(const QString& folderPath)>;
void SetFolderOpener(FolderOpener opener);
bool OpenFolder(const QString& folderPath);

} // namespace navigation
