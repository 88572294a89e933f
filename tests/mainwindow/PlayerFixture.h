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

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FakeMovieBackend : public fw::MovieBackend {
public:
    static inline FakeMovieBackend* last = nullptr;
    FakeMovieBackend() { last = this; }
    ~FakeMovieBackend() override { if (last == this) last = nullptr; }
    void Load(const QString& path) override { loaded = path; position = 0; playing = false; }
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

class PlayerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fw::MoviePlayer::SetBackendFactory([] { return std::make_unique<FakeMovieBackend>(); });
        fw::MoviePlayer::SetOutputCheck([] { return sOutput; });
        fw::DialogScript::Begin();
        sDir = new QTemporaryDir;
        for (const char* n : {"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"})
            audiofix::WriteWav(sDir->filePath(n), 1.0);
        audiofix::WriteWav(sDir->filePath("long.wav"), 300.0, 1000);
        audiofix::WriteFile(sDir->filePath("notes.txt"), "not music");
        sWindow = new PlayerWindow;
        sWindow->RaiseOpen();
        Globals::wnd = sWindow;
        fw::DialogScript::End();
    }
    static void TearDownTestSuite()
    {
        if (Globals::wnd == sWindow)
            Globals::wnd = nullptr;
        delete sWindow;
        sWindow = nullptr;
        delete sDir;
        fw::MoviePlayer::SetBackendFactory(nullptr);
        fw::MoviePlayer::SetOutputCheck(nullptr);
    }
    void SetUp() override
    {
        fw::DialogScript::Begin();
        Globals::wnd = sWindow;
        sOutput = true;
        w().chkLoopSong()->SetValue(false);
        w().chkShuffle()->SetValue(false);
        Menu("Clear Playlist");
        w().sldVolume()->SetValue(256);
        w().audioMuted = false;
        w().audioCntr = 0;
        fw::DialogScript::ClearRecords();
    }
    void TearDown() override
    {
        player::SetSongInfoWriter(nullptr);
        player::SetFolderRevealer(nullptr);
        navigation::SetHelpWriter(nullptr);
        fw::DialogScript::End();
    }

    static PlayerWindow& w() { return *sWindow; }
    static QString File(const char* name) { return sDir->filePath(name); }
    static FakeMovieBackend& backend() { return *FakeMovieBackend::last; }

    // Appends songs as a drop of wav files does.
    static void AddSongs(const QStringList& names)
    {
        fw::DragItem drag;
        for (const QString& n : names)
            drag.Files << File(n.toUtf8().constData());
        FormEvent e;
        e.drag = &drag;
        w().lstAudioPlaylist_DropObject(w().lstAudioPlaylist(), e);
    }
    static void Menu(const QString& text)
    {
        fw::MenuItem item(text, text);
        w().DoAudioContextAction(&item);
    }
    static FormEvent Ev() { return FormEvent{}; }
    static void Press(bool (SessionWindow::*h)(fw::Control*, FormEvent&))
    {
        FormEvent e;
        (w().*h)(nullptr, e);
    }
    // The song that plays has played to its length and the player has told its end, and then
    // the song-end timer fires.
    static void SongEnds()
    {
        if (FakeMovieBackend::last && w().MoviePlayer1()->GetMovie()) {
            backend().position = w().MoviePlayer1()->Duration();
            if (w().MoviePlayer1()->IsPlaying() && backend().OnEnded)
                backend().OnEnded();
        }
        Press(&SessionWindow::AudioTrackTimer_Action);
    }
    static int SelectedRow() { return w().lstAudioPlaylist()->ListIndex(); }
    static QString LoadedName() { return QFileInfo(backend().loaded).fileName(); }

    static inline PlayerWindow* sWindow = nullptr;
    static inline QTemporaryDir* sDir = nullptr;
    static inline bool sOutput = true;
};
