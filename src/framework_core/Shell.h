#pragma once
// Runs an outside program. The program and its arguments are always separate: nothing goes
// through a command interpreter, so a file name with spaces, quotes, ";" or "$(...)" is
// passed as the one argument it is.
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

class QProcess;

namespace fw {

class Shell : public QObject {
    Q_OBJECT
public:
    enum ExecuteMode { Synchronous = 0, Asynchronous = 1, Interactive = 2 };
    // Result code when the program could not be started (missing, not executable).
    static constexpr int NotStarted = 127;
    static constexpr int TimedOut = -2;

    explicit Shell(QObject* parent = nullptr);
    ~Shell() override;

    int Mode = Synchronous;
    // Milliseconds a synchronous run may take before it is ended; -1 waits without limit.
    int TimeOut = -1;
    QString WorkingDirectory;
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();

    // Synchronous: returns when the program has ended (Result and ResultCode are then set).
    // Asynchronous / interactive: returns at once; DataAvailable and Completed follow on the
    // event loop.
    void Execute(const QString& program, const QStringList& arguments = {});

    QString Result() const { return mResult; }    // standard output and error, as one text
    int ResultCode() const { return mCode; }      // the exit code; NotStarted, TimedOut
    int ErrorCode() const { return mCode; }
    QString ErrorMessage() const { return mError; }  // why it could not start, "" otherwise
    bool IsRunning() const;
    qint64 PID() const;

    // Output that arrived since the last ReadAll (asynchronous modes).
    QString ReadAll();
    void Write(const QString& text);
    void WriteLine(const QString& text);
    // Ends a running program at once.
    void Close();
    // Asks a running asynchronous program to end (SIGTERM) and kills it when it is still
    // running after graceMs. Completed follows when it has ended.
    void Terminate(int graceMs = 5000);
    // Waits (running the event loop) until an asynchronous run ends or ms pass; true when ended.
    bool WaitForFinished(int ms = -1);

    std::function<void()> DataAvailable;
    std::function<void()> Completed;

signals:
    void dataAvailable();
    void completed();

private:
    void startAsync(const QString& program, const QStringList& arguments);
    void readOutput();
    void finish(int code);
    QProcess* mProc = nullptr;
    QString mResult;
    QString mUnread;
    QString mError;
    int mCode = 0;
    bool mDone = true;
};

// ---- finding and running outside programs ----
// A program named without a folder is found at the absolute path set for its name (a
// setting; tests name their stand-in scripts here), else on the search path, skipping
// relative entries, so never in the working folder. "" when it is not found.
void SetProgramPath(const QString& name, const QString& absolutePath);   // "" forgets it
void ClearProgramPaths();
QString FindProgram(const QString& program);

// One finished run: the exit code (Shell::NotStarted when the program is missing or could not
// start, Shell::TimedOut when it took too long) and everything it printed.
struct RunResult {
    int code = 0;
    QString output;
};
// Runs a program with an argument list, waits for it at most timeoutMs (-1: no limit).
RunResult RunProgram(const QString& program, const QStringList& arguments, int timeoutMs = 20000);
// For tests: every RunProgram goes to this stand-in instead (empty: the real programs).
using ProgramRunner = std::function<RunResult(const QString& program, const QStringList& arguments)>;
void SetProgramRunnerForTesting(ProgramRunner runner);
bool HasProgramRunnerForTesting();

} // namespace fw
