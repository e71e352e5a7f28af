#include "ui/shell/helpers/text_size_units.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace velmor::ui {

double text_size_ppi(Document const& document)
{
    double const ppi = document.print_settings().horizontal_resolution;
    if (!std::isfinite(ppi) || ppi <= 0.0) {
        return 300.0;
    }
    return std::clamp(ppi, 1.0, 9999.0);
}

double text_pixels_to_points(int pixels, Document const& document)
{
    return std::max(std::max(pixels, 1) * 72.0 / text_size_ppi(document), 0.01);
}

int text_points_to_pixels(double points, Document const& document)
{
    if (!std::isfinite(points)) {
        return 1;
    }
    double const pixels = std::round(std::max(points, 0.01) * text_size_ppi(document) / 72.0);
    // A huge point size would overflow the conversion to int.
    return static_cast<int>(std::clamp(pixels, 1.0, static_cast<double>(INT_MAX)));
}

} // namespace velmor::ui
