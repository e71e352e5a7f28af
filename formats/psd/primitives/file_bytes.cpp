/*
 * Passes whole-file reads and atomic writes to the shared file helpers, adding the PSD wording of
 * the errors they are given.
 */
#include "formats/psd/primitives/file_bytes.h"

#include "formats/shared/file_io.h"

namespace velmor::psd {

Bytes read_file_bytes(const std::string& path)
{
    return formats::read_whole_file(path, "Could not open PSD file for reading");
}

void write_file_bytes(const std::string& path, ByteSpan bytes)
{
    formats::write_file_atomically(path, bytes, "Could not open PSD file for writing", "Could not write PSD file");
}

} // namespace velmor::psd
