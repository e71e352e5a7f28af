/*
 * Blurs an 8-bit image in place, leaving a straight band sharp and raising the blur with distance
 * from it. A mask gives each pixel its share of the maximum radius, and a ladder of fully blurred
 * copies covers the range from zero to that maximum. Each pixel is then mixed from the two
 * neighbouring copies whose radii bracket its own. Geometry, weights and mixing use rounded
 * integer arithmetic, with lengths in 16.16 fixed point. Progress runs through one phase for the
 * mask and two for each ladder step, and a false answer throws out of whichever loop asked.
 */
#include "filters/tilt_shift/tilt_shift_blur.h"

#include "filters/engine/filter_progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

namespace velmor {
namespace {

constexpr std::int64_t one = 65536; // one pixel in 16.16

// Does nothing for a null or empty callback. The total is raised to at least 1 and done is clamped
// into it, so callers may pass a height or index without checking it first.
void report(FilterProgress const* progress, int done, int total)
{
    if (progress == nullptr || !*progress) {
        return;
    }
    total = std::max(total, 1);
    if (!(*progress)(std::clamp(done, 0, total), total, FilterProgressStage::blurring)) {
        throw FilterCancelled();
    }
}

// Four (or three, without alpha) bytes per pixel: red, green, blue, alpha.
struct Level {
    int channels = 4;
    std::vector<std::uint8_t> bytes;
};

// Packs the first `channels` bytes of each pixel tightly. Source pixels are stepped by the
// format's own stride, so channels past the fourth are skipped here. Pixels are read as one
// contiguous run, with no padding between rows.
Level copy_level(PixelBuffer const& pixels, int channels)
{
    Level level;
    level.channels = channels;
    std::size_t const count = std::size_t(pixels.width()) * std::size_t(pixels.height());
    level.bytes.resize(count * std::size_t(channels));
    std::size_t const stride = bytes_per_pixel(pixels.format());
    std::uint8_t const* src = pixels.data().data();
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) {
            level.bytes[i * std::size_t(channels) + std::size_t(c)] = src[i * stride + std::size_t(c)];
        }
    }
    return level;
}

// The tent of half-width R (16.16) over one line of n values, from running
// sums of the values and of the values times their position, so its cost does
// not depend on the radius. Beyond the ends the line is 0 (transparent
// outside) or repeats its end value. Writes sum_k w(k) v(i + k) per position.
class TentLine {
public:
    // Y is the furthest offset that still has a positive weight, so callers pass (R - 1) / one.
    // The weight at offset k is R - one * |k|.
    TentLine(std::int64_t R, std::int64_t Y) : R_(R), Y_(Y) {}

    // Needs n of at least 1 when the ends repeat, since the first and last values are read. The
    // sums are not normalised: the caller divides by the total weight Z.
    void run(std::int64_t const* values, int n, bool zero_outside, std::int64_t* sums)
    {
        // Y extra entries at both ends let the window of every position lie inside the padded
        // line, so the second loop needs no edge cases.
        std::size_t const padded = std::size_t(n) + 2 * std::size_t(Y_);
        // Entry j holds the total of everything before padded position j, so a range [a, b) is
        // entry b minus entry a. Reusing the vectors saves an allocation per line.
        p0_.assign(padded + 1, 0);
        p1_.assign(padded + 1, 0);
        for (std::size_t j = 0; j < padded; ++j) {
            std::int64_t const i = std::int64_t(j) - Y_;
            std::int64_t v;
            if (i >= 0 && i < n) {
                v = values[i];
            } else if (zero_outside) {
                v = 0;
            } else {
                v = values[i < 0 ? 0 : n - 1];
            }
            // Unsigned so the position-weighted total may pass 2^63 on the
            // tallest images; only differences of nearby totals are used.
            p0_[j + 1] = p0_[j] + std::uint64_t(v);
            p1_[j + 1] = p1_[j] + std::uint64_t(v) * std::uint64_t(j);
        }
        for (int x = 0; x < n; ++x) {
            std::size_t const c = std::size_t(x) + std::size_t(Y_); // centre in padded indices
            std::size_t const lo = c - std::size_t(Y_);
            std::size_t const hi = c + std::size_t(Y_) + 1;
            std::int64_t const box = std::int64_t(p0_[hi] - p0_[lo]);
            // sum over the window of |j - c| v(j), split at the centre.
            std::int64_t const right_count = std::int64_t(p0_[hi] - p0_[c + 1]);
            std::int64_t const right_moment = std::int64_t(p1_[hi] - p1_[c + 1]);
            std::int64_t const left_count = std::int64_t(p0_[c] - p0_[lo]);
            std::int64_t const left_moment = std::int64_t(p1_[c] - p1_[lo]);
            // Right of the centre |j - c| is j - c, left of it c - j, so each half comes from its
            // moment and its plain sum. The centre itself adds nothing.
            std::int64_t const spread = (right_moment - std::int64_t(c) * right_count)
                + (std::int64_t(c) * left_count - left_moment);
            // Sum of (R - one * |k|) * v, split into R times the box sum minus one times the
            // distance-weighted sum.
            sums[x] = R_ * box - one * spread;
        }
    }

private:
    std::int64_t R_;
    std::int64_t Y_;
    std::vector<std::uint64_t> p0_;
    std::vector<std::uint64_t> p1_;
};

// The input blurred by the tent of radius `radius` (16.16): alpha-weighted,
// horizontal then vertical, each pass rounded.
Level blur_level(Level const& input, int width, int height, std::int64_t radius, FilterProgress const* progress)
{
    bool const has_alpha = input.channels == 4;
    // The tent reaches zero one pixel beyond the radius, so the pixel at the radius still counts.
    // For a radius of 1 pixel, R is 131072, Y is 1, the weights are 65536, 131072, 65536 and Z is
    // 262144: a 1-2-1 kernel.
    std::int64_t const R = radius + one;
    std::int64_t const Y = (R - 1) / one;
    std::int64_t const Z = R + 2 * (R * Y - Y * (Y + 1) / 2 * one);
    if (Z == 0) {
        throw std::overflow_error("Tilt-Shift Blur kernel overflow");
    }
    std::uint64_t const pixels = std::uint64_t(width) * std::uint64_t(height);
    if (pixels > 1152921504606846975ULL) {
        throw std::overflow_error("Tilt-Shift Blur working buffer overflow");
    }
    // Rows of the first pass and columns of the second share one count, so the vertical loop
    // reports height + x.
    int const progress_total = int(std::min<std::int64_t>(std::int64_t(width) + height, 2147483647));
    std::size_t const nch = std::size_t(input.channels);

    // Horizontal pass into (sum x 256 + Z / 2) / Z per channel.
    std::vector<std::int32_t> pass(std::size_t(pixels) * 4);
    {
        TentLine tent(R, Y);
        std::vector<std::int64_t> values(static_cast<std::size_t>(width));
        std::vector<std::int64_t> sums(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            report(progress, std::min(y, progress_total), progress_total);
            std::uint8_t const* row = input.bytes.data() + std::size_t(y) * std::size_t(width) * nch;
            for (int c = 0; c < 4; ++c) {
                for (int x = 0; x < width; ++x) {
                    std::uint8_t const* p = row + std::size_t(x) * nch;
                    // Colour is multiplied by alpha before summing, so transparent pixels do not
                    // tint their neighbours. Without alpha, a constant 255 fills the fourth plane
                    // and the same division works later.
                    std::int64_t const a = has_alpha ? p[3] : 255;
                    values[std::size_t(x)] = c == 3 ? a : a * p[c];
                }
                tent.run(values.data(), width, has_alpha, sums.data());
                std::int32_t* out = pass.data() + std::size_t(y) * std::size_t(width) * 4 + std::size_t(c);
                for (int x = 0; x < width; ++x) {
                    // The factor 256 keeps eight fractional bits for the second pass. The largest
                    // result, 255 * 255 * 256 = 16646400, fits in 32 bits.
                    out[std::size_t(x) * 4] = std::int32_t((sums[std::size_t(x)] * 256 + Z / 2) / Z);
                }
            }
        }
    }

    // Vertical pass, then back to straight colour.
    Level level;
    level.channels = input.channels;
    level.bytes.resize(std::size_t(pixels) * nch);
    TentLine tent(R, Y);
    std::vector<std::int64_t> values(static_cast<std::size_t>(height));
    std::array<std::vector<std::int64_t>, 4> sums;
    for (auto& s : sums) {
        s.resize(std::size_t(height));
    }
    for (int x = 0; x < width; ++x) {
        report(progress, int(std::min<std::int64_t>(std::int64_t(height) + x, progress_total)), progress_total);
        for (int c = 0; c < 4; ++c) {
            for (int y = 0; y < height; ++y) {
                values[std::size_t(y)] = pass[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4 + std::size_t(c)];
            }
            tent.run(values.data(), height, has_alpha, sums[std::size_t(c)].data());
        }
        for (int y = 0; y < height; ++y) {
            // A is the blurred alpha times 256, so opaque is 65280. V below carries the same scale
            // times colour, and V / A therefore gives straight colour.
            std::int64_t const A = (sums[3][std::size_t(y)] + Z / 2) / Z;
            std::uint8_t* out = level.bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * nch;
            // An A of 127 or less is exactly what rounds to alpha 0 below, so such pixels get
            // black colour. It also keeps A from being a zero divisor.
            bool const clear = has_alpha ? A <= 127 : A == 0;
            for (int c = 0; c < 3; ++c) {
                std::int64_t const V = (sums[std::size_t(c)][std::size_t(y)] + Z / 2) / Z;
                out[c] = clear ? 0 : std::uint8_t(std::min<std::int64_t>(255, (A / 2 + V) / A));
            }
            if (has_alpha) {
                out[3] = std::uint8_t(std::min<std::int64_t>(255, (A + 128) / 256));
            }
        }
    }
    report(progress, progress_total, std::max(progress_total, 1));
    return level;
}

} // namespace

// Blur is a radius in pixels, limited to 500. The centre is a percentage of the width and height,
// and both band widths are percentages of the shorter side. Out-of-range settings are clamped, but
// non-finite ones throw. Buffers that are empty or have fewer than three channels are left alone
// and reported as finished.
void apply_tilt_shift_blur_filter(PixelBuffer& pixels, double blur, double center_x, double center_y, int angle,
    double focus_half_width, double transition_width, FilterProgress const* progress)
{
    if (pixels.format().bit_depth != BitDepth::bits_8) {
        throw std::invalid_argument("Tilt-Shift Blur supports UInt8 buffers only");
    }
    if (pixels.format().channels < 3 || pixels.empty()) {
        report(progress, 1, 1);
        return;
    }
    if (!std::isfinite(blur) || !std::isfinite(center_x) || !std::isfinite(center_y) || !std::isfinite(focus_half_width)
        || !std::isfinite(transition_width)) {
        throw std::invalid_argument("Invalid Tilt-Shift Blur settings");
    }
    std::int64_t const Q = std::llround(std::clamp(blur, 0.0, 500.0) * 65536.0);
    if (Q == 0) {
        report(progress, 1, 1);
        return;
    }
    angle = std::clamp(angle, -180, 180);
    int const width = pixels.width();
    int const height = pixels.height();
    // These limits keep the distance D, which carries 40 fractional bits, inside a signed 64-bit
    // integer.
    if (width > 4194303 || height > 1000000) {
        throw std::overflow_error("Tilt-Shift Blur geometry overflow");
    }
    if (std::uint64_t(width) * std::uint64_t(height) > std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
        throw std::overflow_error("Tilt-Shift Blur mask overflow");
    }

    // The radius ladder: 1, 2, 4, ... pixels up to the maximum.
    std::vector<std::int64_t> ladder{0, std::min(Q, one)};
    // Doubles until the maximum is reached, and the last step is cut to it. A blur of 5 pixels
    // gives 0, 1, 2, 4, 5; one of half a pixel gives just 0 and 0.5. The radii strictly increase,
    // so the blend never divides by a zero span.
    while (ladder.back() < Q) {
        ladder.push_back(std::min(2 * ladder.back(), Q));
    }
    int const levels = int(ladder.size()) - 1;
    int const phases = 2 * levels + 1;

    // Phase 0: the blur mask, 0 in the focus band rising to 65535.
    FilterProgress const mask_phase = filter_progress_phase(progress, 0, phases);
    int const rows_total = std::max(height, 1);
    double const radians = double(angle) * 3.141592653589793 / 180.0;
    // Sine and cosine are scaled by 2^24. At angle 0 the sine is 0, so distance depends on y alone
    // and the sharp band is horizontal.
    std::int64_t const ks = std::llround(std::sin(radians) * 16777216.0);
    std::int64_t const kc = std::llround(std::cos(radians) * 16777216.0);
    double const m = double(std::max(1, std::min(width, height)));
    std::int64_t const T = std::llround(std::clamp(transition_width, 0.0, 100.0) * m * 65536.0 / 100.0);
    std::int64_t const F = std::llround(std::clamp(focus_half_width, 0.0, 100.0) * m * 65536.0 / 100.0);
    std::int64_t const cx =
        std::llround(std::clamp(center_x, 0.0, 100.0) * double(width < 2 ? 0 : width - 1) / 100.0 * 65536.0);
    std::int64_t const cy =
        std::llround(std::clamp(center_y, 0.0, 100.0) * double(std::max(height, 1) - 1) / 100.0 * 65536.0);
    std::vector<std::uint16_t> mask(std::size_t(width) * std::size_t(height));
    bool any_blur = false;
    for (int y = 0; y < height; ++y) {
        report(&mask_phase, std::min(y, rows_total), rows_total);
        std::int64_t const row_term = kc * (std::int64_t(y) * one - cy);
        // Signed distance from the band's centre line, at x = 0. Moving one pixel right adds ks *
        // one, so the inner loop needs no multiplication by x.
        std::int64_t D = ks * (0 - cx) + row_term;
        std::uint16_t* out = mask.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x, D += ks * one) {
            // Rounds away the 24 bits of the sine scale, leaving a 16.16 distance.
            std::int64_t const d = (std::llabs(D) + 8388608) / 16777216;
            std::int64_t value = 0;
            if (d > F) {
                // With no transition width the mask jumps straight to full blur. The branch also
                // avoids dividing by zero.
                if (T < 1) {
                    value = 65535;
                } else {
                    std::int64_t const u = std::min<std::int64_t>((T / 2 + std::min(T, d - F) * 65535) / T, 65535);
                    // Smoothstep 3u² - 2u³ in integers, where 65535 stands for 1, with rounding.
                    // One pixel into a four-pixel transition, u is 16384 and the mask is 10240.
                    value = (u * u * (196605 - 2 * u) + 2147418112) / 4294836225LL;
                }
            }
            out[x] = std::uint16_t(value);
            any_blur = any_blur || value > 0;
        }
    }
    report(&mask_phase, height, rows_total);
    // When every pixel lies in focus, the buffer is returned untouched and no blur level is
    // computed.
    if (!any_blur) {
        // Done: the whole bar, not just the mask's phase of it.
        report(progress, 1, 1);
        return;
    }

    // Every level blurs the untouched input; each pixel is blended between the
    // two levels whose radii bracket its own.
    bool const has_alpha = pixels.format().channels >= 4;
    int const nch = has_alpha ? 4 : 3;
    std::size_t const stride = bytes_per_pixel(pixels.format());
    Level const input = copy_level(pixels, nch);
    // The first lower level is the unblurred input, matching radius 0 on the ladder. Blurring
    // reads the copy because the blend writes into `pixels` between levels.
    Level lower = input;
    std::uint8_t* out = pixels.data().data();
    for (int i = 0; i < levels; ++i) {
        FilterProgress const blur_phase = filter_progress_phase(progress, 2 * i + 1, phases);
        Level upper = blur_level(input, width, height, ladder[std::size_t(i) + 1], &blur_phase);

        FilterProgress const blend_phase = filter_progress_phase(progress, 2 * i + 2, phases);
        std::int64_t const l0 = ladder[std::size_t(i)];
        std::int64_t const l1 = ladder[std::size_t(i) + 1];
        for (int y = 0; y < height; ++y) {
            report(&blend_phase, std::min(y, rows_total), rows_total);
            for (int x = 0; x < width; ++x) {
                std::size_t const index = std::size_t(y) * std::size_t(width) + std::size_t(x);
                // The pixel's own radius: its mask share of Q, rounded. A full mask gives exactly
                // Q, which is the last rung.
                std::int64_t const p = (Q * mask[index] + 32767) / 65535;
                // The intervals are open below and closed above, so a pixel with a radius above 0
                // is written by exactly one level. A radius of 0 matches none, and the pixel keeps
                // its original bytes.
                if (!(l0 < p && p <= l1)) {
                    continue;
                }
                // Position between the two radii, from 0 to 65535. With Q at 5 pixels and a mask
                // of 39321, p is 3 pixels; between 2 and 4 that gives t = 32768, an even mix.
                std::int64_t const t = std::min<std::int64_t>(((l1 - l0) / 2 + (p - l0) * 65535) / (l1 - l0), 65535);
                std::uint8_t const* lo = lower.bytes.data() + index * std::size_t(nch);
                std::uint8_t const* up = upper.bytes.data() + index * std::size_t(nch);
                // Each level's colour counts by its alpha as well as its share. If one side is
                // fully transparent, the colour comes wholly from the other, while the resulting
                // alpha still falls.
                std::int64_t const wl = (has_alpha ? lo[3] : 255) * (65535 - t);
                std::int64_t const wu = t * (has_alpha ? up[3] : 255);
                std::int64_t const w = wl + wu;
                std::uint8_t* dst = out + index * stride;
                for (int c = 0; c < 3; ++c) {
                    dst[c] = w == 0 ? 0 : std::uint8_t(std::min<std::int64_t>(255, (w / 2 + wl * lo[c] + wu * up[c]) / w));
                }
                if (has_alpha) {
                    dst[3] = std::uint8_t(std::min<std::int64_t>(255, (w + 32767) / 65535));
                }
            }
        }
        report(&blend_phase, height, rows_total);
        // This step's upper radius is the next step's lower one, so handing it over avoids
        // blurring twice.
        lower = std::move(upper);
    }

    // Clears the colour of fully transparent pixels, including those in the sharp band that the
    // blend skipped.
    if (has_alpha) {
        std::size_t const count = std::size_t(width) * std::size_t(height);
        for (std::size_t i = 0; i < count; ++i) {
            std::uint8_t* p = out + i * stride;
            if (p[3] == 0) {
                p[0] = p[1] = p[2] = 0;
            }
        }
    }
}

} // namespace velmor
