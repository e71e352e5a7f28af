#pragma once

#include <cstdint>
#include <span>

namespace velmor::raw {

// The decoder process's whole work, the only code of the editor that calls
// LibRaw; it runs in the velmor-raw program a DevelopSession starts
// (raw_decoder_process.h), never in the editor's own process.
// Opens `bytes` and answers on `fd`: an opened frame, a metadata frame once
// the sensor data is unpacked, and a thumbnail frame when asked for; then
// one image or failed frame for each develop frame, until the session closes
// the socket. A stage that fails sends its sentence in a failed frame; the
// open and decode stages then end the process.
void run_libraw_decoder(int fd, std::span<const std::uint8_t> bytes, bool with_thumbnail);

} // namespace velmor::raw
