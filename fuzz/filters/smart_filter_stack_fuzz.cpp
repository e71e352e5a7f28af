// Smart-filter stacks come from Photoshop documents: any kinds, settings,
// opacities, modes, mask bounds and pixel sizes, and layers placed anywhere.
// The display form must show every one of them (filtered, or unfiltered with
// a warning) without crashing, reading out of bounds or allocating without
// bound.

#include "filters/engine/row_bands.h"
#include "filters/smart/smart_filter_render.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

struct Reader {
    std::uint8_t const* data;
    std::size_t size;
    std::size_t at = 0;

    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::uint32_t word()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            value = (value << 8) | byte();
        }
        return value;
    }
    double real()
    {
        // Mostly plausible radii, sometimes any bit pattern.
        if (byte() % 4 == 0) {
            std::uint64_t bits = (std::uint64_t(word()) << 32) | word();
            double value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
        return double(byte() % 40) / 4.0;
    }
    bool done() const { return at >= size; }
};

velmor::SmartFilterSettings settings_from(Reader& in)
{
    switch (in.byte() % 6) {
    case 1:
        return velmor::SmartFilterGaussianBlur{in.real()};
    case 2:
        return velmor::SmartFilterHighPass{in.real()};
    case 3:
        return velmor::SmartFilterMedian{in.real()};
    case 4:
        return velmor::SmartFilterDustAndScratches{std::int32_t(in.byte() % 8) - 1, std::int32_t(in.word() % 300)};
    case 5:
        return velmor::SmartFilterSurfaceBlur{in.real(), std::int32_t(in.word() % 300)};
    default:
        return std::monostate{};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static bool const single = (velmor::set_filter_thread_count(1), true);
    (void)single;
    Reader in{data, size};
    int const width = in.byte() % 13;
    int const height = in.byte() % 13;
    velmor::PixelBuffer preview(width, height, velmor::PixelFormat::rgba8());
    for (auto& b : preview.data()) {
        b = in.byte();
    }
    // The layer may sit anywhere; the canvas is the document's, small here.
    velmor::Rect const bounds{std::int32_t(in.word()), std::int32_t(in.word()), width, height};
    velmor::Rect const canvas{0, 0, 1 + in.byte() % 24, 1 + in.byte() % 24};

    velmor::SmartFilterStack stack;
    std::uint8_t const flags = in.byte();
    stack.enabled = (flags & 1) != 0;
    stack.mask.enabled = (flags & 2) != 0;
    stack.mask.linked = (flags & 4) != 0 && (flags & 8) != 0;
    stack.mask.extend_with_white = (flags & 16) != 0;
    stack.unsupported = (flags & 32) != 0 && (flags & 64) != 0 ? 1 : 0;
    stack.mask.fill_value = in.byte();
    stack.mask.bounds = velmor::Rect{std::int32_t(in.word()), std::int32_t(in.word()), std::int32_t(in.word() % 20) - 2,
        std::int32_t(in.word() % 20) - 2};
    int const mask_w = in.byte() % 10;
    int const mask_h = in.byte() % 10;
    stack.mask.pixels = velmor::PixelBuffer(mask_w, mask_h,
        in.byte() % 5 == 0 ? velmor::PixelFormat::rgba8() : velmor::PixelFormat::gray8());
    for (auto& b : stack.mask.pixels.data()) {
        b = in.byte();
    }
    int const entries = in.byte() % 4;
    for (int i = 0; i < entries && !in.done(); ++i) {
        velmor::SmartFilterEntry entry;
        entry.kind = velmor::SmartFilterKind(in.byte() % 7);
        entry.settings = settings_from(in);
        entry.enabled = (in.byte() & 1) != 0;
        entry.opacity = in.byte() % 3 == 0 ? in.real() : double(in.byte()) / 255.0;
        entry.blend_mode = velmor::BlendMode(in.byte() % 24);
        stack.entries.push_back(entry);
    }
    try {
        velmor::SmartFilterStackRender const shown =
            velmor::render_smart_filter_stack_or_unfiltered(preview, bounds, canvas, stack, nullptr);
        (void)shown;
    } catch (std::invalid_argument const&) {
    } catch (std::overflow_error const&) {
    }
    return 0;
}
