#pragma once

#include "core/model/document.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmor::tga {

// Truevision TGA: colour-mapped, true-colour and greyscale images, raw or
// run-length encoded, in any corner orientation. Reading gives one layer
// named "Background" (RGBA8 when the file carries alpha, else RGB8); writing
// gives a run-length encoded 32-bit image, or an uncompressed 8-bit
// colour-mapped one for a document in palette mode. Errors are
// std::runtime_error with full-sentence messages.
class DocumentIo {
public:
    // A signature test that never throws.
    static bool can_read(std::span<unsigned char const> data);
    static Document read(std::span<unsigned char const> data, std::vector<std::string>* warnings);
    static Document read_file(std::filesystem::path const& path, std::vector<std::string>* warnings);
    static std::vector<std::uint8_t> write(Document const& document);
    // Encodes first; the target is replaced only once the new file is whole.
    static void write_file(Document const& document, std::filesystem::path const& path);
};

} // namespace velmor::tga
