#pragma once
// The card browser: the file manager for the device's memory card. The card's folder tree on
// the left, the chosen folder's files on the right, the file commands along the top and under
// the file list, the card's name, space and free-space gauge at the top right and the status
// strip along the bottom. At most one is open, held in Globals::wOrvaneBrowser.
#include "controls/CardTrees.h"
#include "framework_base/FolderItem.h"
#include "framework_ui/Control.h"
#include "framework_ui/Window.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class RSyncShell;
class Session;
namespace fw {
class BevelButton;
class Canvas;
class CheckBox;
class Label;
class Listbox;
class MenuItem;
class ProgressBar;
class ProgressWheel;
class Timer;
}

// What the browser needs of the layers above it. The main window installs them when it opens
// the browser; without them session files count as unreadable and folders open through the
// desktop directly.
namespace browserhooks {
// A session file's bytes read into a session that never reaches the main window; null when
// the reader rejects them (after the reader's own message).
using SessionReader = std::function<std::shared_ptr<Session>(const QByteArray& bytes)>;
void SetSessionReader(SessionReader reader);
// Opens a folder in the file manager (the gauge opens the card).
using FolderOpener = std::function<bool(const QString& folderPath)>;
void SetFolderOpener(FolderOpener opener);
} // namespace browserhooks

class OrvaneBrowserWindow : public fw::Window, public CardBrowserView {
    Q_OBJECT
public:
    OrvaneBrowserWindow();
    ~OrvaneBrowserWindow() override;

    // The three openers: with the card mounted, the open browser brought to the front or a
    // new one; null without a card (the caller says so where it should).
    static OrvaneBrowserWindow* OpenOrShow();
    // Makes the device trees reach the open browser.
    static void Install();

    // The application-wide pointer the browser's controls set while the pointer is over them.
    static fw::Cursor Pointer();
    static void SetPointer(fw::Cursor shape);

    // ---- the tree's view of the window ----
    int clickRow() const override { return mClickRow; }
    int selectedRow() const override { return mSelectedRow; }
    bool SelByCode() const override { return mSelByCode; }
    void StoreSelectedRow() override;
    FocusedItem FocusedSelection() const override;

    // ---- shared state ----
    fw::FolderItem selFolder;           // the folder whose files the file list shows
    QString selectedRowName;            // first cell of the remembered tree row
    fw::Listbox* FocusedList = nullptr; // the list that last had the keyboard focus
    int clickX = 0;
    QString CellExtension;
    void SetSelectedRow(int row) { mSelectedRow = row; }

    // ---- controls ----
    VolumeBrowserList* VolumeBrowserList1() const { return mTree; }
    fw::Listbox* lstOFiles() const { return mFiles; }
    fw::BevelButton* bvlCreateFolder() const { return mCreateFolder; }
    fw::BevelButton* bvlAddFiles() const { return mAddFiles; }
    fw::BevelButton* bvlDeleteFolder() const { return mDeleteFolder; }
    fw::BevelButton* bvlDeleteFiles() const { return mDeleteFiles; }
    fw::BevelButton* bvlMoveFiles() const { return mMoveFiles; }
    fw::BevelButton* bvlBackUpCard() const { return mBackUp; }
    fw::BevelButton* btnRefreshList() const { return mRefresh; }
    fw::BevelButton* bvlRemoveFileNums() const { return mRemoveNums; }
    fw::BevelButton* bvlRenameListOrder() const { return mNumber; }
    fw::BevelButton* bvlDuplicate() const { return mDuplicate; }
    fw::BevelButton* bvlGetPlaylistLen() const { return mPlaylistLen; }
    fw::CheckBox* chkAutoCalc() const { return mAutoCalc; }
    fw::CheckBox* chkFactoryDeletions() const { return mFactory; }
    fw::Label* lblOVolume() const { return mVolume; }
    fw::Label* lblTooltip() const { return mTooltip; }
    fw::Label* Label1() const { return mLength; }
    fw::Label* lblPlaylistLenTitle() const { return mLengthTitle; }
    fw::ProgressBar* GraffitiProgress1() const { return mGauge; }
    fw::ProgressWheel* ProgressWheel1() const { return mWheel; }
    fw::Canvas* Canvas1() const { return mPanel; }
    fw::Timer* Timer1() const { return mTimer1; }
    fw::Timer* Timer2() const { return mTimer2; }
    fw::Timer* Timer3() const { return mTimer3; }

    // The menu items the browser enables while it is in front.
    static QStringList EnabledMenuItems();

    // ---- operations ----
    bool RestoreSelectedRow();
    void RefreshDisplay();
    // When a copy or backup job ends, the file list is read again if it shows the job's
    // destination folder, with the tree's and the list's selection kept.
    void WatchJob(RSyncShell* job);
    // Lists a folder's files (no subfolders, no "._" names), sorted by name.
    void FillFileList(const fw::FolderItem& folder);
    void MakeVolumeListContextMenu(fw::MenuItem& base);
    void DoVolumeListContextAction(fw::MenuItem* item);
    void MakeLstOFilesContextMenu(fw::MenuItem& base);
    void DoLstOFilesContextAction(fw::MenuItem* item);
    void ClearNumberedNames(fw::Listbox& list);
    void RemoveDuplicateRows(fw::Listbox& list);

    // ---- handlers, public so that tests drive them as the framework would ----
    bool VolumeBrowserList1_MouseDown(int x, int y);
    bool VolumeBrowserList1_KeyDown(const QString& key);
    void Timer3_Action();
    void Timer1_Action();
    void bvlGetPlaylistLen_Action();
    bool lstOFiles_CellClick(int row, int column, int x, int y);
    void lstOFiles_CellAction(int row, int column);
    void lstOFiles_Change();
    void lstOFiles_GotFocus();
    void VolumeBrowserList1_GotFocus();
    // F2 on the file list: renames the selected row in place.
    void lstOFiles_RenameKey();
    void btnRefreshList_Action();
    void bvlAddFiles_Action();
    void bvlDuplicate_Action();
    void bvlMoveFiles_Action();
    void bvlDeleteFiles_Action();
    void bvlDeleteFolder_Action();
    void bvlCreateFolder_Action();
    void bvlBackUpCard_Action();
    void bvlRemoveFileNums_Action();
    void bvlRenameListOrder_Action();
    bool GraffitiProgress1_MouseDown(int x, int y);

    // Every control's pointer help: its name and what entering it writes.
    struct PointerHelp {
        QString control;
        bool finger;        // entering sets the pointing hand
        bool arrowOnExit;   // leaving sets the arrow
        QString text;
    };
    static const QList<PointerHelp>& PointerHelpTable();

private:
    void BuildForm();
    void WirePointerHelp();
    void Event_Open();
    void Event_Close();
    void Event_Resizing();
    void Event_EnableMenuItems();
    void ShowVolume();
    void FactoryRuleForFolder(const fw::FolderItem& folder);
    void FactoryRuleForTreeFile(const fw::FolderItem& file);
    void FactoryRuleForListFile(const fw::FolderItem& file);
    // "Delete Folder", "Delete Files" and "Move Files" are enabled where the factory rule (at
    // the last click) allows them and their command would act on what is selected now.
    void EnableCommands();
    bool DeleteFolderActs() const;
    bool DeleteFilesActs() const;
    bool MoveFilesActs() const;
    bool MayRenameFromMenu(const fw::FolderItem& file) const;
    void StartRename(int row);
    void Report(fw::Listbox& list, bool tree);
    void RebuildTree();
    void RebuildFileList();
    void ClosingSteps();
    fw::FolderItem FileRowItem(int row) const;
    // The file list's row that holds this file now; -1 when none does.
    int FileRowOf(const QString& path) const;
    // The copy commands' shared part: asks about existing names, checks the space and starts
    // one job per file. False when the command ended (cancelled, nothing taken, no room).
    bool CopyInto(const QList<fw::FolderItem>& files, const fw::FolderItem& folder, bool bringActivity);
    void JobEnded(const fw::FolderItem& destination);
    // The play length's pass: the songs are measured off the main thread, a few at a time, each
    // row written as its length comes and the total once the last has come. A later pass
    // replaces the one still measuring, whose late lengths are then dropped.
    struct LengthPass;
    void MeasureSongs(const std::shared_ptr<LengthPass>& pass);
    void SongMeasured(const std::shared_ptr<LengthPass>& pass, const QString& path, std::optional<double> seconds);
    void LengthPassDone(const std::shared_ptr<LengthPass>& pass);

    VolumeBrowserList* mTree = nullptr;
    fw::Listbox* mFiles = nullptr;
    fw::BevelButton* mCreateFolder = nullptr;
    fw::BevelButton* mAddFiles = nullptr;
    fw::BevelButton* mDeleteFolder = nullptr;
    fw::BevelButton* mDeleteFiles = nullptr;
    fw::BevelButton* mMoveFiles = nullptr;
    // What the factory rule allows of the three commands (their buttons start disabled).
    bool mMayDeleteFolder = false;
    bool mMayDeleteFiles = false;
    bool mMayMoveFiles = false;
    fw::BevelButton* mBackUp = nullptr;
    fw::BevelButton* mRefresh = nullptr;
    fw::BevelButton* mRemoveNums = nullptr;
    fw::BevelButton* mNumber = nullptr;
    fw::BevelButton* mDuplicate = nullptr;
    fw::BevelButton* mPlaylistLen = nullptr;
    fw::CheckBox* mAutoCalc = nullptr;
    fw::CheckBox* mFactory = nullptr;
    fw::Label* mVolume = nullptr;
    fw::Label* mTooltip = nullptr;
    fw::Label* mLength = nullptr;
    fw::Label* mLengthTitle = nullptr;
    fw::ProgressBar* mGauge = nullptr;
    fw::ProgressWheel* mWheel = nullptr;
    fw::Canvas* mPanel = nullptr;
    fw::Timer* mTimer1 = nullptr;
    fw::Timer* mTimer2 = nullptr;
    fw::Timer* mTimer3 = nullptr;

    std::shared_ptr<LengthPass> mLengthPass;

    int mSelectedRow = -1;
    int mClickRow = -1;
    bool mSelByCode = false;
};
