// The firmware window and the update on a folder standing in for the device's update volume,
// with zips built here, a recording udisksctl and copy programs that fail or corrupt.
#include "dialogs/FirmwareUpdate.h"
#include "shell/Resources.h"
#include "device/Card.h"
#include "device/DeviceFixture.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"
#include "framework_ui/Picture.h"
#include "framework_ui/WindowBackdrop.h"
#include "support/UserInput.h"
#include "support/MessageTexts.h"

#include <QDateTime>
#include <QRegularExpression>
#include <functional>

#include <sys/stat.h>
#include <zip.h>

namespace {

using devicetest::DeviceTest;
using devicetest::ReadFile;
using devicetest::WriteFile;
using devicetest::WriteScript;

// Drives the firmware window from finding the volume to the eject, with the volume, the data
// folder and the downloaded files all in a temporary folder. The zips are written with libzip,
// including links and damaged entries, and scripts take the place of udisksctl and, for failures,
// of cp. A test first runs the volume check, then queues a path for the file dialog, then starts
// the update, and reads the outcome from the recorded messages, the status label and the image on
// the volume. A drop goes through the same update without the check or the dialog.
struct ZipEntry {
    QString name;
    QByteArray bytes;
    bool link = false;
};

// Writes the entries in the given order, which matters to tests where the first suitable image
// decides. An existing archive at the path is replaced.
void MakeZip(const QString& path, const QList<ZipEntry>& entries)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const ZipEntry& e : entries) {
        const QByteArray name = e.name.toUtf8();
        // A name ending in a slash becomes a folder entry, and its bytes are ignored.
        if (e.name.endsWith(QLatin1Char('/'))) {
            zip_dir_add(z, name.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The last argument of zip_source_buffer hands the memory to libzip, which frees it, so it
        // must come from malloc and not from the byte array. At least one byte is asked for, since
        // malloc(0) may return null.
        void* data = malloc(size_t(std::max<qsizetype>(1, e.bytes.size())));
        memcpy(data, e.bytes.constData(), size_t(e.bytes.size()));
        zip_source_t* src = zip_source_buffer(z, data, zip_uint64_t(e.bytes.size()), 1);
        const zip_int64_t idx = zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(idx, 0);
        // Stored without compression, the bytes stand in the archive as they are; the damage test
        // finds an image by searching for its text.
        zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_STORE, 0);
        // Unix archives keep the file mode in the upper 16 bits of the external attributes. The
        // link type there makes the entry a symbolic link whose bytes are its target.
        if (e.link)
            zip_file_set_external_attributes(z, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    // libzip reads the sources and writes the file at this point, so an error in the data shows up
    // here and not when the entry is added.
    ASSERT_EQ(zip_close(z), 0);
}

// Gives each test a window, a volume with an old image and a private data folder. The window is a
// member and so is constructed before SetUp runs, while the globals still have their earlier
// values.
class Firmware : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // The data folder is a global, so the earlier one is kept for TearDown; the updates then
        // make their temporary and kept files below the test's own folder.
        savedAppData = Globals::appDataFolder;
        Globals::appDataFolder = fw::FolderItem(Path(QStringLiteral("appdata")));
        QDir().mkpath(Path(QStringLiteral("appdata")));
        volume = Path(QStringLiteral("Orvane AVS"));
        WriteFile(volume + QStringLiteral("/firmware.bin"), "OLD IMAGE");
        Mount(true);
        log = Path(QStringLiteral("udisks.log"));
        // The script appends its arguments to the log and answers with the first and third of
        // them: "unmount -b /dev/fakeavs1" gives "Done unmount /dev/fakeavs1." The log exists as
        // soon as something was ejected, and tests use its absence too.
        fw::SetProgramPath(QStringLiteral("udisksctl"), WriteScript(Path(QStringLiteral("bin/udisksctl")),
            "echo \"$@\" >> '" + log.toUtf8() + "'\necho \"Done $1 $3.\"\n"));
        window.RaiseOpen();
    }
    void TearDown() override
    {
        Globals::appDataFolder = savedAppData;
        // One test replaces the delete function with one that refuses; the replacement is global
        // and must not reach later tests.
        Globals::SetDeleteFunctionForTesting({});
        DeviceTest::TearDown();
    }
    // The wanted volume comes second, so the search has to pass over another one. Switching off
    // empties the volume list but leaves the folder and its image on disk, so a write to the path
    // would still work.
    void Mount(bool on)
    {
        if (on)
            fw::SetVolumesForTesting(QList<fw::TestVolume>{
                fw::TestVolume{fw::FolderItem(Path(QStringLiteral("USB"))), QStringLiteral("USB"), 0, 0, {}},
                fw::TestVolume{fw::FolderItem(volume), QStringLiteral("Orvane AVS"), 0, 0, QStringLiteral("/dev/fakeavs1")}});
        else
            fw::SetVolumesForTesting(QList<fw::FolderItem>{});
    }
    QStringList Messages() const { return testsupport::MessageTexts(); }
    QString Temp() const { return Path(QStringLiteral("appdata/ofwtemp")); }
    QByteArray OnVolume() const { return ReadFile(volume + QStringLiteral("/firmware.bin")); }
    QString Status() const { return window.lblOrvaneAVSStatus()->Text(); }
    // Queues the answer for the next file dialog, so it has to come before the update is started.
    // With nothing queued the dialog counts as cancelled.
    void Choose(const QString& path) { fw::DialogScript::PushPath(path); }
    // The image comes last, in a subfolder and with its extension in capitals, after a text file
    // and a name that merely contains ".bin". Taking it takes a search through the entries by
    // their ending, regardless of case.
    QString FirmwareZip(const QString& name = QStringLiteral("OrvaneFW_2.zip"))
    {
        const QString zip = Path(name);
        MakeZip(zip, {{QStringLiteral("fw/"), {}}, {QStringLiteral("readme.txt"), "read me"},
                      {QStringLiteral("x.bin.txt"), "not it"}, {QStringLiteral("fw/OrvaneFW_2.BIN"), "NEW IMAGE"}});
        return zip;
    }
    // Writes the script and returns its path; it takes effect once the caller passes that path to
    // SetProgramPath.
    QString CopyProgram(const QByteArray& body)
    {
        return WriteScript(Path(QStringLiteral("bin/cp")), body);
    }

    fw::FolderItem savedAppData;
    QString volume;
    QString log;
    FirmwareUpdate window;
};

// The window's messages are compared in full, so a change to their wording or punctuation has to
// be made here as well.
const QString kUpdated = QStringLiteral("Orvane firmware was updated");
const QString kRestoring = QStringLiteral("Could not verify firmware file. Firmware not updated. Restoring previous firmware.");
const QString kRestored = QStringLiteral("Previous firmware has been restored. Update not successful.");

TEST_F(Firmware, WindowShowsItsStepsAndFindsTheVolume)
{
    const QStringList lines = window.TextArea1()->Text().split(QLatin1Char('\n'));
    // The indexes below reach up to 10, so a shorter text must stop the test here.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[2], QStringLiteral("3. Power on the Orvane with the button held down. "));
    EXPECT_TRUE(lines[10].startsWith(QStringLiteral("11. If you have problems")));
    EXPECT_FALSE(window.btnUpdate()->Enabled());
    EXPECT_FALSE(window.ProgressWheel1()->Visible());
    EXPECT_TRUE(Status().isEmpty());

    Mount(false);
    window.btnFirmwareVolCheck_Action();
    EXPECT_EQ(Status(), QStringLiteral("Not Found"));
    EXPECT_FALSE(window.btnUpdate()->Enabled());

    Mount(true);
    window.btnFirmwareVolCheck_Action();
    EXPECT_EQ(Status(), QStringLiteral("Found Firmware Update Volume"));
    EXPECT_TRUE(window.btnUpdate()->Enabled());
    EXPECT_EQ(window.oBootloaderVol.NativePath(), volume);

    // Gone again: "Not Found", but the found volume stays the target.
    Mount(false);
    window.btnFirmwareVolCheck_Action();
    EXPECT_EQ(Status(), QStringLiteral("Not Found"));
    EXPECT_TRUE(window.btnUpdate()->Enabled());

    // Only zip files may be dropped; the support page is not configured.
    EXPECT_TRUE(window.Event_DragOver(fw::DragItem{{Path(QStringLiteral("a.bin"))}, {}}));
    // Returning true refuses the drag. The capitals in the accepted name show that the extension
    // is compared without regard to case.
    EXPECT_FALSE(window.Event_DragOver(fw::DragItem{{Path(QStringLiteral("a.ZIP"))}, {}}));
    window.btnSupportPage_Action();
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral("No support page for the firmware is configured."));
}

TEST_F(Firmware, WindowDrawsTheHomeBackdropUnderItsControls)
{
    const auto backdrop = Resources::home_backdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(fw::WindowBackdrop(window), backdrop);
    // Both pictures are brought to the same pixel format, so that the colours compare without a
    // difference in alpha or depth.
    const QImage expected = backdrop->Image().convertToFormat(QImage::Format_RGB32);
    const QImage shown = window.Content()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Places no control covers: the corners of the content and the gaps between the buttons.
    int compared = 0;
    for (const QPoint p : {QPoint(5, 5), QPoint(20, 320), QPoint(320, 300), QPoint(660, 40), QPoint(40, 150)}) {
        // Points outside the picture are skipped; the count afterwards makes sure that at least
        // three of the five were really compared.
        if (p.x() >= expected.width() || p.y() >= expected.height())
            continue;
        ++compared;
        EXPECT_EQ(QColor(shown.pixel(p)), QColor(expected.pixel(p))) << p.x() << "," << p.y();
    }
    EXPECT_GE(compared, 3);
    // The picture is not plain white there, so a white window cannot pass.
    EXPECT_NE(QColor(expected.pixel(5, 5)), QColor(Qt::white));
}

TEST_F(Firmware, OpenersMakeANewWindowOrShowTheOpenOne)
{
    // OpenOrShow hands back the window that is already open, while OpenNew makes a second one and
    // the global pointer moves on to it.
    FirmwareUpdate* a = FirmwareUpdate::OpenOrShow();
    EXPECT_EQ(FirmwareUpdate::OpenOrShow(), a);
    FirmwareUpdate* b = FirmwareUpdate::OpenNew();
    EXPECT_NE(a, b);
    EXPECT_EQ(Globals::wFirmwareUpdate, b);
    EXPECT_TRUE(Globals::wndList.contains(a) && Globals::wndList.contains(b));
    a->Close();
    EXPECT_FALSE(Globals::wndList.contains(a));
    EXPECT_TRUE(Globals::wndList.contains(b));
    EXPECT_EQ(Globals::wFirmwareUpdate, nullptr);
    b->Close();
}

TEST_F(Firmware, ArchiveUpdateCopiesVerifiesAndEjects)
{
    window.btnFirmwareVolCheck_Action();
    Choose(FirmwareZip());
    window.btnUpdate_Action();
    EXPECT_EQ(OnVolume(), QByteArray("NEW IMAGE"));
    const QStringList m = Messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[0], kUpdated);   // before the eject, whatever the eject says
    // The two answers of udisksctl are joined by a line break into one message.
    EXPECT_EQ(m[1], QStringLiteral("Done unmount /dev/fakeavs1.\nDone power-off /dev/fakeavs1."));
    // The order matters: the volume has to be unmounted before its device is powered off.
    EXPECT_EQ(ReadFile(log), QByteArray("unmount -b /dev/fakeavs1\npower-off -b /dev/fakeavs1\n"));
    EXPECT_EQ(Status(), QStringLiteral("Orvane Firmware Updated!"));
    EXPECT_FALSE(QFileInfo::exists(Temp()));
    EXPECT_TRUE(Globals::t.isEmpty());
}

TEST_F(Firmware, ChosenImageFileIsCopiedNotMoved)
{
    window.btnFirmwareVolCheck_Action();
    WriteFile(Path(QStringLiteral("OrvaneFW_3.bin")), "IMAGE THREE");
    Choose(Path(QStringLiteral("OrvaneFW_3.bin")));
    window.btnUpdate_Action();
    EXPECT_EQ(OnVolume(), QByteArray("IMAGE THREE"));
    // The update works through a temporary folder that it deletes, so moving the user's file there
    // would have lost it.
    EXPECT_EQ(ReadFile(Path(QStringLiteral("OrvaneFW_3.bin"))), QByteArray("IMAGE THREE"));
    EXPECT_FALSE(QFileInfo::exists(Temp()));
}

TEST_F(Firmware, RefusalsLeaveTheVolumeAlone)
{
    window.btnFirmwareVolCheck_Action();
    // Cancelled: the temporary folder, backup and all, goes.
    window.btnUpdate_Action();
    // No path was queued, so the dialog was cancelled, and that passes without a message.
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Temp()));
    EXPECT_EQ(OnVolume(), QByteArray("OLD IMAGE"));

    // A zip without the firmware name.
    MakeZip(Path(QStringLiteral("firmware.zip")), {{QStringLiteral("a.bin"), "X"}});
    // The archive does hold a .bin file; it is refused for its own name, before its contents
    // count.
    Choose(Path(QStringLiteral("firmware.zip")));
    window.btnUpdate_Action();
    EXPECT_EQ(fw::DialogScript::LastText(), QStringLiteral(
        "Please select the zip archive containing the name Orvane FW and the firmware number."));
    EXPECT_EQ(OnVolume(), QByteArray("OLD IMAGE"));

    // The volume went after the check (its folder is still there, but no volume).
    fw::DialogScript::ClearRecords();
    Mount(false);
    Choose(FirmwareZip());
    window.btnUpdate_Action();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("The firmware update volume is no longer mounted.")});
    EXPECT_EQ(Status(), QStringLiteral("Not Found"));
    EXPECT_EQ(OnVolume(), QByteArray("OLD IMAGE"));
    // The queued path is still waiting, which shows that the volume is looked for again before the
    // file dialog opens.
    EXPECT_EQ(fw::DialogScript::PendingAnswers(), 1);   // it never asked for the file
}

TEST_F(Firmware, ArchiveEntriesThatMayNotBeTaken)
{
    window.btnFirmwareVolCheck_Action();
    // Paths that climb out, absolute paths and links are passed over; the image keeps a fixed name.
    const QString zip = Path(QStringLiteral("OrvaneFW_4.zip"));
    // The three entries to be passed over stand before the good one, so taking the first .bin
    // regardless would put one of them on the device. The good image is found two folders deep and
    // still arrives as firmware.bin.
    MakeZip(zip, {{QStringLiteral("../evil.bin"), "EVIL"}, {QStringLiteral("/abs.bin"), "ABS"},
                  {QStringLiteral("link.bin"), "/etc/passwd", true}, {QStringLiteral("deep/dir/good.bin"), "GOOD"}});
    Choose(zip);
    window.btnUpdate_Action();
    EXPECT_EQ(OnVolume(), QByteArray("GOOD"));
    // The update unpacks in appdata/ofwtemp, so "../evil.bin" would come out in appdata; the next
    // line looks one folder further up.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("appdata/evil.bin"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("evil.bin"))));

    // A damaged first image stops the update with the extraction message, even with a good
    // one after it.
    fw::DialogScript::ClearRecords();
    // The update above left "GOOD" on the volume, so the old image is put back to make a change
    // visible.
    WriteFile(volume + QStringLiteral("/firmware.bin"), "OLD IMAGE");
    Mount(true);
    const QString bad = Path(QStringLiteral("OrvaneFW_5.zip"));
    MakeZip(bad, {{QStringLiteral("a.bin"), "FIRSTIMAGE"}, {QStringLiteral("b.bin"), "SECONDIMAGE"}});
    QByteArray bytes = ReadFile(bad);
    const qsizetype at = bytes.indexOf("FIRSTIMAGE");
    ASSERT_GE(at, 0);
    // Index 9 is the last letter of the ten in "FIRSTIMAGE". The length and the headers stay
    // right, so the archive still opens and the entry fails on its checksum.
    bytes[at + 9] = 'X';
    WriteFile(bad, bytes);
    Choose(bad);
    window.btnUpdate_Action();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral(
        "Could not extract firmware file from archive. Check that you selected the correct zip file.")});
    EXPECT_EQ(OnVolume(), QByteArray("OLD IMAGE"));
    EXPECT_FALSE(QFileInfo::exists(Temp()));
}

TEST_F(Firmware, AFailedOrCorruptCopyPutsThePreviousImageBack)
{
    struct Case { const char* what; QByteArray cp; };
    // The first script fails without writing. The second runs through its arguments to get the
    // last one, the destination, writes wrong bytes there and ends with success, so its exit code
    // gives no hint and comparing the copy has to find it.
    const QList<Case> cases = {
        {"cp fails", "exit 1\n"},
        {"cp corrupts", "for last; do :; done\nprintf 'BROKEN' > \"$last\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw::DialogScript::ClearRecords();
        WriteFile(volume + QStringLiteral("/firmware.bin"), "OLD IMAGE");
        fw::SetProgramPath(QStringLiteral("cp"), CopyProgram(c.cp));
        window.btnFirmwareVolCheck_Action();
        Choose(FirmwareZip());
        window.btnUpdate_Action();
        EXPECT_EQ(Messages(), (QStringList{kRestoring, kRestored}));
        // The broken cp is still in place while the old image is put back, so the restore must not
        // depend on it.
        EXPECT_EQ(OnVolume(), QByteArray("OLD IMAGE"));
        EXPECT_FALSE(QFileInfo::exists(log));   // nothing ejected
    }
}

TEST_F(Firmware, AStaleBackupIsNeverRestored)
{
    // Planted under the name the update uses for its own backup, as if an earlier run had left it.
    // The volume does have an image here, so a fresh backup must take its place.
    WriteFile(Temp() + QStringLiteral("/oldfirmware.bin"), "STALE FROM BEFORE");
    fw::SetProgramPath(QStringLiteral("cp"), CopyProgram("exit 1\n"));
    window.btnFirmwareVolCheck_Action();
    Choose(FirmwareZip());
    window.btnUpdate_Action();
    EXPECT_EQ(OnVolume(), QByteArray("OLD IMAGE"));

    // The case the rule is for: the volume holds no image, so this update makes no backup, and
    // the copy fails. The stale file is not written onto the device as its previous firmware.
    fw::DialogScript::ClearRecords();
    // Without an image on the volume there is nothing to back up, and a file under the backup's
    // name can only be the stale one.
    ASSERT_TRUE(QFile::remove(volume + QStringLiteral("/firmware.bin")));
    WriteFile(Temp() + QStringLiteral("/oldfirmware.bin"), "STALE FROM BEFORE");
    Choose(FirmwareZip());
    window.btnUpdate_Action();
    EXPECT_FALSE(QFileInfo::exists(volume + QStringLiteral("/firmware.bin"))) << OnVolume().constData();
    // Claiming a restore would be untrue here, since there was no previous image to put back.
    EXPECT_FALSE(Messages().contains(kRestored)) << qPrintable(Messages().join(" | "));
    EXPECT_EQ(Messages(), (QStringList{kRestoring, QStringLiteral("Could not verify firmware file. Firmware not updated.  #6")}));
    WriteFile(volume + QStringLiteral("/firmware.bin"), "OLD IMAGE");

    // A stale backup that cannot be removed stops the update before the volume is touched.
    fw::DialogScript::ClearRecords();
    WriteFile(Temp() + QStringLiteral("/oldfirmware.bin"), "STALE");
    // The replacement deletes nothing and reports EPERM, so the stale file stays and the update
    // has to give up at that step.
    Globals::SetDeleteFunctionForTesting([](const QString&, bool) { return EPERM; });
    Choose(FirmwareZip());
    window.btnUpdate_Action();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Could not verify firmware file. Firmware not updated.  #2")});
    EXPECT_EQ(OnVolume(), QByteArray("OLD IMAGE"));
}

TEST_F(Firmware, AnImageThatCouldNotBePutBackOutlastsLaterUpdates)
{
    // The copy fails and takes the volume's folder with it, so the previous image cannot go
    // back: a file stands where the folder was.
    const QByteArray breaksTheVolume =
        "for last; do :; done\nd=$(dirname \"$last\")\nrm -rf \"$d\"\nprintf x > \"$d\"\nexit 1\n";
    // The first capture is the file name and the second the folder; the test joins them to open
    // the file that the message promises.
    const QRegularExpression keptAs(QStringLiteral(
        "^The previous firmware could not be put back on the device\\. It is kept as \"([^\"]+)\" in the folder (.+)\\.$"));
    auto putVolumeBack = [&] {
        // After a broken update a plain file stands where the volume's folder was and has to go
        // first. In the first round the folder is still there; QFile::remove does not delete
        // folders, so it stays.
        QFile::remove(volume);
        QDir().mkpath(volume);
        WriteFile(volume + QStringLiteral("/firmware.bin"), "OLD IMAGE");
        Mount(true);
    };
    // The kept images' folder in the program's data folder, where the names of the next
    // seconds are taken already (an image kept earlier, a link to nothing): a kept image never
    // goes over one of them.
    const QDir keptFolder(Path(QStringLiteral("appdata/previous firmware")));
    ASSERT_TRUE(QDir().mkpath(keptFolder.path()));
    const QDateTime now = QDateTime::currentDateTime();
    QStringList taken, links;
    // For each of the next ten seconds the plain name is taken by a file and the name with " 2" by
    // a link, so an image kept in that time has to go on to a higher number. The updates below are
    // expected to fall within these ten seconds.
    for (int second = 0; second < 10; ++second) {
        const QString stamp = now.addSecs(second).toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
        taken << keptFolder.filePath(QStringLiteral("firmware %1.bin").arg(stamp));
        WriteFile(taken.back(), "TAKEN");
        links << keptFolder.filePath(QStringLiteral("firmware %1 2.bin").arg(stamp));
        // QFileInfo::exists says false for a link whose target is missing, so a check by it alone
        // would take the name for free.
        ASSERT_TRUE(QFile::link(keptFolder.filePath(QStringLiteral("nothing")), links.back()));
    }
    auto takenStay = [&] {
        for (const QString& t : taken)
            EXPECT_EQ(ReadFile(t), QByteArray("TAKEN")) << qPrintable(t);
        for (const QString& l : links)
            EXPECT_TRUE(QFileInfo(l).isSymLink() && !QFileInfo::exists(l)) << qPrintable(l);
    };

    // Two failed updates, each keeping the image the volume had, under a path of its own.
    QStringList kept;
    for (const QByteArray& before : {QByteArray("OLD IMAGE"), QByteArray("OLDER IMAGE")}) {
        fw::DialogScript::ClearRecords();
        putVolumeBack();
        WriteFile(volume + QStringLiteral("/firmware.bin"), before);
        // This cp takes the last argument as destination, deletes the folder around it, puts a
        // file in that place and fails. Writing firmware.bin back below that path is then
        // impossible.
        fw::SetProgramPath(QStringLiteral("cp"), CopyProgram(breaksTheVolume));
        // The click goes through the button itself, and the check has to come first because it
        // enables the update button.
        userinput::Click(window.btnFirmwareVolCheck());
        Choose(FirmwareZip());
        userinput::Click(window.btnUpdate());
        const QStringList m = Messages();
        ASSERT_EQ(m.size(), 2) << qPrintable(m.join(" | "));
        EXPECT_EQ(m[0], kRestoring);
        const QRegularExpressionMatch said = keptAs.match(m[1]);
        ASSERT_TRUE(said.hasMatch()) << qPrintable(m[1]);
        const QString path = QDir(said.captured(2)).filePath(said.captured(1));
        EXPECT_EQ(QFileInfo(said.captured(2)).absoluteFilePath(), keptFolder.absolutePath());
        // The number before ".bin" is required, since the name without one is among those taken.
        EXPECT_TRUE(QRegularExpression(QStringLiteral(
            "^firmware \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d \\d+\\.bin$")).match(said.captured(1)).hasMatch())
            << qPrintable(said.captured(1));
        EXPECT_EQ(ReadFile(path), before);
        // Both updates may fall in the same second, and the second image must still get a path of
        // its own.
        EXPECT_FALSE(kept.contains(path));
        kept << path;
        takenStay();
    }
    // Takes the breaking cp away, so that the later updates really copy.
    fw::SetProgramPath(QStringLiteral("cp"), QString());
    putVolumeBack();

    // Later updates: cancelled at the file dialog, from a chosen image file, from an archive.
    WriteFile(Path(QStringLiteral("OrvaneFW_3.bin")), "IMAGE THREE");
    // The archive comes last, so the volume must end with "NEW IMAGE". The first entry queues
    // nothing and so cancels the dialog.
    const QList<std::function<void()>> later = {
        [] {},
        [&] { Choose(Path(QStringLiteral("OrvaneFW_3.bin"))); },
        [&] { Choose(FirmwareZip()); },
    };
    for (const auto& choose : later) {
        fw::DialogScript::ClearRecords();
        putVolumeBack();
        userinput::Click(window.btnFirmwareVolCheck());
        choose();
        userinput::Click(window.btnUpdate());
        // A path still waiting would mean the update stopped before the file dialog, and the kept
        // files would have been spared for the wrong reason.
        EXPECT_EQ(fw::DialogScript::PendingAnswers(), 0);
        EXPECT_EQ(ReadFile(kept[0]), QByteArray("OLD IMAGE"));
        EXPECT_EQ(ReadFile(kept[1]), QByteArray("OLDER IMAGE"));
    }
    EXPECT_EQ(OnVolume(), QByteArray("NEW IMAGE"));
    takenStay();
}

TEST_F(Firmware, ADroppedArchiveRunsTheVerifiedUpdate)
{
    // A drop of anything but a zip does nothing.
    window.Event_DropObject(fw::DragItem{{Path(QStringLiteral("x.bin"))}, {}});
    // The empty status shows that the drop did not even start to look for the volume.
    EXPECT_TRUE(Status().isEmpty());

    // The drop finds the volume itself, takes any zip and verifies what it copies.
    const QString zip = Path(QStringLiteral("update.zip"));
    // The name lacks what the update button asks for, yet a dropped archive is taken.
    MakeZip(zip, {{QStringLiteral("image.bin"), "DROPPED IMAGE"}});
    // The second path was never created; the first file alone decides the update.
    window.Event_DropObject(fw::DragItem{{zip, Path(QStringLiteral("second.zip"))}, {}});
    EXPECT_EQ(OnVolume(), QByteArray("DROPPED IMAGE"));
    // value(0) gives an empty string for an empty list, so a missing message fails the comparison
    // without an index out of range.
    EXPECT_EQ(Messages().value(0), kUpdated);
    EXPECT_EQ(Status(), QStringLiteral("Orvane Firmware Updated!"));
    EXPECT_FALSE(QFileInfo::exists(fw::SpecialFolder::Desktop().NativePath() + QStringLiteral("/image.bin")));
    EXPECT_FALSE(QFileInfo::exists(Temp()));
}

TEST_F(Firmware, AnImageThatCouldNotBeKeptIsSaidSoWithTheReasonAndNoPathALaterRunDeletes)
{
    // The copy fails and takes the volume's folder with it, so the previous image cannot go
    // back; and where the kept images go stands something that is not a folder.
    const QByteArray breaksTheVolume =
        "for last; do :; done\nd=$(dirname \"$last\")\nrm -rf \"$d\"\nprintf x > \"$d\"\nexit 1\n";
    const QString keptFolder = Path(QStringLiteral("appdata/previous firmware"));
    struct Case {
        const char* what;
        std::function<void()> inTheWay;
    };
    // Both obstacles keep the folder from being made, and both must be reported with the same
    // reason, although the link's target does not exist.
    const Case cases[] = {
        {"a file", [&] { WriteFile(keptFolder, "NOT A FOLDER"); }},
        {"a link to nothing", [&] { ASSERT_TRUE(QFile::link(Path(QStringLiteral("nowhere")), keptFolder)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fw::DialogScript::ClearRecords();
        QFile::remove(volume);
        QDir().mkpath(volume);
        WriteFile(volume + QStringLiteral("/firmware.bin"), "OLD IMAGE");
        Mount(true);
        // Removes the obstacle of the previous case; for a link this deletes the link itself.
        QFile::remove(keptFolder);
        c.inTheWay();
        fw::SetProgramPath(QStringLiteral("cp"), CopyProgram(breaksTheVolume));
        userinput::Click(window.btnFirmwareVolCheck());
        Choose(FirmwareZip());
        userinput::Click(window.btnUpdate());
        const QStringList m = Messages();
        ASSERT_EQ(m.size(), 2) << qPrintable(m.join(" | "));
        EXPECT_EQ(m[0], kRestoring);
        EXPECT_EQ(m[1], QStringLiteral("The previous firmware could not be put back on the device, and it could not "
                                       "be kept in the folder %1: Not a directory.")
                            .arg(keptFolder));
        // The temporary folder is deleted by later runs, so a message that named it would send the
        // user to a file about to vanish.
        for (const QString& text : m)
            EXPECT_FALSE(text.contains(QStringLiteral("ofwtemp"))) << qPrintable(text);
        // What stood in the way is left alone.
        EXPECT_FALSE(QFileInfo(keptFolder).isDir());
    }
    fw::SetProgramPath(QStringLiteral("cp"), QString());
}

} // namespace
