/*
 * Packs rows of bytes into PackBits packets and unpacks them again. Decoding runs through
 * decode_packbits_into, which takes a stride; decode_packbits wraps it with a fresh buffer and a
 * stride of 1. Encoding runs through append_packbits_row, which measures runs with run_length_at
 * and chooses between repeat and literal packets. encode_rle_planes packs each row on its own, so
 * that a row can be found and decoded from its stored byte count.
 */
#include "formats/psd/primitives/packbits.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velmor::psd {

std::size_t decode_packbits_into(ByteSpan input, std::uint8_t* out, std::size_t expected, std::size_t stride)
{
    std::size_t written = 0;
    std::size_t p = 0;
    const std::uint8_t* in = input.data();
    const std::size_t size = input.size();
    while (written < expected) {
        if (p >= size) {
            throw std::runtime_error("PSD PackBits row decoded to the wrong length");
        }
        // The header is read as signed: 0 to 127 announces header + 1 literal bytes, -127 to -1
        // announces 1 - header copies of the next byte. So 0x02 means three literals and 0xFE,
        // which is -2, three copies. -128 matches neither branch and is skipped without output.
        const auto header = static_cast<signed char>(in[p++]);
        if (header >= 0) {
            const std::size_t count = static_cast<std::size_t>(header) + 1;
            if (size - p < count) {
                throw std::runtime_error("PSD PackBits literal run is truncated");
            }
            // A packet may not cross the end of the row. Checking before the copy keeps writes
            // within the `expected` positions that the caller provided.
            if (count > expected - written) {
                throw std::runtime_error("PSD PackBits row decoded to the wrong length");
            }
            std::uint8_t* target = out + written * stride;
            if (stride == 1) {
                std::memcpy(target, in + p, count);
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    target[i * stride] = in[p + i];
                }
            }
            p += count;
            written += count;
        } else if (header != -128) {
            if (p >= size) {
                throw std::runtime_error("PSD PackBits repeat run is truncated");
            }
            const std::size_t count = static_cast<std::size_t>(1 - header);
            if (count > expected - written) {
                throw std::runtime_error("PSD PackBits row decoded to the wrong length");
            }
            const std::uint8_t value = in[p++];
            std::uint8_t* target = out + written * stride;
            if (stride == 1) {
                std::memset(target, value, count);
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    target[i * stride] = value;
                }
            }
            written += count;
        }
    }
    return p;
}

Bytes decode_packbits(ByteSpan input, std::size_t expected, std::size_t* consumed)
{
    Bytes output(expected);
    const std::size_t used = decode_packbits_into(input, output.data(), expected, 1);
    if (consumed) {
        *consumed = used;
    }
    return output;
}

namespace {

// Counts equal bytes from p on, stopping at 128, the longest run one packet can hold. p must lie
// inside the input; the result is then at least 1.
std::size_t run_length_at(ByteSpan input, std::size_t p)
{
    const std::size_t limit = std::min<std::size_t>(input.size(), p + 128);
    std::size_t q = p + 1;
    while (q < limit && input[q] == input[p]) {
        ++q;
    }
    return q - p;
}

} // namespace

void append_packbits_row(ByteSpan input, Bytes& output)
{
    if (input.empty()) {
        return;
    }
    std::size_t p = 0;
    while (p < input.size()) {
        const std::size_t run = run_length_at(input, p);
        if (run >= 3) {
            // 257 - run is the header byte the decoder turns back into the count: a run of 3 gives
            // 254, read as -2, and 1 + 2 is 3; a run of 128 gives 129, read as -127.
            output.push_back(static_cast<unsigned char>(257 - run));
            output.push_back(input[p]);
            p += run;
            continue;
        }
        const std::size_t start = p;
        std::size_t taken = 0;
        while (taken < 128 && p < input.size()) {
            const std::size_t r = run_length_at(input, p);
            if (r >= 3) {
                break;
            }
            // Pairs stay inside the literal, and one that straddles the 128-byte limit is split.
            // The first pass takes at least one byte, so taken - 1 below cannot wrap.
            const std::size_t take = std::min(r, 128 - taken);
            taken += take;
            p += take;
        }
        output.push_back(static_cast<unsigned char>(taken - 1));
        output.insert(output.end(), input.begin() + static_cast<std::ptrdiff_t>(start),
                      input.begin() + static_cast<std::ptrdiff_t>(start + taken));
    }
}

Bytes encode_packbits_row(ByteSpan input)
{
    Bytes output;
    output.reserve(packbits_row_bound(input.size()));
    append_packbits_row(input, output);
    return output;
}

Bytes encode_rle_planes(ByteSpan planes_bytes, int width, int height, int planes, bool psb)
{
    if (width < 0 || height < 0) {
        throw std::runtime_error("PSD channel dimensions cannot be negative");
    }
    const std::size_t row_size = static_cast<std::size_t>(width);
    // Negative planes count as zero here so that the conversion to an unsigned size stays small;
    // the next check then rejects them.
    const std::size_t rows = static_cast<std::size_t>(height) * static_cast<std::size_t>(std::max(planes, 0));
    if (planes < 0 || planes_bytes.size() != row_size * rows) {
        throw std::runtime_error("PSD channel data length does not match its dimensions");
    }
    const std::size_t count_size = psb ? 4 : 2;
    const std::uint64_t count_limit = psb ? 0xFFFFFFFFull : 0xFFFFull;
    BigEndianWriter counts;
    counts.bytes().reserve(rows * count_size);
    Bytes encoded;
    encoded.reserve(planes_bytes.size() / 2 + rows);
    for (std::size_t row = 0; row < rows; ++row) {
        const Bytes packed = encode_packbits_row(planes_bytes.subspan(row * row_size, row_size));
        if (packed.size() > count_limit) {
            throw std::runtime_error("PSD PackBits row is too large");
        }
        if (psb) {
            counts.write_u32(static_cast<std::uint32_t>(packed.size()));
        } else {
            counts.write_u16(static_cast<std::uint16_t>(packed.size()));
        }
        encoded.insert(encoded.end(), packed.begin(), packed.end());
    }
    // The counts must come first, but are known only after packing, hence the two buffers joined
    // here.
    Bytes result = std::move(counts.bytes());
    result.insert(result.end(), encoded.begin(), encoded.end());
    return result;
}

} // namespace velmor::psd
