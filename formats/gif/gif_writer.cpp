/*
 * Builds a whole GIF stream in memory and, for a file, hands it on for writing only when complete.
 * write gets one palette and one index per pixel from the flattened document, encode checks them
 * and lays down the headers and colour table, and compress turns the indices into LZW codes. The
 * codes pass through CodeWriter, which packs bits into bytes and bytes into length-prefixed
 * blocks, while StringTable remembers the strings added since the last clear.
 */
#include "formats/gif/gif_writer.h"

#include "formats/shared/file_io.h"
#include "formats/shared/little_endian.h"
#include "render/flatten/indexed_flatten.h"

#include <stdexcept>

namespace velmor::gif {

namespace {

// Packs codes least significant bit first into sub-blocks of up to 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<unsigned char>& out) : out_(out) {}

    void put(unsigned code, int width)
    {
        // Fewer than 8 bits remain between calls, so a 12-bit code needs at most 19 of the 64.
        accumulator_ |= static_cast<std::uint64_t>(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            push(static_cast<unsigned char>(accumulator_ & 0xFF));
            accumulator_ >>= 8;
            bits_ -= 8;
        }
    }

    // Pads the last byte with zero bits, then writes the zero length that ends the chain. Must
    // come once, after the last code.
    void finish()
    {
        if (bits_ > 0) {
            push(static_cast<unsigned char>(accumulator_ & 0xFF));
            bits_ = 0;
        }
        flush_block();
        out_.push_back(0);
    }

private:
    void push(unsigned char byte)
    {
        block_[block_size_++] = byte;
        if (block_size_ == 255) {
            flush_block();
        }
    }

    void flush_block()
    {
        // An empty block would write a zero length, which a reader takes as the end of the data.
        // finish meets this case when the bytes exactly fill their 255-byte blocks.
        if (block_size_ == 0) {
            return;
        }
        out_.push_back(static_cast<unsigned char>(block_size_));
        out_.insert(out_.end(), block_, block_ + block_size_);
        block_size_ = 0;
    }

    std::vector<unsigned char>& out_;
    std::uint64_t accumulator_ = 0;
    int bits_ = 0;
    unsigned char block_[255] = {};
    int block_size_ = 0;
};

// (code, index) pairs keyed as code * 256 + index; 0 marks a free slot, since
// every code the table hands out lies above the end code. Slots in use are
// remembered so that a clear resets only them.
class StringTable {
public:
    // Codes stay below 4096 and indices below 256, so a key is a direct position in this array.
    StringTable() : codes_(4096 * 256, 0) { used_.reserve(4096); }

    std::uint16_t find(unsigned key) const { return codes_[key]; }
    void add(unsigned key, std::uint16_t code)
    {
        codes_[key] = code;
        used_.push_back(key);
    }
    void clear()
    {
        for (unsigned key : used_) {
            codes_[key] = 0;
        }
        used_.clear();
    }

private:
    std::vector<std::uint16_t> codes_;
    std::vector<unsigned> used_;
};

void compress(std::vector<unsigned char>& out, std::span<const unsigned char> indices, int min_code_size)
{
    unsigned const clear_code = 1u << min_code_size;
    unsigned const end_code = clear_code + 1;
    unsigned const first_free = clear_code + 2;
    CodeWriter writer(out);
    StringTable table;
    int width = min_code_size + 1;
    unsigned next_code = first_free;
    writer.put(clear_code, width);
    unsigned current = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        unsigned const k = indices[i];
        unsigned const key = current * 256 + k;
        if (std::uint16_t const found = table.find(key)) {
            current = found;
            continue;
        }
        writer.put(current, width);
        unsigned const code = next_code++;
        table.add(key, static_cast<std::uint16_t>(code));
        // The decoder's table runs one entry behind this one, so the width grows one entry later
        // than the numbers suggest. With 3-bit codes, adding 7 changes nothing and adding 8 moves
        // to 4 bits.
        if (width < 12 && code == (1u << width)) {
            ++width;
        }
        // 4095 is the last code that fits 12 bits. The clear goes out at the old width, then
        // numbering and width restart together; the pending index `k` is carried over into the new
        // table.
        if (code == 4095) {
            writer.put(clear_code, width);
            table.clear();
            next_code = first_free;
            width = min_code_size + 1;
        }
        current = k;
    }
    writer.put(current, width);
    writer.put(end_code, width);
    writer.finish();
}

} // namespace

std::vector<unsigned char> encode(int width, int height, std::span<const RgbColor> palette,
                                  std::span<const unsigned char> indices, int transparent_index)
{
    if (width < 1 || width > 65535 || height < 1 || height > 65535) {
        throw std::runtime_error("GIF dimensions must be between 1 and 65535");
    }
    if (palette.empty() || palette.size() > 256) {
        throw std::runtime_error("GIF palettes must hold 1 to 256 colors");
    }
    if (indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::runtime_error("GIF index data does not match the image dimensions");
    }
    // Checked against the real palette, not the padded table. It also keeps indices below the
    // clear code, which compress relies on.
    for (unsigned char index : indices) {
        if (index >= palette.size()) {
            throw std::runtime_error("GIF index references a missing palette color");
        }
    }
    // Rounds up to a power of two: 5 colours give 3 bits, so 8 entries with 3 fillers and a packed
    // byte of 0xF2. A single colour still gets a table of two.
    int table_bits = 1;
    while ((std::size_t{1} << table_bits) < palette.size()) {
        ++table_bits;
    }

    std::vector<unsigned char> out{'G', 'I', 'F', '8', '9', 'a'};
    formats::append_u16_le(out, static_cast<std::uint16_t>(width));
    formats::append_u16_le(out, static_cast<std::uint16_t>(height));
    out.push_back(static_cast<unsigned char>(0xF0 + table_bits - 1));
    out.push_back(0);
    out.push_back(0);
    for (std::size_t i = 0; i < (std::size_t{1} << table_bits); ++i) {
        RgbColor const c = i < palette.size() ? palette[i] : RgbColor{};
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    if (transparent_index >= 0 && static_cast<std::size_t>(transparent_index) < palette.size()) {
        // Must precede the image separator, because a control block applies to the image after it.
        // The 1 sets the transparency flag; the delay is zero.
        out.insert(out.end(), {0x21, 0xF9, 4, 1, 0, 0, static_cast<unsigned char>(transparent_index), 0});
    }
    out.push_back(0x2C);
    formats::append_u16_le(out, 0);
    formats::append_u16_le(out, 0);
    formats::append_u16_le(out, static_cast<std::uint16_t>(width));
    formats::append_u16_le(out, static_cast<std::uint16_t>(height));
    // No local table and no interlacing, so the rows follow from top to bottom.
    out.push_back(0);
    // GIF has no minimum code size of 1, so a two-colour image also uses 2.
    int const min_code_size = std::max(table_bits, 2);
    out.push_back(static_cast<unsigned char>(min_code_size));
    compress(out, indices, min_code_size);
    out.push_back(0x3B);
    return out;
}

std::vector<unsigned char> write(const Document& document)
{
    IndexedImage image = indexed_flatten_for_saving(document);
    send_clear_entries_to_transparent(image);
    return encode(image.width, image.height, image.palette, image.indices, image.transparent_index);
}

void write_file(const Document& document, const std::filesystem::path& path)
{
    auto const bytes = write(document);
    formats::write_file_atomically(path, bytes, "Could not open GIF file for writing", "Could not write GIF file");
}

} // namespace velmor::gif
