#pragma once
// A list of sessions with their summed play time; the card browser totals the play length of
// the card's session files with one.
#include "model/Session.h"

#include <QList>
#include <memory>

class Archive {
public:
    explicit Archive(bool unused = true) { Q_UNUSED(unused); }

    // A session to load a card file into: it never writes the main window and never changes
    // the current session's current segment number.
    static std::shared_ptr<Session> NewSession() { return Session::NewDetached(); }

    void AppendSess(const std::shared_ptr<Session>& s) { aSess.append(s); }
    void RemoveSess(int index) { Q_UNUSED(index); }
    void InsertSess(const std::shared_ptr<Session>& s, int index) { Q_UNUSED(s); Q_UNUSED(index); }
    // Sums the whole-second totals of the sessions, afresh on every call.
    void CalcTotalTime();

    QList<std::shared_ptr<Session>> aSess;
    double TotalTime = 0;
};
