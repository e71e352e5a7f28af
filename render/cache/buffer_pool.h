#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmor::render_detail {

// Large work buffers kept between renders. Memory a process has never touched
// costs a page fault per page on first use, which for the scratch of a group
// spanning the canvas outweighs the compositing itself; a render that takes
// its buffers from here reuses pages an earlier render has touched. Shared by
// all threads; at most pooled_buffer_budget bytes wait here at any time.
inline constexpr std::size_t pooled_buffer_budget = std::size_t(512) << 20;

// A vector of `count` zeros, built on the smallest pooled buffer that holds
// them, or newly allocated.
std::vector<std::uint8_t> take_pooled_bytes(std::size_t count);
std::vector<float> take_pooled_floats(std::size_t count);

// Hands a buffer back for later renders; small ones are simply freed.
void return_pooled(std::vector<std::uint8_t>&& buffer);
void return_pooled(std::vector<float>&& buffer);

// Bytes waiting in the pool (for tests).
std::size_t pooled_bytes();

} // namespace velmor::render_detail
