#pragma once

// The values an imported type layer is reduced to: its style and paragraph
// runs, rectangles and geometry. Run positions and lengths count UTF-16 code
// units of the layer text, as Photoshop's text engine does.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/pixels/colors.h"
#include "core/warp/text_warp.h"

namespace velmor::psd {

struct PsdTextBoundsD {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    friend bool operator==(PsdTextBoundsD const&, PsdTextBoundsD const&) = default;
};

struct PsdTextStyleRun {
    int start = 0;
    int length = 0;
    std::string font_family = "Arial"; // never empty
    double font_size = 36.0;           // 1..8192
    RgbColor color;
    bool bold = false;
    bool italic = false;
    std::optional<double> leading; // only with automatic leading off, positive and finite
    bool auto_leading = false;
    double tracking = 0.0;
    double horizontal_scale = 1.0;
    double vertical_scale = 1.0;
    double baseline_shift = 0.0; // upwards, in the units of the size; read, never written

    friend bool operator==(PsdTextStyleRun const&, PsdTextStyleRun const&) = default;
};

struct PsdTextParagraphRun {
    int start = 0;
    int length = 0;
    int justification = 0; // 0 left, 1 right, 2 center, 3 justify
    double first_line_indent = 0.0;
    double start_indent = 0.0;
    double end_indent = 0.0;
    double space_before = 0.0;
    double space_after = 0.0;
    double auto_leading = 1.2;

    friend bool operator==(PsdTextParagraphRun const&, PsdTextParagraphRun const&) = default;
};

struct PsdTypeToolGeometry {
    // xx, xy, yx, yy, tx, ty: (u, v) lies at (xx u + yx v + tx, xy u + yy v + ty).
    std::array<double, 6> transform{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    PsdTextBoundsD bounds;
    PsdTextBoundsD bounding_box;
    PsdTextBoundsD box_bounds;
    std::array<std::int32_t, 4> tail_bounds{0, 0, 0, 0};
    int text_index = 0;
    std::optional<TextWarp> warp;

    friend bool operator==(PsdTypeToolGeometry const&, PsdTypeToolGeometry const&) = default;
};

} // namespace velmor::psd
