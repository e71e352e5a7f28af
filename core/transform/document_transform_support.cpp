/*
 * Does the geometry, pixel and guide work shared by the document transforms. Rectangle edges are
 * worked out in 64 bits, then either checked, with an exception when they do not fit, or clipped
 * to a canvas. Buffers are allocated through one size check and then filled by cutting rows or by
 * turning bands of rows. Each guide transform hands replace_guides a rule that gives a new
 * position or drops the guide.
 */
#include "core/transform/document_transform_support.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/vector_layer_records.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

namespace velmor::detail {

// The matrix maps x to a * x + c * y + e and y to b * x + d * y + f. For a clockwise turn of a
// document 100 high it is {0, 1, -1, 0, 100, 0}, which takes (10, 20) to (80, 10). The old size is
// read from the document, so its canvas must not have been resized yet.
void carry_layer_records(Document& document, std::array<double, 6> const& outer, int new_width, int new_height)
{
    int const old_width = document.width();
    int const old_height = document.height();
    // Plain names, not a structured binding: clang before 16 refuses to
    // capture a binding in a lambda, and the fuzz targets build with clang.
    double const a = outer[0];
    double const b = outer[1];
    double const c = outer[2];
    double const d = outer[3];
    double const e = outer[4];
    double const f = outer[5];
    bool const moves = outer != std::array<double, 6>{1, 0, 0, 1, 0, 0};
    // Both tests are needed: under an identity matrix a changed size still has to reach the vector
    // paths, which are mapped with the old and new sizes. Text placement depends on the matrix
    // alone.
    if (!moves && old_width == new_width && old_height == new_height) {
        return;
    }
    for_each_layer_in_tree(document.layers(), [&](Layer& layer) {
        map_layer_vector_paths(
            layer, [&](double x, double y) { return std::pair{a * x + c * y + e, b * x + d * y + f}; }, old_width,
            old_height, new_width, new_height);
        if (moves && layer_is_text(std::as_const(layer))) {
            transform_text_layer_placement(layer, outer, layer.bounds());
        }
    });
}
namespace {

constexpr std::int64_t guide_units_per_pixel = 32;

// Widened before multiplying, as 32 times a large int would not fit 32 bits. 100 pixels give 3200.
std::int64_t guide_extent(int pixels)
{
    return std::int64_t{pixels} * guide_units_per_pixel;
}

// Copies one pixel of `bytes` bytes; the fixed sizes let the compiler move
// the common formats as single words. Square tiles keep both the rows read
// and the rows written in cache, since one of them is walked across columns.
template <std::size_t Bytes>
void rotate_pixels(PixelBuffer const& source, TurnTarget const& target, std::size_t bytes)
{
    constexpr int tile = 64;
    // Bytes is 0 for pixel sizes without an instance of their own; only then does the argument
    // decide.
    std::size_t const pixel_bytes = Bytes == 0 ? bytes : Bytes;
    bool const clockwise = target.clockwise;
    int const source_width = source.width();
    int const source_height = source.height();
    int const target_width = source_height;
    std::uint8_t const* in = source.data().data();
    // This is the start of the whole target, not of the band: rows are addressed by their absolute
    // number, so bands given the same pointer write separate rows.
    std::uint8_t* out = target.bytes;
    std::size_t const in_stride = source.stride_bytes();
    std::size_t const out_stride = std::size_t(target_width) * pixel_bytes;
    for (int ty0 = target.first_row; ty0 < target.end_row; ty0 += tile) {
        int const ty1 = std::min(ty0 + tile, target.end_row);
        for (int tx0 = 0; tx0 < target_width; tx0 += tile) {
            int const tx1 = std::min(tx0 + tile, target_width);
            for (int ty = ty0; ty < ty1; ++ty) {
                // Target row ty is source column ty (clockwise, read bottom to
                // top) or column w - 1 - ty (read top to bottom).
                int const sx = clockwise ? ty : source_width - 1 - ty;
                std::uint8_t* o = out + std::size_t(ty) * out_stride + std::size_t(tx0) * pixel_bytes;
                for (int tx = tx0; tx < tx1; ++tx) {
                    // For a source 3 wide and 2 high, target pixel (0, 2) reads source (2, 1) when
                    // clockwise and (0, 0) otherwise.
                    int const sy = clockwise ? source_height - 1 - tx : tx;
                    std::memcpy(o, in + std::size_t(sy) * in_stride + std::size_t(sx) * pixel_bytes, pixel_bytes);
                    o += pixel_bytes;
                }
            }
        }
    }
}

PixelBuffer rotated_pixel_buffer(PixelBuffer const& source, bool clockwise)
{
    PixelBuffer target = new_pixel_buffer(source.height(), source.width(), source.format());
    // The whole turn is done as one band covering all target rows.
    if (!target.empty()) {
        turn_pixel_rows(source, TurnTarget{target.data().data(), clockwise, 0, target.height()});
    }
    return target;
}

// Keeps the guides for which `place` gives a position on the new canvas.
template <typename Place>
void replace_guides(std::vector<Guide>& guides, Place const& place)
{
    std::vector<Guide> kept;
    kept.reserve(guides.size());
    for (Guide const& guide : guides) {
        if (auto const placed = place(guide)) {
            kept.push_back(*placed);
        }
    }
    guides = std::move(kept);
}

std::optional<Guide> guide_within(GuideOrientation orientation, std::int64_t position, std::int64_t extent)
{
    // Both ends are inclusive, because a guide may lie on the canvas edge: on a width of 100,
    // position 3200 stays and 3201 is dropped. The last test guards the narrowing below, since the
    // extent of a very wide canvas can exceed 32 bits.
    if (position < 0 || position > extent || position > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return Guide{orientation, static_cast<std::int32_t>(position)};
}

} // namespace

std::int32_t checked_coordinate(std::int64_t value)
{
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        throw std::overflow_error("Transformed layer coordinates would overflow");
    }
    return static_cast<std::int32_t>(value);
}

Rect moved_rect(Rect rect, std::int64_t dx, std::int64_t dy)
{
    rect.x = checked_coordinate(rect.x + dx);
    rect.y = checked_coordinate(rect.y + dy);
    // These two results are dropped on purpose: the calls only throw when the right or bottom edge
    // does not fit. An x of 2147483600 fits, but with a width of 100 the edge does not.
    checked_coordinate(std::int64_t{rect.x} + rect.width);
    checked_coordinate(std::int64_t{rect.y} + rect.height);
    return rect;
}

Rect rotated_rect_clockwise(Rect rect, int old_height)
{
    // The old bottom edge becomes the left edge, hence the height is subtracted too. In a document
    // 100 high, a 30 x 10 rectangle at (5, 20) becomes 10 x 30 at (70, 5).
    Rect const turned{checked_coordinate(std::int64_t{old_height} - rect.y - rect.height), rect.x, rect.height,
        rect.width};
    // A move by zero changes nothing but runs the checks on the far edges.
    return moved_rect(turned, 0, 0);
}

Rect rotated_rect_counterclockwise(Rect rect, int old_width)
{
    // The old right edge becomes the top. In a document 200 wide, a 30 x 10 rectangle at (5, 20)
    // becomes 10 x 30 at (20, 165).
    Rect const turned{rect.y, checked_coordinate(std::int64_t{old_width} - rect.x - rect.width), rect.height,
        rect.width};
    return moved_rect(turned, 0, 0);
}

PixelBuffer new_pixel_buffer(int width, int height, PixelFormat format)
{
    if (width > 0 && height > 0) {
        std::uint64_t total = 0;
        // The product of two positive ints always fits 64 bits, so only the multiplication by the
        // pixel size needs an overflow check.
        std::uint64_t const pixels = std::uint64_t(width) * std::uint64_t(height);
        if (__builtin_mul_overflow(pixels, std::uint64_t(bytes_per_pixel(format)), &total)
            || total > PixelBuffer::Bytes().max_size()) {
            throw std::overflow_error("PixelBuffer allocation would overflow");
        }
    }
    return PixelBuffer(width, height, format);
}

PixelBuffer cut_pixel_buffer(PixelBuffer const& source, Rect region)
{
    // Negative region sizes count as zero and give an empty buffer.
    PixelBuffer target = new_pixel_buffer(std::max(region.width, 0), std::max(region.height, 0), source.format());
    Rect const available = intersect_rect(region, Rect::from_size(source.width(), source.height()));
    if (available.empty() || target.empty()) {
        return target;
    }
    std::size_t const pixel_bytes = bytes_per_pixel(source.format());
    std::size_t const span_bytes = std::size_t(available.width) * pixel_bytes;
    std::size_t const source_offset = std::size_t(available.x) * pixel_bytes;
    // A region starting at x -3 and 10 wide, over a source 5 wide, has five columns available from
    // x 0. They land at target column 3, leaving columns 0 to 2 and 8 to 9 zero.
    std::size_t const target_offset = std::size_t(available.x - region.x) * pixel_bytes;
    for (int y = available.y; y < available.y + available.height; ++y) {
        std::span<std::uint8_t const> const in = source.row(y);
        std::span<std::uint8_t> const out = target.row(y - region.y);
        std::memcpy(out.data() + target_offset, in.data() + source_offset, span_bytes);
    }
    return target;
}

void turn_pixel_rows(PixelBuffer const& source, TurnTarget const& target)
{
    // A source whose byte vector is shorter than its size says has nothing to turn.
    if (source.empty() || target.first_row >= target.end_row
        || source.byte_size() < source.stride_bytes() * std::size_t(source.height())) {
        // The target is left unwritten, so a buffer fresh from new_pixel_buffer stays zero.
        return;
    }
    std::size_t const bytes = bytes_per_pixel(source.format());
    switch (bytes) {
    case 1:
        rotate_pixels<1>(source, target, bytes);
        break;
    case 3:
        rotate_pixels<3>(source, target, bytes);
        break;
    case 4:
        rotate_pixels<4>(source, target, bytes);
        break;
    // Other pixel sizes give the same result with a copy length known only at run time.
    default:
        rotate_pixels<0>(source, target, bytes);
        break;
    }
}

PixelBuffer rotated_pixel_buffer_clockwise(PixelBuffer const& source)
{
    return rotated_pixel_buffer(source, true);
}

PixelBuffer rotated_pixel_buffer_counterclockwise(PixelBuffer const& source)
{
    return rotated_pixel_buffer(source, false);
}

Rect moved_overlap(Rect rect, std::int64_t dx, std::int64_t dy, Rect clip)
{
    if (rect.empty() || clip.empty()) {
        return Rect{};
    }
    // A rectangle 20 wide at x 4 moved by -10 spans -6 to 14; clipped to 0 to 100 it keeps 0 to
    // 14. The narrowing casts wait until after the clipping, when the edges lie within the clip
    // however far the move went.
    std::int64_t const left = std::max(rect.x + dx, std::int64_t{clip.x});
    std::int64_t const top = std::max(rect.y + dy, std::int64_t{clip.y});
    std::int64_t const right = std::min(rect.x + dx + rect.width, std::int64_t{clip.x} + clip.width);
    std::int64_t const bottom = std::min(rect.y + dy + rect.height, std::int64_t{clip.y} + clip.height);
    // Rectangles that merely touch share no pixel and count as not overlapping.
    if (right <= left || bottom <= top) {
        return Rect{};
    }
    return Rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right - left),
        static_cast<std::int32_t>(bottom - top)};
}

void move_and_cut_mask(LayerMask& mask, std::int64_t dx, std::int64_t dy, Rect clip)
{
    Rect const kept = moved_overlap(mask.bounds, dx, dy, clip);
    if (kept.empty() || mask.pixels.empty()) {
        mask.bounds = Rect{};
        mask.pixels = PixelBuffer(0, 0, PixelFormat::gray8());
        return;
    }
    // The region is relative to the moved mask: one at x 10 moved by -15 starts at -5, so a kept
    // part at 0 begins at its column 5. This needs the old bounds, which is why they are replaced
    // last.
    Rect const region{static_cast<std::int32_t>(kept.x - (mask.bounds.x + dx)),
        static_cast<std::int32_t>(kept.y - (mask.bounds.y + dy)), kept.width, kept.height};
    mask.pixels = cut_pixel_buffer(mask.pixels, region);
    mask.bounds = kept;
}

void move_and_cut_guides(std::vector<Guide>& guides, std::int64_t dx, std::int64_t dy, int width, int height)
{
    replace_guides(guides, [&](Guide const& guide) {
        bool const vertical = guide.orientation == GuideOrientation::vertical;
        // Vertical guides follow dx and horizontal ones dy, turned from pixels into guide units: a
        // move by 5 pixels takes position 320 to 480.
        std::int64_t const shift = (vertical ? dx : dy) * guide_units_per_pixel;
        return guide_within(guide.orientation, guide.position + shift, guide_extent(vertical ? width : height));
    });
}

void rotate_guides_clockwise(std::vector<Guide>& guides, int old_width, int old_height)
{
    // A column boundary x becomes the row boundary x; a row boundary y the
    // column boundary old_height - y.
    replace_guides(guides, [&](Guide const& guide) {
        if (guide.orientation == GuideOrientation::vertical) {
            return guide_within(GuideOrientation::horizontal, guide.position, guide_extent(old_width));
        }
        // The subtraction is done in guide units: at an old height of 100, a guide at row 20 (640)
        // goes to 3200 - 640 = 2560, column 80.
        return guide_within(GuideOrientation::vertical, guide_extent(old_height) - guide.position,
            guide_extent(old_height));
    });
}

void rotate_guides_counterclockwise(std::vector<Guide>& guides, int old_width, int old_height)
{
    // The mirror of the clockwise rule: a row boundary y becomes the column boundary y, and a
    // column boundary x the row boundary old_width - x.
    replace_guides(guides, [&](Guide const& guide) {
        if (guide.orientation == GuideOrientation::horizontal) {
            return guide_within(GuideOrientation::vertical, guide.position, guide_extent(old_height));
        }
        return guide_within(GuideOrientation::horizontal, guide_extent(old_width) - guide.position,
            guide_extent(old_width));
    });
}

void scale_guides(std::vector<Guide>& guides, int old_width, int old_height, int width, int height)
{
    replace_guides(guides, [&](Guide const& guide) {
        bool const vertical = guide.orientation == GuideOrientation::vertical;
        // The leading double makes the whole product floating point, so a large size times a
        // position cannot wrap an int. Shrinking a width from 300 to 200 takes position 1600 to
        // 1066.67, rounded to 1067.
        double const scaled
            = std::round(double(vertical ? width : height) * guide.position / (vertical ? old_width : old_height));
        return guide_within(guide.orientation, std::int64_t(scaled), guide_extent(vertical ? width : height));
    });
}

void rotate_print_settings(DocumentPrintSettings& settings)
{
    // Each unit is swapped along with its value, since a resolution left with the other axis's
    // unit would mean a different density.
    std::swap(settings.horizontal_resolution, settings.vertical_resolution);
    std::swap(settings.horizontal_resolution_unit, settings.vertical_resolution_unit);
    std::swap(settings.width_unit, settings.height_unit);
}

} // namespace velmor::detail
