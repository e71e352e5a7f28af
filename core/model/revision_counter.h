#pragma once

#include <atomic>
#include <cstdint>

namespace velmor {

// Process-wide sources of revision numbers: one for layers, one for document
// channels. Caches compare these numbers instead of pixels, so a number is
// never handed out twice, whichever document or thread takes it.
inline std::atomic<std::uint64_t> layer_revision_counter{0};
inline std::atomic<std::uint64_t> channel_revision_counter{0};

// Fetch-and-add returning the new value: numbers strictly increase in the
// order they are taken.
inline std::uint64_t take_layer_revision()
{
    return layer_revision_counter.fetch_add(1) + 1;
}

inline std::uint64_t take_channel_revision()
{
    return channel_revision_counter.fetch_add(1) + 1;
}

} // namespace velmor
