#include "platform/framework/ui/ScreenPlace.h"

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

} // namespace
