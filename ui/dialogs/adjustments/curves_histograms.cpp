#include "ui/dialogs/adjustments/curves_histograms.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

CurvesHistogram const& curves_histogram_for_channel(CurvesHistograms const& histograms, CurvesChannel channel)
{
    switch (channel) {
    case CurvesChannel::red: return histograms.red;
    case CurvesChannel::green: return histograms.green;
    case CurvesChannel::blue: return histograms.blue;
    default: return histograms.composite;
    }
}

int curves_histogram_step(int width, int height)
{
    std::int64_t const count = std::int64_t(std::max(width, 0)) * std::int64_t(std::max(height, 0));
    return std::max(1, int(std::ceil(std::sqrt(double(count) / 262144.0))));
}

CurvesHistograms curves_histograms_from_pixels(PixelBuffer const* pixels, std::span<unsigned char const> coverage)
{
    CurvesHistograms histograms;
    if (pixels == nullptr || pixels->empty() || pixels->format().bit_depth != BitDepth::bits_8
        || pixels->format().channels < 3 || pixels->width() < 1 || pixels->height() < 1) {
        return histograms;
    }
    std::int64_t const count = std::int64_t(pixels->width()) * std::int64_t(pixels->height());
    if (!coverage.empty() && std::int64_t(coverage.size()) != count) {
        return histograms;
    }
    int const step = curves_histogram_step(pixels->width(), pixels->height());
    int const channels = pixels->format().channels;
    for (int y = 0; y < pixels->height(); y += step) {
        std::uint8_t const* row = pixels->row(y).data();
        for (int x = 0; x < pixels->width(); x += step) {
            std::uint8_t const* p = row + std::size_t(x) * std::size_t(channels);
            bool counted = channels == 3;
            if (!coverage.empty()) {
                counted = coverage[std::size_t(y) * std::size_t(pixels->width()) + std::size_t(x)] != 0;
            } else if (channels >= 4) {
                counted = p[3] != 0;
            }
            if (!counted) {
                continue;
            }
            ++histograms.red[p[0]];
            ++histograms.green[p[1]];
            ++histograms.blue[p[2]];
            ++histograms.composite[std::size_t((54 * p[0] + 183 * p[1] + 19 * p[2]) >> 8)];
        }
    }
    return histograms;
}

} // namespace velmor::ui
