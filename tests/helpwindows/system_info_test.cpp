// The system information window's rows from fixed facts and screens, and two windows at once.
#include "helpwindows/SystemInfo.h"

#include "framework_ui/Listbox.h"
#include "support/FakeSystemFacts.h"
#include "WindowsFixture.h"

#include <cmath>

using SystemInfoTest = WindowsTest;

TEST_F(SystemInfoTest, RowsFromTheFactsAndTheScreens)
{
    // Only the fields this test depends on are set; the other rows, such as the computer name,
    // show the fake's own values.
    testsupport::FakeSystemFacts facts;
    facts.physicalRAM = 8589934592.0;
    facts.availableRAM = 1610612736.0 + 400000.0;   // 1536.38 MB
    facts.vramSize = 536870912;
    facts.userName.clear();
    facts.Install();
    // Set before the window opens, so its rows are built from these screens. Both count in the
    // number of screens, but only the first one's size gets a row.
    SystemInfo::SetScreenSource([] { return QList<QSize>{QSize(1920, 1080), QSize(1280, 1024)}; });

    SystemInfo* w = helpwin::OpenSystemInfo();
    EXPECT_EQ(Globals::wSysInfo, w);
    QStringList rows;
    for (int i = 0; i < w->ListBox1()->ListCount(); ++i)
        rows << w->ListBox1()->Cell(i, 0);
    // The available memory is 0.38 over 1536 and rounds down. The cleared user name leaves its row
    // in place with nothing after the label, so the rows below don't shift.
    EXPECT_EQ(rows, (QStringList{
                        "Total physical RAM: 8192 MegaBytes",
                        "Available physical RAM: 1536 MegaBytes",
                        "Number of screens: 2",
                        "Screen width: 1920 Screen height: 1080",
                        "User name: ",
                        "Computer name: testbox",
                        "OS Name: Test Linux 1",
                        "OS Version: 1.0 (Linux 6.1.0)",
                        "Mac Model: Test Model",
                        "Mac UUID: n/a",
                        "Mac Address: 52:54:00:12:34:56",
                        "Mac VRAM Size: 512 MegaBytes",
                        "Mac has Hardware accelerated CoreImage: false",
                    }));
    // The source is set on the class, not on the window, so it has to be taken back for later
    // tests.
    SystemInfo::SetScreenSource({});
}

TEST_F(SystemInfoTest, MegabytesAreRoundedAndNeverBroken)
{
    // One megabyte is 1048576 bytes: 600000 more is 0.57 and rounds up to 513, 400000 more is 0.38
    // and stays at 512. NaN and infinity have no whole number to show and give 0.
    const std::pair<double, const char*> cases[] = {
        {536870912.0, "512"}, {536870912.0 + 600000.0, "513"}, {536870912.0 + 400000.0, "512"},
        {0.0, "0"}, {std::nan(""), "0"}, {INFINITY, "0"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(SystemInfo::Megabytes(bytes), text) << bytes;
}

TEST_F(SystemInfoTest, EachCommandOpensAnotherWindowAtTheSamePlace)
{
    testsupport::FakeSystemFacts facts;
    facts.Install();
    SystemInfo* first = helpwin::OpenSystemInfo();
    SystemInfo* second = helpwin::OpenSystemInfo();
    EXPECT_EQ(first->pos(), second->pos());
    EXPECT_EQ(Globals::wSysInfo, second);
    first->Close();
    EXPECT_FALSE(Globals::wndList.contains(first));
    EXPECT_TRUE(Globals::wndList.contains(second));
    // Closing the first window must not clear the pointer, which already belongs to the second.
    EXPECT_EQ(Globals::wSysInfo, second);
    // Resizing keeps the list's margins.
    second->SetSize(700, 500);
    // The list gives up a fixed 40 in width and 34 in height, whatever the window's size.
    EXPECT_EQ(second->ListBox1()->Width(), 700 - 40);
    EXPECT_EQ(second->ListBox1()->Height(), 500 - 34);
    second->Close();
    EXPECT_EQ(Globals::wSysInfo, nullptr);
}
