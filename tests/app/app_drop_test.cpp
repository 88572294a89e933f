// Session files dropped on the real main window: a plain drop opens the file, a drop with Alt
// held inserts it into the current session, and so does one with Shift held, since window
// managers often take Alt with the pointer. The drop is taken as a copy: a file manager that
// offered a move (its Shift drag) keeps its file.
#include "AppWindowFixture.h"

#include "codecs/OrlFormat.h"
#include "codecs/SegmentValues.h"
#include "framework_core/Dialogs.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace {

class AppDrops : public AppWindowTest {
protected:
    // A basic session file of these lengths, every frequency the same.
    QString SessionFile(const char* name, const QList<double>& lengths, double frequency)
    {
        QList<SegValues> segs;
        for (double length : lengths) {
            SegValues v;
            v.SegmentTime = length;
            v.Frequency = frequency;
            segs << v;
        }
        return WriteSessionFile(name, segs);
    }
    // What the window answered to the last drag over it, before the drop.
    Qt::DropAction dragged = Qt::IgnoreAction;
    // Drags the file over the window and drops it there with these keys held; the drop action
    // the window answered.
    Qt::DropAction Drop(const QString& path, Qt::KeyboardModifiers held)
    {
        // The platform hands the keys held at a drop to the program as the keys held now; an
        // event sent by hand does not, so they are held through the framework.
        fw::Keyboard::Reset();
        fw::Keyboard::SetAltKey(held & Qt::AltModifier);
        fw::Keyboard::SetShiftKey(held & Qt::ShiftModifier);
        if (Globals::Changed)
            fw::DialogScript::PushMsgBoxResult(fw::MR_No);   // "Save Changes?" before an open
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(w->width() / 2, w->height() / 2);
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, held);
        QApplication::sendEvent(w.get(), &enter);
        QDragMoveEvent move(at, offered, &data, Qt::LeftButton, held);
        QApplication::sendEvent(w.get(), &move);
        dragged = move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
        QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, held);
        QApplication::sendEvent(w.get(), &drop);
        QApplication::processEvents();
        fw::Keyboard::Reset();
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }
    QList<double> Frequencies() const
    {
        QList<double> out;
        for (const SegmentPtr& s : Globals::sess->segs)
            out << s->Frequency();
        return out;
    }
};

TEST_F(AppDrops, AltOrShiftInsertsTheDroppedFileAndTheDropIsACopy)
{
    const QString base = SessionFile("base.orl", {0, 20, 30}, 4);
    const QString more = SessionFile("more.orl", {0, 15}, 9);
    struct Case {
        const char* held;
        Qt::KeyboardModifiers keys;
        QList<double> frequencies;
    };
    const Case cases[] = {
        {"nothing", Qt::NoModifier, {9, 9}},   // opened in place of the session
        {"Alt", Qt::AltModifier, {4, 4, 4, 9, 9}},
        {"Shift", Qt::ShiftModifier, {4, 4, 4, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        ASSERT_EQ(Drop(base, Qt::NoModifier), Qt::CopyAction);
        ASSERT_EQ(Frequencies(), (QList<double>{4, 4, 4}));
        EXPECT_EQ(Drop(more, c.keys), Qt::CopyAction);
        // The source reads the action from each move over the window too, not only the drop.
        EXPECT_EQ(dragged, Qt::CopyAction);
        EXPECT_EQ(Frequencies(), c.frequencies);
        EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
        EXPECT_TRUE(QFile::exists(more));
    }
}

} // namespace
