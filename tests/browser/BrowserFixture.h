#pragma once
// A card browser on a fake card handed to the volumes ("ORVANE SD", 3,204,448,256 bytes free
// of 7,948,206,080), with the chooser scripted, the activity window installed and every seam
// put back afterwards.
#include "shell/Preferences.h"
#include "browser/ActivityWindow.h"
#include "browser/OrvaneBrowserDialog.h"
#include "browser/OrvaneBrowserWindow.h"
#include "device/Card.h"
#include "controls/CardTrees.h"
#include "device/DeviceFixture.h"
#include "device/RSyncShell.h"
#include "framework_core/System.h"
#include "framework_core/Timer.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"
#include "kits/ActivityList.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>

namespace browsertest {

using devicetest::ReadFile;
using devicetest::WriteFile;
using devicetest::WriteScript;

class BrowserTest : public devicetest::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        EasyPrefs::Reset();
        ActivityWindow::Install();
        card = MakeCard(QStringLiteral("ORVANE SD"));
        SetSpace(3204448256LL, 7948206080LL);
        Globals::oVolume = fw::FolderItem(card);
    }
    void TearDown() override
    {
        testsupport::waitUntil([] { return Globals::t.isEmpty(); }, 20000);
        if (Globals::wOrvaneBrowser)
            Globals::wOrvaneBrowser->Close();
        if (Globals::wActivity)
            delete Globals::wActivity;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetActivityListSource({});
        OrvaneBrowserDialog::Shared().SetScript({});
        browserhooks::SetSessionReader({});
        browserhooks::SetFolderOpener({});
        cardseams::SetBrowser({});
        cardseams::SetHelpWriter({});
        cardseams::SetSongInfoWriter({});
        OrvaneBrowserWindow::SetPointer(fw::Cursor::Standard);
        fw::Keyboard::SetAltKey(false);
        EasyPrefs::Reset();
        DeviceTest::TearDown();
    }

    void SetSpace(qint64 freeBytes, qint64 totalBytes)
    {
        fw::SetVolumesForTesting(QList<fw::TestVolume>{
            fw::TestVolume{fw::FolderItem(card), QStringLiteral("ORVANE SD"), totalBytes, freeBytes, {}}});
    }
    QString C(const QString& rel) const { return card + QLatin1Char('/') + rel; }

    // The open browser, opened on first use; its first folder-click step has run.
    OrvaneBrowserWindow& B()
    {
        if (!Globals::wOrvaneBrowser) {
            OrvaneBrowserWindow::OpenOrShow();
            QCoreApplication::processEvents();
        }
        return *Globals::wOrvaneBrowser;
    }
    VolumeBrowserList& Tree() { return *B().VolumeBrowserList1(); }
    fw::Listbox& Files() { return *B().lstOFiles(); }

    // Opens the tree rows along names below the card and returns the last one's index; an
    // entry made after the tree was read is found after reading the card again.
    int TreeRow(const QStringList& names)
    {
        int row = FindRow(names);
        if (row == -2) {
            B().RefreshDisplay();
            row = FindRow(names);
        }
        return row;
    }
    int FindRow(const QStringList& names)
    {
        VolumeBrowserList& tree = Tree();
        int row = 0;
        for (const QString& name : names) {
            if (!tree.Expanded(row))
                tree.SetExpanded(row, true);
            const int depth = tree.RowDepth(row) + 1;
            int found = -1;
            for (int r = row + 1; r < tree.ListCount() && tree.RowDepth(r) >= depth; ++r)
                if (tree.RowDepth(r) == depth && tree.Cell(r, 0) == name) {
                    found = r;
                    break;
                }
            if (found < 0)
                return -2;
            row = found;
        }
        return row;
    }
    // A press on a tree row as the user makes it: the row selected, then the folder-click step.
    void ClickTree(int row)
    {
        OrvaneBrowserWindow& b = B();
        b.VolumeBrowserList1_GotFocus();
        Tree().SetListIndex(row);
        const QRect r = Tree().CellRect(row, 0);
        b.VolumeBrowserList1_MouseDown(r.left() + 30, r.center().y());
        b.Timer3()->SetMode(fw::Timer::ModeOff);
        b.Timer3_Action();
    }
    void ClickFolder(const QStringList& names) { ClickTree(TreeRow(names)); }
    // Selects file-list rows by name (the others deselected); the file list has the focus.
    void SelectFiles(const QStringList& names)
    {
        B().lstOFiles_GotFocus();
        for (int r = 0; r < Files().ListCount(); ++r)
            Files().SetSelected(r, names.contains(Files().Cell(r, 0)));
    }
    QStringList FileNames()
    {
        QStringList out;
        for (int r = 0; r < Files().ListCount(); ++r)
            out << Files().Cell(r, 0);
        return out;
    }
    QStringList Entries(const QString& rel)
    {
        QStringList e = QDir(C(rel)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        return e;
    }
    // The chooser answers with this card folder and records its captions.
    void ChooseFolder(const QString& rel)
    {
        OrvaneBrowserDialog::Shared().SetScript([this, rel](const QString& caption) {
            chooserCaptions << caption;
            return rel.isNull() ? QString() : C(rel);
        });
    }
    static bool WaitJobsEnded() { return testsupport::waitUntil([] { return Globals::t.isEmpty(); }, 20000); }
    // The notices shown (message boxes with OK alone).
    static QStringList Messages()
    {
        QStringList out;
        for (const fw::DialogRecord& r : fw::DialogScript::Records())
            if (r.kind == QLatin1String("MsgBox") && r.buttons.size() <= 1)
                out << r.text;   // the notices, not the questions
        return out;
    }

    QString card;
    QStringList chooserCaptions;
};

} // namespace browsertest
