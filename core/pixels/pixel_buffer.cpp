#include "core/pixels/pixel_buffer.h"

#include "core/threads/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace velmor {
namespace {

std::atomic<std::uint64_t> bytes_identity_counter{0};

std::uint64_t fresh_bytes_identity()
{
    return bytes_identity_counter.fetch_add(1) + 1;
}

// A layer's private copy is taken at the first write after an undo step
// shared it, which is the first dab of a stroke: on a poster-sized layer the
// copy and the fresh pages it faults in are most of that dab's wait, so large
// copies are split over the workers, each faulting in its own pages.
constexpr std::size_t parallel_copy_bytes = std::size_t(8) << 20;
constexpr std::size_t copy_piece_bytes = std::size_t(2) << 20;
constexpr std::size_t copy_workers = 8;

void copy_bytes(std::uint8_t const* from, std::uint8_t* to, std::size_t size)
{
    if (size < parallel_copy_bytes) {
        std::memcpy(to, from, size);
        return;
    }
    std::size_t const pieces = (size + copy_piece_bytes - 1) / copy_piece_bytes;
    run_on_workers(pieces, [&](std::size_t index) {
        std::size_t const first = index * copy_piece_bytes;
        std::memcpy(to + first, from + first, std::min(copy_piece_bytes, size - first));
    }, std::min(copy_workers, hardware_thread_count()));
}

} // namespace

PixelBuffer::PixelBuffer(int width, int height, PixelFormat format)
    : width_(width)
    , height_(height)
    , format_(format)
{
    if (width < 0 || height < 0) {
        throw std::invalid_argument("PixelBuffer dimensions cannot be negative");
    }
    std::uint64_t const pixel_bytes = bytes_per_pixel(format);
    std::uint64_t const pixels = std::uint64_t(width) * std::uint64_t(height);
    std::uint64_t total = 0;
    if (__builtin_mul_overflow(pixels, pixel_bytes, &total) || total > std::uint64_t(SIZE_MAX)) {
        throw std::overflow_error("PixelBuffer allocation would overflow");
    }
    bytes_ = std::make_shared<Bytes>(static_cast<std::size_t>(total));
    bytes_identity_ = fresh_bytes_identity();
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : width_(other.width_)
    , height_(other.height_)
    , format_(other.format_)
    , bytes_(std::move(other.bytes_))
    , bytes_identity_(std::exchange(other.bytes_identity_, 0))
    , write_generation_(other.write_generation_)
{
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept
{
    if (this == &other) {
        return *this;
    }
    width_ = other.width_;
    height_ = other.height_;
    format_ = other.format_;
    bytes_ = std::move(other.bytes_);
    bytes_identity_ = std::exchange(other.bytes_identity_, 0);
    write_generation_ = other.write_generation_;
    return *this;
}

bool PixelBuffer::empty() const
{
    return width_ == 0 || height_ == 0 || byte_size() == 0;
}

std::size_t PixelBuffer::stride_bytes() const
{
    return std::size_t(width_) * bytes_per_pixel(format_);
}

PixelBuffer::Bytes const& PixelBuffer::const_bytes() const
{
    static Bytes const no_bytes;
    return bytes_ ? *bytes_ : no_bytes;
}

PixelBuffer::Bytes& PixelBuffer::mutable_bytes()
{
    if (!bytes_) {
        bytes_ = std::make_shared<Bytes>();
        bytes_identity_ = fresh_bytes_identity();
    } else if (bytes_.use_count() != 1) {
        // Shared: take a private copy. A count that drops to one while we copy
        // only costs a needless copy; it can never let two owners write.
        // Made at full size first (fresh memory is zero, so nothing is
        // written twice), then copied in one block.
        auto copy = std::make_shared<Bytes>(bytes_->size());
        copy_bytes(bytes_->data(), copy->data(), bytes_->size());
        bytes_ = std::move(copy);
        bytes_identity_ = fresh_bytes_identity();
    }
    ++write_generation_;
    return *bytes_;
}

std::span<std::uint8_t const> PixelBuffer::data() const
{
    return const_bytes();
}

std::span<std::uint8_t> PixelBuffer::data()
{
    return mutable_bytes();
}

void PixelBuffer::validate_row(int y) const
{
    if (y < 0 || y >= height_) {
        throw std::out_of_range("PixelBuffer row is out of range");
    }
}

void PixelBuffer::validate_coordinates(int x, int y) const
{
    if (x < 0 || x >= width_ || y < 0 || y >= height_) {
        throw std::out_of_range("PixelBuffer coordinate is out of range");
    }
}

std::size_t PixelBuffer::pixel_offset(int x, int y) const
{
    return std::size_t(y) * stride_bytes() + std::size_t(x) * bytes_per_pixel(format_);
}

// A buffer whose byte vector was resized by hand, or that was moved from,
// may hold fewer bytes than its size says; never hand out memory past them.
void PixelBuffer::require_bytes(std::size_t end, char const* message) const
{
    if (end > byte_size()) {
        throw std::out_of_range(message);
    }
}

std::span<std::uint8_t const> PixelBuffer::row(int y) const
{
    validate_row(y);
    std::size_t const stride = stride_bytes();
    require_bytes(std::size_t(y + 1) * stride, "PixelBuffer row is out of range");
    return std::span<std::uint8_t const>(const_bytes()).subspan(std::size_t(y) * stride, stride);
}

std::span<std::uint8_t> PixelBuffer::row(int y)
{
    validate_row(y);
    std::size_t const stride = stride_bytes();
    require_bytes(std::size_t(y + 1) * stride, "PixelBuffer row is out of range");
    return std::span<std::uint8_t>(mutable_bytes()).subspan(std::size_t(y) * stride, stride);
}

std::uint8_t const* PixelBuffer::pixel(int x, int y) const
{
    validate_coordinates(x, y);
    std::size_t const offset = pixel_offset(x, y);
    require_bytes(offset + bytes_per_pixel(format_), "PixelBuffer coordinate is out of range");
    return const_bytes().data() + offset;
}

std::uint8_t* PixelBuffer::pixel(int x, int y)
{
    validate_coordinates(x, y);
    std::size_t const offset = pixel_offset(x, y);
    require_bytes(offset + bytes_per_pixel(format_), "PixelBuffer coordinate is out of range");
    return mutable_bytes().data() + offset;
}

void PixelBuffer::clear(std::uint8_t value)
{
    Bytes& bytes = mutable_bytes();
    std::fill(bytes.begin(), bytes.end(), value);
}

} // namespace velmor
