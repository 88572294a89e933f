#pragma once
// The program's main window. Its controls come from the form tables (FormTables.h), built
// by the form builder in twelve steps while the window is constructed; every control is
// reached through the accessor of its name, and every event the form binds reaches the
// handler named after the control and the event (SessionWindow::txtCurSeg_KeyUp).
#include "mainwindow/form/SessionWindowControls.h"
#include "mainwindow/form/FormEvent.h"
#include "mainwindow/form/FormLists.h"
#include "mainwindow/form/FormTypes.h"
#include "mainwindow/lifecycle/MenuItems.h"
#include "framework_ui/Window.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace fw { class FolderItem; class Movie; class Picture; }
class Graph;
class Trace;
class Session;
class Segment;
// Objects of later subsystems that the window only holds.
class NotePlayer;
class Sound;
class ID3V2Reader;
class AudioOutStream;
class AudioLibrary;
namespace player { struct PlaylistSong; struct SongsToAdd; }

class SessionWindow : public fw::ElasticWindow, public SessionWindowControls {
public:
    // Builds the whole window: its frame, its menu bar and the twelve form steps. The window
    // shows itself at the end (its record is visible), as the framework's windows do.
    SessionWindow();
    ~SessionWindow() override;

    // ---- the frame and the form ----
    void Layout();
    void CreateControls();
    void _CreateControls0(); void _CreateControls1(); void _CreateControls2();
    void _CreateControls3(); void _CreateControls4(); void _CreateControls5();
    void _CreateControls6(); void _CreateControls7(); void _CreateControls8();
    void _CreateControls9(); void _CreateControls10(); void _CreateControls11();

    // ---- accessors, one per control name (arrays take the member's index) ----
#define SW_DECL_ACC(n, c) sw::c* n() const { return Accessor<sw::c>(QStringLiteral(#n), fw::NoIndex); }
#define SW_DECL_ACCA(n, c, lo, hi) sw::c* n(int index) const { return Accessor<sw::c>(QStringLiteral(#n), index); }
    SW_CONTROLS(SW_DECL_ACC, SW_DECL_ACCA)
#undef SW_DECL_ACC
#undef SW_DECL_ACCA

    // ---- event handlers; later parts of the program fill them in ----
    using Handler = bool (SessionWindow::*)(fw::Control* c, FormEvent& e);
#define SW_DECL_HANDLER(c, e) virtual bool c##_##e(fw::Control* control, FormEvent& event);
    SW_HANDLERS(SW_DECL_HANDLER)
#undef SW_DECL_HANDLER
    // Handlers that serve every control of a table, looking their control's name up in it:
    // the pointer help (HoverTexts.h) and the events of HandlerTables.h.
    bool Hover_MouseEnter(fw::Control* control, FormEvent& event);
    bool Hover_MouseExit(fw::Control* control, FormEvent& event);
    bool PitchMultiple_Action(fw::Control* control, FormEvent& event);
    bool LengthArrow_Up(fw::Control* control, FormEvent& event);
    bool LengthArrow_Down(fw::Control* control, FormEvent& event);
    bool WizardField_KeyDown(fw::Control* control, FormEvent& event);
    bool WizardField_KeyUp(fw::Control* control, FormEvent& event);
    bool OpenText_Open(fw::Control* control, FormEvent& event);
    bool ManualUndo_Open(fw::Control* control, FormEvent& event);
    bool Idle(fw::Control* control, FormEvent& event);
    // Every handler by the name the form binds ("txtCurSeg_KeyUp"), the table rows' included.
    static const QHash<QString, Handler>& HandlerTable();

    // ---- SessionWindowView ----
    void SetControlProperty(const QString& control, int index, const QString& property,
                            const QVariant& value) override;
    QVariant ControlProperty(const QString& control, int index, const QString& property) const override;
    bool HasControl(const QString& control, int index = -1) const override;
    QString Title() const override { return fw::Window::Title(); }
    // A new title (a file's name, "New Session") keeps the changed mark while the document
    // is marked changed, as after a save that failed.
    void SetTitle(const QString& title) override
    {
        fw::Window::SetTitle(Globals::Changed && !title.endsWith(QLatin1Char('*')) ? title + QLatin1Char('*')
                                                                                  : title);
    }
    void GridViewFill() override;
    void GridAddSessRows() override;
    QList<int> GridGetSelected() override;
    void SetGridSelected(const QList<int>& rows) override;
    void ExitGraphEdit() override;
    void ApplyGraphEdit() override;
    void FollowSegments() override;
    // While a trace is edited: plots it anew, with its axes, for the session as it is now
    // (a command changed the lengths or values under it).
    void RefreshEditTrace();
    void SwitchToGridView() override;
    int GridRowCount() const override;
    bool GridCellCheck(int row, int column) const override;
    void SetGridCellCheck(int row, int column, bool checked) override;
    bool GridRowSelected(int row) const override;
    void SetGridRowSelected(int row, bool selected) override;
    void GridInvalidateAll() override;
    void SetMenuItemEnabled(const QString& item, bool enabled) override;
    void CalcFreqInfo() override;
    void SetListRows(const QString& listbox, const QStringList& rows) override;
    void SetWizardUnits(int unit) override;   // mainwindow/wizard: caption and enabling follow
    // Repaints the named control (a mirror canvas draws its parked control anew); gives the
    // named control the keyboard focus. A name the window lacks is an error, as for properties.
    void RefreshControl(const QString& control, int index = -1) override;
    void SetFocusTo(const QString& control, int index = -1) override;
    // A message box with only OK.
    void Refuse(const QString& message) override;

    // Events the form could not attach because the control's class lacks them
    // ("control_event"); empty once every class offers its events.
    const QStringList& UnattachedEvents() const { return mUnattached; }
    // Form values no one took: a record key the control's class does not know, or a timer's or
    // thread's value the builder does not read ("control.Key", an array member as
    // "control(3).Key"; a key of the window's own record as "SessionWindow.Key"). A control
    // still keeps such a value by name.
    const QStringList& UnknownProperties() const { return mUnknownProps; }
    // A timer or thread of the window by name; nullptr when there is none.
    fw::Timer* TimerByName(const QString& name) const { return mTimers.value(name.toLower()).get(); }
    fw::Thread* ThreadByName(const QString& name) const { return mThreads.value(name.toLower()).get(); }

    // ---- properties read and written by other parts of the program ----
    std::shared_ptr<Graph> mGraph;
    int MaxYLimit = 0;
    double MinYLimit = 0;
    std::shared_ptr<fw::FolderItem> MusicDirectory;
    std::shared_ptr<AudioOutStream> c;
    std::shared_ptr<AudioLibrary> po;
    bool curSegValSel = true;
    bool nextSegValSel = false;
    // GridNeedsRefresh and lstSelected come from SessionWindowView.

protected:
    int meterRight = 0, meterCount = 0, meterLeft = 0;

    // ---- the window's private state, used by the handlers of later parts ----
    int clickCol = 0, clickRow = 0;
    int clickX = 0, clickY = 0;
    std::shared_ptr<Trace> ClickedTrace;
    int DraggedPointIndex = -1;
    // Graph edit mode's trace as it was plotted: the trace, its node times then and the
    // session and segments it shows. Only the nodes dragged since then write lengths back,
    // and only into those same segments.
    std::weak_ptr<Trace> mEditTrace;
    QList<double> mEditPlotted;
    std::weak_ptr<Session> mEditSession;
    QList<std::weak_ptr<Segment>> mEditSegments;
    std::shared_ptr<Trace> grPitchRight, grPitchLeft, grBrightness, grVolume, grFrequency,
        grSoundDepth, grSoundPhase, grLightPhase, grLightDepth;
    int grFreqIndex = 100;
    int grBrightIndex = 100, grSndPhsIndex = 100, grLgtPhsIndex = 100, grLgtDepthIndex = 100,
        grSndDepthIndex = 100, grPtchLftIndex = 100, grPtchRtIndex = 100, grVolIndex = 100;
    double tmrCtr = 0;
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    double ZoomMinX = 0, ZoomMinY = 0, ZoomMaxX = 0, ZoomMaxY = 0;
    bool MouseInScrollBox = false;
    double muSecs1 = 0, muSecs2 = 0, muSecs3 = 0;
    double subS = 0, subS1 = 0, subT = 0;
    int audioClickRow = 0, audioClickCol = 0;
    int audioCntr = 0;
    int ShufflePosition = 0;
    QList<int> ShuffleList;
    double PlaylistLen = 0;
    double tmpo = 0;
    bool playSwitch = false;
    std::shared_ptr<NotePlayer> notePly;
    std::shared_ptr<Sound> MetroSound;
    std::shared_ptr<ID3V2Reader> mp3Tags;
    int ASPreviewProgress = 0;
    double OsterPitch = 0;
    int wzTimeScale = 0;
    double audioSecs = 0;
    QString ToolbarMsg;
    double audioPlaySecs = 0, audioPlayDuration = 0;
    int audioPlayerVol = 0;
    bool audioMuted = false;
    bool MouseInMoodBox = false;
    bool winGraphTooltipVisible = false;

    template <class T>
    T* Accessor(const QString& name, int index) const
    {
        if constexpr (std::is_same_v<T, fw::Timer>) {
            return mTimers.value(name.toLower()).get();
        } else if constexpr (std::is_same_v<T, fw::Thread>) {
            return mThreads.value(name.toLower()).get();
        } else {
            fw::Control* found = index == fw::NoIndex ? ControlByName(name) : ControlByNameIndex(name, index);
            return found ? fw::CheckedCast<T>(found) : nullptr;
        }
    }

private:
    friend class FormBuilder;
    void BuildStep(int step);
    QStringList mUnattached;
    QStringList mUnknownProps;
    // Timers and threads by lower-case name; they belong to the window but are no controls.
    QHash<QString, std::shared_ptr<fw::Timer>> mTimers;
    QHash<QString, std::shared_ptr<fw::Thread>> mThreads;

public:
    // ---- life cycle and menu commands (mainwindow/lifecycle) ----
    void Event_Open();
    bool Event_CancelClose(bool appQuitting);
    void Event_Close();
    void Event_Deactivate();
    bool Event_KeyDown(const QString& key);
    void Event_KeyUp(const QString& key);
    void Event_DropObject(const QString& path);
    void Event_EnableMenuItems();
    void wndInitTimer_Action();
    void ToolbarTimer_Action();
    void AddMenuHandlers();
#define LC_DECL_MENU_HANDLER(item) bool _##item##_Action();
    LC_MENU_ITEMS(LC_DECL_MENU_HANDLER)
#undef LC_DECL_MENU_HANDLER
private:
    void FitGridToPage();
    // Binds the window's own events and menu commands before the form is built.
    struct LifecycleHooks {
        explicit LifecycleHooks(SessionWindow& w);
        ~LifecycleHooks();   // a closed and deleted window no longer serves as Globals::wnd
        SessionWindowView* view;
    };
    LifecycleHooks mLifecycleHooks{*this};
    // ---- end of life cycle and menu commands ----
public:
    // ---- Graph page (mainwindow/graph) ----
    // Adds or removes the trace of one parameter code as its bvlGraphSel button says.
    void PlotData(const QList<double>& x, const QString& yLabel, const QString& title, int code);
    // Replaces everything on the graph by the edit trace of one parameter.
    void PlotData1(const QList<double>& x, const QList<double>& y, const QString& yLabel,
                   const QString& title, int type);
    void RefreshEverything();
    void SetYTickMarks();
    void MakeGraphContextMenu(fw::MenuItem& menu);
    void DoGraphContextAction(fw::MenuItem* item);
    void InitializeGraph() override;
    // Whether graph edit mode is on (bvlEditGraph reads "Done").
    bool GraphEditing() const;
    // Writes the edit trace's moved node times into the segment lengths; true when a length
    // changed. Every way out of edit mode, a new parameter chosen while editing and every
    // command that reads the session (ApplyGraphEdit) run it. The trace then stands for the
    // lengths as written, so nothing is applied twice, and the length group shows them.
    bool ApplyEditNodeTimes();
    // The segment node i of the edit trace was plotted for, while it is still in the current
    // session; null otherwise.
    std::shared_ptr<Segment> EditSegment(int i) const;
    // Whether the edit trace was plotted for the current session's segments as they are now.
    bool EditTraceCurrent() const;
    // Drops what edit mode kept of its trace when it was plotted.
    void ForgetEditTrace();
    // The parameter code (0..8) of a trace on the graph, known from the nine trace
    // properties; -1 for any other trace.
    int TraceCode(const std::shared_ptr<Trace>& trace) const;
private:
    std::shared_ptr<Trace>& TraceSlot(int code);
    int& PositionSlot(int code);
    void EnterGraphEdit(int popupRow);
    void LeaveGraphEdit(bool done);
    void GraphZoom(int step);
    void WriteYRangeFields();
    // Fits the graph to its traces and takes the fit as data range and kept view at once.
    void FitAndRecord();
    void GraphClosingSteps();
    // ---- end of Graph page ----

public:
    // ---- Home page (mainwindow/navigation) ----
    // True while Canvas7's Paint stretches an opaque picture over the whole canvas, which
    // hides the canvas's backdrop.
    bool Canvas7PaintCoversBackdrop() const;

    // ---- Wizard page (mainwindow/wizard) ----
    // Places the session-type popup beside its caption label.
    void AdjustControlPos();

    // ---- the Audio page's player (mainwindow/player) and its timers and menu (mainwindow/preview) ----
    // Adds a song read for the playlist as its last row: its name, artist, length and judged song.
    void AddPlaylistSong(const player::PlaylistSong& song);
    // The song of a row as it was judged when the row was added (its kind, format and length),
    // or null when its file held no WAV or MPEG audio then. A start plays the row's song as
    // this judgement says; the file itself is touched only off the main thread.
    std::shared_ptr<fw::Movie> RowMovie(int row) const;
    void SetRowMovie(int row, std::shared_ptr<fw::Movie> movie);
    void AudioShuffle();
    int InitSoundEqualizerBands();
    // The equalizer display: a reading of the song's band levels and meter (none on this
    // system), one redraw, and the redraw of given readings.
    QByteArray GetSoundEqualizerBandLevels(int bands);
    void UpdateEqualizer();
    void DrawEqualizer(const QByteArray& levels, int count, int left, int right);
    void MakeAudioContextMenu(fw::MenuItem& base);
    void DoAudioContextAction(const fw::MenuItem* item);
    // The player's state, for the tests and the timers.
    const QList<int>& PlayOrder() const { return ShuffleList; }
    int PlayOrderPosition() const { return ShufflePosition; }
    double PlaylistSeconds() const { return PlaylistLen; }
    double PlayedSeconds() const { return audioPlaySecs; }
    int FadeSteps() const { return audioCntr; }
    const ID3V2Reader* SelectedSongTags() const { return mp3Tags.get(); }
    // The additions of songs (Choose Folder, a drop, Open sound file) asked for and not yet added.
    int SongAdditionsPending() const { return int(songsToAdd.size()); }
private:
    // Which parts of a start run (see StartPlaylistSong in mainwindow/player).
    enum class StartKind { PlayFirstSelected, PlayArmed, PlayResume, LoopOnly, DoubleClick, Skip };
    // What the caller of a start does once the song's file has been looked at: just before the
    // song starts, once it has started, and, when given, in place of the message for a file that
    // no longer holds sound.
    struct StartSteps {
        StartSteps() = default;
        explicit StartSteps(std::function<void()> then) : started(std::move(then)) {}
        std::function<void()> before, started, noSound;
    };
    bool StartPlaylistSong(int row, StartKind kind, StartSteps steps = {});
    void PlayCheckedSong(int row, StartKind kind, std::shared_ptr<fw::Movie> movie, const StartSteps& steps);
    void DropPendingStart();
    void AdvancePlaylist(int after, int tries);
    void ArmSongEnd(double seconds);
    void ShowPlaylistTotal();
    void StopPlayerForGood();
    void InstallSeekBar();
    void SeekDragged();
    void SeekReleased();
    void MeasureSongLater(int row, const QString& path);
    // Songs are added to the playlist in the order the user asked for them: each addition's files
    // are read off the main thread, and its rows are added once it and every addition before it
    // have been read.
    void QueueSongsToAdd(std::shared_ptr<player::SongsToAdd> songs);
    void AddReadSongs();
    void AddSongsToPlaylist(const player::SongsToAdd& songs);
    void ShowSelectedSong();
    void RemoveShuffleRow(int row);
    void FinishPreview();
    // Ends the click track and the metronome, whichever plays.
    void StopClickTrack();
    std::shared_ptr<fw::Picture> equalizerBars;   // the band bars' last picture
    QString previewMessage;           // shown by ASPrevCleanUp when a preview failed
    int audioLoadedRow = -1;          // the playlist row of the song in MoviePlayer1
    int audioAdvanceRow = -1;         // the row the song-end timer started, for AudioTimer2
    int audioStartSerial = 0;         // counts the starts asked for: only the latest one plays
    bool audioStartPending = false;   // a start waits for the look at its file
    bool audioEndWhilePending = false;// the song-end timer came meanwhile, to go on if it fails
    bool audioPaused = false;         // Pause stopped the loaded song, which Play resumes
    bool audioStopForGood = false;    // the Stop event that follows does not loop
    QList<std::shared_ptr<player::SongsToAdd>> songsToAdd;   // in the order they were asked for
    bool addingSongs = false;         // AddReadSongs is adding (a box of it may be open)
};

// The factory through which the application creates the one main window.
SessionWindow* CreateSessionWindow();
