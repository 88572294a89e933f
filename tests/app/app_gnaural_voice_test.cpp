// File > Import > GNaural Session with a schedule of several voices: the voice dialog, driven
// with the mouse and the keys, imports the highlighted voice on OK and nothing on Cancel,
// Escape or the close box.
#include "AppWindowFixture.h"

#include "formats/GNauralDialog.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/Listbox.h"
#include "support/UserInput.h"

#include <QCloseEvent>
#include <functional>

namespace {

class GnauralVoice : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        // Three voices, told apart by their beat: 4, 7 and 10 Hz.
        QByteArray xml = "<?xml version=\"1.0\"?>\n<schedule><title>t</title>";
        for (const char* v : {"4", "7", "10"})
            xml += QByteArray("<voice><description>") + v + "hz</description><type>0</type><entries>"
                   "<entry parent=\"0\" duration=\"90\" volume_left=\"0.5\" volume_right=\"0.5\" "
                   "beatfreq=\"" + v + "\" basefreq=\"200\" state=\"0\"/></entries></voice>";
        xml += "</schedule>";
        schedule = dir.filePath(QStringLiteral("voices.gnaural"));
        QFile f(schedule);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
    }
    void TearDown() override
    {
        LeaveWindow();
        AppWindowTest::TearDown();
    }

    // File > Import > GNaural Session on the schedule, the voice dialog answered by `act` on
    // the shown dialog. False when no dialog came.
    bool Import(const std::function<void(GNauralDialog&)>& act)
    {
        bool seen = false;
        fw::DialogScript::ClearRecords();
        fw::DialogScript::PushPath(schedule);
        fw::DialogScript::PushModal([&](QObject* window) {
            auto* d = qobject_cast<GNauralDialog*>(window);
            if (!d)
                return;
            seen = true;
            if (!userinput::Activate(d))
                return;
            act(*d);
        });
        EXPECT_TRUE(userinput::Choose(*w, {QStringLiteral("File"), QStringLiteral("Import"),
                                           QStringLiteral("GNaural Session")}));
        return seen;
    }

    static void ClickRow(GNauralDialog& d, int row)
    {
        fw::Listbox* list = d.gVoiceList();
        QTest::mouseClick(list->Widget(), Qt::LeftButton, Qt::NoModifier, list->CellRect(row, 0).center());
    }
    static void KeyTo(QWidget* to, Qt::Key key)
    {
        QTest::keyClick(to, key);
        QApplication::processEvents();
    }

    QStringList Asked() const
    {
        QStringList kinds;
        for (const fw::DialogRecord& r : fw::DialogScript::Records())
            if (r.kind == QLatin1String("MsgBox") || r.kind == QLatin1String("MessageDialog"))
                kinds << r.text;
        return kinds;
    }
    // The session's beats after its front copy.
    static QList<double> Beats()
    {
        QList<double> f;
        for (int i = 1; i < int(Globals::sess->segs.size()); ++i)
            f << Globals::sess->segs[size_t(i)]->Frequency();
        return f;
    }

    QString schedule;
};

} // namespace

TEST_F(GnauralVoice, CancelEscapeAndTheCloseBoxImportNothingWhateverRowIsHighlighted)
{
    // The session has a change of its own, so an import would ask "Save Changes?" first.
    Globals::handleChanged();
    const auto before = Globals::sess;
    const QString title = w->Title();
    struct Case {
        const char* name;
        std::function<void(GNauralDialog&)> close;
    };
    const QList<Case> cases = {
        {"Cancel clicked", [](GNauralDialog& d) { userinput::Click(d.btnGCancel()); }},
        {"Escape", [](GNauralDialog& d) { KeyTo(d.gVoiceList()->Widget(), Qt::Key_Escape); }},
        {"close box", [](GNauralDialog& d) { d.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool closed = false;
        ASSERT_TRUE(Import([&](GNauralDialog& d) {
            ClickRow(d, 0);
            ASSERT_EQ(d.gVoiceList()->ListIndex(), 0);
            c.close(d);
            closed = d.IsClosed();
        }));
        EXPECT_TRUE(closed);
        EXPECT_EQ(Asked(), QStringList());
        EXPECT_EQ(Globals::sess, before);
        EXPECT_EQ(w->Title(), title);
        EXPECT_TRUE(Globals::Changed);
    }
}

TEST_F(GnauralVoice, OkImportsTheRowHighlightedByTheMouseOrByTheKeys)
{
    // No row yet: refused, and the dialog stays open for a choice.
    bool stayed = false;
    ASSERT_TRUE(Import([&](GNauralDialog& d) {
        userinput::Click(d.btnGOK());
        stayed = !d.IsClosed();
        userinput::Click(d.btnGCancel());
    }));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Asked(), QStringList({QStringLiteral("You must select a voice to import.")}));

    // A click on the second row, then the arrow key down to the third: the third is imported.
    Globals::removeChanged();
    ASSERT_TRUE(Import([&](GNauralDialog& d) {
        ClickRow(d, 1);
        KeyTo(d.gVoiceList()->Widget(), Qt::Key_Down);
        ASSERT_EQ(d.gVoiceList()->ListIndex(), 2);
        userinput::Click(d.btnGOK());
    }));
    EXPECT_EQ(Asked(), QStringList());
    EXPECT_EQ(Beats(), QList<double>({10}));
    EXPECT_EQ(Globals::sess->SessName(), QStringLiteral("voices"));

    // The keys alone: the list takes the focus, Down highlights a row, Return is OK.
    Globals::removeChanged();
    ASSERT_TRUE(Import([&](GNauralDialog& d) {
        d.gVoiceList()->SetFocus();
        KeyTo(d.gVoiceList()->Widget(), Qt::Key_Down);
        KeyTo(d.gVoiceList()->Widget(), Qt::Key_Down);
        ASSERT_GE(d.gVoiceList()->ListIndex(), 0);
        KeyTo(d.gVoiceList()->Widget(), Qt::Key_Return);
    }));
    EXPECT_EQ(Asked(), QStringList());
    ASSERT_EQ(Beats().size(), 1);
    EXPECT_NE(Beats().front(), 10);
}
