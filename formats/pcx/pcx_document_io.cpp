/*
 * Converts between PCX bytes and a document. Reading checks the header, unpacks all rows into one
 * buffer of plane lines, and paints RGB pixels from the trailing palette or the three colour
 * planes; indexed files also keep their indices and palette. Writing flattens the document, lays
 * down a header with the offsets the reader uses, and encodes one plane line at a time. No state
 * is kept between calls, and the file functions add only disk access and, on reading, a layer
 * name.
 */
#include "formats/pcx/pcx_document_io.h"

#include "core/palette/palette_entries.h"
#include "core/palette/palette_filling.h"
#include "formats/shared/dots_per_inch.h"
#include "formats/shared/file_io.h"
#include "formats/shared/little_endian.h"
#include "render/flatten/bmp_flatten.h"
#include "render/flatten/indexed_flatten.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velmor::pcx {
namespace {

constexpr std::size_t header_size = 128;
constexpr std::size_t palette_size = 769; // marker 12, then 256 x R, G, B
constexpr char const* data_ended = "PCX data ended unexpectedly";
// What a file that leaves its resolution at 0 is taken to mean: the screen.
constexpr double unstated_dpi = 72.0;

// A resolution no one could mean is written as the format's customary 300.
std::uint16_t header_dpi(double ppi)
{
    return formats::whole_dots_per_inch(ppi).value_or(300);
}

// The plane bytes of every row, planes of a row one after the other.
std::vector<std::uint8_t> decode_image_data(std::span<unsigned char const> data, bool rle, std::size_t expected)
{
    // The data must hold a full header, which read() checks first. The rest runs to the end of the
    // file, so for an indexed image it includes the palette.
    std::span<unsigned char const> const input = data.subspan(header_size);
    // A run of two bytes stands for at most 63; a file that cannot hold the
    // declared size even at that ratio is refused before anything that size
    // is allocated.
    std::size_t const most = rle ? (input.size() + 1) / 2 * 63 : input.size();
    // For example, 100 packed bytes can give at most 50 x 63 = 3150 image bytes, so a header
    // asking for 3151 fails here.
    if (expected > most) {
        throw std::runtime_error(data_ended);
    }
    std::vector<std::uint8_t> out(expected);
    if (!rle) {
        std::memcpy(out.data(), input.data(), expected);
        return out;
    }
    std::size_t produced = 0;
    std::size_t i = 0;
    // Decoding stops once the expected size is reached, so a palette behind complete image data is
    // not unpacked. Rows play no part here: a run that crosses a row or plane border still
    // unpacks.
    while (produced < expected && i < input.size()) {
        std::uint8_t const byte = input[i++];
        if (byte < 0xC0) {
            out[produced++] = byte;
            continue;
        }
        if (i >= input.size()) {
            break; // a run byte with nothing after it ends the data
        }
        std::uint8_t const value = input[i++];
        // The low six bits are the count: 0xC5 then 7 gives five 7s. A count of 0 uses up its two
        // bytes and gives nothing, and a run longer than the room left is cut so that memset stays
        // inside the buffer.
        std::size_t const count = std::min<std::size_t>(byte & 0x3F, expected - produced);
        std::memset(out.data() + produced, value, count);
        produced += count;
    }
    if (produced < expected) {
        throw std::runtime_error(data_ended);
    }
    return out;
}

} // namespace

// Each call starts a fresh run, so no run reaches from one line into the next. The bytes 5, 5, 5,
// 0xC8 become 0xC3, 5, 0xC1, 0xC8, and 64 bytes of 7 become 0xFF, 7, 7. An empty line appends
// nothing.
void append_pcx_rle_line(std::vector<std::uint8_t>& out, std::span<std::uint8_t const> line)
{
    std::size_t i = 0;
    while (i < line.size()) {
        std::uint8_t const value = line[i];
        std::size_t run = 1;
        // Six bits hold no more than 63; a count of 64 would merge into the marker bits and read
        // back as 0.
        while (i + run < line.size() && run < 63 && line[i + run] == value) {
            ++run;
        }
        if (run > 1) {
            out.push_back(std::uint8_t(0xC0 | run));
            out.push_back(value);
        } else if (value >= 0xC0) {
            // Written plainly, a byte this high would read back as a run marker, so it goes out as
            // a run of one.
            out.push_back(0xC1);
            out.push_back(value);
        } else {
            out.push_back(value);
        }
        i += run;
    }
}

bool DocumentIo::can_read(std::span<unsigned char const> data)
{
    if (data.size() < header_size || data[0] != 10 || data[2] > 1) {
        return false;
    }
    std::uint8_t const bits = data[3];
    return bits == 1 || bits == 2 || bits == 4 || bits == 8;
}

Document DocumentIo::read(std::span<unsigned char const> data, std::vector<std::string>*)
{
    if (data.size() < header_size) {
        throw std::runtime_error("PCX file is too short");
    }
    if (data[0] != 10) {
        throw std::runtime_error("File is not a PCX image");
    }
    std::uint8_t const encoding = data[2];
    std::uint8_t const bits = data[3];
    int const x_min = formats::load_u16_le(data.data() + 4);
    int const y_min = formats::load_u16_le(data.data() + 6);
    int const x_max = formats::load_u16_le(data.data() + 8);
    int const y_max = formats::load_u16_le(data.data() + 10);
    int const horizontal_dpi = formats::load_u16_le(data.data() + 12);
    int const vertical_dpi = formats::load_u16_le(data.data() + 14);
    int const planes = data[65];
    std::size_t const bytes_per_line = formats::load_u16_le(data.data() + 66);
    // The corners are inclusive: 0 to 639 gives a width of 640. The 16-bit values are held in int,
    // so a maximum below the minimum gives a width below 1 instead of wrapping around.
    int const width = x_max - x_min + 1;
    int const height = y_max - y_min + 1;
    if (width < 1 || y_max < y_min) {
        throw std::runtime_error("PCX image has invalid dimensions");
    }
    if (encoding > 1) {
        throw std::runtime_error("PCX encoding is not supported");
    }
    if (bits != 8 || (planes != 1 && planes != 3)) {
        throw std::runtime_error("Only 8-bit indexed and 24-bit PCX images are supported; convert 16-color PCX "
                                 "files to 256 colors first");
    }
    // The painting loop reads width bytes from each plane line, so a shorter line would make it
    // run into the next one or past the buffer. Padding in longer lines is ignored.
    if (bytes_per_line < std::size_t(width)) {
        throw std::runtime_error("PCX row stride is smaller than the image width");
    }

    std::size_t const stride = bytes_per_line * std::size_t(planes);
    std::vector<std::uint8_t> const image = decode_image_data(data, encoding == 1, stride * std::size_t(height));

    std::vector<RgbColor> palette;
    if (planes == 1) {
        // The smallest size that passes is 128 + 1 + 768 = 897 bytes, and testing it first keeps
        // the subtraction from wrapping. The palette is located from the end of the file, wherever
        // the image data stop.
        if (data.size() < header_size + 1 + 768 || data[data.size() - palette_size] != 12) {
            throw std::runtime_error("PCX file is missing its 256-color palette");
        }
        std::uint8_t const* p = data.data() + data.size() - 768;
        palette.reserve(256);
        for (int i = 0; i < 256; ++i) {
            palette.push_back(RgbColor{p[3 * i], p[3 * i + 1], p[3 * i + 2]});
        }
    }

    PixelBuffer pixels(width, height, PixelFormat::rgb8());
    // Indices are stored without the file's line padding; the list stays empty for 24-bit files.
    std::vector<std::uint8_t> indices(planes == 1 ? std::size_t(width) * std::size_t(height) : 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t const* line = image.data() + std::size_t(y) * stride;
        std::uint8_t* out = pixels.row(y).data();
        if (planes == 1) {
            std::copy_n(line, width, indices.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(width)));
            for (int x = 0; x < width; ++x) {
                RgbColor const c = palette[line[x]];
                out[3 * x] = c.r;
                out[3 * x + 1] = c.g;
                out[3 * x + 2] = c.b;
            }
        } else {
            std::uint8_t const* red = line;
            std::uint8_t const* green = line + bytes_per_line;
            std::uint8_t const* blue = line + 2 * bytes_per_line;
            for (int x = 0; x < width; ++x) {
                out[3 * x] = red[x];
                out[3 * x + 1] = green[x];
                out[3 * x + 2] = blue[x];
            }
        }
    }

    if (planes == 1) {
        // This has to wait until the rows are painted, as any byte may look up any of the 256
        // entries, and has to come before the pixels are moved into the layer.
        drop_palette_filling(palette, pixels);
    }
    Document document(width, height, PixelFormat::rgb8());
    document.add_pixel_layer("Background", std::move(pixels));
    document.print_settings().horizontal_resolution = horizontal_dpi > 0 ? horizontal_dpi : unstated_dpi;
    document.print_settings().vertical_resolution = vertical_dpi > 0 ? vertical_dpi : unstated_dpi;
    if (planes == 1) {
        document.indexed_palette() = IndexedPalette{std::move(palette), 8};
        keep_layer_indices(document, document.layers().back(), std::move(indices));
    }
    return document;
}

Document DocumentIo::read_file(std::filesystem::path const& path, std::vector<std::string>* warnings)
{
    std::vector<std::uint8_t> const bytes = formats::read_whole_file(path, "Could not open PCX file");
    Document document = read(bytes, warnings);
    formats::name_bottom_layer_after_file(document, path);
    return document;
}

std::vector<std::uint8_t> DocumentIo::write(Document const& document)
{
    int const width = document.width();
    int const height = document.height();
    if (width < 1 || height < 1 || width > 65535 || height > 65535) {
        throw std::runtime_error("PCX dimensions must be between 1 and 65535");
    }
    bool const palette_mode = document.palette_editing() && !document.palette_editing()->colors.empty();
    // Lines are padded to an even length: a width of 5 gives 6 bytes.
    std::size_t const bytes_per_line = std::size_t(width) + std::size_t(width % 2);

    std::vector<std::uint8_t> out;
    out.reserve(header_size + 3 * bytes_per_line * std::size_t(height) + palette_size);
    out.push_back(10);
    out.push_back(5);
    out.push_back(1);
    out.push_back(8);
    formats::append_u16_le(out, 0);
    formats::append_u16_le(out, 0);
    formats::append_u16_le(out, std::uint16_t(width - 1));
    formats::append_u16_le(out, std::uint16_t(height - 1));
    formats::append_u16_le(out, header_dpi(document.print_settings().horizontal_resolution));
    formats::append_u16_le(out, header_dpi(document.print_settings().vertical_resolution));
    // So far 16 bytes are written; this adds 49, which puts the plane count at offset 65, where
    // read() looks for it.
    out.resize(65, 0); // 16-colour palette and the reserved byte
    out.push_back(palette_mode ? 1 : 3);
    formats::append_u16_le(out, std::uint16_t(bytes_per_line));
    formats::append_u16_le(out, 1);
    out.resize(header_size, 0);

    // One buffer serves all lines. Only the first width bytes are overwritten, so the padding byte
    // of an odd width stays 0.
    std::vector<std::uint8_t> line(bytes_per_line, 0);
    if (palette_mode) {
        // PCX keeps no transparency: transparent areas are laid over white,
        // so black paint on them stays visible.
        IndexedImage const indexed = indexed_flatten_over_white_for_palette_mode(document);
        for (int y = 0; y < height; ++y) {
            std::copy_n(indexed.indices.data() + std::size_t(y) * std::size_t(width), width, line.begin());
            append_pcx_rle_line(out, line);
        }
        out.push_back(12);
        for (std::size_t i = 0; i < 256; ++i) {
            // A shorter palette is filled up with default colours, so the block is always 768
            // bytes and the marker sits 769 bytes from the end, where read() tests for it.
            RgbColor const c = i < indexed.palette.size() ? indexed.palette[i] : RgbColor{};
            out.insert(out.end(), {c.r, c.g, c.b});
        }
        return out;
    }
    PixelBuffer const rgb = bmp::flatten_document_rgb8(document);
    for (int y = 0; y < height; ++y) {
        std::uint8_t const* row = rgb.row(y).data();
        // Each row gives three separately encoded lines, in the plane order read() relies on.
        for (int channel = 0; channel < 3; ++channel) {
            for (int x = 0; x < width; ++x) {
                line[std::size_t(x)] = row[3 * x + channel];
            }
            append_pcx_rle_line(out, line);
        }
    }
    return out;
}

void DocumentIo::write_file(Document const& document, std::filesystem::path const& path)
{
    std::vector<std::uint8_t> const bytes = write(document);
    formats::write_file_atomically(path, bytes, "Could not open PCX file for writing", "Could not write PCX file");
}

} // namespace velmor::pcx
