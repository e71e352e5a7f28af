/*
 * Turns the bytes of a PSD or PSB file into a Document with one forward-moving reader, so the
 * parts must be taken in file order: header, color mode data, image resources, layer section,
 * merged picture. Layers found in the layer section become the document; without them, or in
 * composite-only mode, a one-layer document is built from the merged picture and its contents are
 * moved into the result. The merged transparency flag in the layer section decides how the
 * picture's channels are divided, so that section is consulted in both modes.
 */
#include <algorithm>
#include <stdexcept>

#include "core/model/layer_metadata_flags.h"
#include "core/transform/parallel_jobs.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/document_io.h"
#include "formats/psd/primitives/file_bytes.h"
#include "formats/psd/header.h"
#include "formats/psd/image_resources.h"
#include "formats/psd/layers/channel_data.h"
#include "formats/psd/layers/layer_tree_reader.h"
#include "formats/psd/pattern_block.h"
#include "formats/psd/primitives/tagged_block.h"
#include "formats/psd/smart_objects/smart_object_import.h"

namespace velmor::psd {

namespace {

constexpr std::uint16_t icc_profile_id = 1039;

// Without a warning list the text is dropped, so callers can report without checking for null
// themselves.
void note(const ReadOptions& options, std::string text)
{
    if (options.warnings) {
        options.warnings->push_back(std::move(text));
    }
}

// The document built from the composite image alone: one "Background"
// layer, its document alpha and the saved channels.
Document composite_document(BigEndianReader& reader, const Header& header, bool merged_transparency,
                            const CmykToRgbTransform* transform, const ParsedCompositeChannelResources& resources,
                            unsigned threads)
{
    // The reader must stand at the compression word that opens the image data. Channels follow in
    // a fixed order: the colors, then merged transparency if flagged, then saved channels. Every
    // index below is derived from colors and alpha.
    const int colors = composite_color_channel_count(header.color_mode);
    const int alpha = merged_transparency ? 1 : 0;
    const std::uint16_t compression = reader.read_u16();
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    const bool cmyk = is_cmyk_color_mode(header.color_mode);
    // RGB rows decode straight into the pixels; CMYK ones are converted from
    // their planes.
    PixelBuffer pixels;
    std::vector<Bytes> planes = cmyk ? read_flat_image_channels(reader, header, compression, threads)
                                     : read_flat_image_channels_into_rgb8(reader, header, compression, pixels, threads);
    Document document(width, height, PixelFormat::rgb8());
    // Multiplied as size_t because a canvas of 300,000 by 300,000 has 90,000,000,000 pixels, far
    // more than an int holds.
    const std::size_t count = static_cast<std::size_t>(width) * height;
    if (pixels.empty()) {
        pixels = PixelBuffer(width, height, PixelFormat::rgb8());
    }
    if (cmyk) {
        convert_cmyk_planes_to_rgb(pixels, planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(),
                                   count, transform);
    } else if (!planes[0].empty()) {
        // Reached when the colors came back as separate planes instead of already sitting in
        // pixels; they are interleaved here into RGB triples.
        std::uint8_t* out = pixels.data().data();
        // A band is 262,144 pixels. A picture of 1,000,000 pixels gives (1,000,000 + 262,143) /
        // 262,144 = 4 bands, the last one running from 786,432 to 1,000,000. Bands write disjoint
        // parts of the output, so the jobs need no locking.
        constexpr std::size_t band = std::size_t(1) << 18;
        detail::run_jobs_in_parallel(
            (count + band - 1) / band,
            [&](std::size_t index) {
                // Plain local pointers: a byte store may alias anything the
                // loop reaches through a reference, so reading the planes
                // through the captures would reload three pointers per byte.
                std::uint8_t* const target = out;
                const std::uint8_t* const red = planes[0].data();
                const std::uint8_t* const green = planes[1].data();
                const std::uint8_t* const blue = planes[2].data();
                const std::size_t end = std::min(count, (index + 1) * band);
                for (std::size_t i = index * band; i < end; ++i) {
                    target[i * 3] = red[i];
                    target[i * 3 + 1] = green[i];
                    target[i * 3 + 2] = blue[i];
                }
            },
            decoding_threads_for(count * 3, threads));
    }
    // With 3 colors and the flag set, a file of 3 channels fails here (3 < 4); otherwise
    // planes[colors] below would reach for a channel the file does not have.
    if (header.channels < colors + alpha) {
        throw std::runtime_error("PSD merged transparency flag has no matching composite channel");
    }
    Layer& background = document.add_pixel_layer("Background", std::move(pixels));
    if (merged_transparency) {
        const Bytes& plane = planes[static_cast<std::size_t>(colors)];
        // The mask buffer holds exactly one byte per pixel, and the copy below goes by the plane's
        // size, so a longer plane would run past the buffer.
        if (plane.size() != count) {
            throw std::runtime_error("PSD merged transparency dimensions do not match the document");
        }
        LayerMask mask;
        mask.bounds = Rect::from_size(width, height);
        mask.pixels = PixelBuffer(width, height, PixelFormat::gray8());
        std::copy(plane.begin(), plane.end(), mask.pixels.data().begin());
        background.set_mask(std::move(mask));
        // The mark separates this mask from an ordinary layer mask; stored_picture_of looks for it
        // before treating a mask as transparency.
        set_layer_mask_is_document_alpha(background, true);
    }
    if (planes.size() > static_cast<std::size_t>(colors + alpha)) {
        // The planes are moved out, not copied. With 3 colors, transparency and 6 channels in all,
        // planes 4 and 5 are saved channels, and 4 is passed on as the file index of the first.
        std::vector<Bytes> saved(std::make_move_iterator(planes.begin() + colors + alpha),
                                 std::make_move_iterator(planes.end()));
        add_saved_composite_channels(document, std::move(saved), static_cast<std::uint16_t>(colors + alpha), header,
                                     resources);
    }
    return document;
}

// Keeps what the resources and the layer section gave; layers and saved
// channels come from the composite.
void adopt_composite(Document& document, Document composite)
{
    // Only layers and channels are replaced, so the resources, color state and guides already read
    // into the document survive.
    document.layers() = std::move(composite.layers());
    document.channels() = std::move(composite.channels());
    // Fresh ids follow the ones the composite used.
    for (unsigned long long id = document.next_layer_id(); id < composite.next_layer_id(); ++id) {
        // Ids are used up until the counter catches up: with 1 next here and 2 next in the
        // composite, one id is spent, and a layer added later cannot share the adopted
        // Background's id.
        document.allocate_layer_id();
    }
    for (unsigned long long id = document.next_channel_id(); id < composite.next_channel_id(); ++id) {
        document.allocate_channel_id();
    }
    if (!document.layers().empty()) {
        document.set_active_layer(document.layers().back().id());
    }
}

// The picture as the file stores it, from the document built of the
// composite alone: the Background's colours and its document alpha.
MergedComposite stored_picture_of(const Document& composite)
{
    MergedComposite picture;
    // Without a pixel layer in front, the result is an empty picture rather than an error.
    if (composite.layers().empty() || composite.layers().front().kind() != LayerKind::pixel) {
        return picture;
    }
    const Layer& background = composite.layers().front();
    picture.pixels = background.pixels();
    if (background.mask() && layer_mask_is_document_alpha(background)) {
        const auto bytes = background.mask()->pixels.data();
        // The bytes are copied, so the picture stays valid after the composite document is gone or
        // has been moved from.
        picture.transparency.assign(bytes.begin(), bytes.end());
        picture.channel_name = "Transparency";
    }
    return picture;
}

// Finds the merged transparency flag without parsing any layer: it skips the layer information
// length and looks at the sign of the record count after it. The bytes FF FE read as -2, meaning
// two records and a transparency channel in the merged picture.
bool composite_only_transparency_flag(ByteSpan section, bool psb)
{
    BigEndianReader reader(section);
    if (section.size() < (psb ? 8u : 4u)) {
        return false;
    }
    const std::uint64_t info_length = psb ? reader.read_u64() : reader.read_u32();
    // The count itself takes two bytes. A shorter layer information block has no count, and so no
    // flag.
    if (info_length < 2 || reader.remaining() < 2) {
        return false;
    }
    return static_cast<std::int16_t>(reader.read_u16()) < 0;
}

// Walks the tagged blocks at the end of the layer section until read_tagged_block returns nothing.
// Blocks the smart-object import accepts are not added to global_psd_blocks; the others are stored
// there, including pattern blocks that were parsed as well.
void read_global_blocks(BigEndianReader& section, Document& document, bool psb, const CmykToRgbTransform* transform,
                        const ReadOptions& options, SmartObjectImport& smart_objects)
{
    std::int64_t index = 0;
    while (auto read = read_tagged_block(section, psb)) {
        UnknownPsdBlock block = std::move(*read);
        // Taken before the block is moved into the metadata, because the padding is worked out
        // from it afterwards.
        const std::uint64_t length = block.data.size();
        // The position counts smart-object blocks too, so the writer can merge both groups back
        // into file order by sorting on it.
        block.source_index = index;
        if (read_smart_object_global_block(document, block, smart_objects, options.warnings)) {
            // Blocks are padded to a multiple of four: a length of 13 skips 3 bytes, a length of
            // 16 skips none. The limit lets a last block end the section without its padding.
            section.skip(std::min<std::uint64_t>((4 - length % 4) % 4, section.remaining()));
            ++index;
            continue;
        }
        if (block.key == "Patt" || block.key == "Pat2" || block.key == "Pat3") {
            try {
                // Parsing finishes before the first pattern is adopted, so a block that fails to
                // parse adds none of its patterns to the store.
                for (const PatternResource& pattern : parse_patterns_block(block.data, transform)) {
                    document.metadata().patterns.adopt(pattern);
                }
            } catch (const std::runtime_error& error) {
                // Patterns are optional content: the block is kept as it is.
                note(options, "The document's pattern block '" + block.key + "' could not be read (" +
                                  error.what() + "); it was kept unchanged.");
            }
        }
        document.metadata().global_psd_blocks.push_back(std::move(block));
        section.skip(std::min<std::uint64_t>((4 - length % 4) % 4, section.remaining()));
        ++index;
    }
}

} // namespace

// Tests the four signature bytes and nothing else, so true does not mean that read will succeed.
// The size test comes first, making shorter input false instead of an access past its end.
bool DocumentIo::can_read(ByteSpan bytes)
{
    return bytes.size() >= 4 && bytes[0] == '8' && bytes[1] == 'B' && bytes[2] == 'P' && bytes[3] == 'S';
}

Document DocumentIo::read(ByteSpan bytes, ReadOptions options)
{
    BigEndianReader reader(bytes);
    const Header header = read_header(reader);
    format_from_header(header);
    // This bound applies whatever the version, and it also keeps the later casts of width and
    // height to int in range.
    if (header.width > 300000u || header.height > 300000u) {
        throw std::runtime_error("PSB documents are limited to 300,000 pixels per side");
    }
    skip_length_block(reader, "color mode data");
    const Bytes resources = read_length_block(reader, "image resources");
    const ParsedCompositeChannelResources channel_resources = parse_composite_channel_resources(resources);

    Document document(static_cast<int>(header.width), static_cast<int>(header.height), PixelFormat::rgb8());
    document.metadata().raw_image_resources = resources;
    // Damaged resources are dropped one by one; say so once.
    parse_image_resource_blocks_lenient(resources, options.warnings);
    const std::optional<Bytes> profile = find_image_resource_payload(resources, icc_profile_id);
    // Mode 3 is RGB. A CMYK profile is not stored as the document's own, because the pixels have
    // become RGB by then and it would no longer describe them.
    if (profile && header.color_mode == 3) {
        document.color_state().icc_profile = *profile;
    }
    std::optional<CmykToRgbTransform> transform;
    if (is_cmyk_color_mode(header.color_mode) && profile) {
        transform = CmykToRgbTransform::from_icc_profile(*profile);
        if (transform) {
            const std::string& description = transform->profile_description();
            note(options, "Converted CMYK colors to RGB using the document's embedded color profile" +
                              (description.empty() ? std::string(".") : " '" + description + "'."));
        } else {
            note(options, "The document's embedded CMYK color profile could not be used; colors were converted "
                          "with a basic CMYK-to-RGB formula.");
        }
    }
    // Points into the local transform, which outlives every use below. Null stands for the basic
    // formula, or for a file that is not CMYK.
    const CmykToRgbTransform* usable = transform ? &*transform : nullptr;
    if (auto payload = find_image_resource_payload(resources, 1005)) {
        if (auto print = print_settings_from_resolution_resource(*payload)) {
            document.print_settings() = *print;
        }
    }
    if (auto payload = find_image_resource_payload(resources, 1032)) {
        if (auto grid = grid_guides_from_resource(*payload)) {
            document.grid_settings() = grid->first;
            document.guides() = std::move(grid->second);
        }
    }

    // The length field is eight bytes wide in a PSB and four in a PSD; a wrong choice would
    // misplace everything after it.
    const std::uint64_t section_length = header.psb ? read_section_length_u64(reader, "layer and mask information")
                                                    : read_section_length(reader, "layer and mask information");
    bool merged_transparency = false;
    bool has_layers = false;
    SmartObjectImport smart_objects;
    if (options.composite_only) {
        // Taking the span moves the reader past the whole section to the merged picture.
        // has_layers stays false, which leads to the composite branch below.
        merged_transparency = composite_only_transparency_flag(reader.read_span(section_length), header.psb);
    } else if (section_length != 0) {
        // The section gets its own reader, so the outer one already stands at the merged picture
        // however much of the section is consumed.
        BigEndianReader section(reader.read_span(section_length));
        LayerInfoContext context;
        context.width = document.width();
        context.height = document.height();
        context.color_mode = header.color_mode;
        context.psb = header.psb;
        context.transform = usable;
        context.warnings = options.warnings;
        context.threads = options.threads;
        context.global_light = global_light_from_image_resources(document.metadata().raw_image_resources);
        LayerInfo info = read_layer_info(section, context);
        merged_transparency = info.merged_transparency;
        // Asked before the layers are handed to the document, so the answer does not depend on
        // what that call leaves in the list.
        has_layers = !info.layers.empty();
        add_layers_to_document(document, info.layers);
        // The length needs four bytes. One that reaches beyond the section leaves the mask
        // information empty.
        if (section.remaining() > 3) {
            const std::uint32_t length = section.read_u32();
            if (length <= section.remaining()) {
                document.metadata().raw_global_layer_mask_info = section.read_bytes(length);
            }
        }
        read_global_blocks(section, document, header.psb, usable, options, smart_objects);
    }

    const int colors = composite_color_channel_count(header.color_mode);
    const int alpha = merged_transparency ? 1 : 0;
    // Cleared first, so a picture left over from the caller's earlier use cannot pass for this
    // file's.
    if (options.stored_picture) {
        *options.stored_picture = MergedComposite{};
    }
    if (!has_layers) {
        // A failure here is not caught: with no layers there is nothing else to show.
        Document composite =
            composite_document(reader, header, merged_transparency, usable, channel_resources, options.threads);
        if (options.stored_picture) {
            *options.stored_picture = stored_picture_of(composite);
        }
        adopt_composite(document, std::move(composite));
        for (Layer& layer : document.layers()) {
            // The writer looks for this mark when it decides whether the document can be saved
            // without layer records again.
            layer.metadata()[kept_composite_layer] = layer.name();
        }
    } else if (header.channels < colors + alpha) {
        throw std::runtime_error("PSD merged transparency flag has no matching composite channel");
    } else if (options.keep_merged_composite || options.stored_picture) {
        try {
            Document composite =
                composite_document(reader, header, merged_transparency, usable, channel_resources, options.threads);
            if (options.keep_merged_composite && !composite.layers().empty() &&
                composite.layers().front().kind() == LayerKind::pixel) {
                document.metadata().composite = composite.layers().front().pixels();
            }
            if (options.stored_picture) {
                *options.stored_picture = stored_picture_of(composite);
            }
            for (DocumentChannel& channel : composite.channels()) {
                // The composite is a separate Document with its own id counter, so its channels
                // are rebuilt under ids from this one; otherwise two channels could share an id.
                DocumentChannel copy(document.allocate_channel_id(), channel.name(), channel.kind(), channel.pixels());
                copy.set_photoshop_identifier(channel.photoshop_identifier());
                copy.set_display_info(channel.display_info());
                copy.set_raw_photoshop_display_info(channel.raw_photoshop_display_info());
                document.add_channel(std::move(copy));
            }
        } catch (const std::exception&) {
            document.metadata().composite.reset();
            if (options.stored_picture) {
                *options.stored_picture = MergedComposite{};
            }
            // A layered file can do without its merged picture, but not without saved channels,
            // which are stored only there. With 3 colors and no transparency, 3 channels give a
            // note, while 4 mean a saved channel would be lost, so the error goes on.
            if (header.channels != colors + alpha) {
                throw;
            }
            note(options, "The document's stored composite image could not be read; the layers were opened.");
        }
    } else if (header.channels > colors + alpha) {
        if (reader.remaining() < 2) {
            throw std::runtime_error("PSD composite image data is missing");
        }
        const std::uint16_t compression = reader.read_u16();
        // Only the saved channels are wanted, so decoding starts behind the colors and
        // transparency: with 5 channels, 3 of them colors and one transparency, it starts at 4 and
        // yields one plane. When there are no saved channels this branch is not taken and the
        // merged picture is left unread.
        std::vector<Bytes> planes = read_flat_image_channels_from(
            reader, header, compression, static_cast<std::uint16_t>(colors + alpha), options.threads);
        add_saved_composite_channels(document, std::move(planes), static_cast<std::uint16_t>(colors + alpha), header,
                                     channel_resources);
    }

    if (has_layers) {
        // Runs last because it needs both the layers and the global blocks gathered for them.
        finish_smart_object_import(document, smart_objects, options.warnings);
    }
    document.metadata().values["psd.version"] = header.psb ? "PSB" : "PSD";
    document.metadata().values["psd.color_mode"] = color_mode_name(header.color_mode);
    if (auto payload = find_image_resource_payload(resources, 4210)) {
        apply_velmor_palette_resource(document, *payload);
    }
    return document;
}

Document DocumentIo::read_file(const std::filesystem::path& path, ReadOptions options)
{
    const Bytes bytes = read_file_bytes(path.string());
    return read(bytes, options);
}

} // namespace velmor::psd
