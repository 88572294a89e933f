// Save, Save As and the two-file save of a session, with the copy onto the device card.
#include "formats/SessionFiles.h"

#include "formats/FileFlows.h"
#include "shell/FileTypes.h"
#include "codecs/OrlFormat.h"
#include "formats/SessionValues.h"

#include "browser/OrvaneBrowserDialog.h"
#include "device/Card.h"
#include "globals/Globals.h"
#include "model/SessionWindowView.h"
#include "help/SavedNotice.h"
#include "framework_core/Dialogs.h"
#include "framework_base/FolderItem.h"
#include "framework_base/Streams.h"
#include "framework_base/Text.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace sessionfiles {

QString OpenErrorMessage()
{
    return QStringLiteral(
        "An error has prevented the session from opening. Check the validity of the file.");
}

namespace {

const QString kTitlePrefix = QStringLiteral("Orvane Basic Session Editor - ");
const QString kCopyQuestion = QStringLiteral("Copy session to Orvane card?");
const QString kNotCopied = QStringLiteral("Session saved but not copied to Orvane.");
const QString kNotCopiedNoFolder = QStringLiteral(
    "Session saved but not copied to Orvane. You must select a folder to copy to.");
const QString kCopy3OrlFailed = QStringLiteral("Could not copy to '3 ORL' on OrvaneSD");

QString CopyFailed(const QString& folderName)
{
    return QStringLiteral("Could not copy to ") + folderName + QStringLiteral(" on OrvaneSD");
}

void SetTitle(const QString& name)
{
    if (Globals::wnd)
        Globals::wnd->SetTitle(kTitlePrefix + name);
}

bool CardMounted() { return !Globals::oVolume.IsNull(); }

void RememberFolderOf(const QString& path)
{
    Globals::LastDirectory = fw::FolderItem(QFileInfo(path).absolutePath());
}

// Ends a save whose file was written: the notice, the mark cleared, the folder remembered.
void SavedEnding(const QString& path)
{
    SaveDialog::Shared().ShowModalWithin();
    Globals::removeChanged();
    RememberFolderOf(path);
}

// The checks before anything is written; false after the message.
bool SegmentCheck(Session& s)
{
    if (s.segs.size() < 2) {
        fw::MsgBox(QStringLiteral("Session must have more than 2 segments."));
        return false;
    }
    const QString problem = orl::CheckForSave(ValuesOf(s));
    if (!problem.isEmpty()) {
        fw::MsgBox(QStringLiteral("The session cannot be saved. ") + problem);
        return false;
    }
    // The image must describe the segments as they are now.
    if (s.orl.size() != orl::ImageSize(int(s.segs.size())))
        Encode(s);
    return true;
}

// The save dialog of a session without a file; "" when cancelled or refused. The dialog
// decides the file's name, suffix included; it is taken as it comes.
QString AskLocation(const Session& s, const FileType& kind)
{
    fw::FileDialogOptions o;
    o.title = QStringLiteral("Saving Orvane Session");
    o.prompt = QStringLiteral("Save Orvane Basic Session File.");
    o.initialFolder = !Globals::LastDirectory.IsNull() ? Globals::LastDirectory.AbsolutePath()
                                             : fw::SpecialFolder::Documents().AbsolutePath();
    const QString name = s.SessName().isEmpty() ? s.CalcFreqForName() : s.SessName();
    o.suggestedName = name + kind.Suffix();
    o.filters = {kind.DialogFilter()};
    QString path = fw::GetSaveFile(o);
    if (path.isEmpty())
        return {};
    path = QFileInfo(path).absoluteFilePath();
    if (Globals::IsOnCard(path)) {
        fw::MsgBox(QStringLiteral("You appear to be saving directly to the Orvane SD card. This "
                                  "is not recommended.\nPlease choose a location on your hard "
                                  "drive."));
        return {};
    }
    return path;
}

void TakeName(Session& s, const QString& path, const FileType& kind)
{
    s.SetSessPath(kind.WithoutSuffix(path), kind.SuffixOf(path));
    s.SetSessName(kind.WithoutSuffix(QFileInfo(path).fileName()));
    SetTitle(s.SessName());
}

// The session's own file: its path with the suffix the file was opened or saved with.
QString KnownFile(const Session& s, const FileType& kind)
{
    return s.SessPath() + (s.SessSuffix().isEmpty() ? kind.Suffix() : s.SessSuffix());
}

// Writes the bytes in place of the file (the old file stays until the new one is complete).
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QString error;
    if (fw::WriteFileAtomically(path, bytes, &error))
        return true;
    fw::MsgBox(QStringLiteral("The session could not be saved to \"") + path
               + QStringLiteral("\". ") + error
               + QStringLiteral("\nYour changes are not saved."));
    return false;
}

enum class Answer { Save, Browse, Cancel };

Answer AskCopy(const QString& explanation)
{
    fw::MessageDialog d;
    d.Icon = fw::MessageDialog::GraphicQuestion;
    d.Message = kCopyQuestion;
    d.Explanation = explanation + QStringLiteral("\n\nTo choose a different folder, Select Browse");
    d.ActionCaption = QStringLiteral("Save");
    d.AlternateCaption = QStringLiteral("Browse");
    d.CancelCaption = QStringLiteral("Cancel");
    switch (d.ShowModal()) {
    case fw::MessageDialog::Action: return Answer::Save;
    case fw::MessageDialog::Alternate: return Answer::Browse;
    default: return Answer::Cancel;
    }
}

// How one save flow asks for the card copy: Save and Save As ask the same question and take the
// same answers; they differ in the explanation, in whether a failed copy to "3 ORL" still ends
// the save, and in what an answer without a copy forgets or remembers.
struct CopyFlow {
    QString explanation;
    bool endAfterFailed3Orl;   // a failed copy to "3 ORL" still shows the notice and clears the mark
    bool forgetCardCopy;       // no copy made: the earlier card copy is no longer this document's
    bool rememberFolder;       // no folder chosen: the file's folder is remembered all the same
};

const CopyFlow kSaveCopy{QStringLiteral("Saving to folder 3 ORL on SD card."), false, true, false};
const CopyFlow kSaveAsCopy{QStringLiteral("Will try to find folder on Orvane SD with ORL in name."), true,
                           false, true};

// The copy question after a written file, and the copy its answer asks for.
void CopyToCard(const QString& path, const CopyFlow& flow)
{
    const fw::FolderItem file(path);
    switch (AskCopy(flow.explanation)) {
    case Answer::Save:
        if (Globals::CopyORL(file, file.Name(), fw::FolderItem())) {
            SavedEnding(path);
        } else {
            fw::MsgBox(kCopy3OrlFailed);
            if (flow.endAfterFailed3Orl)
                SavedEnding(path);
        }
        return;
    case Answer::Browse: {
        const QString folder = OrvaneBrowserDialog::Shared().RunDialog(QString());
        if (folder.isEmpty()) {
            fw::MsgBox(kNotCopiedNoFolder);
            if (flow.forgetCardCopy)
                Globals::orlOnCard = fw::FolderItem();
            Globals::removeChanged();
            if (flow.rememberFolder)
                RememberFolderOf(path);
            return;
        }
        const fw::FolderItem target(folder);
        if (Globals::CopyORL(file, file.Name(), target))
            SavedEnding(path);
        else
            fw::MsgBox(CopyFailed(target.Name()));
        return;
    }
    case Answer::Cancel:
        fw::MsgBox(kNotCopied);
        if (flow.forgetCardCopy)
            Globals::orlOnCard = fw::FolderItem();
        Globals::removeChanged();
        return;
    }
}

// The session's card copy replaced in place, under the copy's own name (the card browser may
// have numbered or renamed it). A copy that is no longer there is said and forgotten, and no
// second copy is made in its place: the next save offers to copy the session again.
enum class CardCopy { Replaced, Gone, Failed };
CardCopy ReplaceCardCopy(const fw::FolderItem& file)
{
    const fw::FolderItem copy = Globals::orlOnCard;
    const QFileInfo there(copy.NativePath());
    if (!there.isFile()) {
        Globals::orlOnCard = fw::FolderItem();
        fw::MsgBox(QStringLiteral("Session saved but not copied to Orvane: its copy \"") + there.fileName()
                   + QStringLiteral("\" is no longer in \"") + QFileInfo(there.absolutePath()).fileName()
                   + QStringLiteral("\" on the card. The next Save offers to copy it again."));
        return CardCopy::Gone;
    }
    return Globals::CopyORL(file, there.fileName(), copy) ? CardCopy::Replaced : CardCopy::Failed;
}

// Save again over the earlier card copy, without a question.
void ReCopy(const QString& path)
{
    const QString folderName = Globals::orlOnCard.Parent().Name();
    switch (ReplaceCardCopy(fw::FolderItem(path))) {
    case CardCopy::Gone:
        Globals::removeChanged();
        RememberFolderOf(path);
        return;
    case CardCopy::Failed:
        fw::MsgBox(CopyFailed(folderName));
        break;
    case CardCopy::Replaced:
        break;
    }
    SavedEnding(path);
}

bool KnownFileFolderExists(const Session& s)
{
    return QFileInfo(QFileInfo(s.SessPath()).absolutePath()).isDir();
}

} // namespace

// A save that asks where to save (cancelled, refused or failed) changes nothing of the
// session: its name, path and title are the new file's once that file is written.
bool Save(Session& s)
{
    if (!SegmentCheck(s))
        return false;
    const FileType& kind = FileTypes1::OrvaneBasicSession();
    bool ask = s.SessPath().isEmpty();
    if (!ask && !KnownFileFolderExists(s)) {
        fw::MsgBox(QStringLiteral("The folder of the session file \"") + KnownFile(s, kind)
                   + QStringLiteral("\" no longer exists. Please choose where to save it."));
        ask = true;
    }
    if (ask) {
        const QString path = AskLocation(s, kind);
        if (path.isEmpty())
            return false;
        if (!WriteFile(path, s.orl))
            return false;
        TakeName(s, path, kind);
        if (!CardMounted()) {
            Globals::orlOnCard = fw::FolderItem();
            SavedEnding(path);
        } else {
            CopyToCard(path, kSaveCopy);
        }
        return true;
    }
    const QString path = KnownFile(s, kind);
    if (!WriteFile(path, s.orl))
        return false;
    if (!CardMounted())
        SavedEnding(path);
    else if (Globals::orlOnCard.IsNull())
        CopyToCard(path, kSaveCopy);
    else if (!Globals::IsOnCard(Globals::orlOnCard.AbsolutePath()))
        SavedEnding(path);
    else
        ReCopy(path);
    return true;
}

bool SaveAs(Session& s)
{
    if (!SegmentCheck(s))
        return false;
    const FileType& kind = FileTypes1::OrvaneBasicSession();
    const QString path = AskLocation(s, kind);
    if (path.isEmpty())
        return false;
    if (!WriteFile(path, s.orl))
        return false;
    TakeName(s, path, kind);
    // A copy made for the session's earlier file is not this document's copy.
    Globals::orlOnCard = fw::FolderItem();
    if (!CardMounted()) {
        SavedEnding(path);
        return true;
    }
    CopyToCard(path, kSaveAsCopy);
    return true;
}

// The internal file and the basic file of the same name, side by side. A session without a
// file takes the chosen name once both files are written.
void SaveSessOrg(Session& session)
{
    if (session.segs.size() < 2) {
        fw::MsgBox(QStringLiteral("Session must have more than 2 segments."));
        return;
    }
    const QString problem = orl::CheckForSave(ValuesOf(session));
    if (!problem.isEmpty()) {
        fw::MsgBox(QStringLiteral("The session cannot be saved. ") + problem);
        return;
    }
    if (session.orl.size() != orl::ImageSize(int(session.segs.size())))
        Encode(session);
    if (session.encORN.isEmpty())
        CompileSess(session);
    QString ornPath;
    QString orlPath = KnownFile(session, FileTypes1::OrvaneBasicSession());
    std::function<void()> takeName;
    if (session.SessPath().isEmpty()) {
        fw::FileDialogOptions o;
        o.title = QStringLiteral("Saving Orvane Session");
        o.prompt = QStringLiteral("Save a Orvane Internal Session File.");
        o.initialFolder = !Globals::LastDirectory.IsNull() ? Globals::LastDirectory.AbsolutePath()
                                                 : fw::SpecialFolder::Documents().AbsolutePath();
        o.suggestedName = (session.SessName().isEmpty() ? session.CalcFreqForName() : session.SessName())
                          + FileTypes1::OrvaneInternalSession().Suffix();
        o.filters = {FileTypes1::OrvaneInternalSession().DialogFilter()};
        QString chosen = fw::GetSaveFile(o);
        if (chosen.isEmpty())
            return;
        chosen = QFileInfo(chosen).absoluteFilePath();
        if (Globals::IsOnCard(chosen)) {
            fw::MsgBox(QStringLiteral("You appear to be saving directly to the Orvane SD card. "
                                      "This is not recommended.\nPlease choose a location on "
                                      "your hard drive."));
            return;
        }
        ornPath = chosen;
        // A basic file already beside it keeps its name as it is written.
        const QString stem = FileTypes1::OrvaneInternalSession().WithoutSuffix(chosen);
        const QString basicSuffix = FileTypes1::OrvaneBasicSession().SuffixOf(
            FileTypes1::OrvaneBasicSession().ExistingFile(stem));
        const QString name = FileTypes1::OrvaneInternalSession().WithoutSuffix(QFileInfo(chosen).fileName());
        orlPath = stem + basicSuffix;
        takeName = [&session, stem, basicSuffix, name] {
            session.SetSessPath(stem, basicSuffix);
            session.SetSessName(name);
            SetTitle(name);
        };
    } else {
        // The internal file beside the basic one, under the name it has there already.
        ornPath = FileTypes1::OrvaneInternalSession().ExistingFile(session.SessPath());
        if (ornPath.isEmpty())
            ornPath = session.SessPath() + FileTypes1::OrvaneInternalSession().Suffix();
    }
    const QString text = fw::ReplaceLineEndings(session.encORN.join(QString()), fw::EndOfLine());
    QString error;
    if (!fw::WriteFileAtomically(ornPath, text.toUtf8(), &error)
        || !fw::WriteFileAtomically(orlPath, session.orl, &error)) {
        fw::MsgBox(QStringLiteral("The session could not be saved. ") + error
                   + QStringLiteral("\nYour changes are not saved."));
        return;
    }
    if (takeName)
        takeName();
    auto ending = [&] {
        SaveDialog::Shared().ShowModalWithin();
        Globals::removeChanged();
        Globals::LastDirectory = fw::FolderItem(QFileInfo(ornPath).absolutePath());
    };
    if (Globals::oVolume.IsNull() || (!Globals::orlOnCard.IsNull() && !Globals::IsOnCard(Globals::orlOnCard.AbsolutePath()))) {
        ending();
        return;
    }
    const fw::FolderItem file(orlPath);
    if (!Globals::orlOnCard.IsNull()) {
        // Replaced in place; the earlier copy stays until the new one is complete.
        switch (ReplaceCardCopy(file)) {
        case CardCopy::Replaced:
            ending();
            break;
        case CardCopy::Gone:
            Globals::removeChanged();
            Globals::LastDirectory = fw::FolderItem(QFileInfo(ornPath).absolutePath());
            break;
        case CardCopy::Failed:
            fw::MsgBox(QStringLiteral("Could not copy to '3 ORL' on OrvaneSD"));
            break;
        }
        return;
    }
    fw::MessageDialog d;
    d.Icon = fw::MessageDialog::GraphicQuestion;
    d.Message = QStringLiteral("Copy session to Orvane card?");
    d.Explanation = QStringLiteral("Will try to find folder on Orvane SD with ORL in name.\n\n"
                                   "To choose a different folder, Select Browse");
    d.ActionCaption = QStringLiteral("Save");
    d.AlternateCaption = QStringLiteral("Browse");
    d.CancelCaption = QStringLiteral("Cancel");
    const auto answer = d.ShowModal();
    fw::FolderItem target;
    if (answer == fw::MessageDialog::Alternate) {
        const QString folder = OrvaneBrowserDialog::Shared().RunDialog(QString());
        if (folder.isEmpty()) {
            fw::MsgBox(QStringLiteral("Session saved but not copied to Orvane. You must select "
                                      "a folder to copy to."));
            Globals::orlOnCard = fw::FolderItem();
            Globals::removeChanged();
            return;
        }
        target = fw::FolderItem(folder);
    } else if (answer == fw::MessageDialog::Cancel) {
        fw::MsgBox(QStringLiteral("Session saved but not copied to Orvane."));
        Globals::orlOnCard = fw::FolderItem();
        Globals::removeChanged();
        return;
    }
    if (Globals::CopyORL(file, file.Name(), target))
        ending();
    else
        fw::MsgBox(QStringLiteral("Could not copy to '3 ORL' on OrvaneSD"));
}

} // namespace sessionfiles
