/*
 * Reads TGA files into a one-layer document and writes documents back as TGA. Reading goes
 * strictly forward through one Cursor: header, id field, colour map, then pixels, which are
 * unpacked in file order before being flipped, mapped and reordered to RGB. An indexed file also
 * yields a palette and the layer's indices. Writing picks an uncompressed indexed image for a
 * document in palette editing and a run-length 32-bit image otherwise.
 */
#include "formats/tga/tga_document_io.h"

#include "core/palette/palette_entries.h"
#include "core/pixels/layer_alpha.h"
#include "formats/shared/file_io.h"
#include "formats/shared/little_endian.h"
#include "render/flatten/flatten_rgba8.h"
#include "render/flatten/indexed_flatten.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velmor::tga {
namespace {

constexpr char const* data_ended = "TGA data ended unexpectedly";

// The header fields in use; the image origin is left out. Everything defaults to zero, so the
// writer sets only what differs.
struct Header {
    std::uint8_t id_length = 0;
    std::uint8_t color_map_type = 0;
    std::uint8_t image_type = 0;
    std::uint16_t map_first = 0;
    std::uint16_t map_length = 0;
    std::uint8_t map_entry_bits = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t bits_per_pixel = 0;
    std::uint8_t descriptor = 0;

    // Clearing the run-length bit folds types 9, 10 and 11 onto 1, 2 and 3: indexed, true colour
    // and greyscale.
    int base_type() const { return image_type & ~8; }
    bool run_length() const { return (image_type & 8) != 0; }
};

// Bounds-checked little-endian reads over the file; every overrun is the
// format's data-ended error.
class Cursor {
public:
    explicit Cursor(std::span<unsigned char const> data) : data_(data) {}

    std::size_t remaining() const { return data_.size() - position_; }
    // Comparing with the remaining bytes, not adding to the position, means a huge n cannot wrap
    // around. The returned pointer refers to the caller's data and lives only as long as that
    // does.
    std::uint8_t const* take(std::size_t n)
    {
        if (n > remaining()) {
            throw std::runtime_error(data_ended);
        }
        std::uint8_t const* p = data_.data() + position_;
        position_ += n;
        return p;
    }
    std::uint8_t u8() { return *take(1); }
    std::uint16_t u16() { return formats::load_u16_le(take(2)); }

private:
    std::span<unsigned char const> data_;
    std::size_t position_ = 0;
};

Header read_header(Cursor& cursor)
{
    // Bytes 8 to 11 hold the image origin and are skipped.
    std::uint8_t const* p = cursor.take(18);
    Header h;
    h.id_length = p[0];
    h.color_map_type = p[1];
    h.image_type = p[2];
    h.map_first = formats::load_u16_le(p + 3);
    h.map_length = formats::load_u16_le(p + 5);
    h.map_entry_bits = p[7];
    h.width = formats::load_u16_le(p + 12);
    h.height = formats::load_u16_le(p + 14);
    h.bits_per_pixel = p[16];
    h.descriptor = p[17];
    return h;
}

// Depths of 15 and 16 bits pass here so that read can refuse them with a more precise message;
// can_read therefore accepts them too.
bool header_supported(Header const& h)
{
    bool const type_ok = h.image_type == 1 || h.image_type == 2 || h.image_type == 3 || h.image_type == 9
        || h.image_type == 10 || h.image_type == 11;
    bool const depth_ok = h.bits_per_pixel == 8 || h.bits_per_pixel == 15 || h.bits_per_pixel == 16
        || h.bits_per_pixel == 24 || h.bits_per_pixel == 32;
    return type_ok && h.color_map_type <= 1 && h.width != 0 && h.height != 0 && depth_ok;
}

struct MapEntry {
    std::uint8_t r, g, b, a;
};

// The stored pixel bytes in file order, width x height x bytes per pixel.
std::vector<std::uint8_t> read_pixel_data(Cursor& cursor, Header const& h, std::size_t pixel_bytes)
{
    // Widened first, because both sides would promote to int and 65535 x 65535 does not fit in
    // one.
    std::size_t const pixel_count = std::size_t(h.width) * h.height;
    std::size_t const expected = pixel_count * pixel_bytes;
    if (!h.run_length()) {
        // The bounds check happens in take, before the copy is allocated.
        std::uint8_t const* p = cursor.take(expected);
        return std::vector<std::uint8_t>(p, p + expected);
    }
    // A packet of one header byte and one pixel stands for at most 128
    // pixels; a file that cannot hold the declared size even at that ratio
    // is refused before anything that size is allocated.
    std::size_t const most_packets = (cursor.remaining() + pixel_bytes) / (pixel_bytes + 1);
    // For example, 10 bytes left at 4 bytes per pixel can start at most 2 packets, so more than
    // 256 pixels is refused.
    if (pixel_count > most_packets * 128) {
        throw std::runtime_error(data_ended);
    }
    std::vector<std::uint8_t> out(expected);
    std::size_t produced = 0;
    while (produced < expected) {
        std::uint8_t const packet = cursor.u8();
        // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, while 0x03
        // is followed by 4 literal pixels.
        std::size_t const count = (packet & 0x7F) + 1;
        std::size_t const bytes = count * pixel_bytes;
        // A last packet that runs past the image is cut to fit. Packets may cross rows here, since
        // the image is decoded as one stream.
        std::size_t const keep = bytes < expected - produced ? bytes : expected - produced;
        if (packet & 0x80) {
            std::uint8_t const* value = cursor.take(pixel_bytes);
            for (std::size_t i = 0; i < keep; i += pixel_bytes) {
                std::memcpy(out.data() + produced + i, value, pixel_bytes);
            }
        } else {
            // The packet's full length must be present in the file even when only part of it is
            // kept.
            std::uint8_t const* values = cursor.take(bytes);
            std::memcpy(out.data() + produced, values, keep);
        }
        produced += keep;
    }
    return out;
}

// Packets never cross rows, so each row decodes on its own.
void append_rle_rgba(std::vector<std::uint8_t>& out, PixelBuffer const& rgba)
{
    int const width = rgba.width();
    // Leaves room for all-literal rows: one header byte per 128 pixels, which is 512 bytes, plus
    // one for each row's short last packet.
    out.reserve(out.size() + rgba.byte_size() + rgba.byte_size() / 512 + std::size_t(rgba.height()) + 16);
    auto same = [](std::uint8_t const* a, std::uint8_t const* b) { return std::memcmp(a, b, 4) == 0; };
    std::uint8_t bgra[4 * 128];
    for (int y = 0; y < rgba.height(); ++y) {
        std::uint8_t const* row = rgba.row(y).data();
        int i = 0;
        while (i < width) {
            std::uint8_t const* pixel = row + 4 * i;
            int run = 1;
            // A run stops at 128 pixels, the most that seven bits of count less one can express.
            while (i + run < width && run < 128 && same(row + 4 * (i + run), pixel)) {
                ++run;
            }
            if (run >= 2) {
                out.push_back(std::uint8_t(0x80 | (run - 1)));
                // Pixels are stored blue first, so red and blue swap places.
                std::uint8_t const value[4] = {pixel[2], pixel[1], pixel[0], pixel[3]};
                out.insert(out.end(), value, value + 4);
                i += run;
                continue;
            }
            int count = 1;
            // The literal packet ends before a pixel that equals its successor, leaving that pair
            // to the next run. For A B C C it takes A and B, then C C becomes a run of 2. Starting
            // the count at 1 guarantees progress.
            while (i + count < width && count < 128
                && !(i + count + 1 < width && same(row + 4 * (i + count), row + 4 * (i + count + 1)))) {
                ++count;
            }
            out.push_back(std::uint8_t(count - 1));
            for (int k = 0; k < count; ++k) {
                std::uint8_t const* p = row + 4 * (i + k);
                bgra[4 * k] = p[2];
                bgra[4 * k + 1] = p[1];
                bgra[4 * k + 2] = p[0];
                bgra[4 * k + 3] = p[3];
            }
            out.insert(out.end(), bgra, bgra + 4 * count);
            i += count;
        }
    }
}

// Emits the 18 bytes in the order read_header expects, so the two must stay in step.
void append_header(std::vector<std::uint8_t>& out, Header const& h)
{
    out.push_back(h.id_length);
    out.push_back(h.color_map_type);
    out.push_back(h.image_type);
    formats::append_u16_le(out, h.map_first);
    formats::append_u16_le(out, h.map_length);
    out.push_back(h.map_entry_bits);
    // The image origin, written as zero for both axes.
    formats::append_u16_le(out, 0);
    formats::append_u16_le(out, 0);
    formats::append_u16_le(out, h.width);
    formats::append_u16_le(out, h.height);
    out.push_back(h.bits_per_pixel);
    out.push_back(h.descriptor);
}

} // namespace

bool DocumentIo::can_read(std::span<unsigned char const> data)
{
    // Too short for a header, which would make the cursor throw; a probe answers false instead.
    // Only the header is examined, so read can still fail on a file accepted here.
    if (data.size() <= 17) {
        return false;
    }
    Cursor cursor(data);
    return header_supported(read_header(cursor));
}

Document DocumentIo::read(std::span<unsigned char const> data, std::vector<std::string>* warnings)
{
    Cursor cursor(data);
    Header const h = read_header(cursor);
    if (!header_supported(h)) {
        throw std::runtime_error("File is not a supported TGA image");
    }
    if (h.bits_per_pixel == 15 || h.bits_per_pixel == 16) {
        throw std::runtime_error("15/16-bit TGA images are not supported yet; convert to 24-bit or 32-bit");
    }
    cursor.take(h.id_length);

    std::vector<MapEntry> map;
    // A map can accompany a true-colour image as well. It must be consumed even when unused, since
    // the pixels start after it.
    if (h.color_map_type == 1) {
        if (h.map_entry_bits != 24 && h.map_entry_bits != 32) {
            throw std::runtime_error("TGA color maps must be 24-bit or 32-bit");
        }
        std::size_t const entry_bytes = h.map_entry_bits / 8;
        std::uint8_t const* entries = cursor.take(std::size_t(h.map_length) * entry_bytes);
        map.reserve(h.map_length);
        for (std::size_t i = 0; i < h.map_length; ++i) {
            std::uint8_t const* e = entries + i * entry_bytes;
            // Entries are stored blue first; 24-bit ones have no alpha and become opaque.
            map.push_back(MapEntry{e[2], e[1], e[0], entry_bytes == 4 ? e[3] : std::uint8_t(255)});
        }
    }
    int const base = h.base_type();
    if (base == 1) {
        // Covers both a header without a map and a map of length zero.
        if (map.empty()) {
            throw std::runtime_error("Indexed TGA image is missing its color map");
        }
        if (h.bits_per_pixel != 8) {
            throw std::runtime_error("Indexed TGA images must be 8-bit");
        }
    } else if (base == 3 && h.bits_per_pixel != 8) {
        throw std::runtime_error("Grayscale TGA images must be 8-bit");
    } else if (base == 2 && h.bits_per_pixel == 8) {
        // One byte cannot hold a true-colour pixel.
        throw std::runtime_error("8-bit true-color TGA images are not supported");
    }

    std::size_t const pixel_bytes = h.bits_per_pixel / 8;
    std::vector<std::uint8_t> const stored = read_pixel_data(cursor, h, pixel_bytes);

    // An indexed image gets alpha from 32-bit map entries, not from its 8-bit pixels.
    bool const rgba = h.bits_per_pixel == 32 || (base == 1 && h.map_entry_bits == 32);
    int const width = h.width;
    int const height = h.height;
    PixelBuffer pixels(width, height, rgba ? PixelFormat::rgba8() : PixelFormat::rgb8());
    std::size_t const channels = rgba ? 4 : 3;
    // Without this bit the bottom row comes first: in an image 10 rows high, output row 0 is then
    // read from stored row 9. The right-first bit mirrors columns in the same way.
    bool const top_first = (h.descriptor & 0x20) != 0;
    bool const right_first = (h.descriptor & 0x10) != 0;
    std::size_t const stored_row_bytes = std::size_t(width) * pixel_bytes;
    std::vector<std::uint8_t> indices(base == 1 ? std::size_t(width) * std::size_t(height) : 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t const* row = stored.data() + std::size_t(top_first ? y : height - 1 - y) * stored_row_bytes;
        std::uint8_t* out = pixels.row(y).data();
        for (int x = 0; x < width; ++x) {
            std::uint8_t const* in = row + std::size_t(right_first ? width - 1 - x : x) * pixel_bytes;
            std::uint8_t* px = out + std::size_t(x) * channels;
            if (base == 1) {
                std::size_t index = in[0];
                // The map holds only entries from map_first on, so with map_first 16 a stored
                // index of 20 means slot 4.
                if (index >= h.map_first) {
                    index -= h.map_first;
                }
                if (index >= map.size()) {
                    throw std::runtime_error("TGA pixel references a missing color map entry");
                }
                MapEntry const& e = map[index];
                // Records the slot after the shift, not the stored byte, so it matches the palette
                // built from the same map below.
                indices[std::size_t(y) * std::size_t(width) + std::size_t(x)] = std::uint8_t(index);
                px[0] = e.r;
                px[1] = e.g;
                px[2] = e.b;
                if (rgba) {
                    px[3] = e.a;
                }
            } else if (base == 3) {
                px[0] = px[1] = px[2] = in[0];
            } else {
                px[0] = in[2];
                px[1] = in[1];
                px[2] = in[0];
                if (rgba) {
                    px[3] = in[3];
                }
            }
        }
    }

    // The flag is also used for the palette below, so that its entries become opaque together with
    // the pixels.
    bool const alpha_ignored = rgba && make_uniform_zero_alpha_opaque(pixels);
    if (alpha_ignored && warnings) {
        warnings->push_back("The TGA alpha channel was uniformly zero and was treated as opaque");
    }

    Document document(width, height, pixels.format());
    document.add_pixel_layer("Background", std::move(pixels));
    // A map with more than 256 entries still colours the pixels, but the document then gets no
    // palette or indices.
    if (base == 1 && !map.empty() && map.size() <= 256) {
        IndexedPalette palette;
        for (MapEntry const& e : map) {
            // The first clear entry stands for transparency; it keeps its
            // place so that every index stays where the file put it.
            if (e.a == 0 && rgba && !alpha_ignored && palette.transparent_index < 0) {
                palette.transparent_index = std::int32_t(palette.colors.size());
            }
            palette.colors.push_back(RgbColor{e.r, e.g, e.b});
            palette.alphas.push_back(rgba && !alpha_ignored ? e.a : std::uint8_t(255));
        }
        palette.bits_per_index = 8;
        document.indexed_palette() = std::move(palette);
        keep_layer_indices(document, document.layers().back(), std::move(indices));
    }
    return document;
}

Document DocumentIo::read_file(std::filesystem::path const& path, std::vector<std::string>* warnings)
{
    std::vector<std::uint8_t> const bytes = formats::read_whole_file(path, "Could not open TGA file");
    Document document = read(bytes, warnings);
    formats::name_bottom_layer_after_file(document, path);
    return document;
}

std::vector<std::uint8_t> DocumentIo::write(Document const& document)
{
    if (document.width() < 1 || document.height() < 1) {
        throw std::runtime_error("Cannot write an empty TGA image");
    }
    // The header stores each side in 16 bits, so a width of 65536 would be written as 0.
    if (document.width() > 65535 || document.height() > 65535) {
        throw std::runtime_error("TGA images cannot exceed 65535 pixels per side");
    }
    Header h;
    h.width = std::uint16_t(document.width());
    h.height = std::uint16_t(document.height());
    std::vector<std::uint8_t> out;
    // Palette editing with an empty colour list falls through to the 32-bit path.
    if (document.palette_editing() && !document.palette_editing()->colors.empty()) {
        IndexedImage const indexed = indexed_flatten_for_palette_mode(document);
        // Transparent and translucent pixels keep their alpha through the
        // entries of a map with alpha.
        bool const transparent = indexed.transparent_index >= 0
            || std::any_of(indexed.alphas.begin(), indexed.alphas.end(), [](std::uint8_t a) { return a != 255; });
        h.color_map_type = 1;
        h.image_type = 1;
        h.map_length = std::uint16_t(indexed.palette.size());
        h.map_entry_bits = transparent ? 32 : 24;
        h.bits_per_pixel = 8;
        // 0x20 marks the top row as first, and the low bits give the alpha depth: 0x28 is top
        // first with 8 alpha bits.
        h.descriptor = transparent ? 0x28 : 0x20;
        out.reserve(18 + 4 * indexed.palette.size() + indexed.indices.size());
        append_header(out, h);
        for (std::size_t i = 0; i < indexed.palette.size(); ++i) {
            RgbColor const& c = indexed.palette[i];
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            if (transparent) {
                // The transparent index is written as clear whatever its listed alpha; entries
                // beyond the end of the alpha list are opaque.
                out.push_back(std::int32_t(i) == indexed.transparent_index ? 0
                        : i < indexed.alphas.size()                        ? indexed.alphas[i]
                                                                           : 255);
            }
        }
        out.insert(out.end(), indexed.indices.begin(), indexed.indices.end());
        return out;
    }
    PixelBuffer const rgba = flatten_document_rgba8(document);
    // Run-length true colour with 8 alpha bits, even when every pixel is opaque.
    h.image_type = 10;
    h.bits_per_pixel = 32;
    h.descriptor = 0x28;
    append_header(out, h);
    append_rle_rgba(out, rgba);
    return out;
}

void DocumentIo::write_file(Document const& document, std::filesystem::path const& path)
{
    // Encoding finishes before the target is involved, so a document that cannot be written leaves
    // an existing file untouched.
    std::vector<std::uint8_t> const bytes = write(document);
    formats::write_file_atomically(path, bytes, "Could not open TGA file for writing", "Could not write TGA file");
}

} // namespace velmor::tga
