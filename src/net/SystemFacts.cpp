/*
 * Answers questions about the computer and this process by asking Qt, sysconf, getrusage, the
 * password database and the text files of /proc and /sys. Texts pass through OrNA and numbers
 * through Positive or a sign check, which is how a failed read turns into "n/a" or 0 instead of an
 * error. The /proc memory figures share one path: ReadSmallFile fetches the text, KibibyteField
 * picks a line and Pages converts bytes where pages are wanted. Callers reach the provider through
 * Facts(), and the only shared state that can change is the pointer that SetFacts stores.
 */
#include "net/SystemFacts.h"

#include "framework_core/NetworkModule.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>

#include <cmath>
#include <malloc.h>
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

namespace net {

namespace {

const QString kNA = QStringLiteral("n/a");

// Trimming comes first, so the line break that ends a /sys file is cut off and a text of blanks
// alone counts as missing.
QString OrNA(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? kNA : t;
}

// A small file of /proc or /sys, read whole; empty when it cannot be read.
QString ReadSmallFile(const char* path)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Files in /proc report a size of 0, so the read is bounded by a fixed maximum rather than by
    // the file's size.
    return QString::fromUtf8(f.read(kMaxProcFileBytes));
}

// Turns NaN, infinities and negative numbers into 0, so later divisions and casts start from a
// finite value.
double Positive(double v)
{
    return std::isfinite(v) && v > 0 ? v : 0.0;
}

// Whole pages only: 10000 bytes at a page size of 4096 give 2.
qint32 Pages(double bytes, long pageSize)
{
    if (pageSize <= 0)
        return 0;
    const double pages = std::floor(Positive(bytes) / double(pageSize));
    // Clamped before the cast, because converting a double beyond the range of qint32 is undefined
    // behaviour.
    return pages > 2147483647.0 ? 2147483647 : qint32(pages);
}

long PageSize()
{
    // sysconf returns -1 on failure. Callers take 0 as "unknown" and must test for it before
    // dividing.
    const long p = sysconf(_SC_PAGESIZE);
    return p > 0 ? p : 0;
}

// Returns a reference to the pointer itself, so SetFacts can assign through it. No lock guards it:
// set the provider while no other thread is calling Facts().
SystemFacts*& Current()
{
    static SystemFacts* current = nullptr;
    return current;
}

} // namespace

double KibibyteField(const QString& text, const QString& key)
{
    // The anchor and the colon make the key match a whole field name: "Active" finds neither
    // "Inactive:" nor "Active(anon):". With "MemFree:  2000 kB" the result is 2000 * 1024 =
    // 2048000.
    const QRegularExpression re(QStringLiteral("^%1:\\s*(\\d+)\\s*kB")
                                    .arg(QRegularExpression::escape(key)),
                                QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return 0.0;
    bool ok = false;
    const double kib = m.captured(1).toDouble(&ok);
    return ok ? Positive(kib) * 1024.0 : 0.0;
}

QString CommandLineText(const QByteArray& cmdline)
{
    QByteArray raw = cmdline.left(kMaxCommandLineBytes);
    // The NULs at the end go before the others become spaces, or the last argument's terminator
    // would leave a trailing blank: "app\0-x\0" becomes "app -x".
    while (raw.endsWith('\0'))
        raw.chop(1);
    raw.replace('\0', ' ');
    return OrNA(QString::fromLocal8Bit(raw));
}

QString NameFromPasswd(const QString& gecos, const QString& login)
{
    // "Full Name,Room 5,," gives "Full Name", while ",,," has an empty first part and falls
    // through to the login.
    const QString full = gecos.section(QLatin1Char(','), 0, 0).trimmed();
    if (!full.isEmpty())
        return full;
    return OrNA(login);
}

QString FormatMemory(double bytes)
{
    auto whole = [](double v) {
        double r = std::round(v);
        if (!std::isfinite(r))
            return QStringLiteral("0");
        if (r == 0)
            r = 0;   // no "-0"
        return QString::number(r, 'f', 0);
    };
    if (bytes < 1500)
        return whole(bytes) + QStringLiteral(" Bytes");
    const double kb = bytes / 1024.0;
    if (kb < 1500)
        return whole(kb) + QStringLiteral(" KB");
    return whole(bytes / 1048576.0) + QStringLiteral(" MB");
}

QString DateString(const QDateTime& d)
{
    if (!d.isValid())
        return kNA;
    return d.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// ---- the Linux provider ----

QString LinuxSystemFacts::UserName() const
{
    // The record lies in static storage that a later lookup may overwrite, so its fields are
    // copied into strings at once. A null result means that the user has no entry.
    const passwd* pw = getpwuid(getuid());
    if (!pw)
        return OrNA(qEnvironmentVariable("USER"));
    return NameFromPasswd(QString::fromLocal8Bit(pw->pw_gecos ? pw->pw_gecos : ""),
                          QString::fromLocal8Bit(pw->pw_name ? pw->pw_name : ""));
}

QString LinuxSystemFacts::ComputerName() const
{
    return OrNA(QSysInfo::machineHostName());
}

QString LinuxSystemFacts::OSName() const
{
    return OrNA(QSysInfo::prettyProductName());
}

QString LinuxSystemFacts::OSVersionString() const
{
    const QString product = QSysInfo::productVersion();
    const QString kernel = (QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion()).trimmed();
    // Qt answers "unknown" when it cannot tell the version, and then the kernel stands alone.
    // Otherwise both are joined, as in "12 (linux 6.1.0)".
    if (product.isEmpty() || product == QLatin1String("unknown"))
        return OrNA(kernel);
    return kernel.isEmpty() ? product : product + QStringLiteral(" (") + kernel + QLatin1Char(')');
}

int LinuxSystemFacts::ProcessorCount() const
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    // The shift binds tighter than the comparison, so the bound is 1048576, well inside the range
    // of int.
    return n > 0 && n < 1 << 20 ? int(n) : 0;
}

QString LinuxSystemFacts::CommandLine() const
{
    // Qt knows the arguments only while an application object exists. Before that the kernel's own
    // copy is read.
    if (QCoreApplication::instance())
        return OrNA(QCoreApplication::arguments().join(QLatin1Char(' ')));
    QFile f(QStringLiteral("/proc/self/cmdline"));
    if (!f.open(QIODevice::ReadOnly))
        return kNA;
    return CommandLineText(f.read(kMaxCommandLineBytes));
}

QString LinuxSystemFacts::ModelName() const
{
    return OrNA(ReadSmallFile("/sys/class/dmi/id/product_name"));
}

QString LinuxSystemFacts::MachineUUID() const
{
    // Readable by root only on most systems.
    return OrNA(ReadSmallFile("/sys/class/dmi/id/product_uuid"));
}

QString LinuxSystemFacts::MACAddressString() const
{
    fw::NetworkModule* net = fw::Network();
    if (!net)
        return kNA;
    for (const fw::NetworkInterfaceEntry& i : net->Interfaces()) {
        if (i.loopback)
            continue;
        const QString mac = i.hardwareAddress;
        // Virtual interfaces can report an all-zero address, which identifies nothing, so the
        // search goes on.
        if (!mac.isEmpty() && mac != QLatin1String("00:00:00:00:00:00"))
            return mac;
    }
    return kNA;
}

qint64 LinuxSystemFacts::VRAMSize() const
{
    return 0;   // no portable source
}

bool LinuxSystemFacts::HardwareAcceleratedImaging() const
{
    return false;
}

double LinuxSystemFacts::PhysicalRAM() const
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = PageSize();
    // Multiplied as doubles, so a large memory cannot overflow a long where that has 32 bits.
    if (pages > 0 && size > 0)
        return double(pages) * double(size);
    return KibibyteField(ReadSmallFile("/proc/meminfo"), QStringLiteral("MemTotal"));
}

double LinuxSystemFacts::AvailableRAM() const
{
    return KibibyteField(ReadSmallFile("/proc/meminfo"), QStringLiteral("MemAvailable"));
}

VMStatistics LinuxSystemFacts::VMStats() const
{
    VMStatistics s;
    const long size = PageSize();
    if (size <= 0 || size > 2147483647L)
        return s;
    // One reading serves the four counts below, so they describe the same moment.
    const QString info = ReadSmallFile("/proc/meminfo");
    s.Pagesize = qint32(size);
    s.FreePages = Pages(KibibyteField(info, QStringLiteral("MemFree")), size);
    s.InactivePages = Pages(KibibyteField(info, QStringLiteral("Inactive")), size);
    s.ActivePages = Pages(KibibyteField(info, QStringLiteral("Active")), size);
    s.WiredPages = Pages(KibibyteField(info, QStringLiteral("Unevictable")), size);
    return s;
}

double LinuxSystemFacts::ResidentSize() const
{
    return KibibyteField(ReadSmallFile("/proc/self/status"), QStringLiteral("VmRSS"));
}

double LinuxSystemFacts::VirtualSize() const
{
    return KibibyteField(ReadSmallFile("/proc/self/status"), QStringLiteral("VmSize"));
}

double LinuxSystemFacts::IntegralMaxResidentSetSize() const
{
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0)
        return 0.0;
    return Positive(double(u.ru_maxrss)) * 1024.0;   // ru_maxrss is in KiB on Linux
}

double LinuxSystemFacts::PageIns() const
{
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0)
        return 0.0;
    return Positive(double(u.ru_majflt));   // faults that had to read a page in
}

double LinuxSystemFacts::MemoryUsed() const
{
    double used = 0.0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 m = mallinfo2();
    // Adds the bytes in use in the arenas to those in separately mapped blocks. With an older C
    // library this is left out, and the fallback below supplies the figure.
    used = Positive(double(m.uordblks) + double(m.hblkhd));
#endif
    // An allocator of its own (a sanitizer's, say) leaves the C library's figures at 0: the
    // process's anonymous resident memory is the nearest measure then.
    if (used <= 0.0)
        used = KibibyteField(ReadSmallFile("/proc/self/status"), QStringLiteral("RssAnon"));
    return used;
}

qint64 LinuxSystemFacts::ObjectCount() const
{
    return 0;   // nothing counts the live objects
}

std::optional<ExecutableFacts> LinuxSystemFacts::Executable() const
{
    QString path = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // Without an application object the path comes from the link the kernel keeps to the running
    // program.
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists() || !fi.isFile())
        return std::nullopt;
    ExecutableFacts e;
    e.Name = fi.fileName();
    e.AbsolutePath = fi.absoluteFilePath();
    e.Length = fi.size();
    e.ModificationDate = fi.lastModified();
    e.CreationDate = fi.birthTime();   // invalid where the file system keeps none
    return e;
}

QList<NetworkInterfaceFacts> LinuxSystemFacts::NetworkInterfaces() const
{
    QList<NetworkInterfaceFacts> out;
    if (fw::NetworkModule* net = fw::Network())
        for (const fw::NetworkInterfaceEntry& i : net->Interfaces())
            for (const auto& [ip, mask] : i.addresses)
                out << NetworkInterfaceFacts{ip, mask, i.hardwareAddress};
    return out;
}

QDateTime LinuxSystemFacts::Now() const
{
    return QDateTime::currentDateTime();
}

// The Linux provider is built at the first call and kept. A reference obtained earlier still
// points to the old provider after SetFacts.
SystemFacts& Facts()
{
    static LinuxSystemFacts real;
    SystemFacts* f = Current();
    return f ? *f : real;
}

void SetFacts(SystemFacts* facts)
{
    Current() = facts;
}

} // namespace net
