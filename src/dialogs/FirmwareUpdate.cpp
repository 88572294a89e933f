/*
 * Replaces the firmware image on a mounted update volume with one taken from a zip archive or .bin
 * file, and puts the old image back if the new one does not read back the same. The volume is
 * found by its name, through the check button or a drop, and kept in oBootloaderVol, which Update
 * reads. Update then works in one temporary folder: back up and compare the old image, fetch the
 * new one, delete, copy, read back, and either eject or restore. Each step is judged by CRCs of
 * the files as read back, and a numbered message tells where it stopped. While Update runs, the
 * window is listed in Globals::t.
 */
#include "dialogs/FirmwareUpdate.h"

#include "shell/Preferences.h"
#include "shell/Resources.h"
#include "device/Card.h"
#include "globals/Globals.h"
#include "framework_base/RegularFile.h"
#include "framework_core/Dialogs.h"
#include "framework_core/Shell.h"
#include "framework_core/System.h"
#include "framework_ui/TextControls.h"
#include "framework_ui/ValueControls.h"
#include "framework_ui/WindowBackdrop.h"
#include "plugins/Zip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The image has this name both on the volume and in the temporary folder, whatever the chosen file
// or archive entry was called.
const QString kImage = QStringLiteral("firmware.bin");
// Differs from kImage so that the old and the new image can lie side by side in the temporary
// folder.
const QString kBackup = QStringLiteral("oldfirmware.bin");
// Matched as a part of the volume's name without regard to case, so "ORVANE AVS 2" counts too.
const QString kVolumeMarker = QStringLiteral("Orvane AVS");
const QString kDefaultSupportPage = QStringLiteral("https://support.not-configured.invalid");

// The number tells which step stopped: 1 reading the volume's image, 2 making or reading the
// backup, 3 backup and image differ, 4 the new image, 5 reading it back from the volume, 6
// preparing the backup for the restore, 7 reading back the restored image.
QString Verify(const char* n)
{
    // "#1" follows one blank, "#2" to "#7" two.
    const QString number = QString::fromLatin1(n);
    return QStringLiteral("Could not verify firmware file. Firmware not updated.")
           + (number == QLatin1String("1") ? QStringLiteral(" #") : QStringLiteral("  #")) + number;
}

// Takes a file's check value into value; shows the numbered verify message when it cannot.
bool CheckInto(const fw::FolderItem& file, quint32& value, const char* number)
{
    const auto crc = FirmwareUpdate::ReadBackCrc(file);
    if (!crc) {
        fw::MsgBox(Verify(number));
        return false;
    }
    // Reached only with a CRC in hand; on failure value keeps what it held before.
    value = *crc;
    return true;
}

// Keeps the update listed as running work, so the program does not quit under it.
class RunningWork {
public:
    explicit RunningWork(QObject* o) : mObject(o) { Globals::t << o; }
    ~RunningWork() { Globals::t.removeAll(mObject); }
    // Not copyable: the destructor of a copy would take the object off the list while the original
    // still stands for running work.
    RunningWork(const RunningWork&) = delete;
    RunningWork& operator=(const RunningWork&) = delete;
private:
    QObject* mObject;
};

// Moves the previous image out of the temporary folder, which every later update empties or
// writes over, into a folder of its own beside it, under a name no other run takes. The new
// path; empty when it could not be moved, with the system's reason in *why (the image then
// stays where it was).
QString KeepPreviousImage(const fw::FolderItem& image, QString* why)
{
    // Two steps up from the image: for ofwtemp/firmware.bin the first absolutePath gives ofwtemp,
    // the second the folder holding it. "previous firmware" therefore lies beside ofwtemp and
    // survives when that is deleted.
    const QFileInfo from(image.NativePath());
    const QDir keep(QFileInfo(from.absolutePath()).absolutePath());
    const QString folder = keep.filePath(QStringLiteral("previous firmware"));
    const QByteArray f = QFile::encodeName(folder);
    // A folder left by an earlier run is fine, so EEXIST is no failure here; whether the thing
    // found really is a folder is settled below. Mode 0700 keeps a new folder to its owner.
    if (::mkdir(f.constData(), 0700) != 0 && errno != EEXIST) {
        *why = qt_error_string(errno);
        return {};
    }
    struct stat st {};
    // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test as well.
    if (::lstat(f.constData(), &st) != 0) {
        *why = qt_error_string(errno);
        return {};
    }
    if (!S_ISDIR(st.st_mode)) {
        *why = qt_error_string(ENOTDIR);   // a file (or a link) stands in the folder's place
        return {};
    }
    const QDir kept(folder);
    // Dots stand between the hours, minutes and seconds because colons are not allowed in file
    // names on every file system.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString path = kept.filePath(QStringLiteral("firmware %1.bin").arg(stamp));
    // exists() follows links and is false for a dangling one, hence the separate isSymLink test;
    // rename would silently replace whatever has that name. A second image kept within the same
    // second gets " 2" after the stamp, the next " 3".
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = kept.filePath(QStringLiteral("firmware %1 %2.bin").arg(stamp).arg(n));
    if (::rename(QFile::encodeName(from.absoluteFilePath()).constData(), QFile::encodeName(path).constData()) == 0)
        return path;
    *why = qt_error_string(errno);
    return {};
}

// Ignores case, so "orvanefw_12.zip" contains "OrvaneFW".
bool NameHas(const fw::FolderItem& f, const QString& text)
{
    return f.Name().contains(text, Qt::CaseInsensitive);
}

// Decides whether an archive entry can be the image: a plain file with a relative path, no ".."
// part, and a last part ending in .bin.
bool ZipEntryUsable(const plugins::ZipReader::Entry& e)
{
    if (e.folder || e.link || e.name.isEmpty())
        return false;
    if (e.name.startsWith(QLatin1Char('/')) || e.name.startsWith(QLatin1Char('\\')))
        return false;
    // Backslashes count as separators too, so "fw\v2\Image.BIN" splits into three parts and is
    // accepted. Only a whole part equal to ".." is refused: "a/../b.bin" fails, "a..b.bin" passes.
    const QStringList parts = QString(e.name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")))
        return false;
    return parts.last().endsWith(QStringLiteral(".bin"), Qt::CaseInsensitive);
}

} // namespace

// Builds the controls and connects their handlers; the instructions are filled in later, by
// Event_Open.
FirmwareUpdate::FirmwareUpdate()
{
    SetTitle(QStringLiteral("Orvane Firmware Updater"));
    SetSize(680, 344);
    SetMinSize(64, 64);
    SetMaxSize(32000, 32000);
    SetResizeable(true);
    SetHasBackColor(true);
    SetBackColor(QColor(255, 255, 255));
    fw::SetWindowBackdrop(*this, Resources::home_backdrop());
    mSupport = Add<fw::PushButton>(fw::PlaceRecord("btnSupportPage", 58, 14, 209, 20));
    mSupport->SetCaption(QStringLiteral("Support Page for Firmware"));
    mWheel = Add<fw::ProgressWheel>(fw::PlaceRecord("ProgressWheel1", 275, 17, 15, 17));
    mWheel->SetVisible(false);
    mStatus = Add<fw::Label>(fw::PlaceRecord("lblOrvaneAVSStatus", 302, 16, 294, 20));
    mStatus->SetText(QString());
    mText = Add<fw::TextArea>(fw::PlaceRecord("TextArea1", 48, 48, 584, 213));
    mText->SetReadOnly(true);
    mText->SetScrollbarVertical(true);
    mVolCheck = Add<fw::PushButton>(fw::PlaceRecord("btnFirmwareVolCheck", 48, 285, 268, 20));
    mVolCheck->SetCaption(QStringLiteral("Check for Firmware Update Volume"));
    mUpdate = Add<fw::PushButton>(fw::PlaceRecord("btnUpdate", 335, 285, 297, 20));
    mUpdate->SetCaption(QStringLiteral("Browse for Firmware File and Update"));
    // Stays disabled until the check button or a drop has found an update volume.
    mUpdate->SetEnabled(false);
    mSupport->OnAction = [this] { btnSupportPage_Action(); };
    mVolCheck->OnAction = [this] { btnFirmwareVolCheck_Action(); };
    mUpdate->OnAction = [this] { btnUpdate_Action(); };
    OnOpen = [this] { Event_Open(); };
    OnClose = [this] { Event_Close(); };
    OnDropObject = [this](const fw::DragItem& item) { Event_DropObject(item); };
}

// Repeats the clean-up of Event_Close for a window destroyed without being closed. The global
// pointer is cleared only if it still names this window, as a newer one may have taken its place.
FirmwareUpdate::~FirmwareUpdate()
{
    Globals::UnregisterWindow(this);
    Globals::t.removeAll(this);
    if (Globals::wFirmwareUpdate == this)
        Globals::wFirmwareUpdate = nullptr;
}

QString FirmwareUpdate::SupportPage()
{
    return EasyPrefs::GetPrefString(QStringLiteral("FirmwareSupportPage"), kDefaultSupportPage);
}

void FirmwareUpdate::Event_Open()
{
    AcceptFileDrop(QStringLiteral("zip"));
    const QStringList lines = {
        QStringLiteral("1. Connect the Orvane by a USB cable to your computer"),
        QStringLiteral("2. Hold down the middle button on the Orvane"),
        QStringLiteral("3. Power on the Orvane with the button held down. "),
        QStringLiteral("4. Click the 'Check for Firmware Update Volume' button."),
        QStringLiteral("5. If the message says 'Not Found' then repeat above and check again."),
        QStringLiteral("6. If message says 'Found Firmware Update Volume' then click the Browse button."),
        QStringLiteral("7. Locate the firmware file you downloaded. The extension should be .zip."),
        QStringLiteral("8. After you choose the file, the update process begins and completes."),
        QStringLiteral("9. The firmware update volume should automatically eject as well."),
        QStringLiteral("10. Turn off the Orvane, turn back on, go to Settings - Service. The FW version should reflect the updated firmware."),
        QStringLiteral("11. If you have problems contact us on the support forum."),
    };
    mText->SetText(lines.join(QLatin1Char('\n')));
    // Undone by UnregisterWindow in Event_Close and the destructor; the list must not keep a
    // pointer to a deleted window.
    Globals::wndList.append(this);
}

void FirmwareUpdate::Event_Close()
{
    Globals::UnregisterWindow(this);
    Globals::wFirmwareUpdate = nullptr;
}

// The first volume with a matching name wins and becomes the target of the next Update.
void FirmwareUpdate::btnFirmwareVolCheck_Action()
{
    for (const fw::FolderItem& v : fw::Volumes()) {
        if (fw::VolumeName(v).contains(kVolumeMarker, Qt::CaseInsensitive)) {
            oBootloaderVol = v;
            mStatus->SetText(QStringLiteral("Found Firmware Update Volume"));
            mUpdate->SetEnabled(true);
            return;
        }
    }
    // A volume found before stays the target; the button stays as it was.
    mStatus->SetText(QStringLiteral("Not Found"));
}

// Goes through the mounted volumes anew instead of relying on the stored item. Both item and name
// must match, so another volume that has since taken the same place is not accepted, nor is a
// plain folder left at the mount point.
bool FirmwareUpdate::StillMounted() const
{
    if (oBootloaderVol.IsNull())
        return false;
    for (const fw::FolderItem& v : fw::Volumes())
        if (v == oBootloaderVol && fw::VolumeName(v).contains(kVolumeMarker, Qt::CaseInsensitive))
            return oBootloaderVol.Directory();
    return false;
}

void FirmwareUpdate::btnSupportPage_Action()
{
    const QUrl url(SupportPage());
    // QUrl gives scheme and host in lower case, so the plain comparisons suffice. The built-in
    // default lies under .invalid, a reserved domain that never resolves, so with no preference
    // set the button ends in this message.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()
        || url.host().endsWith(QLatin1String(".invalid"))) {
        fw::MsgBox(QStringLiteral("No support page for the firmware is configured."));
        return;
    }
    fw::ShowURL(url.toString());
}

// Returns true for a drag without files or whose first file is not a .zip, and false for a zip.
// Only the first file counts, as in Event_DropObject.
bool FirmwareUpdate::Event_DragOver(const fw::DragItem& item) const
{
    if (item.Files.isEmpty())
        return true;
    return !item.Files.first().endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
}

void FirmwareUpdate::Event_DropObject(const fw::DragItem& item)
{
    if (item.Files.isEmpty())
        return;
    const fw::FolderItem archive(item.Files.first());
    // A folder can also be named "something.zip", hence the Directory test.
    if (!archive.Name().endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive) || archive.Directory())
        return;
    mStatus->SetText(archive.Name());
    if (!StillMounted()) {
        // Look for the volume as the check button does; without one the drop ends here.
        oBootloaderVol = fw::FolderItem();
        // The stored volume was cleared first, so the null test after the loop tells whether this
        // search found one; an unmounted volume from before cannot slip through.
        for (const fw::FolderItem& v : fw::Volumes())
            if (fw::VolumeName(v).contains(kVolumeMarker, Qt::CaseInsensitive)) {
                oBootloaderVol = v;
                mUpdate->SetEnabled(true);
                break;
            }
        if (oBootloaderVol.IsNull())
            return;
    }
    // The true marks a drop: Update then takes a zip of any name, where the file dialog's choice
    // must contain "OrvaneFW".
    Update(archive, true);
}

// The null item makes Update ask for the file itself.
void FirmwareUpdate::btnUpdate_Action() { Update(fw::FolderItem(), false); }

// Returns ofwtemp in the application data folder, creating both as needed, or a null item after
// showing the message, so callers just return. Files already in ofwtemp are left there; Update
// clears an old backup itself.
fw::FolderItem FirmwareUpdate::TemporaryFolder()
{
    if (Globals::appDataFolder.IsNull() || !Globals::appDataFolder.Directory()) {
        fw::FolderItem data = fw::SpecialFolder::ApplicationData().Child(QStringLiteral("Velnorath"));
        if (!data.Directory())
            data.CreateAsFolder();
        Globals::appDataFolder = data;
    }
    fw::FolderItem temp = Globals::appDataFolder.Child(QStringLiteral("ofwtemp"));
    if (!temp.Directory() && (!temp.CreateAsFolder() || !temp.Directory())) {
        fw::MsgBox(QStringLiteral("Could not create temporary folder. Firmware not updated."));
        return {};
    }
    return temp;
}

// Empty when the file is missing, a folder, not a regular file, too large or unreadable. fsync
// comes before posix_fadvise because pages not yet written out are not dropped from the cache;
// without that order the CRC could describe memory and not the medium.
std::optional<quint32> FirmwareUpdate::ReadBackCrc(const fw::FolderItem& file)
{
    if (file.IsNull() || file.Directory())
        return std::nullopt;
    QFile f;
    if (!fw::OpenRegularFile(file.NativePath(), f))
        return std::nullopt;
    // What the medium holds, not what the cache still remembers.
    ::fsync(f.handle());
    ::posix_fadvise(f.handle(), 0, 0, POSIX_FADV_DONTNEED);
    // Bounds the memory used, since readAll below loads the whole file.
    if (f.size() > 4 * kMaxImageBytes)
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    // readAll returns whatever it got before an error, so without this test a partly read file
    // would yield a CRC.
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return plugins::Crc32(bytes);
}

// Unpacks the first usable .bin entry as firmware.bin in the temporary folder and returns it; null
// when there is none or a step fails. Later entries are not tried once a usable one has been
// found, even if its extraction fails.
fw::FolderItem FirmwareUpdate::ExtractWithNameFiltering(const fw::FolderItem& archive)
{
    if (archive.IsNull())
        return {};
    const fw::FolderItem temp = TemporaryFolder();
    if (temp.IsNull())
        return {};
    plugins::ZipReader zip;
    if (!zip.Open(archive.NativePath()))
        return {};
    for (int i = 0; i < zip.Count(); ++i) {
        const plugins::ZipReader::Entry e = zip.At(i);
        if (!ZipEntryUsable(e))
            continue;
        // Always the same name in the temporary folder, whatever path the entry names.
        const fw::FolderItem out = temp.Child(kImage);
        // The entry's size is only what the archive declares, so the limit is also handed to
        // Extract.
        if (e.size > kMaxImageBytes || !zip.Extract(i, out.NativePath(), kMaxImageBytes)) {
            fw::MsgBox(QStringLiteral("Could not extract firmware file from archive. Check that "
                                      "you selected the correct zip file."));
            return {};
        }
        return out;
    }
    return {};
}

// Nothing on the volume changes until the old image has a matching backup and the new image has
// been unpacked and its CRC read. After that the old file is deleted, the new one copied and
// compared, and a copy that failed or differs leads to the restore at the end.
void FirmwareUpdate::Update(const fw::FolderItem& given, bool dropped)
{
    // A local object, so that every return below takes the window off the list again.
    RunningWork running(this);
    const fw::FolderItem temp = TemporaryFolder();
    if (temp.IsNull())
        return;
    // Removes the whole temporary folder, the backup included, so it may run only where the backup
    // is no longer needed.
    const auto finish = [&] { Globals::DeleteEntireFolder(temp, false); };
    const auto gone = [&] {
        mStatus->SetText(QStringLiteral("Not Found"));
        fw::MsgBox(QStringLiteral("The firmware update volume is no longer mounted."));
    };
    // A backup left by an earlier, stopped update is never taken for this volume's.
    fw::FolderItem backup = temp.Child(kBackup);
    // DeleteEntireFolder is used for single files as well; a result other than 0 counts as
    // failure.
    if (backup.Exists() && Globals::DeleteEntireFolder(backup, false) != 0) {
        fw::MsgBox(Verify("2"));
        return;
    }
    const fw::FolderItem V = oBootloaderVol;
    if (!V.IsNull() && !StillMounted()) {
        gone();
        return;
    }
    // Both are reused: expected holds in turn the CRC of the volume's old image, of the new image
    // and of the backup being restored, and actual that of the copy compared with it.
    quint32 expected = 0;
    quint32 actual = 0;
    const fw::FolderItem volumeImage = V.IsNull() ? fw::FolderItem() : V.Child(kImage);
    // A volume without firmware.bin has nothing to back up; the update goes on, but a later
    // restore will then find no backup.
    if (!V.IsNull() && volumeImage.Exists()) {
        if (!CheckInto(volumeImage, expected, "1"))
            return;
        try {
            Globals::CopyTo(volumeImage, backup);
        } catch (const std::exception&) {
            fw::MsgBox(Verify("2"));   // no backup: the volume is left as it is
            return;
        }
        if (!CheckInto(backup, actual, "2"))
            return;
        // The backup must match before the original may be deleted, as it is the only way back.
        if (actual != expected) {
            fw::MsgBox(Verify("3"));
            return;
        }
    }

    fw::FolderItem chosen = given;
    if (chosen.IsNull()) {
        fw::FileDialogOptions o;
        o.title = QStringLiteral("Locate Orvane Firmware File");
        o.prompt = QStringLiteral("Select the Orvane firmware zip archive or bin file");
        o.filters = {QStringLiteral("zip archive or bin file (*.zip *.ZIP *.bin *.BIN)")};
        const QString path = fw::GetOpenFile(o);
        if (path.isEmpty()) {
            finish();
            return;
        }
        chosen = fw::FolderItem(path);
    }
    // Lower case, so that .ZIP and .BIN are taken like .zip and .bin.
    const QString ext = chosen.Extension().toLower();
    const bool firmwareName = NameHas(chosen, QStringLiteral("OrvaneFW"));
    fw::FolderItem image;
    bool extracted = false;
    // Zips come from the dialog or a drop, bare .bin files only from the dialog. Either way image
    // ends up as firmware.bin in the temporary folder.
    if (ext == QLatin1String("zip") && (firmwareName || dropped)) {
        image = ExtractWithNameFiltering(chosen);
        if (image.IsNull()) {
            finish();
            return;
        }
        extracted = true;
    } else if (ext == QLatin1String("bin") && firmwareName && !dropped) {
        // The user's file stays as it is: its copy in the temporary folder goes on.
        image = temp.Child(kImage);
        if (chosen.Length() > kMaxImageBytes) {
            fw::MsgBox(Verify("4"));
            return;
        }
        try {
            Globals::CopyTo(chosen, image);
        } catch (const std::exception&) {
            fw::MsgBox(Verify("4"));
            return;
        }
        extracted = true;
    } else {
        fw::MsgBox(QStringLiteral("Please select the zip archive containing the name Orvane FW and the firmware number."));
        return;
    }
    // From here expected describes the new image; the old image's CRC is taken again from the
    // backup if a restore is needed.
    if (!CheckInto(image, expected, "4"))
        return;
    // Without a volume the run ends once the file has been unpacked and read; nothing is written
    // to a device.
    if (V.IsNull()) {
        finish();
        return;
    }
    // Asked again because the file dialog may have stood open for long, and the volume can be
    // unplugged meanwhile.
    if (!StillMounted()) {
        gone();
        return;
    }

    // With the old file gone, a firmware.bin found after the copy can only be a new one.
    if (volumeImage.Exists() && Globals::DeleteEntireFolder(volumeImage, false) != 0) {
        fw::MsgBox(QStringLiteral("Firmware file could not be deleted. Please try to delete manually."));
        return;
    }
    // "--" ends the options, so cp takes both paths as file names even if one starts with a dash.
    const fw::RunResult cp = fw::RunProgram(
        QStringLiteral("cp"), {QStringLiteral("-f"), QStringLiteral("--"), image.NativePath(),
                               volumeImage.NativePath()}, 120000);
    // Stays false if cp fails or leaves no file, which leads to the restore just as a differing
    // CRC does.
    bool same = false;
    if (cp.code == 0 && volumeImage.Exists()) {
        if (!CheckInto(volumeImage, actual, "5"))
            return;
        same = actual == expected;
    }

    if (same) {
        fw::MsgBox(QStringLiteral("Orvane firmware was updated"));
        mStatus->SetText(QStringLiteral("Ejecting Orvane AVS"));
        // This is the copy in the temporary folder; the file the user chose is not touched.
        if (extracted)
            Globals::DeleteEntireFolder(image, false);
        mWheel->SetVisible(true);
        // The image has already been compared, so a failed eject changes only the message: the
        // status still reports the update as done.
        const fw::RunResult eject = Globals::EjectVolume(V, true);
        mWheel->SetVisible(false);
        QString text = eject.output.trimmed();
        // The eject command's own output is shown if there is any; the result code only picks the
        // text when it printed nothing.
        if (text.isEmpty())
            text = eject.code == 0 ? QStringLiteral("The firmware update volume has been ejected.")
                                   : QStringLiteral("The firmware update volume could not be ejected.");
        fw::MsgBox(text);
        mStatus->SetText(QStringLiteral("Orvane Firmware Updated!"));
        finish();
        return;
    }

    // Put the previous image back.
    fw::MsgBox(QStringLiteral("Could not verify firmware file. Firmware not updated. Restoring previous firmware."));
    Globals::DeleteEntireFolder(volumeImage, false);
    // QFile::rename does not replace an existing file, so the new image must leave this name
    // before the backup can take it.
    Globals::DeleteEntireFolder(temp.Child(kImage), false);
    const fw::FolderItem restored = temp.Child(kImage);
    // Fails with #6 also when the volume held no image at the start, since then no backup was
    // made.
    if (!backup.Exists() || !QFile::rename(backup.NativePath(), restored.NativePath())) {
        fw::MsgBox(Verify("6"));
        return;
    }
    // The CRC is taken from the renamed backup, so the comparison below is between it and what the
    // volume holds after the copy.
    if (!CheckInto(restored, expected, "6"))
        return;
    bool copied = true;
    try {
        Globals::CopyTo(restored, volumeImage);
    } catch (const std::exception&) {
        copied = false;
    }
    // A failed copy, a missing file and a differing CRC all fall through to the part that keeps
    // the image on the computer.
    if (copied && volumeImage.Exists()) {
        if (!CheckInto(volumeImage, actual, "7"))
            return;
        if (actual == expected) {
            fw::MsgBox(QStringLiteral("Previous firmware has been restored. Update not successful."));
            return;
        }
    }
    // The only copy of the previous image: out of the temporary folder, which the next update
    // empties, into a place of its own.
    QString why;
    // The image leaves the temporary folder by a rename, so no second copy of it is made; why is
    // filled only when the result is empty.
    const QString kept = KeepPreviousImage(restored, &why);
    if (kept.isEmpty()) {
        // Where it lies now the next update deletes it: no place to name.
        const QString folder = QDir(QFileInfo(temp.NativePath()).absolutePath()).filePath(QStringLiteral("previous firmware"));
        fw::MsgBox(QStringLiteral("The previous firmware could not be put back on the device, and it could not be "
                                  "kept in the folder %1: %2.")
                       .arg(QDir::toNativeSeparators(folder), why));
        return;
    }
    // Name and folder are taken from the path returned, so the message shows the number added to
    // avoid a name already in use.
    const QFileInfo where(kept);
    fw::MsgBox(QStringLiteral("The previous firmware could not be put back on the device. It is kept as "
                              "\"%1\" in the folder %2.")
                   .arg(where.fileName(), QDir::toNativeSeparators(where.absolutePath())));
}

// The global pointer is set before the open handlers run, so code called from them already finds
// this window. The window deletes itself on closing; callers do not own it.
FirmwareUpdate* FirmwareUpdate::OpenNew()
{
    auto* w = new FirmwareUpdate();
    w->DeleteOnClose = true;
    Globals::wFirmwareUpdate = w;
    w->RaiseOpen();
    w->Show();
    return w;
}

// Shows the window already open instead of making a second. This relies on Event_Close and the
// destructor setting the pointer to null, as a closed window is deleted.
FirmwareUpdate* FirmwareUpdate::OpenOrShow()
{
    if (Globals::wFirmwareUpdate) {
        Globals::wFirmwareUpdate->Show();
        return Globals::wFirmwareUpdate;
    }
    return OpenNew();
}
