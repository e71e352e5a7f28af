#pragma once

#include "core/model/document.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmor::aseprite {

// True when the data holds at least 6 bytes and the little-endian word at
// offset 4 is the sprite magic 0xA5E0.
bool sniff(std::span<const unsigned char> data);

// Aseprite sprites: the first frame's layer tree with groups, visibility,
// opacity and blend modes, one cel per layer. RGBA, greyscale and indexed
// sprites read; documents write as RGBA, or indexed in palette mode.
// Whether an indexed save of the document (palette mode) would write some
// opaque pixel in another colour: it shows the colour of a clear or
// translucent entry only, and the full palette has no room for an opaque one.
bool indexed_save_loses_colors(Document const& document);

class DocumentIo {
public:
    static bool can_read(std::span<const unsigned char> data);
    static Document read(std::span<const unsigned char> data, std::vector<std::string>* warnings);
    static Document read_file(const std::filesystem::path& path, std::vector<std::string>* warnings);

    static std::vector<std::uint8_t> write(const Document& document);
    // Encodes first; writes through a temporary file so a failure keeps the old file.
    static void write_file(const Document& document, const std::filesystem::path& path);
};

} // namespace velmor::aseprite
