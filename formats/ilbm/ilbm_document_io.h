#pragma once

#include "core/model/document.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmor::ilbm {

// IFF interleaved bitmaps: the planar "ILBM" form with 1 to 8 bitplanes, its
// contiguous-plane sibling "ACBM" and the chunky "PBM " form, all palette
// based, and 24-plane deep ILBM in true colour. Reading gives one layer named
// "Background" holding the colours (RGBA8 with a mask plane or a transparent
// colour, else RGB8) and, for palette files, the file's palette as the
// document's indexed palette; writing gives a ByteRun1-compressed planar ILBM of at most
// 256 colours. The resolution travels in a "DPI " chunk (72 without one).
// Errors are std::runtime_error with full-sentence messages.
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

} // namespace velmor::ilbm
