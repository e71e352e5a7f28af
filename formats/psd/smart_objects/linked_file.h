#pragma once

// The file an external smart object links to. Its paths come from the
// document and are data only: they are never handed to a shell, a process or
// a URL opener, and only a regular file no larger than the cap is read.

#include "core/model/smart_object_source.h"
#include "formats/psd/primitives/big_endian.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmor::psd {

// Linked files larger than this are not read unless the caller asks for more.
inline constexpr std::uint64_t default_linked_file_limit = 2ull << 30;

// Where to look, in order: the relative path against the document's folder,
// then the full and the original path when they are absolute local paths
// ("file://" and percent escapes taken off). Paths with a NUL are left out.
std::vector<std::filesystem::path> linked_file_candidates(SmartObjectSource const& source,
                                                          std::filesystem::path const& document_folder);

struct LinkedFileContents {
    std::optional<Bytes> bytes;
    std::filesystem::path path; // the file that was read
    std::string error;          // a full sentence when nothing was read
};

// The first candidate that is a regular file within `max_bytes`.
LinkedFileContents read_linked_file(SmartObjectSource const& source, std::filesystem::path const& document_folder,
                                    std::uint64_t max_bytes = default_linked_file_limit);

} // namespace velmor::psd
