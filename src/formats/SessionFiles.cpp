// The session's own file operations: building and reading the basic session image and the
// internal session lines, opening into a session, inserting a basic session file, and the
// quiet load of the card browser.
#include "formats/SessionValues.h"

#include "formats/FileFlows.h"
#include "formats/FileKinds.h"
#include "formats/OrlFormat.h"
#include "formats/OrnFormat.h"
#include "globals/Globals.h"
#include "globals/SessionWindowView.h"
#include "platform/framework/core/Dialogs.h"
#include "platform/framework/core/Exceptions.h"
#include "platform/framework/core/FolderItem.h"
#include "platform/framework/core/Streams.h"
#include "platform/framework/core/Text.h"

#include <QDir>
#include <algorithm>

namespace sessionfiles {

SegValues ValuesOf(const Segment& s)
{
    SegValues v;
    v.SegmentTime = s.SegmentTime();
    v.Frequency = s.Frequency();
    v.PitchLeft = s.PitchLeft();
    v.PitchRight = s.PitchRight();
    v.PhaseSound = s.PhaseSound();
    v.PhaseLight = s.PhaseLight();
    v.DepthSound = s.DepthSound();
    v.DepthLight = s.DepthLight();
    v.Volume = s.Volume();
    v.Brightness = s.Brightness();
    return v;
}

QList<SegValues> ValuesOf(const Session& s)
{
    QList<SegValues> out;
    for (const SegmentPtr& seg : s.segs)
        out << ValuesOf(*seg);
    return out;
}

void Apply(Segment& seg, const SegValues& v)
{
    seg.SetSegmentTime(v.SegmentTime);
    seg.SetFrequency(v.Frequency);
    seg.SetPitchLeft(v.PitchLeft);
    seg.SetPitchRight(v.PitchRight);
    seg.SetPhaseSound(v.PhaseSound);
    seg.SetPhaseLight(v.PhaseLight);
    seg.SetDepthSound(v.DepthSound);
    seg.SetDepthLight(v.DepthLight);
    seg.SetVolume(v.Volume);
    seg.SetBrightness(v.Brightness);
}

bool ReadOrl(const Session& maker, const QByteArray& bytes, std::vector<SegmentPtr>& out)
{
    out.clear();
    const orl::ReadResult r = orl::Decode(bytes);
    if (!r.ok) {
        fw::MsgBox(r.error);
        return false;
    }
    try {
        for (const QString& line : r.lines)
            out.push_back(maker.MakeSegment(false, line));
    } catch (const std::exception&) {
        out.clear();
        fw::MsgBox(orl::StructureMessage());
        return false;
    }
    return true;
}

bool ReadOrnText(const Session& maker, const QString& text, std::vector<SegmentPtr>& out)
{
    out.clear();
    for (const QString& line : orn::SegmentLines(text)) {
        try {
            out.push_back(maker.MakeSegment(false, line));
        } catch (const std::exception&) {
            fw::MsgBox(orl::StructureMessage());
            return false;
        }
    }
    return true;
}

} // namespace sessionfiles

using namespace sessionfiles;

namespace {

SessionWindowView* WndOf(const Session& s)
{
    return s.IsDetached() ? nullptr : Globals::wnd;
}

const QString kSlider = QStringLiteral("sldSeg");

} // namespace

// ---- the basic session image ------------------------------------------------------------

void Session::Encode()
{
    orl = orl::Encode(ValuesOf(*this), TotalTime());
}

bool Session::ParseORL(const QByteArray& bytes)
{
    std::vector<SegmentPtr> read;
    if (!ReadOrl(*this, bytes, read))
        return false;   // the session keeps the segments it had
    segs = std::move(read);
    return true;
}

bool Session::ImportORL(const QByteArray& bytes, int position)
{
    std::vector<SegmentPtr> read;
    if (!ReadOrl(*this, bytes, read))
        return false;
    if (segs.size() + read.size() > size_t(SegmentLimits::kMaxSegments)) {
        fw::MsgBox(QStringLiteral("A session can hold at most 255 segments. The %1 segments "
                                  "of this file do not fit into the session of %2.")
                       .arg(read.size()).arg(segs.size()));
        return false;
    }
    if (!read.empty())
        read.front()->SetSegmentTime(0);
    if (position > 0) {
        const size_t at = std::min(size_t(position) + 1, segs.size());
        segs.insert(segs.begin() + long(at), read.begin(), read.end());
    } else {
        segs.insert(segs.end(), read.begin(), read.end());
    }
    NumberSegments();
    return true;
}

void Session::ImportSess(const QString& /*text*/, const QByteArray& bytes, int position)
{
    if (!bytes.isEmpty() && !ImportORL(bytes, position)) {
        fw::MsgBox(QStringLiteral("There is a problem with this ORL file."));
        return;
    }
    SetNumSegs(int(segs.size()));
    SessionWindowView* w = WndOf(*this);
    if (w) {
        w->SetText(QStringLiteral("txtTotalSeg"), fw::Str(numSegs()));
        w->SetControlProperty(kSlider, -1, QStringLiteral("Maximum"), numSegs());
        if (numSegs() > 1)
            w->SetControlProperty(QStringLiteral("btnDelete"), -1, QStringLiteral("Enabled"), true);
        Globals::ListBoxSelectNone();
    }
    const int current = std::clamp(position + 2, 1, std::max(1, numSegs()));
    if (!segs.empty())
        SetCurSegNum(current);
    if (w)
        w->SetControlProperty(kSlider, -1, QStringLiteral("Value"), current);
    CalcTotalTime(false);
    NumberSegments();
    if (!IsDetached())
        Globals::CalcFreqInfo();
    SetSessVals();
    if (w) {
        w->GridAddSessRows();
        w->GridViewFill();
    }
    isDefault = false;
    if (!IsDetached())
        Globals::handleChanged();
}

void Session::SaveORL()
{
    if (orl.size() != orl::ImageSize(int(segs.size())) || segs.empty()) {
        fw::MsgBox(QStringLiteral("The session has no basic session image to save."));
        return;
    }
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Saving Orvane Session");
    o.initialFolder = !Globals::LastDirectory.IsNull() ? Globals::LastDirectory.AbsolutePath()
                                             : fw::SpecialFolder::Documents().AbsolutePath();
    o.suggestedName = CalcFreqForName() + filekinds::Suffix(filekinds::OrvaneBasicSession);
    o.filters = filekinds::Filter(filekinds::OrvaneBasicSession);
    const QString path = fw::GetSaveFile(o);
    if (path.isEmpty())
        return;
    QString error;
    if (!fw::WriteFileAtomically(path, orl, &error)) {
        fw::MsgBox(QStringLiteral("The session could not be saved to ") + path
                   + QStringLiteral(". ") + error);
        return;
    }
    Globals::removeChanged();
}

// ---- the internal session file ----------------------------------------------------------

void Session::CompileSess()
{
    encORN = orn::CompileLines(ValuesOf(*this));
}

void Session::SaveORN()
{
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Saving Orvane Session");
    o.initialFolder = !Globals::LastDirectory.IsNull() ? Globals::LastDirectory.AbsolutePath()
                                             : fw::SpecialFolder::Documents().AbsolutePath();
    o.suggestedName = CalcFreqForName() + filekinds::Suffix(filekinds::OrvaneInternalSession);
    o.filters = filekinds::Filter(filekinds::OrvaneInternalSession);
    const QString path = fw::GetSaveFile(o);
    if (path.isEmpty())
        return;
    if (encORN.isEmpty()) {
        fw::MsgBox(QStringLiteral("Could not save ORN file."));
        return;
    }
    const QString text = fw::ReplaceLineEndings(encORN.join(QString()), fw::EndOfLine());
    if (!fw::WriteFileAtomically(path, text.toUtf8()))
        fw::MsgBox(QStringLiteral("Could not save ORN file."));
}

void Session::OpenSess(const QString& text, const QByteArray& bytes)
{
    std::vector<SegmentPtr> read;
    bool readSomething = false;
    if (!bytes.isEmpty()) {
        if (!ReadOrl(*this, bytes, read)) {
            fw::MsgBox(QStringLiteral("Problem with ORL file"));
            return;
        }
        readSomething = true;
    } else if (!text.isEmpty()) {
        if (!ReadOrnText(*this, text, read))
            return;
        readSomething = true;
    }
    if (readSomething) {
        if (read.empty())
            throw fw::RuntimeException(QStringLiteral("The file holds no segment."));
        segs = std::move(read);
    }
    if (segs.empty())
        throw fw::RuntimeException(QStringLiteral("The session has no segment."));

    isDefault = false;
    NumberSegments();
    SetNumSegs(int(segs.size()));
    SetCurSegNum(1);
    SessionWindowView* w = WndOf(*this);
    if (w) {
        w->SetText(QStringLiteral("txtCurSeg"), QStringLiteral("1"));
        w->SetText(QStringLiteral("txtTotalSeg"), fw::Str(numSegs()));
        w->SetControlProperty(kSlider, -1, QStringLiteral("Maximum"), numSegs());
    }
    CalcTotalTime(false);
    if (w && numSegs() > 1)
        w->SetControlProperty(QStringLiteral("btnDelete"), -1, QStringLiteral("Enabled"), true);
    if (!IsDetached())
        Globals::removeChanged();
    if (w) {
        w->SetControlProperty(kSlider, -1, QStringLiteral("Value"), 1);
        w->SetControlProperty(kSlider, -1, QStringLiteral("TickStyle"), 2);
        w->SetControlProperty(kSlider, -1, QStringLiteral("PageStep"), 1);
        if (curSeg())
            w->SetText(QStringLiteral("txtORL"), 0, fw::Str(curSeg()->SegmentTime()));
    }
    if (!IsDetached())
        Globals::CalcFreqInfo();
    SetSessVals();
    if (w) {
        w->GridAddSessRows();
        w->GridViewFill();
    }
}

void Session::OpenSessForArchive(const QString& text, const QByteArray& bytes)
{
    std::vector<SegmentPtr> read;
    if (!bytes.isEmpty() || text.isEmpty()) {
        if (!ReadOrl(*this, bytes, read)) {
            fw::MsgBox(QStringLiteral("Problem with ORL file"));
            return;
        }
    } else {
        ReadOrnText(*this, text, read);   // a bad line: its message, then the lines before it
    }
    segs = std::move(read);
    NumberSegments();
    SetNumSegs(int(segs.size()));
    if (segs.empty())
        SetCurSeg(nullptr);
    else
        SetCurSegNum(1);
    SetSessVals();
    CalcTotalTime(true);
}
