#pragma once

// The pixels a peer tool works on: VELMOR_BENCH_RGBA names a raw RGBA8 file
// (for instance one written by `vips rawsave`) of the benchmark image's size.
#include "core/pixels/pixel_buffer.h"

#include <cstdlib>
#include <fstream>

namespace velmor::bench {

// Replaces the bytes of `pixels` (RGBA8) with the file's when VELMOR_BENCH_RGBA
// is set and the file holds exactly as many bytes; answers whether it did.
inline bool read_bench_rgba(velmor::PixelBuffer& pixels)
{
    char const* path = std::getenv("VELMOR_BENCH_RGBA");
    if (path == nullptr) {
        return false;
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    auto bytes = pixels.data();
    if (!in || std::size_t(in.tellg()) != bytes.size()) {
        return false;
    }
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())));
}

} // namespace velmor::bench
