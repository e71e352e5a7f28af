/*
 * Pins down the arithmetic behind units, rulers and selection outlines with fixed inputs and
 * results worked out by hand. The functions under test are called directly, with no widget or
 * shared state, so the tests can run in any order. The conversion and ruler tables include
 * unusable input such as a zero resolution or NaN, where a defined fallback is expected.
 */
#include "ui/canvas/core/measurement_units.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

TEST(MeasurementUnits, TokensRoundTripAndUnknownOnesFallBack)
{
    // Relies on the enumerators having the values 0 to 5; a unit added beyond that needs the limit
    // raised.
    for (int value = 0; value <= 5; ++value) {
        auto const unit = static_cast<MeasurementUnit>(value);
        EXPECT_EQ(measurement_unit_from_settings_token(measurement_unit_settings_token(unit), MeasurementUnit::Points), unit);
    }
    // Surrounding blanks and letter case are ignored, whereas a word that isn't a token, such as
    // "inch", yields the fallback passed in.
    EXPECT_EQ(measurement_unit_from_settings_token("  PERCENT ", MeasurementUnit::Pixels), MeasurementUnit::Percent);
    EXPECT_EQ(measurement_unit_from_settings_token("inch", MeasurementUnit::Millimeters), MeasurementUnit::Millimeters);
    EXPECT_EQ(measurement_unit_settings_token(static_cast<MeasurementUnit>(9)), "px");
    EXPECT_EQ(measurement_unit_suffix(MeasurementUnit::Percent), "%");
}

TEST(MeasurementUnits, ConvertsBothWaysWithTheirFallbacks)
{
    struct Case {
        double pixels;
        MeasurementUnit unit;
        double ppi;
        double reference;
        double expected;
    };
    // Physical units go through inches: 150 pixels at 300 ppi are 0.5 inch, or 1.27 cm, and 600
    // pixels are 2 inches, or 50.8 mm.
    Case const cases[] = {
        {300, MeasurementUnit::Inches, 0, 0, 1.0},           // ppi 0 counts as 300
        {150, MeasurementUnit::Centimeters, 300, 0, 1.27},
        {72, MeasurementUnit::Points, 72, 0, 72.0},
        {50, MeasurementUnit::Percent, 300, 200, 25.0},
        {50, MeasurementUnit::Percent, 300, 0, 100.0},       // no reference
        {37, MeasurementUnit::Pixels, 300, 0, 37.0},
        {600, MeasurementUnit::Millimeters, -1, 0, 50.8},    // negative ppi counts as 300
    };
    for (Case const& c : cases) {
        double const value = pixels_to_measurement_unit(c.pixels, c.unit, c.ppi, c.reference);
        EXPECT_NEAR(value, c.expected, 1e-9) << static_cast<int>(c.unit);
        // Percent without a reference has no way back: 50 pixels become 100 percent, and turning
        // percent into pixels then returns the number unchanged.
        if (!(c.unit == MeasurementUnit::Percent && c.reference <= 0)) {
            EXPECT_NEAR(measurement_unit_to_pixels(value, c.unit, c.ppi, c.reference), c.pixels, 1e-9);
        }
    }
    EXPECT_EQ(measurement_unit_to_pixels(50, MeasurementUnit::Percent, 300, 0), 50.0);
    EXPECT_EQ(measurement_unit_to_pixels(50, MeasurementUnit::Percent, 300, 200), 100.0);
}

TEST(MeasurementUnits, RulerStepsFollowTheOneTwoFiveSequence)
{
    struct Case {
        MeasurementUnit unit;
        double pixels_per_unit;
        double spacing;
        double step;
        int subdivisions;
    };
    // The step is the smallest in the sequence whose width reaches the spacing. At 300 pixels per
    // inch and a spacing of 50, 0.1 gives 30 pixels and is too narrow, while 0.2 gives 60. A scale
    // of zero or NaN can't be searched and yields step 1 with 5 subdivisions.
    Case const cases[] = {
        {MeasurementUnit::Pixels, 1, 50, 50, 5},
        {MeasurementUnit::Pixels, 10, 8, 1, 1},
        {MeasurementUnit::Pixels, 5, 8, 2, 2},
        {MeasurementUnit::Inches, 300, 50, 0.2, 5},
        {MeasurementUnit::Inches, 72, 60, 1, 4},
        {MeasurementUnit::Centimeters, 118, 50, 0.5, 5},
        {MeasurementUnit::Pixels, 0, 50, 1, 5},
        {MeasurementUnit::Pixels, std::numeric_limits<double>::quiet_NaN(), 50, 1, 5},
    };
    for (Case const& c : cases) {
        auto const [step, subdivisions] = ruler_tick_steps(c.unit, c.pixels_per_unit, c.spacing);
        EXPECT_NEAR(step, c.step, 1e-9) << c.pixels_per_unit;
        EXPECT_EQ(subdivisions, c.subdivisions) << c.pixels_per_unit;
    }
}

TEST(MeasurementUnits, RectanglesConvertAndNormalize)
{
    EXPECT_EQ(to_qrect(Rect{3, 4, 10, 5}), QRect(3, 4, 10, 5));
    EXPECT_EQ(to_core_rect(QRect(3, 4, 10, 5)), (Rect{3, 4, 10, 5}));
    // Given by corners, this rectangle has a negative width and height. Normalizing leaves x from
    // 3 to 9 and y from 4 to 7.
    Rect const flipped = to_core_rect(QRect(QPoint(10, 8), QPoint(2, 3)));
    // The toolkit's normalization of inclusive corners keeps the pixels strictly between them.
    EXPECT_EQ(flipped, (Rect{3, 4, 7, 4}));
}

// A QRegion iterates over rectangles that don't overlap, so the sum counts every pixel once. The
// cast comes before the multiplication so that the product is formed in 64 bits.
std::int64_t area(QRegion const& region)
{
    std::int64_t total = 0;
    for (QRect const& r : region) {
        total += static_cast<std::int64_t>(r.width()) * r.height();
    }
    return total;
}

TEST(MeasurementUnits, RegionsGrowAsSquaresAndOutlineTheirInnerEdge)
{
    QRect const clip(-2000, -2000, 4000, 4000);
    EXPECT_EQ(expanded_region(QRegion(5, 5, 1, 1), 2, clip), QRegion(3, 3, 5, 5));
    // The radius is capped at 250: one pixel grows to 250 + 1 + 250 = 501 each way. The clip would
    // have allowed the full 1000.
    EXPECT_EQ(expanded_region(QRegion(0, 0, 1, 1), 1000, clip), QRegion(-250, -250, 501, 501));
    EXPECT_EQ(expanded_region(QRegion(0, 0, 1, 1), 3, QRect(0, 0, 2, 2)), QRegion(0, 0, 2, 2));
    // A radius of 0 grows nothing, but the clip still applies and leaves one pixel of the 3 by 3
    // square.
    EXPECT_EQ(expanded_region(QRegion(4, 4, 3, 3), 0, QRect(0, 0, 5, 5)), QRegion(4, 4, 1, 1));

    QRegion const square(0, 0, 10, 10);
    QRegion const ring = selection_outline_region(square, 1, clip);
    // A ring one pixel wide lies inside the square: 100 - 64 = 36 pixels.
    EXPECT_EQ(area(ring), 36);
    EXPECT_EQ(ring, square.subtracted(QRegion(1, 1, 8, 8)));
    // At width 4 the band reaches 2 pixels outside the square and 3 inside, leaving a 4 by 4 hole.
    EXPECT_EQ(selection_outline_region(square, 4, clip), QRegion(-2, -2, 14, 14).subtracted(QRegion(3, 3, 4, 4)));
    EXPECT_TRUE(selection_outline_region(QRegion(), 4, clip).isEmpty());
}

} // namespace
