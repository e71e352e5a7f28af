#include "ui/canvas/transform/premultiplied_window.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstdint>
#include <cstring>

namespace velmor::ui::resampling {

#if defined(__x86_64__)
__attribute__((target("avx2,fma"))) void premultiply_pixels_lanes(uchar const* p, int count, double* out)
{
    __m256d const reciprocal = _mm256_set1_pd(1.0 / 255.0);
    __m256d const divisor = _mm256_set1_pd(255.0);
    for (int x = 0; x < count; ++x, p += 4, out += 4) {
        std::uint32_t bytes;
        std::memcpy(&bytes, p, 4);
        __m256d const channels = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(bytes))));
        __m256d const alpha = _mm256_permute4x64_pd(channels, 0xff);
        __m256d const product = _mm256_mul_pd(channels, alpha);
        __m256d const guess = _mm256_mul_pd(product, reciprocal);
        __m256d const remainder = _mm256_fnmadd_pd(guess, divisor, product);
        __m256d const quotient = _mm256_fmadd_pd(remainder, reciprocal, guess);
        _mm256_storeu_pd(out, _mm256_blend_pd(quotient, channels, 0b1000));
    }
}
#endif

} // namespace velmor::ui::resampling
