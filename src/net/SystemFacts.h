#pragma once
// Facts about the computer, the operating system and this process, for the bug report's details
// and the system information window. One provider serves both; tests put a fixed one in its
// place. A fact that cannot be read comes back as "n/a" (texts) or 0 (numbers): no call throws.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace net {

// One address of a network interface.
struct NetworkInterfaceFacts {
    QString IPAddress;
    QString SubnetMask;
    QString MACAddress;
};

// The computer's memory in pages: free, inactive, active and wired (memory that cannot be
// paged out), and the size of one page in bytes.
struct VMStatistics {
    qint32 Pagesize = 0;
    qint32 FreePages = 0;
    qint32 InactivePages = 0;
    qint32 ActivePages = 0;
    qint32 WiredPages = 0;
};

// The program's executable file. A date the file system does not give stays invalid.
struct ExecutableFacts {
    QString Name;
    QString AbsolutePath;
    qint64 Length = 0;
    QDateTime ModificationDate;
    QDateTime CreationDate;
};

class SystemFacts {
public:
    virtual ~SystemFacts() = default;

    // ---- the user and the computer ----
    virtual QString UserName() const = 0;          // the full name, else the login
    virtual QString ComputerName() const = 0;
    virtual QString OSName() const = 0;
    virtual QString OSVersionString() const = 0;
    virtual int ProcessorCount() const = 0;
    virtual QString CommandLine() const = 0;
    virtual QString ModelName() const = 0;         // the computer's model
    virtual QString MachineUUID() const = 0;
    virtual QString MACAddressString() const = 0;  // the first network hardware address
    virtual qint64 VRAMSize() const = 0;           // bytes of video memory, 0 when unknown
    virtual bool HardwareAcceleratedImaging() const = 0;

    // ---- memory, in bytes ----
    virtual double PhysicalRAM() const = 0;
    virtual double AvailableRAM() const = 0;
    virtual VMStatistics VMStats() const = 0;

    // ---- this process ----
    virtual double ResidentSize() const = 0;
    virtual double VirtualSize() const = 0;
    virtual double IntegralMaxResidentSetSize() const = 0;   // the peak resident size
    virtual double PageIns() const = 0;
    virtual double MemoryUsed() const = 0;                   // bytes in use on the heap
    virtual qint64 ObjectCount() const = 0;                  // live objects, 0 when unknown
    virtual std::optional<ExecutableFacts> Executable() const = 0;

    // ---- the network ----
    virtual QList<NetworkInterfaceFacts> NetworkInterfaces() const = 0;

    // ---- the clock ----
    virtual QDateTime Now() const = 0;
};

// The facts of this Linux computer, read afresh at each call.
class LinuxSystemFacts : public SystemFacts {
public:
    QString UserName() const override;
    QString ComputerName() const override;
    QString OSName() const override;
    QString OSVersionString() const override;
    int ProcessorCount() const override;
    QString CommandLine() const override;
    QString ModelName() const override;
    QString MachineUUID() const override;
    QString MACAddressString() const override;
    qint64 VRAMSize() const override;
    bool HardwareAcceleratedImaging() const override;
    double PhysicalRAM() const override;
    double AvailableRAM() const override;
    VMStatistics VMStats() const override;
    double ResidentSize() const override;
    double VirtualSize() const override;
    double IntegralMaxResidentSetSize() const override;
    double PageIns() const override;
    double MemoryUsed() const override;
    qint64 ObjectCount() const override;
    std::optional<ExecutableFacts> Executable() const override;
    QList<NetworkInterfaceFacts> NetworkInterfaces() const override;
    QDateTime Now() const override;
};

// The provider in use: the Linux one unless a test has put another in its place.
SystemFacts& Facts();
// Puts `facts` in place (not owned); nullptr returns to the Linux provider.
void SetFacts(SystemFacts* facts);

// ---- readers of the Linux sources, open for tests with texts of their own ----
// The most read of a file of /proc or /sys, and of /proc/self/cmdline.
inline constexpr qint64 kMaxProcFileBytes = 1 << 20;
inline constexpr qint64 kMaxCommandLineBytes = 1 << 16;
// A "Key:   1234 kB" line of /proc/meminfo or /proc/self/status, in bytes; 0 when missing.
double KibibyteField(const QString& text, const QString& key);
// /proc/self/cmdline (arguments ended by NUL bytes) as one line, the arguments apart by
// spaces; "n/a" when empty. At most kMaxCommandLineBytes are read.
QString CommandLineText(const QByteArray& cmdline);
// The user's name from a GECOS field (its first comma-separated part), else the login;
// "n/a" when both are empty.
QString NameFromPasswd(const QString& gecos, const QString& login);

// ---- the report's formats ----
// "Bytes" below 1500, else "KB" below 1500 KB, else "MB"; rounded to a whole number.
QString FormatMemory(double bytes);
// "2014-03-07 09:05:00" in local time; "n/a" for a missing (invalid) date.
QString DateString(const QDateTime& d);

} // namespace net
