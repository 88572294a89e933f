// The About window: its form and version labels, the window list, and which close clears
// Globals::wAbout.
#include "globals/Globals.h"
#include "helpwindows/About.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Canvas.h"
#include "framework_ui/GraphicsRecording.h"
#include "framework_ui/TextControls.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Each window opened through Open() is kept as a QPointer, which turns null once the window is
// deleted, so TearDown closes just the ones still there and a test may close its own windows
// first.
class AboutTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const QPointer<About>& a : opened)
            if (a)
                a->Close();
        // No event loop runs between tests, so deletions posted with deleteLater are delivered
        // here by hand. The global is cleared afterwards, so the next test starts with no window
        // named.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Globals::wAbout = nullptr;
    }
    About* Open()
    {
        About* a = About::OpenNew();
        opened << a;
        return a;
    }
    QList<QPointer<About>> opened;
};

} // namespace

TEST_F(AboutTest, ShowsTheProgramAndItsVersions)
{
    About* a = Open();
    EXPECT_TRUE(a->isVisible());
    EXPECT_EQ(a->Title(), QStringLiteral("Orvane Basic Editor"));
    EXPECT_EQ(QSize(a->Width(), a->Height()), QSize(534, 336));
    EXPECT_FALSE(a->Resizeable());
    EXPECT_EQ(a->lblWare()->Text(), QStringLiteral("Orvane Basic Editor"));
    EXPECT_EQ(a->lblIntVer()->Text(), QStringLiteral("Internal Version:"));
    EXPECT_EQ(a->lblRelVer()->Text(), QStringLiteral("1.5"));
    EXPECT_EQ(a->lblVers()->Text(), About::InternalVersion());
    EXPECT_EQ(About::InternalVersion(), QStringLiteral("1.5.0.0"));
    EXPECT_EQ(a->PushButton1()->Caption(), QStringLiteral("That's Nice!"));

    // The splash picture from the canvas's corner at its own size (the canvas cuts it off).
    fw::RecordingGraphics g(513, 233);
    a->Canvas1()->PaintInto(g);
    const QStringList pictures = g.LinesOf(QStringLiteral("DrawPicture"));
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_TRUE(pictures.first().endsWith(QStringLiteral(" 0 0"))) << pictures.first().toStdString();
}

TEST_F(AboutTest, EachCommandAddsAWindowAndAnOlderOneClosingKeepsTheNewerNamed)
{
    // It lives on the stack while the global list holds its address, so the last line of this test
    // must take it out before the function ends.
    fw::Window other;   // a window of someone else's in the list
    Globals::wndList.append(&other);
    About* first = Open();
    About* second = Open();
    EXPECT_EQ(Globals::wAbout, second);
    EXPECT_EQ(Globals::wndList.count(first), 1);
    EXPECT_EQ(Globals::wndList.count(second), 1);

    first->Close();
    EXPECT_EQ(Globals::wndList.count(first), 0);
    EXPECT_EQ(Globals::wndList.count(second), 1);
    EXPECT_EQ(Globals::wndList.count(&other), 1);
    // Closing the first window must not clear the global, because by now it names the second one.
    EXPECT_EQ(Globals::wAbout, second);

    // Here the global does name the window that closes, so the same path now ends with null. The
    // button is used instead of Close() to show that it closes the window too.
    second->PushButton1()->Push();
    EXPECT_TRUE(second->IsClosed());
    EXPECT_EQ(Globals::wAbout, nullptr);
    EXPECT_EQ(Globals::wndList.count(second), 0);
    Globals::wndList.removeAll(&other);
}
