// Text forms of the Audio page.
#include "mainwindow/player/PlayerTexts.h"

#include "mainwindow/navigation/NavigationTexts.h"

#include <QHash>
#include <cmath>

namespace player {
namespace {

// Both clock forms go through here, so they cut fractions rather than round: 245.9 becomes 245.
// NaN, infinities and anything not above 0 count as 0, which keeps negative numbers out of the
// digit fields.
long long WholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    // Converting a double too large for long long is undefined, so huge lengths stop at this cap.
    return seconds >= 9.0e15 ? 9'000'000'000'000'000LL : static_cast<long long>(seconds);
}

} // namespace

QString TwoDigits(long long n)
{
    // Padding first and then cutting gives 7 as "007", then "07". Longer numbers keep their last
    // two digits only: 123 gives "23".
    return (QStringLiteral("00") + QString::number(n)).right(2);
}

QString LengthText(double seconds)
{
    const long long s = WholeSeconds(seconds);
    // The hour field appears from exactly 3600 on: 3599 gives "59:59", 3725 gives "01:02:05".
    if (s >= 3600)
        return TwoDigits(s / 3600) + u':' + TwoDigits((s / 60) % 60) + u':' + TwoDigits(s % 60);
    return TwoDigits(s / 60) + u':' + TwoDigits(s % 60);
}

QString ClockText(double seconds)
{
    const long long s = WholeSeconds(seconds);
    // The hours have no modulo, but TwoDigits still cuts them, so 100 hours read "00:00:00".
    return TwoDigits(s / 3600) + u':' + TwoDigits((s / 60) % 60) + u':' + TwoDigits(s % 60);
}

// Truncates, so only the full 256 reads 100; 255 is 99.6 and shows 99.
int VolumePercent(int volume) { return int(double(volume) / 2.56); }

// Both directions truncate, so a percentage may not survive the round trip: 80 becomes 204, which
// VolumePercent reads as 79.
int VolumeFromPercent(double percent)
{
    // A NaN has no integer value to clamp, so it is turned away before the conversion.
    if (!std::isfinite(percent))
        return 0;
    // 150 percent gives 384 and is held at 256; -5 gives -12 and becomes 0.
    return std::clamp(int(percent * 2.56), 0, 256);
}

QString AudioHelp(const QString& control)
{
    // Built once, at the first call, and keyed by control name; the spelling must match exactly,
    // case included.
    static const QHash<QString, QString> texts = {
        {"btnOpenSoundFile", "Opens a file browser to select an mp3 or wav file for playback."},
        {"btnAudioFolder", "Opens a file browser to select a folder containing mp3 or wav files. All found files will be added to the playlist."},
        {"chkShuffle", "Plays all the audio files in the playlist in a random order."},
        {"chkLoopSong", "Loops a single song repeatedly until stopped."},
        {"btnAudioPlay", "Plays the playlist starting with the selected song."},
        {"btnAudioPause", "Pauses the currently playing song."},
        {"btnAudioStop", "Stops the currently playing song."},
        {"btnPrevSong", "Plays the previous song in the playlist or shuffle list."},
        {"btnNextSong", "Plays the next song in the playlist or shuffle list."},
        {"btnAudioFadeOut", "Fade the player volume to 0 over 30 seconds."},
        {"sldVolume", "Sets the volume of the audio player for all songs."},
        {"GraffitiSlider1", "Drag to scan to a particular location in the loaded song."},
        {"SegmentedControl1", "Choose to display the percentage of playback above for either the song or whole playlist."},
        {"lstAudioPlaylist", navigation::JoinParagraphs({
            "List of loaded songs for audio playback. Add songs with buttons above or by dragging into this list.",
            "You can drag songs to arrange play order. A right click menu allows you to copy the song to the Orvane, get song info, clear the playlist and other functions."})},
        {"GraffitiRadialProgress1", "A large display of the current percentage of playback for the playing song or whole playlist."},
        {"AudioLabel1", "The current play location of the loaded song."},
        {"AudioLabel2", "The total time that audio has been playing."},
        {"AudioLabel4", "The total length of all songs in the playlist."},
    };
    // An unknown name yields an empty string and adds no entry.
    return texts.value(control);
}

} // namespace player
