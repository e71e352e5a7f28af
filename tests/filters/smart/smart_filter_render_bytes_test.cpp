// The smart-filter stack's blending, masking and trimming run in bands of
// rows on the filter workers. Their bytes are held against digests taken
// from the plain pixel-by-pixel passes they replaced, over layers that reach
// past the canvas, clear pixels that keep a colour, every kind of mask and
// blends other than the plain one, with one band and with several.
#include "filters/smart/smart_filter_render.h"

#include "tests/filters/filter_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace velmor {
namespace {

std::uint64_t stack_bytes_digest(FilterRenderResult const& result)
{
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&](std::uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    mix(std::uint64_t(std::uint32_t(result.bounds.x)));
    mix(std::uint64_t(std::uint32_t(result.bounds.y)));
    mix(std::uint64_t(std::uint32_t(result.bounds.width)));
    mix(std::uint64_t(std::uint32_t(result.bounds.height)));
    for (std::uint8_t byte : result.pixels.data()) {
        mix(byte);
    }
    return hash;
}

// A layer whose every fourth pixel is clear but keeps its colour bytes, and
// whose border is clear, so trimming has something to find.
PixelBuffer stack_bytes_layer(int width, int height)
{
    PixelBuffer layer = test::pattern(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = layer.pixel(x, y);
            if ((x + 3 * y) % 4 == 0 || x < 2 || y < 3 || x >= width - 2) {
                p[3] = 0;
            }
        }
    }
    return layer;
}

SmartFilterEntry stack_bytes_entry(SmartFilterKind kind, SmartFilterSettings settings, double opacity, BlendMode mode)
{
    SmartFilterEntry e = smart_filter_entry_of_kind(kind);
    e.settings = std::move(settings);
    e.opacity = opacity;
    e.blend_mode = mode;
    return e;
}

std::vector<SmartFilterStack> stack_bytes_stacks()
{
    std::vector<SmartFilterStack> stacks;
    auto add = [&](std::vector<SmartFilterEntry> entries) {
        SmartFilterStack stack;
        stack.entries = std::move(entries);
        stacks.push_back(std::move(stack));
    };
    add({stack_bytes_entry(SmartFilterKind::gaussian_blur, SmartFilterGaussianBlur{1.5}, 1.0, BlendMode::normal)});
    add({stack_bytes_entry(SmartFilterKind::high_pass, SmartFilterHighPass{2.0}, 0.6, BlendMode::multiply)});
    add({stack_bytes_entry(SmartFilterKind::gaussian_blur, SmartFilterGaussianBlur{3.0}, 0.35, BlendMode::normal),
        stack_bytes_entry(SmartFilterKind::median, SmartFilterMedian{1.0}, 1.0, BlendMode::screen),
        stack_bytes_entry(SmartFilterKind::dust_and_scratches, SmartFilterDustAndScratches{2, 10}, 0.8,
            BlendMode::overlay)});
    return stacks;
}

// No mask, a mask switched off, a mask of pixels over part of the layer
// filled black beyond them, the same extended with white, and a grey fill
// with no pixels at all.
std::vector<SmartFilterMask> stack_bytes_masks()
{
    std::vector<SmartFilterMask> masks(5);
    PixelBuffer pixels(9, 7, PixelFormat::gray8());
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            pixels.pixel(x, y)[0] = std::uint8_t(x == 0 ? 0 : x == 8 ? 255 : (x * 29 + y * 41) % 256);
        }
    }
    masks[1].enabled = false;
    masks[1].pixels = pixels;
    masks[1].bounds = Rect{4, 2, 9, 7};
    masks[2] = masks[1];
    masks[2].enabled = true;
    masks[2].extend_with_white = false;
    masks[2].fill_value = 0;
    masks[3] = masks[2];
    masks[3].extend_with_white = true;
    masks[4].enabled = true;
    masks[4].extend_with_white = false;
    masks[4].fill_value = 128;
    return masks;
}

constexpr std::uint64_t stack_bytes_expected[] = {
    0xa05a222ff3975a07ull,
    0xa05a222ff3975a07ull,
    0xf79ae9d304f616e8ull,
    0x2288dccabf3ec846ull,
    0xeee8f6d02ae5a6a6ull,
    0xa8fc364857378fbdull,
    0xa8fc364857378fbdull,
    0x2890f2e1323f8b1eull,
    0x73ea141fa510b088ull,
    0x16c3851823c56bfeull,
    0x107c607bb2e508f7ull,
    0x107c607bb2e508f7ull,
    0xf70aa33586693c03ull,
    0x19fe40579b9abd38ull,
    0xc19b2e94f843d09aull,
    0x63b36fc2f55b7526ull,
    0x63b36fc2f55b7526ull,
    0x50f645feb09cc578ull,
    0xb87dee90f1fbdb21ull,
    0xbecc9caf989584fcull,
    0x4902992542ed4cc7ull,
    0x4902992542ed4cc7ull,
    0x359f93d780ef3e87ull,
    0xc5b8a709ad5d56bcull,
    0xee08b4b77d0fad31ull,
    0x5f0a11827718c3e6ull,
    0x5f0a11827718c3e6ull,
    0x6d35ed05e73e891bull,
    0x486bcbebfafb8777ull,
    0x7cb4bc53b09a812bull,
};

TEST(SmartFilterStackBytes, BandedPassesGiveThePlainPassesBytes)
{
    PixelBuffer const layer = stack_bytes_layer(23, 17);
    // On the canvas with room to spread, and reaching past its top-left.
    Rect const placements[] = {Rect{5, 4, 23, 17}, Rect{-6, -3, 23, 17}};
    Rect const canvas = Rect::from_size(30, 26);
    std::size_t index = 0;
    for (Rect const& placement : placements) {
        for (SmartFilterStack stack : stack_bytes_stacks()) {
            for (SmartFilterMask const& mask : stack_bytes_masks()) {
                stack.mask = mask;
                std::uint64_t digests[2] = {};
                for (int threads : {1, 4}) {
                    test::ScopedThreadCount const bands(threads);
                    digests[threads == 1 ? 0 : 1]
                        = stack_bytes_digest(render_smart_filter_stack(layer, placement, canvas, stack, nullptr));
                }
                EXPECT_EQ(digests[0], digests[1]) << "case " << index;
                ASSERT_LT(index, std::size(stack_bytes_expected));
                EXPECT_EQ(digests[0], stack_bytes_expected[index]) << "case " << index;
                ++index;
            }
        }
    }
    EXPECT_EQ(index, std::size(stack_bytes_expected));
}

} // namespace
} // namespace velmor
