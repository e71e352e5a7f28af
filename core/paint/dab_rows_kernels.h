#pragma once

// The vector lanes of the dab row kernels, one build per instruction set.
// Each handles a prefix of the row and returns its length; the caller
// finishes the rest with the scalar code.

#include "core/paint/dab_rows.h"

#include <cstdint>
#include <vector>

namespace velmor::detail {

// The constants of disc_edge_coverage for one radius and softness.
struct DiscEdge {
    double rr = 0.0;    // radius squared
    double band = 1.0;  // width of the soft edge
    double inner = 0.0; // radius of the hard core
};

// How a sampled tip is laid on the canvas for one dab, with the products
// that do not change from pixel to pixel formed once, as the pixel path
// forms them.
struct TipSampling {
    double x = 0.0;        // dab centre
    double along = 1.0;    // flip_x * inverse_scale
    double across = 1.0;   // flip_y * inverse_scale * inverse_roundness
    double cos_angle = 1.0;
    double sin_angle = 0.0;
    double center_x = 0.0;
    double center_y = 0.0;
    int width = 0;
    int height = 0;
    std::uint8_t const* coverage = nullptr;
    float opacity_scale = 1.0f;
    // The coverage with a border of zeros one pixel wide and three spare
    // bytes at the end, so four-byte gathers never leave it.
    std::uint8_t const* padded = nullptr;
    int padded_width = 0;
};

// Fills `padded` with the tip's coverage bordered by zeros for TipSampling.
void pad_tip_coverage(int width, int height, std::uint8_t const* coverage, std::vector<std::uint8_t>& padded);

namespace sse2 {
int round_coverage_lanes(DiscEdge const& edge, double cx, double dy2, int from, int count, float* out);
int paint_rgba_lanes(std::uint8_t* pixels, float const* strength, int count, EditColor color, ChangedSpan& span);
} // namespace sse2

namespace avx2 {
int round_coverage_lanes(DiscEdge const& edge, double cx, double dy2, int from, int count, float* out);
int paint_rgba_lanes(std::uint8_t* pixels, float const* strength, int count, EditColor color, ChangedSpan& span);
// Strengths of the tip's pixels from..from+count-1 on a row dy from the
// centre: the bilinear coverage times the opacity scale, 0 where the tip does
// not reach.
int tip_strength_lanes(TipSampling const& tip, double dy, int from, int count, float* out);
} // namespace avx2

namespace avx512 {
// As avx2::tip_strength_lanes, eight pixels a step.
int tip_strength_lanes(TipSampling const& tip, double dy, int from, int count, float* out);
} // namespace avx512

// Which lanes round_dab_coverage_row and paint_rgba_row use: the widest the
// processor has, unless a test asks for a narrower one. With avx512 only the
// sampled-tip rows are wider; the rest runs on AVX2.
enum class DabLanes { scalar, sse2, avx2, avx512 };
DabLanes best_dab_lanes();
void set_dab_lanes(DabLanes lanes);
DabLanes dab_lanes();

} // namespace velmor::detail
