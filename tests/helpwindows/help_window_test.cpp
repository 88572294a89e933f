// The context help window: its place and size kept in the preferences, and the help texts of
// every window following the help window that is open.
#include "helpwindows/HelpWindow.h"

#include "controls/CardTrees.h"
#include "dialogs/SegmentToolDialog.h"
#include "helpwindows/HelpWindows.h"
#include "mainwindow/navigation/NavigationTexts.h"
#include "mainwindow/navigation/WindowOpeners.h"
#include "framework_ui/TextControls.h"
#include "WindowsFixture.h"

#include <QGuiApplication>
#include <QScreen>

using HelpWindowTest = WindowsTest;

namespace {
QRect Place(const fw::Window* w) { return QRect(w->Left(), w->Top(), w->Width(), w->Height()); }
} // namespace

// Help texts arrive through three separate functions, in navigation, cardseams and segtools, and
// the one open window has to receive all of them. Each write replaces the text before it.
TEST_F(HelpWindowTest, FirstOpeningIsCentredAndHelpTextsReachItUntilItCloses)
{
    EXPECT_FALSE(navigation::HelpWindowOpen());
    HelpWindow* w = helpwin::OpenHelpFromMenu(QString());
    EXPECT_EQ(Globals::wHelp, w);
    EXPECT_EQ(w->txtHelp()->Text(), HelpWindow::FirstText());
    EXPECT_TRUE(Globals::wndList.contains(w));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The half size is subtracted before the cast drops the fraction, which matters for the odd
    // height: on a screen 800 high, 400 - 224.5 = 175.5 gives a top of 175, not 176.
    EXPECT_EQ(Place(w), QRect(int(screen.width() / 2.0 - 392 / 2.0), int(screen.height() / 2.0 - 449 / 2.0), 392, 449));

    navigation::WriteHelp(QStringLiteral("from the main window"));
    EXPECT_EQ(w->txtHelp()->Text(), "from the main window");
    cardseams::WriteHelp(QStringLiteral("from the card browser"));
    EXPECT_EQ(w->txtHelp()->Text(), "from the card browser");
    segtools::WriteHelp(QStringLiteral("from a segment tools dialog"));
    EXPECT_EQ(w->txtHelp()->Text(), "from a segment tools dialog");

    // Closing writes the preferences file at once and stops the writers.
    w->Close();
    EXPECT_EQ(Globals::wHelp, nullptr);
    EXPECT_FALSE(Globals::wndList.contains(w));
    EXPECT_FALSE(navigation::HelpWindowOpen());
    segtools::WriteHelp(QStringLiteral("after the close"));   // goes nowhere
    const QString file = PrefFile();
    // Top and left depend on the size of the screen, so only their keys are looked for; width and
    // height are checked with their default values.
    for (const char* key : {"Help Window Top=", "Help Window Left=", "Help Window Width=392", "Help Window Height=449"})
        EXPECT_TRUE(file.contains(QString::fromLatin1(key))) << key;
}

TEST_F(HelpWindowTest, StoredPlacesRoundTripAndBadOnesTakeTheDefault)
{
    HelpWindow* w = helpwin::OpenHelpFromMenu(QString());
    w->SetSize(420, 300);
    w->move(60, 70);
    w->Close();
    // The first window's Close stored its place, so this opening has to read back 60, 70, 420 and
    // 300 instead of centring.
    HelpWindow* again = helpwin::OpenHelpFromMenu(QString());
    EXPECT_EQ(Place(again), QRect(60, 70, 420, 300));
    again->Close();

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int defLeft = int(screen.width() / 2.0 - 196), defTop = int(screen.height() / 2.0 - 224.5);
    struct Case {
        const char *top, *left, *width, *height;
        QRect expected;
    };
    // The strings run top, left, width, height, but QRect takes left first, so "70", "60" becomes
    // QRect(60, 70). A value that can't be used as a number is replaced alone: 1e400 is beyond a
    // double, so the height becomes 449 while the width stays 420. A width of 20 is a number but
    // too small, and then the good height of 300 is dropped with it.
    const Case cases[] = {
        {"70", "60", "420", "300", QRect(60, 70, 420, 300)},
        {"high", "60", "420", "300", QRect(60, defTop, 420, 300)},     // not a number: the default
        {"70", "", "420", "300", QRect(defLeft, 70, 420, 300)},
        {"70", "60", "20", "300", QRect(60, 70, 392, 449)},            // too small: the default size
        {"70", "60", "420", "1e400", QRect(60, 70, 420, 449)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.top, c.left, c.width, c.height).toStdString());
        // Closing a help window writes its place, so all four keys are stored afresh before each
        // opening.
        Store({{"Help Window Top", c.top}, {"Help Window Left", c.left},
               {"Help Window Width", c.width}, {"Help Window Height", c.height}});
        HelpWindow* h = helpwin::OpenHelpFromMenu(QString());
        EXPECT_EQ(Place(h), c.expected);
        h->Close();
    }
    // A place off every screen comes back onto the main screen, whole.
    Store({{"Help Window Top", "40000"}, {"Help Window Left", "-40000"},
           {"Help Window Width", "400"}, {"Help Window Height", "300"}});
    HelpWindow* h = helpwin::OpenHelpFromMenu(QString());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(Place(h)));
    // Only the position is corrected; the stored size is usable and survives.
    EXPECT_EQ(h->Width(), 400);
}

TEST_F(HelpWindowTest, ClosingAnOlderHelpWindowLeavesTheNewerOneInCharge)
{
    HelpWindow* older = helpwin::OpenHelpFromMenu(QString());
    HelpWindow* newer = helpwin::OpenHelpFromMenu(QString());
    EXPECT_EQ(Globals::wHelp, newer);
    // Closing may clear Globals::wHelp only while it points at the closing window. Clearing it
    // regardless would cut the newer window off from the help texts.
    older->Close();
    EXPECT_EQ(Globals::wHelp, newer);
    navigation::WriteHelp(QStringLiteral("still followed"));
    EXPECT_EQ(newer->txtHelp()->Text(), "still followed");
    newer->Close();
    EXPECT_EQ(Globals::wHelp, nullptr);
    EXPECT_FALSE(navigation::HelpWindowOpen());
}

TEST_F(HelpWindowTest, TheHelpIconOpensAndClosesTheWindow)
{
    helpwin::InstallOpeners();
    // The same function is called twice and works as a toggle: with no help window it opens one,
    // with one open it closes it.
    const auto& icon = navigation::Openers().contextHelp;
    ASSERT_TRUE(icon);
    icon();
    ASSERT_NE(Globals::wHelp, nullptr);
    // Without a main window there is no page, so the first text stays.
    EXPECT_EQ(Globals::wHelp->txtHelp()->Text(), HelpWindow::FirstText());
    icon();
    EXPECT_EQ(Globals::wHelp, nullptr);
    EXPECT_TRUE(Messages().isEmpty());
}
