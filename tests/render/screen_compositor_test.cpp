/*
 * Tests the screen walk together with the cache that keeps drawn images of simply styled layers,
 * on QImages one row high. The render helper passes a document key with the walk; a cacheable
 * layer that lies wholly inside the clip is drawn through a stored image, and other layers are
 * drawn directly. The tests tell the two ways apart by the outcome in the profile and by the
 * number of entries. The cache outlives a single render, so a test that counts entries calls
 * clear_layer_image_cache first. The remaining tests check the profile itself and compare the
 * walk's bytes with a flattened buffer.
 */
#include "render/flatten_rgba8.h"
#include "render/layer_image_cache.h"
#include "render/screen_compositor.h"

#include "render_test_support.h"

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
    std::uint8_t const* p = image.constScanLine(0) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// A pixel layer with one shown Normal colour overlay: what the cache keeps.
Layer overlaid_layer(unsigned long long id, Rect bounds)
{
    // One row whatever bounds.height says, so callers pass a height of 1.
    PixelBuffer pixels(bounds.width, 1, PixelFormat::rgba8());
    for (int x = 0; x < bounds.width; ++x) {
        std::uint8_t* p = pixels.pixel(x, 0);
        // Even columns are (200, 100, 50) at alpha 255 and odd ones (10, 20, 30) at alpha 128, so
        // a shifted pixel shows and partial alpha is covered.
        p[0] = std::uint8_t(200 - 190 * (x % 2));
        p[1] = std::uint8_t(100 - 80 * (x % 2));
        p[2] = std::uint8_t(50 - 20 * (x % 2));
        p[3] = std::uint8_t(x % 2 == 0 ? 255 : 128);
    }
    Layer layer = test::pixel_layer(id, std::move(pixels));
    layer.set_bounds(bounds);
    layer.layer_style().color_overlays.push_back(ColorOverlayEffect{});
    return layer;
}

// The document key is part of what a cache entry is found by, so two renders can share an image if
// they pass the same key.
RenderProfile render(QImage& image, std::vector<Layer> const& layers, Rect clip, std::uint64_t document_key)
{
    RenderProfile profile;
    ui::QImageRenderTarget target(&image, 0, 0);
    ScreenWalk const walk{render_detail::WalkContext{clip, nullptr, false, nullptr, nullptr}, &profile, document_key};
    render_detail::composite_screen_layers(target, layers, walk);
    return profile;
}

// The layer's own pixels at its opacity over white, computed here: layer
// effects draw nothing yet, so that is what the canvas must show.
test::Rgba expected_over_white(Layer const& layer, int x)
{
    // x is a canvas column, so the layer's left edge is taken off first: with the layer at 1,
    // canvas column 2 reads its pixel 1, (10, 20, 30, 128).
    test::Rgba const source = test::pixel_at(layer.pixels(), x - layer.bounds().x);
    // Pixel alpha times layer opacity: 128 / 255 * 0.5 is about 0.25. Fill opacity is left out, so
    // a test that lowers it has to give its own strength.
    return test::over_opaque({255, 255, 255, 255}, source, source[3] / 255.0 * layer.opacity());
}

} // namespace

TEST(ScreenLayerImageCache, StoresOnceReusesAndKeysOnOpacityAndDocument)
{
    render_detail::clear_layer_image_cache();
    Rect const whole{0, 0, 4, 1};
    Layer layer = overlaid_layer(7, Rect{1, 0, 2, 1});
    layer.set_opacity(0.5f);

    QImage first = white_image(4);
    RenderProfile profile = render(first, {layer}, whole, 1);
    ASSERT_EQ(profile.entries.size(), 1u);
    EXPECT_EQ(profile.entries[0].outcome, "pixel_cached_or_empty");
    EXPECT_EQ(render_detail::cached_layer_image_count(), 1u);
    // Two pixels of four bytes: the entry has the layer's size, not the canvas's.
    EXPECT_EQ(render_detail::cached_layer_image_bytes(), 2u * 4u);
    for (int x : {1, 2}) {
        EXPECT_EQ(image_pixel(first, x), expected_over_white(layer, x)) << x;
    }
    EXPECT_EQ(image_pixel(first, 0), (test::Rgba{255, 255, 255, 255}));

    QImage second = white_image(4);
    // The outcome has the same name whether the image was just stored or reused, so reuse is shown
    // by the count staying at 1.
    profile = render(second, {layer}, whole, 1);
    EXPECT_EQ(profile.entries[0].outcome, "pixel_cached_or_empty");
    EXPECT_EQ(render_detail::cached_layer_image_count(), 1u);
    EXPECT_EQ(second, first);

    // A new opacity must never show the old image.
    layer.set_opacity(0.25f);
    QImage faded = white_image(4);
    render(faded, {layer}, whole, 1);
    // The image drawn at 0.5 stays in the cache next to the new one, as opacity is part of the
    // key.
    EXPECT_EQ(render_detail::cached_layer_image_count(), 2u);
    for (int x : {1, 2}) {
        EXPECT_EQ(image_pixel(faded, x), expected_over_white(layer, x)) << x;
    }

    // The same layer in another document is another entry.
    QImage other = white_image(4);
    render(other, {layer}, whole, 2);
    EXPECT_EQ(render_detail::cached_layer_image_count(), 3u);
    EXPECT_EQ(other, faded);
}

TEST(ScreenLayerImageCache, FillOpacityAndBlendModeChangesAreNotServedStale)
{
    render_detail::clear_layer_image_cache();
    Rect const whole{0, 0, 3, 1};
    Layer layer = overlaid_layer(3, Rect{0, 0, 3, 1});
    QImage image = white_image(3);
    render(image, {layer}, whole, 1);
    // The counts below are measured against this one entry: staying at 1 means that the direct
    // draws stored nothing.
    ASSERT_EQ(render_detail::cached_layer_image_count(), 1u);

    // A lowered fill opacity is drawn directly: a cached alpha byte would round it.
    layer.set_fill_opacity(0.5f);
    QImage half_fill = white_image(3);
    EXPECT_EQ(render(half_fill, {layer}, whole, 1).entries[0].outcome, "pixel_style");
    EXPECT_EQ(render_detail::cached_layer_image_count(), 1u);
    test::Rgba const source = test::pixel_at(layer.pixels(), 0);
    // Pixel 0 has alpha 255 and the layer is at full opacity, so the fill opacity of 0.5 is the
    // whole strength.
    EXPECT_EQ(image_pixel(half_fill, 0), test::over_opaque({255, 255, 255, 255}, source, 0.5));

    // Another mode makes the layer uncacheable: drawn directly, multiplied.
    layer.set_blend_mode(BlendMode::multiply);
    // Put back to full, so that the blend mode is the one reason left for a direct draw.
    layer.set_fill_opacity(1.0f);
    QImage multiplied = white_image(3);
    RenderProfile const profile = render(multiplied, {layer}, whole, 1);
    EXPECT_EQ(profile.entries[0].outcome, "pixel_style");
    EXPECT_EQ(render_detail::cached_layer_image_count(), 1u);
    EXPECT_EQ(image_pixel(multiplied, 0), (test::Rgba{200, 100, 50, 255})); // white × colour is the colour
}

TEST(ScreenLayerImageCache, MovedLayerReusesItsImageAndClippedLayerIsDrawnDirectly)
{
    render_detail::clear_layer_image_cache();
    Layer layer = overlaid_layer(9, Rect{1, 0, 2, 1});
    QImage image = white_image(4);
    render(image, {layer}, Rect{0, 0, 4, 1}, 1);
    ASSERT_EQ(render_detail::cached_layer_image_count(), 1u);

    // Pixels and opacity stay as they were, and the position is not part of the key, so the stored
    // image serves at the new place.
    layer.set_bounds(Rect{2, 0, 2, 1});
    QImage moved = white_image(4);
    RenderProfile profile = render(moved, {layer}, Rect{0, 0, 4, 1}, 1);
    EXPECT_EQ(profile.entries[0].outcome, "pixel_cached_or_empty");
    EXPECT_EQ(render_detail::cached_layer_image_count(), 1u);
    EXPECT_EQ(image_pixel(moved, 1), (test::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(image_pixel(moved, 2), expected_over_white(layer, 2));
    EXPECT_EQ(image_pixel(moved, 3), expected_over_white(layer, 3));

    // A new layer only partly inside the clip is drawn directly and not kept.
    Layer partial = overlaid_layer(10, Rect{1, 0, 2, 1});
    QImage clipped = white_image(4);
    // The clip ends after column 1 while the layer covers columns 1 and 2, so an image kept from
    // this render would lack its second pixel.
    profile = render(clipped, {partial}, Rect{0, 0, 2, 1}, 1);
    EXPECT_EQ(profile.entries[0].outcome, "pixel_style");
    EXPECT_EQ(render_detail::cached_layer_image_count(), 1u);
    EXPECT_EQ(image_pixel(clipped, 1), expected_over_white(partial, 1));
    EXPECT_EQ(image_pixel(clipped, 2), (test::Rgba{255, 255, 255, 255}));
}

TEST(ScreenLayerImageCache, OnlySimpleStylesAreCacheable)
{
    struct Case {
        char const* what;
        void (*change)(Layer&);
        bool cacheable;
    };
    // The cases change a layer that is cacheable as it stands, which the first one proves. The
    // gradient stroke and the drop shadow are added beside the overlay, so one unfit effect is
    // enough to refuse the layer.
    Case const cases[] = {
        {"colour overlay", [](Layer&) {}, true},
        {"solid stroke", [](Layer& l) { l.layer_style().color_overlays.clear(); l.layer_style().strokes.push_back({}); },
            true},
        {"gradient stroke",
            [](Layer& l) {
                StrokeEffect stroke;
                stroke.fill_type = StrokeFillType::gradient;
                l.layer_style().strokes.push_back(stroke);
            },
            false},
        {"multiply overlay", [](Layer& l) { l.layer_style().color_overlays[0].blend_mode = BlendMode::multiply; },
            false},
        {"drop shadow", [](Layer& l) { l.layer_style().drop_shadows.push_back({}); }, false},
        {"disabled drop shadow",
            [](Layer& l) {
                DropShadowEffect shadow;
                // An effect that is switched off does not count against the layer.
                shadow.enabled = false;
                l.layer_style().drop_shadows.push_back(shadow);
            },
            true},
        {"lowered fill opacity", [](Layer& l) { l.set_fill_opacity(0.5f); }, false},
        {"effects hidden", [](Layer& l) { l.layer_style().show_effects = false; }, false},
        {"no effects", [](Layer& l) { l.layer_style().color_overlays.clear(); }, false},
        {"enabled mask",
            [](Layer& l) {
                LayerMask mask;
                mask.bounds = Rect{0, 0, 2, 1};
                mask.pixels = PixelBuffer(2, 1, PixelFormat::gray8());
                // A mask of 255 throughout hides nothing, yet the layer is refused: that the mask
                // is enabled decides, not its values.
                mask.pixels.clear(255);
                l.set_mask(mask);
            },
            false},
        {"disabled mask",
            [](Layer& l) {
                LayerMask mask;
                mask.bounds = Rect{0, 0, 2, 1};
                mask.pixels = PixelBuffer(2, 1, PixelFormat::gray8());
                mask.pixels.clear(0);
                mask.disabled = true;
                l.set_mask(mask);
            },
            true},
        {"blend if",
            [](Layer& l) {
                LayerBlendIf blend_if;
                blend_if.gray_source = BlendIfThresholds{5, 5, 255, 255};
                l.set_blend_if(blend_if, true);
            },
            false},
    };
    for (Case const& c : cases) {
        // A new layer for each case, so that changes do not add up from one case to the next.
        Layer layer = overlaid_layer(1, Rect{0, 0, 2, 1});
        c.change(layer);
        EXPECT_EQ(render_detail::layer_image_cacheable(layer, nullptr), c.cacheable) << c.what;
    }
    Layer layer = overlaid_layer(1, Rect{0, 0, 2, 1});
    // The override names layer 1 and gives the bounds it already has; being overridden is enough
    // to refuse it.
    render_detail::LayerBoundsOverrides const overrides{{1, Rect{0, 0, 2, 1}, nullptr, std::nullopt, std::nullopt}};
    EXPECT_FALSE(render_detail::layer_image_cacheable(layer, &overrides)) << "override";
}

TEST(ScreenProfile, RecordsEveryNodeStepWithPathKindAndOutcome)
{
    render_detail::clear_layer_image_cache();
    // The line break in the name becomes a space in the recorded path. The layer has no style, so
    // it is not cacheable and its outcome is plain "pixel".
    Layer line_fed(1, "top\nline", test::solid_row(2, {0, 0, 0, 255}));
    Layer nameless(2, "", test::solid_row(2, {0, 0, 0, 255}));
    nameless.set_bounds(Rect{5, 0, 2, 1}); // wholly outside the clip
    Layer text(3, "words", LayerKind::text);
    Layer hidden(4, "hidden", test::solid_row(2, {0, 0, 0, 255}));
    hidden.set_visible(false);
    Layer clear(5, "clear", test::solid_row(2, {0, 0, 0, 255}));
    clear.set_opacity(0.0f);
    Layer group = test::group_of(6, {Layer(7, "inner", test::solid_row(1, {9, 9, 9, 255}))});
    group.set_name("folder");

    QImage image = white_image(2);
    RenderProfile const profile
        = render(image, {line_fed, nameless, text, hidden, clear, group}, Rect{0, 0, 2, 1}, 1);

    struct Want {
        char const* path;
        char const* kind;
        char const* outcome;
        std::int64_t area;
    };
    // The child's entry stands before its group's. Layers skipped for their clip, visibility or
    // opacity have area 0, while the unsupported one carries the clip's area of 2.
    Want const want[] = {
        {"top line", "pixel", "pixel", 2},
        {"<unnamed>", "pixel", "skip_empty_clip", 0},
        {"words", "text", "skip_unsupported", 2},
        {"hidden", "pixel", "skip_invisible", 0},
        {"clear", "pixel", "skip_zero_opacity", 0},
        {"folder/inner", "pixel", "pixel", 1},
        {"folder", "group", "group", 2},
    };
    ASSERT_EQ(profile.entries.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(profile.entries[i].path, want[i].path) << i;
        EXPECT_EQ(profile.entries[i].kind, want[i].kind) << i;
        EXPECT_EQ(profile.entries[i].outcome, want[i].outcome) << i;
        EXPECT_EQ(profile.entries[i].area, want[i].area) << i;
        EXPECT_GE(profile.entries[i].elapsed_ms, 0.0) << i;
    }
    EXPECT_EQ(profile.visited_layers, 7);
    EXPECT_EQ(profile.skipped_invisible, 1);
    EXPECT_EQ(profile.skipped_zero_opacity, 1);
    EXPECT_EQ(profile.skipped_empty_clip, 1);
    EXPECT_EQ(profile.skipped_unsupported, 1);
    EXPECT_EQ(profile.group_layers, 1);
    EXPECT_EQ(profile.pixel_layers, 2);
    EXPECT_EQ(profile.pixel_area, 3);
    EXPECT_EQ(image_pixel(image, 0), (test::Rgba{9, 9, 9, 255}));
    // The child is one pixel wide, so column 1 keeps the black of the first layer, the lowest in
    // the list.
    EXPECT_EQ(image_pixel(image, 1), (test::Rgba{0, 0, 0, 255}));
}

TEST(ScreenProfile, LongNamesAreCutToTheirFirst140Bytes)
{
    std::string const long_name(200, 'n');
    EXPECT_EQ(render_detail::profile_path("", long_name), std::string(140, 'n'));
    EXPECT_EQ(render_detail::profile_path("a/b", "c\td\re"), "a/b/c d e");
}

// The screen walk composites like the shared walk: a faded group, a clipping
// group and an adjustment give the same bytes as on an RGBA8 buffer.
TEST(ScreenCompositor, DrawsTheSameBytesAsTheBufferWalk)
{
    Layer base = test::pixel_layer(1, test::pixel_row({{200, 10, 10, 255}, {10, 200, 10, 128}, {0, 0, 0, 0}}));
    Layer clipped = test::pixel_layer(2, test::solid_row(3, {0, 0, 250, 200}));
    clipped.set_clipped(true);
    Layer child = test::pixel_layer(3, test::solid_row(3, {90, 90, 30, 255}));
    child.set_blend_mode(BlendMode::screen);
    Layer group = test::group_of(4, {child});
    group.set_opacity(0.4f);
    std::vector<Layer> const layers{base, clipped, group};

    QImage image(3, 1, QImage::Format_RGBA8888);
    // The flattened buffer starts transparent, so the image must too; white would show through the
    // partly transparent pixel in column 1.
    image.fill(Qt::transparent);
    RenderProfile profile;
    ui::QImageRenderTarget target(&image, 0, 0);
    render_detail::composite_screen_layers(
        target, layers, ScreenWalk{render_detail::WalkContext{Rect{0, 0, 3, 1}, nullptr, false, nullptr, nullptr}, &profile, 1});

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
