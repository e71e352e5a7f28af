/*
 * Draws short layer lists with the screen walk onto QImages one row high and checks two things:
 * the entries and counters that the walk writes to a RenderProfile, and the pixels it leaves.
 * Where the result must agree with the buffer walk, the same layers are put into a document,
 * flattened with flatten_document_rgba8 and compared byte for byte. The walk blends onto what the
 * image already holds, so a test that draws fills its image first: white for the profile test,
 * transparent where a flattened buffer is the reference.
 */
#include "render/flatten/flatten_rgba8.h"
#include "render/screen/screen_compositor.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

using namespace velmor;
using render_detail::RenderProfile;
using render_detail::ScreenWalk;

namespace {

QImage white_image(int width)
{
    QImage image(width, 1, QImage::Format_RGBA8888);
    image.fill(Qt::white);
    return image;
}

test::Rgba image_pixel(QImage const& image, int x)
{
    // Format_RGBA8888 keeps its bytes in the order R, G, B, A on any machine, so they can be read
    // one by one. Row 0 is read, and x is not checked against the width.
    std::uint8_t const* p = image.constScanLine(0) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The image is drawn on as it stands, so the caller chooses the backdrop. The profile has to
// outlive the walk, which writes to it through a pointer.
RenderProfile render(QImage& image, std::vector<Layer> const& layers, Rect clip)
{
    RenderProfile profile;
    ui::QImageRenderTarget target(&image, 0, 0);
    ScreenWalk const walk{render_detail::WalkContext{clip, nullptr, false, nullptr, nullptr}, &profile};
    render_detail::composite_screen_layers(target, layers, walk);
    return profile;
}

} // namespace

TEST(ScreenProfile, RecordsEveryNodeStepWithPathKindAndOutcome)
{
    Layer line_fed(1, "top\nline", test::solid_row(2, {0, 0, 0, 255}));
    ColorOverlayEffect overlay;
    overlay.color = {0, 0, 0};
    line_fed.layer_style().color_overlays = {overlay}; // styled: drawn afresh like the rest
    Layer nameless(2, "", test::solid_row(2, {0, 0, 0, 255}));
    nameless.set_bounds(Rect{5, 0, 2, 1}); // wholly outside the clip
    // Made with a kind and no pixels, so the walk records it as unsupported; its entry still
    // carries the clip's full area of 2.
    Layer text(3, "words", LayerKind::text);
    Layer hidden(4, "hidden", test::solid_row(2, {0, 0, 0, 255}));
    hidden.set_visible(false);
    Layer clear(5, "clear", test::solid_row(2, {0, 0, 0, 255}));
    clear.set_opacity(0.0f);
    // The group keeps its full opacity, so its child is walked in place and gets an entry of its
    // own, which stands before the group's in the table below.
    Layer group = test::group_of(6, {Layer(7, "inner", test::solid_row(1, {9, 9, 9, 255}))});
    group.set_name("folder");

    QImage image = white_image(2);
    RenderProfile const profile
        = render(image, {line_fed, nameless, text, hidden, clear, group}, Rect{0, 0, 2, 1});

    struct Want {
        char const* path;
        char const* kind;
        char const* outcome;
        std::int64_t area;
    };
    Want const want[] = {
        {"top line", "pixel", "pixel_style", 2},
        {"<unnamed>", "pixel", "skip_empty_clip", 0},
        {"words", "text", "skip_unsupported", 2},
        {"hidden", "pixel", "skip_invisible", 0},
        {"clear", "pixel", "skip_zero_opacity", 0},
        {"folder/inner", "pixel", "pixel", 1},
        {"folder", "group", "group", 2},
    };
    // ASSERT, because the loop indexes both lists with the same i.
    ASSERT_EQ(profile.entries.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(profile.entries[i].path, want[i].path) << i;
        EXPECT_EQ(profile.entries[i].kind, want[i].kind) << i;
        EXPECT_EQ(profile.entries[i].outcome, want[i].outcome) << i;
        EXPECT_EQ(profile.entries[i].area, want[i].area) << i;
        EXPECT_GE(profile.entries[i].elapsed_ms, 0.0) << i;
    }
    // Seven visits are the six layers of the list and the group's child. The pixel area is 2 for
    // the styled layer plus 1 for the child; skipped layers add nothing to it.
    EXPECT_EQ(profile.visited_layers, 7);
    EXPECT_EQ(profile.skipped_invisible, 1);
    EXPECT_EQ(profile.skipped_zero_opacity, 1);
    EXPECT_EQ(profile.skipped_empty_clip, 1);
    EXPECT_EQ(profile.skipped_unsupported, 1);
    EXPECT_EQ(profile.group_layers, 1);
    EXPECT_EQ(profile.pixel_layers, 2);
    EXPECT_EQ(profile.pixel_area, 3);
    // Later layers lie on top: the child covers column 0, and column 1 keeps the black of the
    // first layer.
    EXPECT_EQ(image_pixel(image, 0), (test::Rgba{9, 9, 9, 255}));
    EXPECT_EQ(image_pixel(image, 1), (test::Rgba{0, 0, 0, 255}));
}

TEST(ScreenProfile, LongNamesAreCutToTheirFirst140Bytes)
{
    std::string const long_name(200, 'n');
    // An empty parent path puts no slash before the name.
    EXPECT_EQ(render_detail::profile_path("", long_name), std::string(140, 'n'));
    EXPECT_EQ(render_detail::profile_path("a/b", "c\td\re"), "a/b/c d e");
}

// The screen walk composites like the shared walk: a faded group, a clipping
// group and an adjustment give the same bytes as on an RGBA8 buffer.
TEST(ScreenCompositor, DrawsTheSameBytesAsTheBufferWalk)
{
    // Alphas of 255, 128 and 0 let the clipped layer meet an opaque, a partial and an empty base.
    Layer base = test::pixel_layer(1, test::pixel_row({{200, 10, 10, 255}, {10, 200, 10, 128}, {0, 0, 0, 0}}));
    Layer clipped = test::pixel_layer(2, test::solid_row(3, {0, 0, 250, 200}));
    clipped.set_clipped(true);
    Layer child = test::pixel_layer(3, test::solid_row(3, {90, 90, 30, 255}));
    child.set_blend_mode(BlendMode::screen);
    Layer group = test::group_of(4, {child});
    group.set_opacity(0.4f);
    std::vector<Layer> const layers{base, clipped, group};

    QImage image(3, 1, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    RenderProfile profile;
    ui::QImageRenderTarget target(&image, 0, 0);
    render_detail::composite_screen_layers(
        target, layers, ScreenWalk{render_detail::WalkContext{Rect{0, 0, 3, 1}, nullptr, false, nullptr, nullptr}, &profile});

    Document document = test::document_of(3, layers);
    PixelBuffer const flat = flatten_document_rgba8(document);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(image_pixel(image, x), test::pixel_at(flat, x)) << x;
    }
    // The clipping group has no node step of its own; the group's child does not
    // get one either, since a faded group is composited on its own.
    ASSERT_EQ(profile.entries.size(), 1u);
    EXPECT_EQ(profile.entries[0].outcome, "group");
}

// The advanced blending options that a layered file keeps: a layer or group
// that leaves channels out of its blend, and layers that knock out to the
// list's backdrop. The screen walk, profiled or not, gives the buffer walk's
// bytes for each.
TEST(ScreenCompositor, LeftOutChannelsAndKnockoutDrawAsInTheBufferWalk)
{
    // Each channel number goes in as four bytes, high byte first, so {0, 1} becomes 0 0 0 0 0 0 0
    // 1; by the cases below 0 is red, 1 green and 2 blue. The layer is taken by value, so the one
    // passed in stays unchanged for other cases.
    auto leave_out = [](Layer layer, std::vector<std::uint8_t> channels) {
        std::vector<std::uint8_t> block;
        for (std::uint8_t c : channels) {
            block.insert(block.end(), {0, 0, 0, c});
        }
        layer.unknown_psd_blocks().push_back(UnknownPsdBlock{"brst", block});
        return layer;
    };
    auto knock_out = [](Layer layer) {
        layer.unknown_psd_blocks().push_back(UnknownPsdBlock{"knko", {1, 0, 0, 0}});
        return layer;
    };
    Layer const under = test::pixel_layer(1, test::pixel_row({{200, 40, 90, 255}, {20, 220, 60, 160}, {0, 0, 0, 0}}));
    Layer const over = test::pixel_layer(2, test::solid_row(3, {30, 90, 240, 200}));
    Layer glow = test::pixel_layer(2, test::solid_row(3, {30, 90, 240, 255}));
    glow.set_fill_opacity(0.3f);
    InnerGlowEffect inner;
    inner.size = 2.0f;
    glow.layer_style().inner_glows = {inner};
    Layer screen_child = test::pixel_layer(4, test::solid_row(3, {90, 90, 30, 255}));
    screen_child.set_blend_mode(BlendMode::screen);
    struct Case {
        char const* name;
        std::vector<Layer> layers;
    };
    std::vector<Case> const cases{
        {"a layer that leaves blue out", {under, leave_out(over, {2})}},
        {"a styled layer that leaves blue out", {under, leave_out(glow, {2})}},
        {"a group that leaves red and green out", {under, leave_out(test::group_of(3, {screen_child}), {0, 1})}},
        {"a Screen layer that knocks out", {under, knock_out(screen_child)}},
        {"a layer that knocks out inside a group", {under, test::group_of(3, {over, knock_out(screen_child)})}},
    };
    for (Case const& c : cases) {
        PixelBuffer const flat = flatten_document_rgba8(test::document_of(3, c.layers));
        for (bool profiled : {false, true}) {
            // A new image for each pass, since a second walk over the first one's result would
            // blend the layers twice.
            QImage image(3, 1, QImage::Format_RGBA8888);
            image.fill(Qt::transparent);
            RenderProfile profile;
            ui::QImageRenderTarget target(&image, 0, 0);
            render_detail::composite_screen_layers(target, c.layers,
                ScreenWalk{render_detail::WalkContext{Rect{0, 0, 3, 1}, nullptr, false, nullptr, nullptr},
                    profiled ? &profile : nullptr});
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(image_pixel(image, x), test::pixel_at(flat, x)) << c.name << (profiled ? ", profiled" : "")
                                                                          << " at " << x;
            }
        }
    }
}
