#include "formats/psd/type/type_layer_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"
#include "core/warp/text_warp.h"
#include "formats/psd/type/engine_data_scan.h"
#include "formats/psd/type/engine_data_writer.h"
#include "formats/psd/type/engine_text_runs.h"
#include "formats/psd/type/text_previews.h"
#include "formats/psd/type/text_run_metadata.h"
#include "formats/psd/type/type_tool_reader.h"

namespace velmor::psd {


namespace {

// A baseline shift that every run shares moves the whole text; runs that
// differ in it are drawn on their common baseline.
double shared_baseline_shift(const std::vector<PsdTextStyleRun>& runs)
{
    if (runs.empty()) {
        return 0.0;
    }
    const double shift = runs.front().baseline_shift;
    const bool shared = std::all_of(runs.begin(), runs.end(),
                                    [shift](const PsdTextStyleRun& run) { return std::abs(run.baseline_shift - shift) < 1e-4; });
    return shared ? shift : 0.0;
}

// The text's own space moved so that its glyphs stand where the shift puts
// them: up the text's vertical by the shift.
std::array<double, 6> shifted_up(std::array<double, 6> transform, double shift)
{
    transform[4] -= transform[2] * shift;
    transform[5] -= transform[3] * shift;
    return transform;
}

} // namespace

void interpret_type_tool_block(LayerRecord& record, const UnknownPsdBlock& block, const CmykColorConverter& converter)
{
    const ByteSpan payload(block.data);
    record.type_block_key = block.key;
    if (!record.engine_data_generated) {
        record.engine_data_generated = engine_find(payload, generated_engine_data_marker) != engine_npos;
    }
    record.engine_data_states_leading = record.engine_data_states_leading ||
                                        engine_find(payload, "/AutoLeading true") != engine_npos ||
                                        engine_find(payload, "/AutoLeading false") != engine_npos;
    if (!record.text) {
        record.text = extract_engine_data_text(payload);
    }
    if (!record.font_size) {
        record.font_size = extract_engine_data_font_size(payload);
    }
    if (!record.text_color) {
        record.text_color = extract_engine_data_fill_color(payload, converter);
    }
    if (!record.anti_alias) {
        record.anti_alias = extract_engine_data_anti_alias(payload);
    }
    if (record.text && !record.text_runs) {
        const auto runs = extract_engine_text_runs(payload, *record.text, record.font_size.value_or(36),
                                                   record.text_color.value_or(RgbColor{}), converter);
        if (runs) {
            if (!runs->empty()) {
                const PsdTextStyleRun& first = runs->front();
                record.font_name = first.font_family;
                record.font_size = engine_round_clamped(first.font_size, 1, 8192);
                record.text_color = first.color;
                record.text_bold = first.bold;
                record.text_italic = first.italic;
            }
            record.text_runs = serialize_velmor_text_runs(*runs);
            record.text_baseline_shift = shared_baseline_shift(*runs);
            const auto paragraphs = extract_engine_paragraph_runs(payload, *record.text);
            if (paragraphs) {
                record.paragraph_runs = serialize_velmor_paragraph_runs(*paragraphs);
                record.text_html = html_from_text_runs(*record.text, *runs, *paragraphs);
            } else {
                record.text_html = html_from_text_runs(*record.text, *runs, {});
            }
        }
    }
    if (record.text && !record.paragraph_runs) {
        if (const auto paragraphs = extract_engine_paragraph_runs(payload, *record.text)) {
            record.paragraph_runs = serialize_velmor_paragraph_runs(*paragraphs);
        }
    }
    if (!record.text_box) {
        record.text_box = extract_type_tool_text_box(payload);
    }
    if (!record.type_geometry) {
        record.type_geometry = extract_type_tool_geometry(payload);
    }
}

std::string serialize_type_transform(const std::array<double, 6>& transform)
{
    std::string text;
    for (std::size_t i = 0; i < transform.size(); ++i) {
        if (i > 0) {
            text += ' ';
        }
        text += serialize_17_digits(transform[i]);
    }
    return text;
}

namespace {

bool linear_part_changes_shape(const std::array<double, 6>& t)
{
    return std::abs(t[0] - 1.0) > 1e-6 || std::abs(t[1]) > 1e-6 || std::abs(t[2]) > 1e-6 || std::abs(t[3] - 1.0) > 1e-6;
}

// A block this program wrote describes its own text: the file's text space
// has its origin on the first baseline of point text (at the top-left of a
// box), where the frame of the lines ("bounds") begins one baseline higher.
// The text's own placement maps the top-left of that frame, and a warp's box
// and first baseline are measured from there too. Nothing of the block needs
// keeping: the next save writes the text anew. (An upright box laid out the
// Photoshop way, as one from another program is, keeps the file's frame
// instead and is edited in it, which a turned or mirrored box cannot be.)
void apply_own_type_geometry(LayerMetadata& metadata, const PsdTypeToolGeometry& geometry, bool box_text)
{
    const PsdTextBoundsD& frame = box_text ? geometry.box_bounds : geometry.bounds;
    const double left = std::isfinite(frame.left) ? frame.left : 0.0;
    const double top = std::isfinite(frame.top) ? frame.top : 0.0;
    std::array<double, 6> transform = geometry.transform;
    transform[4] += transform[0] * left + transform[2] * top;
    transform[5] += transform[1] * left + transform[3] * top;
    metadata[layer_text_transform_key] = serialize_type_transform(transform);
    metadata[psd_text_index_key] = std::to_string(geometry.text_index);
    if (geometry.warp) {
        TextWarp warp = *geometry.warp;
        warp.left -= left;
        warp.right -= left;
        warp.top -= top;
        warp.bottom -= top;
        warp.baseline = box_text ? 0.0 : std::max(0.0, -top);
        metadata[text_warp_metadata_key] = serialize_text_warp(warp);
    }
}

} // namespace

void apply_type_layer_metadata(Layer& layer, const LayerRecord& record)
{
    if (!record.text) {
        return;
    }
    // This program's own text was laid out the Photoshop way when its runs
    // state their leading (Photoshop's always do).
    const bool photoshop_layout =
        record.text_runs && (!record.engine_data_generated || record.engine_data_states_leading ||
                             serialized_runs_have_photoshop_leading_signals(*record.text_runs));
    // The file's own preview is what Photoshop shows, a fully transparent one
    // included; drawn glyphs stand in only where the file gave no pixels.
    std::string preview = text_raster_psd_preview;
    if (layer.pixels().empty()) {
        PixelBuffer placeholder = render_placeholder_text(*record.text, std::max(0, record.rect.width),
                                                          std::max(0, record.rect.height));
        const Rect bounds{layer.bounds().x, layer.bounds().y, placeholder.width(), placeholder.height()};
        layer.set_pixels(std::move(placeholder));
        layer.set_bounds(bounds);
        preview = text_raster_placeholder;
    }

    LayerMetadata& metadata = layer.metadata();
    metadata[layer_text_key] = *record.text;
    if (record.text_html) {
        metadata[text_html_key] = *record.text_html;
    }
    if (record.text_runs) {
        metadata[text_runs_key] = *record.text_runs;
    }
    if (record.paragraph_runs) {
        metadata[text_paragraph_runs_key] = *record.paragraph_runs;
    }
    metadata[text_flow_key] = record.text_box ? "box" : "point";
    const int box_width = record.text_box ? record.text_box->width : layer.bounds().width;
    const int box_height = record.text_box ? record.text_box->height : layer.bounds().height;
    metadata[text_box_width_key] = std::to_string(std::max(1, box_width));
    metadata[text_box_height_key] = std::to_string(std::max(1, box_height));
    metadata[text_font_key] = record.font_name.value_or(text_default_family);
    metadata[text_size_key] =
        std::to_string(record.font_size ? *record.font_size : estimate_text_size_from_alpha(layer.pixels()));
    metadata[text_color_key] = rgb_hex_color(record.text_color.value_or(RgbColor{}));
    if (record.text_bold) {
        metadata[text_bold_key] = *record.text_bold ? "true" : "false";
    }
    if (record.text_italic) {
        metadata[text_italic_key] = *record.text_italic ? "true" : "false";
    }
    if (record.anti_alias) {
        metadata[text_anti_alias_key] = std::to_string(*record.anti_alias);
    }
    if (record.type_block_key) {
        metadata[text_source_block_key] = *record.type_block_key;
        // Glyphs drawn here stand in for missing pixels whoever wrote the
        // file; only a stored preview of this program's own engine data is
        // its own rendering of the text.
        metadata[text_raster_status_key] =
            record.engine_data_generated && preview != text_raster_placeholder ? text_raster_velmor : preview;
        if (photoshop_layout) {
            metadata[text_layout_key] = "photoshop";
        }
    }
    if (record.engine_data_generated && record.type_geometry &&
        (!record.text_box || !photoshop_layout || linear_part_changes_shape(record.type_geometry->transform))) {
        apply_own_type_geometry(metadata, *record.type_geometry, record.text_box.has_value());
    } else if (const auto& geometry = record.type_geometry) {
        // Both keys take the shift, so that the text counts as placed where
        // the file put it; a save writes the shift into the transform.
        const std::string transform =
            serialize_type_transform(shifted_up(geometry->transform, record.text_baseline_shift));
        metadata[layer_text_transform_key] = transform;
        metadata[psd_text_transform_key] = transform;
        metadata[psd_text_bounds_key] = serialize_text_bounds(geometry->bounds);
        metadata[psd_text_bounding_box_key] = serialize_text_bounds(geometry->bounding_box);
        metadata[psd_text_box_bounds_key] = serialize_text_bounds(geometry->box_bounds);
        metadata[psd_text_tail_bounds_key] = serialize_int_array(geometry->tail_bounds);
        metadata[psd_text_index_key] = std::to_string(geometry->text_index);
        if (geometry->warp) {
            metadata[text_warp_metadata_key] = serialize_text_warp(*geometry->warp);
        }
    }
}

} // namespace velmor::psd
