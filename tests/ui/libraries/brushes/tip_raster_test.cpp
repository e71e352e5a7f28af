/*
 * Checks the drawing primitives, noise and random draws of tip_raster against values worked out by
 * hand. Shapes are added to a float canvas whose values stop at 1, and quantize_tip_canvas turns
 * that canvas into bytes. The hash and noise functions depend on their arguments alone, while the
 * random helpers advance the engine passed in, so the number and order of draws matter to the
 * result.
 */
#include "ui/libraries/brushes/tip_raster.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace velmor::ui::tip_raster;

TEST(TipRaster, HardAndSoftDiscsFallOffAtTheirRadii)
{
    // Pixel (10, 10 + d) lies at distance d - 0.5 from the centre (10, 10.5).
    struct Case {
        float softness;
        int row;
        float expected;
    };
    // With radius 4 and softness 0.5 the inner radius is 2. At distance 2.5, t = (2.5 - 2) / (4 -
    // 2) = 0.25, and 1 - (3t² - 2t³) = 1 - 0.15625 = 0.84375.
    Case const cases[] = {
        {0.0f, 14, 1.0f},  // distance 3.5
        {0.0f, 15, 0.5f},  // 4.5: the outer ramp
        {0.0f, 16, 0.0f},  // 5.5
        {0.5f, 12, 1.0f},  // 1.5: inside the inner radius 2
        {0.5f, 13, 0.84375f}, // 2.5: t = 0.25
        {0.5f, 15, 0.5f},  // 4.5: the faint ring outside R
    };
    for (Case const& c : cases) {
        TipCanvas canvas(20, 20);
        add_soft_disc(canvas, 10.0f, 10.5f, 4.0f, 1.0f, c.softness);
        EXPECT_FLOAT_EQ(canvas.at(10, c.row), c.expected) << c.softness << " row " << c.row;
    }
    // A centre on whole coordinates puts pixels at exactly 3 and 4. At 3, t is 0.5 and the curve
    // gives 0.5; at 4 it reaches 0, although the table above finds 0.5 at distance 4.5.
    TipCanvas soft(20, 20);
    add_soft_disc(soft, 10.0f, 10.0f, 4.0f, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(soft.at(13, 10), 0.5f); // distance 3
    EXPECT_FLOAT_EQ(soft.at(14, 10), 0.0f); // distance 4: the fall-off has ended
}

TEST(TipRaster, PrimitivesSaturateAndClipWithoutWrapping)
{
    TipCanvas canvas(8, 8);
    add_soft_disc(canvas, 4.0f, 4.0f, 2.0f, 1.0f, 0.0f);
    add_soft_disc(canvas, 4.0f, 4.0f, 2.0f, 1.0f, 0.0f);
    // Two full discs add up to 2 but the pixel stays at 1.
    EXPECT_EQ(canvas.at(4, 4), 1.0f);

    TipCanvas edge(8, 8);
    add_soft_disc(edge, -1.0f, 4.0f, 3.0f, 1.0f, 0.0f);
    // The capsule's axis at x = 9 is off the canvas. Column 7 lies on its radius of 2 and is
    // partly covered; column 6 is at distance 3 and stays empty.
    add_tapered_capsule(edge, 9.0f, -3.0f, 9.0f, 11.0f, 2.0f, 2.0f, 1.0f);
    add_rounded_box(edge, 2.0f, 11.0f, 1.0f, 4.0f, 1.0f);
    for (int y = 0; y < 8; ++y) {
        EXPECT_GT(edge.at(7, y), 0.0f) << "the capsule reaches column 7 at row " << y;
        EXPECT_EQ(edge.at(6, y), 0.0f) << y;
    }
    EXPECT_GT(edge.at(0, 4), 0.0f);
    EXPECT_EQ(edge.at(4, 4), 0.0f); // nothing wrapped round from the left or right edge
    // The box is centred at y = 11 with a half height of 4, so its edge is at 11 - 4 = 7, where
    // coverage is one half.
    EXPECT_FLOAT_EQ(edge.at(2, 7), 0.5f); // the box's top edge

    TipCanvas dot(9, 9);
    add_tapered_capsule(dot, 4.0f, 4.0f, 4.0f, 4.0f, 2.0f, 5.0f, 1.0f); // zero length: a disc of r0
    // Distance 2 is on the edge of r0 and gives one half. Were the second radius of 5 used, row 7
    // at distance 3 would be covered.
    EXPECT_EQ(dot.at(4, 6), 0.5f);
    EXPECT_EQ(dot.at(4, 7), 0.0f);
}

TEST(TipRaster, HashAndNoiseArePureAndAgreeAtLatticePoints)
{
    EXPECT_EQ(lattice_hash01(3, -7, 11), lattice_hash01(3, -7, 11));
    EXPECT_NE(lattice_hash01(3, -7, 11), lattice_hash01(3, -7, 12));
    // Negative coordinates hash by their two's-complement value.
    EXPECT_EQ(lattice_hash01(-1, 0, 5), lattice_hash01(std::int32_t(0xFFFFFFFFu), 0, 5));
    for (int x = -3; x <= 3; ++x) {
        for (int y = -3; y <= 3; ++y) {
            float const h = lattice_hash01(x, y, 77);
            EXPECT_GE(h, 0.0f);
            EXPECT_LT(h, 1.0f);
            // At whole coordinates there is nothing to interpolate, so the noise must equal the
            // hash exactly, for negative coordinates too.
            EXPECT_EQ(value_noise(float(x), float(y), 77), h);
        }
    }
    float top = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        top = std::max(top, fbm_noise(0.37f * float(i), 0.11f * float(i), 9, 3));
    }
    // Three octaves weigh 0.5 + 0.25 + 0.125 = 0.875, and the noise itself stays below 1, so the
    // sum cannot reach that limit.
    EXPECT_LT(top, 0.875f);
    EXPECT_EQ(fbm_noise(2.5f, 1.25f, 4, 1), 0.5f * value_noise(2.5f, 1.25f, 4));
}

TEST(TipRaster, RandomDrawsRepeatAndNormalPairsShareOneDraw)
{
    std::mt19937 a(404);
    std::mt19937 b(404);
    // A 32-bit draw is scaled by 2^-32, so 0x80000000 becomes 0.5. Both engines have the same seed
    // and take one draw per line, which keeps them in step.
    EXPECT_EQ(unit_draw(a), float(b()) * 0x1p-32f);
    EXPECT_EQ(uniform_draw(a, -3.0f, 3.0f), -3.0f + 6.0f * unit_draw(b));

    std::mt19937 first(808);
    std::mt19937 second(808);
    NormalSampler s1;
    NormalSampler s2;
    float const x1 = sample_normal(s1, first, 0.0f, 1.0f);
    EXPECT_TRUE(s1.has_saved);
    // Takes the raw draw that follows the first pair. The second engine reaches the same draw
    // after two normals, which proves that the second normal came from the saved half.
    std::uint32_t const state_after_pair = first();
    float const y1 = sample_normal(s1, first, 0.0f, 1.0f); // the saved half: no draw
    EXPECT_FALSE(s1.has_saved);
    float const x2 = sample_normal(s2, second, 0.0f, 1.0f);
    float const y2 = sample_normal(s2, second, 0.0f, 1.0f);
    EXPECT_EQ(second(), state_after_pair);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
    EXPECT_EQ(sample_normal(s1, first, 5.0f, 0.0f), 5.0f);
}

TEST(TipRaster, QuantizeRoundsHalfAwayFromZero)
{
    TipCanvas canvas(4, 1);
    // 1/510 * 255 is 0.5 and must become 1; rounding half to even would give 0. The value 0.5 *
    // 255 = 127.5 gives 128 under both rules.
    canvas.pixels = {0.5f, 1.0f / 510.0f, 0.0f, 1.0f};
    EXPECT_EQ(quantize_tip_canvas(canvas), (std::vector<std::uint8_t>{128, 1, 0, 255}));
}
