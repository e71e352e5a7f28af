#include "ui/canvas/transform/premultiplied_window.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cstdint>
#include <cstring>

namespace velmor::ui::resampling {

#if defined(__x86_64__)
namespace {

// a x c / 255 of the four products of one pixel, as doubles: rounded to the
// product times the nearest double to 1/255, corrected once by the exact
// remainder.
__attribute__((target("avx2,fma"))) inline void store_quotients(__m128i products, double* out)
{
    __m256d const reciprocal = _mm256_set1_pd(1.0 / 255.0);
    __m256d const product = _mm256_cvtepi32_pd(products);
    __m256d const guess = _mm256_mul_pd(product, reciprocal);
    __m256d const remainder = _mm256_fnmadd_pd(guess, _mm256_set1_pd(255.0), product);
    _mm256_storeu_pd(out, _mm256_fmadd_pd(remainder, reciprocal, guess));
}

} // namespace

// The products are made in 16-bit integers, two pixels at a time: a x c and
// the alpha's a x 255 are at most 65025, so they are exact, and a x 255 / 255
// comes out as a itself; the alpha needs no lane of its own put back.
__attribute__((target("avx2,fma"))) void premultiply_pixels_lanes(uchar const* p, int count, double* out)
{
    // Each colour's word takes its pixel's alpha; each alpha's word, 255.
    __m128i const alphas = _mm_setr_epi8(6, -1, 6, -1, 6, -1, -1, -1, 14, -1, 14, -1, 14, -1, -1, -1);
    __m128i const alpha_factor = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    int x = 0;
    for (; x + 2 <= count; x += 2, p += 8, out += 8) {
        __m128i const words = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<__m128i const*>(p)));
        __m128i const factors = _mm_or_si128(_mm_shuffle_epi8(words, alphas), alpha_factor);
        __m128i const products = _mm_mullo_epi16(words, factors);
        store_quotients(_mm_cvtepu16_epi32(products), out);
        store_quotients(_mm_unpackhi_epi16(products, _mm_setzero_si128()), out + 4);
    }
    if (x < count) {
        std::uint32_t bytes;
        std::memcpy(&bytes, p, 4);
        __m128i const words = _mm_cvtepu8_epi16(_mm_cvtsi32_si128(static_cast<int>(bytes)));
        __m128i const factors = _mm_or_si128(_mm_shuffle_epi8(words, alphas), alpha_factor);
        store_quotients(_mm_cvtepu16_epi32(_mm_mullo_epi16(words, factors)), out);
    }
}
#endif

} // namespace velmor::ui::resampling
