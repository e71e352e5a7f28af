#pragma once

// Big-endian reading and writing shared by every Photoshop-format reader and
// writer (documents, preset files) and by the IFF image formats.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::psd {

using ByteSpan = std::span<const unsigned char>;
using Bytes = std::vector<unsigned char>;

// A 4-character signature or block key in file order, compared as raw bytes;
// short keys are padded with a blank ("mul ").
using BlockKey = std::array<char, 4>;

constexpr BlockKey make_key(const char (&text)[5])
{
    return BlockKey{text[0], text[1], text[2], text[3]};
}

// Bounds-checked read cursor over bytes the caller keeps alive. Every read
// past the end throws std::runtime_error "Unexpected end of PSD data".
class BigEndianReader {
public:
    BigEndianReader() = default;
    explicit BigEndianReader(ByteSpan bytes) : data_(bytes.data()), size_(bytes.size()) {}

    std::size_t position() const { return position_; }
    std::size_t remaining() const { return size_ - position_; }
    void require(std::size_t n) const;

    std::uint8_t read_u8();
    std::uint16_t read_u16();
    std::uint32_t read_u32();
    std::uint64_t read_u64();
    Bytes read_bytes(std::size_t n);
    // The next n bytes as a view into the underlying span (no copy).
    ByteSpan read_span(std::size_t n);
    void skip(std::size_t n);

    // The not yet consumed bytes, without moving.
    ByteSpan rest() const { return ByteSpan(data_ + position_, remaining()); }

private:
    const unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
};

// Growable byte vector written at its end.
class BigEndianWriter {
public:
    const Bytes& bytes() const { return bytes_; }
    Bytes& bytes() { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

    void write_u8(std::uint8_t v);
    void write_u16(std::uint16_t v);
    void write_u32(std::uint32_t v);
    void write_u64(std::uint64_t v);
    void write_bytes(ByteSpan bytes);
    // Writes n zero bytes.
    void write_zeros(std::size_t n);
    // Overwrites four bytes already written at offset (for lengths known only
    // after their content is written).
    void patch_u32(std::size_t offset, std::uint32_t v);
    void patch_u64(std::size_t offset, std::uint64_t v);

private:
    Bytes bytes_;
};

std::int32_t read_i32(BigEndianReader& reader);
void write_i32(BigEndianWriter& writer, std::int32_t value);
std::int16_t read_i16(BigEndianReader& reader);
void write_i16(BigEndianWriter& writer, std::int16_t value);
double read_f64(BigEndianReader& reader);
void write_f64(BigEndianWriter& writer, double value);
float read_f32(BigEndianReader& reader);
void write_f32(BigEndianWriter& writer, float value);

BlockKey read_signature(BigEndianReader& reader);
void write_signature(BigEndianWriter& writer, BlockKey key);
// Exactly four characters, NULs included.
std::string key_string(BlockKey key);
// The key when the text is exactly four characters long.
std::optional<BlockKey> block_key_from_string(std::string_view text);
// True when the PSB form of a block with this key carries an 8-byte length.
bool tagged_block_length_is_u64(std::string_view key_text);
bool tagged_block_length_is_u64(BlockKey key);

// Narrowing before a size goes into a fixed-width field; throws
// "PSD field is too large: " + what.
std::uint32_t checked_u32(std::uint64_t value, std::string_view what);
std::uint16_t checked_u16(std::uint64_t value, std::string_view what);

// Reads a length and checks it against what remains ("Invalid PSD " + what +
// " length"); the reader stays just after the length field.
std::uint32_t read_section_length(BigEndianReader& reader, std::string_view what);
std::uint64_t read_section_length_u64(BigEndianReader& reader, std::string_view what);
void skip_length_block(BigEndianReader& reader, std::string_view what);
Bytes read_length_block(BigEndianReader& reader, std::string_view what);

// u32 byte count then the bytes, unpadded.
void write_length_prefixed_block(BigEndianWriter& writer, ByteSpan bytes);
// One additional layer information block: signature, key, length, payload.
// The payload is written as given (callers pad it); the length is 8 bytes in
// a PSB for the long-length keys or when force_long_length is set.
void write_additional_layer_block(BigEndianWriter& writer, BlockKey key, ByteSpan payload, bool psb,
                                  bool force_long_length = false);

// Length byte, raw bytes, then zero padding to a multiple of alignment
// (0 means none). Layer names use 4, resource names 2.
std::string read_pascal_string(BigEndianReader& reader, unsigned alignment);
void write_pascal_string(BigEndianWriter& writer, std::string_view text, unsigned alignment);

} // namespace velmor::psd
