// The tables that one handler serves, through the real window: every hover row by the
// control's own enter and leave events, every pitch multiple by its button's action.
#include "EditorFixture.h"

#include "mainwindow/form/FormTables.h"
#include "mainwindow/form/HandlerTables.h"
#include "mainwindow/form/HoverTexts.h"
#include "framework_ui/Listbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace {

// Fixture that turns a row of the hover table into the live controls it describes, sends them
// enter and leave events, and works out the pointer to expect.
class HoverTable : public EditorTest {
protected:
    // The members of a row's control: the row's own member, or every member the form creates.
    QList<fw::Control*> Members(const hover::Row& row)
    {
        QList<fw::Control*> found;
        // Goes through the form's own table, so a row with kAnyIndex gathers the whole control
        // set. The form and the framework have separate constants for "no index", hence the
        // translation. Controls that aren't found are left out, and a row left with none fails the
        // caller's assertion.
        for (const auto& f : form::AllRows()) {
            if (QLatin1String(f.name) != QLatin1String(row.control))
                continue;
            if (row.index != hover::kAnyIndex && f.index != row.index)
                continue;
            if (fw::Control* c = w().FindControl(f.name, f.index == form::NoIndex ? fw::NoIndex : f.index))
                found << c;
        }
        return found;
    }
    static void Send(fw::Control* c, QEvent::Type type)
    {
        QEvent e(type);
        // sendEvent delivers at once, so the effects can be checked as soon as Send returns and
        // the event may live on the stack.
        QCoreApplication::sendEvent(c->Widget(), &e);
    }
    static fw::Cursor Expected(hover::Pointer p, fw::Cursor before)
    {
        switch (p) {
        // Keep is the one case that depends on the pointer set beforehand.
        case hover::Pointer::Keep: return before;
        case hover::Pointer::Standard: return fw::Cursor::Standard;
        case hover::Pointer::Finger: return fw::Cursor::Finger;
        case hover::Pointer::IBeam: return fw::Cursor::IBeam;
        case hover::Pointer::ResizeLeftRight: return fw::Cursor::ResizeLeftRight;
        }
        return before;
    }
};

} // namespace

TEST_F(HoverTable, EveryRowWritesItsTextAndSetsItsPointerThroughTheControlsEvents)
{
    QStringList written;
    navigation::SetHelpWriter([&](const QString& t) { written << t; });
    fw::Listbox* grid = w().lstParams();
    int hovered = 0;
    for (const hover::Row& row : hover::Rows()) {
        const QList<fw::Control*> members = Members(row);
        ASSERT_FALSE(members.isEmpty()) << row.control;
        for (fw::Control* c : members) {
            SCOPED_TRACE(QStringLiteral("%1(%2)").arg(row.control).arg(c->Index()).toStdString());
            ++hovered;
            const QString text = hover::HelpText(row, c->Index());
            // Rows whose source is None or ValueField may have empty help; the others must supply
            // text.
            EXPECT_TRUE(row.source == hover::Source::None || row.source == hover::Source::ValueField
                        || !text.isEmpty());
            // A pointer no row sets, so that a kept pointer shows.
            c->SetMouseCursor(fw::Cursor::Cross);
            // Starts at 1 before entering and at 0 before leaving, the opposite of what a
            // singleGridSelection row sets. Such a row has to change it both times, and other rows
            // have to leave it alone.
            grid->SetSelectionType(1);
            written.clear();
            Send(c, QEvent::Enter);
            EXPECT_EQ(c->MouseCursor(), Expected(row.enter, fw::Cursor::Cross));
            // Text is written exactly once, or not at all when it is empty.
            EXPECT_EQ(written, text.isEmpty() ? QStringList() : QStringList{text});
            EXPECT_EQ(grid->SelectionType(), row.singleGridSelection ? 0 : 1);

            c->SetMouseCursor(fw::Cursor::Cross);
            grid->SetSelectionType(0);
            written.clear();
            Send(c, QEvent::Leave);
            EXPECT_EQ(c->MouseCursor(), row.exit == hover::Exit::Standard ? fw::Cursor::Standard : fw::Cursor::Cross);
            EXPECT_EQ(grid->SelectionType(), row.singleGridSelection ? 1 : 0);
            EXPECT_TRUE(written.isEmpty());
        }
    }
    navigation::SetHelpWriter({});
    // A row may cover several members and has at least one, so the count can't be below the number
    // of rows.
    EXPECT_GE(hovered, int(hover::Rows().size()));
}

TEST_F(HoverTable, EachControlHasOneRowPerMember)
{
    for (const hover::Row& a : hover::Rows())
        for (const hover::Row& b : hover::Rows())
            if (&a != &b && QLatin1String(a.control) == QLatin1String(b.control)) {
                // Two rows for one control must name different members, so a kAnyIndex row has to
                // be its control's sole row. Both orders of a pair are visited, so testing a
                // covers b too.
                EXPECT_NE(a.index, hover::kAnyIndex) << a.control;
                EXPECT_NE(a.index, b.index) << a.control;
            }
}

TEST_F(HoverTable, EveryPitchMultipleSetsItsCaptionsFactorThroughItsAction)
{
    ASSERT_EQ(handlers::PitchMultiples().size(), 5u);
    for (const auto& row : handlers::PitchMultiples()) {
        SCOPED_TRACE(row.control);
        UseDistinct();
        auto* button = dynamic_cast<fw::BevelButton*>(w().FindControl(row.control));
        // The cast gives null for a missing control and for one of another type; either stops the
        // test here.
        ASSERT_TRUE(button);
        // The caption names the factor ("8x").
        EXPECT_EQ(button->Caption(), QString::number(row.factor) + QStringLiteral("x"));
        // Read before the action, so the expected pitch rests on the frequency the button started
        // from.
        const double frequency = Globals::sess->seg(2)->Frequency();
        button->OnAction();
        // The product is capped at 655: 20 Hz at 8x gives 160, while 100 Hz at 8x would be 800 and
        // gives 655. Both sides get the same value.
        const double pitch = std::min(frequency * row.factor, 655.0);
        EXPECT_NEAR(Globals::sess->seg(2)->PitchLeft(), pitch, 1e-9);
        EXPECT_NEAR(Globals::sess->seg(2)->PitchRight(), pitch, 1e-9);
    }
}
