// The row kernels against the per-pixel road they replace: every kernel build
// this machine runs, every blend mode, every destination kind. The reference
// is blend_pixel on the targets' own per-pixel blend(), which the kernels do
// not use.
#include "render/targets/qimage_render_target.h"
#include "render/targets/rgba_buffer_target.h"
#include "render/kernels/row_blend_kernels.h"
#include "render/targets/scratch_target.h"
#include "render/targets/target_operations.h"

#include "tests/render/kernels/row_kernel_builds.h"

#include <gtest/gtest.h>

#include <QImage>

#include <bit>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace velmor;
using render_detail::RowKernels;

namespace {

// One pixel to blend: source colour and alpha, and the backdrop as it stands.
struct Case {
    Rgb8 source{};
    float alpha = 0.0f;
    Rgb8 backdrop{};
    // One case serves all destinations, so the backdrop's opacity is stored twice, as a byte and
    // as a float. The two need not agree: one alpha set below pairs byte 255 with coverage 0.25,
    // which makes the same case opaque for a byte target and a quarter covered for a float one.
    std::uint8_t backdrop_alpha = 0; // byte targets
    float coverage = 0.0f;           // float-alpha targets
    float shape = 0.0f;              // the clipping shape in clip mode
};

std::vector<RowKernels const*> kernel_builds()
{
    return test::row_kernel_builds();
}

std::vector<BlendMode> every_mode()
{
    std::vector<BlendMode> modes;
    // The cast relies on the modes being numbered without gaps from 0 up to the count, so a new
    // mode is picked up here as soon as the count includes it.
    for (int m = 0; m < blend_mode_count; ++m) {
        modes.push_back(BlendMode(m));
    }
    modes.push_back(BlendMode(37)); // outside the enumeration: blends like Normal
    return modes;
}

std::uint8_t byte(int v)
{
    // Only the low eight bits are kept, which lets the generators below scramble colours with
    // plain arithmetic. For example d + 3 * s with d = 200 and s = 100 is 500, which becomes 244.
    return std::uint8_t(v & 255);
}

// Every source byte against every backdrop byte in the red channel (and, with
// the roles crossed, in green), at alpha pairs that reach the shortcuts and
// the general formula alike.
std::vector<Case> every_channel_pair()
{
    struct Alphas {
        float source;
        int backdrop;
        float coverage;
    };
    Alphas const alphas[] = {
        {1.0f, 255, 1.0f}, {0.5f, 255, 0.25f}, {128.0f / 255.0f, 0, 0.0f}, {1.0f / 255.0f, 128, 0.5f},
        {254.0f / 255.0f, 1, 1.0f / 255.0f}, {0.3f, 77, 0.9f},
    };
    // Six alpha sets times 65536 byte pairs make 393216 cases, and each list is run for every
    // kernel build, mode and destination. Adding a set of alphas therefore costs noticeable test
    // time.
    std::vector<Case> cases;
    for (Alphas const& a : alphas) {
        for (int s = 0; s < 256; ++s) {
            for (int d = 0; d < 256; ++d) {
                Case c;
                c.source = {byte(s), byte(d), byte(s ^ d)};
                c.backdrop = {byte(d), byte(s), byte(d + 3 * s)};
                c.alpha = a.source;
                c.backdrop_alpha = byte(a.backdrop);
                c.coverage = a.coverage;
                // The shape is zero wherever s + d divides by five, which puts fully clipped
                // pixels between others in the same row. Otherwise it steps down in eighths with d
                // % 7, from 1.0 to 0.25, and such fractions are exact in a float.
                c.shape = (s + d) % 5 == 0 ? 0.0f : 1.0f - float(d % 7) / 8.0f;
                cases.push_back(c);
            }
        }
    }
    return cases;
}

// Every source alpha byte against every backdrop alpha byte, at a whole-byte
// alpha and at one scaled by an opacity that is no byte.
std::vector<Case> every_alpha_pair()
{
    std::vector<Case> cases;
    for (float opacity : {1.0f, 0.37f}) {
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                Case c;
                // The colours are derived from the two alphas, so neighbouring pixels differ in
                // colour as well and a kernel that mixes up its lanes gives other bytes.
                c.source = {byte(a * 7 + b), byte(b * 13), byte(a + b * 5)};
                c.backdrop = {byte(b * 3 + a * 11), byte(a ^ b), byte(255 - a)};
                // With opacity 0.37 the product falls between byte values: alpha 128 becomes about
                // 0.186, or 47.4 on the byte scale. A kernel that rounds the source alpha to a
                // byte before blending would differ from the reference here.
                c.alpha = float(a) / 255.0f * opacity;
                c.backdrop_alpha = byte(b);
                c.coverage = float(b) / 255.0f;
                c.shape = float((a + b) & 255) / 255.0f;
                cases.push_back(c);
            }
        }
    }
    return cases;
}

// Every source alpha byte (alone and scaled by an opacity that is no byte)
// with every source byte over opaque backdrops, in runs long enough that the
// kernels meet whole vectors of opaque pixels.
std::vector<Case> opaque_backdrops()
{
    std::vector<Case> cases;
    // At 0.999 even a source alpha of 255 stays just below one, at about 254.7 on the byte scale.
    // It would round to opaque but is not, so a shortcut for opaque sources must test the float
    // itself and not its rounded byte.
    for (float opacity : {1.0f, 0.37f, 0.999f}) {
        for (int a = 0; a < 256; ++a) {
            for (int s = 0; s < 256; ++s) {
                Case c;
                c.source = {byte(s), byte(255 - s), byte(s * 7 + a)};
                c.backdrop = {byte(a + s), byte(s * 3), byte(a)};
                c.alpha = float(a) / 255.0f * opacity;
                c.backdrop_alpha = 255;
                c.coverage = 1.0f;
                c.shape = 1.0f;
                cases.push_back(c);
            }
        }
    }
    return cases;
}

// Every source alpha byte (alone and scaled by an opacity that is no byte)
// with every source byte over empty backdrops, in runs long enough that the
// kernels meet whole vectors of pixels that Normal stores as they come.
std::vector<Case> empty_backdrops()
{
    std::vector<Case> cases;
    for (float opacity : {1.0f, 0.37f}) {
        for (int a = 0; a < 256; ++a) {
            for (int s = 0; s < 256; ++s) {
                Case c;
                c.source = {byte(s), byte(255 - s), byte(s * 5 + a)};
                // The backdrop has colour under its zero alpha. This shows whether a kernel keeps
                // or replaces those hidden bytes in the same cases as the reference does.
                c.backdrop = {byte(a * 3 + s), byte(s ^ a), byte(a)};
                // Where a + s divides by nine the source is fully opaque whatever a is. This
                // scatters opaque pixels among partial and transparent ones, so a vector cannot be
                // handled by looking at just one of its pixels.
                c.alpha = (a + s) % 9 == 0 ? 1.0f : float(a) / 255.0f * opacity;
                c.backdrop_alpha = 0;
                c.coverage = 0.0f;
                c.shape = 1.0f;
                cases.push_back(c);
            }
        }
    }
    return cases;
}

// Random colours with alphas of every kind a caller can hand in: products of
// fractions, out of range, zero of both signs, NaN and infinity.
std::vector<Case> random_and_odd_cases()
{
    // The fixed seed repeats the same cases on each run of a given build, so a reported failure
    // can be reproduced. The distributions may give other values with another standard library.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> any_byte(0, 255);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The value next to one is the largest float below it, 1e-45 is subnormal, and 127.5 / 255
    // lies half-way between two bytes. Together with NaN and the infinities they reach the
    // comparisons where a vector minimum or maximum can behave differently from scalar code.
    float const odd[] = {0.0f, -0.0f, -0.5f, 1.5f, 1.0f, std::nextafter(1.0f, 0.0f), 1e-30f, 1e-45f,
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), 0.5f, 127.5f / 255.0f};
    std::vector<Case> cases;
    for (int i = 0; i < 60000; ++i) {
        Case c;
        c.source = {byte(any_byte(random)), byte(any_byte(random)), byte(any_byte(random))};
        c.backdrop = {byte(any_byte(random)), byte(any_byte(random)), byte(any_byte(random))};
        int const kind = i % 4;
        // A quarter of the cases take an odd alpha. Dividing i by four walks the list one value at
        // a time, so i = 32 takes element 8, the NaN. Kinds 1 and 2 are a byte fraction times one
        // random factor, and kind 3 has a second factor, which favours small alphas.
        c.alpha = kind == 0 ? odd[std::size_t(i / 4) % std::size(odd)]
                            : float(any_byte(random)) / 255.0f * unit(random) * (kind == 3 ? unit(random) : 1.0f);
        c.backdrop_alpha = byte(i % 3 == 0 ? 0 : any_byte(random));
        c.coverage = i % 5 == 0 ? odd[std::size_t(i / 5) % std::size(odd)] : unit(random);
        c.shape = i % 7 == 0 ? odd[std::size_t(i / 7) % std::size(odd)] : unit(random);
        // One NaN replaces both values, so the case stays a plain one. Infinities and values
        // outside 0 to 1 remain in coverage and shape, and the source alpha keeps its NaN.
        if (std::isnan(c.coverage) || std::isnan(c.shape)) {
            c.coverage = 0.25f; // a float target never holds NaN
            c.shape = 0.75f;
        }
        cases.push_back(c);
    }
    return cases;
}

std::vector<std::uint8_t> source_bytes(std::vector<Case> const& cases, int color_bytes)
{
    // Bytes after the third of a pixel hold the filler 0x5a. In a four-byte source that is where
    // an alpha would be, so a kernel that reads it in place of the separate alpha array gives a
    // different result. The pixel size must be at least three.
    std::vector<std::uint8_t> bytes(cases.size() * std::size_t(color_bytes), 0x5a);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            bytes[i * std::size_t(color_bytes) + std::size_t(c)] = cases[i].source[std::size_t(c)];
        }
    }
    return bytes;
}

std::vector<float> alphas_of(std::vector<Case> const& cases)
{
    std::vector<float> alpha;
    for (Case const& c : cases) {
        // The values are copied as they are, without clamping, because coping with odd alphas is
        // part of what the kernels are tested for.
        alpha.push_back(c.alpha);
    }
    return alpha;
}

// Rows of uneven lengths, so that every chunk and tail size is met.
template <class Blend>
void in_rows(std::size_t total, Blend blend)
{
    std::size_t first = 0;
    int length = 1;
    while (first < total) {
        // The rows follow each other without gap or overlap, so each pixel is blended exactly
        // once; a second blend would change it again. The last row is cut to what is left, and an
        // empty list makes no call.
        std::size_t const n = std::min<std::size_t>(std::size_t(length), total - first);
        blend(first, int(n));
        first += n;
        // Lengths run 1, 4, 7 and so on up to 40, then start again, which is 14 rows and 287
        // pixels a round. The step of three passes through every remainder of a division by four
        // or eight, and the starting offsets shift along with it.
        length = length >= 40 ? 1 : length + 3;
    }
}

std::string describe(Case const& c, BlendMode mode, RowKernels const& kernels)
{
    // The mode is printed as its number, since the value 37 has no enumerator to name.
    return std::string(kernels.name) + " mode " + std::to_string(int(mode)) + " source ("
        + std::to_string(c.source[0]) + "," + std::to_string(c.source[1]) + "," + std::to_string(c.source[2])
        + ") alpha " + std::to_string(c.alpha) + " backdrop (" + std::to_string(c.backdrop[0]) + ","
        + std::to_string(c.backdrop[1]) + "," + std::to_string(c.backdrop[2]) + ") alpha byte "
        + std::to_string(c.backdrop_alpha) + " coverage " + std::to_string(c.coverage) + " shape "
        + std::to_string(c.shape);
}

void expect_rgba8_matches(std::vector<Case> const& cases, RowKernels const& kernels, BlendMode mode, int color_bytes)
{
    int const n = int(cases.size());
    PixelBuffer reference(n, 1, PixelFormat::rgba8());
    for (int i = 0; i < n; ++i) {
        std::uint8_t* p = reference.pixel(i, 0);
        Case const& c = cases[std::size_t(i)];
        p[0] = c.backdrop[0];
        p[1] = c.backdrop[1];
        p[2] = c.backdrop[2];
        p[3] = c.backdrop_alpha;
    }
    // The buffer is copied while it still holds the backdrops. Further down the per-pixel blend
    // overwrites it in place and turns it into the expected result, so taking this copy later
    // would hand the kernel pixels that are already blended.
    std::vector<std::uint8_t> fast(reference.data().begin(), reference.data().end());
    std::vector<std::uint8_t> const colors = source_bytes(cases, color_bytes);
    std::vector<float> const alpha = alphas_of(cases);
    in_rows(cases.size(), [&](std::size_t first, int count) {
        kernels.into_rgba8(fast.data() + first * 4, colors.data() + first * std::size_t(color_bytes), color_bytes,
            alpha.data() + first, count, mode);
    });
    // The target writes through to the buffer it was given, which is why the comparison reads the
    // expected bytes from the buffer itself.
    render_detail::RgbaBufferTarget target(reference);
    for (int i = 0; i < n; ++i) {
        render_detail::blend_pixel(target, i, 0, cases[std::size_t(i)].source, mode, cases[std::size_t(i)].alpha);
    }
    int failures = 0;
    // At most five differences are reported for one combination. A wrong formula can miss on
    // hundreds of thousands of pixels, and the first few already name the kernel, mode and inputs.
    for (int i = 0; i < n && failures < 5; ++i) {
        std::uint8_t const* want = reference.pixel(i, 0);
        std::uint8_t const* got = fast.data() + std::size_t(i) * 4;
        if (want[0] != got[0] || want[1] != got[1] || want[2] != got[2] || want[3] != got[3]) {
            ++failures;
            ADD_FAILURE() << "RGBA8 " << describe(cases[std::size_t(i)], mode, kernels) << ": got " << int(got[0])
                          << "," << int(got[1]) << "," << int(got[2]) << "," << int(got[3]) << " want "
                          << int(want[0]) << "," << int(want[1]) << "," << int(want[2]) << "," << int(want[3]);
        }
    }
}

void expect_rgb8_matches(std::vector<Case> const& cases, RowKernels const& kernels, BlendMode mode)
{
    int const n = int(cases.size());
    // This destination has no alpha, so the case's backdrop alpha is not used and the pixels count
    // as opaque. The image is a single row because QImage may pad the end of a row, and the pixels
    // can then be addressed as one packed run.
    QImage reference(n, 1, QImage::Format_RGB888);
    for (int i = 0; i < n; ++i) {
        std::uint8_t* p = reference.scanLine(0) + i * 3;
        for (int c = 0; c < 3; ++c) {
            p[c] = cases[std::size_t(i)].backdrop[std::size_t(c)];
        }
    }
    // Only n * 3 bytes are taken, which leaves out padding at the row's end. As with RGBA8, the
    // copy must come before the per-pixel blend changes the image.
    std::vector<std::uint8_t> fast(reference.constScanLine(0), reference.constScanLine(0) + n * 3);
    std::vector<std::uint8_t> const colors = source_bytes(cases, 4);
    std::vector<float> const alpha = alphas_of(cases);
    in_rows(cases.size(), [&](std::size_t first, int count) {
        kernels.into_rgb8(fast.data() + first * 3, colors.data() + first * 4, 4, alpha.data() + first, count, mode);
    });
    ui::QImageRenderTarget target(&reference, 0, 0);
    for (int i = 0; i < n; ++i) {
        render_detail::blend_pixel(target, i, 0, cases[std::size_t(i)].source, mode, cases[std::size_t(i)].alpha);
    }
    int failures = 0;
    for (int i = 0; i < n && failures < 5; ++i) {
        std::uint8_t const* want = reference.constScanLine(0) + i * 3;
        std::uint8_t const* got = fast.data() + std::size_t(i) * 3;
        if (want[0] != got[0] || want[1] != got[1] || want[2] != got[2]) {
            ++failures;
            ADD_FAILURE() << "RGB8 " << describe(cases[std::size_t(i)], mode, kernels) << ": got " << int(got[0])
                          << "," << int(got[1]) << "," << int(got[2]) << " want " << int(want[0]) << ","
                          << int(want[1]) << "," << int(want[2]);
        }
    }
}

// A scratch holding the cases' backdrops, with the shapes as its clipping
// shape when `clipped`.
render_detail::ScratchTarget scratch_of(std::vector<Case> const& cases, bool clipped)
{
    int const n = int(cases.size());
    render_detail::ScratchTarget scratch(Rect{0, 0, n, 1}, false);
    // The shape takes a detour through the alpha: it is written as pixel alpha, copied to the
    // clipping shape, and clipping is switched on. The loop after this block then replaces the
    // alpha with the real coverage. If that loop ran first, the blend would start from the shapes
    // as its coverage.
    if (clipped) {
        for (int i = 0; i < n; ++i) {
            scratch.set_pixel(i, 0, {cases[std::size_t(i)].backdrop, cases[std::size_t(i)].shape});
        }
        scratch.copy_alpha_to_clip_alpha();
        scratch.set_clip_to_alpha(true);
    }
    for (int i = 0; i < n; ++i) {
        scratch.set_pixel(i, 0, {cases[std::size_t(i)].backdrop, cases[std::size_t(i)].coverage});
    }
    return scratch;
}

void expect_coverage_matches(std::vector<Case> const& cases, RowKernels const& kernels, BlendMode mode, bool clipped)
{
    int const n = int(cases.size());
    // The scratch itself becomes the reference, and whether it clips is stored in it. The
    // `clipped` argument therefore has to choose the matching kernel below, since blend_pixel
    // receives no such flag.
    render_detail::ScratchTarget reference = scratch_of(cases, clipped);
    // Colours and coverage are copied before the reference blend alters them. The shape is only
    // read, and only by the clipped kernel.
    std::vector<std::uint8_t> rgb = reference.rgb();
    std::vector<float> coverage = reference.alpha();
    std::vector<float> const shape = reference.clip_alpha();
    std::vector<std::uint8_t> const colors = source_bytes(cases, 3);
    std::vector<float> const alpha = alphas_of(cases);
    in_rows(cases.size(), [&](std::size_t first, int count) {
        if (clipped) {
            kernels.into_clipped_coverage(rgb.data() + first * 3, coverage.data() + first, shape.data() + first,
                colors.data() + first * 3, 3, alpha.data() + first, count, mode);
        } else {
            kernels.into_coverage(rgb.data() + first * 3, coverage.data() + first, colors.data() + first * 3, 3,
                alpha.data() + first, count, mode);
        }
    });
    for (int i = 0; i < n; ++i) {
        render_detail::blend_pixel(reference, i, 0, cases[std::size_t(i)].source, mode, cases[std::size_t(i)].alpha);
    }
    int failures = 0;
    for (int i = 0; i < n && failures < 5; ++i) {
        std::size_t const k = std::size_t(i);
        bool const same_color = std::equal(rgb.begin() + std::ptrdiff_t(k * 3), rgb.begin() + std::ptrdiff_t(k * 3 + 3),
            reference.rgb().begin() + std::ptrdiff_t(k * 3));
        // Comparing bit patterns is stricter than comparing floats: 0.0 and -0.0 count as
        // different, and a NaN equals one with the same bits. A deviation in the last bit also
        // fails, even if it would print as the same number.
        bool const same_alpha
            = std::bit_cast<std::uint32_t>(coverage[k]) == std::bit_cast<std::uint32_t>(reference.alpha()[k]);
        if (!same_color || !same_alpha) {
            ++failures;
            ADD_FAILURE() << (clipped ? "clipped coverage " : "coverage ") << describe(cases[k], mode, kernels)
                          << ": got " << int(rgb[k * 3]) << "," << int(rgb[k * 3 + 1]) << "," << int(rgb[k * 3 + 2])
                          << " alpha " << coverage[k] << " want " << int(reference.rgb()[k * 3]) << ","
                          << int(reference.rgb()[k * 3 + 1]) << "," << int(reference.rgb()[k * 3 + 2]) << " alpha "
                          << reference.alpha()[k];
        }
    }
}

void expect_every_destination_matches(std::vector<Case> const& cases)
{
    // Each check builds its own destination from the cases, so nothing carries over from one mode
    // or kernel to the next. New cases added to a generator reach all four destinations through
    // this function.
    for (RowKernels const* kernels : kernel_builds()) {
        for (BlendMode mode : every_mode()) {
            expect_rgba8_matches(cases, *kernels, mode, 4);
            expect_rgb8_matches(cases, *kernels, mode);
            expect_coverage_matches(cases, *kernels, mode, false);
            expect_coverage_matches(cases, *kernels, mode, true);
        }
    }
}

// The mix of a faded pass-through group: each case's source and alpha are
// the result mixed toward, its shape the weight.
void expect_mixes_match(std::vector<Case> const& cases, RowKernels const& kernels)
{
    int const n = int(cases.size());
    std::vector<std::uint8_t> const rgb = source_bytes(cases, 3);
    std::vector<float> const alpha = alphas_of(cases);
    std::vector<float> weight;
    for (Case const& c : cases) {
        weight.push_back(c.shape);
    }
    // The lambda is generic so the same loop can drive three different target types. Each call
    // changes its target in place, so the kernel's copy of the backdrop has to be taken before it.
    auto reference = [&](auto& target) {
        for (int i = 0; i < n; ++i) {
            // Pixels with a weight of zero or below are skipped, so the kernels have to leave them
            // untouched, byte for byte. Weights above one and infinity do reach mix_toward, and
            // the kernels must treat them the same way.
            if (weight[std::size_t(i)] > 0.0f) {
                target.mix_toward(i, 0, {cases[std::size_t(i)].source, alpha[std::size_t(i)]}, weight[std::size_t(i)]);
            }
        }
    };

    PixelBuffer expected(n, 1, PixelFormat::rgba8());
    for (int i = 0; i < n; ++i) {
        std::uint8_t* p = expected.pixel(i, 0);
        Case const& c = cases[std::size_t(i)];
        p[0] = c.backdrop[0];
        p[1] = c.backdrop[1];
        p[2] = c.backdrop[2];
        p[3] = c.backdrop_alpha;
    }
    std::vector<std::uint8_t> fast(expected.data().begin(), expected.data().end());
    in_rows(cases.size(), [&](std::size_t first, int count) {
        kernels.mix_into_rgba8(fast.data() + first * 4, rgb.data() + first * 3, alpha.data() + first,
            weight.data() + first, count);
    });
    render_detail::RgbaBufferTarget rgba(expected);
    reference(rgba);
    // The row is compared as a whole, so a failure names the kernel and destination but not the
    // pixel. To find the pixel, compare the two buffers as the blend checks do.
    EXPECT_EQ(0, std::memcmp(fast.data(), expected.data().data(), fast.size())) << kernels.name << " RGBA8 mix";

    QImage opaque(n, 1, QImage::Format_RGB888);
    for (int i = 0; i < n; ++i) {
        std::memcpy(opaque.scanLine(0) + i * 3, cases[std::size_t(i)].backdrop.data(), 3);
    }
    std::vector<std::uint8_t> fast_opaque(opaque.constScanLine(0), opaque.constScanLine(0) + n * 3);
    in_rows(cases.size(), [&](std::size_t first, int count) {
        kernels.mix_into_rgb8(fast_opaque.data() + first * 3, rgb.data() + first * 3, alpha.data() + first,
            weight.data() + first, count);
    });
    ui::QImageRenderTarget rgb8(&opaque, 0, 0);
    reference(rgb8);
    EXPECT_EQ(0, std::memcmp(fast_opaque.data(), opaque.constScanLine(0), fast_opaque.size()))
        << kernels.name << " RGB8 mix";

    // No clipping here: the shapes serve as weights in this function, not as a clipping shape.
    render_detail::ScratchTarget scratch = scratch_of(cases, false);
    std::vector<std::uint8_t> fast_rgb = scratch.rgb();
    std::vector<float> fast_coverage = scratch.alpha();
    in_rows(cases.size(), [&](std::size_t first, int count) {
        kernels.mix_into_coverage(fast_rgb.data() + first * 3, fast_coverage.data() + first, rgb.data() + first * 3,
            alpha.data() + first, weight.data() + first, count);
    });
    reference(scratch);
    EXPECT_EQ(fast_rgb, scratch.rgb()) << kernels.name << " coverage mix";
    // Comparing memory checks the float bits, where the vector's own comparison would accept 0.0
    // for -0.0 and reject a NaN against itself.
    EXPECT_EQ(0, std::memcmp(fast_coverage.data(), scratch.alpha().data(), fast_coverage.size() * sizeof(float)))
        << kernels.name << " coverage mix alpha";
}

} // namespace

TEST(RowBlendKernels, MixesGiveThePerPixelBytes)
{
    for (RowKernels const* kernels : kernel_builds()) {
        // The lists are generated again for each kernel build, but the random one restarts from
        // the same seed, so the builds are tested on identical input.
        for (std::vector<Case> const& cases : {every_channel_pair(), every_alpha_pair(), random_and_odd_cases()}) {
            expect_mixes_match(cases, *kernels);
        }
    }
}

TEST(RowBlendKernels, EverySourceAndBackdropByteGivesThePerPixelBytes)
{
    expect_every_destination_matches(every_channel_pair());
}

TEST(RowBlendKernels, EverySourceAndBackdropAlphaByteGivesThePerPixelBytes)
{
    expect_every_destination_matches(every_alpha_pair());
}

TEST(RowBlendKernels, OpaqueBackdropsGiveThePerPixelBytes)
{
    expect_every_destination_matches(opaque_backdrops());
}

TEST(RowBlendKernels, EmptyBackdropsGiveThePerPixelBytes)
{
    expect_every_destination_matches(empty_backdrops());
}

TEST(RowBlendKernels, RandomAndOutOfRangeAlphasGiveThePerPixelBytes)
{
    expect_every_destination_matches(random_and_odd_cases());
}

// Sources with three and with five bytes a pixel read only their colour bytes.
TEST(RowBlendKernels, SourcesOfAnyPixelSizeGiveThePerPixelBytes)
{
    std::vector<Case> cases = random_and_odd_cases();
    // The first 4000 cases keep the run short and still contain 1000 odd alphas, so each odd value
    // occurs at least 76 times.
    cases.resize(4000);
    for (RowKernels const* kernels : kernel_builds()) {
        for (BlendMode mode : {BlendMode::normal, BlendMode::overlay, BlendMode::soft_light, BlendMode::hue}) {
            // Pixel sizes three and five need a stride other than the four bytes of the
            // destination. Size four is what the other RGBA8 checks already use.
            expect_rgba8_matches(cases, *kernels, mode, 3);
            expect_rgba8_matches(cases, *kernels, mode, 5);
        }
    }
}

// The layer alpha of every alpha byte, with and without a mask and a fill
// opacity, worked out as the per-pixel composite writes it.
TEST(RowBlendKernels, LayerAlphaIsAlphaTimesMaskTimesOpacityTimesFill)
{
    // Alpha and mask bytes both repeat after 256 pixels, so the same 256 pairs come up nine times.
    // The row lengths repeat only after 287 pixels, so a pair lands at a different place in its
    // row each time.
    int const n = 256 * 9;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(n) * 4);
    std::vector<float> mask(static_cast<std::size_t>(n));
    std::vector<std::uint8_t> mask_bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        pixels[std::size_t(i) * 4 + 3] = byte(i);
        pixels[std::size_t(i) * 4] = byte(i * 5);
        mask_bytes[std::size_t(i)] = byte(i * 37);
        // The float mask is exactly its byte over 255, so the two mask kernels must produce the
        // same bits and can share one expected value.
        mask[std::size_t(i)] = float(mask_bytes[std::size_t(i)]) / 255.0f;
    }
    for (RowKernels const* kernels : kernel_builds()) {
        for (float opacity : {1.0f, 0.75f, 0.37f, 1.0f / 255.0f}) {
            for (float fill : {1.0f, 0.5f, 0.0f, 0.81f}) {
                // A mask given as floats, and the same mask given as its bytes.
                for (int masked : {0, 1, 2}) {
                    // With three bytes a pixel the same buffer is read at a shorter stride and
                    // there is no alpha byte to read. The layer then counts as opaque, and only
                    // mask, opacity and fill remain.
                    for (int bytes : {4, 3}) {
                        // The filler of -1 cannot result from these inputs, so a pixel that a
                        // kernel leaves out is noticed.
                        std::vector<float> alpha(static_cast<std::size_t>(n), -1.0f);
                        in_rows(static_cast<std::size_t>(n), [&](std::size_t first, int count) {
                            std::uint8_t const* from = pixels.data() + first * std::size_t(bytes);
                            if (masked == 2) {
                                kernels->layer_alpha_mask_bytes(
                                    from, bytes, mask_bytes.data() + first, opacity, fill, count, alpha.data() + first);
                            } else {
                                kernels->layer_alpha(from, bytes, masked == 1 ? mask.data() + first : nullptr, opacity,
                                    fill, count, alpha.data() + first);
                            }
                        });
                        for (int i = 0; i < n; ++i) {
                            std::uint8_t const* s = pixels.data() + std::size_t(i) * std::size_t(bytes);
                            float const sa = bytes >= 4 ? float(s[3]) / 255.0f : 1.0f;
                            float const m = masked != 0 ? mask[std::size_t(i)] : 1.0f;
                            // The order of the products matters. Float multiplication rounds at
                            // each step, so multiplying opacity by fill first could change the
                            // last bit, and the comparison below allows no difference. A kernel
                            // must multiply alpha by mask, then opacity, then fill.
                            float const cov = sa * m;
                            float a = cov * opacity;
                            if (fill != 1.0f) {
                                a = a * fill;
                            }
                            ASSERT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(alpha[std::size_t(i)]))
                                << kernels->name << " pixel " << i << " opacity " << opacity << " fill " << fill;
                        }
                    }
                }
            }
        }
    }
}

// Blending a layer's pixels with their alphas worked out inside the kernel
// leaves the bytes of the two passes it replaces (layer_alpha, then the blend),
// over every mode, both destinations, each kind of mask, and rows of every
// length cut at every offset.
TEST(RowBlendKernels, LayerRowsGiveTheBytesOfTheAlphaPassThenTheBlend)
{
    int const n = 256 * 5;
    std::mt19937 random(29);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(n) * 4);
    std::vector<std::uint8_t> backdrop(static_cast<std::size_t>(n) * 4);
    std::vector<std::uint8_t> mask_bytes(static_cast<std::size_t>(n));
    std::vector<float> mask(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c) {
            pixels[std::size_t(i) * 4 + c] = std::uint8_t(random());
            backdrop[std::size_t(i) * 4 + c] = std::uint8_t(random());
        }
        // Runs of transparent, opaque and odd alphas, over opaque and empty backdrops.
        int const run = (i / 24) % 4;
        // Alphas come in runs of 24 pixels: transparent, opaque, then two runs of random ones.
        // Backdrops change every 40 pixels and masks every 16. The three patterns line up again
        // only after 480 pixels, so the 1280 pixels include whole vectors of one kind as well as
        // changes inside a vector.
        pixels[std::size_t(i) * 4 + 3] = run == 0 ? 0 : run == 1 ? 255 : pixels[std::size_t(i) * 4 + 3];
        backdrop[std::size_t(i) * 4 + 3] = (i / 40) % 3 == 0 ? 255 : (i / 40) % 3 == 1 ? 0 : backdrop[std::size_t(i) * 4 + 3];
        mask_bytes[std::size_t(i)] = (i / 16) % 3 == 0 ? 255 : std::uint8_t(random());
        mask[std::size_t(i)] = float(mask_bytes[std::size_t(i)]) / 255.0f;
    }
    for (RowKernels const* kernels : kernel_builds()) {
        for (BlendMode mode : every_mode()) {
            // Opacity 0 makes every alpha zero, which reaches the road where nothing is drawn; 1
            // with 1 leaves the pixel's alpha to the mask alone. The other two pairs scale by
            // opacity only and by fill only.
            for (auto [opacity, fill] : {std::pair{1.0f, 1.0f}, {0.62f, 1.0f}, {1.0f, 0.4f}, {0.0f, 1.0f}}) {
                for (int masked : {0, 1, 2}) {
                    for (bool rgba : {true, false}) {
                        int const bytes = rgba ? 4 : 3;
                        std::vector<std::uint8_t> fused(static_cast<std::size_t>(n) * bytes);
                        // The backdrop is stored with four bytes a pixel, so for the RGB8
                        // destination it is repacked to three and its alpha is dropped.
                        for (int i = 0; i < n; ++i) {
                            std::memcpy(fused.data() + std::size_t(i) * bytes, backdrop.data() + std::size_t(i) * 4,
                                std::size_t(bytes));
                        }
                        // Both roads start from equal bytes and work on separate copies, since
                        // each kernel blends in place.
                        std::vector<std::uint8_t> passes = fused;
                        in_rows(static_cast<std::size_t>(n), [&](std::size_t first, int count) {
                            // The source always has four bytes a pixel, even for a three-byte
                            // destination, so source and destination offsets advance by different
                            // amounts.
                            std::uint8_t const* from = pixels.data() + first * 4;
                            // At most one of the two mask pointers is set. With both null the
                            // layer has no mask.
                            float const* m = masked == 1 ? mask.data() + first : nullptr;
                            std::uint8_t const* mb = masked == 2 ? mask_bytes.data() + first : nullptr;
                            (rgba ? kernels->layer_into_rgba8 : kernels->layer_into_rgb8)(
                                fused.data() + first * bytes, from, m, mb, opacity, fill, count, mode);
                            // The alphas are worked out for just this row, so both roads see the
                            // same row start and length.
                            std::vector<float> alpha(static_cast<std::size_t>(count));
                            if (mb != nullptr) {
                                kernels->layer_alpha_mask_bytes(from, 4, mb, opacity, fill, count, alpha.data());
                            } else {
                                kernels->layer_alpha(from, 4, m, opacity, fill, count, alpha.data());
                            }
                            (rgba ? kernels->into_rgba8 : kernels->into_rgb8)(
                                passes.data() + first * bytes, from, 4, alpha.data(), count, mode);
                        });
                        // This shows only that the fused kernel agrees with the two separate ones.
                        // That those give the per-pixel result is established by the other tests,
                        // so a mistake shared by both roads would show there and not here.
                        ASSERT_EQ(fused, passes) << kernels->name << " mode " << int(mode) << " opacity " << opacity
                                                 << " fill " << fill << " mask " << masked << " rgba " << rgba;
                    }
                }
            }
        }
    }
}

// The same for a scratch's colour bytes and float coverage, over coverages of
// every kind (none, whole, odd), against layer_alpha and into_coverage.
TEST(RowBlendKernels, LayerRowsIntoCoverageGiveTheBytesOfTheAlphaPassThenTheBlend)
{
    int const n = 256 * 5;
    std::mt19937 random(31);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(n) * 4);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(n) * 3);
    std::vector<float> coverage(static_cast<std::size_t>(n));
    std::vector<std::uint8_t> mask_bytes(static_cast<std::size_t>(n));
    std::vector<float> mask(static_cast<std::size_t>(n));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (std::size_t i = 0; i < std::size_t(n); ++i) {
        for (std::size_t c = 0; c < 4; ++c) {
            pixels[i * 4 + c] = std::uint8_t(random());
        }
        for (std::size_t c = 0; c < 3; ++c) {
            rgb[i * 3 + c] = std::uint8_t(random());
        }
        std::size_t const run = (i / 24) % 4;
        pixels[i * 4 + 3] = run == 0 ? 0 : run == 1 ? 255 : pixels[i * 4 + 3];
        std::size_t const cover = (i / 40) % 4;
        // Coverage changes kind every 40 pixels: whole, none, a byte's fraction, then an arbitrary
        // float. The last kind cannot occur in a byte target, so the coverage kernels have to
        // blend with backdrop alphas that are no multiple of 1 / 255.
        coverage[i] = cover == 0 ? 1.0f : cover == 1 ? 0.0f : cover == 2 ? float(i % 256) / 255.0f : unit(random);
        mask_bytes[i] = (i / 16) % 3 == 0 ? 255 : std::uint8_t(random());
        // In the middle third of each 48 pixels the float mask is a free fraction unrelated to the
        // mask byte. The two kinds of mask then give different pictures, which does no harm
        // because each is compared only with its own two-pass result.
        mask[i] = (i / 16) % 3 == 1 ? unit(random) : float(mask_bytes[i]) / 255.0f;
    }
    for (RowKernels const* kernels : kernel_builds()) {
        for (BlendMode mode : every_mode()) {
            for (auto [opacity, fill] : {std::pair{1.0f, 1.0f}, {0.62f, 1.0f}, {1.0f, 0.4f}, {0.0f, 1.0f}}) {
                for (int masked : {0, 1, 2}) {
                    std::vector<std::uint8_t> fused_rgb = rgb;
                    std::vector<float> fused_coverage = coverage;
                    std::vector<std::uint8_t> passes_rgb = rgb;
                    std::vector<float> passes_coverage = coverage;
                    in_rows(static_cast<std::size_t>(n), [&](std::size_t first, int count) {
                        std::uint8_t const* from = pixels.data() + first * 4;
                        float const* m = masked == 1 ? mask.data() + first : nullptr;
                        std::uint8_t const* mb = masked == 2 ? mask_bytes.data() + first : nullptr;
                        kernels->layer_into_coverage(fused_rgb.data() + first * 3, fused_coverage.data() + first,
                            from, m, mb, opacity, fill, count, mode);
                        std::vector<float> alpha(static_cast<std::size_t>(count));
                        if (mb != nullptr) {
                            kernels->layer_alpha_mask_bytes(from, 4, mb, opacity, fill, count, alpha.data());
                        } else {
                            kernels->layer_alpha(from, 4, m, opacity, fill, count, alpha.data());
                        }
                        kernels->into_coverage(passes_rgb.data() + first * 3, passes_coverage.data() + first, from, 4,
                            alpha.data(), count, mode);
                    });
                    ASSERT_EQ(fused_rgb, passes_rgb) << kernels->name << " mode " << int(mode) << " opacity "
                                                     << opacity << " fill " << fill << " mask " << masked;
                    // Coverage is compared by its bits, so the fused kernel may not reorder the
                    // alpha products or keep extra precision between the two steps.
                    ASSERT_EQ(0,
                        std::memcmp(fused_coverage.data(), passes_coverage.data(), fused_coverage.size() * sizeof(float)))
                        << kernels->name << " mode " << int(mode) << " coverage";
                }
            }
        }
    }
}

// The alpha of an isolated group's pixel: nothing where the group drew
// nothing, else coverage times opacity times mask (times fill opacity).
TEST(RowBlendKernels, GroupAlphaIsCoverageTimesOpacityTimesMaskTimesFill)
{
    std::vector<Case> const cases = random_and_odd_cases();
    std::vector<float> coverage;
    std::vector<float> mask;
    for (Case const& c : cases) {
        coverage.push_back(c.coverage);
        // The shapes are reused as masks, which brings in zeros, negative values and infinities
        // besides ordinary fractions.
        mask.push_back(c.shape);
    }
    for (RowKernels const* kernels : kernel_builds()) {
        for (float opacity : {1.0f, 0.75f, 0.3f}) {
            for (float fill : {1.0f, 0.5f}) {
                for (bool masked : {false, true}) {
                    std::vector<float> alpha(cases.size(), -1.0f);
                    in_rows(cases.size(), [&](std::size_t first, int count) {
                        kernels->group_alpha(coverage.data() + first, masked ? mask.data() + first : nullptr, opacity,
                            fill, count, alpha.data() + first);
                    });
                    for (std::size_t i = 0; i < cases.size(); ++i) {
                        float const sa = coverage[i];
                        float want = 0.0f;
                        // Coverage of zero, -0.0 or below gives a plain 0.0. Multiplying instead
                        // could give -0.0 or a negative alpha, and the bit comparison would reject
                        // either.
                        if (sa > 0.0f) {
                            float const m = masked ? mask[i] : 1.0f;
                            // Opacity comes before the mask here, while the layer alpha multiplies
                            // by the mask first. The two orders can round differently in the last
                            // bit, so the kernels cannot share one formula without failing one of
                            // the tests.
                            want = sa * opacity * m;
                            if (fill != 1.0f) {
                                want = want * fill;
                            }
                        }
                        ASSERT_EQ(std::bit_cast<std::uint32_t>(want), std::bit_cast<std::uint32_t>(alpha[i]))
                            << kernels->name << " coverage " << sa << " mask " << mask[i];
                    }
                }
            }
        }
    }
}

TEST(RowBlendKernels, ByteFractionsAreTheBytesOver255)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 700; ++i) {
        // Eleven is odd, so 256 steps pass through all 256 byte values once. Adding i / 256 shifts
        // the next round by one: i = 256 gives 1 where i = 0 gave 0. The same byte thus meets
        // other positions in its row.
        bytes.push_back(byte(i * 11 + i / 256));
    }
    for (RowKernels const* kernels : kernel_builds()) {
        std::vector<float> out(bytes.size(), -1.0f);
        in_rows(bytes.size(), [&](std::size_t first, int count) {
            kernels->byte_fractions(bytes.data() + first, count, out.data() + first);
        });
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The kernel must equal a true division by 255 in every bit. Multiplying by a rounded
            // reciprocal is not exact for all bytes and would fail.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(out[i]), std::bit_cast<std::uint32_t>(float(bytes[i]) / 255.0f))
                << kernels->name << " byte " << int(bytes[i]);
        }
    }
}

// Coverages of every kind a target can hold (and some it cannot), each
// against clamp_byte(coverage * 255): every byte's own fraction, the floats
// around each half-way point, out of range, NaN and infinity.
TEST(RowBlendKernels, CoverageBytesRoundAsClampByteDoes)
{
    std::vector<float> coverage;
    for (int b = 0; b < 256; ++b) {
        coverage.push_back(float(b) / 255.0f);
        // This is the point where rounding switches from b to b + 1. Four steps down and nine
        // values upward cover the four floats below it, the point itself and the four above. For b
        // = 255 the point is about 1.002, which already lies past the range and has to clamp.
        float v = (float(b) + 0.5f) / 255.0f;
        for (int step = 0; step < 4; ++step) {
            v = std::nextafter(v, 0.0f);
        }
        for (int step = 0; step < 9; ++step) {
            coverage.push_back(v);
            v = std::nextafter(v, 2.0f);
        }
    }
    // Multiplying 3e38 by 255 overflows to infinity, so this value checks that a finite coverage
    // can overflow inside the kernel and still match clamp_byte.
    float const odd[] = {0.0f, -0.0f, -0.5f, 1.5f, 1.0f, std::nextafter(1.0f, 0.0f), std::nextafter(1.0f, 2.0f),
        1e-30f, 1e-45f, 3e38f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()};
    coverage.insert(coverage.end(), std::begin(odd), std::end(odd));
    std::mt19937 random(1512);
    // The range extends a tenth past both ends, so clamped and ordinary values are mixed within
    // one vector.
    std::uniform_real_distribution<float> around(-0.1f, 1.1f);
    for (int i = 0; i < 20000; ++i) {
        coverage.push_back(around(random));
    }
    for (RowKernels const* kernels : kernel_builds()) {
        std::vector<std::uint8_t> out(coverage.size(), 0x5a);
        in_rows(coverage.size(), [&](std::size_t first, int count) {
            kernels->coverage_bytes(coverage.data() + first, count, out.data() + first);
        });
        for (std::size_t i = 0; i < coverage.size(); ++i) {
            // The casts to int make a failure print numbers; bytes would be printed as characters.
            ASSERT_EQ(int(out[i]), int(clamp_byte(coverage[i] * 255.0f)))
                << kernels->name << " coverage " << coverage[i];
        }
    }
}

// A row that starts left of a target and runs past its right edge lands only
// on the covered pixels, as blend_pixel would.
TEST(RowBlendKernels, TargetRowsAreCutToTheTarget)
{
    PixelBuffer buffer(4, 2, PixelFormat::rgba8());
    buffer.clear(0);
    render_detail::RgbaBufferTarget target(buffer);
    std::uint8_t const colors[] = {1, 1, 1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    float const alpha[] = {1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f};
    // The seven source pixels fall on x from -1 to 5, so pixel 0 and the last two are cut. Pixels
    // 1 to 4 land on x = 0 to 3. Cutting the left side has to move the colours by three bytes and
    // the alphas by one entry, or each colour would be paired with its neighbour's alpha.
    target.blend_row(-1, 0, colors, 3, alpha, 7, BlendMode::normal);
    target.blend_row(0, 2, colors, 3, alpha, 7, BlendMode::normal); // below the buffer
    EXPECT_EQ(buffer.pixel(0, 0)[0], 10);
    EXPECT_EQ(buffer.pixel(0, 0)[3], 255);
    // This is source pixel 2, whose alpha is the 0.5. Half of 255 is 127.5, which rounds up to the
    // 128 expected below.
    EXPECT_EQ(buffer.pixel(1, 0)[1], 50);
    EXPECT_EQ(buffer.pixel(1, 0)[3], 128); // 0.5 over nothing
    // Source pixel 4 fills the last column, so the cut on the right does not drop a covered pixel.
    EXPECT_EQ(buffer.pixel(3, 0)[0], 2);
    // The second row must stay clear. It would catch a row that runs on past the right edge into
    // the next one, as well as the row aimed at y = 2 being moved up into the buffer.
    EXPECT_EQ(buffer.pixel(0, 1)[3], 0);
}
