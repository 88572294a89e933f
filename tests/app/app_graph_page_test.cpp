// View > Graph on the real main window: one replot per opening, and graph edit mode kept.
#include "app/App.h"
#include "mainwindow/GraphGridFixture.h"
#include "support/TestSupport.h"

namespace {

class ViewGraph : public GraphGridTest {
protected:
    void Open()
    {
        ASSERT_TRUE(App::Instance()._navGraph_Action());
        ASSERT_TRUE(testsupport::waitUntil([&] { return w().tmrDUT()->Mode() == fw::Timer::ModeOff; }, 30000));
    }
};

TEST_F(ViewGraph, EachOpeningReplotsOnceAndEditModeStays)
{
    UseSession(Times({0, 30, 30}));
    Open();
    ASSERT_EQ(w().mGraph->TraceCount(), 1);
    EXPECT_EQ(w().mGraph->Trace(0)->DisplayName, QStringLiteral("Frequency"));
    Open();
    EXPECT_EQ(w().mGraph->TraceCount(), 1);   // cleared before the replot, not drawn twice
    EXPECT_EQ(w().TabPanel1()->Value(), 4);

    // In edit mode the edit trace is shown again: no Frequency trace under "Done".
    FormEvent e;
    w().bvlEditGraph_Action(w().bvlEditGraph(), e);
    ASSERT_TRUE(w().GraphEditing());
    Open();
    ASSERT_EQ(w().mGraph->TraceCount(), 1);
    EXPECT_TRUE(w().mGraph->Trace(0)->MarkerSolid);
    EXPECT_FALSE(w().bvlGraphSel(8)->Value());
    w().bvlEditGraph_Action(w().bvlEditGraph(), e);
}

} // namespace
