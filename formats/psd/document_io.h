#pragma once

// Opening and saving Photoshop documents (PSD, and PSB for large ones).

#include <filesystem>
#include <string>
#include <vector>

#include "core/model/document.h"
#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

struct MergedComposite;

struct ReadOptions {
    bool for_editing = false;           // carried for callers; the reader does not consult it
    bool composite_only = false;        // only the merged picture, as one "Background" layer
    bool keep_merged_composite = false; // also keep the stored merged picture of a layered file
    std::vector<std::string>* warnings = nullptr;
    // Threads that decode layer channels; 0 means one per hardware thread.
    unsigned threads = 0;
    // When set, receives the merged picture as the file stores it: its
    // colours and, when the file has one, its merged transparency. Left
    // empty when the picture cannot be read.
    MergedComposite* stored_picture = nullptr;
};

struct WriteOptions {
    bool psb = false;
    // Threads that encode layer channels; 0 means one per hardware thread.
    unsigned threads = 0;
    // Notes that do not stop a save, such as smart-object data that could
    // not be brought up to date; nothing is recorded when null.
    std::vector<std::string>* warnings = nullptr;
    // The merged picture to store instead of the document's render, such as
    // the one its file was read with while the document has not changed
    // since: the file then shows in other readers what it showed before,
    // including what the layers hold that the render does not draw. Used
    // only when it is RGB8 of the document's size with no transparency or
    // a transparency byte per pixel; otherwise the render is stored.
    const MergedComposite* stored_picture = nullptr;
};

class DocumentIo {
public:
    static bool can_read(ByteSpan bytes);
    // Throws std::runtime_error with a full sentence for damaged or
    // unsupported data; optional content that is damaged is kept and noted
    // in the warning list instead.
    static Document read(ByteSpan bytes, ReadOptions options);
    static Document read_file(const std::filesystem::path& path, ReadOptions options);

    static Bytes write_layered_rgb8(const Document& document, WriteOptions options);
    // The file is replaced only once every byte is written.
    static void write_layered_rgb8_file(const Document& document, const std::filesystem::path& path,
                                        WriteOptions options);
    static Bytes write_flat_rgb8(const Document& document, WriteOptions options);
    static void write_flat_rgb8_file(const Document& document, const std::filesystem::path& path,
                                     WriteOptions options);
};

// Throws when the document is too large for the chosen version.
void check_write_dimensions(const Document& document, bool psb);

} // namespace velmor::psd
