// The Wizard page and the sound preview on the real main window, used as a user does: the
// page shown from the View menu, fields typed into, the page's buttons and Preview clicked.
// What the user meets is read back: the status strip, the messages, the fields, the session
// and the saved preset.
#include "codecs/WizardPreset.h"
#include "framework_base/Xml.h"
#include "framework_core/Dialogs.h"
#include "framework_ui/Buttons.h"
#include "framework_ui/TextControls.h"
#include "mainwindow/form/SessionWindow.h"
#include "model/Session.h"
#include "support/TestSupport.h"
#include "AppWindowFixture.h"
#include "support/UserInput.h"
#include "support/MessageTexts.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

class WizardPage : public AppWindowTest {
protected:
    void TearDown() override
    {
        LeaveWindow();
        AppWindowTest::TearDown();
    }

    bool Choose(const QStringList& path) { return userinput::Choose(*w, path); }
    void Click(fw::Control* c)
    {
        ASSERT_TRUE(c && c->Widget());
        ASSERT_TRUE(c->Widget()->isVisible()) << c->Name().toStdString();
        const QPoint at = c->Widget()->rect().center();
        QTest::mouseMove(c->Widget(), at);
        QTest::mouseClick(c->Widget(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    // Clicks into the field, selects its text as a double-click does, and types the keys.
    void Type(fw::TextField* f, const QString& keys)
    {
        Click(f);
        ASSERT_TRUE(f->HasFocus()) << f->Name().toStdString();
        f->LineEdit()->selectAll();
        for (QChar k : keys)
            QTest::keyClick(f->LineEdit(), k.toLatin1());
        QApplication::processEvents();
    }
    QString Status() const { return w->lblTooltip()->Text(); }
    QStringList Messages() const { return testsupport::MessageTexts(); }
    // The wizard's inputs as the "Meditation" session type fills them, over ten minutes.
    void FillInputs()
    {
        ASSERT_TRUE(Choose({"View", "Wizard"}));
        ASSERT_EQ(w->TabPanel1()->Value(), 1);
        Type(w->txtWzSessLen(), QStringLiteral("10"));
        w->mnuWzSessType()->SetListIndex(2);
        ASSERT_FALSE(w->txtWzSndFreqLo()->Text().isEmpty());
        ASSERT_FALSE(w->txtWzSndFreqHi()->Text().isEmpty());
        w->chkWarnOverwrite()->SetValue(false);
    }
};

} // namespace

// The page's segment estimate speaks only of lengths that are set.
TEST_F(WizardPage, TheEstimateNeedsALengthToSpeakOf)
{
    ASSERT_TRUE(w->txtWzSessLen()->Text().isEmpty());
    ASSERT_TRUE(w->txtWzSegLen()->Text().isEmpty());
    ASSERT_TRUE(Choose({"View", "Wizard"}));
    ASSERT_EQ(w->TabPanel1()->Value(), 1);
    EXPECT_EQ(Status(), QString()) << "both length fields are empty";

    Type(w->txtWzSessLen(), QStringLiteral("10"));
    ASSERT_TRUE(Choose({"View", "Home"}));
    ASSERT_TRUE(Choose({"View", "Wizard"}));
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Current time settings will produce "))) << Status().toStdString();
}

// The primary sound field takes its 40 Hz floor when it is left, or when a command reads it: a
// button that acts while the field keeps the focus (a click on it does not take the focus)
// raises the value first and reads the floor, with the range filled around it.
TEST_F(WizardPage, TheButtonsReadThePrimarySoundFloorTypedJustBefore)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* button : {"bvlWzGen", "bvlWzAppend", "btnSaveWzPreset"}) {
        SCOPED_TRACE(button);
        FillInputs();
        if (QLatin1String(button) == QLatin1String("bvlWzAppend")) {
            Click(w->bvlWzGen());   // Append builds on a generated session
            ASSERT_TRUE(w->bvlWzAppend()->Enabled());
            ASSERT_TRUE(Choose({"View", "Wizard"}));
        }
        Type(w->txtWzSndFreq(), QStringLiteral("1"));
        EXPECT_EQ(w->txtWzSndFreq()->Text(), QStringLiteral("1")) << "typing goes on";
        const int before = Globals::sess ? Globals::sess->numSegs() : 0;

        fw::DialogScript::ClearRecords();
        const QString preset = dir.filePath(QStringLiteral("floor.orp"));
        if (QLatin1String(button) == QLatin1String("btnSaveWzPreset"))
            fw::DialogScript::PushPath(preset);
        Click(w->ControlByName(QString::fromLatin1(button)));
        if (QLatin1String(button) == QLatin1String("btnSaveWzPreset")) {   // Generate shows the grid
            EXPECT_TRUE(w->txtWzSndFreq()->HasFocus()) << "the click left the focus in the field";
        }
        EXPECT_EQ(Messages(), QStringList());
        EXPECT_EQ(w->txtWzSndFreq()->Text(), QStringLiteral("40"));
        EXPECT_LE(w->txtWzSndFreqLo()->Text().toDouble(), 40);
        EXPECT_GE(w->txtWzSndFreqHi()->Text().toDouble(), 40);

        if (QLatin1String(button) != QLatin1String("btnSaveWzPreset")) {
            ASSERT_TRUE(Globals::sess);
            EXPECT_GT(Globals::sess->numSegs(), std::max(2, before));
            EXPECT_EQ(w->TabPanel1()->Value(), 3) << "the wizard shows the grid";
        } else {
            QFile f(preset);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const Reading<WizardPreset> read = wizardpreset::Read(fw::XmlDocument(QString::fromUtf8(f.readAll())));
            ASSERT_TRUE(read.ok());
            EXPECT_EQ(read.value().primarySound, QStringLiteral("40"));
        }
    }
}

// A sound configuration that makes the sound library's start-up abort costs the preview only:
// the program says there is no device and goes on with the session it holds. The preview is
// run in a child test process, so that on a failure the abort ends the child, not this run.
TEST_F(WizardPage, PreviewOnABrokenSoundConfigurationSaysNoDeviceAndGoesOn)
{
    QTemporaryDir alsa;
    ASSERT_TRUE(alsa.isValid());
    const QString conf = alsa.filePath(QStringLiteral("asound.conf"));
    {
        QFile empty(conf);
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    const QByteArray oldConf = qgetenv("ALSA_CONFIG_PATH");
    qputenv("ALSA_CONFIG_PATH", conf.toUtf8());

    // A changed session of three segments, the first current.
    auto s = std::make_shared<Session>(true);
    s->segs.clear();
    for (int i = 1; i <= 3; ++i) {
        SegmentPtr seg = s->MakeSegment(false);
        seg->SetSegmentTime(i == 1 ? 0 : 20);
        seg->SetFrequency(4 * i);
        s->segs.push_back(seg);
    }
    s->SetNumSegs(3);
    s->NumberSegments();
    s->isDefault = false;
    s->SetCurSegNum(1);
    Globals::sess = s;
    Globals::Changed = true;
    w->btnPreview()->SetEnabled(true);

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Click(w->btnPreview());
            const bool ended = testsupport::waitUntil(
                [&] { return !w->ASPreviewThread()->IsRunning() && w->btnPreview()->Enabled(); }, 30000);
            const QStringList m = Messages();
            const bool said = m.size() == 1
                && m.first().startsWith(QStringLiteral("No audio output device is available for the preview."));
            const bool kept = Globals::sess == s && Globals::Changed && s->numSegs() == 3;
            std::fprintf(stderr, "ended %d said %d kept %d: %s\n", ended, said, kept,
                         qPrintable(m.join(QStringLiteral(" | "))));
            std::fflush(stderr);
            _exit(ended && said && kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "ended 1 said 1 kept 1");

    oldConf.isEmpty() ? qunsetenv("ALSA_CONFIG_PATH") : qputenv("ALSA_CONFIG_PATH", oldConf);
}
