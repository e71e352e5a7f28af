// Whole-document resizes and quarter turns fill their buffers in bands of
// rows on several threads; these show that the bands join into exactly the
// bytes of making each buffer whole on one thread, for every pixel size,
// layers off the canvas, masks, groups and channels.
#include "core/transform/document_transform_support.h"
#include "core/transform/document_transforms.h"
#include "core/transform/parallel_jobs.h"
#include "core/transform/pixel_resample.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor {
namespace {

// Fills a buffer from a linear congruential generator, so the same seed gives the same bytes on
// each run and a failure can be repeated. The 32-bit state wraps around by design. The top byte is
// taken because the low bits of such a generator repeat after short periods.
PixelBuffer noise(int width, int height, PixelFormat format, std::uint32_t seed)
{
    PixelBuffer buffer(width, height, format);
    std::uint32_t state = seed;
    for (std::uint8_t& byte : buffer.data()) {
        state = state * 1664525u + 1013904223u;
        byte = std::uint8_t(state >> 24);
    }
    return buffer;
}

// The bounds are set apart from the pixels and nothing here compares the two, so callers must pass
// a rect with the buffer's own width and height.
Layer layer_at(unsigned long long id, PixelBuffer pixels, Rect bounds)
{
    Layer layer(id, "Layer", std::move(pixels));
    layer.set_bounds(bounds);
    return layer;
}

// Large enough that most buffers span several bands of a quarter of a
// million pixels, with sizes that leave a short last band.
Document banded_document()
{
    // Each buffer gets its own seed, so pixels taken from the wrong layer, mask or channel would
    // show. At 880,000 pixels a canvas-sized buffer needs at least four bands of 250,000, while
    // the 3 x 2 layer below fits in one.
    Document document(1100, 800, PixelFormat::rgba8());
    document.add_layer(layer_at(1, noise(1100, 800, PixelFormat::rgba8(), 1), Rect{0, 0, 1100, 800}));
    // Starts 20 rows above the canvas, and layer 4 below starts 50 columns left of it, so the
    // off-canvas parts of layers are compared too.
    Layer masked = layer_at(2, noise(901, 703, PixelFormat::rgb8(), 2), Rect{37, -20, 901, 703});
    masked.set_mask(LayerMask{Rect{10, 10, 611, 509}, noise(611, 509, PixelFormat::gray8(), 3), 0, false});
    document.add_layer(std::move(masked));
    document.add_layer(layer_at(3, noise(1100, 800, PixelFormat::gray8(), 4), Rect{0, 0, 1100, 800}));
    document.add_layer(layer_at(4, noise(700, 500, PixelFormat::rgb16(), 5), Rect{-50, 300, 700, 500}));
    Layer group(5, "Group", LayerKind::group);
    group.add_child(layer_at(6, noise(513, 777, PixelFormat::rgba8(), 6), Rect{500, 10, 513, 777}));
    group.add_child(layer_at(7, noise(3, 2, PixelFormat::rgba8(), 7), Rect{1, 1, 3, 2}));
    // The union of the two children: x runs from 1 to 500 + 513 = 1013 and y from 1 to 10 + 777 =
    // 787, which gives 1012 x 786. Change it along with either child.
    group.set_bounds(Rect{1, 1, 1012, 786});
    document.add_layer(std::move(group));
    document.add_channel(DocumentChannel(1, "Alpha 1", DocumentChannelKind::alpha, noise(1100, 800, PixelFormat::gray8(), 8)));
    return document;
}

std::vector<Layer const*> pixel_layers(Document const& document)
{
    // Ids 1 to 7 are the ones banded_document() hands out; 5 is the group and is skipped. Going by
    // id gives the same order for the original and the changed document, so equal indices mean the
    // same layer. The pointers lead into the document, which must outlive them.
    std::vector<Layer const*> layers;
    for (unsigned long long id = 1; id <= 7; ++id) {
        if (Layer const* layer = document.find_layer(id); layer && layer->kind() == LayerKind::pixel) {
            layers.push_back(layer);
        }
    }
    return layers;
}

TEST(BandedTransforms, ResizingInBandsGivesTheBytesOfResamplingEachBufferWhole)
{
    struct Size {
        int width;
        int height;
    };
    Document const original = banded_document();
    // Covers an exact half, an uneven enlargement, a width that shrinks while the height grows, an
    // exact doubling and a collapse to a single pixel.
    for (Size const size : {Size{550, 400}, Size{1333, 901}, Size{7, 1999}, Size{2200, 1600}, Size{1, 1}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        // A fresh copy for each size, so no result is resampled from an earlier result.
        Document document = original;
        resize_image_and_layers(document, size.width, size.height);
        std::vector<Layer const*> const before = pixel_layers(original);
        std::vector<Layer const*> const after = pixel_layers(document);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE("layer " + std::to_string(before[i]->id()));
            Rect const bounds = after[i]->bounds();
            // The target size comes from the resized layer's own bounds, so this comparison judges
            // the pixels and leaves open whether the bounds themselves were scaled correctly.
            PixelBuffer const whole = resample_pixel_buffer(before[i]->pixels(), bounds.width, bounds.height);
            EXPECT_EQ(after[i]->pixels().const_bytes(), whole.const_bytes());
            if (before[i]->mask()) {
                LayerMask const& mask = *after[i]->mask();
                PixelBuffer const whole_mask
                    = resample_pixel_buffer(before[i]->mask()->pixels, mask.bounds.width, mask.bounds.height);
                EXPECT_EQ(mask.pixels.const_bytes(), whole_mask.const_bytes());
            }
        }
        // A channel covers the canvas, so its target is the new document size, not the bounds of
        // some layer.
        PixelBuffer const channel = resample_pixel_buffer(original.channels()[0].pixels(), size.width, size.height);
        EXPECT_EQ(document.channels()[0].pixels().const_bytes(), channel.const_bytes());
    }
}

// Pixel by pixel, the way a quarter turn is defined.
PixelBuffer turned_pixel_by_pixel(PixelBuffer const& source, bool clockwise)
{
    // Width and height change places. Whole pixels are copied by their byte count, so the same
    // loop serves gray, RGB, RGBA and 16-bit buffers.
    PixelBuffer turned(source.height(), source.width(), source.format());
    std::size_t const bytes = bytes_per_pixel(source.format());
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // For a 3 x 2 source, turned into 2 x 3, the top left pixel (0, 0) goes to (1, 0), the
            // top right corner, when clockwise, and to (0, 2), the bottom left corner, when
            // counter-clockwise.
            int const tx = clockwise ? source.height() - 1 - y : y;
            int const ty = clockwise ? x : source.width() - 1 - x;
            std::memcpy(turned.pixel(tx, ty), source.pixel(x, y), bytes);
        }
    }
    return turned;
}

TEST(BandedTransforms, TurningInBandsMovesEveryPixelWhereAQuarterTurnTakesIt)
{
    Document const original = banded_document();
    for (bool const clockwise : {true, false}) {
        SCOPED_TRACE(clockwise ? "clockwise" : "counter-clockwise");
        Document document = original;
        clockwise ? rotate_document_clockwise(document) : rotate_document_counterclockwise(document);
        std::vector<Layer const*> const before = pixel_layers(original);
        std::vector<Layer const*> const after = pixel_layers(document);
        // The loop indexes both lists by the same i, so a lost layer has to stop the test here.
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE("layer " + std::to_string(before[i]->id()));
            EXPECT_EQ(after[i]->pixels().const_bytes(),
                turned_pixel_by_pixel(before[i]->pixels(), clockwise).const_bytes());
            if (before[i]->mask()) {
                EXPECT_EQ(after[i]->mask()->pixels.const_bytes(),
                    turned_pixel_by_pixel(before[i]->mask()->pixels, clockwise).const_bytes());
            }
        }
        EXPECT_EQ(document.channels()[0].pixels().const_bytes(),
            turned_pixel_by_pixel(original.channels()[0].pixels(), clockwise).const_bytes());
    }
}

TEST(BandedTransforms, EveryJobRunsOnceAndTheFirstFailureIsRethrownAfterAll)
{
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        std::vector<std::atomic<int>> runs(100);
        // Jobs 17 and 60 throw the same type, so this shows just that a failure comes back. Which
        // index wins is settled by the second call below.
        EXPECT_THROW(
            detail::run_jobs_in_parallel(
                runs.size(),
                [&](std::size_t i) {
                    // Counted before the throw, so the two failing jobs must show 1 as well, and
                    // so must the jobs that come after them.
                    runs[i].fetch_add(1);
                    if (i == 17 || i == 60) {
                        throw std::runtime_error(i == 17 ? "first" : "later");
                    }
                },
                threads),
            std::runtime_error);
        for (std::atomic<int> const& count : runs) {
            EXPECT_EQ(count.load(), 1);
        }
        // Whichever thread fails first, the failure of the lowest index is the one reported.
        try {
            // All six jobs fail, so on several threads the first failure in time can be any of
            // them, yet job 0 must be reported. With 8 threads there are also more threads than
            // jobs.
            detail::run_jobs_in_parallel(
                6, [](std::size_t i) { throw std::runtime_error("job " + std::to_string(i)); }, threads);
            ADD_FAILURE() << "nothing was thrown";
        } catch (std::runtime_error const& error) {
            EXPECT_STREQ(error.what(), "job 0");
        }
    }
}

} // namespace
} // namespace velmor
