#pragma once
// Small sessions for the tests that run against the main-window double.
#include "globals/Globals.h"
#include "model/Session.h"
#include "support/FakeSessionWindow.h"

#include <QList>
#include <QString>
#include <memory>

namespace testsupport {

// Makes a session of one segment per entry of times (segment times in seconds, in order)
// the current session, numbered from the start with the first segment current, and has the
// window double show it: one grid row per segment, the segment slider up to the last
// segment and on the first. Returns the session for further shaping; its total time and
// row values (SessVals) are not worked out again.
inline std::shared_ptr<Session> UseSession(FakeSessionWindow& w, const QList<double>& times)
{
    auto s = std::make_shared<Session>(true);
    s->segs.clear();
    for (double t : times) {
        SegmentPtr seg = s->MakeSegment(false);
        seg->SetSegmentTime(t);
        s->segs.push_back(seg);
    }
    s->SetNumSegs(int(times.size()));
    s->NumberSegments();
    s->SetCurSegNum(1);
    Globals::sess = s;
    w.FillGridFromSession();
    w.SetControlProperty(QStringLiteral("sldSeg"), -1, QStringLiteral("Maximum"), int(times.size()));
    w.SetControlProperty(QStringLiteral("sldSeg"), -1, QStringLiteral("Value"), 1);
    return s;
}

} // namespace testsupport
