// What the program puts into a control by itself is no undo step, on the real main window with
// the undo kit started as the program starts it: a song played on the Audio page (its clock
// moving the seek bar, Stop and a fade-out), the Wizard's range fields that follow a typed
// frequency, a label file loaded into the label window. The value the user typed before stays
// the one Edit > Undo puts back.
#include "kits/TheBigUndo.h"
#include "framework_ui/ValueControls.h"
#include "dialogs/AudacityLabel.h"
#include "kits/Graffiti.h"
#include "framework_core/Background.h"
#include "framework_core/Clipboard.h"
#include "framework_core/Shell.h"
#include "support/BackgroundSettled.h"
#include "support/SongsAdded.h"
#include "support/AudioFixtures.h"
#include "support/PulseServer.h"
#include "UndoFixture.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

class UndoWhilePlaying : public UndoEdits {
protected:
    static void SetUpTestSuite()
    {
        // The song plays on a sound server's null sink, at the real pace, as on a computer.
        sPulse = new testsupport::PulseServer({"module-null-sink sink_name=test"}, "test");
        if (sPulse->ready)
            sPulse->DrainSink("test");
        sSongs = new QTemporaryDir;
        audiofix::WriteWav(sSongs->filePath("long.wav"), 60.0, 8000);
    }
    static void TearDownTestSuite()
    {
        delete sSongs;
        delete sPulse;
    }
    void TearDown() override
    {
        if (w && w->MoviePlayer1()->GetMovie())
            Click(w->btnAudioStop());
        UndoEdits::TearDown();
    }
    // The song file dropped on the playlist, as a user drags it there from the file manager.
    void DropSong(const QString& path)
    {
        EXPECT_TRUE(userinput::DropFiles(w->lstAudioPlaylist()->Widget(), {path}));
        QApplication::processEvents();
        EXPECT_TRUE(testsupport::SongsAdded(*w));
    }
    int SeekBar() const { return int(w->GraffitiSlider1()->Value()); }

    static inline testsupport::PulseServer* sPulse = nullptr;
    static inline QTemporaryDir* sSongs = nullptr;
};

} // namespace

// The clock sets the seek bar every second, Stop puts it back to 0 and a fade-out lowers the
// volume every tenth of a second: none of that is an edit, and the frequency typed before the
// song is the step that Undo takes, once the song has played a while and after it has stopped.
TEST_F(UndoWhilePlaying, ASongPlayedLeavesTheStepsBeforeItAsTheyWere)
{
    if (!sPulse->ready)
        GTEST_SKIP() << "no sound server: " << sPulse->reason;
    TypeAFrequencyStep();
    if (HasFatalFailure())
        return;

    Click(w->bvlAudio());
    DropSong(sSongs->filePath("long.wav"));
    ASSERT_EQ(w->lstAudioPlaylist()->ListCount(), 1);
    Click(w->btnAudioPlay());
    ASSERT_TRUE(testsupport::BackgroundSettled());   // the start looks at its file off the main thread
    ASSERT_TRUE(w->MoviePlayer1()->GetMovie());
    // The clock has moved the seek bar three times, while the undo kit's timer checked the
    // controls every second meanwhile (once more here, at once).
    for (int second = 1; second <= 3; ++second) {
        ASSERT_TRUE(testsupport::waitUntil([&] { return SeekBar() >= second; }, 60000)) << second;
        fw::TheBigUndo::CheckNow();
        EXPECT_EQ(fw::TheBigUndo::UndoCount(), 1) << "at " << SeekBar() << " s";
    }
    // The fade-out lowers the volume a step every tenth of a second.
    const int volume = w->sldVolume()->Value();
    Click(w->btnAudioFadeOut());
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->sldVolume()->Value() < volume - 2; }, 60000));
    fw::TheBigUndo::CheckNow();
    EXPECT_EQ(fw::TheBigUndo::UndoCount(), 1);
    Click(w->btnAudioStop());
    ASSERT_EQ(SeekBar(), 0);
    fw::TheBigUndo::CheckNow();
    EXPECT_EQ(fw::TheBigUndo::UndoCount(), 1);

    // Back on the Editor page, Ctrl+Z puts the frequency back, and there is nothing before it.
    Click(w->bvlEditor());
    ASSERT_TRUE(MenuEnabled(QStringLiteral("Undo")));
    Undo();
    EXPECT_EQ(Freq(1), 10);
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("10.00"));
    EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
    EXPECT_EQ(Save("undone.orl").segs.value(0).Frequency, 10);
}

// The Wizard's range fields and mood slider follow a typed primary frequency a moment after
// the key release: the follow is no step of its own, and Undo takes the typed frequency back.
TEST_F(UndoEdits, TheWizardsFollowOfATypedFrequencyIsNoStepOfItsOwn)
{
    Click(w->bvlWizard());
    fw::TextField* freq = w->txtWzFreq();
    const QString before = freq->Text();
    Type(freq, {Qt::Key_2, Qt::Key_0});
    // The kit's check comes before the follow timer has fired: the typing is a step.
    fw::TheBigUndo::CheckNow();
    ASSERT_EQ(fw::TheBigUndo::UndoCount(), 1);
    ASSERT_EQ(w->txtWzFreqHi()->Text(), QString());
    ASSERT_TRUE(testsupport::waitUntil([&] { return !w->txtWzFreqHi()->Text().isEmpty(); }, 30000));
    fw::TheBigUndo::CheckNow();
    EXPECT_EQ(fw::TheBigUndo::UndoCount(), 1);

    Undo();
    EXPECT_EQ(freq->Text(), before);
    EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
}

// File > Import > Audacity Label File, Load: the file fills the raw text and the list of
// segments together, and Ctrl+Z in the main window takes neither back (the frequency typed
// before is the step it takes). What the user types into the text afterwards is a step.
TEST_F(UndoEdits, ALabelFileLoadedIsNoStepAndTheTextKeepsItsList)
{
    TypeAFrequencyStep();
    if (HasFatalFailure())
        return;

    const QString file = dir.filePath(QStringLiteral("labels.txt"));
    const QByteArray text = "5\t5\tA\n12\t12\tB\n20\t20\tC\n26\t26\tD\n";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    ASSERT_TRUE(Choose({"File", "Import", "Audacity Label File"}));
    AudacityLabel* labels = Globals::wAudacityLabel;
    ASSERT_NE(labels, nullptr);
    ASSERT_TRUE(userinput::Activate(labels));
    fw::TheBigUndo::CheckNow();   // the kit has seen the window before the user types
    // A note typed into the text before the load is a step; the load overwrites it.
    fw::TextArea* raw = labels->txtAAudacityRaw();
    auto* area = qobject_cast<QAbstractScrollArea*>(raw->Widget());
    ASSERT_TRUE(area);
    QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::NoModifier, area->viewport()->rect().center());
    ASSERT_TRUE(raw->HasFocus());
    Press(Qt::Key_X);
    ASSERT_EQ(raw->Text(), QStringLiteral("x"));
    fw::TheBigUndo::CheckNow();
    ASSERT_EQ(fw::TheBigUndo::UndoCount(), 2);
    fw::DialogScript::PushPath(file);
    Click(labels->FindControl(QStringLiteral("btnLoadAudacity")));
    ASSERT_EQ(labels->lstAudacityLabels()->ListCount(), 4);
    fw::TheBigUndo::CheckNow();

    // The main window clicked, Ctrl+Z: the frequency comes back, the label window stays (no
    // Undo puts the note back over the file's labels).
    ASSERT_TRUE(userinput::Activate(w.get()));
    Click(w->txtORL(2));
    Undo();
    EXPECT_EQ(Freq(1), 10);
    EXPECT_EQ(labels->txtAAudacityRaw()->Text(), QString::fromLatin1(text));
    EXPECT_EQ(labels->lstAudacityLabels()->ListCount(), 4);
    EXPECT_FALSE(MenuEnabled(QStringLiteral("Undo")));
    Undo();
    EXPECT_EQ(labels->txtAAudacityRaw()->Text(), QString::fromLatin1(text));

    // Typed at the end of the text, a label is a step that Undo takes back.
    ASSERT_TRUE(userinput::Activate(labels));
    QTest::mouseClick(area->viewport(), Qt::LeftButton, Qt::NoModifier, area->viewport()->rect().center());
    ASSERT_TRUE(raw->HasFocus());
    Press(Qt::Key_End, Qt::ControlModifier);
    Press(Qt::Key_9);
    ASSERT_EQ(raw->Text(), QString::fromLatin1(text) + QLatin1Char('9'));
    fw::TheBigUndo::CheckNow();
    ASSERT_TRUE(userinput::Activate(w.get()));
    Undo();
    EXPECT_EQ(raw->Text(), QString::fromLatin1(text));

    // The session made from the labels has the four rows the window shows.
    ASSERT_TRUE(userinput::Activate(labels));
    fw::DialogScript::PushMsgBoxResult(fw::MR_No);   // the typed frequency is no longer saved
    Click(labels->FindControl(QStringLiteral("btnCreateSessFromAudacity")));
    ASSERT_TRUE(Globals::sess);
    EXPECT_EQ(Globals::sess->numSegs(), 5);
    CloseOtherWindows();
}

// Edit > Set Wizard Time to Length of Music measures the chosen song with mediainfo off the main
// thread: while mediainfo takes its time the window answers and nothing has changed; when the
// length comes the command goes on as the user's own, so the length it puts into the Wizard is
// a step that Edit > Undo takes back.
TEST_F(UndoEdits, TheWizardTimeFromAMusicFileComesWhenMeasuredAndIsTheUsersStep)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString song = dir.filePath("song.wav");
    audiofix::WriteWav(song, 0.5);
    // A mediainfo that answers 150 s once the test lets it (within a bound of 30 s).
    const QString release = dir.filePath("release");
    const QString script = dir.filePath("mediainfo");
    audiofix::WriteFile(script, QStringLiteral("#!/bin/sh\nn=0\nwhile [ ! -e '%1' ] && [ $n -lt 600 ]; do "
                                               "sleep 0.05; n=$((n+1)); done\necho 150000\n")
                                    .arg(release)
                                    .toUtf8());
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    fw::SetProgramPath(QStringLiteral("mediainfo"), script);
    struct Programs {
        ~Programs() { fw::ClearProgramPaths(); }
    } programs;
    const QString before = w->txtWzSessLen()->Text();
    ASSERT_NE(before, "2.5");
    fw::TheBigUndo::CheckNow();
    const int steps = fw::TheBigUndo::UndoCount();

    fw::DialogScript::PushPath(song);
    ASSERT_TRUE(Choose({"Edit", "Set Wizard Time to Length of Music"}));
    bool fired = false;
    QTimer::singleShot(20, w.get(), [&] { fired = true; });
    ASSERT_TRUE(testsupport::waitUntil([&] { return fired; }, 10000));
    EXPECT_GE(fw::BackgroundWorkPending(), 1);
    EXPECT_EQ(w->txtWzSessLen()->Text(), before);

    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(testsupport::waitUntil([&] { return w->txtWzSessLen()->Text() == "2.5"; }, 30000));
    EXPECT_EQ(w->TabPanel1()->Value(), 1);
    EXPECT_EQ(fw::Clipboard::Text(), "150");
    fw::TheBigUndo::CheckNow();
    EXPECT_EQ(fw::TheBigUndo::UndoCount(), steps + 1);
    Undo();
    EXPECT_EQ(w->txtWzSessLen()->Text(), before);
}
