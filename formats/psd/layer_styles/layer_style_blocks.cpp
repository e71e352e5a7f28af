#include "formats/psd/layer_styles/layer_style_blocks.h"

#include "formats/psd/image_resources.h"
#include "formats/psd/layer_styles/layer_style_reader.h"
#include "formats/psd/layer_styles/layer_style_writer.h"
#include "formats/psd/layer_styles/legacy_layer_style.h"

#include <algorithm>
#include <iterator>

namespace velmor::psd {

namespace {

void warn(std::vector<std::string>* warnings, std::string_view key, std::string_view layer_name)
{
    if (warnings) {
        warnings->push_back("The layer effects block \"" + std::string(key) + "\" of layer \""
            + std::string(layer_name) + "\" could not be read; it is kept unchanged.");
    }
}

bool has_effect_records(LayerStyle const& style)
{
    return !(style.drop_shadows.empty() && style.inner_shadows.empty() && style.outer_glows.empty()
        && style.inner_glows.empty() && style.color_overlays.empty() && style.gradient_overlays.empty()
        && style.pattern_overlays.empty() && style.strokes.empty() && style.bevels.empty() && style.satins.empty());
}

// Padded to a multiple of four bytes, as Photoshop pads its own effects
// blocks; readers ignore what follows the descriptor.
UnknownPsdBlock regenerated_block(LayerStyle const& style)
{
    Bytes payload = photoshop_lfx2_layer_style_payload(style);
    payload.resize((payload.size() + 3) / 4 * 4, 0);
    return UnknownPsdBlock{"lfx2", std::move(payload), false, -1};
}

} // namespace

GlobalLight global_light_from_image_resources(ByteSpan section)
{
    GlobalLight light;
    auto number = [&](std::uint16_t id, float fallback) {
        std::optional<Bytes> const payload = find_image_resource_payload(section, id);
        if (!payload || payload->size() < 4) {
            return fallback;
        }
        BigEndianReader reader(*payload);
        return float(read_i32(reader));
    };
    light.angle = number(1037, 120.0f);
    light.altitude = number(1049, 30.0f);
    return light;
}

bool is_layer_effects_block_key(std::string_view key)
{
    return key == "lfx2" || key == "lmfx" || key == "lfxs" || key == "lrFX" || key == "vmFX";
}

std::optional<LayerStyle> read_layer_style_blocks(std::span<UnknownPsdBlock const> blocks,
    CmykColorConverter const& converter, std::string_view layer_name, std::vector<std::string>* warnings)
{
    LayerStyle style;
    bool found = false;
    bool multi_seen = false;
    std::optional<LayerStyle> legacy;
    for (UnknownPsdBlock const& block : blocks) {
        ByteSpan const payload(block.data);
        if (block.key == "lmfx") {
            found = true;
            if (auto read = read_lfx2_layer_style(payload, converter)) {
                style = std::move(*read);
                multi_seen = true;
            } else {
                warn(warnings, block.key, layer_name);
            }
        } else if (block.key == "lfx2" || block.key == "lfxs") {
            found = true;
            if (multi_seen) {
                continue;
            }
            if (auto read = read_lfx2_layer_style(payload, converter)) {
                merge_missing_layer_style_effects(style, std::move(*read));
            } else {
                warn(warnings, block.key, layer_name);
            }
        } else if (block.key == "lrFX") {
            found = true;
            if (legacy) {
                continue;
            }
            legacy = read_lrfx_layer_style(payload);
            if (!legacy) {
                warn(warnings, block.key, layer_name);
                legacy = LayerStyle{};
            }
        } else if (block.key == "vmFX") {
            found = true;
            // An unreadable own block (a later version's) is kept quietly:
            // the style comes from the standard blocks beside it.
            if (auto own = parse_velmor_layer_style(payload)) {
                style = std::move(*own);
                multi_seen = true; // it stands for the whole style
                legacy.reset();
            }
        }
    }
    if (!found) {
        return std::nullopt;
    }
    if (legacy && !multi_seen) {
        merge_missing_layer_style_effects(style, std::move(*legacy));
    }
    return style;
}

std::optional<LayerStyle> layer_style_from_psd_blocks(std::span<UnknownPsdBlock const> blocks,
    CmykColorConverter const& converter, GlobalLight light, std::string_view layer_name,
    std::vector<std::string>* warnings)
{
    std::optional<LayerStyle> style = read_layer_style_blocks(blocks, converter, layer_name, warnings);
    if (style) {
        resolve_global_light(*style, light.angle, light.altitude);
    }
    return style;
}

std::vector<UnknownPsdBlock> psd_blocks_with_layer_style(std::span<UnknownPsdBlock const> kept,
    LayerStyle const& style, GlobalLight light)
{
    // The layer mask switch comes from another block and is not effects data.
    LayerStyle compared = style;
    compared.mask_hides_effects = false;
    auto const gives_the_style = [&](std::span<UnknownPsdBlock const> blocks) {
        std::optional<LayerStyle> const as_kept
            = layer_style_from_psd_blocks(blocks, CmykColorConverter{}, light, "", nullptr);
        return as_kept ? *as_kept == compared : !has_effect_records(style) && style.show_effects;
    };
    // Other programs read only the standard blocks: they are kept while they
    // alone give the style, else regenerated. The program's own "vmFX" goes
    // back as read while the style is still the one the blocks give with it;
    // it replaces the whole style on reopening, so a stale one would undo an
    // edit and is dropped.
    std::vector<UnknownPsdBlock> standard;
    std::copy_if(kept.begin(), kept.end(), std::back_inserter(standard),
        [](UnknownPsdBlock const& block) { return block.key != "vmFX"; });
    bool const unchanged = gives_the_style(standard);
    bool const own_current = standard.size() == kept.size() ? unchanged : gives_the_style(kept);
    std::vector<UnknownPsdBlock> blocks;
    blocks.reserve(kept.size() + 1);
    bool placed = false;
    for (UnknownPsdBlock const& block : kept) {
        if (block.key == "vmFX") {
            if (own_current) {
                blocks.push_back(block);
            }
            continue;
        }
        if (unchanged || !is_layer_effects_block_key(block.key)) {
            blocks.push_back(block);
            continue;
        }
        if (!placed) {
            blocks.push_back(regenerated_block(style));
            placed = true;
        }
    }
    if (!unchanged && !placed) {
        blocks.push_back(regenerated_block(style));
    }
    return blocks;
}

} // namespace velmor::psd
