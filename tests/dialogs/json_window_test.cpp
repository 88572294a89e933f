// The JSON export window under the offscreen platform.
#include "formats/FlowFixture.h"

#include "dialogs/JSONExport.h"
#include "framework_ui/TextControls.h"

#include <QClipboard>
#include <QGuiApplication>

// Opens the export window on the current session, checks its two text boxes, copies each to the
// clipboard and closes it. Globals must list the window while it is open and drop it on closing.
TEST_F(FlowTest, JsonWindowShowsTheSessionAndCopiesItsTexts)
{
    // Written with one decimal, so 7.83 shows as 7.8.
    Globals::sess->segs.back()->SetFrequency(7.83);
    auto* w = JSONExport::OpenForCurrentSession();
    ASSERT_EQ(Globals::wJSONExport, w);
    EXPECT_TRUE(Globals::wndList.contains(w));
    EXPECT_EQ(w->txtJSessVals()->Text(), R"(["10","7.8"])");
    EXPECT_EQ(w->txtJTimeVals()->Text(), "0,30");
    // The copy takes what the box holds, edits included.
    w->txtJTimeVals()->SetText("edited");
    w->btnJTimeValsClip_Action();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "edited");
    w->btnJSessValClip_Action();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), R"(["10","7.8"])");
    w->Close();
    EXPECT_EQ(Globals::wJSONExport, nullptr);
    EXPECT_FALSE(Globals::wndList.contains(w));
}
