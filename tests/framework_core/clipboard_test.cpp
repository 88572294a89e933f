/*
 * Text put on the clipboard is read back unchanged and reported as available.
 */
#include "framework_core/Clipboard.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(Clipboard, TextRoundTrip)
{
    Clipboard::SetText("Full Segment,30,10.5");
    EXPECT_EQ(Clipboard::Text(), "Full Segment,30,10.5");
    EXPECT_TRUE(Clipboard::TextAvailable());
}
