// Song files that are no sound files, on the real main window with a session changed and not
// saved: Open sound file refuses them with its message, a song changed on disk after it was
// added is refused when its turn comes, and Choose Folder's rows of such files are refused at
// Play. The player's back end never receives one, and the session keeps its change.
#include "framework_core/Dialogs.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/MoviePlayer.h"
#include "support/BackgroundSettled.h"
#include "support/SongsAdded.h"
#include "support/AudioFixtures.h"
#include "support/UserInput.h"
#include "AppWindowFixture.h"

#include <QLineEdit>
#include <QRandomGenerator>
#include <QtEndian>

namespace {

const QString kNotSound = QStringLiteral("That's not a Movie or a sound file.");

// A back end that records what it is handed and plays nothing.
class RecordingBackend : public fw::MovieBackend {
public:
    static inline QStringList loads;
    void Load(const fw::Movie& m) override { loads << QFileInfo(m.Path).fileName(); }
    void Unload() override {}
    void Play() override {}
    void Pause() override {}
    void SetVolume(int) override {}
    double Position() const override { return 0; }
    void SetPosition(double) override {}
};

using audiofix::Le16;
using audiofix::Le32;

// A PCM or float WAV header as it stands, over `dataBytes` of sound.
QByteArray Wav(quint32 tag, quint32 channels, quint32 rate, quint32 bits, qint64 dataBytes, qint64 claimed = -1)
{
    const quint32 block = channels * bits / 8;
    QByteArray b = "WAVEfmt " + Le32(16) + Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * block)
                 + Le16(block) + Le16(bits);
    b += "data" + Le32(quint32(claimed >= 0 ? claimed : dataBytes)) + QByteArray(dataBytes, '\x10');
    return "RIFF" + Le32(quint32(b.size())) + b;
}

class BadSongFiles : public AppWindowTest {
protected:
    void SetUp() override
    {
        RecordingBackend::loads.clear();
        fw::MoviePlayer::SetBackendFactory([] { return std::make_unique<RecordingBackend>(); });
        fw::MoviePlayer::SetOutputCheck([] { return true; });
        AppWindowTest::SetUp();
    }
    void TearDown() override
    {
        LeaveWindow();
        AppWindowTest::TearDown();
        fw::MoviePlayer::SetBackendFactory(nullptr);
        fw::MoviePlayer::SetOutputCheck(nullptr);
    }
    bool Choose(const QStringList& path) { return userinput::Choose(*w, path); }
    QString Song(const char* name, const QByteArray& bytes)
    {
        const QString p = songs.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(audiofix::WriteFile(p, bytes));
        return p;
    }
    // A session opened from a file, its first frequency then typed over: changed, not saved.
    void ChangeASession()
    {
        fw::DialogScript::PushPath(WriteSessionFile("mine.orl", QList<double>{0, 20}));
        ASSERT_TRUE(Choose({"File", "Open"}));
        Key(Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(w->txtORL(1)->HasFocus());
        w->txtORL(1)->LineEdit()->selectAll();
        Key(Qt::Key_8);
        ASSERT_EQ(Globals::sess->segs[0]->Frequency(), 8);
        ASSERT_TRUE(Globals::Changed);
        ASSERT_TRUE(Choose({"View", "Audio"}));
    }
    void ExpectTheSessionKeptItsChange()
    {
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(Globals::Changed);
        EXPECT_TRUE(w->Title().endsWith(QLatin1Char('*'))) << qPrintable(w->Title());
        ASSERT_TRUE(Globals::sess);
        EXPECT_EQ(Globals::sess->segs[0]->Frequency(), 8);
    }
    fw::Listbox& List() { return *w->lstAudioPlaylist(); }
    // The message boxes shown since the records were last cleared.
    static QStringList Boxes()
    {
        QStringList texts;
        for (const fw::DialogRecord& r : fw::DialogScript::Records())
            if (r.kind == QLatin1String("MsgBox"))
                texts << r.text;
        return texts;
    }

    QTemporaryDir songs;
};

} // namespace

TEST_F(BadSongFiles, OpenSoundFileRefusesThemAndPlayRefusesASongChangedOnDisk)
{
    ChangeASession();
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    struct Case { const char* name; QByteArray bytes; };
    const Case bad[] = {
        {"wild.wav", Wav(3, 8, 0x7FFFFFFF, 32, 264 * 1024)},
        {"fast.wav", Wav(1, 2, 0xFFFFFFFF, 16, 4096)},
        {"still.wav", Wav(1, 2, 0, 16, 4096)},
        {"nobody.wav", Wav(1, 0, 44100, 16, 4096)},
        {"claims.wav", Wav(1, 2, 44100, 16, 0, 0xFFFFFFF0)},
        {"noise.mp3", noise},
        {"empty.wav", {}},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushPath(Song(c.name, c.bytes));
        userinput::Click(w->btnOpenSoundFile());
        ASSERT_TRUE(testsupport::SongsAdded(*w));
        EXPECT_EQ(Boxes(), QStringList{kNotSound});
        EXPECT_EQ(List().ListCount(), 0);
        EXPECT_FALSE(w->btnAudioPlay()->Enabled());
    }
    EXPECT_TRUE(RecordingBackend::loads.isEmpty()) << qPrintable(RecordingBackend::loads.join(", "));

    // A real song is added and loaded; then another program writes impossible values over it.
    const QString song = Song("song.wav", audiofix::WavBytes(2.0));
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushPath(song);
    userinput::Click(w->btnOpenSoundFile());
    ASSERT_TRUE(testsupport::SongsAdded(*w));
    ASSERT_EQ(List().ListCount(), 1);
    ASSERT_EQ(RecordingBackend::loads, QStringList{"song.wav"});
    ASSERT_EQ(Boxes(), QStringList{});
    Song("song.wav", Wav(3, 8, 0x7FFFFFFF, 32, 264 * 1024));
    RecordingBackend::loads.clear();
    ASSERT_TRUE(w->btnAudioPlay()->Enabled());
    userinput::Click(w->btnAudioPlay());
    ASSERT_TRUE(testsupport::BackgroundSettled());   // the start looks at its file off the main thread
    EXPECT_EQ(Boxes(), QStringList{kNotSound});
    EXPECT_TRUE(RecordingBackend::loads.isEmpty()) << qPrintable(RecordingBackend::loads.join(", "));
    EXPECT_FALSE(w->MoviePlayer1()->IsPlaying());
    ExpectTheSessionKeptItsChange();
}

TEST_F(BadSongFiles, ChooseFolderListsThemAndPlayRefusesEach)
{
    ChangeASession();
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    QRandomGenerator(11).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    const char* names[] = {"noise.mp3", "empty.wav", "wild.wav", "still.wav"};
    Song(names[0], noise);
    Song(names[1], {});
    Song(names[2], Wav(3, 8, 0x7FFFFFFF, 32, 264 * 1024));
    Song(names[3], Wav(1, 2, 0, 16, 4096));
    fw::DialogScript::PushPath(songs.path());
    userinput::Click(w->btnAudioFolder());
    ASSERT_TRUE(testsupport::SongsAdded(*w));
    ASSERT_EQ(List().ListCount(), 4);
    // Each row in its turn: selected and played, as a user tries each.
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(List().RowTag(row).toString().toStdString());
        fw::DialogScript::ClearRecords();
        List().SelectNone();
        QTest::mouseClick(List().Widget(), Qt::LeftButton, Qt::NoModifier, List().CellRect(row, 0).center());
        ASSERT_EQ(List().ListIndex(), row);
        ASSERT_TRUE(w->btnAudioPlay()->Enabled());
        userinput::Click(w->btnAudioPlay());
        EXPECT_EQ(Boxes(), QStringList{kNotSound});
        EXPECT_FALSE(w->MoviePlayer1()->IsPlaying());
    }
    EXPECT_TRUE(RecordingBackend::loads.isEmpty()) << qPrintable(RecordingBackend::loads.join(", "));
    ExpectTheSessionKeptItsChange();
}
