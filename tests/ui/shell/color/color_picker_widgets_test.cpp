#include "tests/ui/shell/color/color_picker_test_support.h"

#include "ui/shell/color/color_mime.h"
#include "ui/shell/color/color_picker_private.h"
#include "ui/shell/color/color_picker_widgets.h"

#include <QTabWidget>

namespace {

using velmor::test::ColorPickerTest;
using velmor::ui::PickerPaletteGrid;
using velmor::ui::VelmorColorPicker;

std::vector<QColor> greys(int count)
{
    std::vector<QColor> colors;
    for (int i = 0; i < count; ++i) {
        colors.emplace_back(i % 256, i % 256, i % 256);
    }
    return colors;
}

TEST_F(ColorPickerTest, PlaneEdgesSnapToTheExtremes)
{
    auto picker = make_picker(QColor::fromHsv(120, 100, 100));
    QWidget* plane = named(*picker, "velmorColorPlane");
    ASSERT_EQ(plane->size(), QSize(188, 188));
    auto& state = picker->private_state();
    struct Case {
        QPoint at;
        int saturation;
        int value;
    };
    Case const cases[] = {
        {{2, 94}, 0, 127},     // 2 px from the left
        {{94, 185}, 128, 0},   // 2 px from the bottom
        {{-40, 400}, 0, 0},    // outside: clamped
        {{3, 3}, 4, 251},      // just inside the bands
        {{185, 2}, 255, 255},  // the top right band
    };
    for (Case const& c : cases) {
        QTest::mousePress(plane, Qt::LeftButton, {}, c.at);
        QTest::mouseRelease(plane, Qt::LeftButton, {}, c.at);
        EXPECT_EQ(state.saturation, c.saturation) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(state.value, c.value) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(state.hue, 120);
    }
    EXPECT_EQ(picker->currentColor(), QColor::fromHsv(120, 255, 255).toRgb());
}

TEST_F(ColorPickerTest, HueStripRunsFromZeroAtTheTopTo359AtTheBottom)
{
    auto picker = make_picker(QColor(200, 50, 50));
    QWidget* strip = named(*picker, "velmorHueSlider");
    for (auto const& [y, hue] : {std::pair{0, 0}, std::pair{strip->height() - 1, 359}, std::pair{500, 359}}) {
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(8, y));
        EXPECT_EQ(picker->private_state().hue, hue) << y;
    }
    EXPECT_EQ(picker->currentColor().rgb(), QColor::fromHsv(359, 191, 200).rgb());
}

TEST_F(ColorPickerTest, ChannelSlidersReachTheirMaximumAtTheRightEdge)
{
    auto picker = make_picker(QColor(10, 20, 30));
    named<QTabWidget>(*picker, "velmorColorPickerTabs")->setCurrentIndex(2);
    QTest::qWait(1);
    auto& state = picker->private_state();
    QWidget* red = named(*picker, "velmorChannelSliderRed");
    QWidget* hue = named(*picker, "velmorChannelSliderHue");
    QTest::mousePress(red, Qt::LeftButton, {}, QPoint(red->width() - 1, 10));
    EXPECT_EQ(picker->currentColor(), QColor(255, 20, 30));
    QTest::mousePress(red, Qt::LeftButton, {}, QPoint(0, 10));
    EXPECT_EQ(picker->currentColor(), QColor(0, 20, 30));
    QTest::mousePress(hue, Qt::LeftButton, {}, QPoint(hue->width() - 1, 10));
    EXPECT_EQ(state.hue, 359);
    QWidget* value = named(*picker, "velmorChannelSliderVal");
    QTest::mousePress(value, Qt::LeftButton, {}, QPoint(0, 10));
    EXPECT_EQ(picker->currentColor(), QColor(0, 0, 0));
    EXPECT_EQ(state.hue, 359); // kept through black
}

TEST_F(ColorPickerTest, WheelRingAndInnerDiscTakeTheirOwnPart)
{
    auto picker = make_picker(QColor::fromHsv(10, 100, 100));
    named<QTabWidget>(*picker, "velmorColorPickerTabs")->setCurrentIndex(1);
    QTest::qWait(1);
    QWidget* wheel = named(*picker, "velmorColorWheel");
    velmor::ui::ColorWheelGeometry const g = velmor::ui::color_wheel_geometry(wheel->size());
    ASSERT_GT(g.inner_radius, 30);
    auto& state = picker->private_state();
    int const saturation = state.saturation;

    // 3 px outside the ring, straight above the centre: hue 90.
    QPoint const above(static_cast<int>(g.cx), static_cast<int>(std::lround(g.cy - g.outer_radius - 3)));
    QTest::mousePress(wheel, Qt::LeftButton, {}, above);
    EXPECT_EQ(state.hue, 90);
    EXPECT_EQ(state.saturation, saturation);
    // Still the hue while the drag wanders into the square.
    QTest::mouseMove(wheel, QPoint(static_cast<int>(g.cx) - 1, static_cast<int>(g.cy)));
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, QPoint(static_cast<int>(g.cx) - 1, static_cast<int>(g.cy)));
    EXPECT_EQ(state.hue, 180);
    EXPECT_EQ(state.saturation, saturation);

    // Inside the inner circle but right of the square: saturation clamped
    // to the square's right edge.
    QPoint const beside(static_cast<int>(std::lround(g.cx + g.inner_radius - 3)), static_cast<int>(g.cy));
    ASSERT_GT(beside.x(), g.square.right());
    QTest::mousePress(wheel, Qt::LeftButton, {}, beside);
    QTest::mouseRelease(wheel, Qt::LeftButton, {}, beside);
    EXPECT_EQ(state.hue, 180);
    EXPECT_EQ(state.saturation, 255);
    EXPECT_NEAR(state.value, 128, 2);
}

TEST_F(ColorPickerTest, PaletteGridGeometry)
{
    auto picker = make_picker();
    PickerPaletteGrid grid(&picker->private_state(), nullptr);
    struct Case {
        int colors;
        int width;
        int cell;
        int gap;
        int columns;
        int minimum_height;
    };
    Case const cases[] = {
        {64, 227, 24, 5, 8, 8 * 29 - 5},
        {64, 226, 24, 5, 7, 10 * 29 - 5},
        {65, 227, 16, 3, 12, 6 * 19 - 3},
        {0, 227, 24, 5, 8, 0},
        {3, 1, 24, 5, 1, 3 * 29 - 5},
    };
    for (Case const& c : cases) {
        grid.resize(c.width, 400);
        grid.set_colors(greys(c.colors));
        EXPECT_EQ(grid.property("paletteCellSize").toInt(), c.cell) << c.colors << " in " << c.width;
        EXPECT_EQ(grid.property("paletteCellGap").toInt(), c.gap) << c.colors << " in " << c.width;
        EXPECT_EQ(grid.property("paletteColumns").toInt(), c.columns) << c.colors << " in " << c.width;
        EXPECT_EQ(grid.property("paletteColorCount").toInt(), c.colors);
        EXPECT_EQ(grid.minimumHeight(), c.minimum_height) << c.colors << " in " << c.width;
    }
    grid.resize(227, 400);
    grid.set_colors(greys(20));
    EXPECT_EQ(grid.swatch_at({0, 0}), 0);
    EXPECT_EQ(grid.swatch_at({29 * 2 + 23, 29 + 23}), 10);
    EXPECT_EQ(grid.swatch_at({24, 3}), -1);       // horizontal gap
    EXPECT_EQ(grid.swatch_at({3, 28}), -1);       // vertical gap
    EXPECT_EQ(grid.swatch_at({29 * 4, 29 * 2}), -1); // beyond the last swatch
    EXPECT_EQ(grid.swatch_at({-1, 0}), -1);
}

TEST_F(ColorPickerTest, PaletteGridPressSelectsAndPicksButNotInAGap)
{
    auto picker = make_picker(QColor(1, 2, 3));
    QSignalSpy spy(picker.get(), &VelmorColorPicker::currentColorChanged);
    auto* grid = named<PickerPaletteGrid>(*picker, "velmorColorPaletteGrid");
    ASSERT_GE(grid->columns(), 8);
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(26, 10)); // in the gap after swatch 0
    EXPECT_EQ(grid->selected_swatch(), -1);
    EXPECT_EQ(spy.count(), 0);
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(29 + 5, 29 + 5)); // swatch 9 of basic: #FF8000
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(29 + 5, 29 + 5));
    EXPECT_EQ(grid->selected_swatch(), 9);
    EXPECT_EQ(grid->property("paletteSelectedIndex").toInt(), 9);
    EXPECT_EQ(picker->currentColor(), QColor(0xff, 0x80, 0x00));
    EXPECT_EQ(spy.count(), 1);

    // The basic palette is read-only: a drop is refused and changes nothing.
    std::unique_ptr<QMimeData> colour(velmor::ui::color_mime_data(QColor(1, 1, 1)));
    EXPECT_FALSE(velmor::test::drop_on(grid, colour.get(), QPoint(5, 5)));
    EXPECT_EQ(grid->colors()[0], QColor(0, 0, 0));
    EXPECT_EQ(picker->currentColor(), QColor(0xff, 0x80, 0x00));
}

TEST(SaturationValueImage, CornersAndDegenerateSizes)
{
    QImage const image = velmor::ui::saturation_value_image(120, QSize(10, 7));
    ASSERT_EQ(image.size(), QSize(10, 7));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(9, 0), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(5, 6), QColor(0, 0, 0));
    EXPECT_TRUE(velmor::ui::saturation_value_image(0, QSize(0, 5)).isNull());
    EXPECT_EQ(velmor::ui::saturation_value_image(0, QSize(1, 1)).pixelColor(0, 0), QColor(255, 255, 255));
}

} // namespace
