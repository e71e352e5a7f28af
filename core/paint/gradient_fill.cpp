#include "core/paint/gradient_fill.h"

#include "core/model/document.h"
#include "core/model/layer.h"

#include <cmath>
#include <cstddef>

namespace velmor {

Rect draw_gradient(Document& document, unsigned long long layer_id, int x0, int y0, int x1, int y1,
                   EditOptions const& options, GradientOptions const& gradient)
{
    Layer* layer = editable_layer(document, layer_id);
    if (layer == nullptr)
        return {};
    Rect const bounds = layer->bounds();
    Rect const area = clip_to_canvas_and_selection(document, bounds, options);
    if (area.empty() || static_cast<Layer const&>(*layer).pixels().empty())
        return {};

    std::vector<GradientStop> const stops = normalized_gradient_stops(
        gradient.stops.empty() ? std::vector<GradientStop>{{0.0f, options.color}, {1.0f, options.secondary_color}}
                               : gradient.stops);

    double const dx = double(x1) - double(x0);
    double const dy = double(y1) - double(y0);
    double const length_squared = dx * dx + dy * dy;
    double const length = std::sqrt(length_squared);
    auto position_of = [&](int x, int y) {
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
    for (int y = area.y; y < area.y + area.height; ++y) {
        std::uint8_t* const row = buffer.row(y - bounds.y).data();
        for (int x = area.x; x < area.x + area.width; ++x) {
            float const s = selection_strength(options, x, y);
            if (!(s > 0.0f))
                continue;
            EditColor const color = gradient_color_at(stops, gradient.opacity, gradient.reverse, position_of(x, y));
            if (color.a == 0)
                continue;
            paint.color = color;
            write_edit_pixel(buffer, row + std::size_t(x - bounds.x) * pixel_bytes, paint, false, s);
        }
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
