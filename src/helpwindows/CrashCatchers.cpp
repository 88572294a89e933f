// The crash catchers of the bug reporter: the memory reserve, the fatal-signal handler and the
// handler of C++ exceptions that nothing caught, and the report of a crash log found later.
#include "helpwindows/BugReporter.h"

#include "globals/Globals.h"
#include "framework_base/Exceptions.h"
#include "framework_base/FolderItem.h"
#include "framework_ui/TextControls.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace net {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 128;
constexpr size_t kAltStackBytes = 256 * 1024;

std::unique_ptr<char[]> gReserve;   // the reserve; empty once released
qint64 gReserveSize = 0;
// This run's crash log, as the signal handler needs it: a fixed buffer filled by init.
char gLogPath[4096] = {};
bool gInstalled = false;
std::unique_ptr<char[]> gAltStack;
std::atomic<int> gCatching{0};


// ---- async-signal-safe writing ----

void WriteAll(int fd, const char* s, size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, s, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        s += w;
        n -= size_t(w);
    }
}

void WriteText(int fd, const char* s) { WriteAll(fd, s, std::strlen(s)); }

void WriteNumber(int fd, int v)
{
    char digits[16];
    int i = int(sizeof digits);
    unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
    do {
        digits[--i] = char('0' + u % 10);
        u /= 10;
    } while (u > 0 && i > 1);
    if (v < 0)
        digits[--i] = '-';
    WriteAll(fd, digits + i, sizeof digits - size_t(i));
}

const char* SignalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

int OpenLog()
{
    if (gLogPath[0] == '\0')
        return -1;
    return ::open(gLogPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
}

extern "C" void OnFatalSignal(int sig, siginfo_t*, void*)
{
    MySignalHandler::Event_Signal(sig);
}

QString Demangled(const char* name)
{
    int status = 0;
    char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString out = status == 0 && d ? QString::fromLatin1(d) : QString::fromLatin1(name);
    std::free(d);
    return out;
}

// What the exception in flight is, as one line.
QString CurrentExceptionText()
{
    const std::exception_ptr e = std::current_exception();
    if (!e)
        return QStringLiteral("std::terminate was called without an exception");
    try {
        std::rethrow_exception(e);
    } catch (const fw::RuntimeException& x) {
        return x.TypeName() + QStringLiteral(": ") + x.Message();
    } catch (const std::exception& x) {
        return Demangled(typeid(x).name()) + QStringLiteral(": ") + QString::fromLocal8Bit(x.what());
    } catch (...) {
        if (const std::type_info* t = abi::__cxa_current_exception_type())
            return Demangled(t->name());
    }
    return QStringLiteral("an exception of unknown type");
}

QStringList CurrentBackTrace()
{
    QStringList lines = fw::StackTrace::Capture().ToString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first frames are the capture and this catcher itself.
    lines.remove(0, std::min<qsizetype>(2, lines.size()));
    return lines;
}

void OnTerminate()
{
    MyGlobalExceptionHandler::Event_GotException();
}

} // namespace

// ---- the catchers ----

void MySignalHandler::Event_Signal(int sig)
{
    // A second fault while writing (or in another thread) just ends the process.
    if (gCatching.fetch_add(1) == 0) {
        const int fd = OpenLog();
        if (fd >= 0) {
            WriteText(fd, "Signal ");
            WriteNumber(fd, sig);
            WriteText(fd, " (");
            WriteText(fd, SignalName(sig));
            WriteText(fd, ") on Linux\nBacktrace:\n");
            void* frames[kMaxFrames];
            const int n = ::backtrace(frames, kMaxFrames);
            ::backtrace_symbols_fd(frames, n, fd);
            ::close(fd);
        }
    }
    // The handler was installed to run once: the signal now ends the process as it would have.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void MyGlobalExceptionHandler::Event_GotException()
{
    const QString description = QStringLiteral("A C++ exception that nothing caught: ") + CurrentExceptionText();
    const QStringList trace = CurrentBackTrace();
    // The log first, so the report is not lost when the window cannot be shown.
    if (gCatching.fetch_add(1) == 0) {
        const int fd = OpenLog();
        if (fd >= 0) {
            const QByteArray text = (description + QLatin1Char('\n') + QStringLiteral("Backtrace:\n")
                                     + trace.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
            WriteAll(fd, text.constData(), size_t(text.size()));
            ::close(fd);
        }
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        BugReporter::ShowExceptionReporter(description, trace);
        if (gLogPath[0] != '\0')
            ::unlink(gLogPath);   // reported now; the next start need not report it again
    }
    BugReporter::ExitProcess()(1);
    std::_Exit(1);
}

// ---- installing them ----

void BugReporter::init()
{
    gReserve = std::make_unique<char[]>(size_t(kReserveBytes));
    std::memset(gReserve.get(), 0, size_t(kReserveBytes));   // touched, so it is really held
    gReserveSize = kReserveBytes;

    if (!gInstalled) {
        gInstalled = true;
        // This run's crash log: named after the program, the start and the process, so the
        // newest sorts last.
        const QString folder = CrashLogFolder();
        if (QDir().mkpath(folder)) {
            const QString name = QStringLiteral("%1 %2 %3.crash")
                                     .arg(QCoreApplication::applicationName(),
                                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")))
                                     .arg(::getpid());
            const QByteArray path = QFile::encodeName(QDir(folder).filePath(name));
            if (size_t(path.size()) < sizeof gLogPath)
                std::memcpy(gLogPath, path.constData(), size_t(path.size()) + 1);
        }
        // backtrace() loads its unwinder on first use, which must not happen in the handler.
        void* warm[4];
        ::backtrace(warm, 4);
        // A stack of its own, so a stack overflow still reaches the handler.
        stack_t current{};
        if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
            gAltStack = std::make_unique<char[]>(kAltStackBytes);
            stack_t st{};
            st.ss_sp = gAltStack.get();
            st.ss_size = kAltStackBytes;
            ::sigaltstack(&st, nullptr);
        }
        std::set_terminate(OnTerminate);
    }
    // Every call registers the signal handler again, over whatever was installed since.
    struct sigaction sa{};
    sa.sa_sigaction = OnFatalSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : kFatalSignals)
        ::sigaction(sig, &sa, nullptr);
}

qint64 BugReporter::ReserveSize() { return gReserveSize; }

void BugReporter::ReleaseReserve()
{
    gReserve.reset();
    gReserveSize = 0;
}

QString BugReporter::CrashLogFolder()
{
    QString folder = Globals::appDataFolder.IsNull() ? QString() : Globals::appDataFolder.NativePath();
    if (folder.isEmpty())
        folder = fw::SpecialFolder::ApplicationData().Child(QStringLiteral("Orvane Basic Editor")).NativePath();
    return QDir(folder).filePath(QStringLiteral("CrashReporter"));
}

QString BugReporter::CrashLogPath() { return QFile::decodeName(gLogPath); }

// ---- the reports ----

void BugReporter::ShowExceptionReporter(const QString& description, const QStringList& backTrace)
{
    auto w = std::make_unique<BugReporter>();
    ReleaseReserve();
    ReportedError dummy;
    const bool withError = backTrace.isEmpty();
    if (withError) {
        // No back trace given: the stack of this call stands in for it.
        try {
            throw fw::RuntimeException(QStringLiteral("Dummy Exception to get stack trace."));
        } catch (const fw::RuntimeException& e) {
            dummy.TypeName = e.TypeName();
            dummy.Message = e.Message();
            dummy.ErrorNumber = e.ErrorNumber();
            dummy.Stack = e.Stack().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
    }
    w->BackTraceLines = backTrace;
    w->SetClassificationBugReport();
    w->ReasonText = description;
    w->Reason()->SetText(kReasonException() + description);
    w->SetDetails(withError ? &dummy : nullptr);
    w->CheckSending();
    runWindow(*w);
}

void BugReporter::CheckForCrashes()
{
    const QDir folder(CrashLogFolder());
    if (!folder.exists())
        return;
    const QString prefix = QCoreApplication::applicationName() + QLatin1Char(' ');
    QStringList names;
    // Visible regular files only (no folders, links, pipes or hidden files).
    for (const QFileInfo& fi : folder.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        if (fi.isFile() && !fi.isSymLink() && fi.fileName().startsWith(prefix, Qt::CaseInsensitive)
            && fi.fileName().endsWith(QLatin1String(".crash")))
            names << fi.fileName();
    }
    if (names.isEmpty())
        return;
    // As text, the letter case aside: the newest of the dated names sorts last.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    auto w = std::make_unique<BugReporter>();
    w->SetClassificationBugReport();
    w->Reason()->SetText(kReasonCrash());
    w->SetDetails(nullptr, folder.filePath(names.last()));
    w->CheckSending();
    runWindow(*w);
}

} // namespace net
