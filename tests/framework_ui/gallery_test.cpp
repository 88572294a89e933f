// A window with every control kind of the layer, rendered to an image: each control must have
// put something of its own on it. Runs on the offscreen platform and, once, under Xvfb.
#include "framework_core/Dialogs.h"
#include "framework_ui/Controls.h"
#include "framework_ui/Graphics.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace fw;

namespace {
// Fills one window with the expected control kinds, renders it to an image and samples pixels to
// show that the visible controls painted. buildGallery() gives the controls fixed rectangles, and
// the test reads those back to find where to look. What counts as painted depends on the kind: a
// flat fill must differ from the background, the line must be black at a known point, and the
// others, page panels aside, must show at least two colours. The second test starts this same
// program again under an X server, limited to the first test, and judges it by its output and exit
// code.
PropertyRecord at(const char* name, int l, int t, int w, int h,
                  std::initializer_list<QPair<QString, QVariant>> more = {})
{
    PropertyRecord r{{"Name", name}, {"Left", l}, {"Top", t}, {"Width", w}, {"Height", h}};
    for (const auto& kv : more)
        r.append(kv);
    return r;
}

// Containers are added before the controls that name them in InitialParent. Those children still
// use window coordinates: lblOnPage at (20, 175) lies inside TabPanel1, which starts at (10, 140).
// The bottom right corner stays empty for the background check.
void buildGallery(Window& w)
{
    w.ApplyRecord({{"Width", 640}, {"Height", 480}, {"HasBackColor", true}, {"BackColor", 0xF0F5F7},
                   {"Title", "Gallery"}});
    w.Add<Label>(at("lblTitle", 10, 10, 120, 20, {{"Text", "Segment Tools"}, {"Bold", true}}));
    w.Add<TextField>(at("txtValue", 140, 10, 80, 22, {{"Text", "10.00"}, {"Alignment", 2}}));
    w.Add<TextArea>(at("txtaNotes", 230, 10, 150, 60, {{"Text", "Line one\nLine two"}}));
    w.Add<PushButton>(at("btnOK", 390, 10, 80, 24, {{"Caption", "OK"}, {"Default", true}}));
    w.Add<BevelButton>(at("bvlHome", 480, 10, 90, 26, {{"Caption", "Home"}, {"HasBackColor", true},
                                                        {"BackColor", 0x3366CC}, {"TextColor", 0xFFFFFF}}));
    w.Add<CheckBox>(at("chkLoop", 10, 40, 120, 22, {{"Caption", "Loop"}, {"Value", true}}));
    w.Add<RadioButton>(at("rdA", 10, 70, 100, 22, {{"Caption", "0"}, {"Value", true}}));
    w.Add<RadioButton>(at("rdB", 110, 70, 100, 22, {{"Caption", "180"}}));
    w.Add<Slider>(at("sldSeg", 10, 100, 200, 24, {{"Maximum", 10}, {"Value", 4}}));
    auto* pop = w.Add<PopupMenu>(at("pupNote", 220, 100, 100, 24, {{"InitialValue", "C\nD\nE"}}));
    pop->SetListIndex(1);
    auto* combo = w.Add<ComboBox>(at("cmbTime", 330, 100, 100, 24, {{"InitialValue", "1\n5"}}));
    // Not one of the listed values 1 and 5: the box holds free text.
    combo->SetText("15 sec");
    w.Add<TabPanel>(at("TabPanel1", 10, 140, 300, 120, {{"Panels", "Home\tGrid"}}));
    // Pages count from 1, so this label is on the "Home" page, the one shown at the start.
    w.Add<Label>(at("lblOnPage", 20, 175, 120, 20, {{"InitialParent", "TabPanel1"}, {"TabPanelIndex", 1},
                                                   {"Text", "On the Home page"}}));
    w.Add<PagePanel>(at("PagePanel1", 320, 140, 100, 40, {{"PanelCount", 2}}));
    // Covers (370, 160), the point sampled later to prove that the page panel shows its first
    // page.
    w.Add<Rectangle>(at("rectOnPage", 325, 145, 90, 30, {{"InitialParent", "PagePanel1"}, {"TabPanelIndex", 1},
                                                         {"FillColor", 0xFFCC00}}));
    auto* seg = w.Add<SegmentedControl>(at("SegmentedControl1", 430, 140, 160, 24));
    seg->AddItem("Song", true);
    seg->AddItem("Playlist");
    w.Add<UpDownArrows>(at("UpDownArrows1", 600, 140, 13, 24));
    w.Add<ProgressBar>(at("ProgressBar1", 430, 175, 160, 16, {{"Maximum", 300}, {"Value", 150}}));
    w.Add<ProgressWheel>(at("ProgressWheel1", 600, 175, 16, 16));
    w.Add<GroupBox>(at("GroupBox1", 320, 200, 150, 60, {{"Caption", "Light"}}));
    w.Add<CheckBox>(at("chkInGroup", 330, 225, 120, 22, {{"InitialParent", "GroupBox1"}, {"Caption", "Sync"}}));
    w.Add<ScrollBar>(at("ScrollBarX", 480, 200, 140, 16, {{"Maximum", 100}, {"Value", 30}}));
    w.Add<ScrollBar>(at("ScrollBarY", 620, 220, 16, 100, {{"Maximum", 100}}));
    w.Add<ContainerControl>(at("Container1", 480, 225, 120, 40, {{"HasBackColor", true}, {"BackColor", 0x88CC88}}));
    auto* line = w.Add<Line>({{"Name", "Line1"}});
    // The line is placed by its end points instead of a rectangle. It runs level at y 270 from x
    // 10 to 300, so the sampled point (150, 270) is on it.
    line->SetPoints(10, 270, 300, 270);
    line->SetBorderWidth(2);
    w.Add<Rectangle>(at("Rectangle3", 10, 280, 120, 40, {{"FillColor", 0xF6FCFF}, {"BorderWidth", 1}}));
    auto* html = w.Add<HTMLViewer>(at("HTMLViewer1", 140, 280, 200, 80));
    html->LoadPage("<h3>Help</h3><p>Local page</p>");
    auto* cnv = w.Add<Canvas>(at("cnvStatus", 350, 280, 120, 40));
    // The fill and the white text together give the two colours the test asks of a canvas.
    cnv->OnPaint = [](Graphics& g, const QList<QRect>&) {
        g.ForeColor = QColor(0x20, 0x40, 0x80);
        g.FillRect(0, 0, g.Width(), g.Height());
        g.ForeColor = QColor(255, 255, 255);
        g.DrawString("Ready", 6, 20);
    };
    auto* lst = w.Add<Listbox>(at("lstParams", 10, 330, 330, 140));
    lst->SetColumnCount(3);
    lst->SetHasHeading(true);
    // Column -1 with a tab-separated string sets the three headings in one call.
    lst->SetHeading(-1, "Seg\tTime\tFreq");
    lst->AddRow(QStringList{"1", "00:00:30.0", "10.00"});
    lst->AddRow(QStringList{"2", "00:01:00.0", "12.00"});
}

// Distinct colours in a control's rectangle on the rendered window.
int distinctColours(const QImage& img, const QRect& r)
{
    QSet<QRgb> seen;
    // Keeps pixel() inside the image. A rectangle wholly outside gives an empty area and a count
    // of 0, which fails the test as it should.
    const QRect c = r.intersected(img.rect());
    // QRect's bottom() and right() are the last row and column inside it, hence the inclusive
    // comparison.
    for (int y = c.top(); y <= c.bottom(); ++y)
        for (int x = c.left(); x <= c.right(); ++x)
            seen.insert(img.pixel(x, y));
    return int(seen.size());
}
} // namespace

TEST(Gallery, EveryControlKindPaintsIntoTheWindowImage)
{
    DialogScript::Begin();
    Window w;
    buildGallery(w);
    w.Show();
    QImage img(w.Width(), w.Height(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, whose stray values could pass for painted colours.
    img.fill(Qt::black);
    w.Content()->render(&img);
    // The platform name in the file name keeps the offscreen and the X server pictures from
    // overwriting each other.
    const QString out = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
        .filePath(QStringLiteral("orvane_gallery_%1.png").arg(QGuiApplication::platformName()));
    img.save(out);

    EXPECT_EQ(img.pixelColor(635, 475), QColor(0xF0, 0xF5, 0xF7));   // the window's background
    QSet<QString> kinds;
    for (Control* c : w.Controls()) {
        // Noted before the visibility check, so a hidden control still counts as present.
        kinds.insert(c->ClassName());
        // The pixels in a hidden control's rectangle belong to whatever is shown there instead.
        if (!c->IsShown())
            continue;
        const QRect r(c->Left(), c->Top(), c->Width(), c->Height());
        const int colours = distinctColours(img, r);
        // A flat fill may have a single colour, so counting colours would prove nothing. The
        // centre is compared with the background: Container1 is sampled at (539, 244).
        if (c->ClassName() == "Rectangle" || c->ClassName() == "ContainerControl") {
            // Flat fills: the fill colour must be there.
            EXPECT_NE(img.pixelColor(r.center()), QColor(0xF0, 0xF5, 0xF7)) << c->Name().toStdString();
        } else if (c->ClassName() == "Line") {
            EXPECT_EQ(img.pixelColor(150, 270), QColor(0, 0, 0)) << "line";
        } else if (c->ClassName() == "PagePanel") {
            // A page panel has no look of its own; its page's rectangle shows.
        } else {
            // Bare background alone gives one colour, so a second one has to come from the
            // control.
            EXPECT_GE(colours, 2) << c->Name().toStdString() << " (" << c->ClassName().toStdString()
                                  << ") painted nothing; image in " << out.toStdString();
        }
    }
    const QStringList expected{"Label", "TextField", "TextArea", "PushButton", "BevelButton", "CheckBox",
                               "RadioButton", "Slider", "PopupMenu", "ComboBox", "TabPanel", "PagePanel",
                               "SegmentedControl", "UpDownArrows", "ProgressBar", "ProgressWheel",
                               "GroupBox", "ScrollBar", "ContainerControl", "Line", "Rectangle",
                               "HTMLViewer", "Canvas", "Listbox"};
    // The loop above checks just the controls it finds; this catches a kind that was never added.
    for (const QString& k : expected)
        EXPECT_TRUE(kinds.contains(k)) << k.toStdString();
    // The page panel shows its first page's rectangle, the tab panel its first page's label.
    EXPECT_EQ(img.pixelColor(370, 160), QColor(0xFF, 0xCC, 0x00));
    EXPECT_TRUE(w.FindControl("lblOnPage")->IsShown());
    w.Close();
    DialogScript::End();
}

TEST(Gallery, RendersUnderXvfbToo)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "this is the run under the X server";
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    QProcess p;
    // Starts from the current environment so that paths and library settings carry over; the
    // platform is replaced even if it was already set.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(env);
    // Plugin and display errors go to standard error, and the checks below search one combined
    // output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // With -a, xvfb-run picks a free display number, so parallel runs do not collide. The filter
    // leaves this test out, so the child does not start a further process.
    p.start(xvfbRun, {QStringLiteral("-a"), QCoreApplication::applicationFilePath(),
                      QStringLiteral("--gtest_filter=Gallery.EveryControlKindPaintsIntoTheWindowImage")});
    ASSERT_TRUE(p.waitForStarted(10000));
    // The limit is given because waitForFinished() otherwise gives up after 30 seconds.
    if (!p.waitForFinished(90000)) {
        p.kill();
        // Waits for the killed process to end before the QProcess is destroyed.
        p.waitForFinished();
        FAIL() << "the run under Xvfb did not finish";
    }
    const QString output = QString::fromLocal8Bit(p.readAll());
    // Checked before the exit code, because a machine without a working X server should skip the
    // test, not fail it.
    if (output.contains("Xvfb failed to start") || output.contains("could not connect to display")
        || output.contains("Could not load the Qt platform plugin \"xcb\""))
        GTEST_SKIP() << "no usable X server here: " << output.left(300).toStdString();
    EXPECT_EQ(p.exitCode(), 0) << output.toStdString();
    // An exit code of 0 is not enough: a filter that matches nothing, or a skipped test, also ends
    // with 0.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
