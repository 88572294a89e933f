#pragma once
// The random session generator's settings and pure core. Session::Wizard and
// Session::WizardAppend read the Wizard page once into a WizardSettings record, plan the new
// segment list here (no window, no session state is touched) and apply the plan only when it
// is complete, so a refused or failed generation leaves the session as it was.
#include "model/Segment.h"
#include "framework_base/WholePart.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class SessionWindowView;

namespace wizard {

// The whole part of a number (fw::WholePart32): fraction dropped, NaN 0, saturated.
inline int WholePart(double v) { return fw::WholePart32(v); }

// A draw of a whole number from a to b, both included; the bounds may come in either order.
using Draw = std::function<qint64(qint64 a, qint64 b)>;
// A draw source on one fw::Random made for the call.
Draw SystemDraws();

// The Wizard page as the generator reads it. Text fields are read with the text-to-number
// conversion, so an empty field counts as 0.
struct WizardSettings {
    QString sessType = QStringLiteral("Custom");   // "Single Frequency": primaries only
    double freq = 10, freqHi = 13, freqLo = 8;      // light frequency, Hz
    int lightLikely = 10;                           // 0..10, chance of the primary frequency
    int sndType = 0;                                // 0 isochronic, 1 binaural, 2 mixed
    double sndFreq = 180, sndFreqHi = 200, sndFreqLo = 160;   // sound pitch, Hz
    int sndLikely = 10;
    bool syncLightSnd = true;
    bool lightPhase[3] = {true, false, false};      // synchronized, alternating, mixed
    bool sndPhase[3] = {true, false, false};
    bool fadeIn = true, fadeOut = true;
    bool ganzfeld = false;
    // Used by WizardAppend, which works out its own lengths.
    int timeUnits = 0;                              // 0 minutes, 1 seconds, 2 frozen
    double sessLen = 0;                             // in timeUnits
    bool vary = false;
    double segLen = 0;                              // seconds

    // The session length in seconds: minutes times 60, every other unit as it stands.
    double SessionSeconds() const { return timeUnits == 0 ? sessLen * 60 : sessLen; }
};

// Reads the Wizard page through the window face; with no window, the defaults.
WizardSettings ReadWizardSettings(const SessionWindowView* w);

// A planned session: the complete new segment list (segments built without showing
// themselves), or nothing when the session is to stay as it is (message says why; empty when
// the refusal was already reported or needs no message).
struct WizardPlan {
    std::vector<SegmentPtr> segs;
    bool ok = false;
    QString message;
};

inline const QString kAllLocked =
    QStringLiteral("Every row is locked, so there is nothing for the wizard to replace.");

// The generator: fresh (the list replaced by one new segment per length), append (new
// segments after the present ones, the old last segment taking the first length) or, with
// locked rows, kept lengths (every unlocked segment replaced by a new one of its length, the
// locked ones kept at their rows). No length list without locked rows is refused. locked are
// ascending 0-based rows; rows beyond the session are ignored. current is left unchanged.
WizardPlan PlanWizard(const WizardSettings& s, const std::optional<QList<double>>& times,
                      bool fresh, const QList<int>& locked,
                      const std::vector<SegmentPtr>& current, const Draw& draw);

// The append operation that works out its own lengths from the session length and the
// segment length, less the locked time; with locked rows the session is rebuilt from the new
// segments and the locked ones at their rows. A plan that would pass 255 segments stops
// drawing early; the caller's count check refuses it.
WizardPlan PlanWizardAppend(const WizardSettings& s, const QList<int>& locked,
                            const std::vector<SegmentPtr>& current, const Draw& draw);

} // namespace wizard
