#pragma once
// The real main window with a stand-in movie back end: the player's position moves only when a
// test says so, and the timers are fired by hand. Songs are WAV files made by the test.
#include "globals/Globals.h"
#include "mainwindow/form/SessionWindow.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "mainwindow/player/PlayerServices.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/MoviePlayer.h"
#include "framework_ui/Window.h"
#include "support/AudioFixtures.h"
#include "support/BackgroundSettled.h"
#include "support/SongsAdded.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FakeMovieBackend : public fw::MovieBackend {
public:
    static inline FakeMovieBackend* last = nullptr;
    FakeMovieBackend() { last = this; }
    ~FakeMovieBackend() override { if (last == this) last = nullptr; }
    void Load(const fw::Movie& m) override { loaded = m.Path; position = 0; playing = false; }
    void Unload() override { loaded.clear(); playing = false; }
    void Play() override { playing = true; ++plays; }
    void Pause() override { playing = false; }
    void SetVolume(int v) override { volume = v; }
    double Position() const override { return position; }
    void SetPosition(double s) override { position = s; }
    QString loaded;
    double position = 0;
    bool playing = false;
    int volume = -1;
    int plays = 0;
};

class PlayerWindow : public SessionWindow {
public:
    using SessionWindow::ShuffleList;
    using SessionWindow::ShufflePosition;
    using SessionWindow::PlaylistLen;
    using SessionWindow::audioCntr;
    using SessionWindow::audioMuted;
    using SessionWindow::audioPlayerVol;
    using SessionWindow::ASPreviewProgress;
};

// The fixture's longer bodies are compiled once, in PlayerFixture.cpp.
class PlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static PlayerWindow& w() { return *sWindow; }
    static QString File(const char* name) { return sDir->filePath(name); }
    static FakeMovieBackend& backend() { return *FakeMovieBackend::last; }

    // Appends songs as a drop of wav files does, once they have been read.
    static void AddSongs(const QStringList& names);
    // The songs asked for (a drop, Choose Folder, Open sound file) have been read and added.
    static bool SongsAdded() { return testsupport::SongsAdded(w()); }
    static void Menu(const QString& text)
    {
        fw::MenuItem item(text, text);
        w().DoAudioContextAction(&item);
        Settle();
    }
    static FormEvent Ev() { return FormEvent{}; }
    static void Press(bool (SessionWindow::*h)(fw::Control*, FormEvent&))
    {
        FormEvent e;
        (w().*h)(nullptr, e);
        EXPECT_TRUE(SongsAdded());   // what a press asked to add has come
        Settle();
    }
    // A start looks at its song's file off the main thread and happens when that look has come
    // back: what acts as the user waits for it.
    static void Settle() { testsupport::BackgroundSettled(); }
    // The song that plays has played to its length and the player has told its end, and then
    // the song-end timer fires.
    static void SongEnds();
    static int SelectedRow() { return w().lstAudioPlaylist()->ListIndex(); }
    static QString LoadedName() { return QFileInfo(backend().loaded).fileName(); }

    static inline PlayerWindow* sWindow = nullptr;
    static inline QTemporaryDir* sDir = nullptr;
    static inline bool sOutput = true;
};
