#include "dialogs/AudacityLabel.h"

#include "formats/FileFlows.h"
#include "formats/SessionFiles.h"
#include "shell/FileTypes.h"
#include "codecs/LabelText.h"
#include "codecs/SegmentValues.h"
#include "formats/SessionValues.h"
#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_core/ProgramChange.h"
#include "framework_base/Streams.h"
#include "framework_base/Text.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <QFileInfo>

AudacityLabel::AudacityLabel()
{
    SetTitle(QStringLiteral("Audactiy Label Viewer"));
    SetSize(736, 490);
    SetMinSize(600, 400);
    SetResizeable(true);
    SetHasBackColor(true);
    SetBackColor(QColor(0xC7, 0xDC, 0xE8));
    auto* load = Add<fw::PushButton>(fw::PlaceRecord("btnLoadAudacity", 60, 23, 185, 30));
    load->SetCaption(QStringLiteral("Load Audacity Label File"));
    mRaw = Add<fw::TextArea>(fw::PlaceRecord("txtAAudacityRaw", 60, 91, 624, 113));
    mList = Add<fw::Listbox>(fw::PlaceRecord("lstAudacityLabels", 60, 243, 624, 207));
    mList->SetColumnCount(5);
    // "Seg#" takes a tenth of the width, the other four share the rest.
    mList->SetColumnWidths(QStringLiteral("10%"));
    mList->SetGridLinesVertical(true);
    mList->SetHasHeading(true);
    const QStringList headings = {"Seg#", "In", "Out", "Name", "Time"};
    for (int i = 0; i < 5; ++i) mList->SetHeading(i, headings[i]);
    Add<fw::Label>(fw::PlaceRecord("Label1", 60, 65, 100, 20))->SetText(QStringLiteral("Raw Labels"));
    Add<fw::Label>(fw::PlaceRecord("Label2", 60, 216, 145, 20))->SetText(QStringLiteral("Calculated Segments"));
    auto* create = Add<fw::PushButton>(fw::PlaceRecord("btnCreateSessFromAudacity", 257, 23, 202, 30));
    create->SetCaption(QStringLiteral("Create Session from Labels"));
    auto* save = Add<fw::PushButton>(fw::PlaceRecord("btnExportAudacityLabel", 471, 23, 201, 30));
    save->SetCaption(QStringLiteral("Export Audacity Label File"));
    load->OnAction = [this] { btnLoadAudacity_Action(); };
    create->OnAction = [this] { btnCreateSessFromAudacity_Action(); };
    save->OnAction = [this] { btnExportAudacityLabel_Action(); };
    mList->OnMouseDown = [this](int x, int y) { return lstAudacityLabels_MouseDown(x, y); };
    mList->OnDoubleClick = [this](int, int) { lstAudacityLabels_DoubleClick(); };
    mList->OnChange = [this] { lstAudacityLabels_Change(); };
    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
}

AudacityLabel::~AudacityLabel()
{
    Globals::UnregisterWindow(this);
    if (Globals::wAudacityLabel == this)
        Globals::wAudacityLabel = nullptr;
}

void AudacityLabel::Event_Open() { Globals::wndList.append(this); }

void AudacityLabel::Event_Close()
{
    Globals::UnregisterWindow(this);
    Globals::wAudacityLabel = nullptr;
}

bool AudacityLabel::lstAudacityLabels_MouseDown(int x, int y)
{
    clickRow = mList->RowFromXY(x, y);
    return false;   // the list goes on handling the press
}

namespace {
std::function<void(double)>& playerMover()
{
    static std::function<void(double)> mover;
    return mover;
}
} // namespace

void AudacityLabel::SetPlayerMover(std::function<void(double seconds)> mover)
{
    playerMover() = std::move(mover);
}

void AudacityLabel::lstAudacityLabels_DoubleClick()
{
    // The main window's player moves to the label's start, when it has a song loaded.
    if (!playerMover() || clickRow < 0 || clickRow >= mList->ListCount())
        return;
    playerMover()(fw::Val(mList->Cell(clickRow, 1)));
}

void AudacityLabel::lstAudacityLabels_Change()
{
    // By the user or by the player's clock: the list scrolls to the row added last.
    mList->SetScrollPosition(mList->LastIndex());
}

void AudacityLabel::btnLoadAudacity_Action()
{
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Load Audacity Labels");
    o.prompt = QStringLiteral("Open a text file containing Audacity labels.");
    o.filters = {FileTypes1::TextPlain().DialogFilter()};
    const QString path = fw::GetOpenFile(o);
    if (path.isEmpty())
        return;
    QByteArray bytes;
    QString error;
    if (!Globals::ReadRegularFile(path, &bytes, &error)) {
        fw::MsgBox(error.isEmpty() ? QStringLiteral("The selected file is not a text file.") : error);
        return;
    }
    const QString text = labels::NormaliseLineEnds(QString::fromUtf8(bytes));
    // The file fills the text and the list together: no undo step takes back one of them.
    fw::ProgramChange filled;
    mRaw->SetText(text);
    AudacityLabelName = QFileInfo(path).fileName();
    // The file's labels replace the list as its text replaces the text area: the rows of a
    // file loaded earlier would otherwise become segments of the next session.
    mList->DeleteAllRows();
    for (const labels::Row& r : labels::ParseText(text))
        mList->AddRow(r.cells());
}

void AudacityLabel::btnCreateSessFromAudacity_Action()
{
    if (!Globals::sess)
        return;
    // Every row's time must be a usable segment length before anything changes.
    QList<double> times;
    for (int i = 0; i < mList->ListCount(); ++i) {
        const double t = fw::Val(mList->Cell(i, 4));
        if (t < 0) {
            fw::MsgBox(QStringLiteral("Label %1 would give the segment a negative length (%2 s); "
                                      "labels must be in time order. No session was created.")
                           .arg(i + 1).arg(mList->Cell(i, 4)));
            return;
        }
        times << t;
    }
    // The new segments are built apart: a first segment of 0 s, then one copy of it per label,
    // a label of 0 s included, with times past the segment limit split. The session is
    // replaced only when all of that fits.
    std::vector<double> planned{0};
    planned.insert(planned.end(), times.begin(), times.end());
    if (!Session::CheckSplitFits(planned, false))
        return;
    if (!Globals::AskSaveChanges())
        return;
    // Graph edit mode ends on the old session before the labels' session replaces it.
    if (Globals::wnd)
        Globals::wnd->ExitGraphEdit();
    const auto plan = Session::NewDetached();
    plan->segs.resize(1);
    const SegmentPtr first = plan->segs.front();
    first->SetSegmentTime(0);
    for (double t : times) {
        // One segment per label, 0 s included; a label past the segment limit becomes pieces
        // of at most the limit, each with the starting segment's values.
        do {
            const double piece = std::min(t, SegmentLimits::kMaxTime);
            SegmentPtr copy = plan->MakeSegment(false);
            copy->CopyValuesFrom(*first);
            copy->SetSegmentTime(piece);
            plan->segs.push_back(copy);
            t = std::round((t - piece) * 1e6) / 1e6;
        } while (t > 0);
    }
    plan->SetNumSegs(int(plan->segs.size()));
    plan->NumberSegments();

    auto s = std::make_shared<Session>(true);
    Globals::sess = s;
    Globals::orlOnCard = fw::FolderItem();
    if (Globals::wnd)
        Globals::wnd->SetTitle(QStringLiteral("Orvane Basic Session Editor - ") + AudacityLabelName);
    sessionfiles::OpenSess(*s, std::move(plan->segs));
    s->WriteSessPosition();
    s->isDefault = false;
    Globals::handleChanged();
    if (Globals::wnd)
        Globals::wnd->SetControlProperty(QStringLiteral("TabPanel1"), -1, QStringLiteral("Value"), 3);
    Globals::SetActiveTabValue(3);
}

void AudacityLabel::btnExportAudacityLabel_Action()
{
    if (!Globals::sess || mRaw->Text().isEmpty())
        return;
    const QDate d = QDate::currentDate();
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Saving Audacity Label File");
    o.prompt = QStringLiteral("Save Audacity Label File.");
    o.initialFolder = !Globals::LastDirectory.IsNull() ? Globals::LastDirectory.AbsolutePath()
                                                       : fw::SpecialFolder::Documents().AbsolutePath();
    o.suggestedName = !Globals::sess->SessName().isEmpty()
                          ? Globals::sess->SessName() + QStringLiteral(".txt")
                          : QStringLiteral("OSess-%1-%2-%3.txt").arg(d.month()).arg(d.day()).arg(d.year());
    o.filters = {FileTypes1::TextPlain().DialogFilter()};
    const QString path = fw::GetSaveFile(o);
    if (path.isEmpty())
        return;
    QString error;
    if (!fw::WriteFileAtomically(path, mRaw->Text().toUtf8(), &error))
        fw::MsgBox(QStringLiteral("The label file could not be written to \"") + path
                   + QStringLiteral("\". ") + error);
}

AudacityLabel* AudacityLabel::OpenEmpty()
{
    auto* w = new AudacityLabel();
    w->DeleteOnClose = true;
    Globals::wAudacityLabel = w;
    w->RaiseOpen();
    w->Show();
    return w;
}

namespace Globals {

void ExportAudacityLabels()
{
    if (!sess)
        return;
    ApplyGraphEdit();
    AudacityLabel* w = AudacityLabel::OpenEmpty();
    const labels::Export e = labels::FromSegments(sessionfiles::ValuesOf(*sess));
    for (const labels::Row& r : e.rows)
        w->lstAudacityLabels()->AddRow(r.cells());
    w->txtAAudacityRaw()->AppendText(e.raw);
}

} // namespace Globals
