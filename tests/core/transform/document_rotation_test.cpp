/*
 * Turns documents a quarter either way and compares them with positions worked out in advance. The
 * tests turn a document from the support header or one built in place, then check it field by
 * field or as text from describe. Round trips show that nothing gets lost but would pass if the
 * two directions were swapped; the per-field test catches that. The last two tests cover a mask
 * without pixels and coordinates that leave the int range.
 */
#include "core/transform/document_transforms.h"

#include "tests/core/transform/document_transform_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor {
namespace {

using namespace transform_test;

using Transform = std::function<void(Document&)>;

TEST(DocumentRotation, QuarterTurnsThatAddUpToNothingRestoreEveryByte)
{
    Transform const cw = rotate_document_clockwise;
    Transform const ccw = rotate_document_counterclockwise;
    struct Case {
        char const* name;
        std::vector<Transform> steps;
    };
    std::vector<Case> const cases = {
        {"four clockwise", {cw, cw, cw, cw}},
        {"four counter-clockwise", {ccw, ccw, ccw, ccw}},
        {"clockwise then back", {cw, ccw}},
        {"counter-clockwise then back", {ccw, cw}},
    };
    Document const original = sample_document();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = original;
        // Stopping short must leave a difference, or turns that did nothing would pass. After two
        // of four clockwise turns the size is 6 x 4 again, so only the contents can differ.
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            c.steps[i](document);
            if (i + 1 < c.steps.size()) {
                EXPECT_NE(describe(document), describe(original));
            }
        }
        EXPECT_EQ(describe(document), describe(original));
    }
}

// Where a pixel of the turned buffer came from in the old w x h buffer.
struct SourcePixel {
    int x;
    int y;
};

TEST(DocumentRotation, PixelsRectsMasksChannelsGuidesAndPrintSettingsTurnTogether)
{
    struct Case {
        char const* name;
        Transform turn;
        // Takes w and h from before the turn. For a 6 x 4 buffer, turned pixel (0, 0) comes from
        // (0, 4 - 1 - 0) = (0, 3) clockwise and from (6 - 1 - 0, 0) = (5, 0) counter-clockwise.
        std::function<SourcePixel(int x, int y, int w, int h)> source_of;
        Rect content;      // layer (1, 1, 3, 2) of the 6 x 4 canvas
        Rect content_mask; // (2, 1, 2, 2)
        Rect group_bounds; // (0, 1, 5, 2)
        Rect text;         // (0, 2, 5, 1)
        Rect text_mask;    // (0, 2, 2, 1)
        Rect deep;         // (4, 2, 2, 2)
        // Positions count 32 to a pixel. A guide changes orientation but keeps its place in the
        // list: the horizontal one at 112 becomes vertical at 4 * 32 - 112 = 16 clockwise.
        std::vector<Guide> guides;
    };
    using O = GuideOrientation;
    // On the old W x H canvas, (x, y, w, h) becomes (H - y - h, x, h, w) clockwise and (y, W - x -
    // w, h, w) counter-clockwise. The content (1, 1, 3, 2) thus lands at x = 4 - 1 - 2 = 1 or at y
    // = 6 - 1 - 3 = 2.
    std::vector<Case> const cases = {
        {"clockwise", rotate_document_clockwise,
            [](int x, int y, int, int h) { return SourcePixel{y, h - 1 - x}; }, Rect{1, 1, 2, 3},
            Rect{1, 2, 2, 2}, Rect{1, 0, 2, 5}, Rect{1, 0, 1, 5}, Rect{1, 0, 1, 2}, Rect{0, 4, 2, 2},
            {Guide{O::horizontal, 32}, Guide{O::vertical, 4 * 32 - 112}, Guide{O::horizontal, 6 * 32}}},
        {"counter-clockwise", rotate_document_counterclockwise,
            [](int x, int y, int w, int) { return SourcePixel{w - 1 - y, x}; }, Rect{1, 2, 2, 3},
            Rect{1, 2, 2, 2}, Rect{1, 1, 2, 5}, Rect{2, 1, 1, 5}, Rect{2, 4, 1, 2}, Rect{2, 0, 2, 2},
            {Guide{O::horizontal, 6 * 32 - 32}, Guide{O::vertical, 112}, Guide{O::horizontal, 0}}},
    };
    Document const original = sample_document();
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = original;
        c.turn(document);
        EXPECT_EQ(document.width(), 4);
        EXPECT_EQ(document.height(), 6);

        // Sizes come first because source_of gives valid old coordinates only if the sides have
        // swapped. A failed ASSERT leaves just this lambda, so the other buffers are still
        // compared.
        auto expect_turned = [&](PixelBuffer const& turned, PixelBuffer const& old) {
            ASSERT_EQ(turned.width(), old.height());
            ASSERT_EQ(turned.height(), old.width());
            ASSERT_EQ(turned.format(), old.format());
            for (int y = 0; y < turned.height(); ++y) {
                for (int x = 0; x < turned.width(); ++x) {
                    SourcePixel const s = c.source_of(x, y, old.width(), old.height());
                    ASSERT_EQ(pixel_at(turned, x, y), pixel_at(old, s.x, s.y)) << x << "," << y;
                }
            }
        };
        expect_turned(document.find_layer(1)->pixels(), original.find_layer(1)->pixels());
        expect_turned(document.find_layer(3)->pixels(), original.find_layer(3)->pixels());
        expect_turned(document.find_layer(3)->mask()->pixels, original.find_layer(3)->mask()->pixels);
        expect_turned(document.find_layer(2)->mask()->pixels, original.find_layer(2)->mask()->pixels);
        expect_turned(document.find_layer(5)->pixels(), original.find_layer(5)->pixels());
        for (std::size_t i = 0; i < original.channels().size(); ++i) {
            expect_turned(document.channels()[i].pixels(), original.channels()[i].pixels());
        }

        EXPECT_EQ(document.find_layer(1)->bounds(), (Rect{0, 0, 4, 6}));
        EXPECT_EQ(document.find_layer(3)->bounds(), c.content);
        EXPECT_EQ(document.find_layer(3)->mask()->bounds, c.content_mask);
        // The group's own mask covered exactly the content and still does.
        EXPECT_EQ(document.find_layer(2)->mask()->bounds, c.content);
        EXPECT_EQ(document.find_layer(2)->bounds(), c.group_bounds);
        EXPECT_EQ(document.find_layer(4)->bounds(), c.text);
        EXPECT_EQ(document.find_layer(4)->mask()->bounds, c.text_mask);
        EXPECT_EQ(document.find_layer(5)->bounds(), c.deep);
        EXPECT_EQ(document.find_layer(3)->mask()->disabled, true);
        EXPECT_EQ(document.find_layer(4)->mask()->default_color, 255);
        EXPECT_EQ(document.guides(), c.guides);

        // The sample holds 300 by 150, resolution units 1 and 2, and size units 1 and 5; each pair
        // must swap with the axes.
        DocumentPrintSettings const& print = document.print_settings();
        EXPECT_EQ(print.horizontal_resolution, 150.0);
        EXPECT_EQ(print.vertical_resolution, 300.0);
        EXPECT_EQ(print.horizontal_resolution_unit, 2);
        EXPECT_EQ(print.vertical_resolution_unit, 1);
        EXPECT_EQ(print.width_unit, 5);
        EXPECT_EQ(print.height_unit, 1);
    }
}

TEST(DocumentRotation, TurningAFourByTwoDocumentMovesALayerAndKeepsAPixellessMask)
{
    Document document(4, 2, PixelFormat::rgba8());
    Layer layer = pixel_layer(1, "L", numbered(2, 1, PixelFormat::rgba8()), Rect{1, 0, 2, 1});
    // Turned like the layer, this empty mask would move to (2 - 1 - 0, 3) = (1, 3); it has to stay
    // at (3, 1).
    layer.mask() = LayerMask{Rect{3, 1, 0, 0}, PixelBuffer(0, 0, PixelFormat::gray8()), 255, false};
    document.add_layer(std::move(layer));
    rotate_document_clockwise(document);
    EXPECT_EQ(document.width(), 2);
    EXPECT_EQ(document.height(), 4);
    EXPECT_EQ(document.find_layer(1)->bounds(), (Rect{2 - 0 - 1, 1, 1, 2}));
    EXPECT_EQ(document.find_layer(1)->mask()->bounds, (Rect{3, 1, 0, 0}));
}

TEST(DocumentRotation, ACornerThatWouldLeaveTheCoordinateRangeRefusesTheTurnAndChangesNothing)
{
    struct Case {
        char const* name;
        Transform turn;
        Rect far_bounds;
    };
    // The new x would be 4 - INT_MIN - 1 = 2^31 + 3 clockwise, the new y 6 - INT_MIN - 1 = 2^31 +
    // 5 counter-clockwise, both above INT_MAX.
    std::vector<Case> const cases = {
        {"clockwise, far above", rotate_document_clockwise, Rect{0, INT_MIN, 2, 1}},
        {"counter-clockwise, far left", rotate_document_counterclockwise, Rect{INT_MIN, 0, 1, 2}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Document document = sample_document();
        Layer text(9, "Far", LayerKind::text);
        text.set_bounds(c.far_bounds);
        // Nested behind layers that can be turned, so changing layers one by one until this one
        // throws would leave the earlier ones altered.
        document.find_layer(2)->add_child(std::move(text));
        std::string const before = describe(document);
        // describe leaves revisions out, so a rebuild that yields the same bytes shows only here.
        std::uint64_t const revision = document.find_layer(1)->pixel_revision();
        EXPECT_THROW(c.turn(document), std::overflow_error);
        EXPECT_EQ(describe(document), before);
        EXPECT_EQ(document.find_layer(1)->pixel_revision(), revision);
    }
}

} // namespace
} // namespace velmor
