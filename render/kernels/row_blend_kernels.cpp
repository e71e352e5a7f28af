/*
 * Builds the four-lane set of row kernels and picks, at run time, which set the program draws
 * with. row_kernels tries AVX-512, then AVX2, then this baseline, and keeps its answer in a
 * function-local static. Two scalar helpers built on blend_rgb stand beside them: a lookup table
 * per blend mode, filled on first use, and a loop over pixels held as separate colour runs.
 */
#include "render/kernels/row_blend_kernels.h"

#include <array>
#include <memory>
#include <mutex>

#define ROW_KERNEL_NAMESPACE baseline
#define ROW_KERNEL_AVX2 0
#define ROW_KERNEL_AVX512 0
#define ROW_KERNEL_LANES 4
#define ROW_KERNEL_NAME "sse2"
#include "render/kernels/row_blend_kernel_body.h"
#undef ROW_KERNEL_NAMESPACE
#undef ROW_KERNEL_NAME
#undef ROW_KERNEL_AVX2
#undef ROW_KERNEL_AVX512
#undef ROW_KERNEL_LANES

namespace velmor::render_detail {

namespace avx2 {
// A namespace-scope const has internal linkage by default; extern makes this name the object
// another translation unit defines.
extern RowKernels const kernels;
}
namespace avx512 {
extern RowKernels const kernels;
}

RowKernels const& baseline_row_kernels()
{
    return baseline::kernels;
}

RowKernels const* avx2_row_kernels()
{
    static bool const supported = __builtin_cpu_supports("avx2");
    return supported ? &avx2::kernels : nullptr;
}

RowKernels const* avx512_row_kernels()
{
    // The AVX-512 unit is compiled with all five extensions enabled, so lacking even one must give
    // null, or a kernel could hit an illegal instruction.
    static bool const supported = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")
        && __builtin_cpu_supports("avx512vbmi");
    return supported ? &avx512::kernels : nullptr;
}

RowKernels const& row_kernels()
{
    static RowKernels const& chosen = avx512_row_kernels() != nullptr ? *avx512_row_kernels()
        : avx2_row_kernels() != nullptr                                ? *avx2_row_kernels()
                                                                       : baseline_row_kernels();
    return chosen;
}

std::uint8_t const* separable_blend_table(BlendMode mode)
{
    using Table = std::array<std::uint8_t, 65536>;
    static std::array<std::unique_ptr<Table>, blend_mode_count> tables;
    static std::array<std::once_flag, blend_mode_count> built;
    int const index = static_cast<int>(mode);
    if (index < 0 || index >= blend_mode_count) {
        return separable_blend_table(BlendMode::normal);
    }
    // Concurrent first callers of one mode wait here until its table is stored; if building
    // throws, the flag stays unset and the next call tries again.
    std::call_once(built[std::size_t(index)], [&] {
        auto table = std::make_unique<Table>();
        for (int s = 0; s < 256; ++s) {
            for (int d = 0; d < 256; ++d) {
                // Grey inputs suffice where channels blend independently, so channel 0 stands for
                // all three: s = 2, d = 3 fills entry 515.
                auto const sb = std::uint8_t(s);
                auto const db = std::uint8_t(d);
                (*table)[std::size_t(s * 256 + d)] = blend_rgb(Rgb8{sb, sb, sb}, Rgb8{db, db, db}, mode)[0];
            }
        }
        tables[std::size_t(index)] = std::move(table);
    });
    return tables[std::size_t(index)]->data();
}

void blend_rgb_lanes(
    BlendMode mode, int lanes, std::int32_t const* source, std::int32_t const* backdrop, std::int32_t* out)
{
    for (int i = 0; i < lanes; ++i) {
        // With 4 lanes, pixel 1 reads indices 1, 5 and 9; the casts keep only the low eight bits,
        // so values must lie in 0 to 255.
        Rgb8 const s{std::uint8_t(source[i]), std::uint8_t(source[lanes + i]), std::uint8_t(source[2 * lanes + i])};
        Rgb8 const d{
            std::uint8_t(backdrop[i]), std::uint8_t(backdrop[lanes + i]), std::uint8_t(backdrop[2 * lanes + i])};
        Rgb8 const b = blend_rgb(s, d, mode);
        // Pixel i is fully read before it is written, so out may be the source or backdrop array
        // itself.
        out[i] = b[0];
        out[lanes + i] = b[1];
        out[2 * lanes + i] = b[2];
    }
}

} // namespace velmor::render_detail
