/*
 * Connects the main window, the card browser and the tour to the help, volume, shop and song
 * windows by filling callback slots, so those callers need no direct link to the window classes.
 * InstallOpeners must run before a slot is used; MissingOpeners then reads the same slots back to
 * name the empty ones.
 */
#include "helpwindows/HelpWindows.h"

#include "controls/CardTrees.h"
#include "globals/Globals.h"
#include "helpwindows/AudioVolume.h"
#include "helpwindows/HelpWindow.h"
#include "helpwindows/Shop.h"
#include "helpwindows/SongInfoWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "helpwindows/Tour.h"
#include "mainwindow/navigation/WindowOpeners.h"
#include "model/SessionWindowView.h"

namespace helpwin {

int MainWindowPage()
{
    if (!Globals::wnd)
        return -1;
    return Globals::wnd->ControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value")).toInt();
}

void InstallOpeners()
{
    // Works on a copy of the current set, so openers not assigned here keep their values when the
    // whole set is stored back.
    navigation::WindowOpeners openers = navigation::Openers();
    // The main window, the card browser and the tour reach this library's windows only
    // through what is installed here.
    openers.contextHelp = [] { ToggleHelpFromMainWindow(navigation::NavigationHelp(MainWindowPage())); };
    openers.volume = [] { OpenAudioVolume(); };
    openers.shop = [] { OpenShop(); };
    cardseams::SetSongInfoOpener([] { OpenSongInfoWindow(); });
    cardseams::SetSongInfoRaiser([] { RaiseSongInfoWindow(); });
    openers.tour = [] { Tour::OpenNew(); };
    // The first function returns the open help window or null; the second creates one and makes it
    // current before showing it.
    Tour::SetHelpWindowAccess({
        [] { return static_cast<fw::Window*>(Globals::wHelp); },
        [] {
            HelpWindow* w = NewHelpWindow();
            SetCurrentHelpWindow(w);
            w->Show();
            return static_cast<fw::Window*>(w);
        }});
    navigation::SetWindowOpeners(std::move(openers));
}

QStringList MissingOpeners()
{
    const navigation::WindowOpeners& o = navigation::Openers();
    QStringList missing;
    // One row for each slot filled above; a new opener needs a row here too, or its absence goes
    // unreported.
    const std::pair<bool, const char*> all[] = {
        {bool(o.contextHelp), "context help"}, {bool(o.tour), "tour"},
        {bool(o.volume), "output volume"},     {bool(o.shop), "shop"},
        {cardseams::SongInfoOpenerInstalled(), "song information"},
        {Tour::HelpWindowAccessInstalled(), "tour's help window"},
    };
    for (const auto& [installed, name] : all)
        if (!installed)
            missing << QString::fromLatin1(name);
    return missing;
}

} // namespace helpwin
