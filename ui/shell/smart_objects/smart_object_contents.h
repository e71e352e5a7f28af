#pragma once

#include "core/model/document.h"
#include "core/model/smart_object_source.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmor {
struct FormatHandler;
}

namespace velmor::ui {

// What a smart object's bytes are, for the commands that open, re-encode or
// replace them. Stored nowhere: the numbers only order the cases.
enum class SmartObjectContentsKind : std::int32_t {
    document = 0,          // PSD or PSB bytes
    reencodable_image = 1, // a picture the toolkit reads and can write back under its own extension
    readable_only = 2,     // readable, but not written back in its own format
    unavailable = 3,       // not embedded, no bytes, or nothing reads them
};

SmartObjectContentsKind classify_smart_object_contents(SmartObjectSource const& source);

// The lower-cased text after the last "." of a file name; empty when there
// is no dot or the name ends with one.
std::string smart_object_file_extension(std::string_view file_name);

// The four-character file type a linked-layer record stores for a file of
// this name ("png " for anything not listed, a name without extension too).
std::string file_type_for_extension(std::string_view file_name);

// The embedded contents as an editable document: a PSD or PSB read with its
// layers, or a re-encodable picture as a one-layer document named after the
// file (with the file's density). Nothing for other sources or bad bytes;
// never throws for bad data.
std::optional<Document> decode_smart_object_source_document(SmartObjectSource const& source);

// The contents' resolution in pixels per inch: a PSD's stored horizontal
// resolution, a picture's stored density, 72 otherwise. A value that is not
// finite or lies outside (1, 100000) is 72 for every kind, so no caller
// divides by a zero or a NaN a file wrote.
double smart_object_source_dpi(SmartObjectSource const& source);

// The format handler that reads these bytes: the one of the name's
// extension when it reads them (or cannot tell), else the first whose
// signature test accepts them; null for none.
FormatHandler const* smart_object_format_handler(std::string_view file_name, std::span<std::uint8_t const> bytes);

// Whether the bytes are a PSD or PSB the document reader accepts.
bool smart_object_bytes_are_psd(SharedBytes const& bytes);

} // namespace velmor::ui
