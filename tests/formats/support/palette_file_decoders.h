/*
 * Unpacks PNG, GIF, TGA, PCX, BMP, ILBM and Aseprite bytes into one common DecodedIndexed, so that
 * a test can compare stored indices and not just final colours. decode_palette_file picks the
 * decoder by extension. Each decoder checks or reads header fields at fixed offsets, collects the
 * palette and pixel data, undoes the packing and writes one index byte per pixel. The byte-order
 * readers, the zlib wrapper and the alpha filler in palette_decoding serve several decoders. An
 * empty optional means the file is of a variant the decoder does not handle, or that its PNG pixel
 * data did not inflate.
 */
#pragma once

// Small decoders of the palette formats, written from their public
// descriptions and sharing no code with the readers under test: each gives
// the palette, every entry's alpha, the transparent index and every pixel's
// index exactly as the file stores them.

#include "core/pixels/colors.h"

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmor::testing {

// On success colors and alphas have the same length and indices holds width * height bytes,
// whatever row order or padding the file uses. Indices are not checked against the palette length,
// so test the range before looking up a colour.
struct DecodedIndexed {
    int width = 0;
    int height = 0;
    std::vector<RgbColor> colors;
    std::vector<std::uint8_t> alphas; // one per entry; 255 where the format stores none
    int transparent_index = -1;       // the format's one transparent entry, where it has one
    std::vector<std::uint8_t> indices; // rows top first
};

namespace palette_decoding {

inline std::uint32_t be32(std::span<std::uint8_t const> b, std::size_t at)
{
    // Each byte is widened to 32 bits before the shift. A plain uint8_t would be promoted to int,
    // and a top byte of 0x80 or more would then reach the sign bit.
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}
inline std::uint16_t be16(std::span<std::uint8_t const> b, std::size_t at) { return std::uint16_t(b[at] << 8 | b[at + 1]); }
inline std::uint16_t le16(std::span<std::uint8_t const> b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
inline std::uint32_t le32(std::span<std::uint8_t const> b, std::size_t at)
{
    // Built from two 16-bit halves, low half first: the bytes 28 00 01 00 give 0x0028 | 0x0001 <<
    // 16 = 0x10028.
    return std::uint32_t(le16(b, at)) | std::uint32_t(le16(b, at + 2)) << 16;
}

inline std::vector<std::uint8_t> inflate_all(std::span<std::uint8_t const> data, std::size_t expected)
{
    // The caller must know the exact unpacked size. A zlib error, too much data or too little all
    // end in an empty vector, which callers test as the sign of failure.
    std::vector<std::uint8_t> out(expected);
    uLongf length = uLongf(expected);
    if (::uncompress(out.data(), &length, data.data(), uLong(data.size())) != Z_OK || length != expected) {
        return {};
    }
    return out;
}

inline void finish_alphas(DecodedIndexed& image)
{
    // resize fills only the entries that are missing with 255, so alphas already stored would
    // stay. Call it after the palette is complete, because the length is taken from colors.
    image.alphas.resize(image.colors.size(), 255);
    // An index of -1 (none) or one past the palette changes nothing.
    if (image.transparent_index >= 0 && std::size_t(image.transparent_index) < image.alphas.size()) {
        image.alphas[std::size_t(image.transparent_index)] = 0;
    }
}

} // namespace palette_decoding

// PNG of colour type 3: IHDR, PLTE, tRNS (each entry's alpha), IDAT rows
// unfiltered at the bit depth.
inline std::optional<DecodedIndexed> decode_palette_png(std::span<std::uint8_t const> b)
{
    using namespace palette_decoding;
    DecodedIndexed image;
    int depth = 0;
    std::vector<std::uint8_t> idat;
    std::vector<std::uint8_t> trns;
    // Chunks start after the 8-byte signature. The 12 bytes around the data are the length, the
    // type and the CRC, which is skipped without being checked.
    for (std::size_t at = 8; at + 12 <= b.size();) {
        std::size_t const length = be32(b, at);
        std::string const type(b.begin() + std::ptrdiff_t(at + 4), b.begin() + std::ptrdiff_t(at + 8));
        auto const data = b.subspan(at + 8, length);
        if (type == "IHDR") {
            image.width = int(be32(data, 0));
            image.height = int(be32(data, 4));
            depth = data[8];
            // Only colour type 3 stores palette indices; grey and true-colour PNGs have none to
            // compare.
            if (data[9] != 3) {
                return std::nullopt;
            }
        } else if (type == "PLTE") {
            for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
                image.colors.push_back(RgbColor{data[i], data[i + 1], data[i + 2]});
            }
        } else if (type == "tRNS") {
            trns.assign(data.begin(), data.end());
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks at any byte, so the pieces are
            // joined before inflating.
            idat.insert(idat.end(), data.begin(), data.end());
        }
        at += 12 + length;
    }
    // Rows are packed and rounded up to whole bytes: 5 pixels at depth 2 are 10 bits, and (10 + 7)
    // / 8 = 2 bytes. The extra byte per row below is the filter type.
    std::size_t const row_bytes = (std::size_t(image.width) * std::size_t(depth) + 7) / 8;
    std::vector<std::uint8_t> raw = inflate_all(idat, (row_bytes + 1) * std::size_t(image.height));
    if (raw.empty()) {
        return std::nullopt;
    }
    // The row above the first one counts as all zeros for the filters.
    std::vector<std::uint8_t> previous(row_bytes, 0);
    image.indices.resize(std::size_t(image.width) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* row = raw.data() + std::size_t(y) * (row_bytes + 1);
        std::uint8_t const filter = row[0];
        std::uint8_t* line = row + 1;
        // Filters work on bytes, not pixels. The left neighbour is one byte back at every depth,
        // since a palette pixel never takes more than one byte.
        for (std::size_t i = 0; i < row_bytes; ++i) {
            int const left = i > 0 ? line[i - 1] : 0;
            int const up = previous[i];
            int const corner = i > 0 ? previous[i - 1] : 0;
            int add = 0;
            if (filter == 1) {
                add = left;
            } else if (filter == 2) {
                add = up;
            } else if (filter == 3) {
                add = (left + up) / 2;
            } else if (filter == 4) {
                // The Paeth filter picks the neighbour nearest to left + up - corner, with ties
                // going to left, then up. For left 10, up 20, corner 15, p is 15, the distances
                // are 5, 5 and 0, and corner is used.
                int const p = left + up - corner;
                int const pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - corner);
                add = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
            }
            // The sum wraps modulo 256, as the filters require. Writing it in place lets the next
            // byte read its unfiltered left neighbour.
            line[i] = std::uint8_t(line[i] + add);
        }
        // The next row's filter needs this row's unfiltered bytes, so the copy comes after the
        // loop above.
        previous.assign(line, line + row_bytes);
        for (int x = 0; x < image.width; ++x) {
            int const per_byte = 8 / depth;
            // The leftmost pixel sits in the highest bits. At depth 2, x = 1 gives 8 - 2 * 2 = 4,
            // so bits 5 and 4 are taken; at depth 8 the shift is 0.
            int const shift = 8 - depth * (x % per_byte + 1);
            image.indices[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] =
                std::uint8_t(line[x / per_byte] >> shift & ((1 << depth) - 1));
        }
    }
    // tRNS may be shorter than the palette, and entries beyond it are opaque. transparent_index
    // stays -1 for PNG, because the alpha is stored per entry and several may be clear.
    image.alphas.assign(image.colors.size(), 255);
    for (std::size_t i = 0; i < trns.size() && i < image.alphas.size(); ++i) {
        image.alphas[i] = trns[i];
    }
    return image;
}

// GIF: the first image (filling the screen) with its table, the graphic
// control extension's transparent index, and its LZW codes decoded.
inline std::optional<DecodedIndexed> decode_palette_gif(std::span<std::uint8_t const> b)
{
    using namespace palette_decoding;
    DecodedIndexed image;
    // Skips the six-byte signature and version; the seven bytes after it describe the screen.
    std::size_t at = 6;
    image.width = le16(b, at);
    image.height = le16(b, at + 2);
    std::uint8_t const packed = b[at + 4];
    at += 7;
    if (packed & 0x80) {
        // The low three bits hold the table size as a power of two: 0 gives 2 entries, 7 gives
        // 256.
        std::size_t const entries = std::size_t(2) << (packed & 7);
        for (std::size_t i = 0; i < entries; ++i, at += 3) {
            image.colors.push_back(RgbColor{b[at], b[at + 1], b[at + 2]});
        }
    }
    while (at < b.size() && b[at] == 0x21) {
        // In a graphic control extension the flags are at offset 3 and the index at offset 6. The
        // index only counts when flag bit 0 is set.
        if (b[at + 1] == 0xf9 && (b[at + 3] & 1)) {
            image.transparent_index = b[at + 6];
        }
        at += 2;
        // An extension's data is a chain of blocks, each led by its length, and a zero length ends
        // it. This steps over any extension without knowing its kind.
        while (b[at] != 0) {
            at += b[at] + 1;
        }
        ++at;
    }
    if (at >= b.size() || b[at] != 0x2c || (b[at + 9] & 0xc0) != 0) {
        return std::nullopt; // no image, or one with a local table or interlaced: not what we write
    }
    at += 10;
    int const minimum = b[at++];
    std::vector<std::uint8_t> data;
    while (b[at] != 0) {
        // LZW codes ignore block borders, so the block contents are joined into one run of bits.
        data.insert(data.end(), b.begin() + std::ptrdiff_t(at + 1), b.begin() + std::ptrdiff_t(at + 1 + b[at]));
        at += b[at] + 1;
    }
    std::vector<std::vector<std::uint8_t>> table;
    // The table restarts with one string per literal plus two fillers for the clear and end codes,
    // which keeps a code equal to its position. The fillers are never looked up, as both codes are
    // handled first.
    auto reset = [&] {
        table.clear();
        for (int i = 0; i < (1 << minimum) + 2; ++i) {
            table.push_back({std::uint8_t(i)});
        }
    };
    reset();
    // Codes start one bit wider than the literals to make room for clear and end. With minimum 2,
    // clear is 4, end is 5, the first new string is 6 and codes take 3 bits.
    int size = minimum + 1;
    std::size_t bit = 0;
    std::vector<std::uint8_t> last;
    std::size_t const count = std::size_t(image.width) * std::size_t(image.height);
    while (image.indices.size() < count && bit + std::size_t(size) <= data.size() * 8) {
        int code = 0;
        for (int i = 0; i < size; ++i, ++bit) {
            // Bits are taken from the low end of each byte, and the first bit read is the lowest
            // of the code.
            code |= (data[bit / 8] >> (bit % 8) & 1) << i;
        }
        if (code == 1 << minimum) {
            reset();
            size = minimum + 1;
            // With no previous string, the first code after a clear adds nothing to the table.
            last.clear();
            continue;
        }
        if (code == (1 << minimum) + 1) {
            break;
        }
        std::vector<std::uint8_t> entry;
        if (std::size_t(code) < table.size()) {
            entry = table[std::size_t(code)];
        } else {
            // The code may name the very string this step is about to add. That string is the
            // previous one plus its own first index: after {5, 6} it is {5, 6, 5}.
            entry = last;
            entry.push_back(last.front());
        }
        image.indices.insert(image.indices.end(), entry.begin(), entry.end());
        if (!last.empty() && table.size() < 4096) {
            std::vector<std::uint8_t> grown = last;
            grown.push_back(entry.front());
            table.push_back(grown);
            // The width grows as soon as the table fills the current range: at 512 entries, 9-bit
            // codes become 10-bit. It stops at 12 bits, and the table stops at 4096 strings.
            if (table.size() == std::size_t(1) << size && size < 12) {
                ++size;
            }
        }
        last = entry;
    }
    // Cuts off what a last string adds beyond the picture, and fills with index 0 if the codes end
    // early.
    image.indices.resize(count);
    finish_alphas(image);
    return image;
}

// Uncompressed colour-mapped TGA (type 1), 24- or 32-bit map entries.
inline std::optional<DecodedIndexed> decode_palette_tga(std::span<std::uint8_t const> b)
{
    using namespace palette_decoding;
    if (b[1] != 1 || b[2] != 1) {
        return std::nullopt;
    }
    DecodedIndexed image;
    std::size_t const first = le16(b, 3);
    std::size_t const length = le16(b, 5);
    std::size_t const entry_bytes = b[7] / 8;
    image.width = le16(b, 12);
    image.height = le16(b, 14);
    bool const top_first = (b[17] & 0x20) != 0;
    // The pixel map follows the 18-byte header and the id text, whose length is the first byte.
    std::size_t at = 18 + b[0];
    // After the loop `at` has passed the whole map and points at the first stored pixel, which the
    // row loop relies on.
    for (std::size_t i = 0; i < length; ++i, at += entry_bytes) {
        // Map entries are stored blue, green, red.
        image.colors.push_back(RgbColor{b[at + 2], b[at + 1], b[at]});
        image.alphas.push_back(entry_bytes == 4 ? b[at + 3] : 255);
    }
    image.indices.resize(std::size_t(image.width) * std::size_t(image.height));
    for (int y = 0; y < image.height; ++y) {
        int const stored = top_first ? y : image.height - 1 - y;
        for (int x = 0; x < image.width; ++x) {
            // Stored indices count from the map's first index, so it is taken off to give a
            // position in colors: with first 16, a stored 20 becomes 4.
            image.indices[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] =
                std::uint8_t(b[at + std::size_t(stored) * std::size_t(image.width) + std::size_t(x)] - first);
        }
    }
    return image;
}

// 8-bit one-plane PCX: run-length rows, the 256-colour palette at the end.
inline std::optional<DecodedIndexed> decode_palette_pcx(std::span<std::uint8_t const> b)
{
    using namespace palette_decoding;
    // The palette is the last 768 bytes, and the byte before it must be the marker 12.
    if (b[3] != 8 || b[65] != 1 || b[b.size() - 769] != 12) {
        return std::nullopt;
    }
    DecodedIndexed image;
    // The header holds the first and last column and row, both included, so 0 to 99 is a width of
    // 100.
    image.width = le16(b, 8) - le16(b, 4) + 1;
    image.height = le16(b, 10) - le16(b, 6) + 1;
    std::size_t const line = le16(b, 66);
    std::vector<std::uint8_t> rows;
    // Unpacks all rows as one stream, each `line` bytes long, and stops when they are full or the
    // palette marker is reached.
    for (std::size_t at = 128; rows.size() < line * std::size_t(image.height) && at < b.size() - 769;) {
        std::uint8_t const value = b[at++];
        // Two set top bits mark a run with its count in the low six: C5 07 is five times 7. A
        // pixel value of 0xC0 or more therefore has to be stored as a run, even when it occurs
        // once.
        if ((value & 0xc0) == 0xc0) {
            rows.insert(rows.end(), value & 0x3f, b[at++]);
        } else {
            rows.push_back(value);
        }
    }
    for (std::size_t i = 0; i < 256; ++i) {
        std::size_t const at = b.size() - 768 + 3 * i;
        image.colors.push_back(RgbColor{b[at], b[at + 1], b[at + 2]});
    }
    for (int y = 0; y < image.height; ++y) {
        // A stored line may be longer than the picture is wide; only the first `width` bytes are
        // pixels.
        image.indices.insert(image.indices.end(), rows.begin() + std::ptrdiff_t(std::size_t(y) * line),
            rows.begin() + std::ptrdiff_t(std::size_t(y) * line + std::size_t(image.width)));
    }
    finish_alphas(image);
    return image;
}

// 8-bit uncompressed BMP with a BITMAPINFOHEADER, rows bottom first.
inline std::optional<DecodedIndexed> decode_palette_bmp(std::span<std::uint8_t const> b)
{
    using namespace palette_decoding;
    if (b[0] != 'B' || le16(b, 28) != 8 || le32(b, 30) != 0) {
        return std::nullopt;
    }
    DecodedIndexed image;
    std::size_t const offset = le32(b, 10);
    image.width = int(le32(b, 18));
    image.height = int(le32(b, 22));
    // A colour count of zero means the full 256 entries.
    std::size_t const used = le32(b, 46) == 0 ? 256 : le32(b, 46);
    // The palette follows the 14-byte file header and the info header, whose size is its own first
    // field: 14 + 40 = 54.
    std::size_t const palette_at = 14 + le32(b, 14);
    for (std::size_t i = 0; i < used; ++i) {
        std::size_t const at = palette_at + 4 * i;
        image.colors.push_back(RgbColor{b[at + 2], b[at + 1], b[at]});
    }
    // Rows are padded to four bytes, so a width of 5 takes 8.
    std::size_t const stride = (std::size_t(image.width) + 3) / 4 * 4;
    for (int y = 0; y < image.height; ++y) {
        std::size_t const at = offset + std::size_t(image.height - 1 - y) * stride;
        image.indices.insert(image.indices.end(), b.begin() + std::ptrdiff_t(at),
            b.begin() + std::ptrdiff_t(at + std::size_t(image.width)));
    }
    finish_alphas(image);
    return image;
}

// IFF ILBM: BMHD, CMAP and a BODY of interleaved bit planes, each row
// ByteRun1-packed when the header says so; masking 2 names the transparent colour.
inline std::optional<DecodedIndexed> decode_palette_ilbm(std::span<std::uint8_t const> b)
{
    using namespace palette_decoding;
    DecodedIndexed image;
    int planes = 0;
    int compression = 0;
    std::span<std::uint8_t const> body;
    // Skips the 12 bytes of FORM, its size and the form type.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::string const type(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + 4));
        std::size_t const length = be32(b, at + 4);
        auto const data = b.subspan(at + 8, length);
        if (type == "BMHD") {
            image.width = be16(data, 0);
            image.height = be16(data, 2);
            planes = data[8];
            compression = data[10];
            if (data[9] == 2) {
                image.transparent_index = be16(data, 12);
            }
        } else if (type == "CMAP") {
            for (std::size_t i = 0; i + 2 < data.size(); i += 3) {
                image.colors.push_back(RgbColor{data[i], data[i + 1], data[i + 2]});
            }
        } else if (type == "BODY") {
            body = data;
        }
        // Chunk data of odd length is followed by one pad byte that the length leaves out.
        at += 8 + length + (length & 1);
    }
    // Each plane's row is padded to 16 bits: 17 pixels take 4 bytes.
    std::size_t const plane_bytes = (std::size_t(image.width) + 15) / 16 * 2;
    std::vector<std::uint8_t> unpacked;
    for (std::size_t at = 0; at < body.size();) {
        if (compression == 0) {
            unpacked.assign(body.begin(), body.end());
            break;
        }
        // A control byte of 0 or more copies the next n + 1 bytes, and a negative one repeats the
        // next byte 1 - n times: FE is -2, so three copies. -128 does nothing.
        auto const n = std::int8_t(body[at++]);
        if (n >= 0) {
            unpacked.insert(unpacked.end(), body.begin() + std::ptrdiff_t(at), body.begin() + std::ptrdiff_t(at + std::size_t(n) + 1));
            at += std::size_t(n) + 1;
        } else if (n != -128) {
            unpacked.insert(unpacked.end(), std::size_t(1 - n), body[at++]);
        }
    }
    // Starts at zero because each plane only ORs in its own bit.
    image.indices.assign(std::size_t(image.width) * std::size_t(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        for (int k = 0; k < planes; ++k) {
            // All planes of a row are stored before the next row. With 4 planes, row 1 of plane 2
            // is the seventh piece, at 6 * plane_bytes.
            std::uint8_t const* plane = unpacked.data() + (std::size_t(y) * std::size_t(planes) + std::size_t(k)) * plane_bytes;
            for (int x = 0; x < image.width; ++x) {
                image.indices[std::size_t(y) * std::size_t(image.width) + std::size_t(x)] |=
                    std::uint8_t((plane[x / 8] >> (7 - x % 8) & 1) << k);
            }
        }
    }
    finish_alphas(image);
    return image;
}

// Indexed Aseprite sprite: the header's transparent index, the new palette
// chunk with each entry's alpha, and the first frame's one compressed cel
// laid on the canvas (outside it, the transparent index).
inline std::optional<DecodedIndexed> decode_palette_aseprite(std::span<std::uint8_t const> b)
{
    using namespace palette_decoding;
    if (le16(b, 4) != 0xA5E0 || le16(b, 12) != 8) {
        return std::nullopt;
    }
    DecodedIndexed image;
    image.width = le16(b, 8);
    image.height = le16(b, 10);
    image.transparent_index = b[28];
    // Pixels that the cel does not cover keep the transparent index.
    image.indices.assign(std::size_t(image.width) * std::size_t(image.height), std::uint8_t(image.transparent_index));
    std::size_t const frame_end = 128 + le32(b, 128);
    // The first frame starts at 128 with a 16-byte header, so its chunks begin at 144. Later
    // frames are not read.
    for (std::size_t at = 144; at + 6 <= frame_end;) {
        std::size_t const size = le32(b, at);
        std::uint16_t const type = le16(b, at + 4);
        // A chunk's size includes its own 6-byte head.
        auto const data = b.subspan(at + 6, size - 6);
        if (type == 0x2019) {
            std::size_t const count = le32(data, 0);
            image.colors.resize(count);
            image.alphas.resize(count, 255);
            std::size_t p = 20;
            // The chunk gives the first and last changed entry, both included, while count is the
            // size of the whole palette. Entries outside that span stay black and opaque.
            for (std::size_t i = le32(data, 4); i <= le32(data, 8); ++i) {
                std::uint16_t const flags = le16(data, p);
                image.colors[i] = RgbColor{data[p + 2], data[p + 3], data[p + 4]};
                image.alphas[i] = data[p + 5];
                p += 6;
                // A named entry carries a 16-bit length and the name, which must be skipped to
                // reach the next entry.
                if (flags & 1) {
                    p += 2 + le16(data, p);
                }
            }
        } else if (type == 0x2005 && le16(data, 7) == 2) {
            // A cel's position is signed, since it may start left of or above the canvas; the test
            // in the loop clips it.
            int const x0 = std::int16_t(le16(data, 2));
            int const y0 = std::int16_t(le16(data, 4));
            int const w = le16(data, 16);
            int const h = le16(data, 18);
            std::vector<std::uint8_t> const cel = inflate_all(data.subspan(20), std::size_t(w) * std::size_t(h));
            for (int y = 0; y < h && !cel.empty(); ++y) {
                for (int x = 0; x < w; ++x) {
                    if (x0 + x >= 0 && x0 + x < image.width && y0 + y >= 0 && y0 + y < image.height) {
                        image.indices[std::size_t(y0 + y) * std::size_t(image.width) + std::size_t(x0 + x)] =
                            cel[std::size_t(y) * std::size_t(w) + std::size_t(x)];
                    }
                }
            }
        }
        at += size;
    }
    // finish_alphas is not called here: the alphas are those the palette chunk stores, even for
    // the transparent entry.
    return image;
}

// By the file's extension; nothing for other formats or files the
// decoders do not cover.
inline std::optional<DecodedIndexed> decode_palette_file(std::span<std::uint8_t const> bytes, std::string const& extension)
{
    if (bytes.size() < 32) {
        return std::nullopt;
    }
    // Extensions are compared exactly, in lower case and without a dot.
    if (extension == "png") {
        return decode_palette_png(bytes);
    }
    if (extension == "gif") {
        return decode_palette_gif(bytes);
    }
    if (extension == "tga") {
        return decode_palette_tga(bytes);
    }
    if (extension == "pcx") {
        return decode_palette_pcx(bytes);
    }
    if (extension == "bmp") {
        return decode_palette_bmp(bytes);
    }
    if (extension == "lbm" || extension == "iff" || extension == "ilbm") {
        return decode_palette_ilbm(bytes);
    }
    if (extension == "aseprite" || extension == "ase") {
        return decode_palette_aseprite(bytes);
    }
    return std::nullopt;
}

} // namespace velmor::testing
