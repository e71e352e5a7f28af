#include "filters/photoshop/direct_blur.h"

#include "filters/photoshop/render_support.h"
#include "filters/photoshop/weighted_rows.h"

#include "core/pixels/pixel_memory.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace velmor::photoshop_detail {
namespace {

// Pixels a column strip spans: its ring of float rows (512 bytes each), one
// for every tap of the largest direct kernel and one more, stays within a
// 32 KiB first-level cache.
constexpr int strip_pixels = 32;

// The recursive blur's column strips: eight pixels, 32 lines of doubles
// whose recursions run four vectors side by side. Its rows run four at a
// time, side by side in the same way.
constexpr int recursive_strip_pixels = 8;
constexpr int recursive_rows_together = 4;

inline int quantised(double value)
{
    if (value <= 0.0) {
        return 0;
    }
    if (value >= 255.0) {
        return 255;
    }
    return int(value + 0.5);
}

// The value the blur reads for channel c of a pixel.
inline double channel_value(std::uint8_t const* p, int c, DirectBlurChannels channels)
{
    if (channels == DirectBlurChannels::premultiplied && c < 3) {
        return double(p[3]) * double(p[c]) / 255.0;
    }
    return double(p[c]);
}

// A row's four channels as the blur reads them, in double precision, pixel x
// at values + x * step.
void load_row_values(std::uint8_t const* row, int width, DirectBlurChannels channels, double* values, std::size_t step)
{
    if (channels == DirectBlurChannels::premultiplied) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t const* p = row + std::size_t(x) * 4;
            double* v = values + std::size_t(x) * step;
            for (int c = 0; c < 3; ++c) {
                v[c] = double(p[3]) * double(p[c]) / 255.0;
            }
            v[3] = double(p[3]);
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        std::uint8_t const* p = row + std::size_t(x) * 4;
        double* v = values + std::size_t(x) * step;
        for (int c = 0; c < 4; ++c) {
            v[c] = double(p[c]);
        }
    }
}

// Row y's four channels as the blur reads them, at padded + 4 * pad, with the
// first and last pixel repeated pad times on either side (a line repeats its
// end samples).
void load_padded_row(std::uint8_t const* row, int width, int pad, DirectBlurChannels channels, float* padded)
{
    float* body = padded + std::size_t(pad) * 4;
    if (channels == DirectBlurChannels::premultiplied) {
        // Within a few units of the last place of the double value, which the
        // margin allows for.
        weighted_rows_kernels().premultiply(row, body, width);
    } else {
        for (int i = 0; i < width * 4; ++i) {
            body[i] = float(row[i]);
        }
    }
    for (int x = 0; x < pad; ++x) {
        std::copy(body, body + 4, padded + std::size_t(x) * 4);
        std::copy(body + std::size_t(width - 1) * 4, body + std::size_t(width) * 4,
            body + std::size_t(width + x) * 4);
    }
}

// The double sum of a line at index i (the line's samples read by `sample`,
// n of them, its ends repeated), run as a one-line convolution runs it.
template <typename Sample>
double exact_line_sum(std::vector<double> const& weights, int i, int n, Sample const& sample)
{
    int const pad = int(weights.size()) / 2;
    double sum = 0.0;
    for (int k = 0; k < int(weights.size()); ++k) {
        sum += weights[std::size_t(k)] * sample(std::clamp(i - pad + k, 0, n - 1));
    }
    return sum;
}

// Replaces the bytes flagged near a half with the quantised double sums.
template <typename ExactSum>
void settle_near_halves(std::uint8_t* bytes, std::uint8_t const* near, int count, ExactSum const& exact_sum)
{
    std::uint8_t const* const end = near + count;
    for (std::uint8_t const* p = near; (p = static_cast<std::uint8_t const*>(std::memchr(p, 1, std::size_t(end - p))));
         ++p) {
        int const i = int(p - near);
        bytes[i] = std::uint8_t(quantised(exact_sum(i)));
    }
}

// The quantised sums of a strip's row into the target's pixels; with colours
// only, alpha is the source's (`source` is the strip's row of it).
void write_strip_row(std::uint8_t const* quantised_sums, int pixels, DirectBlurChannels channels,
    std::uint8_t const* source, std::uint8_t* out)
{
    if (channels == DirectBlurChannels::premultiplied) {
        // A colour's blurred value quantises to q, so its premultiplied whole
        // is q * 255, divided by the final alpha.
        weighted_rows_kernels().unpremultiply(quantised_sums, out, pixels);
        return;
    }
    for (int x = 0; x < pixels; ++x) {
        std::uint8_t const* q = quantised_sums + std::size_t(x) * 4;
        std::uint8_t* p = out + std::size_t(x) * 4;
        p[0] = q[0];
        p[1] = q[1];
        p[2] = q[2];
        p[3] = source[std::size_t(x) * 4 + 3];
    }
}

// Floats the sums read a whole vector at a time, aligned to a cache line so
// that no load straddles two lines.
struct AlignedFloatsFree {
    void operator()(float* p) const { ::operator delete[](p, std::align_val_t(64)); }
};
using AlignedFloats = std::unique_ptr<float[], AlignedFloatsFree>;

AlignedFloats aligned_floats(std::size_t count)
{
    return AlignedFloats(static_cast<float*>(::operator new[](count * sizeof(float), std::align_val_t(64))));
}

// The strips block of the last blur, kept for the next: a live
// preview blurs a picture of one size again and again, and a fresh block of
// tens of megabytes costs its page faults and the kernel's zero-fill every
// time (a tenth of a 4000 x 3000 preview). One block of at most
// kept_strips_limit bytes is kept; a blur beside another takes its own.
constexpr std::size_t kept_strips_limit = std::size_t(256) << 20;

struct StripsBlock {
    std::uint8_t* bytes = nullptr;
    std::size_t size = 0;
};

std::mutex kept_strips_mutex;
StripsBlock kept_strips_block;

class KeptStrips {
public:
    explicit KeptStrips(std::size_t size)
    {
        {
            std::lock_guard const lock(kept_strips_mutex);
            if (kept_strips_block.bytes != nullptr && kept_strips_block.size >= size) {
                block_ = std::exchange(kept_strips_block, StripsBlock{});
                return;
            }
        }
        block_ = {static_cast<std::uint8_t*>(allocate_pixel_memory(size)), size};
    }
    KeptStrips(KeptStrips const&) = delete;
    KeptStrips& operator=(KeptStrips const&) = delete;
    ~KeptStrips()
    {
        StripsBlock released = block_;
        if (block_.size <= kept_strips_limit) {
            std::lock_guard const lock(kept_strips_mutex);
            std::swap(released, kept_strips_block);
        }
        release_pixel_memory(released.bytes, released.size);
    }

    std::uint8_t* data() const { return block_.bytes; }

private:
    StripsBlock block_;
};

// The taps from the first to the last nonzero weight. A kernel's extent can
// reach past its weights (radius 4 spans 12 taps a side, its weights 10), and
// the single sums skip the zeros: adding 0 * x to a sum of non-negative
// values leaves it exactly as it was, so the floats do not change.
struct TapRange {
    int first = 0;
    int count = 0;
};

TapRange nonzero_taps(std::vector<double> const& weights)
{
    int first = 0;
    int last = int(weights.size()) - 1;
    while (first < last && weights[std::size_t(first)] == 0.0) {
        ++first;
    }
    while (last > first && weights[std::size_t(last)] == 0.0) {
        --last;
    }
    return {first, last - first + 1};
}

void sum_taps(WeightedRowsKernels const& kernels, std::vector<float> const& weights, TapRange used,
    float const* const* rows, float* out, int count)
{
    kernels.sum(weights.data() + used.first, used.count, rows + used.first, out, count);
}

} // namespace

void direct_blur_rgba8(std::uint8_t const* in, std::size_t in_stride, std::uint8_t* out, int width, int height,
    std::vector<double> const& weights, DirectBlurChannels channels, std::function<void(int)> const& report_lines)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    int const taps = int(weights.size());
    int const pad = taps / 2;
    std::size_t const stride = std::size_t(width) * 4;
    std::size_t const span = std::size_t(strip_pixels) * 4;
    int const strips = (width + strip_pixels - 1) / strip_pixels;
    std::size_t const strip_bytes = span * std::size_t(height);
    // The rows blurred and quantised, as whole values 0..255, strip by strip:
    // strip s holds the strip_pixels columns from s * strip_pixels of every
    // row, row after row, so the column pass reads each strip as one run of
    // memory (a strip's rows a whole row apart defeat the hardware's
    // prefetching and miss the address cache on every row).
    // The row bands write every byte the column pass reads.
    KeptStrips const strips_block(strip_bytes * std::size_t(strips));
    std::uint8_t* const strips_data = strips_block.data();
    WeightedRowsKernels const& kernels = weighted_rows_kernels();
    std::vector<float> weights_single(weights.begin(), weights.end());
    float const margin = single_sum_margin(weights.data(), taps);
    TapRange const used = nonzero_taps(weights);

    run_line_bands(
        height,
        [&](int begin, int end, LineTicker& ticker) {
            AlignedFloats const padded = aligned_floats((std::size_t(width) + 2 * std::size_t(pad)) * 4);
            AlignedFloats const sums = aligned_floats(stride);
            std::vector<std::uint8_t> near(span);
            std::vector<float const*> taps_rows(static_cast<std::size_t>(taps));
            for (int k = 0; k < taps; ++k) {
                taps_rows[std::size_t(k)] = padded.get() + std::size_t(k) * 4;
            }
            for (int y = begin; y < end; ++y) {
                if (!ticker.next()) {
                    return;
                }
                std::uint8_t const* row = in + std::size_t(y) * in_stride;
                load_padded_row(row, width, pad, channels, padded.get());
                sum_taps(kernels, weights_single, used, taps_rows.data(), sums.get(), int(stride));
                // Quantised straight into each strip's row.
                for (int s = 0; s < strips; ++s) {
                    std::size_t const first = std::size_t(s) * span;
                    int const n = int(std::min(span, stride - first));
                    std::uint8_t* const blurred = strips_data + std::size_t(s) * strip_bytes + std::size_t(y) * span;
                    if (kernels.quantise(sums.get() + first, blurred, near.data(), n, margin)) {
                        settle_near_halves(blurred, near.data(), n, [&](int i) {
                            int const at = int(first) + i;
                            int const c = at % 4;
                            return exact_line_sum(weights, at / 4, width,
                                [&](int x) { return channel_value(row + std::size_t(x) * 4, c, channels); });
                        });
                    }
                }
            }
        },
        report_lines);

    // Bands of columns, as many as for any pass over `width` lines; a band
    // takes the strips that start within it.
    run_line_bands(
        width,
        [&](int begin, int end, LineTicker& ticker) {
            // A ring of the strip's rows as floats: row r sits in slot
            // r % slots, loaded once when the first sum that needs it comes.
            // One slot more than the taps holds the rows of two sums at once.
            int const slots = taps + 1;
            AlignedFloats const ring = aligned_floats(span * std::size_t(slots));
            AlignedFloats const first_sums = aligned_floats(span);
            AlignedFloats const second_sums = aligned_floats(span);
            std::vector<std::uint8_t> bytes(span);
            std::vector<std::uint8_t> near(span);
            std::vector<float const*> taps_rows(static_cast<std::size_t>(taps));
            // The slots twice over, so the taps of any rows in the middle are
            // consecutive entries from the first one's slot.
            std::vector<float const*> ring_rows(2 * static_cast<std::size_t>(slots));
            for (std::size_t i = 0; i < ring_rows.size(); ++i) {
                ring_rows[i] = ring.get() + (i % std::size_t(slots)) * span;
            }
            for (int s = (begin + strip_pixels - 1) / strip_pixels; s * strip_pixels < end; ++s) {
                int const x0 = s * strip_pixels;
                int const pixels = std::min(strip_pixels, width - x0);
                for (int i = 0; i < pixels; ++i) {
                    if (!ticker.next()) {
                        return;
                    }
                }
                int const count = pixels * 4;
                std::uint8_t const* strip = strips_data + std::size_t(s) * strip_bytes;
                auto const finish_row = [&](int y, float const* sums) {
                    if (kernels.quantise(sums, bytes.data(), near.data(), count, margin)) {
                        settle_near_halves(bytes.data(), near.data(), count, [&](int i) {
                            return exact_line_sum(
                                weights, y, height, [&](int r) { return double(strip[std::size_t(r) * span + std::size_t(i)]); });
                        });
                    }
                    write_strip_row(bytes.data(), pixels, channels, in + std::size_t(y) * in_stride + std::size_t(x0) * 4,
                        out + std::size_t(y) * stride + std::size_t(x0) * 4);
                };
                int loaded = 0;
                for (int y = 0; y < height;) {
                    // Rows y and y + 1 together where both lie pad rows from
                    // either edge; others one at a time.
                    bool const pair = y >= pad && y + 1 + pad < height;
                    int const last = std::min(height - 1, y + pad + (pair ? 1 : 0));
                    for (; loaded <= last; ++loaded) {
                        kernels.widen(strip + std::size_t(loaded) * span,
                            ring.get() + std::size_t(loaded % slots) * span, count);
                    }
                    if (pair) {
                        // Rows y - pad .. y + 1 + pad, in consecutive slots from y - pad's.
                        float const* const* rows = ring_rows.data() + (y - pad) % slots;
                        kernels.sum_pair(weights_single.data() + used.first, used.count, rows + used.first,
                            first_sums.get(), second_sums.get(), count);
                        finish_row(y, first_sums.get());
                        finish_row(y + 1, second_sums.get());
                        y += 2;
                        continue;
                    }
                    float const* const* rows = nullptr;
                    if (y >= pad && y + pad < height) {
                        rows = ring_rows.data() + (y - pad) % slots;
                    } else {
                        for (int k = 0; k < taps; ++k) {
                            int const r = std::clamp(y - pad + k, 0, height - 1);
                            taps_rows[std::size_t(k)] = ring.get() + std::size_t(r % slots) * span;
                        }
                        rows = taps_rows.data();
                    }
                    sum_taps(kernels, weights_single, used, rows, first_sums.get(), count);
                    finish_row(y, first_sums.get());
                    ++y;
                }
            }
        },
        [&](int done) { report_lines(height + done); });
}

void recursive_blur_rgba8(std::uint8_t const* in, std::size_t in_stride, std::uint8_t* out, int width, int height,
    std::array<double, 4> const& coefficients, DirectBlurChannels channels,
    std::function<void(int)> const& report_lines)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    std::size_t const stride = std::size_t(width) * 4;
    std::size_t const span = std::size_t(recursive_strip_pixels) * 4;
    int const strips = (width + recursive_strip_pixels - 1) / recursive_strip_pixels;
    std::size_t const strip_bytes = span * std::size_t(height);
    // The rows blurred and quantised, strip by strip as the direct blur keeps
    // them, so that each strip's columns are one run of memory.
    KeptStrips const strips_block(strip_bytes * std::size_t(strips));
    std::uint8_t* const strips_data = strips_block.data();
    WeightedRowsKernels const& kernels = weighted_rows_kernels();

    run_line_bands(
        height,
        [&](int begin, int end, LineTicker& ticker) {
            // A few rows interleaved (sample x of row r, channel c at
            // x * group + r * 4 + c), so their recursions run side by side.
            std::vector<double> line(stride * recursive_rows_together);
            std::vector<double> forward(line.size());
            std::vector<std::uint8_t> line_bytes(line.size());
            for (int y0 = begin; y0 < end; y0 += recursive_rows_together) {
                int const rows = std::min(recursive_rows_together, end - y0);
                for (int r = 0; r < rows; ++r) {
                    if (!ticker.next()) {
                        return;
                    }
                }
                std::size_t const group = std::size_t(rows) * 4;
                for (int r = 0; r < rows; ++r) {
                    load_row_values(in + std::size_t(y0 + r) * in_stride, width, channels,
                        line.data() + std::size_t(r) * 4, group);
                }
                kernels.recursive(coefficients.data(), line.data(), forward.data(), width, int(group));
                kernels.quantise_doubles(line.data(), line_bytes.data(), int(std::size_t(width) * group));
                for (int r = 0; r < rows; ++r) {
                    std::uint8_t* const strip_row = strips_data + std::size_t(y0 + r) * span;
                    for (int x0 = 0; x0 < width; x0 += recursive_strip_pixels) {
                        std::uint8_t* const blurred = strip_row + std::size_t(x0 / recursive_strip_pixels) * strip_bytes;
                        int const pixels = std::min(recursive_strip_pixels, width - x0);
                        for (int i = 0; i < pixels; ++i) {
                            std::memcpy(blurred + std::size_t(i) * 4,
                                line_bytes.data() + std::size_t(x0 + i) * group + std::size_t(r) * 4, 4);
                        }
                    }
                }
            }
        },
        report_lines);

    // Bands of columns; a band takes the strips that start within it.
    run_line_bands(
        width,
        [&](int begin, int end, LineTicker& ticker) {
            std::vector<double> lines(span * std::size_t(height));
            std::vector<double> forward(span * std::size_t(height));
            std::vector<std::uint8_t> bytes(span);
            for (int s = (begin + recursive_strip_pixels - 1) / recursive_strip_pixels; s * recursive_strip_pixels < end;
                 ++s) {
                int const x0 = s * recursive_strip_pixels;
                int const pixels = std::min(recursive_strip_pixels, width - x0);
                for (int i = 0; i < pixels; ++i) {
                    if (!ticker.next()) {
                        return;
                    }
                }
                std::size_t const count = std::size_t(pixels) * 4;
                std::uint8_t const* strip = strips_data + std::size_t(s) * strip_bytes;
                if (count == span) {
                    for (std::size_t i = 0; i < strip_bytes; ++i) {
                        lines[i] = double(strip[i]);
                    }
                } else {
                    // A short last strip repeats its last column in the
                    // unused lanes, which are then dropped.
                    for (int y = 0; y < height; ++y) {
                        std::uint8_t const* src = strip + std::size_t(y) * span;
                        double* dst = lines.data() + std::size_t(y) * span;
                        for (std::size_t i = 0; i < span; ++i) {
                            dst[i] = double(src[i < count ? i : count - 4 + i % 4]);
                        }
                    }
                }
                kernels.recursive(coefficients.data(), lines.data(), forward.data(), height, int(span));
                for (int y = 0; y < height; ++y) {
                    kernels.quantise_doubles(lines.data() + std::size_t(y) * span, bytes.data(), int(count));
                    write_strip_row(bytes.data(), pixels, channels, in + std::size_t(y) * in_stride + std::size_t(x0) * 4,
                        out + std::size_t(y) * stride + std::size_t(x0) * 4);
                }
            }
        },
        [&](int done) { report_lines(height + done); });
}

} // namespace velmor::photoshop_detail
