#pragma once

#include "core/model/document.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmor::bmp {

enum class Encoding : std::int32_t {
    rgba32 = 0,
    rgb24 = 1,
    indexed8 = 2,
    indexed4 = 3,
    indexed2 = 4,
};

// How the indexed encodings choose their palette.
enum class PaletteMode : std::int32_t {
    exact = 0,        // the image's own colours, or nothing
    quantize = 1,     // the exact colours when they fit, else a median cut
    palette_file = 2, // the colours of `palette_path`, in its order
};

struct WriteOptions {
    Encoding encoding = Encoding::rgba32;
    PaletteMode palette_mode = PaletteMode::exact;
    // Reuse the document's indexed palette, in its order, when every pixel is
    // one of its colours (exact mode and the first try of quantize).
    bool keep_document_palette = true;
    std::string palette_path;
};

// The palette step of the indexed writer.
struct IndexedPixels {
    std::vector<RgbColor> colors;       // at most the depth's maximum
    std::vector<std::uint16_t> indices; // one per pixel, rows top first
};

// Windows bitmaps: uncompressed 32-, 24-, 8-, 4- and 2-bit files read into one
// layer named "Imported BMP"; five encodings written. Run-length compression
// and 1- and 16-bit pixels are refused. Errors are std::runtime_error with
// full-sentence messages.
class DocumentIo {
public:
    static bool can_read(std::span<unsigned char const> data);
    static Document read(std::span<unsigned char const> data);
    static Document read_file(std::filesystem::path const& path);
    static std::vector<unsigned char> write(Document const& document, WriteOptions options);
    // Encodes first; the target is replaced only once the new file is whole.
    static void write_file(Document const& document, std::filesystem::path const& path, WriteOptions options);
};

// The fields of the file and information headers the reader uses.
struct Header {
    std::uint32_t file_size = 0;
    std::uint32_t pixel_offset = 0;
    std::uint32_t header_size = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows top first
    std::uint16_t bits_per_pixel = 0;
    std::uint32_t compression = 0;
    std::int32_t x_pixels_per_metre = 0;
    std::int32_t y_pixels_per_metre = 0;
    std::uint32_t colors_used = 0;
    bool has_masks = false; // the header is long enough to hold them
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
};

// The header checks every reader of bitmaps shares (palette files too).
Header parse_header(std::span<unsigned char const> data);
// The palette of an 8-, 4- or 2-bit file.
std::vector<RgbColor> read_palette(std::span<unsigned char const> data, Header const& header);
// 256, 16 or 4 for 8, 4 or 2 bits; "Unsupported indexed BMP bit depth" else.
std::size_t max_palette_colors(int bits_per_pixel);
// The document's palette when it covers every pixel of the RGB8 `pixels` (and
// `keep_document_palette` allows it), else the colours in order of first
// appearance; "Image has too many colors for exact indexed BMP export" past
// the depth's maximum.
IndexedPixels exact_palette_indices(Document const& document, PixelBuffer const& pixels, int bits_per_pixel,
    bool keep_document_palette);

} // namespace velmor::bmp
