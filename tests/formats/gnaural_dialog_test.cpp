// The voice dialog of the Gnaural import.
#include "FlowFixture.h"
#include "formats/SessionFiles.h"

#include "formats/GNauralDialog.h"
#include "framework_ui/Listbox.h"
#include "framework_ui/TextControls.h"

TEST_F(FlowTest, VoiceDialogReturnsTheHighlightedRowOnOkAndNoneOnCancel)
{
    // The handler has to be queued before ChooseVoice, which runs it on the open dialog. An ASSERT
    // inside it leaves only the lambda, not the test.
    fw::DialogScript::PushModal([](QObject* w) {
        auto* d = qobject_cast<GNauralDialog*>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(Globals::wGnauralVoiceList, d);
        d->btnGOK_Action();   // before any row is highlighted: refused, stays open
        d->gVoiceList()->SetListIndex(2);
        d->btnGOK_Action();
    });
    EXPECT_EQ(GNauralDialog::ChooseVoice({"a", "b", "c"}), 2);
    // The single message comes from the first OK; the second, with row 2 highlighted, adds none.
    EXPECT_EQ(Texts("MsgBox"), QStringList({"You must select a voice to import."}));
    EXPECT_EQ(Globals::wGnauralVoiceList, nullptr);
    EXPECT_FALSE(Globals::wndList.contains(nullptr));

    fw::DialogScript::PushModal([](QObject* w) {
        auto* d = qobject_cast<GNauralDialog*>(w);
        // A row is highlighted before Cancel to show that the result is -1 because of the button,
        // not for want of a selection.
        d->gVoiceList()->SetListIndex(1);
        d->btnGCancel_Action();
    });
    EXPECT_EQ(GNauralDialog::ChooseVoice({"a", "b"}), -1);
}

TEST_F(FlowTest, ScheduleWithTwoVoicesImportsTheChosenOne)
{
    const QString path = computer + "/10_ISO_BIN.gnaural";
    ASSERT_TRUE(QFile::copy(FormatsFixture("10_ISO_BIN.gnaural"), path));
    fw::DialogScript::PushPath(path);
    // Filled inside the handler and checked after the import, since the dialog is only reachable
    // while it is open.
    QString label;
    QStringList rows;
    fw::DialogScript::PushModal([&](QObject* w) {
        auto* d = qobject_cast<GNauralDialog*>(w);
        label = d->lblGVoiceDialog()->Text();
        for (int i = 0; i < d->gVoiceList()->ListCount(); ++i) rows << d->gVoiceList()->Cell(i, 0);
        // Picks the second voice, so the import has to follow the index the dialog returns.
        d->gVoiceList()->SetListIndex(1);
        d->btnGOK_Action();
    });
    sessionfiles::ImportGnaural(*Globals::sess);
    EXPECT_EQ(label, "There are 2 audio voices in the selected schedule. Choose which one to import.");
    EXPECT_EQ(rows, QStringList({"Voice 0", "Voice 1"}));
    EXPECT_TRUE(Texts("MsgBox").isEmpty()) << Texts("MsgBox").join("|").toStdString();
    EXPECT_GE(Globals::sess->segs.size(), 4u);
    EXPECT_TRUE(Globals::Changed);
}
