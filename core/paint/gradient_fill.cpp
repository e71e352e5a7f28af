/*
 * Paints a gradient straight into a layer's buffer, row by row. The area is clipped first and the
 * stops are normalized once; then each selected pixel is turned into a position along the drag,
 * the position into a colour, and the colour into a pixel write. A memo sits between these steps
 * and replays the last colour or the last written bytes when its inputs repeat. The linear variant
 * fills in a GradientOptions and goes through the same path.
 */
#include "core/paint/gradient_fill.h"

#include "core/model/document.h"
#include "core/model/layer.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace velmor {

namespace {

// Neighbouring pixels often share their position along the gradient (every
// pixel of a row, for a vertical drag) and their bytes (a flat backdrop).
// The colour and the pixel write are pure functions of those, so the last
// ones are reused when both repeat: the bytes are those computed anew.
class GradientPixelMemo {
public:
    // Pixels larger than the 16-byte arrays turn off the reuse of writes; the reuse of colours
    // does not depend on the pixel size and stays on.
    explicit GradientPixelMemo(std::size_t pixel_bytes)
        : pixel_bytes_(pixel_bytes)
        , enabled_(pixel_bytes <= max_pixel_bytes)
    {
    }

    template <typename Compute>
    EditColor color_at(double position, Compute const& compute)
    {
        // A NaN position compares unequal to itself and is computed anew. A new position also
        // drops the remembered write, because repeat_write does not compare colours and would
        // otherwise replay bytes made with the previous one.
        if (!has_color_ || !(position == position_)) {
            color_ = compute(position);
            position_ = position;
            has_color_ = true;
            has_write_ = false;
        }
        return color_;
    }

    // Writes the last result again when the pixel and the strength repeat.
    bool repeat_write(std::uint8_t* pixel, float strength) const
    {
        // has_write_ is tested first: it stays false for oversized pixels, so same_bytes does not
        // read past the end of before_.
        if (!has_write_ || !(strength == strength_) || !same_bytes(pixel, before_.data()))
            return false;
        copy_bytes(pixel, after_.data());
        return true;
    }

    template <typename Write>
    void write(std::uint8_t* pixel, float strength, Write const& write_pixel)
    {
        // The old bytes have to be saved before the callback runs, since it changes the pixel in
        // place.
        if (enabled_)
            copy_bytes(before_.data(), pixel);
        write_pixel();
        if (enabled_) {
            copy_bytes(after_.data(), pixel);
            strength_ = strength;
            has_write_ = true;
        }
    }

private:
    // The usual pixel sizes as constants, so the compiler copies and compares
    // them inline.
    bool same_bytes(std::uint8_t const* a, std::uint8_t const* b) const
    {
        if (pixel_bytes_ == 4)
            return std::memcmp(a, b, 4) == 0;
        if (pixel_bytes_ == 3)
            return std::memcmp(a, b, 3) == 0;
        return std::memcmp(a, b, pixel_bytes_) == 0;
    }

    void copy_bytes(std::uint8_t* to, std::uint8_t const* from) const
    {
        if (pixel_bytes_ == 4)
            std::memcpy(to, from, 4);
        else if (pixel_bytes_ == 3)
            std::memcpy(to, from, 3);
        else
            std::memcpy(to, from, pixel_bytes_);
    }

    static constexpr std::size_t max_pixel_bytes = 16;
    std::size_t pixel_bytes_;
    bool enabled_;
    bool has_color_ = false;
    double position_ = 0.0;
    EditColor color_{};
    bool has_write_ = false;
    float strength_ = 0.0f;
    std::array<std::uint8_t, max_pixel_bytes> before_{};
    std::array<std::uint8_t, max_pixel_bytes> after_{};
};

} // namespace

Rect draw_gradient(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
                   EditOptions const& options, GradientOptions const& gradient)
{
    Layer* layer = editable_layer(document, layer_id);
    if (layer == nullptr)
        return {};
    Rect const bounds = layer->bounds();
    // The buffer offsets below are x - bounds.x and y - bounds.y, so the loops rely on this area
    // lying within the layer's bounds.
    Rect const area = clip_to_canvas_and_selection(document, bounds, options);
    if (area.empty() || static_cast<Layer const&>(*layer).pixels().empty())
        return {};

    // gradient_color_at expects sorted stops within 0..1, so this has to come before the first
    // lookup.
    std::vector<GradientStop> const stops = normalized_gradient_stops(
        gradient.stops.empty() ? std::vector<GradientStop>{{0.0f, options.color}, {1.0f, options.secondary_color}}
                               : gradient.stops);

    double const dx = double(x1) - double(x0);
    double const dy = double(y1) - double(y0);
    double const length_squared = dx * dx + dy * dy;
    double const length = std::sqrt(length_squared);
    // Linear projects the pixel onto the drag: from (0, 0) to (10, 0), pixel (5, 3) gives 50 / 100
    // = 0.5. Radial divides the distance from the start by the drag length: pixel (3, 4) gives 5 /
    // 10 = 0.5. Results may fall outside 0..1; gradient_color_at clamps them.
    auto position_of = [&](int x, int y) {
        // A click without a drag has no direction, and dividing by its zero length would give NaN.
        // Position 0 paints the area in one end colour instead.
        if (length_squared == 0.0)
            return 0.0;
        double const px = double(x) - double(x0);
        double const py = double(y) - double(y0);
        switch (gradient.method) {
        case GradientMethod::linear:
            return (px * dx + py * dy) / length_squared;
        case GradientMethod::radial:
            return std::sqrt(px * px + py * py) / length;
        }
        return 0.0;
    };

    // One copy for the whole gradient; only its colour changes per pixel.
    EditOptions paint = options;
    PixelBuffer& buffer = layer->pixels();
    std::size_t const pixel_bytes = bytes_per_pixel(buffer.format());
    GradientPixelMemo memo(pixel_bytes);
    // With none of the three selection options set, the strength is taken as 1 and the call per
    // pixel is saved.
    bool const everything_selected
        = !options.selection_coverage && !options.selection_contains && !options.selection_bounds;
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::uint8_t* const row = buffer.row(y - bounds.y).data();
        for (int x = area.x; x < area.x + area.width; ++x) {
            float const s = everything_selected ? 1.0f : selection_strength(options, x, y);
            // Written as a negation so that a NaN strength is skipped too.
            if (!(s > 0.0f))
                continue;
            EditColor const color = memo.color_at(position_of(x, y), [&](double position) {
                return gradient_color_at(stops, gradient.opacity, gradient.reverse, position);
            });
            if (color.a == 0)
                continue;
            std::uint8_t* const pixel = row + std::size_t(x - bounds.x) * pixel_bytes;
            if (memo.repeat_write(pixel, s))
                continue;
            // The callback reads paint by reference, so the colour must be set before memo.write
            // runs it.
            paint.color = color;
            memo.write(pixel, s, [&] { write_edit_pixel(buffer, pixel, paint, false, s); });
        }
        // One tick per row, including rows where no pixel was selected.
        if (options.progress_tick)
            options.progress_tick();
    }
    return area;
}

Rect draw_linear_gradient(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
                          EditOptions const& options)
{
    GradientOptions gradient;
    gradient.method = GradientMethod::linear;
    gradient.reverse = false;
    gradient.opacity = 1.0f;
    gradient.stops = {{0.0f, options.color}, {1.0f, options.secondary_color}};
    return draw_gradient(document, layer_id, x0, y0, x1, y1, options, gradient);
}

} // namespace velmor
