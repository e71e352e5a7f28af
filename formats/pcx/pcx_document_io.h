#pragma once

#include "core/model/document.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmor::pcx {

// ZSoft PCX: 8-bit indexed images with the 256-colour palette at the end of
// the file, and 24-bit images stored as three 8-bit planes. Reading gives one
// RGB8 layer named "Background" at the header's dots per inch (72 where the
// header leaves one at 0); writing stores the document's resolution and gives
// an RLE 8-bit indexed file in palette mode and a 24-bit file otherwise.
// Errors are std::runtime_error with full-sentence messages.
class DocumentIo {
public:
    // A signature test that never throws; it also accepts the 1, 2 and 4-bit
    // files that read() then refuses with advice.
    static bool can_read(std::span<unsigned char const> data);
    // Gives no warnings; the list is there for the registry's shape.
    static Document read(std::span<unsigned char const> data, std::vector<std::string>* warnings);
    static Document read_file(std::filesystem::path const& path, std::vector<std::string>* warnings);
    static std::vector<std::uint8_t> write(Document const& document);
    // Encodes first; the target is replaced only once the new file is whole.
    static void write_file(Document const& document, std::filesystem::path const& path);
};

// One line run-length encoded: runs of up to 63 equal bytes as 0xC0 | count
// and the value; a lone byte below 0xC0 as itself, else 0xC1 and the byte.
void append_pcx_rle_line(std::vector<std::uint8_t>& out, std::span<std::uint8_t const> line);

} // namespace velmor::pcx
