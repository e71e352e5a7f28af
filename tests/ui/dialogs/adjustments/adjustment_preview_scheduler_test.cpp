/*
 * Checks that a burst of changes becomes one delayed callback, that an immediate request replaces
 * the waiting one, and that a waiting request dies with its dialog. The tests record what the
 * callback receives and run the event loop with QTest::qWait, because a delayed delivery needs a
 * running loop.
 */
#include "ui/dialogs/adjustments/adjustment_preview_scheduler.h"

#include "tests/support/qt_test_application.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace velmor::ui;

struct SchedulerDelivery {
    bool enabled;
    int value;
    qint64 at_ms;
};

TEST(AdjustmentPreviewScheduler, CoalescesABurstIntoOneCallAfterTheLastChange)
{
    velmor::test::test_application();
    QDialog dialog;
    QElapsedTimer clock;
    clock.start();
    std::vector<SchedulerDelivery> calls;
    AdjustmentPreviewScheduler<int> scheduler(&dialog, [&](AdjustmentPreviewRequest<int> const& request) {
        calls.push_back({request.preview_enabled, request.settings, clock.elapsed()});
    });
    qint64 last_change = 0;
    for (int i = 1; i <= 10; ++i) {
        // Read before schedule(), so the gap measured below can come out longer than the real
        // delay but not shorter.
        last_change = clock.elapsed();
        scheduler.schedule({true, i});
        QTest::qWait(10);
    }
    // The ten waits add up to about 100 ms, well over the 33 ms checked below, so a call here
    // would mean that a new change does not restart the wait.
    EXPECT_TRUE(calls.empty());
    QTest::qWait(120);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value, 10);
    EXPECT_GE(calls[0].at_ms - last_change, 33);
    EXPECT_FALSE(scheduler.has_pending);
}

TEST(AdjustmentPreviewScheduler, ImmediateRequestReplacesThePendingOne)
{
    velmor::test::test_application();
    QDialog dialog;
    std::vector<AdjustmentPreviewRequest<int>> calls;
    AdjustmentPreviewScheduler<int> scheduler(
        &dialog, [&](AdjustmentPreviewRequest<int> const& request) { calls.push_back(request); });
    scheduler.schedule({true, 1});
    QTest::qWait(5);
    scheduler.emit_now({false, 2});
    // No event loop has run since emit_now(), so the callback must have been called synchronously.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FALSE(calls[0].preview_enabled);
    EXPECT_EQ(calls[0].settings, 2);
    QTest::qWait(80);
    EXPECT_EQ(calls.size(), 1u);
}

TEST(AdjustmentPreviewScheduler, ClosingTheDialogDropsAPendingRequest)
{
    velmor::test::test_application();
    int calls = 0;
    auto dialog = std::make_unique<QDialog>();
    {
        AdjustmentPreviewScheduler<int> scheduler(dialog.get(), [&](AdjustmentPreviewRequest<int> const&) { ++calls; });
        scheduler.schedule({true, 1});
        QTest::qWait(10);
        // The dialog goes first while the scheduler is still in scope, so the scheduler has to
        // outlive it and then be destroyed without it.
        dialog.reset();
    }
    QTest::qWait(80);
    EXPECT_EQ(calls, 0);

    // Without a receiver a request stays pending.
    QDialog other;
    AdjustmentPreviewScheduler<int> silent(&other, {});
    silent.emit_now({true, 3});
    EXPECT_TRUE(silent.has_pending);
}

} // namespace
