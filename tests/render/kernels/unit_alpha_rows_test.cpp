// Layer rows drawn at opacity 1 without a mask take the kernels' integer
// roads; they must leave the bytes of the float road they stand in for, the
// alpha pass followed by the blend (whose bytes the row kernel tests hold to
// the per-pixel blend). Every source alpha byte meets every backdrop alpha
// byte here, under colours that reach the lanes whose exact value lies near
// a half, in every mode, into both destination kinds and every kernel build;
// once with one source alpha a row, once with alphas that change from pixel
// to pixel.
#include "render/kernels/row_blend_kernels.h"

#include "tests/render/kernels/row_kernel_builds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace velmor;
using render_detail::RowKernels;

namespace {

// One row per source alpha byte: pixel i has backdrop alpha i % 256 and
// colours that walk through every source and backdrop byte as the rows go.
struct UnitAlphaRows {
    static constexpr int colours = 16;
    static constexpr int row = 256 * colours;
    std::vector<std::uint8_t> source;
    std::vector<std::uint8_t> backdrop;
};

// With `mixed_sources` each pixel's source alpha steps from the row's own
// through the other bytes, so that a vector holds transparent, opaque and
// partial sources side by side over every kind of backdrop vector.
UnitAlphaRows unit_alpha_rows(int source_alpha, bool mixed_sources = false)
{
    UnitAlphaRows rows;
    rows.source.resize(std::size_t(UnitAlphaRows::row) * 4);
    rows.backdrop.resize(std::size_t(UnitAlphaRows::row) * 4);
    std::uint32_t state = 977u * std::uint32_t(source_alpha) + 5u;
    for (int i = 0; i < UnitAlphaRows::row; ++i) {
        std::uint8_t* s = rows.source.data() + std::size_t(i) * 4;
        std::uint8_t* d = rows.backdrop.data() + std::size_t(i) * 4;
        for (int c = 0; c < 3; ++c) {
            state = state * 1664525u + 1013904223u;
            s[c] = std::uint8_t(state >> 24);
            d[c] = std::uint8_t(state >> 13);
        }
        s[3] = mixed_sources ? std::uint8_t(i % 3 == 0 ? 0 : i % 5 == 0 ? 255 : source_alpha + 37 * i)
                             : std::uint8_t(source_alpha);
        // Backdrop alphas in runs as well as one by one, so that whole
        // vectors are opaque, empty, or mixed.
        int const k = i / 256;
        d[3] = k % 3 == 0 ? std::uint8_t(i % 256) : k % 3 == 1 ? std::uint8_t(255) : std::uint8_t((i / 8) % 256);
    }
    return rows;
}

std::vector<BlendMode> unit_alpha_modes()
{
    std::vector<BlendMode> modes;
    for (int m = 0; m < blend_mode_count; ++m) {
        modes.push_back(BlendMode(m));
    }
    modes.push_back(BlendMode(37));
    return modes;
}

} // namespace

TEST(UnitAlphaRows, EverySourceAndBackdropAlphaGivesTheFloatRoadsBytes)
{
    std::vector<float> alpha(std::size_t(UnitAlphaRows::row));
    for (RowKernels const* kernels : test::row_kernel_builds()) {
        for (int sa = 0; sa < 512; ++sa) {
            UnitAlphaRows const rows = unit_alpha_rows(sa % 256, sa >= 256);
            kernels->layer_alpha(rows.source.data(), 4, nullptr, 1.0f, 1.0f, UnitAlphaRows::row, alpha.data());
            for (BlendMode mode : unit_alpha_modes()) {
                for (bool rgba : {true, false}) {
                    int const bytes = rgba ? 4 : 3;
                    std::vector<std::uint8_t> fast(std::size_t(UnitAlphaRows::row) * std::size_t(bytes));
                    for (int i = 0; i < UnitAlphaRows::row; ++i) {
                        std::memcpy(fast.data() + std::size_t(i) * std::size_t(bytes),
                            rows.backdrop.data() + std::size_t(i) * 4, std::size_t(bytes));
                    }
                    std::vector<std::uint8_t> reference = fast;
                    // A length that is no whole number of vectors leaves a tail.
                    int const count = UnitAlphaRows::row - 5;
                    (rgba ? kernels->layer_into_rgba8 : kernels->layer_into_rgb8)(
                        fast.data(), rows.source.data(), nullptr, nullptr, 1.0f, 1.0f, count, mode);
                    (rgba ? kernels->into_rgba8 : kernels->into_rgb8)(
                        reference.data(), rows.source.data(), 4, alpha.data(), count, mode);
                    ASSERT_EQ(fast, reference) << kernels->name << " source alpha " << sa % 256
                                               << (sa >= 256 ? " among others" : "") << " mode " << int(mode)
                                               << " rgba " << rgba;
                }
            }
        }
    }
}
