// The Globals module's file commands: open, insert, the save prompt and the Mind Workstation
// export.
#include "formats/FileFlows.h"

#include "device/Card.h"
#include "shell/FileTypes.h"
#include "codecs/MwsExport.h"
#include "formats/SessionFiles.h"
#include "formats/SessionValues.h"
#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_base/FolderItem.h"
#include "framework_base/Streams.h"
#include "framework_base/Text.h"

#include <QFile>
#include <QFileInfo>

namespace Globals {

namespace {

const QString kBrowseTitle = QStringLiteral("Browse for a Orvane Session");
const QString kBasicPrompt = QStringLiteral("Open a Orvane Basic Session File.");
const QString kInternalPrompt = QStringLiteral("Open a Orvane Internal Session File.");
const QString kEditorTitle = QStringLiteral("Orvane Basic Session Editor - ");

QString DialogFolder()
{
    return !LastDirectory.IsNull() ? LastDirectory.AbsolutePath() : QString();
}

void RememberFolderOf(const QString& path)
{
    LastDirectory = fw::FolderItem(QFileInfo(path).absolutePath());
}

enum class Flow { Open, OpenORN, ByApp };

struct Messages {
    QString unreadable, extension;
};

Messages MessagesFor(Flow f)
{
    switch (f) {
    case Flow::Open:
        return {QStringLiteral("The selected file is not a orn or orl file and cannot be read."),
                QStringLiteral("File must have .orl extension and be a valid Orvane session.")};
    case Flow::OpenORN:
        return {QStringLiteral("The selected file is not a orn and cannot be read."),
                QStringLiteral("File must have .orn extension and be a valid Orvane session.")};
    case Flow::ByApp:
        break;
    }
    return {QStringLiteral("The selected file is not a orn or orl file and cannot be read."),
            QStringLiteral("File must have a .orl or .orn extension and be a valid Orvane "
                           "session.")};
}

// Opens a chosen or handed-over file as the new current session. Nothing changes until the
// file has been read whole and its segments could be made.
void OpenFile(const QString& path, Flow flow, SaveQuestion ask)
{
    const Messages m = MessagesFor(flow);
    const QString name = QFileInfo(path).fileName();
    const bool internal = flow != Flow::Open
                          && FileTypes1::OrvaneInternalSession().HasSuffix(name);
    const bool basic = !internal && FileTypes1::OrvaneBasicSession().HasSuffix(name);
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) {
        fw::MsgBox(m.unreadable);
        return;
    }
    if (!internal && !basic) {
        fw::MsgBox(m.extension);
        return;
    }
    QByteArray content;
    QString error;
    if (!ReadRegularFile(path, &content, &error)) {
        fw::MsgBox(error.isEmpty() ? m.unreadable : error);
        return;
    }
    QString text;
    QByteArray bytes;
    const FileType& kind = internal ? FileTypes1::OrvaneInternalSession()
                                     : FileTypes1::OrvaneBasicSession();
    // The basic file a later save writes, with its suffix as it is written on disk: the file
    // itself, or for an internal file the basic file beside it (in any of its letter cases).
    QString basicSuffix = FileTypes1::OrvaneBasicSession().SuffixOf(name);
    if (internal) {
        text = fw::ReplaceLineEndings(QString::fromUtf8(content), fw::EndOfLine());
        const QString beside = FileTypes1::OrvaneBasicSession().ExistingFile(kind.WithoutSuffix(path));
        basicSuffix = FileTypes1::OrvaneBasicSession().SuffixOf(beside);
        if (!beside.isEmpty()) {
            if (!ReadRegularFile(beside, &bytes, &error)) {
                fw::MsgBox(QStringLiteral("Could not parse file."));
                return;
            }
        }
    } else {
        bytes = content;
    }

    // Read it all, quietly, before anything changes: a file that cannot be used changes nothing.
    std::vector<SegmentPtr> read;
    int held = 0;
    if (!sessionfiles::ReadSessionFile(text, bytes, read, &held))
        return;
    if (read.empty()) {
        fw::MsgBox(sessionfiles::OpenErrorMessage());
        return;
    }

    // The question first: Yes saves the node times dragged in graph edit mode, Cancel leaves
    // the edit as it is. Going on, the mode ends on the session it was entered for, before
    // the file's session replaces it.
    if (ask == SaveQuestion::Ask && !AskSaveChanges())
        return;
    if (wnd)
        wnd->ExitGraphEdit();

    std::shared_ptr<Session> s;
    try {
        s = std::make_shared<Session>(true);
    } catch (const std::exception&) {
        fw::MsgBox(QStringLiteral("Could not create session."));
        return;
    }
    sess = s;
    const QString base = kind.WithoutSuffix(name);
    s->SetSessName(base);
    if (wnd) {
        if (flow == Flow::Open) wnd->SetTitle(QStringLiteral("Orvane Basic Session - ") + base);
        else if (flow == Flow::OpenORN) wnd->SetTitle(kEditorTitle + base);
        else wnd->SetTitle(kEditorTitle + name);
    }
    const QString withoutExt = kind.WithoutSuffix(QFileInfo(path).absoluteFilePath());
    if (flow == Flow::OpenORN)
        s->SetSessPath(withoutExt, basicSuffix);
    else if (!oVolume.IsNull() && !IsOnCard(path))
        s->SetSessPath(withoutExt, basicSuffix);
    orlOnCard = fw::FolderItem();
    try {
        sessionfiles::OpenSess(*s, std::move(read));
    } catch (const std::exception&) {
        fw::MsgBox(sessionfiles::OpenErrorMessage());
        return;
    }
    if (wnd) {
        if (flow != Flow::ByApp)
            wnd->lstSelected.clear();
        wnd->SwitchToGridView();
    }
    removeChanged();
    if (held > 0)
        fw::MsgBox(sessionfiles::HeldValuesMessage(held));
}

QString AskOpenFile(const QString& title, const QString& prompt, const FileType& kind)
{
    fw::FileDialogOptions o;
    o.title = title;
    o.prompt = prompt;
    o.initialFolder = DialogFolder();
    o.filters = {kind.DialogFilter()};
    return fw::GetOpenFile(o);
}

void InsertFile(const QString& path)
{
    if (!sess)
        return;
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) {
        fw::MsgBox(QStringLiteral("The selected file is not a valid orl file and cannot be read."));
        return;
    }
    if (!FileTypes1::OrvaneBasicSession().HasSuffix(QFileInfo(path).fileName())) {
        fw::MsgBox(QStringLiteral("File must have a .orl extension and be a valid Orvane session."));
        return;
    }
    QByteArray bytes;
    QString error;
    if (!ReadRegularFile(path, &bytes, &error)) {
        fw::MsgBox(error.isEmpty()
                       ? QStringLiteral("The selected file is not a valid orl file and cannot be read.")
                       : error);
        return;
    }
    int position = 0;
    if (wnd) {
        const QList<int> rows = wnd->GridGetSelected();
        if (!rows.isEmpty()) position = rows.first();
    }
    try {
        sessionfiles::ImportSess(*sess, QString(), bytes, position);
    } catch (const std::exception&) {
        fw::MsgBox(sessionfiles::OpenErrorMessage());
    }
}

} // namespace

bool SaveCurrent()
{
    if (!sess)
        return false;
    ApplyGraphEdit();
    sessionfiles::CompileSess(*sess);
    sessionfiles::Encode(*sess);
    return sessionfiles::Save(*sess);
}

bool SaveCurrentAs()
{
    if (!sess)
        return false;
    ApplyGraphEdit();
    sessionfiles::CompileSess(*sess);
    sessionfiles::Encode(*sess);
    return sessionfiles::SaveAs(*sess);
}

bool AskSaveChanges()
{
    if (!Changed || !sess)
        return true;
    switch (fw::MsgBox(QStringLiteral("Save Changes?"), fw::MB_YesNoCancel + fw::MB_IconQuestion)) {
    case fw::MR_Yes:
        return SaveCurrent();
    case fw::MR_No:
        return true;
    default:
        return false;
    }
}

void Open(SaveQuestion ask)
{
    const QString path = AskOpenFile(kBrowseTitle, kBasicPrompt, FileTypes1::OrvaneBasicSession());
    if (path.isEmpty())
        return;
    RememberFolderOf(path);
    OpenFile(path, Flow::Open, ask);
}

void OpenORN(SaveQuestion ask)
{
    const QString path = AskOpenFile(kBrowseTitle, kInternalPrompt, FileTypes1::OrvaneInternalSession());
    if (path.isEmpty())
        return;
    RememberFolderOf(path);
    OpenFile(path, Flow::OpenORN, ask);
}

// "Save Changes?" comes before the open dialog; the open flow is told it has been asked. A
// save on Yes holds the node times moved in graph edit mode; the open flow ends the mode
// once a file is read, and Cancel (of the question or the dialog) leaves the edit as it is.
bool OpenAfterAsking(void (*open)(SaveQuestion))
{
    if (!AskSaveChanges())
        return false;   // Cancel, or Yes and the save did not happen
    open(SaveQuestion::AlreadyAsked);
    return true;
}

void OpenByApp(const QString& path)
{
    if (path.isEmpty())
        return;
    OpenFile(path, Flow::ByApp, SaveQuestion::Ask);
}

void Import()
{
    const QString path = AskOpenFile(kBrowseTitle, kBasicPrompt, FileTypes1::OrvaneBasicSession());
    if (path.isEmpty())
        return;
    RememberFolderOf(path);
    InsertFile(path);
}

void ImportByApp(const QString& path, bool /*flag*/)
{
    if (path.isEmpty())
        return;
    InsertFile(path);
}

void MWS_XML()
{
    if (!sess)
        return;
    ApplyGraphEdit();
    QString error;
    const QString text = mws::Build(sessionfiles::ValuesOf(*sess), sess->TotalTime(), &error);
    if (text.isEmpty()) {
        fw::MsgBox(QStringLiteral("XML error: ") + error);
        return;
    }
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Export to Mind Workstation");
    o.initialFolder = DialogFolder();
    o.suggestedName = QStringLiteral("MWS_ORL") + FileTypes1::MindWorkstationSession().Suffix();
    o.filters = {FileTypes1::MindWorkstationSession().DialogFilter()};
    const QString path = fw::GetSaveFile(o);
    if (path.isEmpty())
        return;
    if (!fw::WriteFileAtomically(path, text.toUtf8(), &error))
        fw::MsgBox(QStringLiteral("The Mind Workstation session could not be written to \"")
                   + path + QStringLiteral("\". ") + error);
}

} // namespace Globals
