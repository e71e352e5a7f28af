/*
 * Reads uncompressed BMP data of 2, 4, 8, 24 or 32 bits per pixel into a document with one layer,
 * and writes a document's flattened picture as 32-bit, 24-bit or indexed BMP. Reading validates
 * the header first, and the later steps rely on the ranges it has established. Writing picks one
 * writer by encoding; each checks the file size in 64-bit arithmetic, emits the headers and then
 * stores the rows from the bottom up. An indexed file's palette and pixel indices are kept with
 * the document, so that saving at the same depth can give each pixel its old entry back.
 */
#include "formats/bmp/bmp_document_io.h"

#include "core/palette/palette_entries.h"
#include "core/palette/palette_lut.h"
#include "core/palette/palette_mapping.h"
#include "core/palette/palette_quantize.h"
#include "core/pixels/layer_alpha.h"
#include "formats/palette/palette_files.h"
#include "formats/shared/file_io.h"
#include "formats/shared/little_endian.h"
#include "render/flatten/bmp_flatten.h"
#include "render/flatten/flatten_rgba8.h"
#include "render/flatten/indexed_flatten.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace velmor::bmp {
namespace {

using formats::append_u16_le;
using formats::append_u32_le;
using formats::load_u16_le;
using formats::load_u32_le;

constexpr char const* pixel_data_truncated = "BMP pixel data is truncated";
// Red, green, blue, alpha, in the order of the header's mask fields. The 32-bit writer stores
// these and the reader accepts no others, so alpha written here is recognised when the file is
// opened again.
constexpr std::uint32_t standard_masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

// Reinterprets the same 32 bits as signed, which matters for the height, where a negative value
// means rows stored from the top down.
std::int32_t load_i32_le(unsigned char const* p)
{
    return static_cast<std::int32_t>(load_u32_le(p));
}

// Bytes of one stored row: the bits rounded up to whole 32-bit words. 64-bit
// arithmetic, so no header-allowed width can overflow it.
std::uint64_t row_bytes_for(std::uint64_t bits_per_pixel, std::uint64_t width)
{
    // Three 24-bit pixels need 72 bits: (72 + 31) / 32 = 3 words, so 12 bytes, of which the last 3
    // are padding.
    return (bits_per_pixel * width + 31) / 32 * 4;
}

// Whether rows x row_bytes bytes fit in `available`, without forming a
// product that could wrap.
bool rows_fit(std::uint64_t row_bytes, std::uint64_t rows, std::uint64_t available)
{
    // Dividing the space avoids the product. The test for zero comes first to keep the division
    // defined.
    return row_bytes == 0 || rows <= available / row_bytes;
}

// An inch is 0.0254 metres, so 2835 pixels per metre come out at about 72. Zero and negative
// values, which state no usable resolution, also give 72.
double ppi_from_metres(std::int32_t pixels_per_metre)
{
    return pixels_per_metre > 0 ? pixels_per_metre * 0.0254 : 72.0;
}

// The reverse conversion: 72 ppi is 2834.6, stored as 2835. A resolution that is zero, negative or
// not finite falls back to 11811, about 300 ppi, and the limits keep the result positive and
// within 32 bits.
std::int32_t metres_from_ppi(double ppi)
{
    double metres = 11811.0;
    if (std::isfinite(ppi) && ppi > 0) {
        metres = std::round(ppi / 0.0254); // halves away from zero
    }
    if (metres < 1) {
        metres = 1;
    } else if (metres > 1000000) {
        metres = 1000000;
    }
    return static_cast<std::int32_t>(metres);
}

// Writes 14 bytes. Both sizes are given by the caller, because the pixel offset depends on the
// header and palette that follow.
void append_file_header(std::vector<unsigned char>& out, std::uint32_t file_size, std::uint32_t pixel_offset)
{
    out.push_back('B');
    out.push_back('M');
    append_u32_le(out, file_size);
    append_u16_le(out, 0);
    append_u16_le(out, 0);
    append_u32_le(out, pixel_offset);
}

// Writes the 40 bytes common to both header sizes used here; a caller that passes a larger
// header_size must append the rest itself. The height goes out positive, which commits every
// writer to storing the bottom row first.
void append_info_header(std::vector<unsigned char>& out, Document const& document, std::uint32_t header_size,
    std::uint16_t bits, std::uint32_t compression, std::uint32_t image_size, std::uint32_t colors_used)
{
    append_u32_le(out, header_size);
    append_u32_le(out, std::uint32_t(document.width()));
    append_u32_le(out, std::uint32_t(document.height()));
    append_u16_le(out, 1);
    append_u16_le(out, bits);
    append_u32_le(out, compression);
    append_u32_le(out, image_size);
    append_u32_le(out, std::uint32_t(metres_from_ppi(document.print_settings().horizontal_resolution)));
    append_u32_le(out, std::uint32_t(metres_from_ppi(document.print_settings().vertical_resolution)));
    append_u32_le(out, colors_used);
    append_u32_le(out, 0);
}

// The document's RGBA8 picture for a 32-bit file: a plain single layer's own
// pixels when the compositor would only copy them, else built here.
struct RgbaForWriting {
    PixelBuffer built;
    // Borrowed from the document, which must outlive this struct and stay unchanged while the
    // pixels are read.
    PixelBuffer const* layer_pixels = nullptr;
    // The compositor leaves no colour under full transparency; a layer's own
    // pixels may keep some, which the file must not show.
    bool clear_transparent_colour = false;

    // Picks the source on each call instead of keeping a pointer to built, so returning or moving
    // the struct leaves no pointer into the old object.
    PixelBuffer const& pixels() const { return layer_pixels != nullptr ? *layer_pixels : built; }
};

// Tries the cheapest source first: the layer's own pixels without a copy, then the document-alpha
// shortcut, then full compositing. Only the first sets the clearing flag.
RgbaForWriting rgba_pixels_for_writing(Document const& document)
{
    RgbaForWriting picture;
    if (PixelBuffer const* plain = plain_layer_rgba8(document)) {
        picture.layer_pixels = plain;
        picture.clear_transparent_colour = true;
        return picture;
    }
    // With an active blend-if the shortcut is passed over and the picture is composited in full.
    if (!render_detail::layers_have_active_blend_if(document.layers())) {
        // A document-alpha image keeps the file's colour under its alpha on
        // purpose, so that it survives being saved again.
        if (auto shortcut = document_alpha_rgba8(document)) {
            picture.built = std::move(*shortcut);
            return picture;
        }
    }
    picture.built = PixelBuffer(document.width(), document.height(), PixelFormat::rgba8());
    composite_document_rgba8(document, picture.built);
    return picture;
}

// The pixels start at byte 122: 14 for the file header and 108 for the longer info header, which
// has room for the channel masks.
std::vector<unsigned char> write_rgba32(Document const& document)
{
    RgbaForWriting const picture = rgba_pixels_for_writing(document);
    PixelBuffer const& rgba = picture.pixels();
    bool const clear_transparent = picture.clear_transparent_colour;
    std::uint64_t const pixels = std::uint64_t(document.width()) * std::uint64_t(document.height());
    // At 2^30 pixels the image alone would be 2^32 bytes. The second check adds the headers: one
    // pixel fewer passes here but is still refused there.
    if (pixels >= (std::uint64_t(1) << 30)) {
        throw std::runtime_error("BMP image is too large to write");
    }
    std::uint64_t const image_size = 4 * pixels;
    if (122 + image_size > 0xFFFFFFFFu) {
        throw std::runtime_error("BMP file is too large to write");
    }
    std::vector<unsigned char> out;
    out.reserve(std::size_t(122 + image_size));
    append_file_header(out, std::uint32_t(122 + image_size), 122);
    // Compression 3 says that masks follow. The reader takes the fourth byte as declared alpha
    // only with this value and the standard masks.
    append_info_header(out, document, 108, 32, 3, std::uint32_t(image_size), 0);
    for (std::uint32_t mask : standard_masks) {
        append_u32_le(out, mask);
    }
    append_u32_le(out, 0x73524742); // LCS_sRGB
    // 74 bytes are written by now, so 48 zeros complete the header.
    out.resize(122, 0);             // end points and gamma

    // Each row is appended as it stands and its red and blue swapped in
    // place, a word at a time: no zero-filled pass over the whole output.
    std::size_t const row_bytes = 4 * std::size_t(document.width());
    // Runs backwards through the rows because the positive height promises the bottom row first.
    // Rows of four-byte pixels need no padding.
    for (int y = document.height() - 1; y >= 0; --y) {
        std::uint8_t const* src = rgba.row(y).data();
        std::size_t const start = out.size();
        out.insert(out.end(), src, src + row_bytes);
        // Taken afresh after the insert, since growing a vector may move its storage.
        unsigned char* dst = out.data() + start;
        for (std::size_t i = 0; i < row_bytes; i += 4) {
            std::uint32_t v;
            std::memcpy(&v, dst + i, 4);
            // Green and alpha stay while the outer colour bytes trade places. On a little-endian
            // machine the bytes 11 22 33 44 load as 0x44332211, become 0x44112233 and are stored
            // as 33 22 11 44.
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            // The top byte is alpha, so a fully transparent pixel has its colour wiped too, as the
            // compositor would have left it.
            if (clear_transparent && (v >> 24) == 0) {
                v = 0;
            }
            std::memcpy(dst + i, &v, 4);
        }
    }
    return out;
}

std::vector<unsigned char> write_rgb24(Document const& document)
{
    // A plain single layer is laid over white row by row as it is written,
    // which is all the compositor would do with it.
    PixelBuffer const* const plain = plain_layer_rgba8(document);
    // Stays empty when the plain layer is used, so the flattening is skipped; the row loop must
    // then not touch it.
    PixelBuffer const rgb = plain ? PixelBuffer() : flatten_document_rgb8(document);
    std::uint64_t const row_bytes = row_bytes_for(24, std::uint64_t(document.width()));
    std::uint64_t const image_size = row_bytes * std::uint64_t(document.height());
    if (image_size >= (std::uint64_t(1) << 32)) {
        throw std::runtime_error("BMP image is too large to write");
    }
    if (54 + image_size > 0xFFFFFFFFu) {
        throw std::runtime_error("BMP file is too large to write");
    }
    std::vector<unsigned char> out;
    out.reserve(std::size_t(54 + image_size));
    append_file_header(out, std::uint32_t(54 + image_size), 54);
    append_info_header(out, document, 40, 24, 0, std::uint32_t(image_size), 0);
    // Zero-filling sets the padding at the end of each row, which the loop below never writes.
    out.resize(out.size() + std::size_t(image_size), 0);
    unsigned char* dst = out.data() + 54;
    std::size_t const width = std::size_t(document.width());
    for (int y = document.height() - 1; y >= 0; --y) {
        if (plain) {
            render_detail::rgba8_row_over_white_bgr(plain->row(y).data(), dst, width);
            // Advances by the stored row length, not by 3 * width, so that the padding is stepped
            // over.
            dst += row_bytes;
            continue;
        }
        std::uint8_t const* src = rgb.row(y).data();
        for (std::size_t x = 0; x < width; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
        dst += row_bytes;
    }
    return out;
}

// Each pixel's nearest palette colour, searched once per distinct colour and
// then read from a table over all 2^24 colours (32 MB, far cheaper than a
// hash lookup per pixel of a large picture).
std::vector<std::uint16_t> nearest_indices(PixelBuffer const& rgb, std::span<RgbColor const> palette)
{
    // Marks a colour not yet searched. It cannot be mistaken for a result as long as palettes stay
    // within the 256 entries that the deepest indexed format allows.
    constexpr std::uint16_t unknown = 0xFFFF;
    std::vector<std::uint16_t> indices(std::size_t(rgb.width()) * std::size_t(rgb.height()));
    std::vector<std::uint16_t> table(std::size_t(1) << 24, unknown);
    auto const bytes = rgb.data();
    for (std::size_t p = 0; p < indices.size(); ++p) {
        std::uint8_t const* px = bytes.data() + 3 * p;
        // Packs the three bytes into a table position below 2^24: the colour (255, 128, 0) becomes
        // 0xFF8000.
        std::uint32_t const key = (std::uint32_t(px[0]) << 16) | (std::uint32_t(px[1]) << 8) | px[2];
        // A reference, so the search result lands in the table and the next pixel of this colour
        // finds it.
        std::uint16_t& slot = table[key];
        if (slot == unknown) {
            slot = std::uint16_t(nearest_palette_index(RgbColor{px[0], px[1], px[2]}, palette));
        }
        indices[p] = slot;
    }
    return indices;
}

// Accepts either an indexed BMP, whose colour table is taken, or any format that palette_io reads.
// A palette that is too long is refused rather than cut, so no colours go missing unnoticed.
std::vector<RgbColor> palette_from_file(std::string const& path, std::size_t max_colors)
{
    if (path.empty()) {
        throw std::runtime_error("A palette file is required for indexed BMP palette export");
    }
    std::vector<std::uint8_t> const bytes = formats::read_whole_file(path, "Could not open BMP palette file");
    if (bytes.empty()) {
        throw std::runtime_error("Palette file is empty");
    }
    std::vector<RgbColor> colors;
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        Header const header = parse_header(bytes);
        // Checked here to give a fitting message; read_palette would otherwise reject the depth
        // with a more general one.
        if (header.bits_per_pixel != 2 && header.bits_per_pixel != 4 && header.bits_per_pixel != 8) {
            throw std::runtime_error("BMP palette file must be an indexed BMP");
        }
        colors = read_palette(bytes, header);
    } else {
        colors = palette_io::read_palette_bytes(bytes).colors;
    }
    if (colors.empty()) {
        throw std::runtime_error("Palette file does not contain any colors");
    }
    if (colors.size() > max_colors) {
        throw std::runtime_error("Palette file has too many colors for the selected BMP depth");
    }
    return colors;
}

std::vector<unsigned char> write_indexed(Document const& document, WriteOptions const& options, int bits)
{
    // Also rejects a depth other than 2, 4 or 8 before any flattening is done.
    std::size_t const max_colors = max_palette_colors(bits);
    PixelBuffer rgb = flatten_document_rgb8(document);
    // Pixels are first mapped to the editing palette, without dithering, so that the modes below
    // count and match the mapped colours.
    if (document.palette_editing() && !document.palette_editing()->colors.empty()) {
        PaletteLut lut;
        lut.build(document.palette_editing()->colors);
        apply_palette_to_pixels(rgb, lut, PaletteDither::none, document.palette_editing()->alpha_threshold);
    }

    IndexedPixels indexed;
    switch (options.palette_mode) {
    case PaletteMode::exact:
        indexed = exact_palette_indices(document, rgb, bits, options.keep_document_palette);
        break;
    case PaletteMode::quantize:
        // Exact indexing is tried first, so a picture with few enough colours keeps them
        // unchanged. Only when that throws is the palette reduced and each pixel matched to its
        // nearest colour.
        try {
            indexed = exact_palette_indices(document, rgb, bits, options.keep_document_palette);
        } catch (std::runtime_error const&) {
            indexed.colors = median_cut_palette(collect_color_counts(rgb, 0), max_colors);
            indexed.indices = nearest_indices(rgb, indexed.colors);
        }
        break;
    case PaletteMode::palette_file:
        indexed.colors = palette_from_file(options.palette_path, max_colors);
        indexed.indices = nearest_indices(rgb, indexed.colors);
        break;
    }
    // Also catches a palette_mode that matches no case, since the colours are then still empty.
    // The upper limit keeps every index within its bits when pixels are packed.
    if (indexed.colors.empty() || indexed.colors.size() > max_colors) {
        throw std::runtime_error("Indexed BMP palette size is invalid");
    }

    std::uint64_t const row_bytes = row_bytes_for(std::uint64_t(bits), std::uint64_t(document.width()));
    std::uint64_t const image_size = row_bytes * std::uint64_t(document.height());
    if (image_size >= (std::uint64_t(1) << 32)) {
        throw std::runtime_error("BMP image is too large to write");
    }
    // Each palette entry takes four bytes, so 16 colours put the pixels at 54 + 64 = 118.
    std::uint64_t const offset = 54 + 4 * std::uint64_t(indexed.colors.size());
    if (offset + image_size > 0xFFFFFFFFu) {
        throw std::runtime_error("BMP file is too large to write");
    }
    std::vector<unsigned char> out;
    out.reserve(std::size_t(offset + image_size));
    append_file_header(out, std::uint32_t(offset + image_size), std::uint32_t(offset));
    // The true number of colours is stored, so a palette shorter than the depth allows needs no
    // filler entries.
    append_info_header(out, document, 40, std::uint16_t(bits), 0, std::uint32_t(image_size),
        std::uint32_t(indexed.colors.size()));
    for (RgbColor const& c : indexed.colors) {
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    // The zeros are needed for more than padding: at 2 and 4 bits, indices are merged into these
    // bytes with OR.
    out.resize(std::size_t(offset + image_size), 0);
    unsigned char* dst = out.data() + offset;
    std::size_t const width = std::size_t(document.width());
    int const per_byte = 8 / bits;
    for (int y = document.height() - 1; y >= 0; --y) {
        // The indices are held from the top row down without padding, unlike the rows of the file.
        std::uint16_t const* row = indexed.indices.data() + std::size_t(y) * width;
        if (bits == 8) {
            for (std::size_t x = 0; x < width; ++x) {
                dst[x] = static_cast<unsigned char>(row[x]);
            }
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                // The leftmost pixel goes into the highest bits. At 4 bits the shifts are 4 and 0;
                // at 2 bits they are 6, 4, 2 and 0.
                int const shift = 8 - bits * (1 + int(x % std::size_t(per_byte)));
                dst[x / std::size_t(per_byte)] |= static_cast<unsigned char>(row[x] << shift);
            }
        }
        dst += row_bytes;
    }
    return out;
}

} // namespace

// Looks at the signature alone, so a true result does not mean that read will accept the data.
bool DocumentIo::can_read(std::span<unsigned char const> data)
{
    return data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
}

// Checks every value that later code uses as a size or position and throws on the first one that
// fails. Depth and compression are only recorded, because read and palette_from_file accept
// different sets of them.
Header parse_header(std::span<unsigned char const> data)
{
    // 54 bytes are the file header plus the smallest accepted info header, which covers all fixed
    // fields read below.
    if (data.size() < 54) {
        throw std::runtime_error("BMP file is too short");
    }
    if (data[0] != 'B' || data[1] != 'M') {
        throw std::runtime_error("File is not a BMP image");
    }
    unsigned char const* p = data.data();
    Header h;
    h.file_size = load_u32_le(p + 2);
    h.pixel_offset = load_u32_le(p + 10);
    h.header_size = load_u32_le(p + 14);
    if (h.header_size < 40) {
        throw std::runtime_error("Unsupported BMP DIB header");
    }
    // Added in 64 bits, because a header size near 2^32 would otherwise wrap to a small number and
    // pass.
    if (data.size() < 14 + std::uint64_t(h.header_size)) {
        throw std::runtime_error("BMP DIB header is truncated");
    }
    h.width = load_i32_le(p + 18);
    h.height = load_i32_le(p + 22);
    if (load_u16_le(p + 26) != 1) {
        throw std::runtime_error("BMP plane count must be 1");
    }
    // A negative height is allowed and means top-down rows. INT_MIN is refused because it has no
    // positive counterpart in an int.
    if (h.width < 1 || h.height == 0 || h.height == INT_MIN) {
        throw std::runtime_error("BMP dimensions are invalid");
    }
    // Data longer than the stated size is accepted; only a shortfall is an error.
    if (data.size() < h.file_size) {
        throw std::runtime_error("BMP file is truncated");
    }
    // Keeps the offset between the end of the headers and the end of the data, so read can
    // subtract it from the size without wrapping.
    if (h.pixel_offset > data.size() || h.pixel_offset < 14 + std::uint64_t(h.header_size)) {
        throw std::runtime_error("BMP pixel offset is invalid");
    }
    h.bits_per_pixel = load_u16_le(p + 28);
    h.compression = load_u32_le(p + 30);
    h.x_pixels_per_metre = load_i32_le(p + 38);
    h.y_pixels_per_metre = load_i32_le(p + 42);
    h.colors_used = load_u32_le(p + 46);
    // The four masks end at byte 70, which is 14 + 56, so a header of this size is known to
    // contain them. Shorter headers leave has_masks unset, and read then refuses compression 3.
    if (h.header_size >= 56) {
        h.has_masks = true;
        for (int i = 0; i < 4; ++i) {
            h.masks[i] = load_u32_le(p + 54 + 4 * i);
        }
    }
    return h;
}

std::size_t max_palette_colors(int bits_per_pixel)
{
    switch (bits_per_pixel) {
    case 8:
        return 256;
    case 4:
        return 16;
    case 2:
        return 4;
    default:
        throw std::runtime_error("Unsupported indexed BMP bit depth");
    }
}

std::vector<RgbColor> read_palette(std::span<unsigned char const> data, Header const& header)
{
    std::size_t const max_colors = max_palette_colors(header.bits_per_pixel);
    // A count of zero stands for the full table, so the result is never empty; read uses an empty
    // palette to mean a file without one.
    std::size_t const count = header.colors_used == 0 ? max_colors : header.colors_used;
    if (count > max_colors) {
        throw std::runtime_error("BMP palette size is invalid");
    }
    std::uint64_t const start = 14 + std::uint64_t(header.header_size);
    // The table must end before the pixels begin. As parse_header has checked that offset against
    // the data, this also keeps the entries below within bounds.
    if (start + 4 * count > header.pixel_offset) {
        throw std::runtime_error("BMP palette is truncated");
    }
    std::vector<RgbColor> colors;
    colors.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char const* e = data.data() + start + 4 * i;
        // Entries are stored blue first, with a fourth byte that is ignored.
        colors.push_back(RgbColor{e[2], e[1], e[0]});
    }
    return colors;
}

// First tries to reuse the document's own palette, then builds a new one from the colours found.
// Expects three bytes per pixel with no gaps between rows, and throws when the new palette would
// exceed the depth.
IndexedPixels exact_palette_indices(Document const& document, PixelBuffer const& pixels, int bits_per_pixel,
    bool keep_document_palette)
{
    std::size_t const max_colors = max_palette_colors(bits_per_pixel);
    std::size_t const count = std::size_t(pixels.width()) * std::size_t(pixels.height());
    auto const bytes = pixels.data();
    auto key_at = [&](std::size_t p) {
        return palette_color_key(RgbColor{bytes[3 * p], bytes[3 * p + 1], bytes[3 * p + 2]});
    };

    auto const& document_palette = document.indexed_palette();
    // The depths must match: a document opened at 8 bits and saved at 4 gets a new palette even if
    // its own would fit.
    if (keep_document_palette && document_palette && document_palette->bits_per_index == bits_per_pixel
        && !document_palette->colors.empty() && document_palette->colors.size() <= max_colors) {
        // A colour listed twice maps to its first entry, unless the file
        // gave the pixel the other one and it still shows that colour.
        std::unordered_map<std::uint32_t, std::uint16_t> position;
        for (std::size_t i = 0; i < document_palette->colors.size(); ++i) {
            // emplace ignores a key already present, which is what makes the first of two equal
            // entries win.
            position.emplace(palette_color_key(document_palette->colors[i]), std::uint16_t(i));
        }
        std::vector<std::int16_t> const hints = palette_index_hints(document);
        bool usable = true;
        IndexedPixels reused;
        reused.indices.resize(count);
        // Must be a value that no colour key takes, or the first pixel would get index 0 without a
        // lookup.
        std::uint32_t last_key = 0xFFFFFFFFu;
        std::uint16_t last_index = 0;
        for (std::size_t p = 0; p < count && usable; ++p) {
            std::uint32_t const key = key_at(p);
            // A hint counts only if its entry still has the pixel's colour. With black at entries
            // 3 and 7, a black pixel hinted 7 keeps 7, while one without a hint gets 3; a pixel
            // since painted red ignores its hint.
            if (!hints.empty() && hints[p] >= 0 && std::size_t(hints[p]) < document_palette->colors.size()
                && palette_color_key(document_palette->colors[std::size_t(hints[p])]) == key) {
                reused.indices[p] = std::uint16_t(hints[p]);
                continue;
            }
            if (key != last_key) {
                auto const found = position.find(key);
                // A single colour outside the palette abandons the reuse for the whole picture,
                // and the partial indices are discarded.
                if (found == position.end()) {
                    usable = false;
                    break;
                }
                last_key = key;
                last_index = found->second;
            }
            reused.indices[p] = last_index;
        }
        if (usable) {
            // The whole palette is kept, unused entries included, so that the indices retain their
            // meaning.
            reused.colors = document_palette->colors;
            return reused;
        }
    }

    // New entries are numbered in order of first appearance from the top left: red, red, blue, red
    // gives the indices 0, 0, 1, 0.
    IndexedPixels fresh;
    fresh.indices.resize(count);
    std::unordered_map<std::uint32_t, std::uint16_t> seen;
    std::uint32_t last_key = 0xFFFFFFFFu;
    std::uint16_t last_index = 0;
    for (std::size_t p = 0; p < count; ++p) {
        std::uint32_t const key = key_at(p);
        // Neighbouring pixels often share a colour, so the map is consulted only when the colour
        // changes.
        if (key != last_key) {
            auto const found = seen.find(key);
            if (found != seen.end()) {
                last_index = found->second;
            } else {
                // Tested before adding, so exactly max_colors colours still pass and the next new
                // one throws.
                if (fresh.colors.size() == max_colors) {
                    throw std::runtime_error("Image has too many colors for exact indexed BMP export");
                }
                last_index = std::uint16_t(fresh.colors.size());
                seen.emplace(key, last_index);
                fresh.colors.push_back(palette_color_from_key(key));
            }
            last_key = key;
        }
        fresh.indices[p] = last_index;
    }
    return fresh;
}

Document DocumentIo::read(std::span<unsigned char const> data)
{
    Header const h = parse_header(data);
    int const bits = h.bits_per_pixel;
    if (bits != 32 && bits != 24 && bits != 8 && bits != 4 && bits != 2) {
        throw std::runtime_error("Unsupported BMP bit depth");
    }
    std::uint64_t const width = std::uint64_t(h.width);
    // Widened before negating; the header check has already excluded zero and INT_MIN, so the row
    // count fits in an int.
    std::uint64_t const rows = h.height < 0 ? std::uint64_t(-std::int64_t(h.height)) : std::uint64_t(h.height);
    std::uint64_t const available = data.size() - h.pixel_offset;
    std::vector<RgbColor> palette;
    bool alpha_declared = false;
    if (bits == 32) {
        bool const plain = h.compression == 0;
        // Compression 3 is accepted only with the standard masks, so the copy loop can rely on one
        // fixed byte order.
        bool const standard = h.compression == 3 && h.has_masks
            && std::equal(std::begin(h.masks), std::end(h.masks), std::begin(standard_masks));
        if (!plain && !standard) {
            throw std::runtime_error("Unsupported 32-bit BMP channel masks");
        }
        alpha_declared = standard;
    } else if (bits == 24) {
        if (h.compression != 0) {
            throw std::runtime_error("Compressed 24-bit BMP files are not supported");
        }
    } else {
        if (h.compression != 0) {
            throw std::runtime_error("Compressed indexed BMP files are not supported");
        }
        palette = read_palette(data, h);
    }
    std::uint64_t const row_bytes = row_bytes_for(std::uint64_t(bits), width);
    // Done before the picture is allocated, so a short file claiming huge dimensions fails here.
    // It also bounds every row read below.
    if (!rows_fit(row_bytes, rows, available)) {
        throw std::runtime_error(pixel_data_truncated);
    }

    int const w = h.width;
    int const height = int(rows);
    bool const rgba = bits == 32;
    PixelBuffer pixels(w, height, rgba ? PixelFormat::rgba8() : PixelFormat::rgb8());
    // One byte per pixel is enough, as a palette holds at most 256 colours. Files without a
    // palette need none.
    std::vector<std::uint8_t> indices(palette.empty() ? 0 : std::size_t(w) * std::size_t(height));
    for (int r = 0; r < height; ++r) {
        unsigned char const* src = data.data() + h.pixel_offset + std::size_t(r) * std::size_t(row_bytes);
        // Bottom-up files are turned over: with 10 rows, stored row 0 goes to row 9. A negative
        // height keeps the stored order.
        std::uint8_t* dst = pixels.row(h.height < 0 ? r : height - 1 - r).data();
        if (bits == 32) {
            for (int x = 0; x < w; ++x) {
                dst[4 * x] = src[4 * x + 2];
                dst[4 * x + 1] = src[4 * x + 1];
                dst[4 * x + 2] = src[4 * x];
                dst[4 * x + 3] = src[4 * x + 3];
            }
        } else if (bits == 24) {
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
        } else {
            int const per_byte = 8 / bits;
            unsigned const mask = (1u << bits) - 1;
            for (int x = 0; x < w; ++x) {
                // Undoes the packing of write_indexed, leftmost pixel in the highest bits: at 2
                // bits the byte 0xB4 yields 2, 3, 1, 0.
                int const shift = 8 - bits * (1 + x % per_byte);
                std::size_t const index = (src[x / per_byte] >> shift) & mask;
                // A palette may be shorter than the depth allows: a 4-bit file with 10 colours can
                // still contain the index 12.
                if (index >= palette.size()) {
                    throw std::runtime_error("BMP pixel references a missing palette color");
                }
                RgbColor const c = palette[index];
                // Uses the same row flip as the pixels, so that indices and colours stay aligned
                // in the layer.
                indices[std::size_t(h.height < 0 ? r : height - 1 - r) * std::size_t(w) + std::size_t(x)] =
                    std::uint8_t(index);
                dst[3 * x] = c.r;
                dst[3 * x + 1] = c.g;
                dst[3 * x + 2] = c.b;
            }
        }
    }

    // Uncompressed 32-bit pixels have no alpha mask: most writers leave the
    // fourth byte at zero, which as alpha would make the picture invisible.
    // A file whose masks name an alpha channel means what it says.
    if (rgba && !alpha_declared) {
        make_uniform_zero_alpha_opaque(pixels);
    }
    Document document(w, height, pixels.format());
    document.print_settings().horizontal_resolution = ppi_from_metres(h.x_pixels_per_metre);
    document.print_settings().vertical_resolution = ppi_from_metres(h.y_pixels_per_metre);
    document.add_pixel_layer("Imported BMP", std::move(pixels));
    // Must follow the adding of the layer, since the indices are attached to the last one. Both
    // vectors are moved away here and are not to be used afterwards.
    if (!palette.empty()) {
        document.indexed_palette() = IndexedPalette{std::move(palette), std::uint16_t(bits)};
        keep_layer_indices(document, document.layers().back(), std::move(indices));
    }
    return document;
}

Document DocumentIo::read_file(std::filesystem::path const& path)
{
    std::vector<std::uint8_t> const bytes = formats::read_whole_file(path, "Could not open BMP file");
    Document document = read(bytes);
    formats::name_bottom_layer_after_file(document, path);
    return document;
}

// Dispatches to one of three writers. They rely on the dimensions being at least 1, which is
// checked here and not repeated in them.
std::vector<unsigned char> DocumentIo::write(Document const& document, WriteOptions options)
{
    // The unsigned cast turns a negative value into a large one, so a single comparison covers
    // both ends.
    if (static_cast<std::uint32_t>(options.encoding) > 4) {
        throw std::runtime_error("Unsupported BMP encoding");
    }
    if (document.width() < 1 || document.height() < 1) {
        throw std::runtime_error("Cannot write an empty BMP image");
    }
    switch (options.encoding) {
    case Encoding::rgba32:
        return write_rgba32(document);
    case Encoding::rgb24:
        return write_rgb24(document);
    case Encoding::indexed8:
        return write_indexed(document, options, 8);
    case Encoding::indexed4:
        return write_indexed(document, options, 4);
    case Encoding::indexed2:
        return write_indexed(document, options, 2);
    }
    throw std::runtime_error("Unsupported BMP encoding");
}

// The picture is encoded completely before the path is touched, so a failure in write leaves an
// existing file as it was.
void DocumentIo::write_file(Document const& document, std::filesystem::path const& path, WriteOptions options)
{
    std::vector<unsigned char> const bytes = write(document, std::move(options));
    formats::write_file_atomically(path, bytes, "Could not open BMP file for writing", "Could not write BMP file");
}

} // namespace velmor::bmp
