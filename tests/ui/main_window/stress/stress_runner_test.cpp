// The runner on a bare window with its own document and no canvas: the
// step protocol, cancellation, failures and the history bound, without the
// editor's renders.
#include "core/model/document.h"
#include "tests/support/qt_test_application.h"
#include "ui/main_window/stress/stress_steps.h"
#include "ui/main_window/stress/stress_test_runner.h"

#include <QMainWindow>
#include <QProgressDialog>

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmor::ui {
namespace {

// A document the fake window's commands work on; New Layer adds a pixel
// layer of the document's size on top and makes it active.
struct FakeStressWindow {
    QMainWindow window;
    std::optional<Document> document;
    int add_layer_calls = 0;
    std::vector<int> trims; // the step number of every trim
    int snapshots = 0;
    std::function<void(int)> on_add_layer;
    StressTestRunner* runner = nullptr;

    // The caller points `runner` at the result.
    StressTestRunner smoke_runner()
    {
        StressTestOptions options;
        options.preset = StressPreset::Smoke;
        return StressTestRunner(window, services(), options, QString());
    }

    StressWindowServices services()
    {
        StressWindowServices s;
        s.document = [this]() -> Document* { return document ? &*document : nullptr; };
        s.reset_document = [this](int width, int height, QColor const&, QString const&, double) {
            document.emplace(width, height, PixelFormat::rgba8());
            document->add_pixel_layer("Background", PixelBuffer(width, height, PixelFormat::rgba8()));
        };
        s.add_layer = [this] {
            ++add_layer_calls;
            if (on_add_layer) {
                on_add_layer(add_layer_calls);
            }
            if (document) {
                Layer& layer = document->add_pixel_layer(
                    "Layer", PixelBuffer(document->width(), document->height(), PixelFormat::rgba8()));
                document->set_active_layer(layer.id());
            }
        };
        s.push_undo_snapshot = [this](QString const&) { ++snapshots; };
        s.trim_undo_history = [this](int keep) {
            EXPECT_EQ(keep, 2);
            trims.push_back(runner->step_number());
        };
        return s;
    }
};

class StressRunner : public ::testing::Test {
protected:
    void SetUp() override { test::test_application(); }
};

TEST_F(StressRunner, RecordsTheFortyTwoStepsOfTheTableInOrder)
{
    FakeStressWindow fake;
    StressTestRunner runner = fake.smoke_runner();
    fake.runner = &runner;
    StressTestReport const report = runner.run();

    ASSERT_EQ(report.steps.size(), 42u);
    for (std::size_t i = 0; i < report.steps.size(); ++i) {
        StressStepDefinition const& row = stress_step_table()[i];
        EXPECT_EQ(report.steps[i].id, QLatin1String(row.id));
        EXPECT_EQ(report.steps[i].label, QString::fromUtf8(row.label));
        EXPECT_EQ(report.steps[i].category, QLatin1String(row.category));
        EXPECT_EQ(report.steps[i].baseline_ms, kStepBaselines[i].ms);
        // Without a canvas nothing is sent and no counter moves.
        EXPECT_EQ(report.steps[i].inputs, 0);
        EXPECT_EQ(report.steps[i].diag.full_refreshes, 0);
    }
    EXPECT_DOUBLE_EQ(report.steps[0].megapixels, 512.0 * 512.0 / 1e6);
    EXPECT_DOUBLE_EQ(report.steps[21].megapixels, 0.2 * 512.0 * 512.0 / 1e6);
    EXPECT_EQ(report.steps[4].megapixels, -1.0);
    EXPECT_EQ(report.steps[28].fps, -1.0); // no canvas, no frames
    EXPECT_EQ(report.canvas_viewport, QSize(-1, -1));
    EXPECT_EQ(report.preset, "smoke");
    EXPECT_EQ(report.canvas_px, 512);
    EXPECT_TRUE(report.success);
    EXPECT_FALSE(report.cancelled);
    EXPECT_GT(report.score, 0.0);
    // Every step but 36 bounds the history after itself; 37's phase once more.
    std::vector<int> expected;
    for (int step = 1; step <= 42; ++step) {
        if (step != 36) {
            expected.push_back(step);
        }
        if (step == 37) {
            expected.push_back(37);
        }
    }
    EXPECT_EQ(fake.trims, expected);
    // The reload tab of step 40 and the scene file names need a window; here
    // only the warnings of what the fake cannot do are left.
    EXPECT_TRUE(report.warnings.contains(QStringLiteral("Text editor did not open at 136,389")));
}

TEST_F(StressRunner, CancellingBeforeStepFiveKeepsFourSteps)
{
    FakeStressWindow fake;
    StressTestRunner runner = fake.smoke_runner();
    fake.runner = &runner;
    // The second New Layer is step 04's: the user presses Cancel while it
    // runs, and the dialog is read when the step ends.
    fake.on_add_layer = [&](int call) {
        if (call == 2) {
            auto* progress = fake.window.findChild<QProgressDialog*>("stressTestProgressDialog");
            ASSERT_NE(progress, nullptr);
            progress->cancel();
        }
    };
    StressTestReport const report = runner.run();
    EXPECT_EQ(report.steps.size(), 4u);
    EXPECT_TRUE(report.cancelled);
    EXPECT_FALSE(report.success);
    EXPECT_EQ(runner.step_number(), 42);
    EXPECT_EQ(report.warnings.last(), "Cancelled by user after step 4 of 42");
    EXPECT_EQ(fake.add_layer_calls, 2);
}

TEST_F(StressRunner, AnEscapingErrorFailsTheRunAndKeepsTheRecordedSteps)
{
    FakeStressWindow fake;
    StressTestRunner runner = fake.smoke_runner();
    fake.runner = &runner;
    fake.on_add_layer = [](int call) {
        if (call == 3) {
            throw std::runtime_error("The layer could not be made.");
        }
    };
    run_stress_runner_guarded(runner);
    EXPECT_FALSE(runner.report().success);
    EXPECT_EQ(runner.report().steps.size(), 4u); // step 05 threw
    EXPECT_EQ(runner.report().warnings.last(), "Scenario failed: The layer could not be made.");
}

TEST_F(StressRunner, SceneOperationsOnTheModel)
{
    FakeStressWindow fake;
    fake.document.emplace(64, 64, PixelFormat::rgba8());
    StressTestRunner runner(fake.window, fake.services(), StressTestOptions{}, QString());
    fake.runner = &runner;

    std::uint64_t const id = runner.add_named_layer("Props");
    ASSERT_NE(id, 0u);
    EXPECT_EQ(fake.document->find_layer(id)->name(), "Props");

    // No fills: no history entry. A fill outside the layer: the entry only.
    runner.fill_rects(id, {}, "Nothing");
    EXPECT_EQ(fake.snapshots, 0);
    runner.fill_rects(id, {{QRect(100, 100, 4, 4), Qt::red}}, "Outside");
    EXPECT_EQ(fake.snapshots, 1);

    runner.fill_rects(id, {{QRect(QPoint(15, 25), QPoint(15, 25)), QColor(10, 20, 30, 255)}}, "One pixel");
    runner.trim_layer_to_content(id);
    Layer const* layer = fake.document->find_layer(id);
    EXPECT_EQ(layer->bounds().x, 15);
    EXPECT_EQ(layer->bounds().y, 25);
    EXPECT_EQ(layer->pixels().width(), 1);
    EXPECT_EQ(layer->pixels().height(), 1);
    EXPECT_EQ(layer->pixels().row(0)[2], 30);

    // A transparent layer is left alone.
    std::uint64_t const empty = runner.add_named_layer("Empty");
    runner.trim_layer_to_content(empty);
    EXPECT_EQ(fake.document->find_layer(empty)->pixels().width(), 64);

    LayerStyle style;
    style.drop_shadows.emplace_back();
    runner.apply_layer_style(id, style, "Shadow");
    EXPECT_EQ(fake.snapshots, 3);
    EXPECT_EQ(fake.document->find_layer(id)->layer_style().drop_shadows.size(), 1u);
    runner.apply_layer_style(987654, style, "Missing");
    EXPECT_EQ(fake.snapshots, 3);
}

TEST_F(StressRunner, SpritesReadMirroredRowsBackwards)
{
    static char const* const animal[] = {".CC...C."};
    std::vector<StressRectFill> plain;
    std::vector<StressRectFill> mirrored;
    StressTestRunner::append_sprite_cells(plain, animal, 1, 10, 12, 6, QPoint(241, 365), false);
    StressTestRunner::append_sprite_cells(mirrored, animal, 1, 10, 12, 6, QPoint(241, 365), true);
    ASSERT_EQ(plain.size(), 3u);
    ASSERT_EQ(mirrored.size(), 3u);
    EXPECT_EQ(plain[0].rect, QRect(241 + 6 * 11, 365 + 6 * 12, 6, 6));
    EXPECT_EQ(mirrored[0].rect, QRect(241 + 6 * 11, 365 + 6 * 12, 6, 6)); // the single C, now at the left
    EXPECT_EQ(mirrored[1].rect.left(), 241 + 6 * 15);
    EXPECT_EQ(plain[2].rect.left(), 241 + 6 * 16);
    EXPECT_EQ(plain[0].color, QColor(152, 84, 46));
}

} // namespace
} // namespace velmor::ui
