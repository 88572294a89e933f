// The pointer over the Audio page's player buttons while nothing plays: each is disabled, and
// the pointer the control sets on entering (the hand) shows over it all the same, and goes back
// to the arrow when the pointer leaves it. A control disabled while the pointer is on it keeps
// showing its pointer, and one enabled again shows its own.
#include "framework_ui/Buttons.h"
#include "framework_ui/Control.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "support/TestSupport.h"
#include "AppWindowFixture.h"

#include <QCursor>

namespace {

class PointerOverDisabled : public AppWindowTest {
protected:
    void TearDown() override
    {
        LeaveWindow();
        AppWindowTest::TearDown();
    }
    // The pointer shape the window shows over the widget: that of the nearest enabled widget
    // from there up that sets one (Qt shows no disabled widget's own), else the arrow.
    static Qt::CursorShape Shown(QWidget* under)
    {
        QWidget* w = under;
        while (!w->isWindow() && !w->isEnabled())
            w = w->parentWidget();
        while (!w->isWindow() && !w->testAttribute(Qt::WA_SetCursor))
            w = w->parentWidget();
        if (!w->testAttribute(Qt::WA_SetCursor) || !w->isEnabled())
            return Qt::ArrowCursor;
        return w->cursor().shape();
    }
    // The pointer moved onto the control: true once the window has told it that it is there.
    bool MoveTo(fw::Control* c)
    {
        QTest::mouseMove(c->Widget(), c->Widget()->rect().center());
        return testsupport::waitUntil([c] { return c->Widget()->underMouse(); });
    }
    bool MoveTo(QWidget* widget, QPoint at)
    {
        QTest::mouseMove(widget, at);
        return testsupport::waitUntil([widget, at] {
            QWidget* under = widget->childAt(at);
            return (under ? under : widget)->underMouse();
        });
    }
};

} // namespace

TEST_F(PointerOverDisabled, TheHandShowsOverEveryPlayerButtonWhateverItsState)
{
    w->bvlAudio()->Push();
    ASSERT_EQ(w->TabPanel1()->Value(), 5);
    QStringList written;
    navigation::SetHelpWriter([&](const QString& t) { written << t; });
    struct WriterBack {
        ~WriterBack() { navigation::SetHelpWriter({}); }
    } writerBack;
    const QList<fw::Control*> buttons = {w->btnAudioPause(), w->btnAudioStop(), w->btnPrevSong(),
                                         w->btnAudioFadeOut()};
    // A place on the page away from every control, where the arrow shows.
    QWidget* page = w->btnAudioPause()->Widget()->parentWidget();
    const QPoint away = page->mapFrom(w.get(), QPoint(2, w->height() - 2));
    for (fw::Control* b : buttons) {
        SCOPED_TRACE(b->Name().toStdString());
        ASSERT_FALSE(b->Widget()->isEnabled());
        ASSERT_TRUE(MoveTo(page, away));
        written.clear();
        ASSERT_TRUE(MoveTo(b));
        EXPECT_FALSE(written.isEmpty());
        EXPECT_EQ(Shown(b->Widget()), Qt::PointingHandCursor);
        ASSERT_TRUE(MoveTo(page, away));
        EXPECT_EQ(Shown(page->childAt(away) ? page->childAt(away) : page), Qt::ArrowCursor);
    }

    // Enabled and disabled again while the pointer stays on it: the hand all along.
    fw::Control* stop = w->btnAudioStop();
    ASSERT_TRUE(MoveTo(stop));
    stop->SetEnabled(true);
    EXPECT_EQ(Shown(stop->Widget()), Qt::PointingHandCursor);
    stop->SetEnabled(false);
    EXPECT_EQ(Shown(stop->Widget()), Qt::PointingHandCursor);
    ASSERT_TRUE(MoveTo(page, away));
    EXPECT_EQ(Shown(page), Qt::ArrowCursor);
    stop->SetEnabled(true);
    ASSERT_TRUE(MoveTo(stop));
    EXPECT_EQ(Shown(stop->Widget()), Qt::PointingHandCursor);
}
