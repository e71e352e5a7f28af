/*
 * Turns a document into the bytes of a one-frame Aseprite file: a 128-byte file header, a 16-byte
 * frame header, then the palette, layer and cel chunks. The layer tree is flattened once, and a
 * layer's position in that list is the index its cel refers to, so both chunk loops must walk the
 * same list. Cels are encoded before the palette is stored, because picking indices for an indexed
 * file can add colours. The colour-loss query runs the same cel conversion without producing a
 * file, so its answer matches what a save would do.
 */
#include "core/palette/palette_entries.h"
#include "core/palette/palette_index_choice.h"
#include "core/palette/palette_lut.h"
#include "formats/aseprite/aseprite_blend_modes.h"
#include "formats/aseprite/aseprite_document_io.h"
#include "formats/shared/file_io.h"
#include "formats/shared/little_endian.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace velmor::aseprite {

namespace {

using formats::append_u16_le;
using formats::append_u32_le;

// Borrows a layer from the document, so the list is valid only while the document's layers stay
// where they are.
struct Entry {
    Layer const* layer = nullptr;
    std::uint16_t level = 0;
};

// Lists a parent before its children, each child one level deeper. A group A holding B, followed
// by C beside A, gives A at 0, B at 1 and C at 0, with indices 0, 1 and 2.
void flatten_tree(std::vector<Layer> const& layers, int level, std::vector<Entry>& out)
{
    for (Layer const& layer : layers) {
        // Adjustment layers are left out here and take no index, so later code can use list
        // positions as file indices without gaps.
        if (layer.kind() == LayerKind::adjustment) {
            continue;
        }
        if (level > 0xFFFF) {
            throw std::runtime_error("Aseprite files cannot nest layers more than 65535 levels deep");
        }
        out.push_back({&layer, static_cast<std::uint16_t>(level)});
        if (layer.kind() == LayerKind::group) {
            flatten_tree(layer.children(), level + 1, out);
        }
    }
}

// The stored size counts its own four bytes and the two type bytes as well as the payload: a
// payload of 10 bytes is written with size 16.
void append_chunk(std::vector<std::uint8_t>& chunks, std::uint16_t type, std::vector<std::uint8_t> const& payload)
{
    // The 6 is subtracted from the limit rather than added to the size, so the test itself cannot
    // wrap.
    if (payload.size() > std::numeric_limits<std::uint32_t>::max() - 6) {
        throw std::runtime_error("Aseprite cel data is too large for the file format");
    }
    append_u32_le(chunks, static_cast<std::uint32_t>(payload.size() + 6));
    append_u16_le(chunks, type);
    chunks.insert(chunks.end(), payload.begin(), payload.end());
}

// The palette an indexed file is written with, growing while cels are
// chosen; its transparent entry is the one the document marks, else a
// clear black one appended after the colours.
struct IndexedMode {
    std::optional<PaletteIndexChoice> choice;
    Document const* document = nullptr;
};

// Needs a document whose palette_editing() is set, since the threshold is read from it unchecked;
// indexed_mode_of tests that first.
IndexedMode indexed_mode_for(Document const& document, std::vector<RgbColor> palette, std::int32_t marked)
{
    std::vector<std::uint8_t> alphas = palette_editing_alphas(document);
    // Colours without a listed alpha count as opaque, and surplus alphas are dropped, so the two
    // lists have equal length.
    alphas.resize(palette.size(), 255);
    // A missing or out-of-range mark becomes the index just past the last colour: with 16 colours
    // and a mark of -1, the transparent index is 16.
    if (marked < 0 || std::size_t(marked) >= palette.size()) {
        marked = std::int32_t(palette.size());
    }
    IndexedMode mode;
    mode.document = &document;
    mode.choice.emplace(std::move(palette), std::move(alphas), marked, document.palette_editing()->alpha_threshold);
    return mode;
}

// An indexed file in palette mode while the palette leaves an index for
// transparent pixels; none otherwise (the file is written as RGBA).
std::optional<IndexedMode> indexed_mode_of(Document const& document)
{
    auto const& editing = document.palette_editing();
    std::int32_t const marked = document.indexed_palette() ? document.indexed_palette()->transparent_index : -1;
    // Indices are single bytes, so up to 255 colours leave a slot for an appended transparent
    // entry. A full 256 qualify only if one of them is already marked; with a mark of -1 the
    // transparent index would be 256, which does not fit.
    bool const room_for_transparent =
        editing && (editing->colors.size() <= 255 || (marked >= 0 && std::size_t(marked) < editing->colors.size()));
    if (editing && !editing->colors.empty() && editing->colors.size() <= 256 && room_for_transparent) {
        return indexed_mode_for(document, editing->colors, marked);
    }
    return std::nullopt;
}

// The value of an enabled mask at a canvas point.
std::uint8_t mask_at(LayerMask const& mask, int x, int y)
{
    // Mask pixels are stored relative to the mask's own corner. Points beyond them take the
    // default value, so a mask smaller than its layer still decides every pixel.
    int const mx = x - mask.bounds.x;
    int const my = y - mask.bounds.y;
    if (mx < 0 || my < 0 || mx >= mask.pixels.width() || my >= mask.pixels.height()) {
        return mask.default_color;
    }
    return mask.pixels.pixel(mx, my)[0];
}

// The layer's pixels as cel bytes. An enabled mask goes into the alpha, so
// that what it hides stays hidden in the file.
std::vector<std::uint8_t> cel_pixels(Layer const& layer, IndexedMode* indexed)
{
    // The plane holds the indices already kept for this layer's pixels. They are offered to the
    // palette choice as a preference, with -1 standing for none.
    LayerIndexPlane const* plane = indexed ? layer_index_plane(*indexed->document, layer) : nullptr;
    PixelBuffer const& pixels = layer.pixels();
    LayerMask const* mask = layer.mask() && !layer.mask()->disabled ? &*layer.mask() : nullptr;
    int const channels = pixels.format().channels;
    std::size_t const width = static_cast<std::size_t>(pixels.width());
    std::size_t const count = width * pixels.height();
    auto const data = pixels.data();
    // One byte per pixel in indexed mode, four otherwise; this has to agree with the colour depth
    // put in the file header.
    std::vector<std::uint8_t> out(count * (indexed ? 1 : 4));
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char const* p = data.data() + i * channels;
        // One- and two-channel pixels are grey, so the first byte serves all three colours; the
        // second byte of a pair is alpha. Without an alpha channel the pixel starts opaque.
        std::uint8_t r = p[0], g = p[0], b = p[0], a = 255;
        if (channels >= 3) {
            g = p[1];
            b = p[2];
            a = channels >= 4 ? p[3] : 255;
        } else if (channels == 2) {
            a = p[1];
        }
        if (mask != nullptr) {
            // The mask is looked up in canvas coordinates, so the pixel's column and row are
            // shifted by the layer's position.
            int const x = layer.bounds().x + static_cast<int>(i % width);
            int const y = layer.bounds().y + static_cast<int>(i / width);
            // Multiplies the two values with rounding: alpha 200 under mask 128 gives (25600 +
            // 127) / 255 = 100, and a mask of 255 leaves 200 unchanged.
            a = static_cast<std::uint8_t>((a * mask_at(*mask, x, y) + 127) / 255);
        }
        if (indexed == nullptr) {
            std::uint8_t* o = out.data() + i * 4;
            o[0] = r;
            o[1] = g;
            o[2] = b;
            o[3] = a;
        } else {
            out[i] = indexed->choice->choose(r, g, b, a, plane ? (*plane->indices)[i] : -1);
        }
    }
    return out;
}

std::vector<std::uint8_t> compress(std::vector<std::uint8_t> const& raw)
{
    // The buffer starts at zlib's worst-case size. compress2 then replaces length with the bytes
    // really used, and the vector is cut to that.
    uLongf length = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(length);
    if (::compress2(out.data(), &length, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
        throw std::runtime_error("Aseprite cel compression failed");
    }
    out.resize(length);
    return out;
}

// Takes a 64-bit value so that the test happens before any narrowing.
bool fits_i16(std::int64_t value)
{
    return value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max();
}

} // namespace

// Runs the cel conversion for its effect on the palette choice alone and drops the pixels. The
// layers are visited in the same order as in write, since each choice can add entries that later
// pixels see. A document that would be saved as RGBA gives false.
bool indexed_save_loses_colors(Document const& document)
{
    std::optional<IndexedMode> indexed = indexed_mode_of(document);
    if (!indexed) {
        return false;
    }
    std::vector<Entry> entries;
    flatten_tree(document.layers(), 0, entries);
    for (Entry const& entry : entries) {
        Layer const& layer = *entry.layer;
        if (layer.kind() == LayerKind::pixel && layer.pixels().width() >= 1 && layer.pixels().height() >= 1) {
            cel_pixels(layer, &*indexed);
        }
    }
    return indexed->choice->lost_colors();
}

std::vector<std::uint8_t> DocumentIo::write(const Document& document)
{
    if (document.width() < 1 || document.width() > 65535 || document.height() < 1 || document.height() > 65535) {
        throw std::runtime_error("Aseprite dimensions must be between 1 and 65535");
    }
    std::vector<Entry> entries;
    flatten_tree(document.layers(), 0, entries);
    // Also reached when the document holds nothing but adjustment layers, since those never enter
    // the list.
    if (entries.empty()) {
        throw std::runtime_error("Cannot write an Aseprite file without layers");
    }
    // Layer and cel fields are 16 bits wide; wrapping would attach cels to the
    // wrong layers or misplace them, so such documents are refused.
    if (entries.size() > 65535) {
        throw std::runtime_error("Aseprite files cannot hold more than 65535 layers");
    }
    // All layers are checked before any pixels are compressed, and the casts to 16 bits further
    // down rely on these limits.
    for (Entry const& entry : entries) {
        Layer const& layer = *entry.layer;
        if (layer.name().size() > 65535) {
            throw std::runtime_error("Layer \"" + layer.name().substr(0, 32) +
                                     "...\" has a name too long for an Aseprite file");
        }
        // Groups and empty pixel layers get a layer chunk but no cel, so the size and position
        // limits do not concern them.
        if (layer.kind() != LayerKind::pixel || layer.pixels().width() < 1 || layer.pixels().height() < 1) {
            continue;
        }
        // Cel sizes are unsigned and reach 65535, while positions are signed and must lie between
        // -32768 and 32767.
        if (layer.pixels().width() > 65535 || layer.pixels().height() > 65535 || !fits_i16(layer.bounds().x) ||
            !fits_i16(layer.bounds().y)) {
            throw std::runtime_error("Layer \"" + layer.name() +
                                     "\" is too large or too far off the canvas for an Aseprite file");
        }
    }

    auto const& editing = document.palette_editing();
    std::optional<IndexedMode> indexed = indexed_mode_of(document);
    std::vector<RgbColor> palette;
    std::vector<std::uint8_t> palette_alphas;
    // An RGBA file still carries the document's palette if it has at most 256 colours. A non-empty
    // editing palette takes precedence: when it is too long, no palette is written, and the
    // indexed one is not used instead.
    if (!indexed && editing && !editing->colors.empty()) {
        if (editing->colors.size() <= 256) {
            palette = editing->colors;
        }
    } else if (!indexed && document.indexed_palette() && document.indexed_palette()->colors.size() <= 256) {
        palette = document.indexed_palette()->colors;
    }

    // The cels first: choosing their indices may add opaque entries.
    std::vector<std::vector<std::uint8_t>> cel_streams(entries.size());
    // Slots run parallel to the entries, and those without a cel stay empty. The loop must finish
    // before the palette is copied out below.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        Layer const& layer = *entries[index].layer;
        if (layer.kind() == LayerKind::pixel && layer.pixels().width() >= 1 && layer.pixels().height() >= 1) {
            cel_streams[index] = compress(cel_pixels(layer, indexed ? &*indexed : nullptr));
        }
    }
    if (indexed) {
        palette = indexed->choice->colors();
        palette_alphas = indexed->choice->alphas();
        // The entries' alphas as they were listed: the header's transparent
        // index makes its pixels clear whatever its entry says.
        std::vector<std::uint8_t> const listed = palette_editing_alphas(document);
        // Only the front part that both lists share is overwritten; entries added while choosing
        // keep the alphas the choice gave them.
        std::copy_n(listed.begin(), std::min(listed.size(), palette_alphas.size()), palette_alphas.begin());
    }
    // In an RGBA file no alphas were gathered, so every palette entry becomes opaque here.
    palette_alphas.resize(palette.size(), 255);

    std::vector<std::uint8_t> chunks;
    std::uint32_t chunk_count = 0;
    if (!palette.empty()) {
        std::vector<std::uint8_t> payload;
        // The entry count is followed by the first and last index covered. The last is size - 1,
        // which cannot wrap because the palette is not empty.
        append_u32_le(payload, static_cast<std::uint32_t>(palette.size()));
        append_u32_le(payload, 0);
        append_u32_le(payload, static_cast<std::uint32_t>(palette.size() - 1));
        payload.resize(payload.size() + 8, 0);
        // Each entry with its own alpha; the header's transparent index says
        // which one transparent pixels use.
        for (std::size_t i = 0; i < palette.size(); ++i) {
            append_u16_le(payload, 0);
            payload.insert(payload.end(), {palette[i].r, palette[i].g, palette[i].b, palette_alphas[i]});
        }
        append_chunk(chunks, 0x2019, payload);
        ++chunk_count;
    }
    for (Entry const& entry : entries) {
        Layer const& layer = *entry.layer;
        std::vector<std::uint8_t> payload;
        // Gives 3 for a visible layer and 2 for a hidden one.
        append_u16_le(payload, static_cast<std::uint16_t>(2 | (layer.visible() ? 1 : 0)));
        append_u16_le(payload, layer.kind() == LayerKind::group ? 1 : 0);
        // The tree survives only as these levels together with the chunk order, so layers must be
        // written in list order.
        append_u16_le(payload, entry.level);
        append_u16_le(payload, 0);
        append_u16_le(payload, 0);
        append_u16_le(payload, code_for_blend_mode(layer.blend_mode()));
        // Adding a half rounds to the nearest byte: opacity 0.5 gives 127.5 + 0.5 = 128. The clamp
        // holds values outside 0 to 1 within the byte.
        payload.push_back(static_cast<std::uint8_t>(std::clamp(static_cast<int>(layer.opacity() * 255.0f + 0.5f), 0, 255)));
        payload.insert(payload.end(), 3, 0);
        append_u16_le(payload, static_cast<std::uint16_t>(layer.name().size()));
        payload.insert(payload.end(), layer.name().begin(), layer.name().end());
        append_chunk(chunks, 0x2004, payload);
        ++chunk_count;
    }
    // The condition for skipping a layer must mirror the one that filled cel_streams, or a cel
    // would be written with no pixel data.
    for (std::size_t index = 0; index < entries.size(); ++index) {
        Layer const& layer = *entries[index].layer;
        PixelBuffer const& pixels = layer.pixels();
        if (layer.kind() != LayerKind::pixel || pixels.width() < 1 || pixels.height() < 1) {
            continue;
        }
        std::vector<std::uint8_t> payload;
        append_u16_le(payload, static_cast<std::uint16_t>(index));
        // Keeps the low 16 bits of the two's complement value, so x = -5 is stored as 65531 and
        // reads back as -5 in a signed field.
        append_u16_le(payload, static_cast<std::uint16_t>(layer.bounds().x & 0xFFFF));
        append_u16_le(payload, static_cast<std::uint16_t>(layer.bounds().y & 0xFFFF));
        payload.push_back(255);
        append_u16_le(payload, 2);
        append_u16_le(payload, 0);
        payload.insert(payload.end(), 5, 0);
        append_u16_le(payload, static_cast<std::uint16_t>(pixels.width()));
        append_u16_le(payload, static_cast<std::uint16_t>(pixels.height()));
        payload.insert(payload.end(), cel_streams[index].begin(), cel_streams[index].end());
        append_chunk(chunks, 0x2005, payload);
        ++chunk_count;
    }
    // 144 is the 128-byte file header plus the 16-byte frame header; with this check the 32-bit
    // sizes below cannot wrap.
    if (chunks.size() > std::numeric_limits<std::uint32_t>::max() - 144) {
        throw std::runtime_error("The document is too large for an Aseprite file");
    }

    std::vector<std::uint8_t> out;
    out.reserve(144 + chunks.size());
    append_u32_le(out, static_cast<std::uint32_t>(144 + chunks.size()));
    append_u16_le(out, 0xA5E0);
    append_u16_le(out, 1);
    append_u16_le(out, static_cast<std::uint16_t>(document.width()));
    append_u16_le(out, static_cast<std::uint16_t>(document.height()));
    append_u16_le(out, indexed ? 8 : 32);
    append_u32_le(out, 3);
    append_u16_le(out, 100);
    append_u32_le(out, 0);
    append_u32_le(out, 0);
    // Fits in a byte because indexed mode is entered only when an index up to 255 is available for
    // transparency.
    out.push_back(indexed ? static_cast<std::uint8_t>(indexed->choice->transparent_index()) : 0);
    out.insert(out.end(), 3, 0);
    append_u16_le(out, static_cast<std::uint16_t>(palette.size()));
    out.push_back(1);
    out.push_back(1);
    // The fields so far take 36 bytes; the other 92 are filled with zeros so that the frame starts
    // at byte 128.
    out.resize(128, 0);
    // The frame size includes the 16 bytes of the frame header itself.
    append_u32_le(out, static_cast<std::uint32_t>(16 + chunks.size()));
    append_u16_le(out, 0xF1FA);
    // The 16-bit count is capped and the full one follows in 32 bits: 70000 chunks are stored as
    // 65535 and then 70000.
    append_u16_le(out, static_cast<std::uint16_t>(std::min<std::uint32_t>(chunk_count, 0xFFFF)));
    append_u16_le(out, 100);
    out.insert(out.end(), 2, 0);
    append_u32_le(out, chunk_count);
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// The bytes are complete before the path is touched, so a document that write refuses leaves an
// existing file as it was.
void DocumentIo::write_file(const Document& document, const std::filesystem::path& path)
{
    auto const bytes = write(document);
    formats::write_file_atomically(path, bytes, "Could not open Aseprite file for writing",
                                   "Could not write Aseprite file");
}

} // namespace velmor::aseprite
