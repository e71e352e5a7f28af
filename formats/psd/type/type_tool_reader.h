#pragma once

// Reads the plain values of a type-tool block ("TySh", or the older "tySh"):
// the text, the first usable font size, fill colour and anti-alias setting,
// the transform with its rectangles and warp, and the paragraph text box.
// None of them throws: damaged data gives an empty result.

#include <optional>
#include <string>

#include "core/pixels/colors.h"
#include "core/pixels/rect.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/type/type_layer_types.h"

namespace velmor::psd {

// The layer text in UTF-8, line feeds between lines, none at the end.
std::optional<std::string> extract_engine_data_text(ByteSpan bytes);
// 1..8192.
std::optional<int> extract_engine_data_font_size(ByteSpan bytes);
std::optional<RgbColor> extract_engine_data_fill_color(ByteSpan bytes, const CmykColorConverter& converter);
// 0..16.
std::optional<int> extract_engine_data_anti_alias(ByteSpan bytes);
std::optional<PsdTypeToolGeometry> extract_type_tool_geometry(ByteSpan bytes);
// Only for paragraph (box) text.
std::optional<Rect> extract_type_tool_text_box(ByteSpan bytes);

} // namespace velmor::psd
