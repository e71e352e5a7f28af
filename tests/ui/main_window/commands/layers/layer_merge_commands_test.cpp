#include "tests/ui/main_window/commands/layers/layer_command_window.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "formats/psd/document_io.h"
#include "ui/text/text_warp_render.h"

#include <QAction>

#include <cstdlib>
#include <functional>

namespace {

using namespace velmor;
using namespace velmor::test;

class LayerMergeCommands : public LayerCommandWindow {
protected:
    static std::uint8_t const* pixel_at(Layer const& layer, int x, int y)
    {
        return layer.pixels().pixel(x - layer.bounds().x, y - layer.bounds().y);
    }
};

TEST_F(LayerMergeCommands, MergeDownRefusesWithoutALayerBelow)
{
    open(20, 20, {pixel_layer(1, "Bottom", Rect{0, 0, 20, 20}, 255, 255, 255),
                     pixel_layer(2, "Top", Rect{0, 0, 5, 5}, 255, 0, 0)});
    document().set_active_layer(1);
    window->merge_down();
    EXPECT_EQ(status(), "No layer below to merge");
    EXPECT_EQ(document().layers().size(), 2u);
    EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(LayerMergeCommands, MergeDownBakesTheUpperLayerIntoTheOneBelow)
{
    Layer top = pixel_layer(2, "Top", Rect{4, 4, 4, 4}, 255, 0, 0);
    top.set_opacity(0.5f);
    open(20, 20, {pixel_layer(1, "Bottom", Rect{0, 0, 8, 8}, 0, 0, 255), std::move(top)});
    window->merge_down();
    EXPECT_EQ(status(), "Merged layer down");
    EXPECT_EQ(last_undo_label(), "Merge down");
    ASSERT_EQ(document().layers().size(), 1u);
    Layer const& merged = document().layers().front();
    EXPECT_EQ(merged.id(), 1u);
    EXPECT_EQ(merged.name(), "Bottom");
    EXPECT_EQ(merged.bounds(), (Rect{0, 0, 8, 8}));
    std::uint8_t const* blended = pixel_at(merged, 5, 5);
    EXPECT_NEAR(blended[0], 128, 2);
    EXPECT_NEAR(blended[2], 127, 2);
    EXPECT_EQ(document().active_layer_id(), 1u);
    window->undo();
    EXPECT_EQ(document().layers().size(), 2u);
}

TEST_F(LayerMergeCommands, AHiddenLayerBelowIsDroppedAndTheUpperKeepsItsId)
{
    Layer hidden = pixel_layer(1, "Hidden", Rect{0, 0, 8, 8}, 0, 0, 255);
    hidden.set_visible(false);
    open(20, 20, {std::move(hidden), pixel_layer(2, "Top", Rect{2, 2, 3, 3}, 255, 0, 0)});
    window->merge_down();
    ASSERT_EQ(document().layers().size(), 1u);
    EXPECT_EQ(document().layers().front().id(), 2u);
    EXPECT_EQ(document().layers().front().bounds(), (Rect{2, 2, 3, 3}));
}

// Among the merge sources, a text layer without pixels contributes its
// text, drawn where its bounds begin, at (0, 0) when it has no bounds.
TEST_F(LayerMergeCommands, ATextLayerWithoutPixelsMergesItsRenderedText)
{
    Layer text(2, "Caption", LayerKind::pixel);
    text.metadata()[layer_text_key] = "Hello";
    std::optional<PixelBuffer> const rendered = ui::render_text_layer_from_metadata(text);
    ASSERT_TRUE(rendered && !rendered->empty());
    open(400, 300, {pixel_layer(1, "Bottom", Rect{0, 0, 4, 4}, 0, 0, 255), std::move(text)});
    window->merge_down();
    EXPECT_EQ(status(), "Merged layer down");
    ASSERT_EQ(document().layers().size(), 1u);
    Layer const& merged = document().layers().front();
    EXPECT_EQ(merged.id(), 1u);
    EXPECT_EQ(merged.bounds(), (Rect{0, 0, std::max(4, rendered->width()), std::max(4, rendered->height())}));
}

TEST_F(LayerMergeCommands, OneSelectedGroupFlattensIntoAPixelLayerWithItsIdAndName)
{
    Layer group(5, "Folder", LayerKind::group);
    group.add_child(pixel_layer(6, "A", Rect{0, 0, 4, 4}, 255, 0, 0));
    group.add_child(pixel_layer(7, "B", Rect{2, 2, 4, 4}, 0, 255, 0));
    open(10, 10, {pixel_layer(1, "Background", Rect{0, 0, 10, 10}, 255, 255, 255), std::move(group)});
    select_layers({5, 6}); // the group counts once
    window->merge_down();
    EXPECT_EQ(status(), "Merged layers down");
    Layer const& merged = layer(5);
    EXPECT_EQ(merged.kind(), LayerKind::pixel);
    EXPECT_EQ(merged.name(), "Folder");
    EXPECT_EQ(merged.bounds(), (Rect{0, 0, 6, 6}));
    EXPECT_EQ(pixel_at(merged, 3, 3)[1], 255);
    EXPECT_EQ(document().find_layer(6), nullptr);
}

TEST_F(LayerMergeCommands, LockedOrEmptyTargetsAreRefused)
{
    Layer hidden = pixel_layer(2, "Hidden", Rect{0, 0, 4, 4}, 255, 0, 0);
    hidden.set_visible(false);
    Layer hidden_below = pixel_layer(1, "Below", Rect{0, 0, 4, 4}, 255, 0, 0);
    hidden_below.set_visible(false);
    open(10, 10, {std::move(hidden_below), std::move(hidden)});
    window->merge_down();
    EXPECT_EQ(status(), "Nothing to merge down");

    open(10, 10, {pixel_layer(1, "Below", Rect{0, 0, 4, 4}, 0, 0, 255), pixel_layer(2, "Top", Rect{0, 0, 4, 4}, 255, 0, 0)});
    set_layer_locks_image_pixels(layer(1), true);
    window->merge_down();
    EXPECT_EQ(status(), "Target layer pixels are locked. Unlock image pixels to merge down.");
    EXPECT_EQ(document().layers().size(), 2u);
    EXPECT_EQ(undo_steps(), 0u);
}

TEST_F(LayerMergeCommands, MergeVisibleKeepsUncoveredAreasTransparent)
{
    Layer hidden = pixel_layer(2, "Hidden", Rect{0, 0, 10, 10}, 0, 255, 0);
    hidden.set_visible(false);
    open(10, 10, {pixel_layer(1, "Red", Rect{0, 0, 5, 5}, 255, 0, 0), std::move(hidden)});
    window->merge_visible_to_new_layer();
    EXPECT_EQ(status(), "Merged visible layers to a new layer");
    Layer const& merged = document().layers().back();
    EXPECT_EQ(merged.name(), "Merged Visible");
    EXPECT_EQ(document().active_layer_id(), merged.id());
    EXPECT_EQ(merged.pixels().pixel(1, 1)[0], 255);
    EXPECT_EQ(merged.pixels().pixel(1, 1)[3], 255);
    EXPECT_EQ(merged.pixels().pixel(8, 8)[3], 0) << "nothing visible covers it";

    // All hidden: a fully transparent layer, not a black one.
    layer(1).set_visible(false);
    layer(merged.id()).set_visible(false);
    window->merge_visible_to_new_layer();
    PixelBuffer const& empty = document().layers().back().pixels();
    EXPECT_TRUE(std::ranges::all_of(empty.data(), [](std::uint8_t v) { return v == 0; }));
}

TEST_F(LayerMergeCommands, MergeVisibleRefusesLayersItCannotFlattenAndChangesNothing)
{
    open(4, 4, {Layer(1, "Deep", PixelBuffer(4, 4, PixelFormat::rgb16()))});
    window->merge_visible_to_new_layer();
    EXPECT_EQ(status(), "Merge Visible supports documents of 8-bit layers only.");
    EXPECT_EQ(document().layers().size(), 1u);
    EXPECT_EQ(undo_steps(), 0u);
}

} // namespace

namespace {

// The mean difference per colour byte over a rect between a picture and
// the canvas's straight-alpha RGBA8888 image shown over white.
double mean_difference_from_canvas(QImage const& canvas, Rect r, std::function<std::uint8_t const*(int, int)> other)
{
    double total = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        uchar const* row = canvas.constScanLine(y);
        for (int x = r.x; x < r.x + r.width; ++x) {
            int const a = row[x * 4 + 3];
            std::uint8_t const* p = other(x, y);
            for (int c = 0; c < 3; ++c) {
                total += std::abs((row[x * 4 + c] * a + 255 * (255 - a) + 127) / 255 - int(p[c]));
            }
        }
    }
    return total / (3.0 * r.width * r.height);
}

} // namespace

// The layer of layer_effects.psd that blends into red and green only: the
// canvas shows its inner glow as Merge Visible to New Layer bakes it and as
// the file's own picture has it, blue where the grey beneath keeps its blue.
TEST_F(LayerMergeCommands, TheCanvasShowsWhatMergeVisibleBakesAndTheFileStored)
{
    QString const path = QStringLiteral(VELMOR_FIXTURES_DIR "/psd/layer_effects.psd");
    psd::ReadOptions options;
    options.keep_merged_composite = true;
    Document const read = psd::DocumentIo::read_file(path.toStdString(), options);
    ASSERT_TRUE(read.metadata().composite.has_value());
    PixelBuffer const stored = *read.metadata().composite;
    ASSERT_TRUE(window->open_document_path(path));
    Layer const* glow = nullptr;
    for (Layer const& l : document().layers()) {
        glow = l.name() == "Inner Glow" ? &l : glow;
    }
    ASSERT_NE(glow, nullptr);
    Rect const area = glow->bounds();

    canvas()->ensure_render_cache();
    QImage const shown = canvas()->render_cache_image().convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(shown.size(), QSize(document().width(), document().height()));
    EXPECT_LT(mean_difference_from_canvas(shown, area, [&](int x, int y) { return stored.pixel(x, y); }), 2.0);

    QAction* merge = window->findChild<QAction*>(QStringLiteral("layerMergeVisibleAction"));
    ASSERT_NE(merge, nullptr);
    merge->trigger();
    ASSERT_TRUE(document().active_layer_id().has_value());
    Layer const& merged = *document().find_layer(*document().active_layer_id());
    ASSERT_EQ(merged.bounds(), Rect::from_size(document().width(), document().height()));
    // The merged layer is opaque here, over the file's grey background.
    EXPECT_LT(mean_difference_from_canvas(shown, area, [&](int x, int y) { return merged.pixels().pixel(x, y); }),
        2.0);
}
