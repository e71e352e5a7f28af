/*
 * Samples a straight RGBA8888 image at a continuous position and turns the result back into bytes.
 * A tap premultiplies one pixel, the sampler adds taps up by kernel weight, and the writer rounds
 * the sum and divides the alpha out again. Pixel centres lie at half-integers, and positions
 * outside the image count as transparent black.
 */
#pragma once

// Transformed pixels sampled tap by tap, one thread, with the library's
// rounding and a division for every premultiplied tap: what the resamplers'
// fast paths (threads, tables, lanes, windows) must give byte for byte.
#include "ui/canvas/transform/transform_resampling.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmor::test_reference {

struct ReferenceSample {
    double r = 0, g = 0, b = 0, a = 0;
};

inline ReferenceSample reference_tap(QImage const& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) {
        return {};
    }
    uchar const* p = image.constScanLine(y) + 4 * x;
    double const a = p[3];
    return {a * p[0] / 255.0, a * p[1] / 255.0, a * p[2] / 255.0, a};
}

// Takes a distance of zero or more. The weight is 1 at 0 and 0 at 1 and from 2 on, so a sample on
// a pixel centre uses that pixel alone; at 0.5 it is 0.5625, at 1.5 it is -0.0625.
inline double reference_cubic(double t)
{
    if (t < 1.0) {
        return 1.5 * t * t * t - 2.5 * t * t + 1.0;
    }
    if (t < 2.0) {
        return -0.5 * t * t * t + 2.5 * t * t - 4.0 * t + 2.0;
    }
    return 0.0;
}

inline ReferenceSample reference_sample(QImage const& image, double x, double y, ui::TransformInterpolation kernel)
{
    if (kernel == ui::TransformInterpolation::NearestNeighbor) {
        if (x < 0.0 || y < 0.0 || x >= image.width() || y >= image.height()) {
            return {};
        }
        return reference_tap(image, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
    }
    double const cx = std::floor(x - 0.5);
    double const cy = std::floor(y - 0.5);
    // The fraction is measured from the centre of the lower tap: x = 2.25 gives cx = 1 and fx =
    // 0.75, so pixel 1 weighs 0.25 and pixel 2 weighs 0.75.
    double const fx = x - 0.5 - cx;
    double const fy = y - 0.5 - cy;
    int const c = static_cast<int>(cx);
    int const d = static_cast<int>(cy);
    ReferenceSample sum;
    auto add = [&](int tx, int ty, double weight) {
        if (weight == 0.0) {
            return;
        }
        ReferenceSample const t = reference_tap(image, tx, ty);
        sum.r += t.r * weight;
        sum.g += t.g * weight;
        sum.b += t.b * weight;
        sum.a += t.a * weight;
    };
    if (kernel == ui::TransformInterpolation::Bilinear) {
        add(c, d, (1.0 - fx) * (1.0 - fy));
        add(c + 1, d, fx * (1.0 - fy));
        add(c, d + 1, (1.0 - fx) * fy);
        add(c + 1, d + 1, fx * fy);
        return sum;
    }
    std::array<double, 4> wx{};
    std::array<double, 4> wy{};
    for (int k = 0; k < 4; ++k) {
        wx[k] = reference_cubic(std::abs(x - 0.5 - (c - 1 + k)));
        wy[k] = reference_cubic(std::abs(y - 0.5 - (d - 1 + k)));
    }
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            add(c - 1 + i, d - 1 + j, wx[i] * wy[j]);
        }
    }
    return sum;
}

// The straight RGBA8888 pixel of a premultiplied sum.
inline void reference_write_pixel(uchar* pixel, ReferenceSample const& s)
{
    auto byte = [](double v) { return static_cast<uchar>(std::clamp(std::round(v), 0.0, 255.0)); };
    pixel[3] = byte(s.a);
    // Testing the rounded alpha keeps the divisor at 1 or more: a sum of 0.4 becomes a clear black
    // pixel.
    if (std::round(s.a) > 0.0) {
        double const alpha = pixel[3];
        pixel[0] = byte(s.r * 255.0 / alpha);
        pixel[1] = byte(s.g * 255.0 / alpha);
        pixel[2] = byte(s.b * 255.0 / alpha);
    } else {
        pixel[0] = pixel[1] = pixel[2] = 0;
    }
}

} // namespace velmor::test_reference
