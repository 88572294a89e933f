#include "framework_ui/ScreenPlace.h"

#include <gtest/gtest.h>

namespace {

TEST(ScreenPlace, StoredPlacesAreKeptOrBroughtBackOntoAScreen)
{
    const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QSize def(400, 300);
    struct Case {
        QRect stored;
        QRect expected;
    } cases[] = {
        {QRect(100, 100, 500, 400), QRect(100, 100, 500, 400)},      // on the primary screen
        {QRect(2000, 50, 500, 400), QRect(2000, 50, 500, 400)},      // on the second screen
        {QRect(100, 100, 10, 400), QRect(100, 100, 400, 300)},       // too narrow: default size
        {QRect(100, 100, 0, 0), QRect(100, 100, 400, 300)},          // never stored
        {QRect(5000, 5000, 500, 400), QRect(710, 340, 500, 400)},    // off every screen
        {QRect(-600, 100, 500, 400), QRect(710, 340, 500, 400)},     // left of everything
        {QRect(100, -300, 500, 400), QRect(710, 340, 500, 400)},     // title bar above the top
        {QRect(5000, 5000, 3000, 2000), QRect(0, 0, 1920, 1080)},    // larger than the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::PlaceOnScreen(c.stored, def, QSize(64, 64), two), c.expected) << c.stored.x() << "," << c.stored.y();
}

TEST(ScreenPlace, FirstShowsLieWhollyOnOneScreen)
{
    const QList<QRect> two{QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
    struct Case {
        QRect frame;
        QRect expected;
    } cases[] = {
        {QRect(100, 100, 600, 400), QRect(100, 100, 600, 400)},      // on the screen: kept
        {QRect(1200, 800, 600, 400), QRect(1000, 600, 600, 400)},    // past the bottom right corner
        {QRect(1500, 100, 600, 400), QRect(1600, 100, 600, 400)},    // mostly on the second screen
        {QRect(1100, 100, 600, 400), QRect(1000, 100, 600, 400)},    // mostly on the first
        {QRect(-300, -5, 600, 400), QRect(0, 0, 600, 400)},          // partly off the top left
        {QRect(100, -300, 600, 400), QRect(500, 300, 600, 400)},     // title bar off: centred
        {QRect(5000, 5000, 600, 400), QRect(500, 300, 600, 400)},    // off every screen
        {QRect(200, 100, 1800, 1200), QRect(200, 100, 1800, 1200)},  // larger: it stays
        {QRect(200, 700, 1800, 400), QRect(200, 600, 1800, 400)},    // wider only: moved up
    };
    for (const Case& c : cases)
        EXPECT_EQ(fw::WhollyOnScreen(c.frame, two), c.expected) << c.frame.x() << "," << c.frame.y();
}

} // namespace
