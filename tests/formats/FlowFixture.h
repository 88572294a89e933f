/*
 * Puts each test into a known starting state: temporary folders on disk, cleared globals and an
 * emptied dialog script. A test then queues dialog answers, runs the code under test, and checks
 * the recorded dialog texts, the current session and the window. The globals and the dialog script
 * outlive a fixture object, so SetUp has to reset them before each test.
 */
#pragma once
// A headless main window, a current session, and temporary "computer" and "card" folders.
#include "FormatsTestUtil.h"

#include "support/FakeSessionWindow.h"
#include "browser/OrvaneBrowserDialog.h"
#include "codecs/OrlFormat.h"
#include "globals/Globals.h"
#include "model/Session.h"
#include "framework_core/Dialogs.h"
#include "framework_base/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FlowTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body.
        ASSERT_TRUE(tmp.isValid());
        computer = tmp.filePath("computer");
        card = tmp.filePath("Orvane SD");
        QDir(computer).removeRecursively();
        QDir(card).removeRecursively();
        QDir().mkpath(computer);
        QDir().mkpath(card + "/3 ORL");
        QDir().mkpath(card + "/ORVANE");
        Write(card + "/ORVANE/OrvaneSD.id", "OrvaneSD.id");
        Globals::Changed = false;
        Globals::oVolume = fw::FolderItem();
        Globals::orlOnCard = fw::FolderItem();
        Globals::LastDirectory = fw::FolderItem();
        Globals::lstParamsChkd.clear();
        win.title = "Orvane Basic Session Editor - New Session";
        Globals::sess = std::make_shared<Session>(true);
        fw::DialogScript::Reset();
        OrvaneBrowserDialog::Shared().SetScript(nullptr);
    }
    void TearDown() override
    {
        OrvaneBrowserDialog::Shared().SetScript(nullptr);
        Globals::oVolume = fw::FolderItem();
        Globals::orlOnCard = fw::FolderItem();
        Globals::LastDirectory = fw::FolderItem();
        Globals::Changed = false;
    }

    // Only the global changes; the card's folders are on disk from SetUp on, so a test starts
    // unmounted.
    void Mount() { Globals::oVolume = fw::FolderItem(card); }
    void Unmount() { Globals::oVolume = fw::FolderItem(); }

    // A failed open ends this helper, not the calling test, which goes on with the failure
    // recorded.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An unreadable file and an empty one both give an empty array.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // An image of segments of the given times at the given frequency.
    static QByteArray Image(std::initializer_list<double> times, double hz = 10)
    {
        QList<SegValues> segs;
        double total = 0;
        for (double t : times) {
            SegValues v;
            // The first time given is ignored: {5, 30, 60} gives segments of 0, 30 and 60 and a
            // total of 90.
            v.SegmentTime = segs.isEmpty() ? 0 : t;
            v.Frequency = hz;
            total += v.SegmentTime;
            segs << v;
        }
        return orl::Encode(segs, total);
    }

    static QStringList Texts(const QString& kind = QString())
    {
        QStringList t;
        for (const auto& r : fw::DialogScript::Records())
            if (kind.isEmpty() || r.kind == kind) t << r.text;
        return t;
    }
    static QList<double> TimesOf(const Session& s)
    {
        QList<double> t;
        for (const auto& seg : s.segs) t << seg->SegmentTime();
        return t;
    }
    static QList<double> FreqsOf(const Session& s)
    {
        QList<double> t;
        for (const auto& seg : s.segs) t << seg->Frequency();
        return t;
    }

    QTemporaryDir tmp;
    QString computer, card;
    FakeSessionWindow win;
    // Declared after win, so it is destroyed first, while the window it refers to still exists.
    FakeSessionWindow::Scope scope{win};
};
