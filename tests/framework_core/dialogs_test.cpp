/*
 * Message boxes, file dialogs and modal windows are answered by DialogScript instead of a person,
 * and each call leaves a record of what was asked and answered. Answers are pushed beforehand and
 * taken in order within their kind; when none is left, the call gives the answer that changes
 * nothing. Records, answers and the exception hook belong to the whole process, so counts and
 * indexes are right only from a cleared start. The event guard tests use the same records to see
 * what the default hook shows. Dialogs whose properties are tested are built but not shown.
 */
#include "framework_core/Dialogs.h"
#include "framework_core/EventGuard.h"
#include "framework_core/FileDialogPlace.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

using namespace fw;

TEST(DialogSeam, UnscriptedDialogsTakeTheAnswerThatChangesNothing)
{
    // If the script were not in charge, the calls below could open real dialogs and wait for a
    // person.
    ASSERT_TRUE(DialogScript::Active());
    // Cancel is taken where it is offered, otherwise No or Abort, and a lone OK is simply pressed.
    // An icon is added into the same number as the buttons and must not change the answer.
    const struct { int buttons; int expected; const char* caption; } cases[] = {
        {MB_OK, MR_OK, "OK"},
        {MB_OKCancel, MR_Cancel, "Cancel"},
        {MB_YesNoCancel + MB_IconQuestion, MR_Cancel, "Cancel"},
        {MB_YesNo, MR_No, "No"},
        {MB_RetryCancel, MR_Cancel, "Cancel"},
        {MB_AbortRetryIgnore, MR_Abort, "Abort"},
    };
    for (const auto& c : cases) {
        // Clearing in each round keeps the current box at index 0 and the count at one.
        DialogScript::ClearRecords();
        EXPECT_EQ(MsgBox("Save Changes?", c.buttons, "Title"), c.expected) << c.buttons;
        ASSERT_EQ(DialogScript::Records().size(), 1);
        EXPECT_EQ(DialogScript::Records()[0].kind, "MsgBox");
        EXPECT_EQ(DialogScript::Records()[0].text, "Save Changes?");
        EXPECT_EQ(DialogScript::Records()[0].detail, "Title");
        EXPECT_EQ(DialogScript::Records()[0].answer, c.caption);
    }
    // The record of the last row is still there, because clearing happens only at the start of a
    // round. The buttons are listed in the order they are shown in, not by their captions.
    EXPECT_EQ(DialogScript::Records()[0].buttons, (QStringList{"Abort", "Retry", "Ignore"}));

    MessageDialog withCancel;
    withCancel.Message = "Copy session to Orvane card?";
    withCancel.ActionCaption = "Save";
    withCancel.AlternateCaption = "Browse";
    withCancel.CancelCaption = "Cancel";
    EXPECT_EQ(withCancel.ShowModal(), MessageDialog::Cancel);
    MessageDialog okOnly;
    okOnly.Message = "Done";
    // No cancel caption is set here, so the action button is the only answer left; its caption is
    // recorded as "OK" although the test set none.
    EXPECT_EQ(okOnly.ShowModal(), MessageDialog::Action);

    // An empty path is how a file dialog says that it was cancelled.
    EXPECT_EQ(GetOpenFile({"Browse for a Orvane Session", "/tmp", {}, {}, {}, {}}), "");
    EXPECT_EQ(GetSaveFile({"Save", {}, "a.orl", {}, {}, {}}), "");
    EXPECT_EQ(SelectFolder({"Pick", {}, {}, {}, {}, {}}), "");
    QObject window;
    // The call returns true and leaves a record even though no handler was pushed for it.
    EXPECT_TRUE(ScriptModal(&window, "Scale"));
    const auto& r = DialogScript::Records();
    // The last round of the loop left one record; two message dialogs, three file dialogs and one
    // modal window make it 1 + 2 + 3 + 1 = 7.
    ASSERT_EQ(r.size(), 7);
    EXPECT_EQ(r[1].kind, "MessageDialog");
    EXPECT_EQ(r[1].answer, "Cancel");
    EXPECT_EQ(r[1].buttons, (QStringList{"Save", "Browse", "Cancel"}));
    EXPECT_EQ(r[2].answer, "OK");
    EXPECT_EQ(r[3].kind, "Open");
    EXPECT_EQ(r[3].text, "Browse for a Orvane Session");
    EXPECT_EQ(r[4].kind, "Save");
    EXPECT_EQ(r[4].detail, "a.orl");
    EXPECT_EQ(r[5].kind, "Folder");
    EXPECT_EQ(r[6].kind, "Modal");
    EXPECT_EQ(r[6].text, "Scale");
}

TEST(DialogSeam, ScriptedAnswersAreTakenInOrderPerKind)
{
    DialogScript::PushMsgBoxResult(MR_Yes);
    DialogScript::PushMsgBoxResult(MR_No);
    DialogScript::PushDialogButton(MessageDialog::Alternate);
    DialogScript::PushPath("/tmp/a b.orl");
    QObject* seen = nullptr;
    // The handler is given the window itself, so a test can act on it before the call returns.
    DialogScript::PushModal([&](QObject* w) { seen = w; w->setObjectName("answered"); });
    // Two box results, one button, one path and one handler: the count runs over all kinds
    // together.
    EXPECT_EQ(DialogScript::PendingAnswers(), 5);

    MessageDialog d;
    d.Message = "Copy?";
    d.ActionCaption = "Save";
    d.AlternateCaption = "Browse";
    d.CancelCaption = "Cancel";
    EXPECT_EQ(d.ShowModal(), MessageDialog::Alternate);   // a box between does not take MsgBox answers
    EXPECT_EQ(MsgBox("First?", MB_YesNo), MR_Yes);
    EXPECT_EQ(MsgBox("Second?", MB_YesNo), MR_No);
    EXPECT_EQ(MsgBox("Third?", MB_YesNo), MR_No);          // queue empty: the default
    EXPECT_EQ(GetSaveFile({}), "/tmp/a b.orl");
    QObject w;
    EXPECT_TRUE(ScriptModal(&w, "Modal"));
    EXPECT_EQ(seen, &w);
    EXPECT_EQ(w.objectName(), "answered");
    EXPECT_EQ(DialogScript::PendingAnswers(), 0);
    // Records stand in the order of asking, not of pushing: the message dialog came first, and its
    // alternate button has the caption "Browse".
    EXPECT_EQ(DialogScript::Records()[0].answer, "Browse");
    EXPECT_EQ(DialogScript::LastText(), "Modal");
}

// A file dialog's prompt and accept caption: in the record a test reads, and on the dialog that
// is shown when nothing is scripted.
TEST(DialogSeam, FileDialogsCarryTheirPromptAndCaption)
{
    FileDialogOptions o;
    o.title = "Audio Browser";
    o.prompt = "Choose a folder containing audio files.";
    o.acceptCaption = "Select";
    DialogScript::PushPath("/tmp/music");
    EXPECT_EQ(SelectFolder(o), "/tmp/music");
    ASSERT_EQ(DialogScript::Records().size(), 1);
    const DialogRecord r = DialogScript::Records()[0];
    EXPECT_EQ(r.kind, "Folder");
    EXPECT_EQ(r.text, "Audio Browser");
    EXPECT_EQ(r.prompt, "Choose a folder containing audio files.");
    EXPECT_EQ(r.buttons, QStringList{"Select"});

    // The caller owns the dialog that is returned, so it is held in a unique_ptr.
    const std::unique_ptr<QFileDialog> shown(MakeFileDialog("Folder", o));
    EXPECT_EQ(shown->windowTitle(), "Audio Browser");
    EXPECT_EQ(shown->labelText(QFileDialog::Accept), "Select");
    // QFileDialog has no field for a prompt, so the text takes the place of the label beside the
    // folder box.
    EXPECT_EQ(shown->labelText(QFileDialog::LookIn), "Choose a folder containing audio files.");
    EXPECT_EQ(shown->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(shown->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_TRUE(shown->testOption(QFileDialog::DontUseNativeDialog));   // so the prompt is seen

    // Without either, the system's own dialog with its own caption; the other kinds keep theirs.
    FileDialogOptions plainOptions;
    plainOptions.title = "Pick";
    plainOptions.filters = {"Session files (*.orl)"};
    plainOptions.suggestedName = "a.orl";
    const std::unique_ptr<QFileDialog> plain(MakeFileDialog("Folder", plainOptions));
    EXPECT_FALSE(plain->testOption(QFileDialog::DontUseNativeDialog));
    const std::unique_ptr<QFileDialog> save(MakeFileDialog("Save", plainOptions));
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->nameFilters(), QStringList{"Session files (*.orl)"});
    const std::unique_ptr<QFileDialog> many(MakeFileDialog("OpenMany", plainOptions));
    EXPECT_EQ(many->fileMode(), QFileDialog::ExistingFiles);
    // The temporary unique_ptr lives to the end of the full expression, so the dialog is deleted
    // only after its mode has been read.
    EXPECT_EQ(std::unique_ptr<QFileDialog>(MakeFileDialog("Open", plainOptions))->fileMode(), QFileDialog::ExistingFile);
    DialogScript::ClearRecords();
    // Only the record matters here: fields that were not set stay empty in it and are not filled
    // with Qt's own captions.
    SelectFolder(plainOptions);
    ASSERT_EQ(DialogScript::Records().size(), 1);
    EXPECT_TRUE(DialogScript::Records()[0].buttons.isEmpty());
    EXPECT_TRUE(DialogScript::Records()[0].prompt.isEmpty());
}

TEST(DialogSeam, AFileDialogAskedForAPlaceOpensThereOnItsScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    FileDialogOptions o;
    o.title = "Select Orvane Compatible Files";
    DialogScript::ClearRecords();
    GetOpenFilesAt(o, 50, 50);
    SelectFolderAt(o, 50, 60);
    GetOpenFile(o);
    ASSERT_EQ(DialogScript::Records().size(), 3);
    EXPECT_EQ(DialogScript::Records()[0].kind, "OpenMany");
    EXPECT_EQ(DialogScript::Records()[1].kind, "Folder");
    // A dialog asked for without a place is listed too, as (-1, -1), so the places stay in step
    // with the records.
    EXPECT_EQ(DialogScript::FileDialogPlaces(), (QList<QPoint>{{50, 50}, {50, 60}, {-1, -1}}));

    const std::unique_ptr<QFileDialog> placed(MakeFileDialogAt("OpenMany", o, 50, 50));
    // The place is counted from the corner of the usable area, which need not be (0, 0), for
    // instance when a panel lies at the top or left.
    EXPECT_EQ(placed->pos(), area.topLeft() + QPoint(50, 50));
    EXPECT_EQ(placed->fileMode(), QFileDialog::ExistingFiles);
    // Far past the screen's edge it stays wholly on the screen.
    const std::unique_ptr<QFileDialog> far(MakeFileDialogAt("Folder", o, 100000, 100000));
    // A dialog may want to be larger than the screen and could then fit nowhere, so its size is
    // first cut to that of the area.
    EXPECT_TRUE(area.contains(QRect(far->pos(), far->sizeHint().boundedTo(area.size()))));
    // Without a place the platform places it.
    const std::unique_ptr<QFileDialog> free(MakeFileDialog("Open", o));
    // Qt sets WA_Moved once a position has been given, so its absence shows that none was forced.
    EXPECT_FALSE(free->testAttribute(Qt::WA_Moved));
    DialogScript::ClearRecords();
    EXPECT_TRUE(DialogScript::FileDialogPlaces().isEmpty());
}

TEST(DialogSeam, EachTestStartsClean)
{
    // The previous tests left records; the test main clears them before each test.
    EXPECT_TRUE(DialogScript::Records().isEmpty());
    // An answer left over would be taken by the next dialog of its kind, in a test that knows
    // nothing of it.
    EXPECT_EQ(DialogScript::PendingAnswers(), 0);
    EXPECT_EQ(DialogScript::LastText(), "");
}

TEST(EventGuard, CatchesEveryKindAndHandsItToTheHook)
{
    QStringList seen;
    // The hook refers to the local list seen, so it must not stay set after this test.
    SetUnhandledExceptionHook([&](const QString& type, const QString& msg, const QString& stack) {
        seen << type + "|" + msg;
        if (type == "OutOfBoundsException") {
            EXPECT_FALSE(stack.isEmpty());
        }
    });
    // Guarded returns false when something was thrown and true when the call ran through. A thrown
    // int has neither type name nor message to offer, so it arrives as UnknownException with
    // nothing behind the bar.
    EXPECT_FALSE(Guarded([] { throw OutOfBoundsException("index 5"); }));
    EXPECT_FALSE(Guarded([] { throw std::runtime_error("plain"); }));
    EXPECT_FALSE(Guarded([] { throw 42; }));
    EXPECT_TRUE(Guarded([] {}));
    EXPECT_EQ(seen, (QStringList{"OutOfBoundsException|index 5", "std::runtime_error|plain",
                                 "UnknownException|"}));
    // A hook that throws itself must not escape either.
    SetUnhandledExceptionHook([](const QString&, const QString&, const QString&) { throw 1; });
    EXPECT_FALSE(Guarded([] { throw NilObjectException(); }));
    // An empty function brings back the default hook; otherwise the throwing one would stay in
    // force for later tests.
    SetUnhandledExceptionHook({});
}

TEST(EventGuard, DefaultHookShowsTypeAndMessageThroughTheSeam)
{
    SetUnhandledExceptionHook({});
    Guarded([] { throw IOException("disk full"); });
    ASSERT_EQ(DialogScript::Records().size(), 1);
    // The default hook joins type and message with a colon, and its message box is recorded like
    // any other.
    EXPECT_TRUE(DialogScript::Records()[0].text.contains("IOException: disk full"));
    ReportCurrentException();  // outside a catch: nothing to report, no crash
    EXPECT_EQ(DialogScript::Records().size(), 1);
}

TEST(DialogSeam, SeveralFilesAtOnce)
{
    // Both paths form one answer and come back from a single call, so the next call finds nothing
    // and returns an empty list.
    DialogScript::PushPaths({"/tmp/a.mp3", "/tmp/b c.mp3"});
    EXPECT_EQ(GetOpenFiles({"Add Files", {}, {}, {}, {}, {}}), (QStringList{"/tmp/a.mp3", "/tmp/b c.mp3"}));
    EXPECT_EQ(GetOpenFiles({"Add Files", {}, {}, {}, {}, {}}), QStringList());   // unscripted: cancelled
    ASSERT_EQ(DialogScript::Records().size(), 2);
    EXPECT_EQ(DialogScript::Records()[0].kind, "OpenMany");
}
