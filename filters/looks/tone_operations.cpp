/*
 * Applies tone formulas to the first three bytes of each pixel, in place, with the rows spread
 * over bands. The public overloads choose the precision of two shared templates: double with
 * progress, float without.
 */
#include "filters/looks/tone_operations.h"

#include "filters/engine/pixel_access.h"

#include <algorithm>
#include <cmath>

namespace velmor {
namespace {

RowProgress rows_of(FilterProgress const* progress)
{
    return RowProgress{progress, FilterProgressStage::filtering};
}

// Truncates first and clamps after: 220.16 gives 220 and -3.7 gives 0. The value must fit an int
// before the clamp, which byte inputs and small factors ensure.
template <class Real>
std::uint8_t truncated_byte(Real value)
{
    return std::uint8_t(std::clamp(int(std::trunc(value)), 0, 255));
}

template <class Real>
void contrast(PixelBuffer& pixels, Real pivot, Real factor, FilterProgress const* progress)
{
    transform_pixels(pixels, rows_of(progress), [&](std::uint8_t* p) {
        for (int c = 0; c < 3; ++c) {
            p[c] = truncated_byte((Real(p[c]) - pivot) * factor + pivot);
        }
    });
}

template <class Real>
void saturation(PixelBuffer& pixels, Real factor, FilterProgress const* progress)
{
    transform_pixels(pixels, rows_of(progress), [&](std::uint8_t* p) {
        // Read once before the loop, because writing red would otherwise change the grey that
        // green and blue are scaled around.
        Real const g = Real(luminance(p));
        for (int c = 0; c < 3; ++c) {
            p[c] = truncated_byte((Real(p[c]) - g) * factor + g);
        }
    });
}

} // namespace

void offset_channels(PixelBuffer& pixels, int red, int green, int blue, FilterProgress const* progress)
{
    transform_pixels(pixels, rows_of(progress), [&](std::uint8_t* p) {
        // Red and green have no lower limit, so their offsets must be zero or more; only blue may
        // be given a negative one.
        p[0] = std::uint8_t(std::min(p[0] + red, 255));
        p[1] = std::uint8_t(std::min(p[1] + green, 255));
        p[2] = std::uint8_t(std::clamp(p[2] + blue, 0, 255));
    });
}

void scale_contrast(PixelBuffer& pixels, double pivot, double factor, FilterProgress const* progress)
{
    contrast<double>(pixels, pivot, factor, progress);
}

void scale_contrast(PixelBuffer& pixels, float pivot, float factor)
{
    contrast<float>(pixels, pivot, factor, nullptr);
}

void scale_saturation(PixelBuffer& pixels, double factor, FilterProgress const* progress)
{
    saturation<double>(pixels, factor, progress);
}

void scale_saturation(PixelBuffer& pixels, float factor)
{
    saturation<float>(pixels, factor, nullptr);
}

void blend_toward(PixelBuffer& pixels, PixelBuffer const& other, int percentage, FilterProgress const* progress)
{
    // Checked first because the loop uses one pair of coordinates for both buffers and would read
    // outside a smaller one.
    if (pixels.format() != other.format() || pixels.width() != other.width() || pixels.height() != other.height()) {
        return;
    }
    ConstPixelRows const toward = readable_rows(other);
    PixelRows const out = writable_rows(pixels);
    run_rows(out.height, rows_of(progress), [&](int y) {
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* p = out.at(x, y);
            std::uint8_t const* o = toward.at(x, y);
            for (int c = 0; c < 3; ++c) {
                // Rounds to nearest: 38 % of 200 over 100 gives 13850 / 100 = 138.
                p[c] = std::uint8_t(std::min((percentage * o[c] + (100 - percentage) * p[c] + 50) / 100, 255));
            }
        }
    });
}

} // namespace velmor
