/*
 * Encodes a Document as PSD or PSB bytes, either with layer records or as a flat picture. Both
 * forms write header, image resources, layer section and merged picture in that order into one
 * growing buffer. The planes beyond RGB are collected first, because the header's channel count,
 * the channel resources and the image data must all agree on them. Section lengths are unknown
 * until their contents are written, so space is reserved and filled in later.
 */
#include <algorithm>
#include <stdexcept>
#include <thread>

#include "core/model/pattern_store.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/document_io.h"
#include "formats/psd/layers/layer_tree_reader.h"
#include "formats/psd/primitives/file_bytes.h"
#include "formats/psd/header.h"
#include "formats/psd/image_resources.h"
#include "formats/psd/layers/layer_record_writer.h"
#include "formats/psd/pattern_block.h"
#include "formats/psd/smart_objects/smart_object_export.h"

namespace velmor::psd {

namespace {

// The planes stored after red, green and blue. Entry i of infos describes entry i of planes, so
// both must be extended together, with transparency first and saved channels after it.
struct ExtraPlanes {
    // Views, not copies: the document and the merged picture they point into must stay alive and
    // unchanged until the image data is written.
    std::vector<ByteSpan> planes;
    std::vector<CompositeChannelInfo> infos;
};

unsigned thread_count(unsigned requested)
{
    if (requested != 0) {
        return requested;
    }
    // hardware_concurrency may return 0 when the number is not known, hence the minimum of one.
    return std::max(1u, std::thread::hardware_concurrency());
}

void add_saved_channels(const Document& document, ExtraPlanes& extra)
{
    for (const DocumentChannel& channel : document.channels()) {
        const PixelBuffer& pixels = channel.pixels();
        // Each channel is stored as one byte per canvas pixel with no size of its own, so another
        // size or format could not be expressed.
        if (pixels.format() != PixelFormat::gray8() || pixels.width() != document.width() ||
            pixels.height() != document.height()) {
            throw std::runtime_error("PSD saved channels must be full-canvas 8-bit grayscale images");
        }
        extra.planes.push_back(pixels.data());
        CompositeChannelInfo info;
        info.name = channel.name();
        info.is_alpha = channel.kind() == DocumentChannelKind::alpha;
        info.photoshop_identifier = channel.photoshop_identifier();
        info.display_info = channel.display_info();
        info.raw_display_info = channel.raw_photoshop_display_info();
        extra.infos.push_back(info);
    }
    // 53 extra planes and 3 colors make 56. Transparency counts only if it is already in the list,
    // so it has to be added before this call: with it, 52 saved channels pass and 53 throw.
    if (extra.planes.size() > 53) {
        throw std::runtime_error("PSD files support at most 56 total channels, including merged transparency");
    }
}

void write_header_and_resources(BigEndianWriter& writer, const Document& document, const ExtraPlanes& extra, bool psb,
                                bool picture_as_read = false)
{
    Header header;
    header.psb = psb;
    // RGB plus the extra planes: transparency and two saved channels give 6.
    header.channels = static_cast<std::uint16_t>(3 + extra.planes.size());
    header.width = static_cast<std::uint32_t>(document.width());
    header.height = static_cast<std::uint32_t>(document.height());
    write_header(writer, header);
    // A zero length for the color mode data, which RGB files leave empty.
    writer.write_u32(0);
    write_length_prefixed_block(writer, image_resources_for_document(document, extra.infos, picture_as_read));
}

void write_section_length(BigEndianWriter& writer, std::size_t offset, std::uint64_t length, bool psb)
{
    if (psb) {
        writer.patch_u64(offset, length);
    } else {
        writer.patch_u32(offset, checked_u32(length, "section length"));
    }
}

// Returns where the field starts, for write_section_length to fill once the contents are written.
// An offset stays right when the buffer grows and moves, which a pointer would not.
std::size_t reserve_section_length(BigEndianWriter& writer, bool psb)
{
    const std::size_t offset = writer.size();
    writer.write_zeros(psb ? 8 : 4);
    return offset;
}

// Matches by prefix, so "lnk2" and "lnkD" both count, as does any other key that begins this way.
bool is_link_key(const std::string& key)
{
    return key.size() >= 3 && (key.compare(0, 3, "lnk") == 0 || key.compare(0, 3, "Lnk") == 0);
}

void collect_tree_pattern_ids(const std::vector<Layer>& layers, std::vector<std::string>& ids)
{
    for (const Layer& layer : layers) {
        collect_referenced_pattern_ids(layer.layer_style(), ids);
        // Groups are walked to the bottom, so a pattern used by a deeply nested layer is found
        // too. Repeated ids are weeded out in write_global_blocks.
        collect_tree_pattern_ids(layer.children(), ids);
    }
}

void write_global_blocks(BigEndianWriter& writer, const Document& document, bool psb)
{
    std::vector<const UnknownPsdBlock*> entries;
    for (const UnknownPsdBlock& block : document.metadata().global_psd_blocks) {
        entries.push_back(&block);
    }
    // Kept in a named local because entries stores pointers into it until the end of the function.
    const std::vector<UnknownPsdBlock> smart_object_blocks = smart_object_global_blocks(document);
    for (const UnknownPsdBlock& block : smart_object_blocks) {
        entries.push_back(&block);
    }
    // Restores the order in which the reader met the blocks: kept blocks 0 and 2 and a
    // smart-object block 1 come out as 0, 1, 2. Being stable, the sort leaves kept blocks ahead of
    // smart-object blocks with the same index.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const UnknownPsdBlock* a, const UnknownPsdBlock* b) { return a->source_index < b->source_index; });
    std::vector<std::string> kept_ids;
    for (const UnknownPsdBlock* block : entries) {
        const auto key = block_key_from_string(block->key);
        // A block whose key cannot be converted is left out. Its pattern ids are not noted either,
        // so those patterns can still be written below.
        if (!key) {
            continue;
        }
        if (block->key == "Patt" || block->key == "Pat2" || block->key == "Pat3") {
            for (std::string& id : pattern_ids_in_block(block->data)) {
                kept_ids.push_back(std::move(id));
            }
        }
        write_additional_layer_block(writer, *key, block->data, psb, block->long_length);
        // Pads to a multiple of four, as the reader expects: 10 bytes of data get 2 zeros, 12 get
        // none.
        writer.write_zeros((4 - block->data.size() % 4) % 4);
    }
    std::vector<std::string> referenced;
    collect_tree_pattern_ids(document.layers(), referenced);
    std::vector<PatternResource> patterns;
    for (const std::string& id : referenced) {
        // The pattern already travels in a block written above; writing it again would store it
        // twice.
        if (std::find(kept_ids.begin(), kept_ids.end(), id) != kept_ids.end()) {
            continue;
        }
        // An id the store does not know is passed over, so a missing pattern does not stop the
        // save.
        if (const PatternResource* pattern = document.metadata().patterns.find(id)) {
            if (std::none_of(patterns.begin(), patterns.end(), [&](const auto& p) { return p.id == id; })) {
                patterns.push_back(*pattern);
            }
        }
    }
    if (!patterns.empty()) {
        // Sorted by id, so the block does not change when layers are merely reordered.
        std::sort(patterns.begin(), patterns.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        const Bytes payload = serialize_patterns_block(patterns);
        if (!payload.empty()) {
            write_additional_layer_block(writer, make_key("Patt"), payload, psb);
            writer.write_zeros((4 - payload.size() % 4) % 4);
        }
    }
}

bool picture_fits(const Document& document, const MergedComposite* stored)
{
    const std::size_t count = static_cast<std::size_t>(document.width()) * document.height();
    // Null is tested first and simply does not fit. Empty transparency means an opaque picture;
    // otherwise there must be exactly one byte per pixel, because the bytes are written as a
    // full-canvas plane.
    return stored && stored->pixels.format() == PixelFormat::rgb8() && stored->pixels.width() == document.width() &&
           stored->pixels.height() == document.height() &&
           (stored->transparency.empty() || stored->transparency.size() == count);
}

// The caller's picture when it fits the document, else the render.
MergedComposite layered_file_picture(const Document& document, const MergedComposite* stored)
{
    if (picture_fits(document, stored)) {
        MergedComposite picture = *stored;
        // The name is set from the transparency itself, whatever the caller's picture carried.
        picture.channel_name = picture.transparency.empty() ? std::string_view() : std::string_view("Transparency");
        return picture;
    }
    return merged_flatten_composite(document);
}

// A document read from a file without layer records whose one layer still
// adds nothing to the merged picture: saved, it has no records either, as
// the file it came from had none.
bool saved_without_layer_records(const Document& document)
{
    if (document.layers().size() != 1) {
        return false;
    }
    const Layer& layer = document.layers().front();
    const PixelBuffer& pixels = layer.pixels();
    // Each test rules out something only a layer record could carry, such as opacity, a blend
    // mode, a mask or effects. A Background at half opacity, for instance, fails and gets a
    // record. The reader's mark is required as well, so a new one-layer document keeps its record.
    return still_has_kept_name(layer, kept_composite_layer) && layer.kind() == LayerKind::pixel &&
           pixels.format() == PixelFormat::rgb8() && pixels.width() == document.width() &&
           pixels.height() == document.height() && layer.bounds() == Rect::from_size(document.width(), document.height()) &&
           layer.visible() && layer.opacity() == 1.0f && layer.fill_opacity() == 1.0f &&
           layer.blend_mode() == BlendMode::normal && !layer.clipped() && !layer.mask() && layer.layer_style().empty() &&
           layer.unknown_psd_blocks().empty() && !layer.smart_filter_stack();
}

} // namespace

void check_write_dimensions(const Document& document, bool psb)
{
    // A width of 30,001 throws for PSD and passes for PSB, whose limit matches the one the reader
    // enforces.
    const int limit = psb ? 300000 : 30000;
    if (document.width() > limit || document.height() > limit) {
        throw std::runtime_error(psb ? "PSB documents are limited to 300,000 pixels per side"
                                     : "Documents over 30,000 pixels per side must be saved as PSB (.psb)");
    }
}

Bytes DocumentIo::write_layered_rgb8(const Document& document, WriteOptions options)
{
    const bool psb = options.psb;
    check_write_dimensions(document, psb);
    const bool picture_as_read = picture_fits(document, options.stored_picture);
    // Must outlive extra, whose first plane may be a view of this picture's transparency.
    const MergedComposite merged = layered_file_picture(document, options.stored_picture);
    ExtraPlanes extra;
    const bool merged_transparency = !merged.transparency.empty();
    if (merged_transparency) {
        // Added ahead of the saved channels because the reader takes the first plane after the
        // colors as merged transparency.
        extra.planes.push_back(merged.transparency);
        CompositeChannelInfo info;
        info.name = "Transparency";
        info.is_merged_transparency = true;
        info.is_alpha = false;
        info.display_info = DocumentChannelDisplayInfo{RgbColor{255, 0, 0}, 1.0f, 0};
        extra.infos.push_back(info);
    }
    add_saved_channels(document, extra);

    // Merged transparency is told by a negative record count: it needs records.
    const bool no_records = !merged_transparency && saved_without_layer_records(document);
    // Encoded before anything is written, so that the channel sizes are known when the buffer is
    // reserved.
    const std::vector<EncodedLayer> records =
        no_records ? std::vector<EncodedLayer>{} : encode_layer_records(document.layers(), psb, thread_count(options.threads));
    // The count is stored as a signed 16-bit number, and 32,767 is the largest that fits both as
    // it is and negated.
    if (records.size() > 32767) {
        throw std::runtime_error("PSD files hold at most 32,767 layer records, counting two for every group");
    }
    // The flag is the sign of the count, and zero has none: -0 would be read back as no
    // transparency.
    if (merged_transparency && records.empty()) {
        throw std::runtime_error("A layered PSD needs a layer record to identify merged transparency");
    }

    // The whole file is built in one vector: reserve what it will hold so it
    // is never moved while it grows.
    std::size_t estimate = document.metadata().raw_image_resources.size() + (1u << 20);
    for (const EncodedLayer& record : records) {
        // Room for the record itself; the 2 added per channel below is its compression word. Too
        // low an estimate costs a move of the buffer, not correctness.
        estimate += 512;
        for (const EncodedChannel& channel : record.channels) {
            estimate += channel.data.size() + 2;
        }
    }
    estimate += static_cast<std::size_t>(document.width()) * document.height() * (3 + extra.planes.size());
    BigEndianWriter writer;
    writer.bytes().reserve(estimate);
    write_header_and_resources(writer, document, extra, psb, picture_as_read);
    // Two nested lengths: the section's covers everything up to the merged picture, the second
    // only the records and their channel data.
    const std::size_t section_offset = reserve_section_length(writer, psb);
    const std::size_t info_offset = reserve_section_length(writer, psb);
    const std::size_t info_start = writer.size();
    const auto count = static_cast<std::int16_t>(records.size());
    if (!no_records) {
        // Five records with merged transparency are stored as -5. Without records the count is
        // left out as well, so the layer information has length 0.
        write_i16(writer, static_cast<std::int16_t>(merged_transparency ? -count : count));
    }
    // Stays true only when the document has neither link blocks among its global blocks nor
    // smart-object blocks. It is settled before the first record because every record is written
    // with it.
    bool omit_placed_blocks = true;
    for (const UnknownPsdBlock& block : document.metadata().global_psd_blocks) {
        if (is_link_key(block.key)) {
            omit_placed_blocks = false;
        }
    }
    if (!document.metadata().smart_objects.blocks.empty()) {
        omit_placed_blocks = false;
    }
    const GlobalLight light = global_light_from_image_resources(document.metadata().raw_image_resources);
    for (const EncodedLayer& record : records) {
        write_layer_record(writer, record, omit_placed_blocks, psb, light, options.warnings);
    }
    // Channel data starts only after the last record and follows the same order, since it is
    // matched to the records by position.
    for (const EncodedLayer& record : records) {
        for (const EncodedChannel& channel : record.channels) {
            writer.write_u16(channel.compression);
            writer.write_bytes(channel.data);
        }
    }
    // Pads the layer information to an even size before its length is filled in, so the padding is
    // counted: 1,001 bytes become 1,002.
    if ((writer.size() - info_start) % 2 != 0) {
        writer.write_u8(0);
    }
    write_section_length(writer, info_offset, writer.size() - info_start, psb);
    write_length_prefixed_block(writer, document.metadata().raw_global_layer_mask_info);
    write_global_blocks(writer, document, psb);
    const std::size_t empty_section = (psb ? 8 : 4) + 4; // no layer information, no global mask
    // With nothing but two zero lengths inside, 4 + 4 bytes in a PSD or 8 + 4 in a PSB, the
    // contents are cut off and the section length becomes 0. Global mask data or blocks make it
    // larger and keep it. The cut removes the field at info_offset, so it must come after that
    // field was filled in.
    if (no_records && writer.size() - section_offset - (psb ? 8 : 4) == empty_section) {
        writer.bytes().resize(section_offset + (psb ? 8 : 4));
    }
    write_section_length(writer, section_offset, writer.size() - section_offset - (psb ? 8 : 4), psb);

    if (extra.planes.empty()) {
        write_rgb8_image_data(writer, merged.pixels, psb);
    } else {
        write_rgb8_image_data_with_extra_channels(writer, merged.pixels, extra.planes, psb);
    }
    // bytes() refers to the writer's own buffer, so without the move the whole file would be
    // copied on return.
    return std::move(writer.bytes());
}

Bytes DocumentIo::write_flat_rgb8(const Document& document, WriteOptions options)
{
    const bool psb = options.psb;
    check_write_dimensions(document, psb);
    // Transparency held as document alpha is preferred; the flattened render is used only when
    // there is none to take.
    std::optional<MergedComposite> picture = document_alpha_composite(document);
    if (!picture) {
        picture = merged_flatten_composite(document);
    }
    ExtraPlanes extra;
    if (!picture->transparency.empty()) {
        extra.planes.push_back(picture->transparency);
        CompositeChannelInfo info;
        // A flat file has no record count to flag merged transparency, so it goes out as an
        // ordinary alpha channel. The reader then finds it right after the three colors and
        // restores it as a saved channel.
        info.name = "Alpha 1";
        info.is_alpha = true;
        extra.infos.push_back(info);
    }
    add_saved_channels(document, extra);
    BigEndianWriter writer;
    write_header_and_resources(writer, document, extra, psb);
    // A layer section of length zero, which tells the reader to build the document from the merged
    // picture.
    writer.write_zeros(psb ? 8 : 4);
    if (extra.planes.empty()) {
        write_rgb8_image_data(writer, picture->pixels, psb);
    } else {
        write_rgb8_image_data_with_extra_channels(writer, picture->pixels, extra.planes, psb);
    }
    return std::move(writer.bytes());
}

void DocumentIo::write_layered_rgb8_file(const Document& document, const std::filesystem::path& path,
                                         WriteOptions options)
{
    // An exception during encoding leaves before the path is touched.
    const Bytes bytes = write_layered_rgb8(document, options);
    write_file_bytes(path.string(), bytes);
}

void DocumentIo::write_flat_rgb8_file(const Document& document, const std::filesystem::path& path,
                                      WriteOptions options)
{
    const Bytes bytes = write_flat_rgb8(document, options);
    write_file_bytes(path.string(), bytes);
}

} // namespace velmor::psd
