#pragma once

// The text forms in which an imported type layer's findings are kept in its
// metadata: style and paragraph runs as versioned tab-separated lines,
// colours as "#rrggbb", rectangles as numbers separated by blanks, and rich
// text for the text editor. All are pure and never throw.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/pixels/colors.h"
#include "formats/psd/type/type_layer_types.h"

namespace velmor::psd {

std::string rgb_hex_color(RgbColor color);
// Exactly "#" and six hex digits in either case.
std::optional<RgbColor> rgb_color_from_hex(std::string_view text);
std::string percent_encode(std::string_view text);
// "%" and two hex digits become that byte; anything else stays.
std::string percent_decode(std::string_view text);

// 17 significant digits, as printf's "%.17g" writes them, in any locale.
std::string serialize_17_digits(double value);
// "0" for magnitudes below 1e-6 and non-finite values, else "%.17g".
std::string serialize_paragraph_metric(double value);
std::string serialize_velmor_text_runs(std::span<const PsdTextStyleRun> runs);
std::string serialize_velmor_paragraph_runs(std::span<const PsdTextParagraphRun> runs);
std::string serialize_text_bounds(const PsdTextBoundsD& bounds);
std::string serialize_int_array(const std::array<std::int32_t, 4>& values);

// Splits at tab characters; a text without tabs is one field.
std::vector<std::string_view> split_tab_fields(std::string_view line);
// strtod in the classic locale consumes at least one character and the value is finite.
std::optional<double> parse_field_number(std::string_view field);

// True when stored style runs carry a fixed leading, tracking or scaling that
// only the Photoshop-style layout honours.
bool serialized_runs_have_photoshop_leading_signals(std::string_view stored_runs);

std::string html_from_text_runs(std::string_view text, std::span<const PsdTextStyleRun> runs,
    std::span<const PsdTextParagraphRun> paragraphs);

} // namespace velmor::psd
