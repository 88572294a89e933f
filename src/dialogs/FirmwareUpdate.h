#pragma once
// The firmware update window and the update itself. The device, switched on with its middle
// button held, mounts as a volume named like "Orvane AVS" holding its image "firmware.bin".
// The update keeps a verified backup of that image, copies the new one (from a firmware
// archive or image file, chosen or dropped on the window), reads it back and compares CRC-32
// values, ejects the volume on success and puts the backup back on failure. Nothing taken
// from an archive or a download is ever run.
#include "framework_base/FolderItem.h"
#include "framework_ui/Window.h"

#include <optional>

namespace fw { class Label; class PushButton; class ProgressWheel; class TextArea; }

class FirmwareUpdate : public fw::Window {
    Q_OBJECT
public:
    FirmwareUpdate();
    ~FirmwareUpdate() override;

    // The largest image taken from an archive or file.
    static constexpr qint64 kMaxImageBytes = 64LL * 1024 * 1024;
    // The support page's address: an https setting ("FirmwareSupportPage").
    static QString SupportPage();

    fw::PushButton* btnUpdate() const { return mUpdate; }
    fw::TextArea* TextArea1() const { return mText; }
    fw::PushButton* btnFirmwareVolCheck() const { return mVolCheck; }
    fw::Label* lblOrvaneAVSStatus() const { return mStatus; }
    fw::ProgressWheel* ProgressWheel1() const { return mWheel; }
    fw::PushButton* btnSupportPage() const { return mSupport; }

    // The volume found by the last successful check (kept while the window is open).
    fw::FolderItem oBootloaderVol;

    void btnFirmwareVolCheck_Action();
    // The verified update; the new image from the open dialog.
    void btnUpdate_Action();
    void btnSupportPage_Action();
    // True refuses the drag: anything but a file of the zip type.
    bool Event_DragOver(const fw::DragItem& item) const;
    // A dropped archive (the first file) runs the verified update with it.
    void Event_DropObject(const fw::DragItem& item);
    // Takes the archive's first ".bin" entry into the temporary folder as "firmware.bin";
    // null (after its message) when that entry cannot be taken, silently when there is none.
    fw::FolderItem ExtractWithNameFiltering(const fw::FolderItem& archive);

    // The temporary folder "ofwtemp" in the program's data folder, created when missing;
    // null (after its message) when it cannot be made.
    static fw::FolderItem TemporaryFolder();
    // The CRC-32 of a file as it lies on its medium: written out and dropped from the cache
    // first. Empty when the file cannot be read (or is larger than any image can be).
    static std::optional<quint32> ReadBackCrc(const fw::FolderItem& file);

    // The openers: the menu command makes a new window each time, the Home page's button
    // only while none is open (else it shows the open one).
    static FirmwareUpdate* OpenNew();
    static FirmwareUpdate* OpenOrShow();

private:
    // The verified update with the image already chosen (null: ask with the open dialog).
    void Update(const fw::FolderItem& chosen, bool dropped);
    bool StillMounted() const;
    void Event_Open();
    void Event_Close();
    fw::PushButton* mSupport = nullptr;
    fw::ProgressWheel* mWheel = nullptr;
    fw::Label* mStatus = nullptr;
    fw::TextArea* mText = nullptr;
    fw::PushButton* mVolCheck = nullptr;
    fw::PushButton* mUpdate = nullptr;
};
