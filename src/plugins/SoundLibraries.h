#pragma once
// The sound libraries under PortAudio and the player speak for themselves on the console:
// ALSA about every card and plug-in it cannot find, JACK about the server it cannot reach (and
// tries to start one). On a machine without sound that is some thirty lines before the user
// has asked for anything. The program says what matters in its own messages, so before the
// first use of those libraries their own chatter is switched off where they allow it.
namespace plugins {

// ALSA's error messages go nowhere, JACK neither starts a server of its own
// (JACK_NO_START_SERVER, unless the environment already sets it) nor prints its messages.
// Takes effect once per process; later calls do nothing.
void QuietSoundLibraries();

// The environment JACK reads: it starts no server (JACK_NO_START_SERVER), unless the
// environment says otherwise. Changing the environment while another thread runs can pull it
// from under a reader there (the sound libraries' threads read it at any time), so the program
// sets it first thing, before any thread starts; QuietSoundLibraries sets it again and then
// changes nothing.
void SetSoundEnvironment();

} // namespace plugins

// SetSoundEnvironment by a plain name, for a program's main that may or may not link this.
extern "C" void orvane_set_sound_environment();

namespace plugins {

} // namespace plugins
