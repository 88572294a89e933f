/*
 * Gives model tests a current session and a fake window to show it in, both reached through
 * Globals. SetUp installs a default session; a test can work on that or replace it with useTimes,
 * which also brings the window's slider and grid into line. Afterwards times and freqs read the
 * segments back in order, and expectCounters compares the window and the segment links with the
 * session. Because this state is global, TearDown has to clear it for the next test.
 */
#pragma once
// A current session shown in a headless main window, with every message box recorded.
#include "model/SessionState.h"
#include "model/Session.h"
#include "framework_base/DialogScript.h"
#include "framework_base/Exceptions.h"
#include "support/FakeSessionWindow.h"
#include "support/MessageTexts.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

class ModelTest : public ::testing::Test {
protected:
    // Dialog scripting starts first and its old records are dropped, so messages belong to this
    // test. The window is published before the session is built, so it is already there for
    // anything construction shows.
    void SetUp() override
    {
        fw::DialogScript::Begin();
        fw::DialogScript::ClearRecords();
        Globals::wnd = &w;
        Globals::lstParamsChkd.clear();
        Globals::Changed = false;
        Globals::sess = std::make_shared<Session>(true);
    }
    // The window is a member of the fixture, so Globals::wnd must be cleared before the fixture is
    // destroyed or it would dangle.
    void TearDown() override
    {
        Globals::sess.reset();
        Globals::wnd = nullptr;
        Globals::lstParamsChkd.clear();
        Globals::Changed = false;
        fw::DialogScript::End();
    }

    Session& sess() { return *Globals::sess; }

    // Replaces the current session with one whose segments have these times; segment k gets
    // frequency k + 1 so that tests can tell the segments apart.
    Session& useTimes(std::initializer_list<double> times) { return useTimes(QList<double>(times)); }
    // Times of 5, 10 and 15 give frequencies 1, 2 and 3. The session is counted and numbered
    // before it becomes current. Pass at least one time, since segment 1 is then made current.
    Session& useTimes(const QList<double>& times)
    {
        auto s = std::make_shared<Session>(false);
        int k = 0;
        for (double t : times) {
            SegmentPtr seg = s->MakeSegment(false);
            seg->SetSegmentTime(t);
            seg->SetFrequency(k + 1);
            s->segs.push_back(seg);
            ++k;
        }
        s->SetNumSegs(int(s->segs.size()));
        s->NumberSegments();
        Globals::sess = s;
        s->SetCurSegNum(1);
        s->SetSessVals();
        s->CalcTotalTime(false);
        // The maximum is set before the value, so that 1 lies within the slider's range.
        w.SetControlProperty("sldSeg", -1, "Maximum", s->numSegs());
        w.SetControlProperty("sldSeg", -1, "Value", 1);
        w.GridAddSessRows();
        w.GridViewFill();
        return *s;
    }

    QList<double> times() const
    {
        QList<double> t;
        for (const SegmentPtr& s : Globals::sess->segs)
            t << s->SegmentTime();
        return t;
    }
    QList<double> freqs() const
    {
        QList<double> f;
        for (const SegmentPtr& s : Globals::sess->segs)
            f << s->Frequency();
        return f;
    }

    QStringList messages() const { return testsupport::MessageTexts(); }

    // The counters of the segment tools agree with the session.
    void expectCounters()
    {
        EXPECT_EQ(sess().numSegs(), int(sess().segs.size()));
        EXPECT_EQ(w.Text("txtTotalSeg"), QString::number(sess().numSegs()));
        EXPECT_EQ(w.Text("txtCurSeg"), QString::number(sess().curSegNum()));
        EXPECT_EQ(w.sliderMaximum(), sess().numSegs());
        EXPECT_EQ(w.sliderValue(), sess().curSegNum());
        ASSERT_TRUE(sess().curSeg());
        // The current number counts from 1 but the vector and SegmentNumber() count from 0, so
        // current segment 1 is segs[0].
        EXPECT_EQ(sess().curSeg(), sess().segs[size_t(sess().curSegNum() - 1)]);
        for (size_t i = 0; i < sess().segs.size(); ++i) {
            EXPECT_EQ(sess().segs[i]->SegmentNumber(), int(i));
            // The last segment has no successor in the vector, so its link is not checked.
            if (i + 1 < sess().segs.size()) {
                EXPECT_EQ(sess().segs[i]->NextSeg(), sess().segs[i + 1]);
            }
        }
        EXPECT_EQ(sess().SessVals.size(), int(sess().segs.size()));
    }

    FakeSessionWindow w;
};

// Builds the expected list for comparison with times() or freqs(); a bare braced list cannot be an
// argument of EXPECT_EQ.
inline QList<double> L(std::initializer_list<double> v) { return QList<double>(v); }
