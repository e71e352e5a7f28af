#pragma once

// The image-resources section: parsed for the resources the document model
// holds, rebuilt for writing with every other resource passed through.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/document.h"
#include "formats/psd/header.h"

namespace velmor::psd {

struct ImageResourceBlock {
    BlockKey signature = make_key("8BIM");
    std::uint16_t id = 0;
    std::string name;
    Bytes data;
};

struct ParsedCompositeChannelResources {
    std::vector<std::string> pascal_names;
    std::vector<std::string> unicode_names;
    std::vector<std::uint32_t> identifiers;
    std::vector<Bytes> display_infos;
    // Resource 1067: the ink colour of spot channels, by channel identifier,
    // for the colour models that convert without a profile (RGB, HSB, Lab).
    std::vector<std::pair<std::uint32_t, RgbColor>> alternate_spot_colors;
};

// One channel a writer stores after the colour channels of the composite.
struct CompositeChannelInfo {
    std::string_view name;
    bool is_merged_transparency = false;
    bool is_alpha = true;
    std::optional<std::uint32_t> photoshop_identifier;
    DocumentChannelDisplayInfo display_info;
    ByteSpan raw_display_info;
};

// The whole list, or nothing when any block is malformed.
std::optional<std::vector<ImageResourceBlock>> parse_image_resource_blocks(ByteSpan section);
// Like parse_image_resource_blocks, but a malformed block drops only itself:
// reading resumes at the next signature, and the warning list (may be null)
// says how many were dropped.
std::vector<ImageResourceBlock> parse_image_resource_blocks_lenient(ByteSpan section,
                                                                    std::vector<std::string>* warnings);
void remove_image_resources(std::vector<ImageResourceBlock>& blocks, std::uint16_t id);
// The first block with the id takes the payload in place, later ones go;
// without one a new block is appended.
void set_image_resource(std::vector<ImageResourceBlock>& blocks, std::uint16_t id, Bytes payload);

std::optional<Bytes> find_image_resource_payload(ByteSpan section, std::uint16_t id);
// How many resources of the section the program keeps only to write them back:
// every readable block but resolution, alpha names and identifiers, display
// info, grid and guides, ICC profile, global light and the program's palette.
std::size_t kept_unknown_image_resource_count(ByteSpan section);
ParsedCompositeChannelResources parse_composite_channel_resources(ByteSpan section);
void add_saved_composite_channels(Document& document, std::vector<Bytes> planes, std::uint16_t first_channel,
                                  const Header& header, const ParsedCompositeChannelResources& resources);
std::optional<DocumentPrintSettings> print_settings_from_resolution_resource(ByteSpan payload);
std::optional<std::pair<GridSettings, std::vector<Guide>>> grid_guides_from_resource(ByteSpan payload);
void apply_velmor_palette_resource(Document& document, ByteSpan payload);
// The section body (without its u32 length). `picture_as_read` says that the
// merged picture stored is the one the document's file was read with: the
// kept version information then keeps what it said of that picture.
Bytes image_resources_for_document(const Document& document, std::span<const CompositeChannelInfo> channels,
                                   bool picture_as_read = false);

} // namespace velmor::psd
