/*
 * Tests how placed pictures are rendered, installed into layers and rebound to new contents. Most
 * tests start from a fixture whose two layers share one embedded source, then change locks, filter
 * stacks, placements or contents and check the returned optional or bool along with the document's
 * state. Rendering yields pixels and bounds without touching the layer; installing writes them in,
 * together with a filter record keyed by the layer's placed id; rebinding does this across the
 * layers of a source. Where a rebind is expected to fail, or two outcomes start from one state,
 * the tests mostly work on a copy of the document, whose layers keep their ids.
 */
#include "ui/main_window/smart_objects/smart_object_previews.h"
#include "ui/main_window/smart_objects/smart_object_rebinding.h"

#include "core/model/document.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_store.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

namespace {

using namespace velmor;
using namespace velmor::ui;

QImage rendering_picture(int width, int height)
{
    // A QImage built from a size and format has uninitialised pixels, so the fill is what makes
    // two pictures of the same size compare equal.
    QImage image(width, height, QImage::Format_RGBA8888);
    image.fill(QColor(30, 90, 200, 255));
    return image;
}

SharedBytes rendering_png(int width, int height)
{
    QByteArray data;
    QBuffer buffer(&data);
    // QBuffer must be open for writing before save, which then encodes straight into the byte
    // array it wraps.
    buffer.open(QIODevice::WriteOnly);
    rendering_picture(width, height).save(&buffer, "PNG");
    // Every call allocates a new shared buffer, even for the same picture; the render-once test
    // relies on that to tell new contents from old.
    return std::make_shared<std::vector<std::uint8_t> const>(data.begin(), data.end());
}

SmartObjectPlacement rendering_placement(std::string uuid, double x, double y, double w, double h)
{
    SmartObjectPlacement placement;
    placement.source_uuid = std::move(uuid);
    // Corners run clockwise from the top left as x, y pairs, so indexes 0 and 2 are the left and
    // right ends of the top edge. For x 10.5, y 20, w 40, h 20 they are (10.5, 20), (50.5, 20),
    // (50.5, 40) and (10.5, 40).
    placement.transform = {x, y, x + w, y, x + w, y + h, x, y + h};
    placement.width = w;
    placement.height = h;
    return placement;
}

SmartFilterStack blur_stack()
{
    SmartFilterEntry entry;
    entry.kind = SmartFilterKind::gaussian_blur;
    entry.name = "Gaussian Blur...";
    entry.filter_class = "GsnB";
    entry.settings = SmartFilterGaussianBlur{2.0};
    SmartFilterStack stack;
    stack.entries.push_back(entry);
    return stack;
}

// A 100 x 80 document whose two layers show one 20 x 10 embedded picture.
struct RenderingDocument {
    RenderingDocument()
    {
        test::test_application();
        document.metadata().smart_objects.add_embedded("old", "photo.png", "png ", rendering_png(20, 10));
        // The layers sit side by side at x 10 and x 50, both 20 x 10 at y 10. Their pixels start
        // opaque black, unlike the blue source, so they do not yet show a rendering.
        for (int i = 0; i < 2; ++i) {
            Layer& layer = document.add_layer(
                Layer(document.allocate_layer_id(), i == 0 ? "photo 2" : "Sky", test::filled_rgba8(20, 10, 0, 0, 0, 255)));
            layer.set_bounds(Rect{10 + 40 * i, 10, 20, 10});
            store_smart_object_placement(layer, rendering_placement("old", 10 + 40 * i, 10, 20, 10));
            // Filter records are looked up by this id, so it differs per layer: "placed-0" and
            // "placed-1".
            layer.metadata()[smart_object_placed_key] = "placed-" + std::to_string(i);
            ids.push_back(layer.id());
        }
    }
    // Looks the layer up by id in the fixture's own document. To reach the same layer in a copied
    // document, pass the id to that copy's find_layer instead.
    Layer& layer(int index) { return *document.find_layer(ids[index]); }
    SmartObjectRebind rebind(SmartObjectRebindMode mode, QImage picture) const
    {
        SmartObjectRebind r;
        r.mode = mode;
        r.source_uuid = "old";
        r.picture = std::move(picture);
        // A refresh keeps the source id, so the new one stays empty; the other modes move the
        // layers to "new".
        r.new_source_uuid = mode == SmartObjectRebindMode::refresh ? std::string() : std::string("new");
        // The bases drive renaming: a layer name that starts with the old base gets the new one,
        // so "photo 2" becomes "beach 2" while "Sky" is left alone.
        r.old_base = "photo";
        r.new_base = "beach";
        return r;
    }
    Document document{100, 80, PixelFormat::rgba8()};
    std::vector<std::uint64_t> ids;
};

TEST(SmartObjectRendering, PlacementsAndWarpsRenderOrRefuse)
{
    test::test_application();
    QImage const picture = rendering_picture(20, 10);
    std::optional<SmartObjectImage> const placed
        = render_smart_object_pixels(picture, rendering_placement("u", 10.5, 20, 40, 20), TransformInterpolation::Bilinear);
    ASSERT_TRUE(placed);
    // The x range 10.5 to 50.5 grows outward to 10 to 51, hence 41 columns for a 40 wide
    // placement. The y range 20 to 40 is whole and stays 20 rows.
    EXPECT_EQ(placed->bounds, (Rect{10, 20, 41, 20})) << "left floored, right ceiled";
    EXPECT_EQ(placed->image.size(), QSize(41, 20));

    // All four corners coincide at (5, 5), so there is no area to map the picture onto and the
    // render must return nothing.
    SmartObjectPlacement collapsed = rendering_placement("u", 5, 5, 0, 0);
    EXPECT_FALSE(render_smart_object_pixels(picture, collapsed, TransformInterpolation::Bicubic));
    EXPECT_FALSE(render_smart_object_pixels(QImage(), rendering_placement("u", 0, 0, 4, 4), TransformInterpolation::Bicubic));

    SmartObjectWarp empty_mesh;
    std::optional<SmartObjectImage> const unwarped = render_smart_object_pixels(
        picture, rendering_placement("u", 10.5, 20, 40, 20), empty_mesh, TransformInterpolation::Bilinear);
    ASSERT_TRUE(unwarped) << "a warp without points renders through the placement";
    EXPECT_EQ(unwarped->bounds, placed->bounds);
}

TEST(SmartObjectRendering, OnlyLayersThatRenderFromTheirContentsPreview)
{
    RenderingDocument d;
    struct Case {
        char const* lock;
        bool renders;
    };
    // An "external" lock still renders from the stored contents, while "filters" and "warp" locks
    // refuse. The empty string stands for a layer with no lock key at all.
    for (Case const& c : {Case{"", true}, Case{"external", true}, Case{"filters", false}, Case{"warp", false}}) {
        // Taken by value, so a lock set for one case does not carry over into the next.
        Layer layer = d.layer(0);
        if (*c.lock != '\0') {
            layer.metadata()[smart_object_lock_key] = c.lock;
        }
        EXPECT_EQ(render_smart_object_unfiltered_layer_preview(d.document, layer, TransformInterpolation::Bicubic, {})
                      .has_value(),
            c.renders)
            << c.lock;
    }
    // No source is stored under "missing", so the lookup fails and the preview is empty.
    Layer orphan = d.layer(0);
    orphan.metadata()[smart_object_key] = "missing";
    EXPECT_FALSE(render_smart_object_layer_preview(d.document, orphan, TransformInterpolation::Bicubic, nullptr, {}));
}

TEST(SmartObjectRendering, InstallingIsAllOrNothing)
{
    RenderingDocument d;
    Layer& layer = d.layer(0);
    layer.set_smart_filter_stack(blur_stack());
    std::optional<SmartObjectLayerPreview> preview
        = render_smart_object_layer_preview(d.document, layer, TransformInterpolation::Bicubic, nullptr, {});
    ASSERT_TRUE(preview);
    EXPECT_GT(preview->bounds.width, preview->unfiltered_bounds.width) << "the blur spreads";

    // Without authoring, a stack needs an intact cached record already.
    Rect const before = layer.bounds();
    // The last argument allows authoring a record. With false and no record for "placed-0" the
    // install must fail, and the checks below confirm that neither bounds, status key nor records
    // were written before it gave up.
    EXPECT_FALSE(install_smart_object_layer_preview(d.document, layer, *preview, false));
    EXPECT_EQ(layer.bounds(), before);
    EXPECT_FALSE(layer.metadata().contains(smart_object_raster_status_key));
    EXPECT_TRUE(d.document.metadata().smart_filter_effects.empty());

    ASSERT_TRUE(install_smart_object_layer_preview(d.document, layer, *preview, true));
    EXPECT_EQ(layer.bounds(), preview->bounds);
    EXPECT_EQ(layer.metadata().at(smart_object_raster_status_key), "velmor_raster");
    EXPECT_NE(d.document.metadata().smart_filter_effects.find_unique("placed-0"), nullptr);
    // The same call that failed above now succeeds, because the authored install left a record for
    // this layer.
    EXPECT_TRUE(install_smart_object_layer_preview(d.document, layer, *preview, false)) << "now the record exists";

    Layer& plain = d.layer(1);
    // Counted after the first layer's record was added, so the comparison below sees only what
    // refreshing the layer without a stack does.
    std::size_t const records = d.document.metadata().smart_filter_effects.blocks.size();
    ASSERT_TRUE(refresh_smart_object_layer_preview(d.document, plain, TransformInterpolation::Bicubic, true, {}));
    EXPECT_EQ(plain.bounds(), (Rect{50, 10, 20, 10}));
    EXPECT_EQ(d.document.metadata().smart_filter_effects.blocks.size(), records) << "no stack, no record";
}

TEST(SmartObjectRendering, ARefreshKeepsPlacementsWithinHalfAPixelAndRescalesOthers)
{
    RenderingDocument d;
    // The stored size differs from the 20 x 10 picture by 0.4 in both directions, under the half
    // pixel limit. The refresh must therefore leave the placement, the dirty flag and the placed
    // id untouched.
    SmartObjectPlacement nearly = rendering_placement("old", 10, 10, 20, 10);
    nearly.width = 20.4;
    nearly.height = 9.6;
    store_smart_object_placement(d.layer(0), nearly);
    SmartObjectRebind same = d.rebind(SmartObjectRebindMode::refresh, rendering_picture(20, 10));
    ASSERT_TRUE(rebind_smart_object_layers(d.document, same));
    EXPECT_EQ(smart_object_placement_from_layer(d.layer(0)), nearly);
    EXPECT_FALSE(layer_smart_object_block_dirty(d.layer(0)));
    EXPECT_EQ(smart_object_placed_uuid(d.layer(0)), "placed-0");

    // Twice the pixels at the same resolution: twice the size on the canvas;
    // at twice the resolution: the same size.
    SmartObjectRebind doubled = d.rebind(SmartObjectRebindMode::refresh, rendering_picture(40, 20));
    // The copy takes the first rescale, so the second one below starts again from a 20 x 10
    // placement instead of an already doubled one.
    Document twice = d.document;
    ASSERT_TRUE(rebind_smart_object_layers(twice, doubled));
    auto const grown = smart_object_placement_from_layer(*twice.find_layer(d.ids[1]))->transform;
    // The second layer spans x 50 to 70 with its centre at 60. Doubling around that centre gives
    // 40 to 80, so the width and the left edge both come out as 40.
    EXPECT_NEAR(grown[2] - grown[0], 40, 1e-9);
    EXPECT_NEAR(grown[0], 40, 1e-9) << "around the centre";
    doubled.source_dpi = 144;
    ASSERT_TRUE(rebind_smart_object_layers(d.document, doubled));
    auto const kept = smart_object_placement_from_layer(d.layer(1))->transform;
    EXPECT_NEAR(kept[2] - kept[0], 20, 1e-9);
    // The corners did not move, yet the block is dirty: an unchanged transform does not mean that
    // nothing was rewritten.
    EXPECT_TRUE(layer_smart_object_block_dirty(d.layer(1)));
}

TEST(SmartObjectRendering, LocksDecideBetweenSkippingAndFailing)
{
    RenderingDocument d;
    d.layer(1).metadata()[smart_object_lock_key] = "filters";
    // A copy by value, kept to show that the skipped layer's metadata comes through the update
    // unchanged.
    Layer const locked = d.layer(1);
    SmartObjectRebind update = d.rebind(SmartObjectRebindMode::refresh, rendering_picture(20, 10));
    update.include_linked = true;
    Document linked_update = d.document;
    EXPECT_TRUE(rebind_smart_object_layers(linked_update, update)) << "an update skips what it cannot render";
    EXPECT_EQ(linked_update.find_layer(d.ids[1])->metadata(), locked.metadata());

    SmartObjectRebind commit = update;
    commit.include_linked = false;
    commit.renew_placed_ids = true;
    // The helper leaves this empty for a refresh, so it is set by hand here. With these settings
    // the locked layer makes the whole rebind fail instead of being skipped.
    commit.new_source_uuid = "new";
    Document committed = d.document;
    EXPECT_FALSE(rebind_smart_object_layers(committed, commit));

    Document replaced = d.document;
    EXPECT_FALSE(rebind_smart_object_layers(replaced, d.rebind(SmartObjectRebindMode::replace, rendering_picture(20, 10))));
    // A relink rebinds linked layers only, and fails over any other.
    d.layer(0).metadata()[smart_object_lock_key] = "external";
    // With the "filters" lock gone, the second layer is an ordinary embedded one. The relink fails
    // because that layer is not linked, even though the first one is.
    d.layer(1).metadata().erase(smart_object_lock_key);
    EXPECT_FALSE(rebind_smart_object_layers(d.document, d.rebind(SmartObjectRebindMode::relink, rendering_picture(20, 10))));
}

TEST(SmartObjectRendering, ANewSourceRenamesReKeysAndDropsTheOldRecords)
{
    RenderingDocument d;
    d.layer(0).set_smart_filter_stack(blur_stack());
    // Authors a record under "placed-0" first, so that the replace has an old record to drop.
    ASSERT_TRUE(refresh_smart_object_layer_preview(d.document, d.layer(0), TransformInterpolation::Bicubic, true, {}));
    ASSERT_NE(d.document.metadata().smart_filter_effects.find_unique("placed-0"), nullptr);

    ASSERT_TRUE(rebind_smart_object_layers(d.document, d.rebind(SmartObjectRebindMode::replace, rendering_picture(40, 10))));
    EXPECT_EQ(d.layer(0).name(), "beach 2");
    EXPECT_EQ(d.layer(1).name(), "Sky");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(smart_object_source_uuid(d.layer(i)), "new");
        EXPECT_NE(smart_object_placed_uuid(d.layer(i)), "placed-" + std::to_string(i));
        // The stored width follows the new picture, 40 pixels wide instead of 20.
        EXPECT_EQ(smart_object_placement_from_layer(d.layer(i))->width, 40);
    }
    EXPECT_EQ(d.document.metadata().smart_filter_effects.find_unique("placed-0"), nullptr);
    // The filtered layer still has a record after the replace, now found under its new placed id.
    EXPECT_NE(d.document.metadata().smart_filter_effects.find_unique(smart_object_placed_uuid(d.layer(0))), nullptr);
}

// The layer's rendering comes straight into layer pixels; its bytes are the
// placed picture's, through the corners alone and through a mesh.
TEST(SmartObjectRendering, LayerRendersHaveThePlacedPicturesBytes)
{
    RenderingDocument d;
    QImage picture(20, 10, QImage::Format_RGBA8888);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            // Colour varies with both coordinates, so a shifted or flipped sample changes the
            // bytes. Column 3 is fully transparent, which puts an alpha edge inside the picture.
            picture.setPixelColor(x, y, QColor(x * 12, y * 25, (x * y) % 256, x == 3 ? 0 : 255));
        }
    }
    SmartObjectPlacement tilted = rendering_placement("old", 10, 10, 20, 10);
    // Fractional corners that form no parallelogram: the top edge drops 3.25 over its length and
    // the bottom edge 2.5.
    tilted.transform = {12.25, 8.5, 33.0, 11.75, 30.5, 22.0, 9.75, 19.5};
    SmartObjectWarp bent;
    // Two by two points, listed row by row: (0, 0), (20, 1.5), (0, 10), (20, 8.5). The right side
    // is squeezed from 10 to 7 high.
    bent.u_order = 2;
    bent.v_order = 2;
    bent.xs = {0, 20, 0, 20};
    bent.ys = {0, 1.5, 10, 8.5};
    for (std::optional<SmartObjectWarp> const& warp : {std::optional<SmartObjectWarp>(), std::optional(bent)}) {
        std::optional<SmartObjectImage> const placed
            = render_smart_object_pixels(picture, tilted, warp, TransformInterpolation::Bicubic);
        std::optional<SmartObjectLayerPreview> const preview = render_smart_object_image_preview(
            picture, tilted, warp, TransformInterpolation::Bicubic, nullptr, Rect::from_size(100, 80));
        ASSERT_TRUE(placed && preview) << warp.has_value();
        EXPECT_EQ(preview->bounds, placed->bounds);
        // The widths must agree before the rows are compared, since memcmp reads as many bytes
        // from the image's scan line as the layer's row holds.
        ASSERT_EQ(preview->pixels.width(), placed->image.width());
        for (int y = 0; y < placed->image.height(); ++y) {
            std::span<std::uint8_t const> const row = preview->pixels.row(y);
            ASSERT_EQ(std::memcmp(row.data(), placed->image.constScanLine(y), row.size()), 0)
                << "row " << y << (warp ? " warped" : "");
        }
    }
}

// Copies of a layer placed alike share one rendering after a replace; one
// placed elsewhere gets its own, and each shows what it would alone.
TEST(SmartObjectRendering, LayersPlacedAlikeShareOneRendering)
{
    RenderingDocument d;
    Layer& copy = d.document.add_layer(
        Layer(d.document.allocate_layer_id(), "photo 3", test::filled_rgba8(20, 10, 0, 0, 0, 255)));
    copy.set_bounds(Rect{10, 10, 20, 10});
    // Same corners as the first layer, under a different placed id, so sharing has to follow from
    // the placement and not from the id.
    store_smart_object_placement(copy, rendering_placement("old", 10, 10, 20, 10));
    copy.metadata()[smart_object_placed_key] = "placed-2";
    // The copy is not in the fixture's ids, so its id is kept here to find the layer again after
    // the rebind.
    std::uint64_t const copy_id = copy.id();
    ASSERT_TRUE(rebind_smart_object_layers(d.document, d.rebind(SmartObjectRebindMode::replace, rendering_picture(40, 10))));
    Layer const& first = d.layer(0);
    Layer const& apart = d.layer(1);
    Layer const& alike = *d.document.find_layer(copy_id);
    EXPECT_TRUE(alike.pixels().shares_bytes_with(first.pixels()));
    EXPECT_FALSE(apart.pixels().shares_bytes_with(first.pixels()));
    // Sharing must not change the result: all three layers are compared with a separate render of
    // their own stored placement.
    for (Layer const* layer : {&first, &apart, &alike}) {
        std::optional<SmartObjectLayerPreview> const alone = render_smart_object_image_preview(rendering_picture(40, 10),
            *smart_object_placement_from_layer(*layer), std::nullopt, TransformInterpolation::Bicubic, nullptr,
            Rect::from_size(100, 80));
        ASSERT_TRUE(alone);
        EXPECT_EQ(layer->bounds(), alone->bounds);
        EXPECT_TRUE(std::ranges::equal(layer->pixels().data(), alone->pixels.data())) << layer->name();
    }
}

// A dialog's opening and its commit decode and place embedded contents
// once; new contents, another placement or another kernel render afresh.
TEST(SmartObjectRendering, UnchangedEmbeddedContentsAreRenderedOnce)
{
    RenderingDocument d;
    auto unfiltered = [&](TransformInterpolation kernel) {
        std::optional<SmartObjectRaster> raster
            = render_smart_object_unfiltered_layer_preview(d.document, d.layer(0), kernel, {});
        // A non-fatal check, because gtest's ASSERT macros need a function returning void. On
        // failure the caller gets an empty buffer.
        EXPECT_TRUE(raster);
        return raster ? raster->pixels : PixelBuffer();
    };
    PixelBuffer const first = unfiltered(TransformInterpolation::Bicubic);
    EXPECT_TRUE(unfiltered(TransformInterpolation::Bicubic).shares_bytes_with(first));
    EXPECT_FALSE(unfiltered(TransformInterpolation::Bilinear).shares_bytes_with(first));

    PixelBuffer const again = unfiltered(TransformInterpolation::Bicubic);
    SmartObjectSource* source = d.document.metadata().smart_objects.find("old");
    // The same picture encoded again into a new buffer. The pixels come out equal, yet they must
    // not share bytes with the earlier render, so reuse does not depend on the decoded result
    // being the same.
    source->data = rendering_png(20, 10);
    PixelBuffer const renewed = unfiltered(TransformInterpolation::Bicubic);
    EXPECT_FALSE(renewed.shares_bytes_with(again)) << "new bytes are new contents";
    EXPECT_TRUE(std::ranges::equal(renewed.data(), again.data()));

    // Moves the placement two pixels right, from x 10 to 12, with size and contents unchanged; the
    // position alone is enough to call for a new render.
    store_smart_object_placement(d.layer(0), rendering_placement("old", 12, 10, 20, 10));
    std::optional<SmartObjectRaster> const moved
        = render_smart_object_unfiltered_layer_preview(d.document, d.layer(0), TransformInterpolation::Bicubic, {});
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->pixels.shares_bytes_with(renewed));
    EXPECT_EQ(moved->bounds, (Rect{12, 10, 20, 10}));
}

} // namespace
