/*
 * Turns an image of palette indices into the bytes of a PNG, built wholly in memory. The input is
 * checked in full first, then the palette, the alphas and the row buffer are prepared, and only
 * then does libpng write. libpng hands its output to a callback that appends to one vector, which
 * becomes the result. Its errors return through setjmp and leave as a C++ exception.
 */
#include "formats/export/indexed_png.h"

#include <png.h>

#include <algorithm>
#include <stdexcept>
#include <csetjmp>

namespace velmor::ui {

namespace {

// Owns libpng's write state, so a throw after its creation still frees it. `info` may be null if
// only the first of the two structs was made.
struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngWrite() { png_destroy_write_struct(&png, info != nullptr ? &info : nullptr); }
};

void append_bytes(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the vector given to png_set_write_fn, so that vector must live until
    // writing ends.
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Passed instead of null, because libpng would then use its default flush, which treats the io
// pointer as a FILE.
void flush_nothing(png_structp) {}

void ignore_warning(png_structp, png_const_charp) {}

int bit_depth_for(std::size_t colors)
{
    // PNG has no 3-bit depth, so 5 colors already take 4 bits.
    return colors <= 2 ? 1 : colors <= 4 ? 2 : colors <= 16 ? 4 : 8;
}

} // namespace

std::vector<std::uint8_t> encode_indexed_png(IndexedImage const& image, int dots_per_metre_x, int dots_per_metre_y)
{
    if (image.width < 1 || image.height < 1) {
        throw std::runtime_error("Cannot write a PNG image without pixels.");
    }
    if (image.palette.empty() || image.palette.size() > 256) {
        throw std::runtime_error("PNG palettes must hold 1 to 256 colors.");
    }
    std::size_t const width = std::size_t(image.width);
    if (image.indices.size() != width * std::size_t(image.height)) {
        throw std::runtime_error("The PNG index data does not match the image dimensions.");
    }
    // Besides keeping lookups valid, this bounds each index below 2^depth, so a shifted pixel
    // cannot spill into its neighbour's bits.
    if (std::any_of(image.indices.begin(), image.indices.end(),
                    [&](std::uint8_t index) { return index >= image.palette.size(); })) {
        throw std::runtime_error("A PNG pixel points past the end of its palette.");
    }

    // Everything with a destructor is made before libpng may jump back to
    // the setjmp below, so that the jump skips none of them.
    int const depth = bit_depth_for(image.palette.size());
    std::vector<png_color> plte(image.palette.size());
    for (std::size_t i = 0; i < plte.size(); ++i) {
        plte[i] = png_color{image.palette[i].r, image.palette[i].g, image.palette[i].b};
    }
    // tRNS lists alphas up to the last entry that is not opaque; the rest are opaque.
    std::vector<png_byte> alphas(image.palette.size(), 255);
    for (std::size_t i = 0; i < alphas.size() && i < image.alphas.size(); ++i) {
        alphas[i] = image.alphas[i];
    }
    if (image.transparent_index >= 0 && std::size_t(image.transparent_index) < alphas.size()) {
        alphas[std::size_t(image.transparent_index)] = 0;
    }
    // Alphas of 255, 0, 255, 255 shrink to 255, 0; a fully opaque palette leaves the list empty
    // and no tRNS is written.
    while (!alphas.empty() && alphas.back() == 255) {
        alphas.pop_back();
    }
    bool const transparent = !alphas.empty();
    // Rows packed at the bit depth, leftmost pixel in the high bits.
    std::size_t const row_bytes = (width * std::size_t(depth) + 7) / 8;
    // One buffer serves all rows. Five pixels at 2 bits make 10 bits, rounded up to 2 bytes.
    std::vector<png_byte> row(row_bytes);
    std::vector<std::uint8_t> out;
    PngWrite write;
    write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, &ignore_warning);
    if (write.png == nullptr) {
        throw std::runtime_error("Could not encode the PNG image.");
    }
    write.info = png_create_info_struct(write.png);
    if (write.info == nullptr) {
        throw std::runtime_error("Could not encode the PNG image.");
    }
    // The first pass returns 0; an error in a later libpng call lands here again with a nonzero
    // value.
    if (setjmp(png_jmpbuf(write.png))) {
        throw std::runtime_error("Could not encode the PNG image.");
    }
    png_set_write_fn(write.png, &out, &append_bytes, &flush_nothing);
    png_set_IHDR(write.png, write.info, png_uint_32(image.width), png_uint_32(image.height), depth,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(write.png, write.info, plte.data(), int(plte.size()));
    if (transparent) {
        png_set_tRNS(write.png, write.info, alphas.data(), int(alphas.size()), nullptr);
    }
    if (dots_per_metre_x > 0 && dots_per_metre_y > 0) {
        png_set_pHYs(write.png, write.info, png_uint_32(dots_per_metre_x), png_uint_32(dots_per_metre_y),
                     PNG_RESOLUTION_METER);
    }
    png_write_info(write.png, write.info);
    int const per_byte = 8 / depth;
    for (int y = 0; y < image.height; ++y) {
        // Pixels are ORed in below, so the previous row's bits must be cleared first.
        std::fill(row.begin(), row.end(), png_byte(0));
        std::uint8_t const* in = image.indices.data() + std::size_t(y) * width;
        for (std::size_t x = 0; x < width; ++x) {
            // At depth 2, pixel 5 goes to byte 1 with shift 8 - 2 * 2 = 4, the second pair of bits
            // from the top.
            int const shift = 8 - depth * (int(x % std::size_t(per_byte)) + 1);
            row[x / std::size_t(per_byte)] |= png_byte(in[x] << shift);
        }
        png_write_row(write.png, row.data());
    }
    png_write_end(write.png, write.info);
    return out;
}

} // namespace velmor::ui
