/*
 * Turns the image resource section of a PSD file into a list of blocks and back, and moves
 * resolution, grid, guides, saved channels and palette between those blocks and a Document. Blocks
 * are read by read_block; parse_composite_channel_resources gathers the per-channel lists, which
 * add_saved_composite_channels then matches to planes by position. Saving starts from the raw
 * section kept in the document's metadata: image_resources_for_document replaces or removes the
 * blocks it manages and carries the others along in their order. Reader and writer of a resource
 * must change together, since a saved file comes back through both.
 */
#include "formats/psd/image_resources.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "formats/psd/layer_styles/descriptor_color.h"
#include "formats/psd/primitives/unicode_text.h"

namespace velmor::psd {

namespace {

// These ids are stored in files, so the values cannot be renumbered. Two pairs describe the same
// channels twice: 1006 and 1045 hold names, 1007 and 1077 display records. Both halves of a pair
// are written together, and on reading the higher id is preferred.
constexpr std::uint16_t resolution_id = 1005;
constexpr std::uint16_t pascal_names_id = 1006;
constexpr std::uint16_t display_info_old_id = 1007;
constexpr std::uint16_t grid_guides_id = 1032;
constexpr std::uint16_t icc_profile_id = 1039;
constexpr std::uint16_t unicode_names_id = 1045;
constexpr std::uint16_t alpha_identifiers_id = 1053;
constexpr std::uint16_t alternate_spot_colors_id = 1067;
constexpr std::uint16_t version_info_id = 1057;
constexpr std::uint16_t display_info_id = 1077;
// The payload under this id opens with its own four-byte mark, which apply_velmor_palette_resource
// checks before it uses anything else in it.
constexpr std::uint16_t palette_id = 4210;

// Leaves the reader just past the block, padding included, so that both parsers can call it in a
// loop. A malformed block ends in std::runtime_error, which they catch.
ImageResourceBlock read_block(BigEndianReader& reader)
{
    // The smallest block is 12 bytes: signature 4, id 2, an empty name with its padding 2, size 4.
    // A shorter tail is refused before any field is read.
    if (reader.remaining() < 12) {
        throw std::runtime_error("Unexpected end of PSD data");
    }
    ImageResourceBlock block;
    block.signature = read_signature(reader);
    if (block.signature != make_key("8BIM") && block.signature != make_key("8B64")) {
        throw std::runtime_error("Invalid PSD image resource signature");
    }
    block.id = reader.read_u16();
    block.name = read_pascal_string(reader, 2);
    const std::uint32_t size = reader.read_u32();
    block.data = reader.read_bytes(size);
    // The size field leaves out the padding: 3 bytes of data store a size of 3 but take up 4.
    // Without this step the next signature would be read one byte early.
    if (size % 2 != 0) {
        reader.skip(1);
    }
    return block;
}

// A colour stored as a colour-space number and four 16-bit components, for
// the spaces that need no profile; CMYK and the rest give nothing.
std::optional<RgbColor> color_from_space_components(std::uint16_t space, std::uint16_t const (&c)[4])
{
    switch (space) {
    case 0:
        // 65535 / 257 is 255 and 32896 / 257 is 128, so the 16-bit range lands exactly on 8 bits.
        // display_info_record multiplies by the same 257, and an 8-bit colour survives a save and
        // a reload.
        return RgbColor{static_cast<std::uint8_t>(std::lround(c[0] / 257.0)),
                        static_cast<std::uint8_t>(std::lround(c[1] / 257.0)),
                        static_cast<std::uint8_t>(std::lround(c[2] / 257.0))};
    case 1: // HSB: hue and the percentages scaled to 0..65535
        // Hue divides by 65536 because a full turn is the same as zero: 32768 gives 180 degrees.
        // The percentages divide by 65535 so that the highest stored value reaches exactly 100.
        return rgb_from_hsb(c[0] * 360.0 / 65536.0, c[1] * 100.0 / 65535.0, c[2] * 100.0 / 65535.0);
    case 7: // Lab: lightness 0..10000, a and b signed hundredths
        // The cast brings back the sign lost in the unsigned read: a stored 65036 is -500, which
        // gives -5.0.
        return rgb_from_lab(c[0] / 100.0, std::int16_t(c[1]) / 100.0, std::int16_t(c[2]) / 100.0);
    default:
        return std::nullopt;
    }
}

// Resource 1067: u16 version, u16 count, then per channel its u32
// identifier and a colour (u16 space, four u16 components).
std::vector<std::pair<std::uint32_t, RgbColor>> parse_alternate_spot_colors(ByteSpan payload)
{
    std::vector<std::pair<std::uint32_t, RgbColor>> colors;
    BigEndianReader reader(payload);
    if (reader.remaining() < 4 || reader.read_u16() != 1) {
        return colors;
    }
    const std::uint16_t count = reader.read_u16();
    // An entry takes 14 bytes (4 + 2 + 4 * 2). When the count promises more than the data holds,
    // the loop stops and keeps the entries already read.
    for (std::uint16_t i = 0; i < count && reader.remaining() >= 14; ++i) {
        const std::uint32_t identifier = reader.read_u32();
        const std::uint16_t space = reader.read_u16();
        std::uint16_t components[4];
        for (std::uint16_t& component : components) {
            component = reader.read_u16();
        }
        // All components have been read by now, so an entry in a space that cannot be converted is
        // left out without shifting the ones after it.
        if (const std::optional<RgbColor> color = color_from_space_components(space, components)) {
            colors.emplace_back(identifier, *color);
        }
    }
    return colors;
}

// The colour of a display-info record, when it is in a colour model that
// converts without a profile.
std::optional<RgbColor> display_record_color(ByteSpan record)
{
    // 13 bytes is the shorter of the two record forms: space 2, components 8, opacity 2, kind 1.
    // The old form only adds a byte at the end, so both decode alike.
    if (record.size() < 13) {
        return std::nullopt;
    }
    BigEndianReader reader(record);
    const std::uint16_t space = reader.read_u16();
    std::uint16_t components[4];
    for (std::uint16_t& component : components) {
        component = reader.read_u16();
    }
    return color_from_space_components(space, components);
}

// A record that is too short gives the default info. A colour that cannot be converted becomes
// red, which add_saved_composite_channels may replace for a spot channel with its alternate
// colour.
DocumentChannelDisplayInfo decode_display_info(ByteSpan record)
{
    DocumentChannelDisplayInfo info;
    if (record.size() < 13) {
        return info;
    }
    info.color = display_record_color(record).value_or(RgbColor{255, 0, 0});
    // The opacity sits at byte 10, after the space (2) and the components (8), high byte first. It
    // is a percentage: 50 becomes 0.5, and anything above 100 is held at 1.0.
    const std::uint16_t opacity = static_cast<std::uint16_t>((record[10] << 8) | record[11]);
    const std::uint8_t kind = record[12];
    info.opacity = std::min(1.0f, opacity / 100.0f);
    // Stored kind 0 becomes mode 1, kind 2 stays 2 and the rest become 0. display_info_record
    // applies the reverse, so the two mappings have to be changed together.
    info.mode = kind == 0 ? 1 : kind == 2 ? 2 : 0;
    return info;
}

// Raw bytes from the file win over the decoded fields, because they may hold a colour, such as
// CMYK, that display_info cannot express. A record is built from the fields only when fewer than
// 13 raw bytes exist, so a change to display_info reaches the file only if the raw bytes are
// cleared or changed as well.
Bytes display_info_record(const CompositeChannelInfo& channel, bool old_form)
{
    const ByteSpan raw = channel.raw_display_info;
    if (old_form && raw.size() == 14) {
        return Bytes(raw.begin(), raw.end());
    }
    Bytes record;
    // Both forms share their first 13 bytes. A 14-byte record is cut for the new form, and a
    // 13-byte one gets a zero appended below for the old form, which keeps the fixed record
    // lengths the parser counts on.
    if (raw.size() >= 13) {
        record.assign(raw.begin(), raw.begin() + 13);
    } else {
        BigEndianWriter writer;
        // Space 0 is RGB and uses three components; the fourth is written as zero to keep opacity
        // and kind at their places.
        writer.write_u16(0);
        writer.write_u16(static_cast<std::uint16_t>(channel.display_info.color.r * 257));
        writer.write_u16(static_cast<std::uint16_t>(channel.display_info.color.g * 257));
        writer.write_u16(static_cast<std::uint16_t>(channel.display_info.color.b * 257));
        writer.write_u16(0);
        const float opacity = std::clamp(channel.display_info.opacity, 0.0f, 1.0f);
        writer.write_u16(static_cast<std::uint16_t>(std::lround(opacity * 100.0f)));
        const int mode = channel.display_info.mode;
        writer.write_u8(mode == 2 ? 2 : mode == 1 ? 0 : 1);
        record = std::move(writer.bytes());
    }
    if (old_form) {
        record.push_back(0);
    }
    return record;
}

Bytes alpha_identifiers_payload(std::span<const CompositeChannelInfo> channels)
{
    // One 4-byte identifier per listed channel, in the order of the names,
    // and nothing else: a count in front would be read by other programs as
    // the first identifier. Spot channels keep theirs (the alternate spot
    // colours of resource 1067 name their channel by identifier) and the
    // merged transparency takes 0, as the files of other programs list it, so
    // every identifier stays on its own channel.
    std::vector<std::uint32_t> taken;
    // Identifiers in use are collected before any new one is given out, so a new channel cannot
    // take the identifier of a channel later in the list. For channels with none, 1 and none, the
    // result is 2, 1, 3.
    for (const auto& channel : channels) {
        if (!channel.is_merged_transparency && channel.photoshop_identifier) {
            taken.push_back(*channel.photoshop_identifier);
        }
    }
    BigEndianWriter writer;
    // Kept in 64 bits so that stepping past 0xFFFFFFFF gives a larger number, which the check
    // below catches, instead of wrapping round to 0, the value of the merged transparency.
    std::uint64_t candidate = 1;
    for (const auto& channel : channels) {
        if (channel.is_merged_transparency) {
            writer.write_u32(0);
            continue;
        }
        if (channel.photoshop_identifier) {
            writer.write_u32(*channel.photoshop_identifier);
            continue;
        }
        while (std::find(taken.begin(), taken.end(), candidate) != taken.end()) {
            ++candidate;
        }
        if (candidate > 0xFFFFFFFFull) {
            throw std::runtime_error("PSD alpha channel identifiers are exhausted");
        }
        taken.push_back(static_cast<std::uint32_t>(candidate));
        writer.write_u32(static_cast<std::uint32_t>(candidate));
        ++candidate;
    }
    return std::move(writer.bytes());
}

// What the file said of its merged transparency, while its channel lists
// still line up with the channels written now: the same count, and the
// same names after the transparency's. A file may name the transparency in
// its own language, and an unchanged document keeps that name.
struct KeptTransparencyEntry {
    std::optional<std::string> unicode_name;
    std::optional<std::string> pascal_name; // the bytes as stored
    std::optional<Bytes> display_info;
};

// Unicode names are compared when their count fits, Pascal names otherwise. Each field is then
// filled only if its own list has the right length, so one may be set while another stays empty.
// The caller has to test them one by one.
KeptTransparencyEntry kept_transparency_entry(const Document& document,
                                              std::span<const CompositeChannelInfo> channels)
{
    KeptTransparencyEntry entry;
    if (channels.empty() || !channels[0].is_merged_transparency) {
        return entry;
    }
    const ParsedCompositeChannelResources kept = parse_composite_channel_resources(document.metadata().raw_image_resources);
    const std::vector<std::string>& names = kept.unicode_names.size() == channels.size() ? kept.unicode_names
                                                                                         : kept.pascal_names;
    if (names.size() != channels.size()) {
        return entry;
    }
    // Starts at 1 because the name at 0 is the one being recovered and may differ. If the file
    // listed "Transparenz" and "Mask" and the second channel is still "Mask", the first name is
    // kept; once that channel is renamed, nothing is.
    for (std::size_t i = 1; i < channels.size(); ++i) {
        if (names[i] != channels[i].name) {
            return entry;
        }
    }
    if (kept.unicode_names.size() == channels.size()) {
        entry.unicode_name = kept.unicode_names[0];
    }
    if (kept.pascal_names.size() == channels.size()) {
        entry.pascal_name = kept.pascal_names[0];
    }
    if (kept.display_infos.size() == channels.size()) {
        entry.display_info = kept.display_infos[0];
    }
    return entry;
}

// Flag bit 0: palette editing; bit 1: the byte after the threshold is the
// transparent entry's index (older files leave both it and the bit clear).
Bytes palette_payload(const std::vector<RgbColor>& colors, bool editing, std::uint8_t threshold,
                      std::int32_t transparent_index)
{
    // An index outside the colours, such as the -1 for no transparent entry, is written as a clear
    // flag and a zero byte. The flag is what tells that zero from a real index 0.
    bool const transparent = transparent_index >= 0 && std::size_t(transparent_index) < colors.size();
    BigEndianWriter writer;
    write_signature(writer, make_key("VlmP"));
    writer.write_u16(1);
    writer.write_u16(static_cast<std::uint16_t>((editing ? 1 : 0) | (transparent ? 2 : 0)));
    writer.write_u8(threshold);
    writer.write_u8(transparent ? static_cast<std::uint8_t>(transparent_index) : 0);
    // The count ends a 12-byte head (4 + 2 + 2 + 1 + 1 + 2), the least that
    // apply_velmor_palette_resource accepts. Callers pass at most 256 colours, which is also its
    // upper limit.
    writer.write_u16(static_cast<std::uint16_t>(colors.size()));
    for (const RgbColor& color : colors) {
        writer.write_u8(color.r);
        writer.write_u8(color.g);
        writer.write_u8(color.b);
    }
    return std::move(writer.bytes());
}

// Gives 16.16 fixed point: 300 becomes 19660800. The negated comparison is also true for NaN, so
// zero, negative, NaN and infinite values all become 300 before the clamp. The upper bound of 9999
// keeps the product well inside 32 bits.
std::uint32_t fixed_resolution(double value)
{
    if (!(value > 0.0) || !std::isfinite(value)) {
        value = 300.0;
    }
    value = std::clamp(value, 1.0, 9999.0);
    return static_cast<std::uint32_t>(std::llround(value * 65536.0));
}

} // namespace

// All or nothing: one bad block makes the whole result nullopt, while an empty section gives an
// empty list. The lenient variant below is for callers that want the good blocks of a damaged
// section.
std::optional<std::vector<ImageResourceBlock>> parse_image_resource_blocks(ByteSpan section)
{
    std::vector<ImageResourceBlock> blocks;
    BigEndianReader reader(section);
    try {
        while (reader.remaining() > 0) {
            blocks.push_back(read_block(reader));
        }
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    return blocks;
}

// Each failed read counts as one damaged resource, and stray bytes after the last block count too.
// The warnings pointer may be null when the caller has no use for the message.
std::vector<ImageResourceBlock> parse_image_resource_blocks_lenient(ByteSpan section,
                                                                    std::vector<std::string>* warnings)
{
    std::vector<ImageResourceBlock> blocks;
    std::size_t start = 0;
    std::size_t damaged = 0;
    while (start < section.size()) {
        // Each block gets a new reader over the rest of the section, so position() is the length
        // of the block just read and can be added to start.
        BigEndianReader reader(section.subspan(start));
        try {
            blocks.push_back(read_block(reader));
            start += reader.position();
            continue;
        } catch (const std::runtime_error&) {
            ++damaged;
        }
        // Resume at the next signature, so one damaged resource drops only itself.
        std::size_t next = start + 1;
        // The search begins one byte further on, because the failed block may itself open with a
        // good signature and would otherwise be found again without end. When fewer than four
        // bytes are left no signature fits, and start moves to the end of the section, which ends
        // the outer loop.
        while (next + 4 <= section.size() && !(section[next] == '8' && section[next + 1] == 'B' &&
                                               ((section[next + 2] == 'I' && section[next + 3] == 'M') ||
                                                (section[next + 2] == '6' && section[next + 3] == '4')))) {
            ++next;
        }
        start = next + 4 <= section.size() ? next : section.size();
    }
    if (damaged != 0 && warnings) {
        warnings->push_back("Ignored " + std::to_string(damaged) + " damaged image resource" +
                            (damaged == 1 ? "" : "s") + "; the other resources were kept.");
    }
    return blocks;
}

void remove_image_resources(std::vector<ImageResourceBlock>& blocks, std::uint16_t id)
{
    std::erase_if(blocks, [id](const ImageResourceBlock& block) { return block.id == id; });
}

// Replaces the payload in place, so the block keeps its position in the section; an id not yet
// present goes to the end. Afterwards exactly one block carries this id, with an empty name and
// the 8BIM signature.
void set_image_resource(std::vector<ImageResourceBlock>& blocks, std::uint16_t id, Bytes payload)
{
    auto first = std::find_if(blocks.begin(), blocks.end(), [id](const auto& block) { return block.id == id; });
    if (first == blocks.end()) {
        blocks.push_back(ImageResourceBlock{make_key("8BIM"), id, {}, std::move(payload)});
        return;
    }
    first->signature = make_key("8BIM");
    first->name.clear();
    first->data = std::move(payload);
    const std::size_t keep = static_cast<std::size_t>(first - blocks.begin());
    // Later duplicates are erased from the back, so an erase does not shift an index still to be
    // visited. With keep at 0 and three blocks, i takes the values 2 and 1 and the kept block is
    // not touched.
    for (std::size_t i = blocks.size(); i-- > keep + 1;) {
        if (blocks[i].id == id) {
            blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// The first block with the id wins. A resource that is present but empty gives an empty payload,
// not nullopt, so callers can tell the two apart.
std::optional<Bytes> find_image_resource_payload(ByteSpan section, std::uint16_t id)
{
    // One damaged resource must not hide the good ones before it.
    for (auto& block : parse_image_resource_blocks_lenient(section, nullptr)) {
        if (block.id == id) {
            return std::move(block.data);
        }
    }
    return std::nullopt;
}

// Counts blocks, not ids, so an unlisted id that occurs twice adds two. Blocks too damaged to
// parse are not included.
std::size_t kept_unknown_image_resource_count(ByteSpan section)
{
    constexpr std::uint16_t global_light_angle_id = 1037;
    constexpr std::uint16_t global_light_altitude_id = 1049;
    constexpr std::uint16_t read_ids[] = {resolution_id, pascal_names_id, display_info_old_id, grid_guides_id,
        global_light_angle_id, icc_profile_id, unicode_names_id, global_light_altitude_id, alpha_identifiers_id,
        display_info_id, palette_id};
    const std::vector<ImageResourceBlock> blocks = parse_image_resource_blocks_lenient(section, nullptr);
    return static_cast<std::size_t>(std::count_if(blocks.begin(), blocks.end(), [&](const ImageResourceBlock& block) {
        return std::find(std::begin(read_ids), std::end(read_ids), block.id) == std::end(read_ids);
    }));
}

ParsedCompositeChannelResources parse_composite_channel_resources(ByteSpan section)
{
    ParsedCompositeChannelResources parsed;
    const std::vector<ImageResourceBlock> blocks = parse_image_resource_blocks_lenient(section, nullptr);
    // These point into blocks, which is const and outlives their use. The display records are
    // decoded after the loop because choosing between the two forms needs both, in whatever order
    // the file has them.
    const Bytes* old_display = nullptr;
    const Bytes* display = nullptr;
    for (const ImageResourceBlock& block : blocks) {
        BigEndianReader reader(block.data);
        // The emptiness test makes the first block that yields something win when an id is
        // repeated. The names are length bytes and text with no padding between them, and a length
        // that runs past the end stops the list but keeps the names before it.
        if (block.id == pascal_names_id && parsed.pascal_names.empty()) {
            while (reader.remaining() > 0) {
                const std::size_t n = reader.read_u8();
                if (n > reader.remaining()) {
                    break;
                }
                const ByteSpan text = reader.read_span(n);
                parsed.pascal_names.emplace_back(text.begin(), text.end());
            }
        } else if (block.id == unicode_names_id && parsed.unicode_names.empty()) {
            while (reader.remaining() >= 4) {
                const std::uint32_t count = reader.read_u32();
                // The remaining bytes are halved instead of the count being doubled, since a
                // 32-bit count of 0x80000000 would double to 0 and pass the test.
                if (count > reader.remaining() / 2) {
                    break;
                }
                parsed.unicode_names.push_back(read_utf16_units(reader, count));
            }
        } else if (block.id == alpha_identifiers_id && parsed.identifiers.empty()) {
            while (reader.remaining() >= 4) {
                parsed.identifiers.push_back(reader.read_u32());
            }
        } else if (block.id == alternate_spot_colors_id && parsed.alternate_spot_colors.empty()) {
            parsed.alternate_spot_colors = parse_alternate_spot_colors(block.data);
        } else if (block.id == display_info_old_id && !old_display) {
            old_display = &block.data;
        } else if (block.id == display_info_id && !display) {
            display = &block.data;
        }
    }
    // The new form is a four-byte version followed by 13-byte records, so 30 bytes hold two. A
    // size that does not fit this pattern rejects the whole block, as the borders between records
    // would be unknown.
    if (display && display->size() >= 4 && (display->size() - 4) % 13 == 0) {
        BigEndianReader reader(*display);
        if (reader.read_u32() == 1) {
            while (reader.remaining() > 0) {
                parsed.display_infos.push_back(reader.read_bytes(13));
            }
        }
    }
    // The old form has no version, just 14-byte records, and is used only when the new form gave
    // none. The length of 14 later tells display_info_record that the bytes can go back whole into
    // the old form.
    if (parsed.display_infos.empty() && old_display && old_display->size() % 14 == 0) {
        BigEndianReader reader(*old_display);
        while (reader.remaining() > 0) {
            parsed.display_infos.push_back(reader.read_bytes(14));
        }
    }
    return parsed;
}

// Adds one document channel per plane, in file order. first_channel is the file's index of
// planes[0]; it may lie beyond the colour channels, for example when the merged transparency sits
// between them. Throws if the planes do not fill the range from there to the header's channel
// count, or if one has the wrong size; channels added before such a plane stay in the document.
void add_saved_composite_channels(Document& document, std::vector<Bytes> planes, std::uint16_t first_channel,
                                  const Header& header, const ParsedCompositeChannelResources& resources)
{
    const int colors = composite_color_channel_count(header.color_mode);
    if (first_channel < colors || first_channel > header.channels) {
        throw std::runtime_error("Invalid PSD saved channel layout");
    }
    if (planes.size() != static_cast<std::size_t>(header.channels - first_channel)) {
        throw std::runtime_error("PSD saved channel count does not match the composite data");
    }
    // The number of channels between the colours and the first saved one. An RGB file with 5
    // channels and first_channel 4 skips 4 - 3 = 1 and has 5 - 4 = 1 plane.
    const std::size_t skipped = static_cast<std::size_t>(first_channel - colors);
    const std::size_t size = static_cast<std::size_t>(document.width()) * document.height();
    // A list may or may not cover the skipped channels. With one skipped and two planes, a list of
    // three is read from entry 1 and a list of two from entry 0. For other lengths the result can
    // lie past the end, so the name and display lookups below compare it with the list size.
    auto index_into = [&](std::size_t list_size, std::size_t i) {
        return skipped == 0 || list_size == planes.size() ? i : skipped + i;
    };
    // Files list one identifier per saved channel, spot channels included,
    // with the merged transparency first when they list it as well; a shorter
    // list is taken to name the alpha channels only, in order.
    const bool identifier_per_channel = resources.identifiers.size() == planes.size() ||
                                        (skipped != 0 && resources.identifiers.size() == planes.size() + skipped);
    std::size_t next_identifier = 0;
    for (std::size_t i = 0; i < planes.size(); ++i) {
        if (planes[i].size() != size) {
            throw std::runtime_error("PSD saved channel dimensions do not match the document");
        }
        std::string name;
        const std::size_t u = index_into(resources.unicode_names.size(), i);
        const std::size_t p = index_into(resources.pascal_names.size(), i);
        if (u < resources.unicode_names.size() && !resources.unicode_names[u].empty()) {
            name = resources.unicode_names[u];
        } else if (p < resources.pascal_names.size() && !resources.pascal_names[p].empty()) {
            name = resources.pascal_names[p];
        } else {
            // The number is the position among all saved channels, so an unnamed channel after a
            // named one is "Alpha 2", not "Alpha 1".
            name = "Alpha " + std::to_string(i + 1);
        }
        const std::size_t d = index_into(resources.display_infos.size(), i);
        const Bytes* raw_display = d < resources.display_infos.size() ? &resources.display_infos[d] : nullptr;
        DocumentChannelDisplayInfo info = raw_display ? decode_display_info(*raw_display)
                                                      : DocumentChannelDisplayInfo{};
        PixelBuffer pixels(document.width(), document.height(), PixelFormat::gray8());
        std::copy(planes[i].begin(), planes[i].end(), pixels.data().begin());
        // Each plane is released as soon as it is copied, so a large file does not keep two copies
        // of all its saved channels in memory.
        planes[i].clear();
        planes[i].shrink_to_fit();
        const bool spot = info.mode == 2;
        DocumentChannel channel(document.allocate_channel_id(), name,
                                spot ? DocumentChannelKind::spot : DocumentChannelKind::alpha, std::move(pixels));
        // This has to come before the search for an alternate colour, which goes by the identifier
        // set here. In the short-list case only alpha channels use up entries: alpha, spot, alpha
        // with two identifiers gives them to the first and the third.
        if (identifier_per_channel) {
            channel.set_photoshop_identifier(resources.identifiers[index_into(resources.identifiers.size(), i)]);
        } else if (!spot && next_identifier < resources.identifiers.size()) {
            channel.set_photoshop_identifier(resources.identifiers[next_identifier++]);
        }
        if (spot && !(raw_display && display_record_color(*raw_display)) && channel.photoshop_identifier()) {
            // The display record may hold no usable colour (CMYK, or bytes
            // that are no colour at all); the ink's own colour is then the
            // alternate spot colour.
            const auto alternate = std::find_if(resources.alternate_spot_colors.begin(),
                resources.alternate_spot_colors.end(),
                [&](const auto& entry) { return entry.first == *channel.photoshop_identifier(); });
            if (alternate != resources.alternate_spot_colors.end()) {
                info.color = alternate->second;
            }
        }
        channel.set_display_info(info);
        // The raw record is kept beside the decoded info, so that display_info_record can write
        // back what the decoding lost.
        if (raw_display) {
            channel.set_raw_photoshop_display_info(*raw_display);
        }
        document.add_channel(std::move(channel));
    }
}

// The 16 bytes are two groups of a 16.16 resolution and two units, horizontal first. A stored
// 4718592 reads as 72.0. Zero becomes 300, the same fallback that fixed_resolution uses on saving.
std::optional<DocumentPrintSettings> print_settings_from_resolution_resource(ByteSpan payload)
{
    if (payload.size() < 16) {
        return std::nullopt;
    }
    BigEndianReader reader(payload);
    DocumentPrintSettings settings;
    const std::uint32_t horizontal = reader.read_u32();
    settings.horizontal_resolution_unit = reader.read_u16();
    settings.width_unit = reader.read_u16();
    const std::uint32_t vertical = reader.read_u32();
    settings.vertical_resolution_unit = reader.read_u16();
    settings.height_unit = reader.read_u16();
    settings.horizontal_resolution = horizontal == 0 ? 300.0 : horizontal / 65536.0;
    settings.vertical_resolution = vertical == 0 ? 300.0 : vertical / 65536.0;
    return settings;
}

std::optional<std::pair<GridSettings, std::vector<Guide>>> grid_guides_from_resource(ByteSpan payload)
{
    // 16 bytes hold the version, two cycles and the guide count, which is a complete resource
    // without guides.
    if (payload.size() <= 15) {
        return std::nullopt;
    }
    try {
        BigEndianReader reader(payload);
        if (reader.read_u32() != 1) {
            return std::nullopt;
        }
        GridSettings grid;
        grid.horizontal_cycle = read_i32(reader);
        grid.vertical_cycle = read_i32(reader);
        // 576 is also the value image_resources_for_document treats as the default when it decides
        // whether a grid must be written, so the two have to agree.
        if (grid.horizontal_cycle < 1) {
            grid.horizontal_cycle = 576;
        }
        if (grid.vertical_cycle < 1) {
            grid.vertical_cycle = 576;
        }
        const std::uint32_t count = reader.read_u32();
        // A guide takes 5 bytes: with 12 left, a count of 2 passes and 3 is refused. The check
        // stands before reserve, so a damaged count cannot cause a huge allocation.
        if (count > reader.remaining() / 5) {
            return std::nullopt;
        }
        std::vector<Guide> guides;
        guides.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            Guide guide;
            guide.position = std::max(0, read_i32(reader));
            guide.orientation = reader.read_u8() == 1 ? GuideOrientation::horizontal : GuideOrientation::vertical;
            guides.push_back(guide);
        }
        return std::make_pair(grid, std::move(guides));
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

// A payload with another mark, another version or an impossible colour count is ignored without an
// error. All these checks come before the first assignment, so the document is either fully
// updated or left as it was.
void apply_velmor_palette_resource(Document& document, ByteSpan payload)
{
    if (payload.size() < 12 || payload[0] != 'V' || payload[1] != 'l' || payload[2] != 'm' || payload[3] != 'P') {
        return;
    }
    BigEndianReader reader(payload);
    reader.skip(4);
    if (reader.read_u16() != 1) {
        return;
    }
    const std::uint16_t flags = reader.read_u16();
    const bool editing = (flags & 1) != 0;
    const std::uint8_t threshold = reader.read_u8();
    const std::uint8_t transparent_index = reader.read_u8();
    const std::uint16_t count = reader.read_u16();
    if (count < 1 || count > 256 || reader.remaining() < 3u * count) {
        return;
    }
    std::vector<RgbColor> colors(count);
    for (RgbColor& color : colors) {
        color.r = reader.read_u8();
        color.g = reader.read_u8();
        color.b = reader.read_u8();
    }
    IndexedPalette palette;
    palette.colors = colors;
    // Picks the smallest of 2, 4 and 8 bits that can hold every index: 4 colours fit in 2 bits, 5
    // need 4 and 17 need 8.
    palette.bits_per_index = count <= 4 ? 2 : count <= 16 ? 4 : 8;
    if ((flags & 2) != 0 && transparent_index < count) {
        palette.transparent_index = transparent_index;
    }
    document.indexed_palette() = palette;
    if (editing) {
        PaletteEditing state;
        state.colors = std::move(colors);
        // A stored threshold of 0 is read as 128, the value the writer puts down when there is no
        // editing state.
        state.alpha_threshold = threshold == 0 ? 128 : threshold;
        state.revision = 0;
        document.palette_editing() = state;
    }
}

// Builds the complete section for a save. Resources this code does not manage come through from
// the kept raw section, while each managed one is set from the document, removed, or left as read
// when the document has nothing to say about it. The channels must be in the order their planes
// are written, because readers match the lists by position.
Bytes image_resources_for_document(const Document& document, std::span<const CompositeChannelInfo> channels,
                                   bool picture_as_read)
{
    std::vector<ImageResourceBlock> blocks =
        parse_image_resource_blocks_lenient(document.metadata().raw_image_resources, nullptr);
    const auto& values = document.metadata().values;
    // Must run before the document's own profile is stored further down, or it would remove that
    // one as well. A document without a recorded mode keeps the profile it was read with.
    if (auto mode = values.find("psd.color_mode"); mode != values.end() && mode->second != "RGB") {
        remove_image_resources(blocks, icc_profile_id);
    }
    // A grid block that was in the file is rewritten even if the grid is back to its defaults and
    // no guides are left; otherwise guides deleted since loading would return from the old block.
    const bool had_grid = std::any_of(blocks.begin(), blocks.end(), [](const auto& b) { return b.id == grid_guides_id; });
    const GridSettings& grid = document.grid_settings();
    const bool write_grid = had_grid || !document.guides().empty() ||
                            (grid.horizontal_cycle >= 1 && grid.horizontal_cycle != 576) ||
                            (grid.vertical_cycle >= 1 && grid.vertical_cycle != 576);

    const DocumentPrintSettings& print = document.print_settings();
    BigEndianWriter resolution;
    resolution.write_u32(fixed_resolution(print.horizontal_resolution));
    resolution.write_u16(print.horizontal_resolution_unit);
    resolution.write_u16(print.width_unit);
    resolution.write_u32(fixed_resolution(print.vertical_resolution));
    resolution.write_u16(print.vertical_resolution_unit);
    resolution.write_u16(print.height_unit);
    set_image_resource(blocks, resolution_id, std::move(resolution.bytes()));

    if (write_grid) {
        BigEndianWriter writer;
        writer.write_u32(1);
        writer.write_u32(static_cast<std::uint32_t>(grid.horizontal_cycle < 1 ? 576 : grid.horizontal_cycle));
        writer.write_u32(static_cast<std::uint32_t>(grid.vertical_cycle < 1 ? 576 : grid.vertical_cycle));
        writer.write_u32(checked_u32(document.guides().size(), "guide count"));
        for (const Guide& guide : document.guides()) {
            writer.write_u32(static_cast<std::uint32_t>(std::max(0, guide.position)));
            writer.write_u8(guide.orientation == GuideOrientation::horizontal ? 1 : 0);
        }
        set_image_resource(blocks, grid_guides_id, std::move(writer.bytes()));
    }

    // An empty profile changes nothing here, so a kept profile block that passed the mode test
    // above stays as it was read.
    if (!document.color_state().icc_profile.empty()) {
        set_image_resource(blocks, icc_profile_id, document.color_state().icc_profile);
    }

    if (!channels.empty()) {
        const KeptTransparencyEntry kept = kept_transparency_entry(document, channels);
        BigEndianWriter pascal;
        BigEndianWriter unicode;
        BigEndianWriter old_display;
        BigEndianWriter display;
        display.write_u32(1);
        // One pass fills all four lists, so that entry n in each belongs to the same channel. The
        // loop works on a copy of the channel, and the kept transparency name and record replace
        // only what is written, not the caller's data.
        for (std::size_t index = 0; index < channels.size(); ++index) {
            CompositeChannelInfo channel = channels[index];
            const bool transparency = index == 0 && channel.is_merged_transparency;
            if (transparency && kept.unicode_name) {
                channel.name = *kept.unicode_name;
            }
            if (transparency && kept.display_info) {
                channel.raw_display_info = *kept.display_info;
            }
            const std::vector<std::uint16_t> units = utf8_to_utf16(channel.name);
            std::string ascii;
            for (std::size_t i = 0; i < units.size() && ascii.size() < 255; ++i) {
                const std::uint16_t unit = units[i];
                // 0x36 and 0x37 are the top six bits of a high and a low surrogate. A pair is one
                // character and becomes one question mark, not two. The loop stops at 255 because
                // the length of a Pascal string is a single byte.
                if ((unit >> 10) == 0x36 && i + 1 < units.size() && (units[i + 1] >> 10) == 0x37) {
                    ++i;
                }
                ascii.push_back(unit < 128 ? static_cast<char>(unit) : '?');
            }
            write_pascal_string(pascal, transparency && kept.pascal_name ? *kept.pascal_name : ascii, 0);
            // The count includes the terminating zero written after the units, so "Mask" is stored
            // with 5.
            unicode.write_u32(checked_u32(units.size() + 1, "Unicode alpha channel name length"));
            for (std::uint16_t unit : units) {
                unicode.write_u16(unit);
            }
            unicode.write_u16(0);
            old_display.write_bytes(display_info_record(channel, true));
            display.write_bytes(display_info_record(channel, false));
        }
        set_image_resource(blocks, pascal_names_id, std::move(pascal.bytes()));
        set_image_resource(blocks, unicode_names_id, std::move(unicode.bytes()));
        set_image_resource(blocks, alpha_identifiers_id, alpha_identifiers_payload(channels));
        set_image_resource(blocks, display_info_old_id, std::move(old_display.bytes()));
        set_image_resource(blocks, display_info_id, std::move(display.bytes()));
    } else {
        // Without saved channels the old lists have to go, or a reader would find names and
        // records for channels the file no longer has.
        for (std::uint16_t id : {pascal_names_id, unicode_names_id, alpha_identifiers_id, display_info_old_id,
                                 display_info_id}) {
            remove_image_resources(blocks, id);
        }
    }

    // The version information says whether the file holds a real merged
    // picture; ours always does, so a file read without one must not keep
    // telling readers to ignore the picture written now. The file's own
    // picture written back stays what the file said it was.
    for (ImageResourceBlock& block : blocks) {
        // Byte 4 is the merged-picture flag, right behind the resource's four-byte version; a
        // shorter payload has no flag to set and is left alone.
        if (!picture_as_read && block.id == version_info_id && block.data.size() >= 5) {
            block.data[4] = 1;
        }
    }

    const auto& editing = document.palette_editing();
    const auto& indexed = document.indexed_palette();
    // The transparent index comes from the indexed palette even when the editing colours are the
    // ones written; palette_payload leaves it out if it does not fit them.
    const std::int32_t transparent_index = indexed ? indexed->transparent_index : -1;
    // Editing colours take precedence over the indexed palette. A list that is empty or longer
    // than 256 is not written, and if neither list qualifies the old block is removed, so that a
    // stale palette is not loaded next time.
    if (editing && !editing->colors.empty() && editing->colors.size() <= 256) {
        set_image_resource(blocks, palette_id,
                           palette_payload(editing->colors, true, editing->alpha_threshold, transparent_index));
    } else if (indexed && !indexed->colors.empty() && indexed->colors.size() <= 256) {
        set_image_resource(blocks, palette_id,
                           palette_payload(indexed->colors, editing.has_value(),
                                           editing ? editing->alpha_threshold : std::uint8_t(128),
                                           transparent_index));
    } else {
        remove_image_resources(blocks, palette_id);
    }

    BigEndianWriter writer;
    // Mirrors read_block field by field. The size is written before padding, and the zero after an
    // odd payload keeps the next block on an even offset.
    for (const ImageResourceBlock& block : blocks) {
        write_signature(writer, block.signature);
        writer.write_u16(block.id);
        write_pascal_string(writer, block.name, 2);
        writer.write_u32(checked_u32(block.data.size(), "image resource payload"));
        writer.write_bytes(block.data);
        if (block.data.size() % 2 != 0) {
            writer.write_u8(0);
        }
    }
    return std::move(writer.bytes());
}

} // namespace velmor::psd
