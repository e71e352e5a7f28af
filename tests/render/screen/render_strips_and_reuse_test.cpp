// Large unstyled renders are walked in strips, and reuse scratch planes and
// image memory of earlier renders: neither may change a byte, and reused
// memory must never show what an earlier render left in it.
#include "render/cache/buffer_pool.h"
#include "render/screen/document_render.h"
#include "render/flatten/flatten_rgba8.h"
#include "render/walk/layer_tree_compositor.h"
#include "render/cache/render_image_pool.h"
#include "render/targets/rgba_buffer_target.h"
#include "render/screen/screen_compositor.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <tuple>
#include <vector>

using namespace velmor;

namespace {

// The canvas must be tall enough for walk_strips to cut it into three strips or more, as the first
// test asserts; with a single strip that test would compare two whole walks.
constexpr int width = 300;
constexpr int height = 500;

// Colour and alpha depend on column, row and seed alone, so a rebuilt layer has the same bytes and
// a row drawn one place off shows. At x 0, y 0 and seed 1 the pixel is (31, 17, 7, 51).
PixelBuffer banded_pattern(int w, int h, int seed)
{
    PixelBuffer buffer(w, h, PixelFormat::rgba8());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = buffer.pixel(x, y);
            p[0] = std::uint8_t((x * 7 + y * 3 + seed * 31) & 255);
            p[1] = std::uint8_t((x * 13 + y * 5 + seed * 17) & 255);
            p[2] = std::uint8_t((x + y * 11 + seed * 7) & 255);
            // Alpha steps through 0, 51, 102, 153, 204 and 255 in blocks three pixels wide. With
            // seed 1, row 0 has 51 at columns 0 to 2, 255 at columns 12 to 14 and 0 at columns 15
            // to 17.
            p[3] = std::uint8_t(((x / 3 + y + seed) % 6) * 51);
        }
    }
    return buffer;
}

LayerMask ramp_mask(Rect bounds)
{
    LayerMask mask;
    mask.bounds = bounds;
    mask.pixels = PixelBuffer(bounds.width, bounds.height, PixelFormat::gray8());
    for (int y = 0; y < bounds.height; ++y) {
        for (int x = 0; x < bounds.width; ++x) {
            *mask.pixels.pixel(x, y) = std::uint8_t((x * 5 + y * 3) & 255);
        }
    }
    // Neither 0 nor 255, so a pixel that takes the default can be told from one that is fully
    // hidden or fully shown.
    mask.default_color = 90;
    return mask;
}

// Layers that cross strip borders: offset and masked layers, an isolated
// group, a faded pass-through group and a clipping group.
Document striped_document()
{
    Document document(width, height, PixelFormat::rgba8());
    document.add_layer(Layer(1, "bottom", banded_pattern(width, height, 1)));
    Layer offset(2, "offset", banded_pattern(200, 300, 2));
    offset.set_bounds(Rect{150, 180, 200, 300});
    offset.set_blend_mode(BlendMode::overlay);
    // The mask covers columns 100 to 219 and rows 150 to 409 while the layer covers rows 180 to
    // 479 from column 150 on, so part of the layer lies outside its mask.
    offset.set_mask(ramp_mask(Rect{100, 150, 120, 260}));
    document.add_layer(offset);
    Layer base(3, "base", banded_pattern(width, 260, 3));
    // The base covers rows 120 to 379 and the layer clipped to it fills the canvas, so the rows
    // above and below the base show whether clipping holds in every strip.
    base.set_bounds(Rect{0, 120, width, 260});
    document.add_layer(base);
    Layer clipped(4, "clipped", banded_pattern(width, height, 4));
    clipped.set_clipped(true);
    clipped.set_blend_mode(BlendMode::color_dodge);
    document.add_layer(clipped);
    Layer inner(5, "inner", banded_pattern(width, height, 5));
    inner.set_blend_mode(BlendMode::multiply);
    Layer isolated = test::group_of(6, {inner});
    isolated.set_blend_mode(BlendMode::normal);
    isolated.set_opacity(0.75f);
    document.add_layer(isolated);
    Layer faded_child(7, "faded child", banded_pattern(width, height, 6));
    faded_child.set_blend_mode(BlendMode::soft_light);
    Layer faded = test::group_of(8, {faded_child});
    faded.set_opacity(0.5f);
    document.add_layer(faded);
    return document;
}

// Compares pixels and leaves out the padding at the end of a row, whose bytes are not part of the
// picture. Two null images count as equal, so a caller that might get one has to check isNull
// first.
bool same_rows(QImage const& a, QImage const& b)
{
    if (a.size() != b.size() || a.format() != b.format()) {
        return false;
    }
    // Four bytes a pixel for RGBA8888, three for RGB888, the two formats used here. An RGB888 row
    // of 1250 pixels has 3750 bytes to compare, though Qt aligns the row to 3752.
    std::size_t const row = std::size_t(a.width()) * (a.format() == QImage::Format_RGBA8888 ? 4 : 3);
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), row) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(StripWalk, FlatteningInStripsGivesTheWholeWalksBytes)
{
    Document const document = striped_document();
    ASSERT_GE(render_detail::walk_strips(Rect{0, 0, width, height}).size(), 3u);
    PixelBuffer const strips = flatten_document_rgba8(document);
    PixelBuffer whole(width, height, PixelFormat::rgba8());
    whole.clear(0);
    render_detail::RgbaBufferTarget target(whole);
    render_detail::composite_layers(target, document.layers(),
        render_detail::WalkContext{Rect{0, 0, width, height}, nullptr, true, nullptr, nullptr});
    // Checked first with ASSERT, because memcmp reads the full length of the whole buffer from
    // both sides.
    ASSERT_EQ(strips.data().size(), whole.data().size());
    EXPECT_EQ(0, std::memcmp(strips.data().data(), whole.data().data(), whole.data().size()));
}

TEST(StripWalk, ScreenRendersInStripsGiveTheWholeWalksBytes)
{
    Document const document = striped_document();
    QImage whole(width, height, QImage::Format_RGBA8888);
    whole.fill(Qt::transparent);
    ui::QImageRenderTarget target(&whole, 0, 0);
    render_detail::composite_screen_layers(target, document.layers(),
        render_detail::ScreenWalk{render_detail::WalkContext{Rect{0, 0, width, height}, nullptr, false, nullptr,
                                      &document.metadata().patterns},
            nullptr});
    for (int workers : {1, 2, 3}) {
        QImage const strips = render_detail::render_document_rect_with_workers(
            document, QRect(0, 0, width, height), true, nullptr, workers);
        EXPECT_TRUE(same_rows(strips, whole)) << workers << " bands";
    }
}

TEST(BufferReuse, AScratchOnReusedPlanesStartsTransparent)
{
    Rect const rect{3, 4, 256, 256};
    {
        // The inner scope destroys this target before the next one is made, which hands its planes
        // to the pool. The planes are filled with values other than zero, so one that is reused
        // without clearing shows.
        render_detail::ScratchTarget dirty(rect, true);
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            for (int x = rect.x; x < rect.x + rect.width; ++x) {
                dirty.set_pixel(x, y, {{200, 100, 50}, 0.7f});
                dirty.raise_clip_alpha(x, y, 0.9f);
            }
        }
    }
    // There must be planes to reuse, or the checks below could pass on newly allocated memory.
    EXPECT_GT(render_detail::pooled_bytes(), 0u);
    EXPECT_LE(render_detail::pooled_bytes(), render_detail::pooled_buffer_budget);
    render_detail::ScratchTarget fresh(rect, true);
    for (std::uint8_t v : fresh.rgb()) {
        ASSERT_EQ(v, 0);
    }
    for (float v : fresh.alpha()) {
        ASSERT_EQ(v, 0.0f);
    }
    for (float v : fresh.clip_alpha()) {
        ASSERT_EQ(v, 0.0f);
    }
    // Guards against an empty plane, over which the loop above would run no step and still pass.
    EXPECT_EQ(fresh.rgb().size(), std::size_t(256 * 256 * 3));
}

// A large render leaves its image memory to the next one, which must clear
// every row: transparent with alpha, white without.
TEST(BufferReuse, ARenderOnReusedImageMemoryShowsNothingOfTheLastOne)
{
    int const side = 1100; // above the size from which image memory is pooled
    Document painted(side, side, PixelFormat::rgba8());
    painted.add_layer(Layer(1, "paint", banded_pattern(side, side, 9)));
    Document const empty(side, side, PixelFormat::rgba8());
    for (bool alpha : {true, false}) {
        for (int workers : {1, 4}) {
            {
                // This image has to be gone before the second render begins, as its memory goes
                // back to the pool when its last holder is destroyed.
                QImage const first = render_detail::render_document_rect_with_workers(
                    painted, QRect(0, 0, side, side), alpha, nullptr, workers);
                ASSERT_FALSE(first.isNull());
            }
            EXPECT_GT(render_detail::pooled_render_image_bytes(), 0u);
            QImage const second = render_detail::render_document_rect_with_workers(
                empty, QRect(0, 0, side, side), alpha, nullptr, workers);
            ASSERT_FALSE(second.isNull());
            QImage expected(side, side, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
            expected.fill(alpha ? Qt::transparent : Qt::white);
            // Pooled memory has to use the row length that a QImage of this size and format picks
            // for itself: 1100 * 4 = 4400 bytes with alpha, 1100 * 3 = 3300 without.
            EXPECT_EQ(second.bytesPerLine(), expected.bytesPerLine());
            EXPECT_TRUE(same_rows(second, expected)) << "alpha " << alpha << ", " << workers << " bands";
        }
    }
}

// Copies of a pooled image keep its memory until the last one goes.
TEST(BufferReuse, APooledImageOutlivesTheRenderInItsCopies)
{
    QImage copy;
    {
        QImage image = render_detail::pooled_render_image(1200, 1000, QImage::Format_RGBA8888);
        ASSERT_FALSE(image.isNull());
        image.fill(Qt::red);
        copy = image;
    }
    // The same size and format as the image just destroyed, so memory given back too soon would be
    // likely to be handed out here.
    QImage const other = render_detail::pooled_render_image(1200, 1000, QImage::Format_RGBA8888);
    ASSERT_FALSE(other.isNull());
    EXPECT_NE(other.constBits(), copy.constBits());
    EXPECT_EQ(copy.pixelColor(17, 900), QColor(Qt::red));
}

namespace {

// A large document of offset, masked and grouped layers, different for each seed.
Document large_document(int w, int h, int seed)
{
    Document document(w, h, PixelFormat::rgba8());
    document.add_layer(Layer(1, "bottom", banded_pattern(w, h, seed)));
    Layer offset(2, "offset", banded_pattern(w / 2, h / 2, seed + 1));
    offset.set_bounds(Rect{w / 5, h / 3, w / 2, h / 2});
    offset.set_blend_mode(seed % 2 == 0 ? BlendMode::multiply : BlendMode::screen);
    offset.set_mask(ramp_mask(Rect{w / 4, h / 4, w / 3, h / 2}));
    document.add_layer(offset);
    Layer inner(3, "inner", banded_pattern(w, h, seed + 2));
    inner.set_blend_mode(BlendMode::overlay);
    Layer isolated = test::group_of(4, {inner});
    isolated.set_blend_mode(BlendMode::normal);
    isolated.set_opacity(0.6f);
    document.add_layer(isolated);
    return document;
}

// The rect drawn whole into an image of its own, cleared as a render clears
// it: nothing of the render's pooled image memory or band split.
QImage fresh_render(Document const& document, QRect rect, bool alpha)
{
    QImage image(rect.width(), rect.height(), alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    image.fill(alpha ? Qt::transparent : Qt::white);
    // The target takes the document position of the image's first pixel: for a rect at (30, 20),
    // document pixel (30, 20) lands at (0, 0). The clip below stays in document coordinates.
    ui::QImageRenderTarget target(&image, rect.x(), rect.y());
    render_detail::composite_screen_layers(target, document.layers(),
        render_detail::ScreenWalk{render_detail::WalkContext{Rect{rect.x(), rect.y(), rect.width(), rect.height()},
                                      nullptr, false, nullptr, &document.metadata().patterns},
            nullptr});
    return image;
}

} // namespace

// Renders of other documents, sizes, formats and band counts, one after the
// other on the pool's reused image memory, each give the bytes of a render on
// fresh memory, whatever ran before them.
TEST(BufferReuse, InterleavedRendersGiveTheBytesOfFreshRenders)
{
    std::vector<Document> const documents{
        large_document(1100, 1000, 1), large_document(1400, 900, 4), large_document(1250, 1200, 7)};
    struct Step {
        std::size_t document;
        QRect rect;
        bool alpha;
        int workers;
    };
    // Neighbouring steps draw different documents, and size, format and worker count vary along
    // the list, so what one step leaves in memory is wrong for the next. Two of the rects start
    // away from the origin.
    std::vector<Step> const steps{{0, QRect(0, 0, 1100, 1000), true, 4}, {1, QRect(0, 0, 1400, 900), false, 1},
        {2, QRect(0, 0, 1250, 1200), true, 3}, {0, QRect(30, 20, 1040, 960), true, 1},
        {2, QRect(0, 100, 1250, 1000), false, 4}, {1, QRect(0, 0, 1400, 900), true, 2},
        {0, QRect(0, 0, 1100, 1000), false, 3}, {2, QRect(0, 0, 1250, 1200), true, 1}};
    std::vector<QImage> expected;
    for (Step const& step : steps) {
        expected.push_back(fresh_render(documents[step.document], step.rect, step.alpha));
    }
    // In the second round step 0 too follows a render of this test, the last step of the first
    // round.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            Step const& step = steps[i];
            QImage const image = render_detail::render_document_rect_with_workers(
                documents[step.document], step.rect, step.alpha, nullptr, step.workers);
            EXPECT_TRUE(same_rows(image, expected[i])) << "round " << round << ", step " << i;
        }
    }
    EXPECT_GT(render_detail::pooled_render_image_bytes(), 0u);
}

// The pieces of a banded render are whole walk strips that cover the clip in
// order, several a worker.
TEST(BufferReuse, RenderPiecesAreWholeStripsCoveringTheClip)
{
    for (auto [w, h, workers] : {std::tuple{4000, 3000, 8}, std::tuple{1100, 1000, 3}, std::tuple{70000, 130, 2}}) {
        auto const pieces = render_detail::document_render_pieces(w, h, workers);
        int const strip = render_detail::walk_strip_rows(w);
        ASSERT_FALSE(pieces.empty());
        // At least two pieces a worker, unless the canvas has fewer strips than that. The division
        // rounds up: if a strip were 64 rows, 130 rows would make (130 + 63) / 64 = 3 strips.
        EXPECT_GE(int(pieces.size()), std::min(workers * 2, (h + strip - 1) / strip));
        int next = 0;
        for (auto const& [first, end] : pieces) {
            EXPECT_EQ(first, next);
            EXPECT_GT(end, first);
            // A piece may hold part of a strip if it reaches the bottom; any other border has to
            // fall between two strips, where the single walk changes strips too.
            EXPECT_TRUE((end - first) % strip == 0 || end == h) << w << "x" << h;
            next = end;
        }
        EXPECT_EQ(next, h);
    }
}
