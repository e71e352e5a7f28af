#pragma once

#include "core/pixels/pixel_format.h"
#include "core/pixels/pixel_memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <algorithm>
#include <span>
#include <vector>

namespace velmor {

// The byte vector of a buffer: large ones in huge-page memory, made without
// a second zero-fill (see PixelAllocator).
using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

// Byte vectors compare by their bytes whichever memory holds them.
inline bool operator==(PixelBytes const& bytes, std::vector<std::uint8_t> const& other)
{
    return std::equal(bytes.begin(), bytes.end(), other.begin(), other.end());
}

// A raster: rows top to bottom with no padding, channels interleaved.
//
// Copies share their bytes; the first writable access of a buffer whose bytes
// are shared copies them once (copy-on-write), so whole-document copies for
// undo and render threads cost almost nothing until someone writes. A buffer
// object is used by one thread at a time; different buffers sharing one byte
// vector may be read and detached on different threads.
class PixelBuffer {
public:
    using Bytes = PixelBytes;

    // 0 x 0, rgb8, no bytes.
    PixelBuffer() = default;
    // Zero-filled. Throws std::invalid_argument for negative sizes or a bad
    // format and std::overflow_error when the byte count exceeds 64 bits.
    PixelBuffer(int width, int height, PixelFormat format);

    PixelBuffer(PixelBuffer const&) = default;
    PixelBuffer& operator=(PixelBuffer const&) = default;
    PixelBuffer(PixelBuffer&& other) noexcept;
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat format() const { return format_; }

    bool empty() const;
    std::size_t byte_size() const { return bytes_ ? bytes_->size() : 0; }
    std::size_t stride_bytes() const;

    Bytes const& const_bytes() const;
    Bytes& mutable_bytes();

    std::span<std::uint8_t const> data() const;
    std::span<std::uint8_t> data();

    std::span<std::uint8_t const> row(int y) const;
    std::span<std::uint8_t> row(int y);

    std::uint8_t const* pixel(int x, int y) const;
    std::uint8_t* pixel(int x, int y);

    void validate_coordinates(int x, int y) const;
    void clear(std::uint8_t value);

    // Whether this buffer and `other` currently share one byte vector.
    bool shares_bytes_with(PixelBuffer const& other) const { return bytes_ && bytes_ == other.bytes_; }

    // Together these name the exact bytes a buffer holds, for caches that must
    // never answer for pixels written since they looked: every byte vector gets
    // a process-wide unique identity when it is allocated (0 for none), and every
    // writable access counts as a write. Copies keep both, since they share the
    // bytes; a writer of shared bytes detaches onto a new identity first.
    std::uint64_t bytes_identity() const { return bytes_identity_; }
    std::uint64_t write_generation() const { return write_generation_; }

private:
    void validate_row(int y) const;
    void require_bytes(std::size_t end, char const* message) const;
    std::size_t pixel_offset(int x, int y) const;

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::rgb8();
    std::shared_ptr<Bytes> bytes_;
    std::uint64_t bytes_identity_ = 0;
    std::uint64_t write_generation_ = 0;
};

} // namespace velmor
