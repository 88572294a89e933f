/*
 * Pins down the texts and numbers that the system facts give. The helpers for sizes, dates, /proc
 * text and passwd fields get fixed input, so their results are compared exactly. LinuxSystemFacts
 * reads the running machine, whose values can't be known beforehand, so its test checks bounds and
 * the relations between facts. The last test swaps the provider behind Facts(), which is shared
 * state, and checks that it is put back.
 */
#include "net/SystemFacts.h"

#include "support/FakeSystemFacts.h"

#include <gtest/gtest.h>

using namespace net;

// A value moves to the next unit at 1500, not at 1024, so 1500 bytes is 1500 / 1024 = 1.46, shown
// as 1 KB. The unit is chosen before rounding, which is why 1535999 bytes, or 1499.999 KB, reads
// 1500 KB.
TEST(FormatMemory, UnitsAndRoundingAtTheThresholds)
{
    const struct {
        double bytes;
        const char* text;
    } cases[] = {
        {0, "0 Bytes"},
        {1499, "1499 Bytes"},
        {1499.6, "1500 Bytes"},          // still below the threshold before rounding
        {1500, "1 KB"},
        {1500.0 * 1024 - 1, "1500 KB"},  // just below 1500 KB, rounded up
        {1500.0 * 1024, "1 MB"},
        {8589934592.0, "8192 MB"},       // no unit above MB
        {-5, "-5 Bytes"},
        {-0.2, "0 Bytes"},               // never "-0"
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMemory(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(DateString, SqlFormInLocalTimeOrNA)
{
    EXPECT_EQ(DateString(QDateTime(QDate(2014, 3, 7), QTime(9, 5, 0))), "2014-03-07 09:05:00");
    EXPECT_EQ(DateString(QDateTime(QDate(2014, 12, 31), QTime(23, 59, 59))), "2014-12-31 23:59:59");
    // A default-built QDateTime is invalid, which is the case that gives n/a.
    EXPECT_EQ(DateString(QDateTime()), "n/a");
}

TEST(SystemFactsReaders, KibibyteFieldsOfProcFiles)
{
    const QString meminfo = QStringLiteral(
        "MemTotal:       16303944 kB\n"
        "MemFree:          812340 kB\n"
        "MemAvailable:    9000000 kB\n"
        "Active:          6000000 kB\n"
        "Inactive:        5000000 kB\n"
        "Active(anon):    1000000 kB\n"
        "Inactive(anon):   200000 kB\n"
        "Unevictable:       12345 kB\n");
    EXPECT_DOUBLE_EQ(KibibyteField(meminfo, "MemAvailable"), 9000000.0 * 1024);
    // "Active" is its own line, not the "(anon)" one after it, whichever comes first.
    EXPECT_DOUBLE_EQ(KibibyteField(meminfo, "Active"), 6000000.0 * 1024);
    EXPECT_DOUBLE_EQ(KibibyteField(meminfo, "Inactive"), 5000000.0 * 1024);
    EXPECT_DOUBLE_EQ(KibibyteField(meminfo, "Unevictable"), 12345.0 * 1024);
    // Missing, broken or empty sources give 0.
    EXPECT_EQ(KibibyteField(meminfo, "SwapTotal"), 0.0);
    // The label is there but its value is no number, which counts the same as a missing field.
    EXPECT_EQ(KibibyteField(QStringLiteral("VmRSS:\tlots kB\n"), "VmRSS"), 0.0);
    EXPECT_EQ(KibibyteField(QString(), "VmRSS"), 0.0);
    EXPECT_DOUBLE_EQ(KibibyteField(QStringLiteral("Name:\tx\nVmRSS:\t   2048 kB\n"), "VmRSS"), 2048.0 * 1024);
}

// The name is the part of the first argument before its first comma. When that part is empty the
// login is used, and when both are empty the result is n/a.
TEST(SystemFactsReaders, UserNameFromGecosElseLogin)
{
    EXPECT_EQ(NameFromPasswd("Ada Lovelace,,,", "ada"), "Ada Lovelace");
    EXPECT_EQ(NameFromPasswd("Ada Lovelace", "ada"), "Ada Lovelace");
    EXPECT_EQ(NameFromPasswd(",room 4,,", "ada"), "ada");
    EXPECT_EQ(NameFromPasswd("", "ada"), "ada");
    EXPECT_EQ(NameFromPasswd("", ""), "n/a");
}

// The real provider on this machine: no call throws, texts are never empty, and the peak
// resident size is in bytes (ru_maxrss counts KiB), so it is at least the process's own size.
TEST(LinuxSystemFacts, EveryFactAnswersSensibly)
{
    LinuxSystemFacts f;
    for (const QString& s : {f.UserName(), f.ComputerName(), f.OSName(), f.OSVersionString(),
                             f.CommandLine(), f.ModelName(), f.MachineUUID(), f.MACAddressString()})
        EXPECT_FALSE(s.isEmpty());
    EXPECT_GT(f.ProcessorCount(), 0);
    EXPECT_GT(f.PhysicalRAM(), 64.0 * 1024 * 1024);
    EXPECT_GT(f.AvailableRAM(), 0.0);
    EXPECT_LE(f.AvailableRAM(), f.PhysicalRAM());
    const VMStatistics vm = f.VMStats();
    EXPECT_GT(vm.Pagesize, 0);
    EXPECT_GT(vm.FreePages, 0);
    EXPECT_GE(vm.WiredPages, 0);
    EXPECT_GT(f.ResidentSize(), 1024.0 * 1024);
    EXPECT_GE(f.VirtualSize(), f.ResidentSize());
    // The two sizes are separate readings, so a tenth of slack keeps small differences between
    // them from failing the test. A peak left in KiB would be 1024 times too small and still fail.
    EXPECT_GE(f.IntegralMaxResidentSetSize(), f.ResidentSize() * 0.9);
    EXPECT_GE(f.PageIns(), 0.0);
    const auto exe = f.Executable();
    ASSERT_TRUE(exe.has_value());
    EXPECT_TRUE(exe->AbsolutePath.endsWith(exe->Name));
    EXPECT_GT(exe->Length, 0);
    EXPECT_TRUE(exe->ModificationDate.isValid());
    EXPECT_TRUE(f.Now().isValid());
    for (const NetworkInterfaceFacts& i : f.NetworkInterfaces())
        EXPECT_FALSE(i.IPAddress.isEmpty());
}

TEST(SystemFactsProvider, AFakeTakesThePlaceOfTheRealOneAndLeavesIt)
{
    const QString real = Facts().ComputerName();
    {
        // Leaving the block destroys the fake, and that alone must bring the previous provider
        // back: no call here undoes Install.
        testsupport::FakeSystemFacts fake;
        fake.computerName = QStringLiteral("fake-box");
        fake.Install();
        EXPECT_EQ(Facts().ComputerName(), "fake-box");
    }
    EXPECT_EQ(Facts().ComputerName(), real);
}
