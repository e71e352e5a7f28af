/*
 * Reads and writes big-endian fields over byte buffers, and builds the length, signature and
 * string forms of the Photoshop formats on top of them. Each read passes through require before
 * the position moves, so the position never exceeds the size and a failed primitive read leaves it
 * unchanged. The free functions keep no state and work only through the reader or writer they are
 * given, so the order of calls is the order of fields in the file. Signed and floating point forms
 * reuse the unsigned ones and change only the type.
 */
#include "formats/psd/primitives/big_endian.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace velmor::psd {

namespace {

[[noreturn]] void throw_end_of_data()
{
    throw std::runtime_error("Unexpected end of PSD data");
}

[[noreturn]] void throw_invalid_length(std::string_view what)
{
    throw std::runtime_error("Invalid PSD " + std::string(what) + " length");
}

} // namespace

void BigEndianReader::require(std::size_t n) const
{
    // Compares with what is left instead of adding n to the position, since that sum could wrap
    // for a huge n and pass.
    if (n > remaining()) {
        throw_end_of_data();
    }
}

std::uint8_t BigEndianReader::read_u8()
{
    require(1);
    return data_[position_++];
}

std::uint16_t BigEndianReader::read_u16()
{
    require(2);
    const unsigned char* p = data_ + position_;
    position_ += 2;
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t BigEndianReader::read_u32()
{
    require(4);
    const unsigned char* p = data_ + position_;
    position_ += 4;
    // The bytes are widened to unsigned first; as a plain int, a first byte of 0x80 or more would
    // be shifted into the sign bit.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

std::uint64_t BigEndianReader::read_u64()
{
    // Asks for all eight bytes at once, so that a failure does not leave the first four consumed.
    require(8);
    // Read in its own statement because the operands of | have no fixed order of evaluation, and
    // the high half must come first.
    const std::uint64_t high = read_u32();
    return (high << 32) | read_u32();
}

// Copies, unlike read_span, so the result may outlive the source bytes.
Bytes BigEndianReader::read_bytes(std::size_t n)
{
    const ByteSpan span = read_span(n);
    return Bytes(span.begin(), span.end());
}

ByteSpan BigEndianReader::read_span(std::size_t n)
{
    require(n);
    const ByteSpan span(data_ + position_, n);
    position_ += n;
    return span;
}

// Skipping exactly to the end is allowed; one byte more throws.
void BigEndianReader::skip(std::size_t n)
{
    require(n);
    position_ += n;
}

void BigEndianWriter::write_u8(std::uint8_t v)
{
    bytes_.push_back(v);
}

void BigEndianWriter::write_u16(std::uint16_t v)
{
    // High byte first: 0x1234 is stored as 12 34.
    bytes_.push_back(static_cast<unsigned char>(v >> 8));
    bytes_.push_back(static_cast<unsigned char>(v));
}

void BigEndianWriter::write_u32(std::uint32_t v)
{
    const unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                                static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
    bytes_.insert(bytes_.end(), b, b + 4);
}

void BigEndianWriter::write_u64(std::uint64_t v)
{
    write_u32(static_cast<std::uint32_t>(v >> 32));
    write_u32(static_cast<std::uint32_t>(v));
}

void BigEndianWriter::write_bytes(ByteSpan bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void BigEndianWriter::write_zeros(std::size_t n)
{
    bytes_.insert(bytes_.end(), n, 0);
}

void BigEndianWriter::patch_u32(std::size_t offset, std::uint32_t v)
{
    // The offset is tested first so that the subtraction cannot wrap. With 10 bytes written,
    // offset 6 is the last that fits and 7 throws.
    if (offset > bytes_.size() || bytes_.size() - offset < 4) {
        throw std::out_of_range("A length patch lies outside the written bytes.");
    }
    bytes_[offset] = static_cast<unsigned char>(v >> 24);
    bytes_[offset + 1] = static_cast<unsigned char>(v >> 16);
    bytes_[offset + 2] = static_cast<unsigned char>(v >> 8);
    bytes_[offset + 3] = static_cast<unsigned char>(v);
}

void BigEndianWriter::patch_u64(std::size_t offset, std::uint64_t v)
{
    // The high half goes to the lower offset, matching write_u64.
    patch_u32(offset, static_cast<std::uint32_t>(v >> 32));
    patch_u32(offset + 4, static_cast<std::uint32_t>(v));
}

// Keeps the bit pattern, so FF FF FF FE reads as -2.
std::int32_t read_i32(BigEndianReader& reader)
{
    return static_cast<std::int32_t>(reader.read_u32());
}

void write_i32(BigEndianWriter& writer, std::int32_t value)
{
    writer.write_u32(static_cast<std::uint32_t>(value));
}

std::int16_t read_i16(BigEndianReader& reader)
{
    return static_cast<std::int16_t>(reader.read_u16());
}

void write_i16(BigEndianWriter& writer, std::int16_t value)
{
    writer.write_u16(static_cast<std::uint16_t>(value));
}

// Reinterprets the bits without checking them, so a NaN or an infinity in the file comes through.
// Callers that need a finite number must test for it.
double read_f64(BigEndianReader& reader)
{
    return std::bit_cast<double>(reader.read_u64());
}

void write_f64(BigEndianWriter& writer, double value)
{
    writer.write_u64(std::bit_cast<std::uint64_t>(value));
}

// Bytes 3F 80 00 00 give 1.0.
float read_f32(BigEndianReader& reader)
{
    return std::bit_cast<float>(reader.read_u32());
}

void write_f32(BigEndianWriter& writer, float value)
{
    writer.write_u32(std::bit_cast<std::uint32_t>(value));
}

// Accepts any four bytes; comparing them with an expected signature is left to the caller.
BlockKey read_signature(BigEndianReader& reader)
{
    const ByteSpan span = reader.read_span(4);
    return BlockKey{static_cast<char>(span[0]), static_cast<char>(span[1]), static_cast<char>(span[2]),
                    static_cast<char>(span[3])};
}

void write_signature(BigEndianWriter& writer, BlockKey key)
{
    for (char c : key) {
        writer.write_u8(static_cast<unsigned char>(c));
    }
}

std::string key_string(BlockKey key)
{
    // The size is passed because the array has no terminating NUL.
    return std::string(key.data(), key.size());
}

std::optional<BlockKey> block_key_from_string(std::string_view text)
{
    // Must come before the indexing below, which reads four characters. Shorter keys are not
    // padded here.
    if (text.size() != 4) {
        return std::nullopt;
    }
    return BlockKey{text[0], text[1], text[2], text[3]};
}

bool tagged_block_length_is_u64(std::string_view key_text)
{
    // The comparison is exact, including case. A key missing from this list gets a 4-byte length
    // unless the writer's caller forces the long form.
    static constexpr std::string_view long_keys[] = {"LMsk", "Lr16", "Lr32", "Layr", "Mt16", "Mt32", "Mtrn",
                                                     "Alph", "FMsk", "lnk2", "FEid", "FXid", "PxSD", "cinf"};
    if (key_text.size() != 4) {
        return false;
    }
    return std::find(std::begin(long_keys), std::end(long_keys), key_text) != std::end(long_keys);
}

bool tagged_block_length_is_u64(BlockKey key)
{
    return tagged_block_length_is_u64(std::string_view(key.data(), key.size()));
}

std::uint32_t checked_u32(std::uint64_t value, std::string_view what)
{
    // The largest 32-bit value, 4294967295, still passes; one more throws instead of being
    // silently cut.
    if (value > 0xFFFFFFFFull) {
        throw std::runtime_error("PSD field is too large: " + std::string(what));
    }
    return static_cast<std::uint32_t>(value);
}

std::uint16_t checked_u16(std::uint64_t value, std::string_view what)
{
    if (value > 0xFFFFull) {
        throw std::runtime_error("PSD field is too large: " + std::string(what));
    }
    return static_cast<std::uint16_t>(value);
}

std::uint32_t read_section_length(BigEndianReader& reader, std::string_view what)
{
    const std::uint32_t length = reader.read_u32();
    // Compared after the length field is consumed, so of 20 bytes left before the call at most 16
    // can be announced.
    if (length > reader.remaining()) {
        throw_invalid_length(what);
    }
    return length;
}

std::uint64_t read_section_length_u64(BigEndianReader& reader, std::string_view what)
{
    const std::uint64_t length = reader.read_u64();
    if (length > reader.remaining()) {
        throw_invalid_length(what);
    }
    return length;
}

void skip_length_block(BigEndianReader& reader, std::string_view what)
{
    // The argument is evaluated before skip runs, so the skip starts just after the length field.
    reader.skip(read_section_length(reader, what));
}

Bytes read_length_block(BigEndianReader& reader, std::string_view what)
{
    return reader.read_bytes(read_section_length(reader, what));
}

void write_length_prefixed_block(BigEndianWriter& writer, ByteSpan bytes)
{
    // The size check runs before anything is written, so a block that is too large leaves the
    // writer unchanged.
    writer.write_u32(checked_u32(bytes.size(), "section length"));
    writer.write_bytes(bytes);
}

void write_additional_layer_block(BigEndianWriter& writer, BlockKey key, ByteSpan payload, bool psb,
                                  bool force_long_length)
{
    // force_long_length matters only together with psb; otherwise the length is always 4 bytes and
    // a larger payload throws.
    const bool long_length = psb && (force_long_length || tagged_block_length_is_u64(key));
    // The signature must agree with the width of the length field written below: 8B64 goes with
    // eight bytes, 8BIM with four.
    write_signature(writer, long_length ? make_key("8B64") : make_key("8BIM"));
    write_signature(writer, key);
    if (long_length) {
        writer.write_u64(payload.size());
    } else {
        writer.write_u32(checked_u32(payload.size(), "additional layer block length"));
    }
    writer.write_bytes(payload);
}

std::string read_pascal_string(BigEndianReader& reader, unsigned alignment)
{
    const std::size_t n = reader.read_u8();
    const ByteSpan text = reader.read_span(n);
    // Alignments 0 and 1 need no padding, and the test also keeps 0 out of the division.
    if (alignment > 1) {
        const std::size_t consumed = 1 + n;
        // The length byte counts towards the alignment. Five characters with alignment 4 take 6
        // bytes, padded to 8, so 2 are skipped; an empty string takes 1 and skips 3.
        const std::size_t padded = (consumed + alignment - 1) / alignment * alignment;
        reader.skip(padded - consumed);
    }
    return std::string(text.begin(), text.end());
}

void write_pascal_string(BigEndianWriter& writer, std::string_view text, unsigned alignment)
{
    // One length byte can state at most 255, so longer text is cut there. The cut counts bytes and
    // can fall inside a multi-byte character.
    const std::size_t n = std::min<std::size_t>(text.size(), 255);
    writer.write_u8(static_cast<std::uint8_t>(n));
    writer.write_bytes(ByteSpan(reinterpret_cast<const unsigned char*>(text.data()), n));
    if (alignment > 1) {
        const std::size_t written = 1 + n;
        const std::size_t padded = (written + alignment - 1) / alignment * alignment;
        // Uses the same formula as read_pascal_string, so both must be called with the same
        // alignment for the next field to line up.
        writer.write_zeros(padded - written);
    }
}

} // namespace velmor::psd
