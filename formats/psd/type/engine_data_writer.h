#pragma once

// Writes the engine data of a generated type-tool block: a fixed skeleton
// of the text engine's notation with the text, the style and paragraph runs,
// the fonts, the anti-alias value and point or box flow filled in. The
// resource text begins with the marker by which a reader recognises engine
// data this program wrote.

#include <span>
#include <string>
#include <string_view>

#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/type/type_layer_types.h"

namespace velmor::psd {

inline constexpr std::string_view generated_engine_data_marker =
    "/KinsokuSet [ ] /MojiKumiSet [ ] /TheNormalStyleSheet 0 /TheNormalParagraphSheet 0";

// Line feeds become carriage returns and the text ends in one.
std::string photoshop_text_from_plain(std::string_view text);
// "(", FE FF, the UTF-16 big-endian units with "(", ")" and "\" bytes
// escaped, ")".
std::string engine_data_string(std::string_view text);
// The units of the text as big-endian bytes, with the engine's escapes.
std::string escaped_utf16be(std::string_view text);
std::string engine_paragraph_properties(const PsdTextParagraphRun& run);
// Without `automatic_leading` a run of automatic leading states none: its
// lines are spaced as its font spaces them, not by the leading factor, and
// a reader of this program's engine data tells the two apart by that.
std::string engine_style_sheet_data(const PsdTextStyleRun& run, int font_index, bool automatic_leading = true);

// `box_text` is 1 for paragraph text, 0 for point text.
Bytes build_engine_data(std::string_view text, std::span<const PsdTextStyleRun> style_runs,
    std::span<const PsdTextParagraphRun> paragraph_runs, int box_text, const PsdTextBoundsD& box, int anti_alias,
    bool automatic_leading = true);

} // namespace velmor::psd
