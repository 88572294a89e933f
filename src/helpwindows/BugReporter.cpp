/*
 * Runs the modal form for bug reports, feature requests and unhandled errors, and either posts the
 * report to the configured server or saves it as a text file. A static entry point builds the
 * window, fills in reason, classification and details, calls CheckSending and passes the window to
 * runWindow. CheckSending sets HaveInternet, which SendButton_Action later uses to choose between
 * DoSend and DoSave; the socket handlers then end the post and show its result. UnhandledException
 * admits one report at a time and, if the user chooses to quit, writes a recovery copy of the
 * session before the process ends.
 */
#include "helpwindows/BugReporter.h"

#include "codecs/OrnFormat.h"
#include "globals/Globals.h"
#include "model/Segment.h"
#include "model/Session.h"
#include "model/SessionState.h"
#include "net/NetSettings.h"
#include "net/SystemFacts.h"
#include "framework_core/Dialogs.h"
#include "framework_base/Streams.h"
#include "framework_core/System.h"
#include "framework_base/Text.h"
#include "framework_core/Timer.h"
#include "framework_ui/Panels.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace net {

// The presets are shared by all report windows. The name and address are read while a window is
// being constructed and CustomData in SetDetails, so a later change does not reach a window that
// is already filled.
QString BugReporter::CompanyName;
bool BugReporter::CompanyNameReadOnly = false;
QString BugReporter::EmailAddress;
bool BugReporter::EmailAddressReadonly = false;
QString BugReporter::CustomData;

namespace {

// True from the start of an error report until the question whether to continue has been answered,
// not just while the form is open.
bool gErrorReportOpen = false;

// Pages of the tab panel, as the controls' TabPanelIndex counts them (page + 1).
constexpr int kPageDescription = 1;
constexpr int kPageDetails = 2;
constexpr int kPageApplication = 3;

} // namespace

// ---- outside effects ----

std::function<QList<bool>(const QStringList&, int)>& BugReporter::Resolver()
{
    // Returned by reference, so the function can be replaced. An empty one is allowed here:
    // CheckSending then counts no answers and offers Save.
    static std::function<QList<bool>(const QStringList&, int)> f = [](const QStringList& names, int ms) {
        return fw::ResolveHosts(names, ms);
    };
    return f;
}

std::function<void(const QString&)>& BugReporter::LogSink()
{
    // Unlike ExitProcess, this may be set to an empty function; log then just returns its text.
    static std::function<void(const QString&)> f = [](const QString& s) { fw::DebugLog(s); };
    return f;
}

std::function<void(int)>& BugReporter::ExitProcess()
{
    static std::function<void(int)> f = [](int status) {
        // _Exit runs no destructors or exit handlers and need not flush the streams, so pending
        // output is written out first. UnhandledException calls this function without a check, so
        // a replacement must not be empty.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    };
    return f;
}

QString BugReporter::log(const QString& s)
{
    if (LogSink())
        LogSink()(s);
    return s;
}

void BugReporter::SetCompanyName(const QString& name, bool readOnly)
{
    CompanyName = name;
    CompanyNameReadOnly = readOnly;
}

void BugReporter::SetEmailAddress(const QString& address, bool readOnly)
{
    EmailAddress = address;
    EmailAddressReadonly = readOnly;
}

void BugReporter::SetCustomData(const QString& data)
{
    CustomData = data;
}

bool BugReporter::ErrorReportOpen()
{
    return gErrorReportOpen;
}

// ---- the form ----

BugReporter::BugReporter()
{
    // The controls and their open handlers must exist before the open events are raised. The entry
    // points write to the form after the constructor, so their texts replace the first values.
    Layout();
    CreateControls();
    OnOpen = [this] { Event_Open(); };
    // The fields' open events give their first values, then the window's own.
    RaiseOpen();
}

BugReporter::~BugReporter() = default;

void BugReporter::Layout()
{
    SetTitle(kBugReporterTitle());
    SetFrame(MovableModal);
    SetSize(600, 500);
    SetMinSize(600, 500);
    SetMaxSize(32000, 32000);
    SetResizeable(true);
    SetCloseButton(true);
    SetMinimizeButton(true);
    SetMaximizeButton(true);
    FullScreenButton = false;
    Placement = 2;   // centred on the main screen
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the window in the area the desktop leaves free: 1920 x 1040 from (0, 0) gives
        // (660, 270). Without a screen the position is left alone.
        const QRect r = screen->availableGeometry();
        move(r.left() + (r.width() - 600) / 2, r.top() + (r.height() - 500) / 2);
    }
}

void BugReporter::CreateControls()
{
    _CreateControls0();
}

namespace {

// Creates a control under the name its accessor looks up, then sets page, bounds, locks and tab
// index. The bounds are in the window's coordinates even for a control inside the tab panel; page
// 0 means no page, as the pages count from 1.
template <class T>
T* Place(fw::Window& w, const char* name, int left, int top, int width, int height, int tabIndex,
         bool lockLeft, bool lockTop, bool lockRight, bool lockBottom, fw::Control* parent = nullptr,
         int page = 0)
{
    T* c = w.Create<T>(QString::fromLatin1(name));
    if (parent)
        c->SetParent(parent);
    if (page)
        c->SetTabPanelIndex(page);
    c->SetBounds(left, top, width, height);
    c->LockLeft = lockLeft;
    c->LockTop = lockTop;
    c->LockRight = lockRight;
    c->LockBottom = lockBottom;
    c->SetTabIndex(tabIndex);
    return c;
}

void TextAreaLook(fw::TextArea* a)
{
    a->SetScrollbarVertical(true);
    a->SetScrollbarHorizontal(false);
}

} // namespace

void BugReporter::_CreateControls0()
{
    using namespace fw;
    // Status stays in view, at the bottom left beside the buttons.
    auto* status = Place<Label>(*this, "Status", 20, 460, 350, 20, 21, true, false, false, true);
    status->SetTextFont(QStringLiteral("SmallSystem"));
    status->SetTextAlign(2);

    auto* send = Place<PushButton>(*this, "SendButton", 485, 460, 95, 20, 8, false, false, true, true);
    send->SetCaption(kSend());
    send->OnAction = [this] { SendButton_Action(); };

    auto* cancel = Place<PushButton>(*this, "CancelButton", 378, 460, 95, 20, 7, false, false, true, true);
    cancel->SetCaption(kCancel());
    cancel->Cancel = true;
    cancel->OnAction = [this] { CancelButton_Action(); };

    mTimer1 = new fw::Timer(this);
    mTimer1->setObjectName(QStringLiteral("Timer1"));
    // Repeats twice a second, so the Send button's caption follows the Alt key within about half a
    // second.
    mTimer1->SetPeriod(500);
    mTimer1->Action = [this] { Timer1_Action(); };
    mTimer1->SetMode(fw::Timer::ModeMultiple);

    mSock = new fw::HTTPSocket(this);
    mSock->setObjectName(QStringLiteral("sock"));
    // The limits on time and reply size are set once here and hold for each post this window
    // makes.
    mSock->TimeoutSeconds = kPostTimeoutSeconds;
    mSock->MaxBytes = kReplyLimit;
    mSock->DeadlineSeconds = kRequestDeadlineSeconds;
    mSock->Connected = [this] { sock_Connected(); };
    mSock->Error = [this](int code) { sock_Error(code); };
    mSock->PageReceived = [this](const QString& url, int status, const fw::InternetHeaders& h,
                                 const QByteArray& content) { sock_PageReceived(url, status, h, content); };

    // Created before the tab panel and the text areas, because their change handlers use this
    // timer without a check.
    mAutoSend = new fw::Timer(this);
    mAutoSend->setObjectName(QStringLiteral("AutoSendTimer"));
    mAutoSend->SetPeriod(1000);
    mAutoSend->SetMode(fw::Timer::ModeOff);
    mAutoSend->Action = [this] { AutoSendTimer_Action(); };

    auto* tab = Place<TabPanel>(*this, "Tab", 20, 14, 560, 434, 22, true, true, true, true);
    tab->SetCaptions({QStringLiteral("Description"), QStringLiteral("Your details"),
                      QStringLiteral("Application details")});
    tab->SetValue(0);
    tab->OnChange = [this] { Tab_Change(); };

    auto* description = Place<TextArea>(*this, "iDescription", 40, 134, 520, 136, 0, true, true, true, true,
                                         tab, kPageDescription);
    TextAreaLook(description);
    description->OnTextChange = [this] { iDescription_TextChange(); };

    auto* heading = Place<Label>(*this, "StaticText4", 40, 102, 520, 20, 1, true, true, true, false, tab,
                                 kPageDescription);
    heading->SetText(kDescription());

    auto* stepLabel = Place<Label>(*this, "StepLabel", 40, 282, 520, 20, 2, true, false, true, true, tab,
                                   kPageDescription);
    stepLabel->SetText(kReproduce());

    auto* steps = Place<TextArea>(*this, "iSteps", 40, 314, 520, 117, 3, true, false, true, true, tab,
                                  kPageDescription);
    TextAreaLook(steps);
    steps->OnTextChange = [this] { iSteps_TextChange(); };

    auto* reason = Place<Label>(*this, "Reason", 40, 55, 520, 35, 4, true, true, true, false, tab,
                                kPageDescription);
    reason->SetMultiline(true);
    reason->SetText(QStringLiteral("Reason..."));

    // One row per field and label pair on the details page. The open handler is kept as a member
    // pointer, so one loop can hook up all the rows.
    struct FieldRow {
        const char* field;
        const char* label;
        int top;
        QString caption;
        void (BugReporter::*open)();
    };
    const FieldRow rows[] = {
        {"iName", "LabelName", 55, kNameLabel(), &BugReporter::iName_Open},
        {"iCompany", "LabelCompany", 89, kCompanyLabel(), &BugReporter::iCompany_Open},
        {"iEmail", "LabelEmail", 122, kEmailLabel(), &BugReporter::iEmail_Open},
        {"iComputer", "LabelComputer", 155, kComputer(), &BugReporter::iComputer_Open},
        {"iProduct", "LabelProduct", 188, kProduct(), &BugReporter::iProduct_Open},
    };
    // Field and label take two tab indexes per row: fields get 0, 2, 4, 6, 8 and labels 1, 3, 5,
    // 7, 9. The controls placed after the loop go on from 10, so another row would mean
    // renumbering them.
    int order = 0;
    for (const FieldRow& r : rows) {
        auto* field = Place<TextField>(*this, r.field, 187, r.top, 373, 22, order, true, true, true, false, tab,
                                       kPageDetails);
        // Copied out of the row because the handler runs after this method has returned, when the
        // table no longer exists.
        const auto open = r.open;
        field->OnOpen = [this, open] { (this->*open)(); };
        // The first label sits 2 pixels below its field's top (57 for 55), the others 1 (90 for
        // 89).
        auto* label = Place<Label>(*this, r.label, 40, r.top + (r.top == 55 ? 2 : 1), 135, 20, order + 1, true,
                                   true, false, false, tab, kPageDetails);
        label->SetText(r.caption);
        order += 2;
    }

    Place<PopupMenu>(*this, "iClassification", 187, 221, 373, 20, 10, true, true, true, false, tab,
                     kPageDetails);
    // No rows yet: the set-up for the kind of report adds them.
    auto* classificationLabel = Place<Label>(*this, "LabelClassification", 40, 222, 135, 20, 11, true, true, false,
                                             false, tab, kPageDetails);
    classificationLabel->SetText(kClassification());
    auto* commentLabel = Place<Label>(*this, "LabelComment", 40, 255, 135, 20, 12, true, true, false, false, tab,
                                      kPageDetails);
    commentLabel->SetText(QStringLiteral("Comments:"));
    auto* comment = Place<TextArea>(*this, "iComment", 187, 254, 373, 177, 13, true, true, true, true, tab,
                                    kPageDetails);
    TextAreaLook(comment);
    comment->OnOpen = [this] { iComment_Open(); };

    auto* details = Place<TextArea>(*this, "iDetails", 40, 55, 520, 376, 0, true, true, true, true, tab,
                                    kPageApplication);
    TextAreaLook(details);
    details->SetReadOnly(true);

    // Runs last, when all the controls exist and have their indexes.
    ApplyTabOrder();
}

// ---- accessors ----

#define ORVANE_BUGREPORTER_CONTROL(type, name) \
    type* BugReporter::name() const { return Find<type>(QStringLiteral(#name)); }

// Each accessor searches for its own name as a string, so renaming one here means renaming the
// control in _CreateControls0 too.
ORVANE_BUGREPORTER_CONTROL(fw::Label, Status)
ORVANE_BUGREPORTER_CONTROL(fw::PushButton, SendButton)
ORVANE_BUGREPORTER_CONTROL(fw::PushButton, CancelButton)
ORVANE_BUGREPORTER_CONTROL(fw::TabPanel, Tab)
ORVANE_BUGREPORTER_CONTROL(fw::TextArea, iDescription)
ORVANE_BUGREPORTER_CONTROL(fw::Label, StaticText4)
ORVANE_BUGREPORTER_CONTROL(fw::Label, StepLabel)
ORVANE_BUGREPORTER_CONTROL(fw::TextArea, iSteps)
ORVANE_BUGREPORTER_CONTROL(fw::Label, Reason)
ORVANE_BUGREPORTER_CONTROL(fw::TextField, iName)
ORVANE_BUGREPORTER_CONTROL(fw::Label, LabelName)
ORVANE_BUGREPORTER_CONTROL(fw::TextField, iCompany)
ORVANE_BUGREPORTER_CONTROL(fw::Label, LabelCompany)
ORVANE_BUGREPORTER_CONTROL(fw::TextField, iEmail)
ORVANE_BUGREPORTER_CONTROL(fw::Label, LabelEmail)
ORVANE_BUGREPORTER_CONTROL(fw::TextField, iComputer)
ORVANE_BUGREPORTER_CONTROL(fw::Label, LabelComputer)
ORVANE_BUGREPORTER_CONTROL(fw::TextField, iProduct)
ORVANE_BUGREPORTER_CONTROL(fw::Label, LabelProduct)
ORVANE_BUGREPORTER_CONTROL(fw::PopupMenu, iClassification)
ORVANE_BUGREPORTER_CONTROL(fw::Label, LabelClassification)
ORVANE_BUGREPORTER_CONTROL(fw::Label, LabelComment)
ORVANE_BUGREPORTER_CONTROL(fw::TextArea, iComment)
ORVANE_BUGREPORTER_CONTROL(fw::TextArea, iDetails)

#undef ORVANE_BUGREPORTER_CONTROL

// ---- first values ----

void BugReporter::iName_Open()
{
    iName()->SetText(Facts().UserName());
}

void BugReporter::iCompany_Open()
{
    iCompany()->SetText(CompanyName);
    // The flag is applied whatever the text is, so an empty preset marked read-only gives an empty
    // field the user cannot fill in.
    if (CompanyNameReadOnly)
        iCompany()->SetReadOnly(true);
}

void BugReporter::iEmail_Open()
{
    // No address book is asked: the field starts with the preset address, else empty.
    iEmail()->SetText(EmailAddress);
    if (EmailAddressReadonly)
        iEmail()->SetReadOnly(true);
}

void BugReporter::iComputer_Open()
{
    iComputer()->SetText(Facts().ComputerName());
}

void BugReporter::iProduct_Open()
{
    iProduct()->SetText(AppVersion().LongVersion);
}

void BugReporter::iComment_Open()
{
    // The comment starts with the same version text as the product field; unlike the details, it
    // can be edited.
    iComment()->SetText(AppVersion().LongVersion);
}

void BugReporter::Event_Open()
{
    // Nothing is ever sent by itself: the automatic-send timer stays off.
}

// ---- set-up ----

void BugReporter::SetClassificationBugReport()
{
    // Rows are added to what the menu already holds, so this may run once per window, and not
    // together with the feature request's list.
    fw::PopupMenu* m = iClassification();
    for (const char* row : {"", "not set", "Crash", "Application froze", "Data loss", "Security Problem",
                            "Performance", "User Interface", "Usability", "Bug", "Important Bug"})
        m->AddRow(QString::fromLatin1(row));
    // Row 0 is the empty one, so a report carries no classification until the user picks one.
    m->SetListIndex(0);
}

void BugReporter::SetClassificationFeatureRequest()
{
    fw::PopupMenu* m = iClassification();
    for (const char* row : {"", "Wish", "Feature request", "Feature order (will cost money)"})
        m->AddRow(QString::fromLatin1(row));
}

void BugReporter::DisableSteps()
{
    StepLabel()->SetVisible(false);
    iSteps()->SetVisible(false);
    // MakeReport reads the hidden field as well, so it gets a text that shows the steps do not
    // apply.
    iSteps()->SetText(QStringLiteral("n/a"));
    // Grows the description from 136 into the room the steps leave. The number fits the form's
    // first size, so this belongs before the window is shown.
    iDescription()->SetHeight(269);
}

// Reads ReasonText, which therefore has to be set beforehand, as the feature request and the error
// report do. A null error means a report without one; the pointer is used for this call and not
// kept in the window.
void BugReporter::SetDetails(const ReportedError* error, const QString& crashLog)
{
    DetailsInput in;
    in.ReasonText = ReasonText;
    in.Error = error;
    in.CrashLogPath = crashLog;
    in.ApplicationState = QueryApplicationState();
    in.CustomData = CustomData;
    in.BackTraceLines = BackTraceLines;
    iDetails()->SetText(DetailsLines(Facts(), AppVersion(), in).join(fw::EndOfLine()));
}

QStringList BugReporter::MakeReport() const
{
    // Takes the fields as they stand now, with the user's edits, so sending and saving produce the
    // same lines.
    ReportFields f;
    f.Reason = Reason()->Text();
    f.Name = iName()->Text();
    f.Company = iCompany()->Text();
    f.Email = iEmail()->Text();
    f.Computer = iComputer()->Text();
    f.Product = iProduct()->Text();
    f.Classification = iClassification()->Text();
    f.Description = iDescription()->Text();
    f.Steps = iSteps()->Text();
    f.Comment = iComment()->Text();
    f.Details = iDetails()->Text();
    return ReportLines(f);
}

void BugReporter::CheckSending()
{
    // Starts from false, so an address that is missing or refused leaves the button on Save.
    HaveInternet = false;
    // Without a configured server nothing can be sent: the report can only be saved. A server
    // that is set but refused is said, with where to change it: else Save would look like
    // being offline.
    const QString address = BugReportAddress();
    if (!IsUnset(address) && !IsAllowedAddress(QUrl(address))) {
        Status()->SetText(QStringLiteral("The bug report server's address is refused: it must be https."));
        Status()->SetHelpTag(QStringLiteral("The bug report server's address %1 is refused: it must be an https "
                                            "address (http only for 127.0.0.1 and localhost). ")
                                 .arg(address)
                             + WhereToChange(kBugReportServerKey, QStringLiteral("https://...")));
    }
    if (!IsUnconfigured(address)) {
        const QList<bool> answers = Resolver() ? Resolver()(TestHosts(), kLookupDeadlineMs) : QList<bool>();
        const auto found = std::count(answers.begin(), answers.end(), true);
        // At least three test names must resolve: answers of true, true, false, true allow
        // sending, while two hits mean Save. The lookup returns its list before the entry point
        // shows the window, so a slow one delays the form by up to its deadline.
        HaveInternet = found >= 3;
    }
    SendButton()->SetCaption(HaveInternet ? kSend() : kSave());
}

// ---- sending and saving ----

void BugReporter::DoSend()
{
    const QString text = MakeReport().join(fw::EndOfLine());
    // The whole report travels as one form field named "text".
    mSock->SetFormData({{QStringLiteral("text"), text}});
    // Flag and button are set before the post starts, so the handler that ends it resets them
    // afterwards. The disabled button keeps a second press from posting the report again.
    mPostOut = true;
    SendButton()->SetEnabled(false);
    Status()->SetText(QString());
    mSock->Post(BugReportAddress());
}

// Called first by both ways a post can end, an error and a received page, so the user can try
// again if the window stays open.
void BugReporter::postEnded()
{
    mPostOut = false;
    SendButton()->SetEnabled(true);
}

void BugReporter::DoSave()
{
    fw::FileDialogOptions o;
    o.suggestedName = QStringLiteral("Report.txt");
    o.filters = {QStringLiteral("Text files (*.txt)")};
    const QString path = fw::GetSaveFile(o);
    // A cancelled file dialog writes nothing and leaves the form open with its text.
    if (path.isEmpty())
        return;
    QByteArray bytes;
    // The file gets UTF-8 with a plain newline after each line, the last included; the posted text
    // is joined with fw::EndOfLine and has none at its end.
    for (const QString& line : MakeReport())
        bytes += line.toUtf8() + '\n';
    QString error;
    // A failed write keeps the form open, so the report is not lost and can be saved elsewhere.
    if (!fw::WriteFileAtomically(path, bytes, &error)) {
        fw::MsgBox(kFailedToCreateTextFile() + QLatin1Char(' ') + error);
        return;
    }
    // The message holds a % where the address goes.
    if (SupportEmailSet())
        fw::MsgBox(kFileSaved().replace(QLatin1Char('%'), SupportEmail()));
    else
        fw::MsgBox(QStringLiteral("The file was saved. No support e-mail address is set, so it cannot say where to send it. ")
                   + WhereToSet(kSupportEmailKey, QStringLiteral("the address")));
    Close();
}

void BugReporter::SendButton_Action()
{
    // Holding Alt forces saving even when sending is possible. The check is made at the press
    // itself, not taken from the caption, which can lag behind by one timer period.
    if (fw::Keyboard::AsyncAltKey() || !HaveInternet)
        DoSave();
    else
        DoSend();
}

void BugReporter::CancelButton_Action()
{
    Close();
}

void BugReporter::Timer1_Action()
{
    // The key as it is held now: a timer's event carries the modifiers of the last input event,
    // so Alt pressed while the pointer rests would not show.
    SendButton()->SetCaption(fw::Keyboard::AltKeyNow() || !HaveInternet ? kSave() : kSend());
}

void BugReporter::AutoSendTimer_Action()
{
    // Never started; kept so that a push could only ever act as the user's own press.
    if (SendButton()->Enabled())
        SendButton()->Push();
}

void BugReporter::Tab_Change()
{
    // Changing the page or typing in either text area switches the automatic send off.
    mAutoSend->SetMode(fw::Timer::ModeOff);
}

void BugReporter::iDescription_TextChange()
{
    mAutoSend->SetMode(fw::Timer::ModeOff);
}

void BugReporter::iSteps_TextChange()
{
    mAutoSend->SetMode(fw::Timer::ModeOff);
}

void BugReporter::sock_Connected()
{
    Status()->SetText(QStringLiteral("Connected"));
}

void BugReporter::sock_Error(int code)
{
    postEnded();
    // When the server's name does not resolve, the window changes to saving for good and offers
    // the file dialog at once. Clearing HaveInternet matters here, since Timer1_Action would
    // otherwise put Send back on the button.
    if (code == fw::HTTPSocket::ErrUnresolvedHost) {
        HaveInternet = false;
        SendButton()->SetCaption(kSave());
        fw::MsgBox(kInternetTrouble());
        DoSave();
        return;
    }
    // Other errors leave HaveInternet as it is, so the same report can be sent again.
    Status()->SetText(QStringLiteral("Error: ") + QString::number(code));
}

void BugReporter::sock_PageReceived(const QString& url, int status, const fw::InternetHeaders& headers,
                                    const QByteArray& content)
{
    Q_UNUSED(url);
    Q_UNUSED(headers);
    postEnded();
    Status()->SetText(QStringLiteral("Page Received: ") + QString::number(status));
    // A reply that is not accepted leaves the window open with its status number shown, and the
    // report can be sent again or saved.
    if (ReplyAccepted(status, content))
        Close();
}

// ---- entry points ----

void BugReporter::runWindow(BugReporter& w)
{
    // Blocks until the modal window ends. The socket is disconnected afterwards, before the caller
    // destroys the window, because its handlers point into that window.
    w.ShowModal();
    if (!w.IsClosed())
        w.Close();
    w.mSock->Disconnect();
}

void BugReporter::showBugReport()
{
    // The window belongs to this function and lives until runWindow has returned.
    auto w = std::make_unique<BugReporter>();
    w->SetDetails(nullptr);
    w->Reason()->SetText(kReasonBugReport());
    w->SetClassificationBugReport();
    w->CheckSending();
    runWindow(*w);
}

void BugReporter::showFeatureRequest()
{
    auto w = std::make_unique<BugReporter>();
    // Set before SetDetails, which copies it into the details text.
    w->ReasonText = QStringLiteral("Feature Request");
    w->StaticText4()->SetText(kFeatureRequest());
    w->Reason()->SetText(kReasonFeature());
    w->SetDetails(nullptr);
    w->SetClassificationFeatureRequest();
    w->DisableSteps();
    w->CheckSending();
    runWindow(*w);
}

bool BugReporter::UnhandledException(const QString& typeName, const QString& message, const QString& stack)
{
    ReportedError e;
    e.TypeName = typeName;
    e.Message = message;
    // An empty stack text leaves the error's Stack at its default instead of adding a line for it.
    if (!stack.isEmpty())
        e.Stack = TextLines(stack);
    return UnhandledException(e);
}

bool BugReporter::UnhandledException(const ReportedError& error)
{
    ReleaseReserve();
    // Logged before the check for an open report, so a further error still leaves its type and
    // message in the log.
    log(error.TypeName);
    log(error.Message);
    if (gErrorReportOpen) {
        // One report at a time: a further error while one is open goes on as Continue.
        log(QStringLiteral("A further error while an error report is open; continuing."));
        return true;
    }
    gErrorReportOpen = true;
    // Clears the flag on each way out, an exception included. It stands outside the inner block,
    // so an error raised during the continue question does not open another report.
    struct Reset {
        ~Reset() { gErrorReportOpen = false; }
    } reset;
    {
        // The inner block destroys the report window before the question about continuing appears.
        auto w = std::make_unique<BugReporter>();
        w->ReasonText = error.TypeName;
        w->SetClassificationBugReport();
        w->Reason()->SetText(kReasonException() + QLatin1Char(' ') + error.TypeName);
        w->SetDetails(&error);
        w->CheckSending();
        runWindow(*w);
    }
    fw::MessageDialog d;
    d.Icon = fw::MessageDialog::GraphicCaution;
    d.Message = kContinueQuestion();
    d.Explanation = kContinueExplanation();
    d.ActionCaption = kquitLabel();
    d.AlternateCaption = kContinueLabel();
    d.CancelCaption.clear();
    // Quitting takes the action button; whatever else ends the dialog counts as continuing.
    if (d.ShowModal() == fw::MessageDialog::Action) {
        const QString copy = WriteRecoveryCopy();
        if (!copy.isEmpty())
            log(QStringLiteral("Unsaved changes were written to ") + copy);
        // Runs even when no recovery copy was written. The default function does not return; with
        // a replacement that does, the method goes on to return true.
        ExitProcess()(1);
    }
    return true;
}

QString BugReporter::WriteRecoveryCopy()
{
    // An empty result covers both nothing to save and a failed attempt, so the caller logs a path
    // just when a file was written.
    if (!Globals::Changed || !Globals::sess || Globals::sess->segs.empty())
        return {};
    QList<SegValues> values;
    for (const SegmentPtr& s : Globals::sess->segs)
        values << s->Values();
    // Uses the application's data folder if it is known, else a folder of the program's name under
    // the system's application data; the error may have come before the first was set.
    QString folder = Globals::appDataFolder.IsNull() ? QString() : Globals::appDataFolder.NativePath();
    if (folder.isEmpty())
        folder = fw::SpecialFolder::ApplicationData().Child(QStringLiteral("Orvane Basic Editor")).NativePath();
    if (!QDir().mkpath(folder))
        return {};
    // Dashes stand in for colons in the time, as Windows does not allow colons in file names.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QString base = QStringLiteral("Recovered Session %1").arg(stamp);
    QString path = QDir(folder).filePath(base + QStringLiteral(".orn"));
    // Two copies within the same second would share a name, so the later one gets " (2)", then "
    // (3)", up to " (999)".
    for (int n = 2; QFileInfo::exists(path) && n < 1000; ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).orn").arg(base).arg(n));
    // If the last name tried is taken as well, nothing is written, so an earlier recovery copy is
    // never replaced.
    if (QFileInfo::exists(path))
        return {};
    // The compiled lines are joined with nothing between them, so they have to bring their own
    // line ends, which are then made uniform.
    const QString text = fw::ReplaceLineEndings(orn::CompileLines(values).join(QString()), fw::EndOfLine());
    if (!fw::WriteFileAtomically(path, text.toUtf8()))
        return {};
    return path;
}

} // namespace net
