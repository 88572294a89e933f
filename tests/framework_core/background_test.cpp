// Work run in the background: its result reaches the main thread's event loop, and is dropped
// when the object it was for has gone meanwhile.
#include "framework_core/Background.h"
#include "support/TestSupport.h"

#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

TEST(Background, TheResultIsAppliedOnTheMainThreadOrDroppedWithItsObject)
{
    std::atomic<bool> release{false};
    auto waitForRelease = [&] {
        while (!release)
            QThread::msleep(5);
    };
    // Applied on the main thread, after the call has returned.
    QObject kept;
    QThread* appliedOn = nullptr;
    int result = 0;
    fw::InBackground<int>(&kept, [&] { waitForRelease(); return 42; }, [&](int v) {
        result = v;
        appliedOn = QThread::currentThread();
    });
    // Dropped: its object goes while the work runs.
    auto gone = std::make_unique<QObject>();
    bool goneApplied = false;
    fw::InBackground<int>(gone.get(), [&] { waitForRelease(); return 1; }, [&](int) { goneApplied = true; });
    EXPECT_EQ(fw::BackgroundWorkPending(), 2);
    gone.reset();
    EXPECT_EQ(fw::BackgroundWorkPending(), 1);
    EXPECT_EQ(result, 0);
    release = true;
    ASSERT_TRUE(testsupport::waitUntil([] { return fw::BackgroundWorkPending() == 0; }, 30000));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(appliedOn, QThread::currentThread());
    EXPECT_FALSE(goneApplied);

    // A program: its result, also when it is missing.
    fw::RunResult ran{-1, {}};
    fw::RunProgramInBackground(&kept, QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo hi; exit 3")},
                               20000, [&](const fw::RunResult& r) { ran = r; });
    fw::RunResult missing{-1, {}};
    fw::RunProgramInBackground(&kept, QStringLiteral("no-such-program-here"), {}, 20000,
                               [&](const fw::RunResult& r) { missing = r; });
    ASSERT_TRUE(testsupport::waitUntil([] { return fw::BackgroundWorkPending() == 0; }, 30000));
    EXPECT_EQ(ran.code, 3);
    EXPECT_EQ(ran.output, QStringLiteral("hi\n"));
    EXPECT_EQ(missing.code, fw::Shell::NotStarted);
}
