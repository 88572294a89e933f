#pragma once
// The song information window: mediainfo's report on one audio file, a playlist song or an
// item of the device card shown in the card browser. There is at most one (Globals::wSongInfo);
// while it is open the playlist and the card trees write their reports into its text area.
#include "framework_ui/Window.h"

#include <functional>

namespace fw {
class TextArea;
struct RunResult;
}

class SongInfoWindow : public fw::Window {
    Q_OBJECT
public:
    SongInfoWindow();
    ~SongInfoWindow() override;

    fw::TextArea* txtMediaInfo() const { return mText; }

    // The text shown when mediainfo cannot be run or fails.
    static QString FailureText();
    // The text for nothing selected, also shown for a file that is not sound (a folder, a file
    // that has gone or that is not WAV or MPEG audio): such a file never reaches mediainfo.
    static QString NoSelectionText();
    // The limit of one report run, 20 s (tests shorten it).
    static int& ReportTimeoutMs();

    // Runs mediainfo on the path (one argument, found on the search path); its output on exit
    // status 0, the text for nothing selected when the file is not sound, else the failure text. It waits for mediainfo: the window itself runs it in
    // the background (ShowReport).
    static QString Report(const QString& path);
    // Shows the report on the path when mediainfo has ended; the window answers meanwhile.
    void ShowReport(const QString& path);

    // The first selected song of the main window's playlist ("" for none); tests replace it.
    using PlaylistSource = std::function<QString()>;
    static void SetPlaylistSource(PlaylistSource source);

    void Event_Open();
    void Event_Close();

private:
    static QString ReportText(const fw::RunResult& r);
    fw::TextArea* mText = nullptr;
};

namespace helpwin {
// The View menu's "Song Info", the playlist's and the card browser's commands: creates the
// window when there is none (Globals::wSongInfo), otherwise only shows it again.
SongInfoWindow* OpenSongInfoWindow();
// A selection change in the playlist: the open window comes to the front, the keyboard stays.
void RaiseSongInfoWindow();
} // namespace helpwin
