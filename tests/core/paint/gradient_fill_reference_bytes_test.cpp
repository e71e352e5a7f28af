// The gradient fill is tuned for speed. The digests below were taken from the
// fill as it stood before the tuning, over a table of gradients that covers
// both methods, reversal, opacity, transparent and repeated stops, partial
// selections, locked transparency, palette snapping and layers with and
// without alpha, each over a backdrop of flat runs broken by noise. Every
// case must still give those bytes.
#include "core/paint/gradient_fill.h"

#include "core/palette/palette_lut.h"
#include "tests/core/pixel_art.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace velmor {
namespace {

using testing::document_with_layer;
using testing::layer_one;

// A linear congruential step that advances the caller's state. Unsigned arithmetic wraps at 32
// bits by definition, so the sequence is the same on every platform, which the stored digests
// depend on.
std::uint32_t next_backdrop_random(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after short periods, so they are dropped before
    // callers take a remainder.
    return state >> 8;
}

// Flat runs of a few colours (some transparent, some half transparent)
// broken by single noisy pixels.
PixelBuffer gradient_backdrop(int width, int height, PixelFormat format, std::uint32_t seed)
{
    PixelBuffer buffer(width, height, format);
    std::uint32_t state = seed;
    std::uint8_t const flats[4][4] = {{58, 56, 60, 255}, {200, 10, 90, 128}, {0, 0, 0, 0}, {30, 220, 140, 255}};
    for (int y = 0; y < height; ++y) {
        // With run at 0 the first pixel of a row picks a new colour, so no run crosses from one
        // row to the next.
        int run = 0;
        std::uint8_t const* flat = flats[0];
        for (int x = 0; x < width; ++x) {
            if (run == 0) {
                flat = flats[next_backdrop_random(state) % 4];
                // Run lengths are 1 to 23 pixels. The colour is drawn before the length, and
                // swapping the two draws would change the backdrop and with it the digests.
                run = 1 + int(next_backdrop_random(state) % 23);
            }
            --run;
            std::uint8_t* p = buffer.pixel(x, y);
            bool const noisy = next_backdrop_random(state) % 9 == 0;
            for (int c = 0; c < format.channels; ++c) {
                // A noisy pixel takes one more draw per channel and a flat one takes none. RGB and
                // RGBA backdrops from the same seed therefore drift apart after the first noisy
                // pixel.
                p[c] = noisy ? std::uint8_t(next_backdrop_random(state)) : flat[c < 4 ? c : 3];
            }
        }
    }
    return buffer;
}

// Folds the bytes in one by one with xor and then multiply, wrapping at 64 bits. The order of the
// bytes counts, so a pixel that moves changes the digest as surely as one that changes colour.
std::uint64_t gradient_digest(PixelBuffer const& buffer)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint8_t byte : buffer.data()) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

// The rows of the table fill these fields by position. Several neighbours are bool, so reordering
// them would compile and silently change what a row means.
struct ReferenceCase {
    char const* name;
    GradientMethod method;
    bool reverse;
    float opacity;
    int x0, y0, x1, y1;
    bool three_stops;     // else a transparent-to-opaque pair with a repeated location
    int selection;        // 0 none, 1 bounds, 2 partial coverage
    bool lock_transparent;
    bool palette;
    bool rgb;
    std::uint64_t expected;
};

TEST(GradientFillReferenceBytes, EveryCaseKeepsItsFrozenDigest)
{
    // The points also cover special directions: equal x, equal y, an end that lies before the
    // start, and both points the same.
    ReferenceCase const cases[] = {
        {"vertical linear", GradientMethod::linear, false, 1.0f, 20, 0, 20, 47, true, 0, false, false, false,
         0x43b6f148b06ead03ull},
        {"horizontal linear", GradientMethod::linear, false, 1.0f, 3, 5, 60, 5, true, 0, false, false, false, 0xa7c1064e19d49543ull},
        {"diagonal linear reversed at 60 %", GradientMethod::linear, true, 0.6f, 50, 40, 4, 2, true, 0, false,
         false, false, 0xdf1eca2cc1ea95cfull},
        {"radial", GradientMethod::radial, false, 1.0f, 30, 20, 55, 44, true, 0, false, false, false, 0xf65b55625924f0e7ull},
        {"radial reversed through a partial selection", GradientMethod::radial, true, 0.8f, 10, 30, 40, 40, false,
         2, false, false, false, 0x85942ea0d48f2801ull},
        {"vertical with transparent stops in bounds", GradientMethod::linear, false, 1.0f, 0, 3, 0, 44, false, 1,
         false, false, false, 0x930b7731cc443d60ull},
        {"vertical, transparency locked", GradientMethod::linear, false, 0.9f, 7, 46, 7, 1, true, 0, true, false,
         false, 0xce7dc7d5e91496ull},
        {"vertical with palette snapping", GradientMethod::linear, false, 1.0f, 0, 0, 0, 47, true, 2, false, true,
         false, 0x10627ca28e6c07b7ull},
        {"vertical on a layer without alpha", GradientMethod::linear, false, 0.7f, 9, 0, 9, 47, true, 0, false,
         false, true, 0x81d5d0d6409f8d6eull},
        {"equal points", GradientMethod::linear, false, 1.0f, 12, 12, 12, 12, true, 0, false, false, false, 0x9b3e4de11a80bb83ull},
    };
    // The options reach the palette through two pointers, options to snap and snap to lut, so both
    // objects live outside the loop and outlast the draw calls.
    PaletteLut lut;
    lut.build(std::vector<RgbColor>{RgbColor{20, 20, 40}, RgbColor{140, 100, 70}, RgbColor{240, 200, 120}});
    PaletteSnapContext snap;
    snap.lut = &lut;
    for (ReferenceCase const& c : cases) {
        PixelFormat const format = c.rgb ? PixelFormat::rgb8() : PixelFormat::rgba8();
        // Each case gets a fresh backdrop from the same seed, so rows can be added or reordered
        // without touching the other digests.
        Document document = document_with_layer(64, 48, gradient_backdrop(64, 48, format, 17));
        GradientOptions gradient;
        gradient.method = c.method;
        gradient.reverse = c.reverse;
        gradient.opacity = c.opacity;
        if (c.three_stops) {
            gradient.stops = {{0.0f, EditColor{44, 46, 62, 255}}, {0.55f, EditColor{92, 74, 78, 255}},
                {1.0f, EditColor{158, 116, 84, 255}}};
        } else {
            // The two stops at 0.2 have alpha 0 but different colours. No stop sits at 0 or 1, so
            // the ends of the gradient have to be held.
            gradient.stops = {{0.2f, EditColor{0, 0, 0, 0}}, {0.2f, EditColor{250, 0, 0, 0}},
                {0.7f, EditColor{10, 200, 30, 180}}, {0.9f, EditColor{10, 20, 230, 255}}};
        }
        EditOptions options;
        options.lock_transparent = c.lock_transparent;
        if (c.palette) {
            options.palette_snap = &snap;
        }
        if (c.selection == 1) {
            options.selection_bounds = Rect{5, 6, 40, 30};
        } else if (c.selection == 2) {
            // Full strength in the first 16 columns, then a pattern of steps of 0.1 from 0 to 1:
            // (16, 0) gives 16 % 11 = 5, so 0.5, and (20, 1) gives 0.
            options.selection_coverage = [](int x, int y) { return x < 16 ? 1.0f : float((x + 2 * y) % 11) / 10.0f; };
        }
        draw_gradient(document, 1, c.x0, c.y0, c.x1, c.y1, options, gradient);
        // The digest takes in the whole layer, so a write outside the selection shows up too.
        std::uint64_t const got = gradient_digest(layer_one(document).pixels());
        // A mismatch prints the new digest in hexadecimal, the notation of the table.
        EXPECT_EQ(got, c.expected) << c.name << ": 0x" << std::hex << got;
    }
}

} // namespace
} // namespace velmor
