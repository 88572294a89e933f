#pragma once
// The update check: fetches the update description, reports every step in the update window
// that started it, asks the user, downloads the new version, checks its digest and puts it on
// the Desktop. The object deletes itself once its connection has closed; nobody keeps it.
#include "net/NetSettings.h"
#include "net/UpdateDescription.h"
#include "framework_core/HTTPSocket.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace net {

class UpdateWindowView;

// The outside effects of an installation, replaceable by tests.
struct UpdateEnvironment {
    std::function<QString()> temporaryFolder;              // private, see PrivateTempFolder
    std::function<QString()> desktopFolder;
    std::function<void(const QString& folder)> showFolder; // in the file manager
    std::function<void(const QString& url)> openInBrowser;
    std::function<void()> quit;                            // the program's normal quit path
};
UpdateEnvironment& Environment();     // the program's; tests replace members and restore them

class versioncheck : public QObject {
    Q_OBJECT
public:
    explicit versioncheck(UpdateWindowView* window);
    ~versioncheck() override;

    QString updateaddress;       // the description's address (the update window's default)
    bool usebrowser = false;
    bool update = false;         // false while checking, true once downloading
    bool isSilent = false;
    double currentversion;       // the installed version
    UpdateInfo updInfo;
    QString upgradename;
    QString updateFile;          // paths in the private temporary folder
    QString upgrdFile;
    int redirCount = 0;

    void checkVer(bool silent);
    static QString prettyBytes(qint64 bytes) { return PrettyBytes(bytes); }
    double GetCurVer() const { return currentversion; }

    // Seconds without any data after which a transfer fails as a lost connection.
    int StallSeconds = 30;
    // Seconds the description's request may take in all.
    int DescriptionDeadlineSeconds = kRequestDeadlineSeconds;
    // Seconds the download may take in all: the setting (DownloadDeadlineSeconds), read when
    // the download starts.
    std::function<int()> DownloadDeadline = [] { return DownloadDeadlineSeconds(); };

private:
    bool alive();
    void closeConnection();
    void startTransfer(const QString& url, const QString& file);
    void onConnected();
    void onHeaders(const fw::InternetHeaders& headers, int status);
    void onProgress(qint64 received, qint64 total);
    void onComplete();
    void onError(int code);
    void checkCancel();
    void abortByUser();
    void replyFailed(const QStringList& rows);
    bool parseUpdFile();
    void checkforupdate();
    void getupdate();
    void launchUpdate();
    bool verifyMD5();

    UpdateWindowView* mWin;
    QPointer<QObject> mWinObject;
    fw::HTTPSocket mSock;
    QTimer mCancelPoll;
    QString mDownloadUrl;
    bool mClosed = false;
    bool mAborted = false;
};

// The log row that explains a transfer error code.
QString ErrorDetailRow(int code);

// Where a redirect leads: the Location resolved against the current address; empty when it is
// missing or not an allowed address.
QString RedirectTarget(const QString& current, const QString& location);

// The download moved into the folder under its own name, or "name (2).ext", ... when taken.
// Returns the new path, or empty when it could not be moved.
QString MoveWithoutOverwriting(const QString& file, const QString& folder);

} // namespace net
