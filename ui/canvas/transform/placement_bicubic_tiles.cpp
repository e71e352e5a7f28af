#include "ui/canvas/transform/placement_bicubic_tiles.h"
#include "ui/canvas/transform/premultiplied_window.h"
#include "ui/canvas/transform/transform_resampling_lanes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace velmor::ui::resampling {

#if defined(__x86_64__)
using namespace transform_lanes;

__attribute__((target("avx2,fma"))) void affine_bicubic_rows_avx2(QImage const& rgba, SourceSampler const& sampler,
    QTransform const& inverse, int x0, int y0, uchar* bits, qsizetype stride, int width, int begin, int end)
{
    // Tiles small enough that their window's doubles stay in the second-level
    // cache, large enough that the window's margin costs little. A placement
    // that shrinks reads a wider window for the same tile, so the tile
    // shrinks with it (affine_lanes_scale keeps this at most three).
    int const side = static_cast<int>(64.0 / std::max(affine_lanes_scale(inverse), 1.0));
    int const tile_columns = std::max(4, side / 4 * 4);
    int const tile_rows = std::max(4, side);
    AffineCoefficients const a = affine_coefficients(inverse);
    auto source_at = [&](int column, int row, double& u, double& v) {
        double const fx = x0 + column + 0.5;
        double const fy = y0 + row + 0.5;
        u = a.m11 * fx + a.m21 * fy + a.dx;
        v = a.m12 * fx + a.m22 * fy + a.dy;
    };
    double const source_width = sampler.width();
    double const source_height = sampler.height();
    __m256d const steps = _mm256_setr_pd(0.5, 1.5, 2.5, 3.5);
    __m256d const half = _mm256_set1_pd(0.5);
    // c = floor(u - 0.5) reads columns c - 1 .. c + 2: none inside when
    // c <= -3 or c >= width + 1; likewise for rows. The floors are whole
    // numbers, tested as doubles since they need not fit an int.
    __m256d const clear_below = _mm256_set1_pd(-2.5);
    __m256d const clear_right = _mm256_set1_pd(source_width + 0.5);
    __m256d const clear_bottom = _mm256_set1_pd(source_height + 0.5);
    PremultipliedWindow window;
    for (int top = begin; top < end; top += tile_rows) {
        int const bottom = std::min(end, top + tile_rows);
        for (int left = 0; left < width; left += tile_columns) {
            int const right = std::min(width, left + tile_columns);
            // The map is affine, so the tile's positions lie within those of
            // its corner pixels; the window's spare pixel absorbs rounding,
            // and a lane outside it anyway takes the sampler.
            double lo_u = std::numeric_limits<double>::infinity();
            double hi_u = -lo_u;
            double lo_v = lo_u;
            double hi_v = -lo_u;
            for (int corner = 0; corner < 4; ++corner) {
                double u = 0.0;
                double v = 0.0;
                source_at((corner & 1) != 0 ? right - 1 : left, (corner & 2) != 0 ? bottom - 1 : top, u, v);
                lo_u = std::min(lo_u, u);
                hi_u = std::max(hi_u, u);
                lo_v = std::min(lo_v, v);
                hi_v = std::max(hi_v, v);
            }
            if (!(std::isfinite(lo_u) && std::isfinite(hi_u) && std::isfinite(lo_v) && std::isfinite(hi_v))) {
                lo_u = hi_u = lo_v = hi_v = -4.0;
            }
            place_window_over(window, rgba, lo_u, hi_u, lo_v, hi_v, false);
            for (int i = top; i < bottom; ++i) {
                uchar* row = bits + static_cast<qsizetype>(i) * stride;
                double const fy = y0 + i + 0.5;
                __m256d const u_row = _mm256_set1_pd(a.m21 * fy);
                __m256d const v_row = _mm256_set1_pd(a.m22 * fy);
                for (int j = left; j < right; j += 4) {
                    int const lanes = (1 << std::min(4, right - j)) - 1;
                    // x0 + j + 0.5 and the next three: whole numbers and
                    // halves are exact.
                    __m256d const fx = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(x0 + j)), steps);
                    __m256d const u = _mm256_add_pd(
                        _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(a.m11), fx), u_row), _mm256_set1_pd(a.dx));
                    __m256d const v = _mm256_add_pd(
                        _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(a.m12), fx), v_row), _mm256_set1_pd(a.dy));
                    __m256d const first_u = _mm256_floor_pd(_mm256_sub_pd(u, half));
                    __m256d const first_v = _mm256_floor_pd(_mm256_sub_pd(v, half));
                    int const clear = lanes
                        & _mm256_movemask_pd(_mm256_or_pd(
                            _mm256_or_pd(_mm256_cmp_pd(first_u, clear_below, _CMP_LT_OQ),
                                _mm256_cmp_pd(first_u, clear_right, _CMP_GT_OQ)),
                            _mm256_or_pd(_mm256_cmp_pd(first_v, clear_below, _CMP_LT_OQ),
                                _mm256_cmp_pd(first_v, clear_bottom, _CMP_GT_OQ))));
                    // A floor beyond an int's range converts to INT_MIN,
                    // which no inside test passes.
                    __m128i const c_lanes = _mm256_cvttpd_epi32(first_u);
                    __m128i const d_lanes = _mm256_cvttpd_epi32(first_v);
                    int const interior
                        = lanes & taps_inside_lanes(c_lanes, d_lanes, 0, 0, sampler.width(), sampler.height());
                    uchar* pixels = row + 4 * j;
                    for (int l = 0; l < 4; ++l) {
                        if ((clear >> l & 1) != 0) {
                            std::memset(pixels + 4 * l, 0, 4);
                        }
                    }
                    int const windowed = interior
                        & taps_inside_lanes(c_lanes, d_lanes, window.x0(), window.y0(), window.x0() + window.width(),
                            window.y0() + window.height());
                    if (windowed != 0) {
                        write_windowed_bicubic_lanes(window, rgba, u, v, d_lanes, windowed, pixels);
                    }
                    int const rest = lanes & ~clear & ~windowed;
                    if (rest != 0) {
                        alignas(32) double us[4];
                        alignas(32) double vs[4];
                        _mm256_store_pd(us, u);
                        _mm256_store_pd(vs, v);
                        for (int l = 0; l < 4; ++l) {
                            if ((rest >> l & 1) != 0) {
                                write_sample(
                                    pixels + 4 * l, sampler.sample(us[l], vs[l], TransformInterpolation::Bicubic));
                            }
                        }
                    }
                }
            }
        }
    }
}
#endif

} // namespace velmor::ui::resampling
