#pragma once

// The metadata keys of a text layer. The text itself lives under
// "velmor.text" (its presence makes the layer a text layer, see
// layer_metadata_flags.h) and the warp under "velmor.text.warp"
// (core/warp/text_warp.h); the keys below hold its formatting and flow.
// "velmor.psd.text." keys keep what an imported type-tool block said, so a
// save can tell whether the layer still matches it.

namespace velmor {

// Style runs: a "v1", "v2" or "v3" line, then one tab-separated line per run
// (start and length in UTF-16 units, size, bold, italic, "#rrggbb" colour,
// percent-encoded family; v2 adds the leading; v3 adds leading or "auto",
// tracking and the two scales).
inline constexpr char const* text_runs_key = "velmor.text.runs";
// Paragraph runs: start, length, alignment word; v2 adds the indents and
// spacing, v3 the automatic-leading factor.
inline constexpr char const* text_paragraph_runs_key = "velmor.text.paragraph_runs";
inline constexpr char const* text_html_key = "velmor.text.html";
// "PSD Text" stands for the application's default family.
inline constexpr char const* text_font_key = "velmor.text.font";
inline constexpr char const* text_default_family = "PSD Text";
inline constexpr char const* text_size_key = "velmor.text.size";
inline constexpr char const* text_color_key = "velmor.text.color";
inline constexpr char const* text_bold_key = "velmor.text.bold";
inline constexpr char const* text_italic_key = "velmor.text.italic";
// 0..16; 3 when absent.
inline constexpr char const* text_anti_alias_key = "velmor.text.anti_alias";
// "point" or "box".
inline constexpr char const* text_flow_key = "velmor.text.flow";
inline constexpr char const* text_box_width_key = "velmor.text.box_width";
inline constexpr char const* text_box_height_key = "velmor.text.box_height";
// "photoshop": lay the text out with the spacing of its stored runs.
inline constexpr char const* text_layout_key = "velmor.text.layout";
// "placeholder", "psd_raster_preview" or "velmor_raster": what the pixels are.
inline constexpr char const* text_raster_status_key = "velmor.text.raster_status";
inline constexpr char const* text_raster_placeholder = "placeholder";
inline constexpr char const* text_raster_psd_preview = "psd_raster_preview";
inline constexpr char const* text_raster_velmor = "velmor_raster";
// "TySh" or "tySh": the kept block the layer was imported from.
inline constexpr char const* text_source_block_key = "velmor.text.source_block";

inline constexpr char const* psd_text_transform_key = "velmor.psd.text.transform";
inline constexpr char const* psd_text_bounds_key = "velmor.psd.text.bounds";
inline constexpr char const* psd_text_bounding_box_key = "velmor.psd.text.bounding_box";
inline constexpr char const* psd_text_box_bounds_key = "velmor.psd.text.box_bounds";
inline constexpr char const* psd_text_tail_bounds_key = "velmor.psd.text.tail_bounds";
inline constexpr char const* psd_text_index_key = "velmor.psd.text.index";

} // namespace velmor
