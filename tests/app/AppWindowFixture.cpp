// The main window fixture's bodies (AppWindowFixture.h), compiled once for every test file
// that uses them.
#include "AppWindowFixture.h"

void AppWindowTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_DATA_HOME", QDir(dir.path()).filePath(QStringLiteral("data")).toUtf8());
    EasyPrefs::SetPrefFolder(QDir(dir.path()).filePath(QStringLiteral("config")));
    EasyPrefs::Reset();
    App::Instance().EarlyStartup();
    fw::DialogScript::Begin();
    fw::Keyboard::Reset();
    Globals::Changed = false;
    Globals::lstParamsChkd.clear();
    lifecycle::SetMainWindowOpening(true);
    lifecycle::SetQuitOnMainWindowClose(false);
    w = std::make_unique<SessionWindow>();
    QWidget* top = w.get();
    top->show();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    // The window's start-up timer fits the grid to its page, empties the undo history and
    // rebuilds the grid's rows a second after the window opened; a user meets the window
    // after that. Its work is done here and now, so that it never comes in the middle of a
    // test on a slow machine (where a rebuilt grid takes the selection a click left).
    fw::Timer* init = w->wndInitTimer();
    ASSERT_NE(init, nullptr);
    init->SetPeriod(0);
    ASSERT_TRUE(testsupport::waitUntil([init] { return init->Mode() == fw::Timer::ModeOff; }, 30000));
}

void AppWindowTest::TearDown()
{
    fw::Keyboard::Reset();
    fw::MenuScript::Clear();
    // A focused field's lost-focus handler must not run while the window is taken apart.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    w.reset();
    lifecycle::SetMainWindowOpening(false);
    lifecycle::SetQuitOnMainWindowClose(true);
    fw::DialogScript::End();
    Globals::sess.reset();
    Globals::Changed = false;
    EasyPrefs::Reset();
    EasyPrefs::SetPrefFolder(QString());
}

void AppWindowTest::Key(Qt::Key key, Qt::KeyboardModifiers mods)
{
    QWindow* win = w->windowHandle();
    ASSERT_TRUE(win);
    QTest::keyPress(win, key, mods);
    QTest::keyRelease(win, key, mods);
    QApplication::processEvents();
}

void AppWindowTest::Press(int key, Qt::KeyboardModifiers mods)
{
    QWidget* to = QApplication::focusWidget();
    if (!to)
        to = QApplication::activeWindow();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, Qt::Key(key), mods);
    QApplication::processEvents();
}

void AppWindowTest::CloseOtherWindows()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* win = qobject_cast<fw::Window*>(top); win && win != w.get() && win->isVisible())
            win->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString AppWindowTest::WriteSessionFile(const char* name, const QList<SegValues>& segs)
{
    double total = 0;
    for (const SegValues& v : segs)
        total += v.SegmentTime;
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(orl::Encode(segs, total));
    return path;
}

QString AppWindowTest::WriteSessionFile(const char* name, const QList<double>& lengths)
{
    QList<SegValues> segs;
    for (int i = 0; i < lengths.size(); ++i) {
        SegValues v;
        v.SegmentTime = lengths[i];
        v.Frequency = 5 + i;
        segs << v;
    }
    return WriteSessionFile(name, segs);
}

void AppWindowTest::LeaveWindow()
{
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QTest::mouseMove(w.get(), QPoint(-50, -50));
    QCursor::setPos(QPoint(-1000, -1000));
    w->hide();
    QApplication::processEvents();
}
