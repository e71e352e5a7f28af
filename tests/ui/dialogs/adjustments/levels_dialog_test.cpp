#include "ui/dialogs/adjustments/levels_dialog.h"

#include "tests/ui/dialogs/adjustments/adjustment_dialog_driver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;

// A move with the left button held, sent straight to the widget (a moved
// cursor reaches no widget on the offscreen platform).
void levels_drag_to(QWidget* widget, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(position), widget->mapToGlobal(QPointF(position)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
using velmor::test::click_dialog_button;
using velmor::test::when_adjustment_dialog_shown;

PixelBuffer levels_filled(int width, int height, std::uint8_t value, std::uint8_t alpha = 255)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = p[1] = p[2] = value;
            p[3] = alpha;
        }
    }
    return pixels;
}

QSpinBox* levels_spin_named(QDialog& dialog, char const* name)
{
    return dialog.findChild<QSpinBox*>(QLatin1String(name));
}

TEST(LevelsHistograms, PlaceholderAndSampling)
{
    LevelsHistogram const& placeholder = placeholder_levels_histogram();
    EXPECT_EQ(placeholder[0], 485);
    EXPECT_EQ(placeholder[254], 4379);
    EXPECT_EQ(placeholder[255], 171);
    EXPECT_EQ(std::accumulate(placeholder.begin(), placeholder.end(), std::int64_t(0)), 374378);
    EXPECT_EQ(*std::max_element(placeholder.begin(), placeholder.end()), placeholder[254]);

    struct Stride {
        int width;
        int height;
        int step;
    };
    // A 60,000-pixel square layer has more pixels than an int holds.
    for (Stride const& s : {Stride{1023, 1024, 1}, Stride{1024, 1024, 2}, Stride{4000, 3000, 6},
             Stride{60000, 60000, 117}, Stride{0, 5, 1}}) {
        EXPECT_EQ(levels_histogram_stride(s.width, s.height), s.step) << s.width << " x " << s.height;
    }

    PixelBuffer rgba = levels_filled(4, 4, 90);
    rgba.pixel(0, 0)[0] = 200;
    rgba.pixel(0, 0)[3] = 0;
    LevelsHistogram const red = levels_histogram(&rgba, LevelsChannel::red);
    EXPECT_EQ(red[90], 15);
    EXPECT_EQ(red[200], 0);
    PixelBuffer const clear = levels_filled(4, 4, 90, 0);
    EXPECT_EQ(levels_histogram(&clear, LevelsChannel::rgb), placeholder);
    EXPECT_EQ(levels_histogram(nullptr, LevelsChannel::blue), placeholder);

    struct Auto {
        char const* what;
        LevelsHistogram histogram;
        std::pair<int, int> points;
    };
    LevelsHistogram white{};
    white[255] = 1000;
    LevelsHistogram black{};
    black[0] = 1000;
    for (Auto const& a : {Auto{"placeholder", placeholder, {0, 254}}, Auto{"white", white, {255, 255}},
             Auto{"black", black, {0, 1}}}) {
        EXPECT_EQ(auto_levels_points(a.histogram), a.points) << a.what;
    }
}

TEST(LevelsGraphWidgets, DragsFollowTheTrackAndStopAtTheirNeighbours)
{
    velmor::test::test_application();
    LevelsInputGraph graph; // at 272 pixels a level v sits at x = 8 + v
    graph.resize(272, 116);
    std::vector<std::array<int, 3>> reports;
    graph.on_changed = [&](int b, int w, int g) { reports.push_back({b, w, g}); };
    QTest::mousePress(&graph, Qt::LeftButton, {}, QPoint(8 + 128, 50)); // the gamma point's spot
    EXPECT_EQ(graph.active_handle, 2);
    levels_drag_to(&graph, QPoint(8, 50));
    EXPECT_EQ(graph.gamma_percent, 997);
    levels_drag_to(&graph, QPoint(8 + 255, 50));
    EXPECT_EQ(graph.gamma_percent, 10);
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, QPoint(8 + 255, 50));
    EXPECT_EQ(graph.active_handle, 0);
    EXPECT_FALSE(reports.empty());

    graph.gamma_percent = 100; // the gamma point halfway, at x = 8 + 32
    graph.black_input = 0;
    graph.white_input = 64;
    QTest::mousePress(&graph, Qt::LeftButton, {}, QPoint(8 + 16, 50)); // as far from black as from gamma
    EXPECT_EQ(graph.active_handle, 1);
    levels_drag_to(&graph, QPoint(8 + 250, 50));
    EXPECT_EQ(graph.black_input, 63);
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, QPoint(8 + 250, 50));
    graph.grab(); // paints without failing

    LevelsOutputRange output;
    output.resize(272, 48);
    output.black_output = 20;
    output.white_output = 180;
    QTest::mousePress(&output, Qt::LeftButton, {}, QPoint(8 + 30, 20));
    levels_drag_to(&output, QPoint(8 + 250, 20));
    EXPECT_EQ(output.black_output, 180);
    QTest::mouseRelease(&output, Qt::LeftButton, {}, QPoint(8 + 250, 20));
    output.grab();
}

TEST(LevelsGraphWidgets, HistogramBarsAreLogScaled)
{
    velmor::test::test_application();
    LevelsInputGraph graph;
    graph.resize(272, 116);
    graph.histogram.fill(0);
    graph.histogram[128] = 5000;
    QImage const image = graph.grab().toImage();
    auto bar_height = [&](int x) {
        int height = 0;
        for (int y = 0; y < image.height(); ++y) {
            height += image.pixelColor(x, y) == QColor(0xda, 0xda, 0xda) ? 1 : 0;
        }
        return height;
    };
    EXPECT_EQ(bar_height(8 + 10), 1);
    EXPECT_EQ(bar_height(8 + 128), 116 - 44);
}

TEST(LevelsGraphWidgets, GammaBoxReadsTwoDecimals)
{
    velmor::test::test_application();
    LevelsGammaSpinBox spin;
    spin.setRange(10, 999);
    spin.setValue(100);
    EXPECT_EQ(spin.text(), QStringLiteral("1.00"));
    struct Case {
        char const* text;
        QValidator::State state;
    };
    for (Case const& c : {Case{"2.5", QValidator::Acceptable}, Case{"12", QValidator::Intermediate},
             Case{"", QValidator::Intermediate}, Case{"abc", QValidator::Invalid}, Case{"0.05", QValidator::Intermediate}}) {
        QString text = QLatin1String(c.text);
        int position = 0;
        EXPECT_EQ(static_cast<QAbstractSpinBox&>(spin).validate(text, position), c.state) << c.text;
    }
    spin.selectAll();
    QTest::keyClicks(&spin, "2.5");
    spin.interpretText();
    EXPECT_EQ(spin.value(), 250);
}

TEST(LevelsDialog, OpensClampedAndKeepsEveryChannelsValues)
{
    velmor::test::test_application();
    QWidget parent;
    LevelsAdjustment initial;
    initial.master.white_input = 100;
    initial.channel = LevelsChannel::red;
    initial.red.black_input = 40;
    std::vector<LevelsAdjustment> previews;
    when_adjustment_dialog_shown("velmorLevelsDialog", [&previews](QDialog& dialog) {
        auto* combo = dialog.findChild<QComboBox*>("levelsChannelCombo");
        EXPECT_EQ(combo->currentIndex(), 1);
        EXPECT_EQ(levels_spin_named(dialog, "levelsWhiteInputSpin")->minimum(), 41);
        levels_spin_named(dialog, "levelsWhiteInputSpin")->setValue(230);
        combo->setCurrentIndex(0);
        EXPECT_EQ(levels_spin_named(dialog, "levelsBlackInputSpin")->maximum(), 99);
        levels_spin_named(dialog, "levelsBlackInputSpin")->setValue(500);
        EXPECT_EQ(levels_spin_named(dialog, "levelsBlackInputSpin")->value(), 99);
        combo->setCurrentIndex(2);
        combo->setCurrentIndex(1);
        EXPECT_EQ(levels_spin_named(dialog, "levelsBlackInputSpin")->value(), 40);
        EXPECT_EQ(levels_spin_named(dialog, "levelsWhiteInputSpin")->value(), 230);
        // The preview is coalesced on a timer; on a busy machine it comes
        // later than on an idle one, so wait for it rather than a fixed time.
        EXPECT_TRUE(QTest::qWaitFor(
            [&previews] {
                return !previews.empty() && previews.back().red.white_input == 230
                    && previews.back().master.black_input == 99 && previews.back().channel == LevelsChannel::red;
            },
            5000));
        click_dialog_button(dialog, QDialogButtonBox::AcceptRole);
    });
    std::optional<LevelsAdjustment> const result = request_levels_settings(
        &parent, [&](bool, LevelsAdjustment const& a) { previews.push_back(a); }, initial, nullptr);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->channel, LevelsChannel::red);
    EXPECT_EQ((std::pair{result->red.black_input, result->red.white_input}), (std::pair{40, 230}));
    EXPECT_EQ((std::pair{result->master.black_input, result->master.white_input}), (std::pair{99, 100}));
    ASSERT_FALSE(previews.empty());
    EXPECT_EQ(previews.back(), *result);
}

TEST(LevelsDialog, AutoAndCancel)
{
    velmor::test::test_application();
    QWidget parent;
    struct Case {
        char const* what;
        std::optional<PixelBuffer> source;
        int black;
        int white;
    };
    for (Case const& c : {Case{"no source", std::nullopt, 0, 254}, Case{"white", levels_filled(8, 8, 255), 254, 255},
             Case{"black", levels_filled(8, 8, 0), 0, 1}}) {
        std::vector<std::pair<bool, LevelsAdjustment>> previews;
        when_adjustment_dialog_shown("velmorLevelsDialog", [&](QDialog& dialog) {
            QTest::qWait(10);
            std::size_t const before = previews.size();
            dialog.findChild<QPushButton*>("levelsAutoButton")->click();
            EXPECT_EQ(previews.size(), before + 1) << c.what; // sent at once
            EXPECT_EQ(levels_spin_named(dialog, "levelsBlackInputSpin")->value(), c.black) << c.what;
            EXPECT_EQ(levels_spin_named(dialog, "levelsWhiteInputSpin")->value(), c.white) << c.what;
            dialog.findChild<QCheckBox*>("levelsPreviewCheck")->setChecked(false);
            click_dialog_button(dialog, QDialogButtonBox::RejectRole);
        });
        std::optional<LevelsAdjustment> const result = request_levels_settings(
            &parent, [&](bool on, LevelsAdjustment const& a) { previews.emplace_back(on, a); }, LevelsAdjustment{},
            c.source ? &*c.source : nullptr);
        EXPECT_FALSE(result) << c.what;
        ASSERT_FALSE(previews.empty()) << c.what;
        EXPECT_FALSE(previews.back().first) << c.what;
    }
}

} // namespace
