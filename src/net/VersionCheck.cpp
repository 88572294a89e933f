/*
 * Runs an update check from the first request to the saved file, reporting to the update window on
 * the way. checkVer fetches the description, checkforupdate compares versions and asks the user,
 * getupdate downloads the new version, and launchUpdate verifies it and moves it to the desktop.
 * Both transfers use the same socket and the same callbacks, and the flag "update" tells which one
 * is running. closeConnection ends a run for good and schedules the object's deletion, so a retry
 * needs a new object. Message boxes can outlast the window, so the window is checked again before
 * it is used after one.
 */
#include "net/VersionCheck.h"

#include "globals/Globals.h"
#include "net/NetSettings.h"
#include "net/UpdateWindowView.h"
#include "framework_core/Dialogs.h"
#include "framework_base/FolderItem.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

namespace net {

// Code 102 gives "Error Returned Was: 102, Connection Lost", indented for the log. A code not in
// the table still appears by its number.
QString ErrorDetailRow(int code)
{
    static const std::pair<int, const char*> kRows[] = {
        { 100, "driver error" },         { 102, "Connection Lost" },       { 103, "Unresolved Host" },
        { 105, "Port Bind Error" },      { 106, "Invalid Socket State" },  { 107, "Invalid Port" },
        { 108, "Out Of Memory" },        { 400, "Bad Request" },           { 401, "Unauthorized" },
        { 414, "Request-URI Too Long" }, { 500, "Internal Server Error" }, { 505, "HTTP Version Not Supported" },
        { 509, "Bandwidth Limit Exceeded" },
    };
    for (const auto& [c, text] : kRows)
        if (c == code)
            return QStringLiteral("     Error Returned Was: %1, %2").arg(code).arg(QString::fromLatin1(text));
    return QStringLiteral("     Error Type Unknown or Undefined. Error Code:") + QString::number(code);
}

namespace {

const QString kUserAgent = QStringLiteral("App Updater 1.8");
const QString kServerError = QStringLiteral("Server Error. Please Try Again Later.");

} // namespace

// Hands out a changeable reference, so a caller can replace single actions, such as the one that
// quits. The initialisers are matched to the struct's members by position, so the two orders must
// agree.
UpdateEnvironment& Environment()
{
    static UpdateEnvironment env{
        [] { return PrivateTempFolder(); },
        [] { return fw::SpecialFolder::Desktop().NativePath(); },
        [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); },
        [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); },
        [] { QCoreApplication::quit(); },
    };
    return env;
}

QString RedirectTarget(const QString& current, const QString& location)
{
    if (location.trimmed().isEmpty())
        return {};
    const QUrl target = QUrl(current).resolved(QUrl(location.trimmed()));
    return IsAllowedAddress(target) ? target.toString() : QString();
}

namespace {

// A name in use, also by a link that leads nowhere (which exists() does not see).
bool Taken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

// Returns the path the file ended up at, or an empty string when it could not be placed. Names are
// tried in turn: "app.zip", then "app (2).zip", up to 999. Only the last suffix is split off, so
// "app.tar.gz" becomes "app.tar (2).gz".
QString MoveWithoutOverwriting(const QString& file, const QString& folder)
{
    const QFileInfo info(file);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? info.fileName() : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        const QString target = QDir(folder).filePath(name);
        if (Taken(target))
            continue;
        // rename() never replaces an existing file; a copy covers another file system.
        if (QFile::rename(file, target))
            return target;
        // The name was free a moment ago. If it is taken now, another program was faster and the
        // next number is tried; otherwise the rename failed for another reason and a copy may
        // still work.
        if (Taken(target))
            continue;   // taken in between
        if (QFile::copy(file, target)) {
            QFile::remove(file);
            return target;
        }
        // The name is free and the copy failed too, so the folder or the disk is the likely cause
        // and another number would not help.
        return {};
    }
    return {};
}

versioncheck::versioncheck(UpdateWindowView* window)
    : mWin(window), mWinObject(window ? window->WindowObject() : nullptr)
{
    updateaddress = UpdateDescriptionAddress(false);
    currentversion = Globals::currentVer;
    // The callbacks capture this object, so the socket must not call them after it is gone. The
    // destructor closes the socket for that reason.
    mSock.Connected = [this] { onConnected(); };
    mSock.HeadersReceived = [this](const fw::InternetHeaders& h, int status) { onHeaders(h, status); };
    mSock.ReceiveProgress = [this](qint64 got, qint64 total, const QByteArray&) { onProgress(got, total); };
    mSock.DownloadComplete = [this](const QString&, int, const fw::InternetHeaders&, const fw::FolderItem&) { onComplete(); };
    mSock.Error = [this](int code) { onError(code); };
    // onProgress notices a cancel only when data arrives. The timer looks ten times a second, so a
    // stalled transfer can be cancelled as well.
    mCancelPoll.setInterval(100);
    connect(&mCancelPoll, &QTimer::timeout, this, &versioncheck::checkCancel);
    // When the window is destroyed the run ends without touching it again.
    if (mWinObject)
        connect(mWinObject, &QObject::destroyed, this, &versioncheck::closeConnection);
}

versioncheck::~versioncheck() { mSock.Close(); }

// Must be asked before mWin is used in a callback or after a message box. It does more than test:
// when the window is gone, it also closes the run.
bool versioncheck::alive()
{
    if (mClosed)
        return false;
    if (!mWinObject) {
        closeConnection();
        return false;
    }
    return true;
}

void versioncheck::closeConnection()
{
    if (mClosed)
        return;
    // Set first, so a nested call, for instance from a callback while the socket closes, returns
    // at once.
    mClosed = true;
    mCancelPoll.stop();
    mSock.Close();
    // Deletion waits for the event loop, because this is often reached from one of the socket's
    // own callbacks. The calling method can still finish, but should start nothing new.
    deleteLater();
}

// Starts the check, and is entered again with the new address after a redirect of the description,
// so the address tests below also cover the redirected one. It does nothing once the run is
// closed.
void versioncheck::checkVer(bool silent)
{
    if (!alive())
        return;
    mWin->SetCancelled(false);
    mWin->SetStartTryEnabled(false);
    isSilent = silent;
    if (silent)
        mWin->SetVisible(false);
    const QString temp = Environment().temporaryFolder();
    updateFile = temp.isEmpty() ? QString() : QDir(temp).filePath(QStringLiteral("myapp.upd"));
    mWin->AppendLog(QStringLiteral("Connecting to Server"));
    mWin->SetStatus(QStringLiteral("Attempting Connection..."));
    // Without a private folder there is nowhere to store the reply, so this is reported as a file
    // error before the address is looked at.
    if (updateFile.isEmpty()) {
        onError(fw::HTTPSocket::ErrFile);
        return;
    }
    // Tested before IsAllowedAddress, because the unset default is an https address with a host
    // and would pass that test.
    if (IsUnset(updateaddress)) {
        // Nothing to ask: say so, and where the address is set.
        mWin->SetStatus(QStringLiteral("No update server is set."));
        mWin->AppendLog(QStringLiteral("     No update server is set."));
        mWin->AppendLog(QStringLiteral("     ") + WhereToSet(kUpdateServerKey, QStringLiteral("https://...")));
        mWin->SetProgress(0);   // nothing was asked, so nothing came
        mWin->SetStopDone(QStringLiteral("Close"));
        mWin->SetStartTry(QStringLiteral("Retry"), true);
        closeConnection();
        return;
    }
    if (!IsAllowedAddress(QUrl(updateaddress))) {
        // Nothing is asked of it: say why, and where the address is set.
        mWin->SetStatus(QStringLiteral("The update server's address is refused."));
        mWin->AppendLog(QStringLiteral("     The update server's address %1 is refused: it must be an https address "
                                       "(http only for 127.0.0.1 and localhost).")
                            .arg(updateaddress));
        mWin->AppendLog(QStringLiteral("     ") + WhereToChange(kUpdateServerKey, QStringLiteral("https://...")));
        mWin->SetProgress(0);
        mWin->SetStopDone(QStringLiteral("Close"));
        mWin->SetStartTry(QStringLiteral("Retry"), true);
        closeConnection();
        return;
    }
    // These limits suit a small text. getupdate replaces both before the download starts.
    mSock.MaxBytes = kDescriptionLimit;
    mSock.DeadlineSeconds = DescriptionDeadlineSeconds;
    startTransfer(updateaddress, updateFile);
}

// Shared by both transfers and their redirects. It sets only the stall timeout; the size limit and
// the overall deadline stay as the caller left them, so a redirected download keeps its own.
void versioncheck::startTransfer(const QString& url, const QString& file)
{
    mSock.TimeoutSeconds = StallSeconds;
    mSock.SetRequestHeader(QStringLiteral("User-Agent"), kUserAgent);
    mSock.Get(url, fw::FolderItem(file));
    mCancelPoll.start();
}

void versioncheck::onConnected()
{
    if (!alive())
        return;
    // Only a download that did not begin as a silent check reports its connection. The
    // description's request passes without a row.
    if (update && !isSilent) {
        mWin->SetStatus(QStringLiteral("Connection Established"));
        mWin->AppendLog(QStringLiteral("Connection Established"));
    }
}

// The common ending for an unusable reply or a refused download address. It closes the run, so
// callers return right after it.
void versioncheck::replyFailed(const QStringList& rows)
{
    mWin->SetStatus(kServerError);
    for (const QString& row : rows)
        mWin->AppendLog(row);
    mWin->SetStartTry(QStringLiteral("Retry"), true);
    mWin->SetStopDone(QStringLiteral("Close"));
    closeConnection();
}

void versioncheck::onHeaders(const fw::InternetHeaders& headers, int status)
{
    if (!alive())
        return;
    // The body follows by itself after a 200. The other branches either start a new request or end
    // the run.
    if (status == 200) {
        mWin->SetStatus(QStringLiteral("Receiving data."));
        mWin->AppendLog(QStringLiteral("     Headers received"));
        return;
    }
    const QString unexpected = QStringLiteral("     Unexpected HTTP Response: %1. Cannot Continue.").arg(status);
    if (status == 301 || status == 302) {
        const QString what = status == 301 ? QStringLiteral("     Server reports 301: Moved Permanently.")
                                           : QStringLiteral("     Server reports 302: Found Elsewhere.");
        // Description and download add to one count: after two redirects for the description, the
        // download may follow three more. The sixth one fails.
        ++redirCount;
        if (redirCount > 5) {
            replyFailed({ what, QStringLiteral("          Already followed five redirects. Fail.") });
            return;
        }
        // A relative location belongs to the address of the transfer now running, which is not the
        // same in the two stages.
        const QString current = update ? mDownloadUrl : updateaddress;
        const QString target = RedirectTarget(current, headers.CommaSeparatedValues(QStringLiteral("Location")));
        if (target.isEmpty()) {
            replyFailed({ unexpected });
            return;
        }
        mWin->AppendLog(what + QStringLiteral(" Following Redirect"));
        // The old request ends here and the cancel poll pauses. startTransfer starts the poll
        // again with the new request.
        mSock.Disconnect();
        mCancelPoll.stop();
        // The new request starts from the event loop, outside the socket's own event.
        QTimer::singleShot(0, this, [this, target] {
            // The window may have closed between the event and this call.
            if (!alive())
                return;
            if (update) {
                // Still the download: it goes on into the download's file, and a cancel stands.
                mDownloadUrl = target;
                // Removes what the redirect's reply may have left under the name the new request
                // writes to.
                QFile::remove(upgrdFile);
                startTransfer(mDownloadUrl, upgrdFile);
            } else {
                updateaddress = target;
                QFile::remove(updateFile);
                checkVer(isSilent);
            }
        });
        return;
    }
    if (status == 403)
        replyFailed({ QStringLiteral("     Server reports 403: Forbidden! Unable To Download") });
    else if (status == 404)
        replyFailed({ QStringLiteral("     Server reports 404: File Not Found! Unable To Download!") });
    else
        replyFailed({ unexpected });
}

// Called by the timer. The connection test keeps it from aborting when no transfer is running.
void versioncheck::checkCancel()
{
    if (alive() && mWin->Cancelled() && mSock.IsConnected())
        abortByUser();
}

void versioncheck::abortByUser()
{
    if (mAborted)
        return;
    // Set before the message box opens: the timer can fire again while the box waits, and a second
    // pass would show a second box.
    mAborted = true;
    mSock.Disconnect();
    // Deletes the partial file of whichever transfer was running.
    QFile::remove(update ? upgrdFile : updateFile);
    fw::MsgBox(QStringLiteral("Transfer Aborted"));
    if (mWinObject)
        mWin->AppendLog(QStringLiteral("Update Aborted By User!"));
    closeConnection();
}

void versioncheck::onProgress(qint64 received, qint64 total)
{
    if (!alive())
        return;
    if (mWin->Cancelled()) {
        abortByUser();
        return;
    }
    // Stays 0 while the total size is unknown. 512 of 2048 bytes give 25, and the clamp holds the
    // value at 100 if more arrives than was announced.
    int percent = 0;
    if (total > 0)
        percent = int(std::clamp(double(received) * 100.0 / double(total), 0.0, 100.0));
    mWin->SetProgress(percent);
    mWin->SetByteCount(prettyBytes(received));
    // Progress comes many times per transfer. Comparing with the last row keeps this line from
    // being repeated.
    if (mWin->LastLogRow() != QLatin1String("Beginning Transfer"))
        mWin->AppendLog(QStringLiteral("Beginning Transfer"));
    static const QString kCycle[] = { QStringLiteral("Receiving"), QStringLiteral("Receiving."),
                                      QStringLiteral("Receiving.."), QStringLiteral("Receiving...") };
    // The status text itself remembers the step: "Receiving.." is followed by "Receiving..." and
    // that by "Receiving". A text outside the cycle, such as "Receiving data.", starts it from the
    // beginning.
    const QString now = mWin->Status();
    QString next = kCycle[0];
    for (int i = 0; i < 4; ++i)
        if (now == kCycle[i])
            next = kCycle[(i + 1) % 4];
    mWin->SetStatus(next);
}

void versioncheck::onComplete()
{
    mCancelPoll.stop();
    if (!alive())
        return;
    // A cancel that comes with the last bytes still counts: the finished file is neither read nor
    // installed.
    if (mWin->Cancelled()) {
        closeConnection();
        return;
    }
    mWin->AppendLog(QStringLiteral("Transfer Complete"));
    mWin->SetStatus(QStringLiteral("Complete"));
    // The flag decides what the finished file is: the new version or its description.
    if (update)
        launchUpdate();
    else
        checkforupdate();
}

void versioncheck::onError(int code)
{
    mCancelPoll.stop();
    if (!alive())
        return;
    if (code == fw::HTTPSocket::ErrTimeout)
        code = fw::HTTPSocket::ErrLostConnection;   // a stalled transfer: the connection is as good as lost
    // A download that follows a silent check reports its error in a box. Other errors, including
    // those of the silent check itself, go to the window's status and log.
    if (update && isSilent) {
        if (code == fw::HTTPSocket::ErrFile)
            fw::MsgBox(QStringLiteral("Check that the DMG Image is not already downloaded and mounted on your desktop."));
        else
            fw::MsgBox(QStringLiteral("HTTP Error: %1 occured while attempting to update.").arg(code));
    } else {
        mWin->SetStatus(QStringLiteral("An Error Ocurred While Updating."));
        mWin->AppendLog(QStringLiteral("Error %1 ocurred during transfer").arg(code));
        mWin->AppendLog(ErrorDetailRow(code));
    }
    // The window may have gone while one of the boxes above was open.
    if (!mWinObject)
        return closeConnection();
    mWin->SetProgress(mWin->ProgressMaximum());
    mWin->SetStopDone(QStringLiteral("Close"));
    mWin->SetStartTry(QStringLiteral("Retry"), true);
    closeConnection();
}

bool versioncheck::parseUpdFile()
{
    QFile f(updateFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;   // an unreadable description counts as an invalid one
    // Reads one byte beyond the limit, so a file that is too long can be told from one that fits
    // exactly: 65536 bytes pass and 65537 are refused.
    const QByteArray text = f.read(kDescriptionLimit + 1);
    if (f.error() != QFileDevice::NoError || text.size() > kDescriptionLimit)
        return false;
    return ParseUpdateDescription(text, updInfo);
}

void versioncheck::checkforupdate()
{
    if (!parseUpdFile()) {
        fw::MsgBox(QStringLiteral("Error Parsing Update File!"));
        if (mWinObject)
            mWin->Close();
        closeConnection();
        return;
    }
    if (!alive())
        return;
    // Only a strictly greater number counts as new. A version without digits reads as 0, so it
    // never beats a positive current version.
    if (ReadVersion(updInfo[kVersion]) > currentversion) {
        mWin->SetStatus(QStringLiteral("New version available. Please confirm download."));
        mWin->AppendLog(QStringLiteral("New version found. Awaiting user confirmation."));
        int answer;
        // The user is asked in either case. This setting only decides whether the description
        // supplies the text and title or the built-in ones are used.
        if (updInfo[kRequireConfirm].compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            answer = fw::MsgBox(updInfo[kConfirmMessage], fw::MB_OKCancel, updInfo[kConfirmTitle]);
        else
            answer = fw::MsgBox(QStringLiteral("A New Version Is Available!\nWould You Like To Download The Update Now?"),
                                fw::MB_OKCancel, QStringLiteral("New Version Available"));
        if (!alive())
            return;
        if (answer == fw::MR_OK) {
            mWin->SetStatus(QStringLiteral("Downloading latest version..."));
            mWin->AppendLog(QStringLiteral("Download commenced."));
            // Set before getupdate, because the socket's callbacks use the flag to tell the
            // download from the description.
            update = true;
            getupdate();
        } else {
            mWin->SetStatus(QStringLiteral("Upgrade Canceled."));
            mWin->AppendLog(QStringLiteral("User declined to upgrade. Done."));
            mWin->SetStartTry(QStringLiteral("Retry"), true);
            mWin->SetStopDone(QStringLiteral("Done"));
            mWin->SetProgress(mWin->ProgressMaximum());
            closeConnection();
        }
        return;
    }
    // A silent check that finds nothing new ends without a message, and the window stays hidden.
    if (!isSilent) {
        fw::MsgBox(QStringLiteral("You Have The Latest Version of ") + updInfo[kName]);
        if (!alive())
            return;
        mWin->SetStatus(QStringLiteral("Done. Already the latest version."));
        mWin->AppendLog(QStringLiteral("All operations completed. No new versions were available."));
        mWin->SetStartTry(QStringLiteral("Retry"), true);
        mWin->SetStopDone(QStringLiteral("Done"));
    }
    closeConnection();
}

void versioncheck::getupdate()
{
    // A silent check hid the window; now that the user has agreed to a download, it is shown for
    // the progress.
    if (!mWin->IsVisible()) {
        mWin->CenterOnScreen();
        mWin->SetVisible(true);
    }
    mDownloadUrl = updInfo[kUrl];
    // This address comes from the description, so it has to pass the same test as the configured
    // one.
    if (!IsAllowedAddress(QUrl(mDownloadUrl))) {
        replyFailed({ QStringLiteral("     The download's address is refused: it must be an https address.") });
        return;
    }
    upgradename = DownloadName(mDownloadUrl);
    // Comes before the file name is tested, since the browser chooses where and under what name to
    // save.
    if (usebrowser) {
        Environment().openInBrowser(mDownloadUrl);
        mWin->SetStopDone(QStringLiteral("Done"));
        mWin->SetStartTryEnabled(false);
        return;
    }
    if (upgradename.isEmpty()) {
        // A hidden file or a name with control characters: nothing is fetched, as for an
        // address that is not allowed.
        replyFailed({ QStringLiteral("     The download's file name is refused: a hidden file, a folder or control characters.") });
        return;
    }
    // The download is stored beside the description in the private folder and reaches the desktop
    // only in launchUpdate.
    upgrdFile = QDir(QFileInfo(updateFile).path()).filePath(upgradename);
    mSock.MaxBytes = DownloadLimit();
    // DownloadDeadline, when set, takes the place of the limit from the preferences.
    mSock.DeadlineSeconds = DownloadDeadline ? DownloadDeadline() : DownloadDeadlineSeconds();
    startTransfer(mDownloadUrl, upgrdFile);
}

bool versioncheck::verifyMD5()
{
    mWin->AppendLog(QStringLiteral("Verifying File Integrity"));
    QFile f(upgrdFile);
    // The file is read into memory whole, which the download's size limit keeps bounded. A file
    // that cannot be opened counts as not verified.
    const bool ok = f.open(QIODevice::ReadOnly) && Md5Matches(f.readAll(), updInfo[kMd5Sum]);
    mWin->AppendLog(ok ? QStringLiteral("     File Verified!") : QStringLiteral("     File Not Verified."));
    return ok;
}

void versioncheck::launchUpdate()
{
    // The digest is checked only when the description says YES. With any other value the file is
    // accepted without being read.
    const bool accepted = updInfo[kCheckMd5].toUpper() != QLatin1String("YES") || verifyMD5();
    bool quitNow = false;
    if (accepted) {
        mWin->SetStatus(QStringLiteral("Complete"));
        const int answer = fw::MsgBox(QStringLiteral("Would You Like To Launch The Update?\n"
                                                     "The update will be saved to your Desktop and shown in your file manager.\n"
                                                     "Click Yes to quit this app."),
                                      fw::MB_YesNo, QStringLiteral("Download Complete"));
        if (!alive())
            return;
        const QString desktop = Environment().desktopFolder();
        // The move happens whatever the answer was; Yes only adds showing the folder and quitting.
        // If it fails, the file stays where it was downloaded and the program keeps running.
        const QString moved = MoveWithoutOverwriting(upgrdFile, desktop);
        if (moved.isEmpty()) {
            fw::MsgBox(QStringLiteral("The update could not be saved to your Desktop. It stays in ") + upgrdFile);
        } else if (answer == fw::MR_Yes) {
            mWin->SetStatus(QStringLiteral("Launching Update"));
            Environment().showFolder(desktop);
            // Only noted here, so the description is removed and the connection closed before the
            // program is told to quit.
            quitNow = true;
        } else {
            mWin->SetStatus(QStringLiteral("New Version Saved To Desktop"));
            mWin->AppendLog(QStringLiteral("Upgrade Not Installed. File saved to desktop."));
            fw::MsgBox(QStringLiteral("The Update File Has Been Saved To Your Desktop"));
        }
    } else {
        fw::MsgBox(QStringLiteral("File Failed Verification!"));
    }
    if (!alive())
        return;
    QFile::remove(updateFile);
    mWin->SetStopDone(QStringLiteral("Done"));
    mWin->SetStartTryEnabled(false);
    closeConnection();
    if (quitNow)
        Environment().quit();
}

} // namespace net
