#pragma once

#include <string>

#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

// The whole file; throws "Could not open PSD file for reading".
Bytes read_file_bytes(const std::string& path);

// Writes to a temporary file in the same folder and renames it over the
// target, so a failed save never leaves a truncated file behind. Throws
// "Could not open PSD file for writing" or "Could not write PSD file".
void write_file_bytes(const std::string& path, ByteSpan bytes);

} // namespace velmor::psd
