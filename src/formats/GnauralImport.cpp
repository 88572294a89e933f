// Importing a Gnaural schedule into the current session.
#include "formats/SessionFiles.h"

#include "formats/FileFlows.h"
#include "shell/FileTypes.h"
#include "formats/GnauralChooser.h"
#include "codecs/GnauralSchedule.h"
#include "formats/SessionValues.h"

#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Text.h"
#include "framework_base/FolderItem.h"

#include <QFileInfo>
#include <cmath>

namespace {

const QString kNoEntries = QStringLiteral("Could not locate entries to import");

// Segments the entries make once long ones are split at the segment limit and empty ones
// dropped, with the copy of the first entry in front.
qint64 SegmentsAfterSplit(const QList<SegValues>& segs)
{
    qint64 n = 1;
    for (const SegValues& s : segs) {
        if (s.SegmentTime == 0) continue;
        // A time that alone needs more pieces than a session holds is not counted further,
        // so that a huge one cannot overflow the count.
        if (s.SegmentTime > SegmentLimits::kMaxTime * SegmentLimits::kMaxSegments)
            return SegmentLimits::kMaxSegments + 1;
        n += qint64(std::ceil(s.SegmentTime / SegmentLimits::kMaxTime));
        if (n > SegmentLimits::kMaxSegments) break;
    }
    return n;
}

} // namespace

namespace sessionfiles {

void ImportGnaural(Session& session)
{
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Importing GNaural");
    o.prompt = QStringLiteral("Open a GNaural Schedule.");
    o.initialFolder = !Globals::LastDirectory.IsNull() ? Globals::LastDirectory.AbsolutePath() : QString();
    o.filters = {FileTypes1::Gnaural().DialogFilter()};
    const QString path = fw::GetOpenFile(o);
    if (path.isEmpty())
        return;

    QByteArray content;
    QString error;
    if (!Globals::ReadRegularFile(path, &content, &error)) {
        fw::MsgBox(error.isEmpty()
                       ? QStringLiteral("The selected file is not a valid GNaural schedule.")
                       : error);
        return;
    }
    const Reading<gnaural::Schedule> read = gnaural::Parse(QString::fromUtf8(content));
    if (!read.ok()) {
        fw::MsgBox(QStringLiteral("Could not load file. Check for corruption."));
        return;
    }
    const gnaural::Schedule& schedule = read.value();

    int chosen = 0;
    if (schedule.voices.size() >= 2) {
        QStringList labels;
        for (const auto& v : schedule.voices) labels << v.label;
        chosen = ChooseGnauralVoice(labels);
        // The dialog was cancelled: nothing is imported and nothing is said.
        if (chosen < 0)
            return;
    }
    if (chosen >= schedule.voices.size()) {
        fw::MsgBox(kNoEntries);
        return;
    }
    const Reading<gnaural::Conversion> converted = gnaural::ToSegments(schedule.voices[chosen]);
    if (!converted.ok()) {
        fw::MsgBox(converted.error());
        return;
    }
    const gnaural::Conversion& conv = converted.value();
    if (conv.segs.isEmpty()) {
        fw::MsgBox(kNoEntries);
        return;
    }
    if (SegmentsAfterSplit(conv.segs) > SegmentLimits::kMaxSegments) {
        fw::MsgBox(QStringLiteral("A session can hold at most %1 segments; the chosen voice "
                                  "would need more. Nothing was imported.").arg(SegmentLimits::kMaxSegments));
        return;
    }
    // The schedule replaces the session: ask before its changes are lost.
    if (!Globals::AskSaveChanges())
        return;
    // Graph edit mode ends on the session it was entered for before the schedule replaces it.
    if (Globals::wnd)
        Globals::wnd->ExitGraphEdit();

    // Zero-length entries give no segment: they are left out before anything is installed,
    // so the room the front copy needs is counted on what stays. The front copy takes the
    // first entry's values even when that entry itself is dropped.
    SegmentPtr front = session.MakeSegment(false);
    sessionfiles::Apply(*front, conv.segs.front());
    std::vector<SegmentPtr> imported;
    for (const SegValues& v : conv.segs) {
        if (v.SegmentTime == 0) continue;
        SegmentPtr s = session.MakeSegment(false);
        sessionfiles::Apply(*s, v);
        imported.push_back(s);
    }
    const QString name = FileTypes1::Gnaural().WithoutSuffix(QFileInfo(path).fileName());
    session.SetSessName(name);
    session.SetSessPath(QString());
    Globals::orlOnCard = fw::FolderItem();
    if (Globals::wnd)
        Globals::wnd->SetTitle(QStringLiteral("Orvane Basic Session Editor - ") + name);

    session.segs = std::move(imported);
    session.SetNumSegs(int(session.segs.size()));
    session.isDefault = false;
    session.CloneSeg(front, 0);
    session.CheckSegsMaxTime();
    session.segs.front()->SetSegmentTime(0);
    session.CalcTotalTime(false);
    if (SessionWindowView* w = session.IsDetached() ? nullptr : Globals::wnd) {
        w->SetControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"), 3);
        w->SetControlProperty(QStringLiteral("bvlGraphSel"), 8, QStringLiteral("Value"), true);
    }
    session.RefreshViews({.keepGridView = true});
    if (conv.held > 0)
        fw::MsgBox(QStringLiteral("%1 of the imported entries held values beyond the editor's "
                                  "limits (%2 Hz beat, %3 Hz pitch, %4 % volume); they were "
                                  "brought within them.")
                       .arg(conv.held)
                       .arg(fw::Str(SegmentLimits::kMaxFrequency), fw::Str(SegmentLimits::kMaxPitch),
                            fw::Str(SegmentLimits::kMaxPercent)));
}

} // namespace sessionfiles
