// A button that has the keyboard focus is drawn with it, as the platform's buttons are: in a
// segment tools dialog reached with Tab from its value field, and on the notice that a save
// ends with, whose OK is given the focus when it opens. What the user sees is read from the
// drawn buttons: a button with the focus is drawn with a ring around its face, in pixels plainly
// changed from the same button without it.
#include "help/SavedNotice.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"
#include "AppWindowFixture.h"

#include <QImage>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

namespace {

class FocusShown : public AppWindowTest {
protected:
    void TearDown() override
    {
        CloseOtherWindows();
        AppWindowTest::TearDown();
    }
    static QImage Drawn(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // How plainly the focus shows: the pixels that the focus changes by more than a shade (a
    // darker edge is not enough to see from a chair's distance; a ring in the highlight is).
    static int PlainlyChanged(const QImage& focused, const QImage& plain)
    {
        if (focused.size() != plain.size())
            return -1;
        int changed = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x) {
                const QRgb a = focused.pixel(x, y);
                const QRgb b = plain.pixel(x, y);
                const int delta = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                            std::abs(qBlue(a) - qBlue(b))});
                if (delta > 64)
                    ++changed;
            }
        return changed;
    }
    // A ring two pixels wide around the face: twice as many plainly changed pixels as the face's
    // edge has, less its corners (the platform style's darker edge alone changes about half).
    static int Ring(const QWidget* w) { return 4 * (w->width() + w->height()) - 40; }
    static fw::Control* Focused(const fw::Window& win)
    {
        QWidget* f = QApplication::focusWidget();
        for (fw::Control* c : win.Controls())
            if (f && (c->Widget() == f || c->Widget()->isAncestorOf(f)))
                return c;
        return nullptr;
    }
};

} // namespace

TEST_F(FocusShown, TabOntoADialogsButtonsDrawsEachWithTheFocus)
{
    for (int i = 0; i < 2; ++i)
        userinput::Click(w->btnAddSeg());
    ASSERT_EQ(Globals::sess->numSegs(), 4);
    bool seen = false;
    fw::DialogScript::PushModal([&](QObject* window) {
        auto* d = dynamic_cast<fw::Window*>(window);
        ASSERT_NE(d, nullptr);
        seen = true;
        ASSERT_TRUE(userinput::Activate(d));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
        QList<fw::Control*> buttons;
        for (int tab = 0; tab < 2; ++tab) {
            Press(Qt::Key_Tab);
            fw::Control* b = Focused(*d);
            ASSERT_NE(b, nullptr);
            ASSERT_TRUE(dynamic_cast<fw::PushButton*>(b)) << b->Name().toStdString();
            buttons << b;
        }
        ASSERT_NE(buttons[0], buttons[1]);
        // Each button drawn with the focus, and again once the focus is back in the field.
        const QImage secondFocused = Drawn(buttons[1]->Widget());
        Press(Qt::Key_Backtab);
        ASSERT_TRUE(buttons[0]->HasFocus());
        const QImage firstFocused = Drawn(buttons[0]->Widget());
        const QImage secondPlain = Drawn(buttons[1]->Widget());
        Press(Qt::Key_Backtab);
        ASSERT_FALSE(buttons[0]->HasFocus());
        const QImage firstPlain = Drawn(buttons[0]->Widget());
        EXPECT_GE(PlainlyChanged(firstFocused, firstPlain), Ring(buttons[0]->Widget())) << buttons[0]->Name().toStdString();
        EXPECT_GE(PlainlyChanged(secondFocused, secondPlain), Ring(buttons[1]->Widget())) << buttons[1]->Name().toStdString();
        d->Close();
    });
    ASSERT_TRUE(userinput::Choose(*w, {QStringLiteral("Segment Tools"), QStringLiteral("Set All to Frequency Value")}));
    EXPECT_TRUE(seen);
}

// The notice opens with the focus on its OK (Space or Return closes it), and shows it there.
TEST_F(FocusShown, TheSavedNoticeOpensWithItsOKDrawnWithTheFocus)
{
    fw::DialogScript::End();   // the notice is shown as the user meets it
    QImage focused;
    QImage plain;
    int ring = 0;
    bool closed = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* notice = qobject_cast<SaveDialog*>(QApplication::activeWindow());
        if (!notice || !notice->BevelButton1()->HasFocus())
            return;
        look.stop();
        QWidget* ok = notice->BevelButton1()->Widget();
        ring = Ring(ok);
        focused = Drawn(ok);
        ok->clearFocus();
        plain = Drawn(ok);
        ok->setFocus();
        Press(Qt::Key_Space);
        closed = notice->IsClosed();
    });
    look.start();
    SaveDialog::Shared().ShowModalWithin();
    fw::DialogScript::Begin();
    ASSERT_FALSE(focused.isNull());
    EXPECT_TRUE(closed);
    EXPECT_GE(PlainlyChanged(focused, plain), ring);
}
