/*
 * Answers the questions of the net::SystemFacts interface from plain data members, so code that
 * asks for the machine, memory, network or clock gets the same values on every computer. Each
 * override returns the current value of its member, so a test can change a member before or after
 * Install() and the next call sees it. The object has to outlive the use made of it, since
 * Install() registers its own address.
 */
#pragma once
// Fixed system facts for tests: every fact is a public member, set as the test needs.
// Install() puts the fake in place of the real provider until the object goes away.
#include "net/SystemFacts.h"

namespace testsupport {

class FakeSystemFacts : public net::SystemFacts {
public:
    QString userName = QStringLiteral("Ada Tester");
    QString computerName = QStringLiteral("testbox");
    QString osName = QStringLiteral("Test Linux 1");
    QString osVersion = QStringLiteral("1.0 (Linux 6.1.0)");
    int processorCount = 4;
    QString commandLine = QStringLiteral("/opt/orvane/OrvaneEditor --test");
    QString modelName = QStringLiteral("Test Model");
    QString machineUUID = QStringLiteral("n/a");
    QString macAddress = QStringLiteral("52:54:00:12:34:56");
    qint64 vramSize = 0;
    bool hardwareImaging = false;
    // Sizes are byte counts held as doubles, which stay exact for whole numbers up to 2^53: 8 *
    // 1024^3 = 8589934592.
    double physicalRAM = 8589934592.0;   // 8 GiB
    double availableRAM = 4294967296.0;
    net::VMStatistics vm{4096, 1000, 2000, 3000, 400};
    double residentSize = 104857600.0;   // 100 MB
    double virtualSize = 1073741824.0;
    double peakResident = 209715200.0;   // 200 MB
    double pageIns = 12;
    double memoryUsed = 52428800.0;
    qint64 objectCount = 0;
    // Resetting the optional makes Executable() report no file at all. The last QDateTime is null,
    // so isValid() is false for it.
    std::optional<net::ExecutableFacts> executable = net::ExecutableFacts{
        QStringLiteral("OrvaneEditor"), QStringLiteral("/opt/orvane/OrvaneEditor"), 1234567,
        QDateTime(QDate(2014, 3, 7), QTime(9, 5, 0)), QDateTime()};
    // The second entry repeats the address in macAddress; the two are separate values, so a test
    // that changes one must change the other to keep them matching.
    QList<net::NetworkInterfaceFacts> interfaces{
        {QStringLiteral("127.0.0.1"), QStringLiteral("255.0.0.0"), QStringLiteral("00:00:00:00:00:00")},
        {QStringLiteral("192.168.1.20"), QStringLiteral("255.255.255.0"), QStringLiteral("52:54:00:12:34:56")}};
    // Local time, and it stands still: time passes only when a test assigns a new value.
    QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(5, 30, 0));

    // Clears the registration only if this object made one, so a fake that was never installed
    // leaves another provider alone. It passes null and not an earlier provider, so installs do
    // not nest.
    ~FakeSystemFacts() override
    {
        if (mInstalled)
            net::SetFacts(nullptr);
    }
    void Install()
    {
        net::SetFacts(this);
        mInstalled = true;
    }

    QString UserName() const override { return userName; }
    QString ComputerName() const override { return computerName; }
    QString OSName() const override { return osName; }
    QString OSVersionString() const override { return osVersion; }
    int ProcessorCount() const override { return processorCount; }
    QString CommandLine() const override { return commandLine; }
    QString ModelName() const override { return modelName; }
    QString MachineUUID() const override { return machineUUID; }
    QString MACAddressString() const override { return macAddress; }
    qint64 VRAMSize() const override { return vramSize; }
    bool HardwareAcceleratedImaging() const override { return hardwareImaging; }
    double PhysicalRAM() const override { return physicalRAM; }
    double AvailableRAM() const override { return availableRAM; }
    net::VMStatistics VMStats() const override { return vm; }
    double ResidentSize() const override { return residentSize; }
    double VirtualSize() const override { return virtualSize; }
    double IntegralMaxResidentSetSize() const override { return peakResident; }
    double PageIns() const override { return pageIns; }
    double MemoryUsed() const override { return memoryUsed; }
    qint64 ObjectCount() const override { return objectCount; }
    std::optional<net::ExecutableFacts> Executable() const override { return executable; }
    QList<net::NetworkInterfaceFacts> NetworkInterfaces() const override { return interfaces; }
    QDateTime Now() const override { return now; }

private:
    bool mInstalled = false;
};

} // namespace testsupport
