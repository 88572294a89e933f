// Windows: the control registry, the Open order, the window's record, closing and locks.
#include "framework_ui/Controls.h"
#include "framework_core/Dialogs.h"
#include "support/PropertyRecords.h"

#include <QApplication>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace fw;

// Plain controls are keyed by name, array members by name and index together, so the two kinds of
// lookup must not find each other's controls. An index of 0 already makes an array member: cnvNew
// has just one element and still can't be found by its name alone.
TEST(Window, RegistryFindsPlainControlsByNameAndArrayMembersByIndexOnly)
{
    Window w;
    auto* plain = w.Add<Label>(rec({{"Name", "lblOne"}, {"Left", 5}}));
    auto* only = w.Add<Label>(rec({{"Name", "cnvNew"}, {"Index", 0}}));
    auto* a1 = w.Add<TextField>(rec({{"Name", "txtORL"}, {"Index", 1}}));
    auto* a0 = w.Add<TextField>(rec({{"Name", "txtORL"}, {"Index", 0}}));

    EXPECT_EQ(plain->Index(), NoIndex);
    // The marker for no index is the smallest 32-bit int, which keeps 0 free as a real array
    // index.
    EXPECT_EQ(plain->Index(), -2147483648);
    EXPECT_EQ(w.ControlByName("lblOne"), plain);
    EXPECT_EQ(w.ControlByName("LBLONE"), plain);          // names ignore case
    EXPECT_EQ(w.FindControl("lblOne", -1), plain);
    EXPECT_EQ(w.ControlByName("cnvNew"), nullptr);        // an array member is no plain control
    EXPECT_EQ(w.ControlByNameIndex("cnvNew", 0), only);
    EXPECT_EQ(w.FindControl("txtORL", 1), a1);
    EXPECT_EQ(w.FindControl("txtORL", 0), a0);
    EXPECT_EQ(w.FindControl("txtORL", 2), nullptr);
    // Index 1 was added before index 0, so the expected order shows that members are sorted by
    // index and not by creation.
    EXPECT_EQ(w.ArrayMembers("txtORL"), (QList<Control*>{a0, a1}));
    EXPECT_EQ(w.Find<TextField>("txtORL", 1), a1);
    // Find tells two failures apart: a control of another type throws the cast exception, a name
    // without a control throws the nil exception.
    EXPECT_THROW(w.Find<TextField>("lblOne"), IllegalCastException);
    EXPECT_THROW(w.Find<Label>("nothing"), NilObjectException);
}

TEST(Window, ControlsOpenInCreationOrderBeforeTheWindow)
{
    Window w;
    QStringList order;
    auto* a = w.Add<Label>(rec({{"Name", "a"}}));
    auto* b = w.Add<TextField>(rec({{"Name", "b"}}));
    auto* c = w.Add<PushButton>(rec({{"Name", "c"}}));
    // The three pointers have different types, so each is cast to Control* to give the braced list
    // one element type. The handler captures k by value, because the loop variable is gone by the
    // time Show runs the handlers.
    for (Control* k : {static_cast<Control*>(a), static_cast<Control*>(b), static_cast<Control*>(c)})
        k->OnOpen = [&order, k] { order << k->Name(); };
    w.OnOpen = [&] { order << "window"; };
    DialogScript::Begin();
    w.Show();
    w.Show();   // Open runs once
    DialogScript::End();
    EXPECT_EQ(order, (QStringList{"a", "b", "c", "window"}));
}

TEST(Window, RecordGivesContentSizeLimitsTitleAndBackground)
{
    Window w;
    // ApplyRecord hands back the keys it doesn't know. The list must be empty, so keys without an
    // assertion of their own, such as Placement or MacProcID, still have to be recognised.
    const QStringList unknown = w.ApplyRecord(rec({
        {"Placement", 0}, {"Width", 1024}, {"Height", 667}, {"MinWidth", 1024}, {"MinHeight", 667},
        {"MaxWidth", 1920}, {"MaxHeight", 1248}, {"Frame", 0}, {"Composite", true},
        {"HasBackColor", true}, {"BackColor", 0xF0F5F7},
        {"Title", "Orvane Basic Session Editor - New Session"}, {"Visible", true},
        {"Resizeable", false}, {"MaximizeButton", false}, {"MinimizeButton", true},
        {"FullScreenButton", false}, {"MacProcID", 0}}));
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(",").toStdString();
    EXPECT_EQ(w.Width(), 1024);
    EXPECT_EQ(w.Height(), 667);
    EXPECT_EQ(w.MinWidth(), 1024);
    EXPECT_EQ(w.MaxHeight(), 1248);
    EXPECT_FALSE(w.Resizeable());
    EXPECT_FALSE(w.MaximizeButton());
    EXPECT_TRUE(w.MinimizeButton());
    EXPECT_EQ(w.Title(), "Orvane Basic Session Editor - New Session");
    // 0xF0F5F7 is read as red F0, green F5 and blue F7.
    EXPECT_EQ(w.BackColor(), QColor(0xF0, 0xF5, 0xF7));
    EXPECT_EQ(w.Content()->palette().color(QPalette::Window), QColor(0xF0, 0xF5, 0xF7));
    // The property alone is not enough: switching the maximize button off must also reach the Qt
    // window flags.
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    // A menu bar does not eat into the content area.
    auto bar = std::make_shared<MenuItem>("MenuBar1");
    bar->Append("FileMenu", "File")->Append("FileQuit", "Quit", "Ctrl+Q");
    w.SetMenuBar(bar);
    EXPECT_EQ(w.Height(), 667);
    EXPECT_EQ(w.Content()->size(), QSize(1024, 667));
}

TEST(Window, ControlRectanglesAreWindowCoordinatesEvenOutsideTheWindowOrParent)
{
    Window w;
    w.SetSize(300, 200);
    auto* grp = w.Add<Label>(rec({{"Name", "grp"}, {"Left", 50}, {"Top", 40}, {"Width", 100}, {"Height", 80}}));
    auto* inner = w.Add<Label>(rec({{"Name", "inner"}, {"InitialParent", "grp"}, {"Left", 140},
                                    {"Top", 100}, {"Width", 60}, {"Height", 30}}));
    auto* off = w.Add<Label>(rec({{"Name", "off"}, {"Left", -10}, {"Top", -8}, {"Width", 400}, {"Height", 20}}));
    EXPECT_EQ(inner->Parent(), grp);
    // Qt gives a geometry relative to the parent widget. With grp at 50,40, a widget nested inside
    // it would report 90,60, so 140,100 shows that the rectangle is kept in window coordinates.
    EXPECT_EQ(inner->Widget()->geometry(), QRect(140, 100, 60, 30));
    EXPECT_EQ(off->Widget()->geometry(), QRect(-10, -8, 400, 20));
    EXPECT_EQ(off->Left(), -10);
    // Moving the parent moves what lies inside it.
    grp->SetLeft(60);
    // The parent went from 50 to 60, so the child follows by the same 10, from 140 to 150.
    EXPECT_EQ(inner->Left(), 150);
    // Hiding or disabling the parent hides or disables its children.
    grp->SetVisible(false);
    // IsShown takes the parent into account, while Visible is the control's own setting. That
    // setting must survive, or the child would stay hidden once the parent is shown again.
    EXPECT_FALSE(inner->IsShown());
    EXPECT_TRUE(inner->Visible());
    grp->SetVisible(true);
    grp->SetEnabled(false);
    EXPECT_FALSE(inner->Widget()->isEnabled());
    // A parent must be registered before its children. An unknown InitialParent throws instead of
    // falling back to the window.
    EXPECT_THROW(w.Add<Label>(rec({{"Name", "orphan"}, {"InitialParent", "missing"}})), NilObjectException);
}

TEST(Window, CancelCloseKeepsTheWindowOpenAndCloseRunsOnce)
{
    Window w;
    int closes = 0;
    bool keep = true;
    // Returning true vetoes the close. The flag is captured by reference, so the test can lift the
    // veto later without a new handler.
    w.OnCancelClose = [&](bool) { return keep; };
    w.OnClose = [&] { ++closes; };
    DialogScript::Begin();
    w.Show();
    EXPECT_FALSE(w.Close());
    EXPECT_FALSE(w.IsClosed());
    EXPECT_EQ(closes, 0);
    keep = false;
    EXPECT_TRUE(w.Close());
    // Closing a closed window still answers true, but must not raise OnClose a second time.
    EXPECT_TRUE(w.Close());
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(w.isVisible());
    DialogScript::End();
}

TEST(Window, ShowModalIsAnsweredByTheScriptAndNeverBlocks)
{
    Window w;
    w.SetTitle("Scale");
    bool answered = false;
    DialogScript::Begin();
    // The answer has to be queued before ShowModal, which runs it with the window as its argument
    // before returning. Closing the window inside the callback is what ends the modal state here.
    DialogScript::PushModal([&](QObject* win) {
        answered = win == &w;
        static_cast<Window*>(win)->Close();
    });
    w.ShowModal();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(w.IsClosed());
    // This is an ASSERT because last() on an empty list is not allowed.
    ASSERT_FALSE(DialogScript::Records().isEmpty());
    EXPECT_EQ(DialogScript::Records().last().kind, "Modal");
    DialogScript::End();
}

// One row of the lock table: the flags for left, top, right and bottom, then the rectangle
// expected after the window grows by 50 in width and 40 in height.
struct LockCase { bool l, t, r, b; QRect expected; };
class WindowLocks : public ::testing::TestWithParam<LockCase> {};

TEST_P(WindowLocks, LockedEdgesKeepTheirDistanceOnResize)
{
    const LockCase c = GetParam();
    Window w;
    w.SetSize(400, 300);
    // At 400 x 300 the label ends at 110,70, so its distance is 290 to the right edge and 230 to
    // the bottom. Those are the distances that the right and bottom locks must keep.
    auto* k = w.Add<Label>(rec({{"Name", "k"}, {"Left", 10}, {"Top", 20}, {"Width", 100}, {"Height", 50},
                               {"LockLeft", c.l}, {"LockTop", c.t}, {"LockRight", c.r}, {"LockBottom", c.b}}));
    DialogScript::Begin();
    w.RaiseOpen();
    int resized = 0;
    // The counter is attached after RaiseOpen, so a resize raised while opening would not be
    // counted. Changing width and height in one SetSize must give a single event.
    w.OnResized = [&] { ++resized; };
    w.SetSize(450, 340);
    DialogScript::End();
    EXPECT_EQ(QRect(k->Left(), k->Top(), k->Width(), k->Height()), c.expected);
    EXPECT_EQ(resized, 1);
}

// Locked right and bottom without left and top, the label moves: 10 + 50 = 60 and 20 + 40 = 60.
// Locked on opposite edges it stretches: 100 + 50 = 150 wide, 50 + 40 = 90 high. With neither left
// nor right locked it keeps its left position and width, as the last row shows.
INSTANTIATE_TEST_SUITE_P(Cases, WindowLocks, ::testing::Values(
    LockCase{true, true, false, false, QRect(10, 20, 100, 50)},
    LockCase{false, false, true, true, QRect(60, 60, 100, 50)},
    LockCase{true, true, true, false, QRect(10, 20, 150, 50)},
    LockCase{true, true, true, true, QRect(10, 20, 150, 90)},
    LockCase{false, true, false, true, QRect(10, 20, 100, 90)}));

TEST(Window, FileDropsOfAcceptedTypesReachDropObject)
{
    Window w;
    // A type may be given as a bare extension or as a pattern, and the match ignores case: "orl"
    // takes a.ORL.
    w.AcceptFileDrop("orl");
    w.AcceptFileDrop("*.orn");
    EXPECT_TRUE(w.AcceptsFile("/tmp/a.ORL"));
    EXPECT_TRUE(w.AcceptsFile("/tmp/b.orn"));
    EXPECT_FALSE(w.AcceptsFile("/tmp/c.txt"));
    EXPECT_TRUE(w.acceptDrops());
}

TEST(Window, CreateThenApplyLetsABuilderSetTheTextSizeBeforeTheRecord)
{
    Window w;
    // Create registers the control under the name and index given here. The Name in the record
    // applied later must not rename it, and a record without a text size must leave the 11 in
    // place.
    auto* l = w.Create<Label>("lblNav", 0);
    l->SetTextSize(11);
    w.ApplyControlRecord(l, rec({{"Name", "ignored"}, {"Text", "Open"}, {"Left", 3}}));
    EXPECT_EQ(w.ControlByNameIndex("lblNav", 0), l);
    EXPECT_EQ(l->TextSize(), 11);
    EXPECT_EQ(l->Widget()->font().pixelSize(), 11);
    EXPECT_EQ(l->Text(), "Open");
    auto* plain = w.Create<Label>("lblPlain");
    // Zero means that no text size was set.
    EXPECT_EQ(plain->TextSize(), 0);
    EXPECT_EQ(w.ControlByName("lblPlain"), plain);
}

TEST(Window, DroppedFilesOfAcceptedTypesReachDropObjectOthersAreRefused)
{
    Window w;
    w.AcceptFileDrop("orl");
    QStringList got;
    w.OnDropObject = [&](const DragItem& d) { got = d.Files; };
    QMimeData md;
    md.setUrls({QUrl::fromLocalFile("/tmp/s.orl"), QUrl::fromLocalFile("/tmp/t.txt")});
    // The drag event is built by hand and sent directly, so its answer can be read right after
    // sendEvent. It keeps a pointer to the mime data, which therefore has to outlive it.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(w.Drop(&md));
    // One acceptable file is enough for the drag to be accepted, but the handler receives just the
    // files that match: the .txt is dropped from the list.
    EXPECT_EQ(got, QStringList{"/tmp/s.orl"});
    // Cleared so that the first drop's file can't be mistaken for a result of the refused one.
    got.clear();
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile("/tmp/t.txt")});
    QDragEnterEvent enter2(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter2);
    EXPECT_FALSE(enter2.isAccepted());
    EXPECT_FALSE(w.Drop(&other));
    EXPECT_TRUE(got.isEmpty());
}

TEST(Window, ReturnAndEscapePressTheDefaultAndCancelButtons)
{
    Window w;
    auto* ok = w.Add<PushButton>(rec({{"Name", "btnOK"}, {"Default", true}}));
    auto* cancel = w.Add<PushButton>(rec({{"Name", "btnCancel"}, {"Cancel", true}}));
    auto* field = w.Add<TextField>(rec({{"Name", "txt"}}));
    QStringList log;
    ok->OnAction = [&] { log << "ok"; };
    cancel->OnAction = [&] { log << "cancel"; };
    // The keys go to the text field and not to the buttons, so the window has to route them to the
    // default and cancel buttons.
    QTest::keyClick(field->Widget(), Qt::Key_Return);
    QTest::keyClick(field->Widget(), Qt::Key_Escape);
    // A disabled default button must not fire, so the second Return adds nothing and the log stays
    // at two entries.
    ok->SetEnabled(false);
    QTest::keyClick(field->Widget(), Qt::Key_Return);
    EXPECT_EQ(log, (QStringList{"ok", "cancel"}));
}

TEST(Window, IndexMinusOneMeansNoArrayEverywhere)
{
    Window w;
    auto* l = new Label;
    l->SetName("lblX");
    // -1 is a second way to say "no array" besides NoIndex. The control must land among the plain
    // ones, where lookups with and without the -1 both find it.
    l->SetIndex(-1);
    w.AddControl(l);
    EXPECT_FALSE(l->IsArrayMember());
    EXPECT_EQ(w.FindControl("lblX", -1), l);
    EXPECT_EQ(w.FindControl("lblX"), l);
}
