#pragma once

#include "core/adjust/curves.h"
#include "core/pixels/pixel_buffer.h"

#include <array>
#include <cstdint>
#include <span>

namespace velmor::ui {

using CurvesHistogram = std::array<std::uint32_t, 256>;

// What the Curves dialog shows behind its curves: the composite (luminance)
// histogram, then red, green and blue.
struct CurvesHistograms {
    CurvesHistogram composite{};
    CurvesHistogram red{};
    CurvesHistogram green{};
    CurvesHistogram blue{};

    friend bool operator==(CurvesHistograms const&, CurvesHistograms const&) = default;
};

// The histogram of red, green or blue; the composite for any other value.
CurvesHistogram const& curves_histogram_for_channel(CurvesHistograms const& histograms, CurvesChannel channel);

// The four histograms of an 8-bit buffer with three or more channels, on a
// square grid of at most about 2^18 samples. With a coverage span (one byte
// per pixel, rows top first) a sample counts where its byte is not 0;
// without one, where the pixel is not fully transparent. Empty histograms
// for any other buffer or a span of the wrong length.
CurvesHistograms curves_histograms_from_pixels(PixelBuffer const* pixels, std::span<unsigned char const> coverage);
// The grid step of that sampling; the pixel count is taken in 64 bits, as
// a large document's layer overflows an int.
int curves_histogram_step(int width, int height);

} // namespace velmor::ui
