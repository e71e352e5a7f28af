/*
 * Blurs RGBA8 pictures with a Gaussian kernel and builds High Pass on that blur. The public
 * functions check their input and pass source and target on to a body, which picks a kernel for
 * the radius and blurs all four channels in one call, by weights or by recursion as the kernel
 * says. A second route does the same work a channel at a time through a shared plane of whole
 * numbers, rows first and columns after. Gaussian Blur weighs colours by alpha, while High Pass
 * blurs them unweighted and subtracts the result from the source. Both report progress by lines
 * done.
 */
#include "filters/photoshop/direct_blur.h"
#include "filters/photoshop/gaussian_kernel.h"
#include "filters/photoshop/photoshop_blur_paths.h"
#include "filters/photoshop/photoshop_renders.h"
#include "filters/photoshop/render_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace velmor {
namespace photoshop_detail {
namespace {

// Sixteen neighbouring floats are 64 bytes of a plane row, so each row visited gives up a useful
// run of values. Each band holds this many full columns of doubles, so a larger block costs memory
// in proportion to the height.
constexpr int column_block = 16;

// Rounds to the nearest integer with halves going up, so 99.5 becomes 100 and 99.4 becomes 99. The
// clamps come first because adding a half and truncating rounds correctly only for positive
// values, and because callers store the result in a byte.
int quantise(double value)
{
    if (value <= 0.0) {
        return 0;
    }
    if (value >= 255.0) {
        return 255;
    }
    return int(value + 0.5);
}

void check_working_size(PixelBuffer const& pixels)
{
    // Both sides are widened before the multiplication, since 65536 x 65536 already overflows a
    // 32-bit int.
    if (std::int64_t(pixels.width()) * std::int64_t(pixels.height()) >= (std::int64_t(1) << 62)) {
        throw std::overflow_error("Smart Filter working buffer overflow");
    }
}

bool valid_blur_radius(double radius)
{
    // Both limits are allowed. NaN and infinity are refused here, before the radius reaches the
    // ceil and int cast that size the kernel.
    return std::isfinite(radius) && radius >= 0.1 && radius <= 1000.0;
}

// One channel through the two passes: rows load doubles and are stored
// quantised to integers in the plane, then every column is blurred out of the
// plane and handed to the writer. `report(c)` is called before each row and
// each column with the lines done so far in this channel.
template <typename LoadRow, typename WriteColumn>
void blur_channel(int width, int height, PhotoshopGaussianKernel const& kernel, std::vector<float>& plane,
    LoadRow const& load_row, WriteColumn const& write_column, std::function<void(int)> const& report)
{
    // The column pass reads every row of the plane, so all rows must be stored before it begins.
    // Bands share the plane but write only their own rows.
    run_line_bands(
        height,
        [&](int begin, int end, LineTicker& ticker) {
            // These buffers belong to one band, as two bands working in the same line buffers
            // would overwrite each other.
            std::vector<double> in(static_cast<std::size_t>(width));
            std::vector<double> out(static_cast<std::size_t>(width));
            std::vector<double> scratch;
            for (int y = begin; y < end; ++y) {
                // A false answer ends the band at once and leaves its remaining rows in the plane
                // unwritten.
                if (!ticker.next()) {
                    return;
                }
                load_row(y, in.data());
                apply_kernel_to_line(kernel, in.data(), out.data(), width, scratch);
                float* row = plane.data() + std::size_t(y) * std::size_t(width);
                for (int x = 0; x < width; ++x) {
                    // Rounding between the passes is part of the result: the columns start from
                    // whole numbers, and keeping fractions here would change output bytes. A float
                    // holds 0 to 255 exactly.
                    row[x] = float(quantise(out[std::size_t(x)]));
                }
            }
        },
        report);

    // Column counts are reported on top of the height, so with 80 rows the third column reports 83
    // and progress does not fall back between the passes.
    run_line_bands(
        width,
        [&](int begin, int end, LineTicker& ticker) {
            // Columns are gathered a block at a time so the plane is read row
            // by row; each column is then blurred on its own.
            std::vector<double> in(std::size_t(column_block) * std::size_t(height));
            std::vector<double> out(static_cast<std::size_t>(height));
            std::vector<double> scratch;
            for (int x0 = begin; x0 < end; x0 += column_block) {
                // The last block of a band may be narrower: columns 0 to 40 are taken as 16, 16
                // and 8.
                int const count = std::min(column_block, end - x0);
                for (int y = 0; y < height; ++y) {
                    float const* src = plane.data() + std::size_t(y) * std::size_t(width) + std::size_t(x0);
                    for (int i = 0; i < count; ++i) {
                        // The block is stored transposed, each column as `height` consecutive
                        // doubles, because the kernel wants a contiguous line. With a height of
                        // 100, row 5 of column 2 lands at index 205.
                        in[std::size_t(i) * std::size_t(height) + std::size_t(y)] = src[i];
                    }
                }
                for (int i = 0; i < count; ++i) {
                    if (!ticker.next()) {
                        return;
                    }
                    apply_kernel_to_line(kernel, in.data() + std::size_t(i) * std::size_t(height), out.data(), height,
                        scratch);
                    // The writer runs inside the bands, so it may touch only the bytes of the
                    // column it is given.
                    write_column(x0 + i, out.data());
                }
            }
        },
        [&](int done) { report(height + done); });
}

// The blur of the width x height pixels at `in` (rows in_stride bytes apart)
// into `out` (of that size), all four channels at once, reporting its rows and
// columns as one blurring phase, and the end.
void direct_blur_reporting(std::uint8_t const* in, std::size_t in_stride, int width, int height, PixelBuffer& out,
    PhotoshopGaussianKernel const& kernel, DirectBlurChannels channels, FilterProgress const* progress)
{
    // An empty picture skips the blur, and with it any use of `in`, but still gets the closing
    // report below.
    if (width > 0 && height > 0) {
        // One step for each row and one for each column: a 300 x 200 picture counts to 500,
        // whatever the number of channels, as they are blurred together.
        std::int64_t const total = std::int64_t(width) + height;
        auto const report_lines = [&](int done) {
            report(progress, scaled_progress(std::min<std::int64_t>(done, total), total), progress_units,
                FilterProgressStage::blurring);
        };
        // The form of the kernel decides which fields count: `weights` for the convolution, `gain`
        // and `feedback` for the recursion.
        if (kernel.convolve) {
            direct_blur_rgba8(in, in_stride, out.data().data(), width, height, kernel.weights, channels, report_lines);
        } else {
            recursive_blur_rgba8(in, in_stride, out.data().data(), width, height,
                {kernel.gain, kernel.feedback[0], kernel.feedback[1], kernel.feedback[2]}, channels, report_lines);
        }
    }
    report(progress, progress_units, progress_units, FilterProgressStage::blurring);
}

void direct_blur_reporting(PixelBuffer const& src, PixelBuffer& out, PhotoshopGaussianKernel const& kernel,
    DirectBlurChannels channels, FilterProgress const* progress)
{
    std::uint8_t const* in = src.empty() ? nullptr : src.data().data();
    direct_blur_reporting(in, src.stride_bytes(), src.width(), src.height(), out, kernel, channels, progress);
}

PhotoshopGaussianKernel gaussian_blur_kernel(double radius)
{
    // Three radii on each side, rounded up so that a fractional radius loses no tap: 2.5 asks for
    // ceil(7.5) = 8.
    return photoshop_gaussian_kernel(int(std::ceil(3.0 * radius)), radius);
}

} // namespace

// Runs four full blurs through the one plane, each overwriting the last. The colour passes read
// the finished alpha back out of the result, so the channel order cannot be changed freely.
FilterRenderResult gaussian_blur_one_channel_at_a_time(FilterRenderResult const& source,
    PhotoshopGaussianKernel const& kernel, FilterProgress const* progress)
{
    PixelBuffer const& src = source.pixels;
    check_working_size(src);
    int const width = src.width();
    int const height = src.height();
    PixelBuffer result(width, height, PixelFormat::rgba8());
    std::vector<float> plane(std::size_t(width) * std::size_t(height));

    // Four passes of width + height lines: a 100 x 50 picture has 600, and the third pass starts
    // at 300. The floor of 1 keeps an empty picture from giving a zero total.
    std::int64_t const total = std::max<std::int64_t>(4 * (std::int64_t(width) + height), 1);
    std::uint8_t const* in = width > 0 && height > 0 ? src.data().data() : nullptr;
    std::uint8_t* out = width > 0 && height > 0 ? result.data().data() : nullptr;
    // Rows are taken to follow each other without padding, in the source as in the result.
    std::size_t const stride = std::size_t(width) * 4;

    // Alpha first, so every colour can be un-premultiplied by its final alpha.
    int const order[4] = {3, 0, 1, 2};
    for (int pass = 0; pass < 4; ++pass) {
        int const channel = order[pass];
        std::int64_t const offset = std::int64_t(pass) * (std::int64_t(width) + height);
        auto report_lines = [&](int done) {
            report(progress, scaled_progress(std::min(offset + done, total), total), progress_units,
                FilterProgressStage::blurring);
        };
        if (channel == 3) {
            blur_channel(
                width, height, kernel, plane,
                [&](int y, double* row) {
                    std::uint8_t const* p = in + std::size_t(y) * stride;
                    for (int x = 0; x < width; ++x) {
                        row[x] = p[std::size_t(x) * 4 + 3];
                    }
                },
                [&](int x, double const* column) {
                    for (int y = 0; y < height; ++y) {
                        out[std::size_t(y) * stride + std::size_t(x) * 4 + 3] = std::uint8_t(quantise(column[y]));
                    }
                },
                report_lines);
        } else {
            blur_channel(
                width, height, kernel, plane,
                [&](int y, double* row) {
                    std::uint8_t const* p = in + std::size_t(y) * stride;
                    for (int x = 0; x < width; ++x) {
                        // Colour is weighted by its alpha, so 200 at alpha 128 enters the blur as
                        // about 100.4 and a fully transparent pixel adds no colour.
                        row[x] = double(p[std::size_t(x) * 4 + 3]) * double(p[std::size_t(x) * 4 + std::size_t(channel)])
                            / 255.0;
                    }
                },
                [&](int x, double const* column) {
                    for (int y = 0; y < height; ++y) {
                        std::uint8_t* p = out + std::size_t(y) * stride + std::size_t(x) * 4;
                        double const v = column[y];
                        // The blurred value is rounded to a whole number before it is scaled by
                        // 255, and that order affects the bytes. A value of 100.4 gives 100 * 255
                        // = 25500, which at alpha 128 divides to 199.2 and is stored as 199. The
                        // upper case is 255 * 255.
                        int const n = v <= 0.0 ? 0 : v >= 255.0 ? 65025 : int(v + 0.5) * 255;
                        int const a = p[3];
                        // Zero alpha has no colour to recover and would divide by zero, so it
                        // stores 0. Separate rounding can leave a colour above its alpha: 11 over
                        // 10 gives 280.5, which quantise holds at 255.
                        p[channel] = a == 0 ? 0 : std::uint8_t(quantise(double(n) / double(a)));
                    }
                },
                report_lines);
        }
    }
    report(progress, progress_units, progress_units, FilterProgressStage::blurring);
    return {std::move(result), source.bounds};
}

// The result keeps the size and bounds of the source, so the blur does not spread past the
// picture's edges.
FilterRenderResult gaussian_blur_all_channels_direct(FilterRenderResult const& source,
    PhotoshopGaussianKernel const& kernel, FilterProgress const* progress)
{
    PixelBuffer const& src = source.pixels;
    check_working_size(src);
    PixelBuffer result(src.width(), src.height(), PixelFormat::rgba8());
    direct_blur_reporting(src, result, kernel, DirectBlurChannels::premultiplied, progress);
    return {std::move(result), source.bounds};
}

FilterRenderResult gaussian_blur_body(FilterRenderResult const& source, double radius, FilterProgress const* progress)
{
    return gaussian_blur_all_channels_direct(source, gaussian_blur_kernel(radius), progress);
}

// The blur is given the part's size and not the picture's, so the part is blurred as a picture of
// its own. The returned bounds are the part's.
FilterRenderResult gaussian_blur_part_body(
    FilterRenderResult const& source, Rect part, double radius, FilterProgress const* progress)
{
    PixelBuffer const& src = source.pixels;
    Rect const bounds = source.bounds;
    // The far edges are summed in 64 bits so that a large offset plus a large size cannot wrap
    // around and pass. A part that reaches exactly to the edge is accepted, and so is an empty one
    // inside it.
    if (part.width < 0 || part.height < 0 || part.x < bounds.x || part.y < bounds.y
        || std::int64_t(part.x) + part.width > std::int64_t(bounds.x) + bounds.width
        || std::int64_t(part.y) + part.height > std::int64_t(bounds.y) + bounds.height) {
        throw std::invalid_argument("The part to blur lies outside the picture");
    }
    PhotoshopGaussianKernel const kernel = gaussian_blur_kernel(radius);
    PixelBuffer result(part.width, part.height, PixelFormat::rgba8());
    // The start is offset from the picture's corner while the stride stays the picture's. For
    // bounds at (10, 20) and a part at (13, 22) that is two rows down and 12 bytes across.
    std::uint8_t const* in = result.empty()
        ? nullptr
        : src.data().data() + std::size_t(part.y - bounds.y) * src.stride_bytes() + std::size_t(part.x - bounds.x) * 4;
    direct_blur_reporting(
        in, src.stride_bytes(), part.width, part.height, result, kernel, DirectBlurChannels::premultiplied, progress);
    return {std::move(result), part};
}

PixelBuffer high_pass_blur_one_channel_at_a_time(PixelBuffer const& src, PhotoshopGaussianKernel const& kernel,
    FilterProgress const* blur_phase)
{
    int const width = src.width();
    int const height = src.height();
    // Starting from a copy is what preserves alpha, since the loop below writes only the three
    // colour channels.
    PixelBuffer blurred = copy_of(src);
    std::vector<float> plane(std::size_t(width) * std::size_t(height));
    std::size_t const stride = std::size_t(width) * 4;
    std::uint8_t const* in = width > 0 && height > 0 ? src.data().data() : nullptr;
    std::uint8_t* mid = width > 0 && height > 0 ? blurred.data().data() : nullptr;

    std::int64_t const total = std::max<std::int64_t>(3 * (std::int64_t(width) + height), 1);
    for (int channel = 0; channel < 3; ++channel) {
        std::int64_t const offset = std::int64_t(channel) * (std::int64_t(width) + height);
        blur_channel(
            width, height, kernel, plane,
            [&](int y, double* row) {
                std::uint8_t const* p = in + std::size_t(y) * stride + std::size_t(channel);
                for (int x = 0; x < width; ++x) {
                    // Colours are read without alpha weighting, unlike in the Gaussian, so a
                    // transparent pixel's stored colour counts as much as an opaque one's.
                    row[x] = p[std::size_t(x) * 4];
                }
            },
            [&](int x, double const* column) {
                for (int y = 0; y < height; ++y) {
                    mid[std::size_t(y) * stride + std::size_t(x) * 4 + std::size_t(channel)] =
                        std::uint8_t(quantise(column[y]));
                }
            },
            [&](int done) {
                report(blur_phase, scaled_progress(std::min(offset + done, total), total), progress_units,
                    FilterProgressStage::blurring);
            });
    }
    report(blur_phase, progress_units, progress_units, FilterProgressStage::blurring);
    return blurred;
}

PixelBuffer high_pass_blur_all_channels_direct(PixelBuffer const& src, PhotoshopGaussianKernel const& kernel,
    FilterProgress const* blur_phase)
{
    PixelBuffer blurred(src.width(), src.height(), PixelFormat::rgba8());
    direct_blur_reporting(src, blurred, kernel, DirectBlurChannels::colours_only, blur_phase);
    return blurred;
}

// Blurring takes the first of two progress phases and the subtraction the second. The source is
// left unchanged, as the subtraction needs both it and the blurred copy.
FilterRenderResult high_pass_body(FilterRenderResult const& source, double radius, FilterProgress const* progress)
{
    PixelBuffer const& src = source.pixels;
    check_working_size(src);
    int const width = src.width();
    int const height = src.height();
    PhotoshopGaussianKernel const kernel = high_pass_kernel(radius);
    FilterProgress const blur_phase = phase_progress(progress, 0, 2);
    PixelBuffer const blurred = high_pass_blur_all_channels_direct(src, kernel, &blur_phase);
    std::size_t const stride = std::size_t(width) * 4;
    std::uint8_t const* in = width > 0 && height > 0 ? src.data().data() : nullptr;
    std::uint8_t const* mid = width > 0 && height > 0 ? blurred.data().data() : nullptr;

    FilterProgress const sharpen_phase = phase_progress(progress, 1, 2);
    PixelBuffer result(width, height, PixelFormat::rgba8());
    std::uint8_t* out = width > 0 && height > 0 ? result.data().data() : nullptr;
    run_line_bands(
        height,
        [&](int begin, int end, LineTicker& ticker) {
            for (int y = begin; y < end; ++y) {
                if (!ticker.next()) {
                    return;
                }
                std::uint8_t const* s = in + std::size_t(y) * stride;
                std::uint8_t const* b = mid + std::size_t(y) * stride;
                std::uint8_t* o = out + std::size_t(y) * stride;
                // Every byte as a colour first, in one loop the compiler
                // vectorises, then alpha copied over its places. The row's
                // length is a local: a byte store may alias the captured one,
                // which would be read again on every byte.
                std::size_t const bytes = stride;
                for (std::size_t i = 0; i < bytes; ++i) {
                    // No difference gives mid-grey 128. The clamp keeps the sum within a byte: 250
                    // against a blur of 90 is 160, held to 127 and stored as 255, while 10 against
                    // 200 is held to -128 and stored as 0.
                    o[i] = std::uint8_t(std::clamp(int(s[i]) - int(b[i]), -128, 127) + 128);
                }
                // The loop above left a difference in the alpha places too, so this must run after
                // it.
                for (std::size_t i = 3; i < bytes; i += 4) {
                    o[i] = s[i];
                }
            }
        },
        [&](int done) { report(&sharpen_phase, done, height, FilterProgressStage::sharpening); });
    // An empty picture reports 0 of 1 rather than 0 of 0.
    report(&sharpen_phase, height, std::max(height, 1), FilterProgressStage::sharpening);
    return {std::move(result), source.bounds};
}

} // namespace photoshop_detail

FilterRenderResult render_photoshop_gaussian_blur(PixelBuffer const& source, Rect target, double radius,
    FilterProgress const* progress)
{
    // The radius test is passed in as a flag, so size and settings are checked in one call before
    // any kernel is built.
    photoshop_detail::check_render_input(source, target, photoshop_detail::valid_blur_radius(radius),
        "Invalid Photoshop Gaussian Blur input");
    return photoshop_detail::gaussian_blur_body({source, target}, radius, progress);
}

FilterRenderResult render_photoshop_high_pass(PixelBuffer const& source, Rect target, double radius,
    FilterProgress const* progress)
{
    photoshop_detail::check_render_input(source, target, photoshop_detail::valid_blur_radius(radius),
        "Invalid Photoshop High Pass input");
    return photoshop_detail::high_pass_body({source, target}, radius, progress);
}

} // namespace velmor
