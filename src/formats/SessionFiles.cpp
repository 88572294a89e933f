// The file operations on a session: building and reading the basic session image and the
// internal session lines, opening into a session, inserting a basic session file, and the
// quiet load of the card browser.
#include "formats/SessionFiles.h"

#include "formats/SessionValues.h"

#include "formats/FileFlows.h"
#include "shell/FileTypes.h"
#include "codecs/OrlFormat.h"
#include "codecs/OrnFormat.h"
#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Exceptions.h"
#include "framework_base/FolderItem.h"
#include "framework_base/Streams.h"
#include "framework_base/Text.h"

#include <QDir>
#include <algorithm>

namespace sessionfiles {

// Moves segments between files and a session, using plain SegValues as the common form. Reading
// makes the new segments in a separate list, holds their values within the limits and only then
// hands the list to the session, so a refused image leaves the session's segments alone. Opening
// replaces the segments, while inserting splices them in and renumbers. Saving writes the image or
// the lines kept on the session, so Encode or CompileSess has to run first. Window updates go
// through WndOf, which gives null for a detached session.
SegValues ValuesOf(const Segment& s) { return s.Values(); }

// The list keeps segment order, so entry 0 holds segment 1. Each pointer is dereferenced, so the
// session must hold no null segment.
QList<SegValues> ValuesOf(const Session& s)
{
    QList<SegValues> out;
    for (const SegmentPtr& seg : s.segs)
        out << ValuesOf(*seg);
    return out;
}

// Overwrites the segment's values with the ones given. No limit is checked here; HoldRead brings
// values read from a file within range before it calls this.
void Apply(Segment& seg, const SegValues& v) { seg.SetValues(v); }

namespace {

// A segment read from a file keeps the limits every segment keeps; counts the values read
// that lay beyond them.
void HoldRead(SegValues v, Segment& seg, int* held)
{
    // HoldSegLimits changes the local copy and returns how many values it moved. At 0 the segment
    // already has the right values and is not written again.
    const int n = HoldSegLimits(v);
    if (n == 0)
        return;
    Apply(seg, v);
    // Added to, not set, so one counter can run over all segments of a file. The caller has to
    // start it at 0.
    if (held)
        *held += n;
}

} // namespace

QString HeldValuesMessage(int held)
{
    const QString limits = QStringLiteral("(%1 s, %2 Hz, %3 Hz, 0-%4 %)")
                               .arg(fw::Str(SegmentLimits::kMaxTime), fw::Str(SegmentLimits::kMaxFrequency),
                                    fw::Str(SegmentLimits::kMaxPitch), fw::Str(SegmentLimits::kMaxPercent));
    // The count is filled in before the limits text. The limits text has a percent sign of its
    // own, but no digit follows it, so arg() does not take it for a place marker.
    return held == 1
               ? QStringLiteral("1 value of the file lay beyond the editor's limits %1; it was brought within them.").arg(limits)
               : QStringLiteral("%1 values of the file lay beyond the editor's limits %2; they were brought within them.")
                     .arg(held).arg(limits);
}

// All or nothing: the image is decoded as a whole before any segment is made, so after false the
// list is empty. The maker only creates the segments; its own list is not touched.
bool ReadOrl(const Session& maker, const QByteArray& bytes, std::vector<SegmentPtr>& out, int* held)
{
    out.clear();
    const orl::ReadResult r = orl::Decode(bytes);
    if (!r.ok) {
        fw::MsgBox(r.error);
        return false;
    }
    // Every record gives all ten values, so no segment is left half read.
    for (const SegValues& v : r.segs) {
        out.push_back(maker.MakeSegment(v));
        HoldRead(v, *out.back(), held);
    }
    return true;
}

bool ReadOrnText(const Session& maker, const QString& text, std::vector<SegmentPtr>& out, int* held)
{
    out.clear();
    for (const QString& line : orn::SegmentLines(text)) {
        try {
            out.push_back(maker.MakeSegment(false, line));
        } catch (const std::exception&) {
            fw::MsgBox(orl::StructureMessage());
            return false;
        }
        // The line is decoded again as plain values, because HoldRead needs the values as the file
        // gave them to count those beyond the limits.
        HoldRead(orn::LineValues(line), *out.back(), held);
    }
    return true;
}

namespace {

// Null when the session is detached or no window exists, so each caller tests the result before
// using it.
SessionWindowView* WndOf(const Session& s)
{
    return s.IsDetached() ? nullptr : Globals::wnd;
}

const QString kSlider = QStringLiteral("sldSeg");

} // namespace

// ---- the basic session image ------------------------------------------------------------

void Encode(Session& session)
{
    // The image is a snapshot. Later edits to the segments do not reach it until this runs again.
    session.orl = orl::Encode(ValuesOf(session), session.TotalTime());
}

// Only the segment list is replaced. Numbering, count, current segment and total time are left to
// the caller, and values held within the limits are not reported.
bool ParseORL(Session& session, const QByteArray& bytes)
{
    std::vector<SegmentPtr> read;
    if (!ReadOrl(session, bytes, read))
        return false;   // the session keeps the segments it had
    session.segs = std::move(read);
    return true;
}

Import ImportORL(Session& session, const QByteArray& bytes, int position, int* held)
{
    // The file's segments are made apart, with no window to show themselves in: a file that
    // cannot be read or does not fit leaves the window as it was.
    const auto quiet = Session::NewDetached();
    std::vector<SegmentPtr> read;
    // Counted apart from the caller's counter, so a file refused for lack of room adds nothing to
    // it.
    int moved = 0;
    if (!ReadOrl(*quiet, bytes, read, &moved))
        return Import::NotRead;
    // Checked before the session is touched. A sum equal to the limit still fits.
    if (session.segs.size() + read.size() > size_t(SegmentLimits::kMaxSegments)) {
        fw::MsgBox(QStringLiteral("A session can hold at most %1 segments. The %2 segments "
                                  "of this file do not fit into the session of %3.")
                       .arg(SegmentLimits::kMaxSegments).arg(read.size()).arg(session.segs.size()));
        return Import::NoRoom;
    }
    // The first inserted segment gets time 0 whatever the file says. An image without records has
    // no front() to change.
    if (!read.empty())
        read.front()->SetSegmentTime(0);
    if (position > 0) {
        // Inserts behind the given row, or at the end if the row lies past it. With 5 segments,
        // position 3 gives index 4, just before the old last one; position 9 gives min(10, 5) = 5,
        // the end.
        const size_t at = std::min(size_t(position) + 1, session.segs.size());
        session.segs.insert(session.segs.begin() + long(at), read.begin(), read.end());
    } else {
        session.segs.insert(session.segs.end(), read.begin(), read.end());
    }
    // The segments behind the insertion have shifted, so all numbers are given anew.
    session.NumberSegments();
    if (held)
        *held += moved;
    return Import::Inserted;
}

void ImportSess(Session& session, const QString& /*text*/, const QByteArray& bytes, int position)
{
    int held = 0;
    if (!bytes.isEmpty()) {
        switch (ImportORL(session, bytes, position, &held)) {
        case Import::Inserted:
            break;
        case Import::NotRead:
            // This follows the message ReadOrl has already shown. Returning here skips the
            // counters and the refresh, as nothing was inserted.
            fw::MsgBox(QStringLiteral("There is a problem with this ORL file."));
            return;
        case Import::NoRoom:
            return;   // its message said why
        }
    }
    // ImportORL changes the list but not the stored count, and the steps below read that count.
    session.SetNumSegs(int(session.segs.size()));
    SessionWindowView* w = WndOf(session);
    if (w) {
        w->SetText(QStringLiteral("txtTotalSeg"), fw::Str(session.numSegs()));
        // The slider's maximum is raised before its value is set further down, so that the new
        // current segment lies within its range.
        w->SetControlProperty(kSlider, -1, QStringLiteral("Maximum"), session.numSegs());
        if (session.numSegs() > 1)
            w->SetControlProperty(QStringLiteral("btnDelete"), -1, QStringLiteral("Enabled"), true);
        w->GridSelectNone();
    }
    // Turns the 0-based row into the 1-based number of the first inserted segment: after row 3 it
    // sits at index 4, which is number 5, or 3 + 2. The inner max keeps the upper bound at 1 or
    // more, since std::clamp needs bounds in order even for an empty session.
    const int current = std::clamp(position + 2, 1, std::max(1, session.numSegs()));
    if (!session.segs.empty())
        session.SetCurSegNum(current);
    if (w)
        w->SetControlProperty(kSlider, -1, QStringLiteral("Value"), current);
    session.CalcTotalTime(false);
    session.NumberSegments();
    session.isDefault = false;
    session.RefreshViews();
    if (held > 0)
        fw::MsgBox(HeldValuesMessage(held));
}

void SaveORL(Session& session)
{
    // The image is written as it stands, so Encode must have run since the last edit. The size
    // test only shows that the image has as many records as the session has segments.
    if (session.orl.size() != orl::ImageSize(int(session.segs.size())) || session.segs.empty()) {
        fw::MsgBox(QStringLiteral("The session has no basic session image to save."));
        return;
    }
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Saving Orvane Session");
    o.prompt = QStringLiteral("Save a Orvane Internal Session File.");
    o.initialFolder = !Globals::LastDirectory.IsNull() ? Globals::LastDirectory.AbsolutePath()
                                             : fw::SpecialFolder::Documents().AbsolutePath();
    o.suggestedName = session.CalcFreqForName() + FileTypes1::OrvaneBasicSession().Suffix();
    o.filters = {FileTypes1::OrvaneBasicSession().DialogFilter()};
    const QString path = fw::GetSaveFile(o);
    if (path.isEmpty())
        return;
    QString error;
    if (!fw::WriteFileAtomically(path, session.orl, &error)) {
        fw::MsgBox(QStringLiteral("The session could not be saved to ") + path
                   + QStringLiteral(". ") + error);
        return;
    }
    // Reached only after a complete write; a cancelled or failed save keeps the changed mark.
    Globals::removeChanged();
}

// ---- the internal session file ----------------------------------------------------------

void CompileSess(Session& session)
{
    session.encORN = orn::CompileLines(ValuesOf(session));
}

void SaveORN(Session& session)
{
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Saving Orvane Session");
    o.prompt = QStringLiteral("Save a Orvane Internal Session File.");
    o.initialFolder = !Globals::LastDirectory.IsNull() ? Globals::LastDirectory.AbsolutePath()
                                             : fw::SpecialFolder::Documents().AbsolutePath();
    o.suggestedName = session.CalcFreqForName() + FileTypes1::OrvaneInternalSession().Suffix();
    o.filters = {FileTypes1::OrvaneInternalSession().DialogFilter()};
    const QString path = fw::GetSaveFile(o);
    if (path.isEmpty())
        return;
    // The lines come from CompileSess, which must have run before; they are not built here.
    if (session.encORN.isEmpty()) {
        fw::MsgBox(QStringLiteral("Could not save ORN file."));
        return;
    }
    const QString text = fw::ReplaceLineEndings(session.encORN.join(QString()), fw::EndOfLine());
    QString error;
    if (!fw::WriteFileAtomically(path, text.toUtf8(), &error))
        fw::MsgBox(QStringLiteral("Could not save ORN file. The session could not be saved to \"") + path
                   + QStringLiteral("\". ") + error);
}

// The image wins when both are given, and the text is then ignored. The counter is raised, not
// reset, so it should start at 0.
bool ReadSessionFile(const QString& text, const QByteArray& bytes, std::vector<SegmentPtr>& out, int* held)
{
    out.clear();
    const auto quiet = Session::NewDetached();
    if (bytes.isEmpty() && text.isEmpty()) {
        // An empty file (with no basic file beside it that holds anything) is no session.
        fw::MsgBox(QStringLiteral("Problem with ORL file"));
        return false;
    }
    if (!bytes.isEmpty()) {
        if (!ReadOrl(*quiet, bytes, out, held)) {
            fw::MsgBox(QStringLiteral("Problem with ORL file"));
            return false;
        }
    } else if (!text.isEmpty()) {
        // More lines than a session holds: refused before a segment is made of them.
        const qsizetype lines = orn::SegmentLines(text).size();
        if (lines > SegmentLimits::kMaxSegments) {
            fw::MsgBox(QStringLiteral("A session can hold at most %1 segments. The %2 segments of this file "
                                      "do not fit; it was not opened.")
                           .arg(SegmentLimits::kMaxSegments).arg(lines));
            return false;
        }
        // A line that cannot be read has its message; the segments before it are the file's.
        ReadOrnText(*quiet, text, out, held);
    }
    // True does not promise a segment: if the first text line is unreadable, the list is empty,
    // and OpenSess throws on an empty list.
    return true;
}

void OpenSess(Session& session, std::vector<SegmentPtr> segments)
{
    // Thrown before anything is assigned, so the session keeps its segments.
    if (segments.empty())
        throw fw::RuntimeException(QStringLiteral("The file holds no segment."));
    session.segs = std::move(segments);
    session.isDefault = false;
    session.NumberSegments();
    session.SetNumSegs(int(session.segs.size()));
    session.SetCurSegNum(1);
    SessionWindowView* w = WndOf(session);
    if (w) {
        w->SetText(QStringLiteral("txtCurSeg"), QStringLiteral("1"));
        w->SetText(QStringLiteral("txtTotalSeg"), fw::Str(session.numSegs()));
        w->SetControlProperty(kSlider, -1, QStringLiteral("Maximum"), session.numSegs());
    }
    session.CalcTotalTime(false);
    if (w && session.numSegs() > 1)
        w->SetControlProperty(QStringLiteral("btnDelete"), -1, QStringLiteral("Enabled"), true);
    // The changed mark is global, so opening into a detached session must not clear it for the
    // session being edited.
    if (!session.IsDetached())
        Globals::removeChanged();
    if (w) {
        // Segment 1 becomes current and the Editor shows it with segment 2, whether or not
        // the slider already stood at 1 (then its change handler does not run).
        const bool moved = w->ControlProperty(kSlider, -1, QStringLiteral("Value")).toInt() != 1;
        w->SetControlProperty(kSlider, -1, QStringLiteral("Value"), 1);
        if (!moved && session.curSeg()) {
            session.curSeg()->DisplaySeg();
            if (session.numSegs() > 1)
                session.curSeg()->DisplayNextSeg();
        }
        w->SetControlProperty(kSlider, -1, QStringLiteral("TickStyle"), 2);
        w->SetControlProperty(kSlider, -1, QStringLiteral("PageStep"), 1);
        if (session.curSeg())
            w->SetText(QStringLiteral("txtORL"), 0, fw::Str(session.curSeg()->SegmentTime()));
    }
    // Marking is switched off because a session just opened has no changes to save.
    session.RefreshViews({.markChanged = false});
}

// Fills the session without touching window controls. Values beyond the limits are held but not
// reported, as no counter is passed.
void OpenSessForArchive(Session& session, const QString& text, const QByteArray& bytes)
{
    std::vector<SegmentPtr> read;
    if (!bytes.isEmpty() || text.isEmpty()) {
        if (!ReadOrl(session, bytes, read)) {
            fw::MsgBox(QStringLiteral("Problem with ORL file"));
            return;
        }
    } else {
        ReadOrnText(session, text, read);   // a bad line: its message, then the lines before it
    }
    session.segs = std::move(read);
    session.NumberSegments();
    session.SetNumSegs(int(session.segs.size()));
    // Bad text may leave no segment at all, which OpenSess would refuse. Here the current segment
    // is cleared instead, so it does not stay on one from the replaced list.
    if (session.segs.empty())
        session.SetCurSeg(nullptr);
    else
        session.SetCurSegNum(1);
    session.SetSessVals();
    session.CalcTotalTime(true);
}

} // namespace sessionfiles
