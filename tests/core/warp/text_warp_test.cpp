/*
 * Checks how a text layer's warp is stored as text, turned into a mesh and undone for a single
 * point. The stored line holds a style, an orientation and up to eight numbers, and reading is
 * lenient: numbers after the first unreadable one stay zero. The mesh comes from the style
 * generator, is distorted and then moved to the warp's box. The reverse lookup takes a point on
 * the bent text and returns a flat one in the box's coordinates, so the tests check it by sending
 * the result through the mesh again.
 */
#include "core/model/metadata_numbers.h"
#include "core/warp/text_warp.h"
#include "core/warp/warp_styles.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace velmor {
namespace {

TEST(TextWarp, ExampleRoundTrip)
{
    std::string const stored = "warpArc Hrzn 50 0 0 10 20 110 60 15";
    auto const warp = parse_text_warp(stored);
    ASSERT_TRUE(warp.has_value());
    // The first two numbers after the bend are the distortions, and the next four are the box as
    // left, top, right, bottom. The smart object warp stores its edges in a different order,
    // starting with top.
    EXPECT_EQ(*warp, (TextWarp{"warpArc", "Hrzn", 50, 0, 0, 10, 20, 110, 60, 15}));
    EXPECT_EQ(serialize_text_warp(*warp), stored);
}

TEST(TextWarp, ParsingRules)
{
    struct Case {
        std::string text;
        std::optional<TextWarp> expected;
    };
    // The words are split at spaces only, so a tab stays inside the style, yet tabs and line
    // breaks do separate numbers. Reading ends at the first bad number: in "50 word 7" the 7 is
    // dropped and does not slide into the next field. Numbers beyond the eighth are ignored. The
    // explicit length 17 keeps the NUL character and the 9 behind it in the string; the NUL must
    // end the reading too.
    Case const cases[] = {
        {"  warpFlag   Vrtc 10", TextWarp{"warpFlag", "Vrtc", 10, 0, 0, 0, 0, 0, 0, 0}},
        {"warpArc", std::nullopt},
        {"", std::nullopt},
        {"    ", std::nullopt},
        {"warpArc Hrzn 50 word 7", TextWarp{"warpArc", "Hrzn", 50, 0, 0, 0, 0, 0, 0, 0}},
        {"warpArc Hrzn 1\t2\n3\r\n+4 -5 .5 6e1 7", TextWarp{"warpArc", "Hrzn", 1, 2, 3, 4, -5, 0.5, 60, 7}},
        {"warpArc\tHrzn 1", TextWarp{"warpArc\tHrzn", "1", 0, 0, 0, 0, 0, 0, 0, 0}},
        {"custom words 1 2 3 4 5 6 7 8 9 10", TextWarp{"custom", "words", 1, 2, 3, 4, 5, 6, 7, 8}},
        {std::string("warpArc Hrzn 5\0 9", 17), TextWarp{"warpArc", "Hrzn", 5, 0, 0, 0, 0, 0, 0, 0}},
        // Infinities and NaN are no stored values: read as unreadable.
        {"warpArc Hrzn 1 inf 3", TextWarp{"warpArc", "Hrzn", 1, 0, 0, 0, 0, 0, 0, 0}},
        {"warpArc Hrzn nan 3", TextWarp{"warpArc", "Hrzn", 0, 0, 0, 0, 0, 0, 0, 0}},
        {"warpArc Hrzn 1e999 3", TextWarp{"warpArc", "Hrzn", 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(parse_text_warp(c.text), c.expected) << c.text;
    }
}

TEST(TextWarp, EveryFiniteDoubleSurvives)
{
    // The list covers both ends of the range: 5e-324 is the smallest subnormal double, and max()
    // must not overflow to infinity when read back, since infinities count as unreadable.
    double const values[] = {0.1, -0.0, 1e-300, 5e-324, std::numeric_limits<double>::max(), -123456.789012345678,
        1.0 / 3.0, 2.5e15};
    for (double v : values) {
        TextWarp warp;
        warp.style = "warpWave";
        warp.bend = v;
        warp.baseline = -v;
        auto const back = parse_text_warp(serialize_text_warp(warp));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->bend, v);
        // -0.0 == 0.0 holds, so the comparison above cannot notice a lost sign; signbit can.
        EXPECT_EQ(std::signbit(back->bend), std::signbit(v));
        EXPECT_EQ(back->baseline, -v);
    }
    // Seventeen significant digits are enough to restore a double exactly, at the price of 0.1
    // showing its rounding error. Whole numbers such as 50 gain no decimal point.
    EXPECT_EQ(format_metadata_number(0.1), "0.10000000000000001");
    EXPECT_EQ(format_metadata_number(1e-5), "1.0000000000000001e-05");
    EXPECT_EQ(format_metadata_number(50), "50");
}

TEST(TextWarp, IndependentOfTheProcessLocale)
{
    // A decimal-comma locale must not change the stored text or its reading.
    char const* const previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text behind the returned pointer may be overwritten by the next setlocale call, so it is
    // copied before the locale changes.
    std::string const saved = previous ? previous : "C";
    bool const switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    TextWarp warp{"warpArc", "Hrzn", 12.5, -0.25, 0, 1.5, 2, 3, 4, 0.75};
    std::string const text = serialize_text_warp(warp);
    auto const back = parse_text_warp("warpArc Hrzn 12.5 -0.25 0 1.5 2 3 4 0.75");
    // The locale belongs to the whole process, so it is restored as soon as both conversions are
    // done, before the checks print anything and before other tests run.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "warpArc Hrzn 12.5 -0.25 0 1.5 2 3 4 0.75");
    EXPECT_EQ(back, warp);
    if (!switched) {
        GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked in the C locale only";
    }
}

TEST(TextWarp, IdentityAndMeshes)
{
    // The style alone decides here: warpNone is an identity although its bend is 50. The next warp
    // is one because its bend and both distortions are zero, with -0.0 counting as zero.
    TextWarp none{"warpNone", "Hrzn", 50, 0, 0, 0, 0, 100, 40, 0};
    EXPECT_TRUE(text_warp_is_identity(none));
    EXPECT_FALSE(generate_text_warp_mesh(none).has_value());
    TextWarp flat{"warpArc", "Hrzn", 0, -0.0, 0, 0, 0, 100, 40, 0};
    EXPECT_TRUE(text_warp_is_identity(flat));
    EXPECT_FALSE(generate_text_warp_mesh(flat).has_value());
    TextWarp unknown{"warpSpiral", "Hrzn", 50, 0, 0, 0, 0, 100, 40, 0};
    // A missing mesh does not prove that there is nothing to warp. An unknown style gives no mesh
    // and is still not an identity, so callers have to ask both questions.
    EXPECT_FALSE(text_warp_is_identity(unknown));
    EXPECT_FALSE(generate_text_warp_mesh(unknown).has_value());
    TextWarp empty_box{"warpArc", "Hrzn", 50, 0, 0, 10, 10, 10, 40, 0};
    EXPECT_FALSE(generate_text_warp_mesh(empty_box).has_value());

    // The mesh is the style mesh, distorted, then moved to the box.
    TextWarp arc{"warpArc", "Vrtc", 40, 10, -20, 10, 20, 110, 60, 5};
    auto const mesh = generate_text_warp_mesh(arc);
    ASSERT_TRUE(mesh.has_value());
    // The generator gets only the size of the box, 110 - 10 = 100 by 60 - 20 = 40, and builds at
    // the origin. The offsets 10 and 20 are therefore added in the comparison below.
    auto expected = generate_style_warp_mesh("warpArc", 40, true, 100, 40);
    ASSERT_TRUE(expected.has_value());
    apply_warp_distortion(*expected, 10, -20);
    ASSERT_EQ(mesh->xs.size(), expected->xs.size());
    for (std::size_t i = 0; i < mesh->xs.size(); ++i) {
        EXPECT_DOUBLE_EQ(mesh->xs[i], expected->xs[i] + 10);
        EXPECT_DOUBLE_EQ(mesh->ys[i], expected->ys[i] + 20);
    }
    // Lower-case orientation counts as horizontal.
    TextWarp lower = arc;
    lower.orientation = "vrtc";
    auto horizontal = generate_style_warp_mesh("warpArc", 40, false, 100, 40);
    apply_warp_distortion(*horizontal, 10, -20);
    // Index 1 tells the orientations apart: in the horizontal arc of four columns it is an inner
    // handle of the top row, in the vertical one of two columns it is the end of the first row.
    EXPECT_DOUBLE_EQ(generate_text_warp_mesh(lower)->xs[1], horizontal->xs[1] + 10);
}

// A click on the bent text finds the flat point the warp carried there, for
// every style and both orientations, at strong bends too.
TEST(TextWarp, SourcePointUndoesTheWarp)
{
    struct Case {
        char const* style;
        char const* orientation;
        double bend;
        double horizontal;
    };
    Case const cases[] = {{"warpArc", "Hrzn", 50, 0}, {"warpArc", "Hrzn", -100, 0}, {"warpFlag", "Hrzn", 80, 0},
        {"warpFish", "Vrtc", 60, 0}, {"warpRise", "Hrzn", 40, 30}, {"warpTwist", "Hrzn", 70, 0},
        {"warpSqueeze", "Vrtc", -50, -20}, {"warpInflate", "Hrzn", 100, 0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.style);
        TextWarp const warp{c.style, c.orientation, c.bend, c.horizontal, 0, 10, 20, 410, 120, 60};
        std::optional<WarpMeshGrid> const mesh = generate_text_warp_mesh(warp);
        ASSERT_TRUE(mesh.has_value());
        // u and v run from 0 to 1 across the flat box, and the pairs include points close to its
        // edges, where a search has little room.
        for (auto [u, v] : {std::pair{0.5, 0.5}, std::pair{0.1, 0.3}, std::pair{0.75, 0.9}, std::pair{0.95, 0.05}}) {
            WarpPoint const bent = evaluate_warp_mesh(*mesh, u, v);
            std::optional<WarpPoint> const flat = text_warp_source_point(warp, bent);
            ASSERT_TRUE(flat.has_value()) << u << ", " << v;
            // Where a fold lays two flat points on one, either is right:
            // the one found goes to the same bent point.
            WarpPoint const again = evaluate_warp_mesh(*mesh, (flat->first - 10) / 400, (flat->second - 20) / 100);
            // The flat point is turned back into u and v with the box's left edge 10, top 20,
            // width 400 and height 100. For example (210, 70) becomes (0.5, 0.5).
            EXPECT_NEAR(again.first, bent.first, 0.01);
            EXPECT_NEAR(again.second, bent.second, 0.01);
        }
    }
    TextWarp const arc{"warpArc", "Hrzn", 50, 0, 0, 10, 20, 410, 120, 60};
    // Each of these has no flat point to return: a place the text does not reach, a coordinate
    // that is not a number, a box without area, and a default warp.
    EXPECT_FALSE(text_warp_source_point(arc, {1e6, 1e6}).has_value()) << "far beyond the text";
    EXPECT_FALSE(text_warp_source_point(arc, {std::nan(""), 0}).has_value());
    EXPECT_FALSE(text_warp_source_point(TextWarp{"warpArc", "Hrzn", 50, 0, 0, 0, 0, 0, 0, 0}, {1, 1}).has_value())
        << "no box";
    EXPECT_FALSE(text_warp_source_point(TextWarp{}, {1, 1}).has_value()) << "no warp";
}

TEST(TextWarp, FromLayer)
{
    Layer layer(3, "Title", LayerKind::text);
    EXPECT_FALSE(text_warp_from_layer(layer).has_value());
    layer.metadata()[text_warp_metadata_key] = "warpNone Hrzn 0 0 0 0 0 0 0 0";
    auto const warp = text_warp_from_layer(layer);
    ASSERT_TRUE(warp.has_value());
    // A stored warpNone is a present warp that does nothing, while a missing key or blank text
    // gives no warp at all.
    EXPECT_TRUE(text_warp_is_identity(*warp));
    layer.metadata()[text_warp_metadata_key] = "   ";
    EXPECT_FALSE(text_warp_from_layer(layer).has_value());
}

} // namespace
} // namespace velmor
