#pragma once

// The style and paragraph run lists of a type-tool block's engine data, over
// the layer text. Values a run does not carry come from the normal style or
// paragraph sheet; Photoshop's PostScript font names are cleaned into a
// family with bold and italic flags.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pixels/colors.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/type/type_layer_types.h"

namespace velmor::psd {

// `text` is the layer text (UTF-8); default size and colour stand in where
// neither a run nor the normal style sheet gives one. Nothing when the
// payload has no usable run list.
std::optional<std::vector<PsdTextStyleRun>> extract_engine_text_runs(ByteSpan bytes, std::string_view text,
    int default_size, RgbColor default_color, const CmykColorConverter& converter);
std::optional<std::vector<PsdTextParagraphRun>> extract_engine_paragraph_runs(ByteSpan bytes, std::string_view text);

struct CleanedFontName {
    std::string family;
    bool bold = false;
    bool italic = false;
};
// "TimesNewRomanPS-BoldItalicMT" gives "Times New Roman", bold and italic.
CleanedFontName clean_engine_font_name(std::string_view name);

} // namespace velmor::psd
