#pragma once

#include "core/model/document.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmor::ico {

// One picture: rows top first, four bytes a pixel (red, green, blue, straight
// alpha). Exchanged with the PNG hooks and between the reader and writer.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// One decoded directory entry; `hotspot` is directory bytes 4 to 7 (low half
// the x field, high half the y field).
struct DecodedEntry {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    std::uint32_t hotspot = 0;
};

using PngDecoder = RgbaImage (*)(std::span<const unsigned char>);
using PngEncoder = std::vector<unsigned char> (*)(const RgbaImage&);

// Stores the process-wide PNG hooks (either may be null), replacing earlier
// ones. Set on the GUI thread before icons are opened or saved; readers on
// worker threads only read them.
void set_png_codec(PngDecoder decode, PngEncoder encode);
PngDecoder png_decoder();
PngEncoder png_encoder();

struct WriteOptions {
    std::vector<int> sizes{16, 24, 32, 48, 64, 128, 256};
    bool nearest = true; // false: area averaging weighted by alpha
    bool cursor = false;
    int hotspot_x = 0; // in pixels of the largest written size
    int hotspot_y = 0;
};

// Metadata key holding a cursor hotspot as "x,y".
inline constexpr char cursor_hotspot_key[] = "velmor.cursor_hotspot";

// True for a pixel layer of N x N pixels (1 to 256) named after its size as
// the reader names it: "NxN", or "NxN (2)", "NxN (3)" ... for the further
// entries of one size. Such layers are what an icon file stores one by one.
bool is_icon_size_layer(Layer const& layer);

// Windows icon and cursor files: every decodable entry becomes a layer named
// after its size, the largest on top and the only one visible. Each size is
// written from its icon-size layer the user sees (the topmost visible one),
// else from the one of deepest colour (partial alpha first, then the most
// colours), else from the flattened document scaled to fit.
class DocumentIo {
public:
    static bool can_read(std::span<const unsigned char> data);
    static Document read(std::span<const unsigned char> data, std::vector<std::string>* warnings);
    static Document read_file(const std::filesystem::path& path, std::vector<std::string>* warnings);

    static std::vector<unsigned char> write(const Document& document, WriteOptions options);
    // Encodes first; writes through a temporary file so a failure keeps the old file.
    static void write_file(const Document& document, const std::filesystem::path& path, WriteOptions options);
};

} // namespace velmor::ico
