// Session files on the real main window as a user meets them: the file a later Save writes
// once the session has a file named in capitals (chosen in the save dialog, opened with Open
// ORN, beside an internal file, opened or dropped while the card is mounted), with its card
// copy; an internal session file with a line that cannot be read; and Insert Session, whose
// file reaches the window only once it is inserted.
#include "codecs/OrlFormat.h"
#include "codecs/OrnFormat.h"
#include "codecs/SegmentValues.h"
#include "framework_base/FolderItem.h"
#include "framework_base/Text.h"
#include "framework_core/Dialogs.h"
#include "framework_core/System.h"
#include "framework_ui/Listbox.h"
#include "support/UserInput.h"
#include "AppWindowFixture.h"
#include "support/MessageTexts.h"
#include "support/TestSupport.h"
#include "framework_core/Timer.h"

#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <functional>

namespace {

class SessionFiles : public AppWindowTest {
protected:
    void TearDown() override
    {
        Globals::oVolume = fw::FolderItem();
        Globals::orlOnCard = fw::FolderItem();
        fw::ClearVolumesForTesting();
        AppWindowTest::TearDown();
    }

    QString Path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    static QList<SegValues> Segments(int n)
    {
        QList<SegValues> segs;
        for (int i = 0; i < n; ++i) {
            SegValues v;
            v.SegmentTime = i == 0 ? 0 : 20;
            v.Frequency = 5 + i;
            segs << v;
        }
        return segs;
    }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray Orl(int n) { return orl::Encode(Segments(n), 20.0 * (n - 1)); }
    // The number of segments a basic session file holds; -1 when it cannot be read.
    static int SegmentsIn(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const orl::ReadResult r = orl::Decode(f.readAll());
        return r.ok ? int(r.segs.size()) : -1;
    }
    static QStringList Entries(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    bool Menu(const QStringList& path) { return userinput::Choose(*w, path); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods)
    {
        QWindow* win = w->windowHandle();
        ASSERT_TRUE(win);
        QTest::keyPress(win, key, mods);
        QTest::keyRelease(win, key, mods);
        QApplication::processEvents();
    }
    void AnswerSaveChanges()
    {
        if (Globals::Changed)
            fw::DialogScript::PushMsgBoxResult(fw::MR_No);
    }
    // A card the card watch accepts, mounted.
    QString MountCard()
    {
        const QString card = Path(QStringLiteral("ORVANE SD"));
        QDir().mkpath(card + QStringLiteral("/3 ORL"));
        Write(card + QStringLiteral("/ORVANE/OrvaneSD.id"), "OrvaneSD.id");
        fw::SetVolumesForTesting(QList<fw::TestVolume>{
            fw::TestVolume{fw::FolderItem(card), QStringLiteral("ORVANE SD"), 7948206080LL, 3204448256LL, {}}});
        Globals::oVolume = fw::FolderItem(card);
        return card;
    }
    QStringList Messages() const { return testsupport::MessageTexts(); }
    int TotalSegmentsShown() const { return w->txtTotalSeg()->Text().toInt(); }
};

TEST_F(SessionFiles, LaterSavesWriteTheFileAsItsNameIsWritten)
{
    struct Case {
        const char* how;
        bool card;
        std::function<QString()> tie;   // ties the session to a file; gives that file's path
        int segments;                   // what the session then holds
        QStringList besides;            // other files of its folder
    };
    const Case cases[] = {
        {"saved through the dialog as foo.ORL", false, [&] {
             const QString file = Path(QStringLiteral("a/foo.ORL"));
             QDir().mkpath(Path(QStringLiteral("a")));
             fw::DialogScript::PushPath(file);
             EXPECT_TRUE(Menu({"File", "Save"}));
             return file;
         }, 3},
        {"File > Open ORN on X.ORL", false, [&] {
             const QString file = Path(QStringLiteral("b/X.ORL"));
             Write(file, Orl(3));
             AnswerSaveChanges();
             fw::DialogScript::PushPath(file);
             EXPECT_TRUE(Menu({"File", "Open ORN"}));
             return file;
         }, 3},
        {"File > Open ORN on X.orn with X.ORL beside it", false, [&] {
             const QString file = Path(QStringLiteral("c/X.ORL"));
             Write(file, Orl(3));
             Write(Path(QStringLiteral("c/X.orn")), orn::CompileLines(Segments(5)).join(QString()).toUtf8());
             AnswerSaveChanges();
             fw::DialogScript::PushPath(Path(QStringLiteral("c/X.orn")));
             EXPECT_TRUE(Menu({"File", "Open ORN"}));
             return file;
         }, 3, {"X.orn"}},
        {"File > Open on Y.ORL with the card mounted", true, [&] {
             const QString file = Path(QStringLiteral("d/Y.ORL"));
             Write(file, Orl(3));
             AnswerSaveChanges();
             fw::DialogScript::PushPath(file);
             EXPECT_TRUE(Menu({"File", "Open"}));
             return file;
         }, 3},
        {"Y.Orl dropped on the window with the card mounted", true, [&] {
             const QString file = Path(QStringLiteral("e/Y.Orl"));
             Write(file, Orl(3));
             AnswerSaveChanges();
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(file)});
             EXPECT_TRUE(w->Drop(&data));
             return file;
         }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        fw::DialogScript::ClearRecords();
        const QString card = c.card ? MountCard() : QString();
        AnswerSaveChanges();
        ASSERT_TRUE(Menu({"File", "New"}));
        ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));   // 3 segments, changed
        const QString file = c.tie();
        const QString folder = QFileInfo(file).absolutePath();
        const QString name = QFileInfo(file).fileName();
        ASSERT_EQ(TotalSegmentsShown(), c.segments) << Messages().join(" | ").toStdString();
        if (c.card)
            ASSERT_FALSE(Globals::sess->SessPath().isEmpty());

        // A segment more, then Ctrl+S: the same file holds it, and no other file appears.
        ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));
        if (c.card)
            fw::DialogScript::PushDialogButton(fw::MessageDialog::Action);   // copy into "3 ORL"
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
        EXPECT_FALSE(Globals::Changed);
        EXPECT_EQ(Entries(folder), QStringList{name} + c.besides);
        EXPECT_EQ(SegmentsIn(file), c.segments + 1);

        if (c.card) {
            // The card copy has the file's own name; the next Save replaces it in place.
            EXPECT_EQ(Entries(card + QStringLiteral("/3 ORL")), QStringList{name});
            ASSERT_TRUE(Menu({"Segment Tools", "Add Segment"}));
            Key(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(Entries(folder), QStringList{name});
            EXPECT_EQ(SegmentsIn(file), c.segments + 2);
            EXPECT_EQ(Entries(card + QStringLiteral("/3 ORL")), QStringList{name});
            EXPECT_EQ(SegmentsIn(card + QStringLiteral("/3 ORL/") + name), c.segments + 2);
            QDir(card).removeRecursively();
            Globals::oVolume = fw::FolderItem();
            Globals::orlOnCard = fw::FolderItem();
            fw::ClearVolumesForTesting();
        }
    }
}

TEST_F(SessionFiles, AnInternalFileWithALineThatCannotBeReadOpensTheSegmentsBeforeIt)
{
    const QStringList header = orn::CompileLines({}).mid(0, 5);
    auto line = [](int i) { return orn::SegmentLine(Segments(6)[i]) + fw::EndOfLine(); };
    const QString bad = QStringLiteral("20;7;") + fw::EndOfLine();   // three fields of ten
    struct Case {
        const char* what;
        QString body;
        int opened;   // segments shown afterwards; 0: the file is not opened
    };
    const Case cases[] = {
        {"the fourth of five lines", line(0) + line(1) + line(2) + bad + line(4), 3},
        {"the first line", bad + line(1) + line(2), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnswerSaveChanges();
        ASSERT_TRUE(Menu({"File", "New"}));
        ASSERT_EQ(TotalSegmentsShown(), 2);
        const QString before = w->Title();
        const QString file = Path(QStringLiteral("Broken.orn"));
        Write(file, (header.join(QString()) + c.body + QStringLiteral("END")).toUtf8());
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushPath(file);
        ASSERT_TRUE(Menu({"File", "Open ORN"}));
        const QStringList m = Messages();
        ASSERT_FALSE(m.isEmpty());
        EXPECT_EQ(m.first(), QStringLiteral("Problem with session structure."));
        if (c.opened == 0) {
            EXPECT_EQ(m, (QStringList{QStringLiteral("Problem with session structure."),
                                      QStringLiteral("An error has prevented the session from opening. "
                                                     "Check the validity of the file.")}));
            EXPECT_EQ(TotalSegmentsShown(), 2);
            EXPECT_EQ(w->Title(), before);
            continue;
        }
        EXPECT_EQ(m.size(), 1) << m.join(" | ").toStdString();
        EXPECT_EQ(TotalSegmentsShown(), c.opened);
        EXPECT_EQ(w->lstParams()->ListCount(), c.opened);
        ASSERT_EQ(Globals::sess->segs.size(), size_t(c.opened));
        EXPECT_EQ(Globals::sess->segs[2]->Frequency(), 7);   // the third line's
        EXPECT_EQ(w->Title(), QStringLiteral("Orvane Basic Session Editor - Broken"));
        EXPECT_FALSE(Globals::Changed);
    }
}

// Insert Session as the user meets it: the Editor shows the segment made current (also when
// the slider stood on its number already), not the file's last one; and a file that does not
// fit into the session is refused with one message, nothing of it reaching the Editor.
TEST_F(SessionFiles, InsertSessionShowsOnlyWhatItInserted)
{
    // n segments of `length` seconds (the first 0 s) at 5, 6, 7 ... Hz; the last one as given.
    auto write = [&](const char* name, int n, double length, double lastLength, double lastFrequency) {
        QList<SegValues> segs = Segments(n);
        for (int i = 1; i < n; ++i)
            segs[i].SegmentTime = length;
        for (int i = 0; i < n; ++i)
            segs[i].Frequency = 5 + i % 40;
        segs.last().SegmentTime = lastLength;
        segs.last().Frequency = lastFrequency;
        const QString path = Path(QString::fromLatin1(name));
        Write(path, orl::Encode(segs, length * (n - 2) + lastLength));
        return path;
    };
    const QString session = write("session.orl", SegmentLimits::kMaxSegments - 6, 30, 30, 9);
    const QString three = write("three.orl", 3, 20, 5, 9.5);
    const QString more = write("more.orl", 3, 20, 20, 33);
    auto lengthShown = [&] {
        return QStringList{w->txtSegTime(0)->Text(), w->txtSegTime(1)->Text(), w->txtSegTime(2)->Text()};
    };
    auto insert = [&](const QString& file) {
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushPath(file);
        EXPECT_TRUE(Menu({"File", "Insert Session"}));
        QApplication::processEvents();
    };
    fw::Listbox& grid = *w->lstParams();
    auto clickRow = [&](int row, Qt::KeyboardModifiers mods) {
        QTest::mouseClick(grid.Widget(), Qt::LeftButton, mods, grid.CellRect(row, 3).center());
        QApplication::processEvents();
        ASSERT_TRUE(testsupport::waitUntil([&] { return w->lstSelTimer()->Mode() == fw::Timer::ModeOff; }));
    };

    AnswerSaveChanges();
    fw::DialogScript::PushPath(session);
    ASSERT_TRUE(Menu({"File", "Open"}));
    ASSERT_EQ(TotalSegmentsShown(), SegmentLimits::kMaxSegments - 6);
    ASSERT_EQ(w->TabPanel1()->Value(), 3);

    // Rows 2 and 3 selected on the Grid page, the slider on segment 3: the file goes behind
    // segment 2, and its first segment (0 s, 5 Hz), now segment 3, is current and shown.
    clickRow(1, Qt::NoModifier);
    clickRow(2, Qt::ControlModifier);
    ASSERT_EQ(grid.SelectedRows(), (QList<int>{1, 2}));
    ASSERT_EQ(w->sldSeg()->Value(), 3);
    insert(three);
    EXPECT_EQ(Messages(), QStringList{});
    ASSERT_EQ(Globals::sess->curSegNum(), 3);
    ASSERT_EQ(Globals::sess->segs[2]->Frequency(), 5);
    EXPECT_EQ(lengthShown(), (QStringList{"00", "00", "0"}));
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("5.00"));

    // Row 1 selected: three more appended at the end, and segment 2 current and shown.
    clickRow(0, Qt::NoModifier);
    ASSERT_EQ(grid.SelectedRows(), (QList<int>{0}));
    insert(three);
    EXPECT_EQ(Messages(), QStringList{});
    ASSERT_EQ(TotalSegmentsShown(), SegmentLimits::kMaxSegments);
    ASSERT_EQ(Globals::sess->curSegNum(), 2);
    EXPECT_EQ(lengthShown(), (QStringList{"00", "30", "0"}));
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("6.00"));

    // The session is full: one message, and nothing of the file reaches the Editor: the
    // length group and the Frequency field never take its values, and show segment 2 after.
    QStringList taken;
    for (fw::TextField* f : std::initializer_list<fw::TextField*>{w->txtSegTime(1), w->txtORL(1)})
        QObject::connect(f->LineEdit(), &QLineEdit::textChanged, f->LineEdit(), [&taken](const QString& t) { taken << t; });
    insert(more);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("A session can hold at most 255 segments. The 3 segments of "
                                                     "this file do not fit into the session of 255.")});
    EXPECT_FALSE(taken.contains(QStringLiteral("20")) || taken.contains(QStringLiteral("33.00")))
        << taken.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(TotalSegmentsShown(), SegmentLimits::kMaxSegments);
    EXPECT_EQ(Globals::sess->segs.size(), size_t(SegmentLimits::kMaxSegments));
    EXPECT_EQ(Globals::sess->segs.back()->Frequency(), 9.5);
    EXPECT_EQ(Globals::sess->curSegNum(), 2);
    EXPECT_EQ(lengthShown(), (QStringList{"00", "30", "0"}));
    EXPECT_EQ(w->txtORL(1)->Text(), QStringLiteral("6.00"));
    for (fw::TextField* f : std::initializer_list<fw::TextField*>{w->txtSegTime(1), w->txtORL(1)})
        QObject::disconnect(f->LineEdit(), &QLineEdit::textChanged, f->LineEdit(), nullptr);
}

// An internal session file of more lines than a session holds is not opened: one message,
// and the session stays as it was.
TEST_F(SessionFiles, AnInternalFileOfMoreSegmentsThanASessionHoldsIsNotOpened)
{
    const QStringList header = orn::CompileLines({}).mid(0, 5);
    QString body;
    for (int i = 0; i <= SegmentLimits::kMaxSegments; ++i)
        body += orn::SegmentLine(Segments(2)[i == 0 ? 0 : 1]) + fw::EndOfLine();
    const QString file = Path(QStringLiteral("Long.orn"));
    Write(file, (header.join(QString()) + body + QStringLiteral("END")).toUtf8());
    AnswerSaveChanges();
    ASSERT_TRUE(Menu({"File", "New"}));
    const QString before = w->Title();
    fw::DialogScript::ClearRecords();
    fw::DialogScript::PushPath(file);
    ASSERT_TRUE(Menu({"File", "Open ORN"}));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("A session can hold at most 255 segments. The 256 segments of "
                                                     "this file do not fit; it was not opened.")});
    EXPECT_EQ(TotalSegmentsShown(), 2);
    EXPECT_EQ(Globals::sess->segs.size(), 2u);
    EXPECT_EQ(w->Title(), before);
}

} // namespace
