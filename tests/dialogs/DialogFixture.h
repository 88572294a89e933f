#pragma once
// A session of five segments on the main-window double, with the document unchanged and no
// rows locked, for the segment tools dialog tests.
#include "globals/Globals.h"
#include "model/Session.h"
#include "model/SessionState.h"
#include "support/FakeSessionWindow.h"
#include "support/SessionFixture.h"

#include "framework_ui/TextControls.h"

#include <QTest>
#include <gtest/gtest.h>

// Types into a field as a user does: its window shown and active and the field focused (an
// unfocused field shows its display format, "7" as "7.00").
inline void TypeInto(fw::TextField* f, const char* keys)
{
    QWidget* top = f->Widget()->window();
    if (!top->isVisible())
        top->show();
    top->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(top));
    f->Widget()->setFocus();
    QTest::keyClicks(f->Widget(), QString::fromLatin1(keys));
}

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Globals::Changed = false;
        Globals::lstParamsChkd.clear();
        sess = testsupport::UseSession(w, {0, 10, 20, 30, 40});
        for (size_t i = 0; i < sess->segs.size(); ++i) {
            sess->segs[i]->SetBrightness(50);
            sess->segs[i]->SetVolume(60);
            sess->segs[i]->SetFrequency(10);
        }
        sess->isDefault = true;
        w.calls.clear();
    }
    void TearDown() override
    {
        Globals::sess.reset();
        Globals::lstParamsChkd.clear();
        Globals::Changed = false;
    }
    void ShowPage(int page) { w.SetControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"), page); }
    void ShowLocks(bool on) { w.SetControlProperty(QStringLiteral("chkLocks"), -1, QStringLiteral("Value"), on); }
    int GridFills() const { return int(w.calls.count(QStringLiteral("GridViewFill"))); }
    QList<SegmentPtr> All() const { return QList<SegmentPtr>(sess->segs.begin(), sess->segs.end()); }
    QList<double> Brightness() const
    {
        QList<double> out;
        for (const auto& s : sess->segs)
            out << s->Brightness();
        return out;
    }

    FakeSessionWindow w;
    FakeSessionWindow::Scope scope{w};
    std::shared_ptr<Session> sess;
};
