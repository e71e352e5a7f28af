#include "filters/smart/smart_filter_render.h"

#include "filters/engine/row_bands.h"
#include "filters/photoshop/photoshop_renders.h"
#include "filters/photoshop/render_support.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace velmor {
namespace {

using photoshop_detail::report;

constexpr char const* bad_preview = "Smart Filters require a bounds-matched RGBA8 preview";

struct Image {
    PixelBuffer pixels;
    Rect bounds;
    // Known to be cut to its visible pixels, of which it has some, with the
    // colour bytes of every clear pixel 0: a white mask leaves it as it is.
    bool settled = false;
};

std::int64_t right_of(Rect r)
{
    return std::int64_t(r.x) + r.width;
}

std::int64_t bottom_of(Rect r)
{
    return std::int64_t(r.y) + r.height;
}

// The pixel of `image` at canvas point (x, y), or null outside it.
std::uint8_t const* pixel_at(Image const& image, std::int64_t x, std::int64_t y)
{
    if (x < image.bounds.x || y < image.bounds.y || x >= right_of(image.bounds) || y >= bottom_of(image.bounds)) {
        return nullptr;
    }
    return image.pixels.data().data()
        + (std::size_t(y - image.bounds.y) * std::size_t(image.bounds.width) + std::size_t(x - image.bounds.x)) * 4;
}

Rect unite_result_bounds(Rect a, Rect b)
{
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    std::int64_t const left = std::min<std::int64_t>(a.x, b.x);
    std::int64_t const top = std::min<std::int64_t>(a.y, b.y);
    std::int64_t const right = std::max(right_of(a), right_of(b));
    std::int64_t const bottom = std::max(bottom_of(a), bottom_of(b));
    std::int64_t const limit = std::int64_t(1) << 31;
    if (right >= limit || bottom >= limit || right - left >= limit || bottom - top >= limit) {
        throw std::overflow_error("Smart Filter result bounds overflow");
    }
    return Rect{std::int32_t(left), std::int32_t(top), std::int32_t(right - left), std::int32_t(bottom - top)};
}

// The union of two images' bounds, for a new image over both. Images far
// apart (a layer placed well off the canvas by a damaged file) would make it
// mostly empty and arbitrarily large; beyond 2^26 pixels of gap it is refused.
Rect bounded_union(Rect a, Rect b)
{
    Rect const united = unite_result_bounds(a, b);
    auto area = [](Rect r) { return r.empty() ? std::int64_t(0) : std::int64_t(r.width) * r.height; };
    if (area(united) - area(a) - area(b) > (std::int64_t(1) << 26)) {
        throw std::overflow_error("Smart Filter result bounds overflow");
    }
    return united;
}

// Runs rows(first, end) over bands of [0, height) on the filter workers,
// without progress: copies and scans whose rows are independent.
template <typename Rows>
void in_row_bands(int height, Rows const& rows)
{
    run_row_bands(height, RowProgress{}, [&](int first, int end, RowTicker&) { rows(first, end); });
}

Image crop_pixels(Image const& image, Rect part)
{
    if (part == image.bounds) {
        return image;
    }
    PixelBuffer out(part.width, part.height, PixelFormat::rgba8());
    std::uint8_t* bits = out.empty() ? nullptr : out.data().data();
    std::size_t const stride = std::size_t(part.width) * 4;
    in_row_bands(part.height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            std::memcpy(bits + std::size_t(y) * stride, pixel_at(image, part.x, std::int64_t(part.y) + y), stride);
        }
    });
    return {std::move(out), part};
}

// The first and last columns of a row whose alpha is above 0, or none.
bool visible_columns(std::uint8_t const* row, int width, int& left, int& right)
{
    int x = 0;
    while (x < width && row[std::size_t(x) * 4 + 3] == 0) {
        ++x;
    }
    if (x == width) {
        return false;
    }
    int r = width - 1;
    while (row[std::size_t(r) * 4 + 3] == 0) {
        --r;
    }
    left = x;
    right = r;
    return true;
}

// The box of the pixels with alpha above 0, in canvas coordinates; empty when
// there is none. Bands find their own boxes, which are then united.
Rect visible_box(Image const& image)
{
    struct Box {
        int left = INT_MAX;
        int right = -1;
        int top = -1;
        int bottom = -1;
        void unite(Box const& other)
        {
            if (other.top < 0) {
                return;
            }
            left = std::min(left, other.left);
            right = std::max(right, other.right);
            top = top < 0 ? other.top : std::min(top, other.top);
            bottom = std::max(bottom, other.bottom);
        }
    };
    Box all;
    std::mutex united;
    in_row_bands(image.bounds.height, [&](int first, int end) {
        Box band;
        for (int y = first; y < end; ++y) {
            int left = 0;
            int right = 0;
            if (visible_columns(image.pixels.row(y).data(), image.bounds.width, left, right)) {
                band.unite(Box{left, right, y, y});
            }
        }
        std::lock_guard const lock(united);
        all.unite(band);
    });
    // Pixels past the int range of a layer placed at the edge of it have no
    // rectangle to name them: they count as not visible.
    if (all.top < 0) {
        return Rect{};
    }
    std::int64_t const x = std::int64_t(image.bounds.x) + all.left;
    std::int64_t const y = std::int64_t(image.bounds.y) + all.top;
    if (x > INT_MAX || y > INT_MAX) {
        return Rect{};
    }
    return Rect{std::int32_t(x), std::int32_t(y), all.right - all.left + 1, all.bottom - all.top + 1};
}

Image trim_to_visible(Image const& image)
{
    Rect const box = visible_box(image);
    if (box.empty()) {
        return image;
    }
    return crop_pixels(image, box);
}

// A Gaussian's result cut to its visible pixels. The blur writes a clear
// pixel's colour as 0, so with any pixel visible the cut is settled.
Image trimmed_blur(FilterRenderResult blurred)
{
    Image const image{std::move(blurred.pixels), blurred.bounds};
    Rect const box = visible_box(image);
    if (box.empty()) {
        return image;
    }
    Image cut = crop_pixels(image, box);
    cut.settled = true;
    return cut;
}

void check_canvas(Rect canvas)
{
    if (canvas.width <= 0 || canvas.height <= 0) {
        throw std::invalid_argument("Smart Filter canvas bounds are empty");
    }
}

Image expand_to_canvas(Image const& image, Rect canvas)
{
    check_canvas(canvas);
    if (image.bounds == canvas) {
        return image;
    }
    PixelBuffer out(canvas.width, canvas.height, PixelFormat::rgba8());
    std::int64_t const left = std::max<std::int64_t>(image.bounds.x, canvas.x);
    std::int64_t const right = std::min(right_of(image.bounds), right_of(canvas));
    std::int64_t const top = std::max<std::int64_t>(image.bounds.y, canvas.y);
    std::int64_t const bottom = std::min(bottom_of(image.bounds), bottom_of(canvas));
    if (top < bottom && left < right) {
        std::uint8_t* bits = out.data().data();
        std::size_t const stride = std::size_t(canvas.width) * 4;
        in_row_bands(int(bottom - top), [&](int first, int end) {
            for (std::int64_t y = top + first; y < top + end; ++y) {
                std::memcpy(bits + std::size_t(y - canvas.y) * stride + std::size_t(left - canvas.x) * 4,
                    pixel_at(image, left, y), std::size_t(right - left) * 4);
            }
        });
    }
    return {std::move(out), canvas};
}

// Whether `outer` holds every pixel of `inner`.
bool covers(Rect outer, Rect inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && right_of(inner) <= right_of(outer)
        && bottom_of(inner) <= bottom_of(outer);
}

bool finite_in(double v, double lo, double hi)
{
    return std::isfinite(v) && v >= lo && v <= hi;
}

bool entry_is_valid(SmartFilterEntry const& entry)
{
    int const kind = int(entry.kind);
    if (kind < 1 || kind > 5 || int(entry.settings.index()) != kind) {
        return false;
    }
    if (!finite_in(entry.opacity, 0.0, 1.0) || int(entry.blend_mode) < 1 || int(entry.blend_mode) > 21) {
        return false;
    }
    switch (entry.kind) {
    case SmartFilterKind::gaussian_blur:
        return finite_in(std::get<SmartFilterGaussianBlur>(entry.settings).radius, 0.1, 1000.0);
    case SmartFilterKind::high_pass:
        return finite_in(std::get<SmartFilterHighPass>(entry.settings).radius, 0.1, 1000.0);
    case SmartFilterKind::median:
        return finite_in(std::get<SmartFilterMedian>(entry.settings).radius, 1.0, 500.0);
    case SmartFilterKind::dust_and_scratches: {
        auto const& s = std::get<SmartFilterDustAndScratches>(entry.settings);
        return s.radius >= 1 && s.radius <= 100 && s.threshold >= 0 && s.threshold <= 255;
    }
    case SmartFilterKind::surface_blur: {
        auto const& s = std::get<SmartFilterSurfaceBlur>(entry.settings);
        return finite_in(s.radius, 1.0, 100.0) && s.threshold >= 2 && s.threshold <= 255;
    }
    default:
        return false;
    }
}

// A rectangle whose far edges lie past the int range cannot be placed on any
// canvas; adding offsets to it would overflow.
bool edges_fit(Rect r)
{
    return std::int64_t(r.x) + r.width <= INT_MAX && std::int64_t(r.y) + r.height <= INT_MAX;
}

void check_preview(PixelBuffer const& preview, Rect preview_bounds)
{
    if (preview_bounds.width < 0 || preview_bounds.height < 0 || preview.format() != PixelFormat::rgba8()
        || preview.width() != preview_bounds.width || preview.height() != preview_bounds.height) {
        throw std::invalid_argument(bad_preview);
    }
}

void check_mask(SmartFilterMask const& mask)
{
    bool const has_pixels = !mask.pixels.empty();
    if ((has_pixels && mask.pixels.format() != PixelFormat::gray8()) || mask.bounds.width < 0 || mask.bounds.height < 0
        || !edges_fit(mask.bounds)
        || (has_pixels && (mask.pixels.width() != mask.bounds.width || mask.pixels.height() != mask.bounds.height))) {
        throw std::invalid_argument("Unsupported Smart Filter mask");
    }
}

void check_stack(SmartFilterStack const& stack)
{
    if (stack.unsupported != 0 || stack.entries.empty() || stack.mask.linked) {
        throw std::invalid_argument("Unsupported Smart Filter stack");
    }
    check_mask(stack.mask);
    for (SmartFilterEntry const& entry : stack.entries) {
        if (!entry_is_valid(entry)) {
            throw std::invalid_argument("Unsupported Smart Filter entry");
        }
    }
}

bool is_active(SmartFilterEntry const& entry)
{
    return entry.enabled && entry.opacity > 0.0;
}

// `wide` is `current` already expanded to the canvas, or null.
Image run_filter(SmartFilterEntry const& entry, Image const& current, Image const* wide_current, Rect canvas,
    FilterProgress const* progress)
{
    using namespace photoshop_detail;
    auto widened = [&] { return wide_current != nullptr ? *wide_current : expand_to_canvas(current, canvas); };
    switch (entry.kind) {
    case SmartFilterKind::gaussian_blur: {
        double const radius = std::get<SmartFilterGaussianBlur>(entry.settings).radius;
        // A layer reaching past the canvas on every side (a rotated placement
        // usually does) is blurred where it lies instead of being copied to
        // the canvas first.
        if (wide_current == nullptr && covers(current.bounds, canvas)) {
            return trimmed_blur(gaussian_blur_part_body({current.pixels, current.bounds}, canvas, radius, progress));
        }
        Image const wide = widened();
        return trimmed_blur(gaussian_blur_body({wide.pixels, wide.bounds}, radius, progress));
    }
    case SmartFilterKind::surface_blur: {
        Image const wide = widened();
        auto const& s = std::get<SmartFilterSurfaceBlur>(entry.settings);
        FilterRenderResult r = surface_blur_body({wide.pixels, wide.bounds}, s.radius, s.threshold, progress);
        return trim_to_visible({std::move(r.pixels), r.bounds});
    }
    case SmartFilterKind::high_pass: {
        FilterRenderResult r = high_pass_body({current.pixels, current.bounds},
            std::get<SmartFilterHighPass>(entry.settings).radius, progress);
        return {std::move(r.pixels), r.bounds};
    }
    case SmartFilterKind::median: {
        FilterRenderResult r =
            median_body({current.pixels, current.bounds}, std::get<SmartFilterMedian>(entry.settings).radius, progress);
        return {std::move(r.pixels), r.bounds};
    }
    case SmartFilterKind::dust_and_scratches: {
        auto const& s = std::get<SmartFilterDustAndScratches>(entry.settings);
        FilterRenderResult r =
            dust_and_scratches_body({current.pixels, current.bounds}, s.radius, s.threshold, progress);
        return {std::move(r.pixels), r.bounds};
    }
    default:
        throw std::invalid_argument("Unsupported Smart Filter entry");
    }
}

// One canvas row of an image: its pixels from canvas column x0 to x1, or
// none where the row lies outside the image.
struct ImageRow {
    std::uint8_t const* pixels = nullptr;
    std::int64_t x0 = 0;
    std::int64_t x1 = 0;

    ImageRow(Image const& image, std::int64_t y)
    {
        if (y >= image.bounds.y && y < bottom_of(image.bounds) && image.bounds.width > 0) {
            pixels = image.pixels.data().data() + std::size_t(y - image.bounds.y) * std::size_t(image.bounds.width) * 4;
            x0 = image.bounds.x;
            x1 = right_of(image.bounds);
        }
    }

    // The pixel at canvas column x, or null outside the image.
    std::uint8_t const* at(std::int64_t x) const
    {
        return pixels != nullptr && x >= x0 && x < x1 ? pixels + std::size_t(x - x0) * 4 : nullptr;
    }
};

// Fills a new image over `bounds` in bands of rows on the filter workers:
// fill_row(y, out) writes every pixel of canvas row y. Each row is reported
// before it is filled, and the end once all are.
template <typename FillRow>
Image fill_image(Rect bounds, FilterProgress const* progress, FillRow const& fill_row)
{
    PixelBuffer out(bounds.width, bounds.height, PixelFormat::rgba8());
    std::uint8_t* bits = out.empty() ? nullptr : out.data().data();
    std::size_t const stride = std::size_t(bounds.width) * 4;
    RowProgress rows;
    rows.progress = progress;
    if (bounds.height <= 0) {
        report(progress, 0, 1, FilterProgressStage::filtering);
        return {std::move(out), bounds};
    }
    run_row_bands(bounds.height, rows, [&](int first, int end, RowTicker& ticker) {
        for (int row = first; row < end; ++row) {
            ticker.begin_row(row);
            fill_row(std::int64_t(bounds.y) + row, bits + std::size_t(row) * stride);
        }
    });
    return {std::move(out), bounds};
}

constexpr std::uint8_t transparent[4] = {0, 0, 0, 0};

// The filtered image F over the current image U with the entry's opacity and
// mode, in 16-bit opacity steps and 64-bit integer sums.
Image blend_entry(SmartFilterEntry const& entry, Image const& under, Image const& filtered, FilterProgress const* progress)
{
    if (entry.opacity >= 1.0 && entry.blend_mode == BlendMode::normal) {
        report(progress, 1, 1, FilterProgressStage::filtering);
        return filtered;
    }
    std::int64_t const o = std::int64_t(std::floor(entry.opacity * 65535.0 + 0.5));
    bool const normal = entry.blend_mode == BlendMode::normal;
    Rect const bounds = bounded_union(under.bounds, filtered.bounds);
    return fill_image(bounds, progress, [&](std::int64_t y, std::uint8_t* row) {
        ImageRow const under_row(under, y);
        ImageRow const filtered_row(filtered, y);
        for (int col = 0; col < bounds.width; ++col, row += 4) {
            std::int64_t const x = std::int64_t(bounds.x) + col;
            std::uint8_t const* u = under_row.at(x);
            std::uint8_t const* f = filtered_row.at(x);
            u = u ? u : transparent;
            f = f ? f : transparent;
            Rgb8 b{f[0], f[1], f[2]};
            if (!normal && u[3] > 0 && f[3] > 0) {
                b = blend_rgb(Rgb8{f[0], f[1], f[2]}, Rgb8{u[0], u[1], u[2]}, entry.blend_mode);
            }
            std::int64_t const a = std::int64_t(f[3]) * o;
            std::int64_t const wf = a * (255 - u[3]);
            std::int64_t const wb = a * u[3];
            std::int64_t const wu = (16711425 - a) * u[3];
            std::int64_t const s = wf + wb + wu;
            for (int c = 0; c < 3; ++c) {
                row[c] = s == 0 ? 0
                                : std::uint8_t(std::min<std::int64_t>(
                                    255, (s / 2 + u[c] * wu + f[c] * wf + b[std::size_t(c)] * wb) / s));
            }
            row[3] = std::uint8_t(std::min<std::int64_t>(255, (s + 8355712) / 16711425));
        }
    });
}

// The mask's value along one canvas row: its own pixels where it has them,
// its fill elsewhere (white throughout when it is off).
struct MaskRow {
    std::uint8_t const* pixels = nullptr;
    std::int64_t x0 = 0;
    std::int64_t x1 = 0;
    std::uint8_t outside = 255;

    MaskRow(SmartFilterMask const& mask, std::int64_t y)
    {
        if (!mask.enabled) {
            return;
        }
        outside = mask.extend_with_white ? 255 : mask.fill_value;
        if (!mask.pixels.empty() && y >= mask.bounds.y && y < bottom_of(mask.bounds)) {
            pixels = mask.pixels.data().data() + std::size_t(y - mask.bounds.y) * std::size_t(mask.bounds.width);
            x0 = mask.bounds.x;
            x1 = right_of(mask.bounds);
        }
    }

    std::uint8_t at(std::int64_t x) const
    {
        return pixels != nullptr && x >= x0 && x < x1 ? pixels[x - x0] : outside;
    }
};

// The base pixel A and the current pixel P (either may be missing) mixed by
// mask value m as straight colour weighted by alpha. At m = 255 the mix is P
// itself (A at 0), with the colour of a clear pixel cleared, which the
// integer sums give exactly: (s/2 + v*s)/s is v for any s > 0.
inline void mix_by_mask(std::uint8_t const* a, std::uint8_t const* p, std::int64_t m, std::uint8_t* out)
{
    if (m == 255 || m == 0) {
        std::uint8_t const* whole = m == 255 ? p : a;
        if (whole != nullptr && whole[3] > 0) {
            std::memcpy(out, whole, 4);
        } else {
            std::memset(out, 0, 4);
        }
        return;
    }
    std::int64_t const wa = a ? std::int64_t(a[3]) * (255 - m) : 0;
    std::int64_t const wp = p ? std::int64_t(p[3]) * m : 0;
    std::int64_t const s = wa + wp;
    if (s == 0) {
        std::memset(out, 0, 4);
        return;
    }
    for (int c = 0; c < 3; ++c) {
        std::int64_t const av = a ? a[c] : 0;
        std::int64_t const pv = p ? p[c] : 0;
        out[c] = std::uint8_t(std::min<std::int64_t>(255, (s / 2 + av * wa + pv * wp) / s));
    }
    out[3] = std::uint8_t(std::min<std::int64_t>(255, (s + 127) / 255));
}

Image apply_mask(SmartFilterMask const& mask, Image const& base, Image const& current, Rect canvas,
    FilterProgress const* progress)
{
    Rect const bounds = bounded_union(canvas, current.bounds);
    return fill_image(bounds, progress, [&](std::int64_t y, std::uint8_t* row) {
        ImageRow const base_row(base, y);
        ImageRow const current_row(current, y);
        MaskRow const mask_row(mask, y);
        for (int col = 0; col < bounds.width; ++col, row += 4) {
            std::int64_t const x = std::int64_t(bounds.x) + col;
            mix_by_mask(base_row.at(x), current_row.at(x), mask_row.at(x), row);
        }
    });
}

// Whether every value of the mask along every canvas row is 255: off, or
// without pixels of its own and filled white.
bool mask_is_white(SmartFilterMask const& mask)
{
    return !mask.enabled || (mask.pixels.empty() && (mask.extend_with_white || mask.fill_value == 255));
}

// Whether a pixel is clear but keeps colour bytes.
bool coloured_clear_pixels(Image const& image, Rect part)
{
    std::atomic<bool> found{false};
    in_row_bands(part.height, [&](int first, int end) {
        for (int y = first; y < end && !found.load(std::memory_order_relaxed); ++y) {
            // A whole row at a time, without a branch per pixel, which the
            // compiler turns into vector compares.
            std::uint8_t const* p = pixel_at(image, part.x, std::int64_t(part.y) + y);
            std::uint32_t coloured_clear = 0;
            for (int x = 0; x < part.width; ++x, p += 4) {
                coloured_clear |= std::uint32_t(p[3] == 0) & std::uint32_t((p[0] | p[1] | p[2]) != 0);
            }
            if (coloured_clear != 0) {
                found.store(true, std::memory_order_relaxed);
                return;
            }
        }
    });
    return found.load();
}

// apply_mask's result under a white mask, cropped as the stack's result is:
// every pixel of the current image, a clear one cleared, over the box of its
// visible pixels (the canvas, all clear, when there are none). Where nothing
// needs clearing the current pixels are shared, not copied.
Image through_white_mask(Image const& current, Rect canvas, FilterProgress const* progress)
{
    // The union apply_mask would fill, refused as it refuses it.
    bounded_union(canvas, current.bounds);
    if (current.settled) {
        report(progress, 1, 1, FilterProgressStage::filtering);
        return current;
    }
    Rect const box = visible_box(current);
    report(progress, 1, 1, FilterProgressStage::filtering);
    if (box.empty()) {
        return {PixelBuffer(canvas.width, canvas.height, PixelFormat::rgba8()), canvas};
    }
    if (!coloured_clear_pixels(current, box)) {
        return crop_pixels(current, box);
    }
    PixelBuffer out(box.width, box.height, PixelFormat::rgba8());
    std::uint8_t* bits = out.data().data();
    in_row_bands(box.height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            std::uint8_t const* p = pixel_at(current, box.x, std::int64_t(box.y) + y);
            std::uint8_t* o = bits + std::size_t(y) * std::size_t(box.width) * 4;
            for (int x = 0; x < box.width; ++x, p += 4, o += 4) {
                if (p[3] != 0) {
                    std::memcpy(o, p, 4);
                }
            }
        }
    });
    return {std::move(out), box};
}

FilterRenderResult to_result(Image image)
{
    return {std::move(image.pixels), image.bounds};
}

} // namespace

FilterRenderResult render_smart_filter_stack(PixelBuffer const& preview, Rect preview_bounds, Rect canvas_bounds,
    SmartFilterStack const& stack, FilterProgress const* progress)
{
    check_preview(preview, preview_bounds);
    check_stack(stack);
    if (!edges_fit(canvas_bounds)) {
        throw std::invalid_argument("Smart Filter canvas bounds are out of range");
    }
    Image const unfiltered{preview, preview_bounds};

    std::size_t const active = std::size_t(std::count_if(stack.entries.begin(), stack.entries.end(), is_active));
    if (!stack.enabled || preview.empty() || active == 0) {
        report(progress, 1, 1, FilterProgressStage::filtering);
        return to_result(trim_to_visible(unfiltered));
    }
    if (active > 1073741823) {
        throw std::overflow_error("Too many Smart Filter entries");
    }
    int const phases = int(2 * active + 1);

    // The unfiltered pixels over the canvas: what a mask mixes back in, and
    // then what the first blur reads too. A white mask mixes nothing back in,
    // so they are not needed at all: a first blur widens (or reads in place)
    // the unfiltered pixels itself.
    bool const white = mask_is_white(stack.mask);
    std::optional<Image> base;
    if (!white) {
        base = expand_to_canvas(unfiltered, canvas_bounds);
    } else {
        check_canvas(canvas_bounds);
    }
    Image current = unfiltered;
    int k = 0;
    for (SmartFilterEntry const& entry : stack.entries) {
        if (!is_active(entry)) {
            continue;
        }
        FilterProgress const filter_phase = phase_progress(progress, 2 * k, phases);
        Image const filtered
            = run_filter(entry, current, k == 0 && base ? &*base : nullptr, canvas_bounds, &filter_phase);
        FilterProgress const blend_phase = phase_progress(progress, 2 * k + 1, phases);
        current = blend_entry(entry, current, filtered, &blend_phase);
        ++k;
    }

    FilterProgress const mask_phase = phase_progress(progress, phases - 1, phases);
    if (white) {
        return to_result(through_white_mask(current, canvas_bounds, &mask_phase));
    }
    Image const masked = apply_mask(stack.mask, *base, current, canvas_bounds, &mask_phase);
    Rect const box = visible_box(masked);
    return to_result(crop_pixels(masked, box.empty() ? canvas_bounds : box));
}

bool smart_filter_mask_is_white(SmartFilterMask const& mask)
{
    return mask_is_white(mask);
}

FilterRenderResult mix_by_smart_filter_mask(SmartFilterMask const& mask, PixelBuffer const& unfiltered,
    Rect unfiltered_bounds, PixelBuffer const& filtered, Rect filtered_bounds, Rect canvas_bounds)
{
    check_preview(unfiltered, unfiltered_bounds);
    check_preview(filtered, filtered_bounds);
    if (mask.linked) {
        throw std::invalid_argument("Unsupported Smart Filter stack");
    }
    check_mask(mask);
    if (!edges_fit(canvas_bounds)) {
        throw std::invalid_argument("Smart Filter canvas bounds are out of range");
    }
    Image const current{filtered, filtered_bounds};
    if (mask_is_white(mask)) {
        return to_result(through_white_mask(current, canvas_bounds, nullptr));
    }
    Image const masked
        = apply_mask(mask, expand_to_canvas({unfiltered, unfiltered_bounds}, canvas_bounds), current, canvas_bounds, nullptr);
    Rect const box = visible_box(masked);
    return to_result(crop_pixels(masked, box.empty() ? canvas_bounds : box));
}

FilterRenderResult render_smart_filter_stack(
    PixelBuffer const& preview, Rect preview_bounds, SmartFilterStack const& stack, FilterProgress const* progress)
{
    return render_smart_filter_stack(preview, preview_bounds, preview_bounds, stack, progress);
}

SmartFilterStackRender render_smart_filter_stack_or_unfiltered(PixelBuffer const& preview, Rect preview_bounds,
    Rect canvas_bounds, SmartFilterStack const& stack, FilterProgress const* progress)
{
    check_preview(preview, preview_bounds);
    try {
        return {render_smart_filter_stack(preview, preview_bounds, canvas_bounds, stack, progress), {}};
    } catch (FilterCancelled const&) {
        throw;
    } catch (std::invalid_argument const& error) {
        return {to_result(trim_to_visible({preview, preview_bounds})),
            std::string("The smart filters could not be applied and the layer is shown without them (")
                + error.what() + ")."};
    } catch (std::overflow_error const& error) {
        return {to_result(trim_to_visible({preview, preview_bounds})),
            std::string("The smart filters could not be applied and the layer is shown without them (")
                + error.what() + ")."};
    }
}

} // namespace velmor
