#pragma once

// Rotated, sheared and scaled placements in tiles, four output pixels at a
// time (chosen at run time where the processor has AVX2 and FMA).

#include "ui/canvas/transform/source_sampler.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace velmor::ui::resampling {

// The six coefficients of an affine map, by QTransform's names. A plain
// struct rather than a structured binding: the row lambdas capture it, which
// clang before 16 refuses for bindings.
struct AffineCoefficients {
    double m11, m12, m21, m22, dx, dy;
};

inline AffineCoefficients affine_coefficients(QTransform const& t)
{
    return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()};
}

#if defined(__x86_64__)
// How many source pixels one output pixel's step spans at most along either
// axis of the source.
inline double affine_lanes_scale(QTransform const& inverse)
{
    return std::max(std::abs(inverse.m11()) + std::abs(inverse.m21()), std::abs(inverse.m12()) + std::abs(inverse.m22()));
}

// Rows [begin, end) of a rotated, sheared or scaled placement (every output
// row i, column j sampling the source at inverse(x0 + j + 0.5, y0 + i + 0.5)),
// bicubic, four neighbouring pixels in the lanes of a register through the
// source position and the weights, then each pixel's sixteen taps with its
// four channels in the lanes. The rows go in tiles whose source window is
// premultiplied once for every pixel of the tile that reads it; pixels whose
// taps all lie outside the source are clear, those at its edge take the
// sampler itself, so each pixel gets the bytes of the per-pixel path.
__attribute__((target("avx2,fma"))) void affine_bicubic_rows_avx2(QImage const& rgba, SourceSampler const& sampler,
    QTransform const& inverse, int x0, int y0, uchar* bits, qsizetype stride, int width, int begin, int end);
#endif

} // namespace velmor::ui::resampling
