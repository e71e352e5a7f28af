/*
 * Turns palette files of several formats into a Palette and encodes a colour list back into some
 * of them. Reading goes through one dispatcher, which picks a parser from signatures, sizes and
 * plausibility, so a file name or extension plays no part in it. The parsers signal bad input by
 * throwing std::runtime_error, and the public entry point then enforces the common rule of 1 to
 * 256 colours. Writing checks the same range, builds the bytes in memory and hands them to the
 * shared file writer. There is no mutable shared state, but several parsers rely on size checks
 * that the dispatcher makes before calling them.
 */
#include "formats/palette/palette_files.h"

#include "formats/bmp/bmp_document_io.h"
#include "formats/shared/file_io.h"
#include "formats/shared/little_endian.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace velmor {

// Appends the high byte first. Bits above the low 16 are dropped silently, so callers must pass
// values up to 65535; the largest swatch component, 255 * 257, is exactly that.
void append_u16_be(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

} // namespace velmor

namespace velmor::palette_io {
namespace {

using Bytes = std::span<std::uint8_t const>;

// Serves as a key as well as a message: detect_and_read compares the text of a caught error with
// it to tell an overlong hex list from an unknown format.
constexpr char const* too_many = "Palette file has more than 256 colors";
constexpr char const* truncated = "Palette file is truncated";

// Does no bounds check; the caller must have made sure that two bytes are there.
std::uint16_t be16(std::uint8_t const* p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t be32(std::uint8_t const* p)
{
    // Each byte is widened before its shift, because a plain byte promotes to signed int and a
    // value of 128 or more shifted by 24 would not fit there.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool starts_with(Bytes bytes, char const* text)
{
    std::size_t const n = std::strlen(text);
    // The length test comes first, so input shorter than the text gives false and memcmp never
    // reads past the end.
    return bytes.size() >= n && std::memcmp(bytes.data(), text, n) == 0;
}

// Throws before adding a 257th colour, which stops an overlong file early instead of after it has
// been parsed whole.
void add_color(Palette& palette, RgbColor color)
{
    if (palette.colors.size() == 256) {
        throw std::runtime_error(too_many);
    }
    palette.colors.push_back(color);
}

// Lines split at LF with every CR dropped and blanks and tabs trimmed; a last
// line without LF counts when it is not empty.
std::vector<std::string> text_lines(Bytes bytes)
{
    std::vector<std::string> lines;
    std::string line;
    // Stores the trimmed line and resets the buffer for the next one. A blank line is stored as an
    // empty string, so callers must skip empties themselves.
    auto finish = [&] {
        std::size_t const first = line.find_first_not_of(" \t");
        std::size_t const last = line.find_last_not_of(" \t");
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first, last - first + 1));
        line.clear();
    };
    for (std::uint8_t const byte : bytes) {
        if (byte == '\n') {
            finish();
        } else if (byte != '\r') {
            line.push_back(char(byte));
        }
    }
    if (!line.empty()) {
        finish();
    }
    return lines;
}

std::string trimmed(std::string const& text)
{
    std::size_t const first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Three decimal components 0..255 from the start of the text.
bool read_triple(std::istream& in, RgbColor& color)
{
    // Reading into long rather than a byte keeps values such as 256 or -1 visible to the range
    // check below, where a byte would have wrapped or read a character.
    long r = -1, g = -1, b = -1;
    if (!(in >> r >> g >> b)) {
        return false;
    }
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) {
        return false;
    }
    // The colour is set only on success. The stream is left just after the third number, so a
    // colour name following it on a GIMP line is simply not read.
    color = RgbColor{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b)};
    return true;
}

// Walks the chunks after the 12-byte RIFF header until one is called "data" and skips the others.
// The 24-byte minimum covers that header, one chunk header of 8 bytes and the 4 bytes that precede
// the colours.
Palette read_riff(Bytes bytes)
{
    if (bytes.size() < 24 || std::memcmp(bytes.data() + 8, "PAL ", 4) != 0) {
        throw std::runtime_error("Not a RIFF PAL file");
    }
    std::size_t offset = 12;
    while (true) {
        if (offset + 8 > bytes.size()) {
            throw std::runtime_error("PAL file does not contain a data chunk");
        }
        std::uint8_t const* chunk = bytes.data() + offset;
        std::uint64_t const size = formats::load_u32_le(chunk + 4);
        std::uint64_t const data_start = offset + 8;
        // The test above guarantees that data_start is within the file, so this subtraction cannot
        // go below zero.
        if (size > bytes.size() - data_start) {
            throw std::runtime_error("PAL data chunk is truncated");
        }
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (size < 4) {
                throw std::runtime_error("PAL data chunk is too short");
            }
            std::uint8_t const* data = bytes.data() + data_start;
            std::uint64_t const count = formats::load_u16_le(data + 2);
            // Entries take 4 bytes each after a 4-byte prefix, so 256 colours need a chunk of at
            // least 1028 bytes. A longer chunk is accepted and its surplus ignored.
            if (count == 0 || count * 4 + 4 > size) {
                throw std::runtime_error("PAL color count is invalid");
            }
            Palette palette;
            for (std::size_t i = 0; i < count; ++i) {
                std::uint8_t const* e = data + 4 + 4 * i;
                // The fourth byte of each entry is not used.
                add_color(palette, RgbColor{e[0], e[1], e[2]});
            }
            return palette;
        }
        // 64-bit positions: a size near 2^32 plus its pad cannot wrap.
        std::uint64_t const next = data_start + size + (size & 1);
        if (next + 8 > bytes.size()) {
            throw std::runtime_error("PAL file does not contain a data chunk");
        }
        offset = std::size_t(next);
    }
}

// The first two lines are read whole, and everything after them as numbers separated by any
// whitespace, so line ends no longer matter from the count on. The second line must exist but its
// content is not checked, and text after the announced number of colours is ignored.
Palette read_jasc(Bytes bytes)
{
    std::istringstream in(std::string(reinterpret_cast<char const*>(bytes.data()), bytes.size()));
    std::string magic, version;
    long count = 0;
    if (!std::getline(in, magic) || !std::getline(in, version) || !(in >> count)) {
        throw std::runtime_error("Not a JASC PAL file");
    }
    // getline splits at LF only, so a file with CRLF line ends leaves a CR that would make the
    // comparison below fail.
    if (!magic.empty() && magic.back() == '\r') {
        magic.pop_back();
    }
    if (magic != "JASC-PAL" || count < 1 || count > 256) {
        throw std::runtime_error("JASC PAL header is invalid");
    }
    Palette palette;
    for (long i = 0; i < count; ++i) {
        RgbColor color;
        if (!read_triple(in, color)) {
            throw std::runtime_error("JASC PAL color entry is invalid");
        }
        add_color(palette, color);
    }
    return palette;
}

// Takes a colour from each line after the header, apart from blanks, comments and the two known
// fields. If "Name:" occurs more than once, the last one wins.
Palette read_gimp(Bytes bytes)
{
    std::vector<std::string> const lines = text_lines(bytes);
    if (lines.empty() || lines.front().rfind("GIMP Palette", 0) != 0) {
        throw std::runtime_error("Not a GIMP palette file");
    }
    Palette palette;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::string const& line = lines[i];
        if (line.empty() || line.front() == '#' || line.rfind("Columns:", 0) == 0) {
            continue;
        }
        if (line.rfind("Name:", 0) == 0) {
            palette.name = trimmed(line.substr(5));
            continue;
        }
        std::istringstream in(line);
        RgbColor color;
        if (!read_triple(in, color)) {
            throw std::runtime_error("GIMP palette color entry is invalid");
        }
        add_color(palette, color);
    }
    return palette;
}

// Returns 0 to 15, or -1 for a character that is no hex digit; read_hex tests for the negative
// value before using the result.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

Palette read_hex(Bytes bytes)
{
    Palette palette;
    // Each line is taken by value because a leading '#' is erased from it.
    for (std::string line : text_lines(bytes)) {
        if (line.empty()) {
            continue;
        }
        if (line.front() == '#') {
            line.erase(0, 1);
        }
        // Besides checking the format, this keeps the index below within the eight slots of the
        // digits array.
        if (line.size() != 6 && line.size() != 8) {
            throw std::runtime_error("Hex palette line is invalid");
        }
        std::array<int, 8> digits{};
        for (std::size_t i = 0; i < line.size(); ++i) {
            digits[i] = hex_digit(line[i]);
            if (digits[i] < 0) {
                throw std::runtime_error("Hex palette line is invalid");
            }
        }
        // "#ff8000" gives 15 * 16 + 15 = 255, then 128 and 0. With eight digits the last two must
        // be valid hex, but they are not stored.
        add_color(palette, RgbColor{std::uint8_t(digits[0] * 16 + digits[1]), std::uint8_t(digits[2] * 16 + digits[3]),
                               std::uint8_t(digits[4] * 16 + digits[5])});
    }
    return palette;
}

// Relies on detect_and_read to pass exactly 768 or 772 bytes, which always holds 256 triples. The
// longer form ends in a colour count and a transparent index, both big-endian.
Palette read_act(Bytes bytes)
{
    std::size_t count = 256;
    Palette palette;
    if (bytes.size() == 772) {
        std::uint16_t const used = be16(bytes.data() + 768);
        // A count of 0 or above 256 falls back to the full table, so the loop below never reads
        // beyond the 768 colour bytes.
        count = used >= 1 && used <= 256 ? used : 256;
        std::uint16_t const transparent = be16(bytes.data() + 770);
        // An index at or beyond the count means no transparent colour; 0xFFFF, which
        // write_palette_bytes stores, always falls in that group.
        if (transparent < count) {
            palette.transparent_index = transparent;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        palette.colors.push_back(RgbColor{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]});
    }
    return palette;
}

// Reads the header without a size check, since looks_like_aco has already required 14 bytes. Only
// the section at the start of the file is read, and parsing ends after its announced count.
Palette read_aco(Bytes bytes)
{
    std::uint16_t const version = be16(bytes.data());
    std::uint16_t const count = be16(bytes.data() + 2);
    if (version != 1 && version != 2) {
        throw std::runtime_error("Not an Adobe color swatch file");
    }
    if (count == 0 || count > 256) {
        throw std::runtime_error("Adobe color swatch count is invalid");
    }
    Palette palette;
    std::size_t offset = 4;
    for (std::size_t i = 0; i < count; ++i) {
        if (offset + 8 > bytes.size()) {
            throw std::runtime_error(truncated);
        }
        std::uint8_t const* e = bytes.data() + offset;
        std::uint16_t const space = be16(e);
        std::uint16_t const v0 = be16(e + 2), v1 = be16(e + 4), v2 = be16(e + 6);
        // Version 2 entries add a 4-byte name length in 16-bit units and the name itself. With a
        // length of 6 the entry takes 14 + 12 = 26 bytes, against 10 in version 1.
        if (version == 2) {
            if (offset + 14 > bytes.size()) {
                throw std::runtime_error("Adobe color swatch file is truncated");
            }
            std::uint64_t const name_units = be32(e + 10);
            // The length is held in 64 bits, so doubling a huge value cannot wrap and slip past
            // this test.
            if (name_units * 2 > bytes.size() - offset - 14) {
                throw std::runtime_error("Adobe color swatch file is truncated");
            }
            offset += 14 + std::size_t(name_units) * 2;
        } else {
            offset += 10;
        }
        // The offset has already moved on, so a swatch in any other colour space is skipped
        // without disturbing the next one. A file with only such swatches gives an empty palette,
        // which read_palette_bytes rejects.
        if (space == 0) {
            // Dividing by 257 maps 65535 to 255 and exactly undoes the multiplication in the
            // writer: 128 is stored as 32896 and comes back as 128.
            add_color(palette, RgbColor{std::uint8_t(v0 / 257), std::uint8_t(v1 / 257), std::uint8_t(v2 / 257)});
        } else if (space == 8) {
            // The value is ink coverage: 0 is white and 10000 black, as the
            // swatch names of real files say ("White" holds 0).
            double const gray = std::round(double(10000 - std::min<std::uint16_t>(v0, 10000)) * 255.0 / 10000.0);
            std::uint8_t const g = std::uint8_t(std::clamp(gray, 0.0, 255.0));
            add_color(palette, RgbColor{g, g, g});
        }
    }
    return palette;
}

std::uint8_t unit_to_byte(float f)
{
    // NaN has no byte; it is taken as 0 rather than cast undefined.
    if (std::isnan(f)) {
        return 0;
    }
    // Adding 0.5 before truncating rounds to nearest, so 0.5 becomes 128. The clamp comes before
    // the cast because out-of-range values and infinities have no defined conversion to a byte.
    double const value = std::trunc(double(f) * 255.0 + 0.5);
    return std::uint8_t(std::clamp(value, 0.0, 255.0));
}

// Steps through length-prefixed blocks and takes colours only from those of type 1. The caller
// must supply at least the 12 header bytes.
Palette read_ase(Bytes bytes)
{
    std::uint32_t const blocks = be32(bytes.data() + 8);
    std::size_t offset = 12;
    Palette palette;
    // offset never passes the end, because each block length is checked against what remains, so
    // the subtraction cannot wrap. If fewer than 6 bytes are left, reading stops quietly even when
    // the header announced more blocks.
    for (std::uint32_t b = 0; b < blocks && bytes.size() - offset >= 6; ++b) {
        std::uint16_t const type = be16(bytes.data() + offset);
        std::uint64_t const length = be32(bytes.data() + offset + 2);
        std::size_t const body = offset + 6;
        if (length > bytes.size() - body) {
            throw std::runtime_error("Adobe swatch exchange file is truncated");
        }
        if (type == 1) {
            std::size_t p = body;
            if (p + 2 > bytes.size()) {
                throw std::runtime_error(truncated);
            }
            // The name length counts 16-bit units, hence the doubling. The name is skipped, as
            // only the colour behind it is wanted.
            std::size_t const name_bytes = std::size_t(be16(bytes.data() + p)) * 2;
            p += 2;
            if (name_bytes > bytes.size() - p) {
                throw std::runtime_error(truncated);
            }
            p += name_bytes;
            if (p + 4 > bytes.size()) {
                throw std::runtime_error("Adobe swatch exchange file is truncated");
            }
            bool const rgb = std::memcmp(bytes.data() + p, "RGB ", 4) == 0;
            bool const gray = std::memcmp(bytes.data() + p, "Gray", 4) == 0;
            p += 4;
            // Other colour models get 0 floats and add nothing to the palette.
            std::size_t const floats = rgb ? 3 : gray ? 1 : 0;
            if (floats > 0) {
                if (4 * floats > bytes.size() - p) {
                    throw std::runtime_error(truncated);
                }
                std::uint8_t channel[3];
                for (std::size_t k = 0; k < floats; ++k) {
                    std::uint32_t const bits = be32(bytes.data() + p + 4 * k);
                    float f;
                    // be32 has already put the bytes in host order; copying the bits is the
                    // defined way to view them as a float, which a pointer cast is not.
                    std::memcpy(&f, &bits, 4);
                    channel[k] = unit_to_byte(f);
                }
                add_color(palette, rgb ? RgbColor{channel[0], channel[1], channel[2]}
                                       : RgbColor{channel[0], channel[0], channel[0]});
            }
        }
        // Moves by the block's stated length, however much of it was read, so unknown block types
        // and trailing data are passed over.
        offset = body + std::size_t(length);
    }
    return palette;
}

// The format has no signature, so version, count and size must fit together. A version 1 file with
// two colours must be exactly 24 bytes long or longer than 28, which admits further data after the
// first section.
bool looks_like_aco(Bytes bytes)
{
    if (bytes.size() < 14) {
        return false;
    }
    std::uint16_t const version = be16(bytes.data());
    std::size_t const count = be16(bytes.data() + 2);
    if ((version != 1 && version != 2) || count < 1 || count > 256) {
        return false;
    }
    return version == 2 || bytes.size() == count * 10 + 4 || bytes.size() > count * 10 + 8;
}

// Text palettes saved by some tools begin with a UTF-8 byte-order mark.
Bytes without_byte_order_mark(Bytes bytes)
{
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        return bytes.subspan(3);
    }
    return bytes;
}

// The order of the tests matters: formats with a signature come first, then those recognised by
// plausibility or size, and the hex list last because any text could be one. Only the text formats
// are tried without the byte-order mark; the binary ones see the bytes as they are.
Palette detect_and_read(Bytes bytes)
{
    std::size_t const n = bytes.size();
    Bytes const text = without_byte_order_mark(bytes);
    if (n == 0) {
        throw std::runtime_error("Palette file is empty");
    }
    if (n >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        Document const document = bmp::DocumentIo::read(bytes);
        if (!document.indexed_palette() || document.indexed_palette()->colors.empty()) {
            throw std::runtime_error("BMP palette file must be an indexed BMP");
        }
        // Only the colours are taken over from the bitmap; transparent index and name stay unset.
        return Palette{document.indexed_palette()->colors, std::nullopt, {}};
    }
    if (n >= 4 && starts_with(bytes, "RIFF")) {
        return read_riff(bytes);
    }
    if (text.size() >= 8 && starts_with(text, "JASC-PAL")) {
        return read_jasc(text);
    }
    if (text.size() >= 12 && starts_with(text, "GIMP Palette")) {
        return read_gimp(text);
    }
    if (starts_with(bytes, "ASEF")) {
        if (n < 12) {
            throw std::runtime_error(truncated);
        }
        return read_ase(bytes);
    }
    if (looks_like_aco(bytes)) {
        return read_aco(bytes);
    }
    if (n >= 14 && (n == 768 || n == 772)) {
        return read_act(bytes);
    }
    // Text that is no hex list is no palette we know; a hex list that is
    // merely too long says so, rather than calling the format unknown.
    try {
        return read_hex(text);
    } catch (std::runtime_error const& error) {
        // The texts are compared, not the pointers, because the exception holds its own copy of
        // the message.
        if (std::strcmp(error.what(), too_many) == 0) {
            throw;
        }
        throw std::runtime_error("Unrecognized palette file format");
    }
}

} // namespace

// Applies the rules that hold for every format. A parser may return no colours, for example for a
// GIMP file with only a header, and the BMP branch fills the list without going through add_color.
Palette read_palette_bytes(std::span<std::uint8_t const> bytes)
{
    Palette palette = detect_and_read(bytes);
    if (palette.colors.empty()) {
        throw std::runtime_error("Palette file does not contain any colors");
    }
    if (palette.colors.size() > 256) {
        throw std::runtime_error(too_many);
    }
    return palette;
}

Palette read_palette_file(std::filesystem::path const& path)
{
    if (path.empty()) {
        throw std::runtime_error("A palette file path is required");
    }
    return read_palette_bytes(formats::read_whole_file(path, "Could not open palette file"));
}

std::span<std::string_view const> readable_palette_extensions()
{
    // Static storage keeps the returned span valid after the call. "ase" and "bmp" can only be
    // read; palette_format_for_extension has no format for them.
    static constexpr std::array<std::string_view, 7> extensions = {"pal", "gpl", "hex", "act", "aco", "ase", "bmp"};
    return extensions;
}

// The text formats gather their output in text and share the conversion at the end, while the
// binary ones return out directly. The name is used by the GIMP format alone.
std::vector<std::uint8_t> write_palette_bytes(std::span<RgbColor const> colors, PaletteFileFormat format,
    std::string_view name)
{
    if (colors.empty()) {
        throw std::runtime_error("Cannot save an empty palette");
    }
    if (colors.size() > 256) {
        throw std::runtime_error("Palette has more than 256 colors");
    }
    std::string text;
    auto triple = [](RgbColor c) {
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b);
    };
    std::vector<std::uint8_t> out;
    switch (format) {
    case PaletteFileFormat::jasc_pal:
        text = "JASC-PAL\r\n0100\r\n" + std::to_string(colors.size()) + "\r\n";
        for (RgbColor const c : colors) {
            text += triple(c) + "\r\n";
        }
        break;
    case PaletteFileFormat::gimp:
        text = "GIMP Palette\nName: " + (name.empty() ? std::string("Velmor Palette") : std::string(name))
            + "\nColumns: 16\n#\n";
        for (RgbColor const c : colors) {
            text += triple(c) + "\n";
        }
        break;
    case PaletteFileFormat::hex: {
        static constexpr char digits[] = "0123456789abcdef";
        for (RgbColor const c : colors) {
            for (std::uint8_t const v : {c.r, c.g, c.b}) {
                // The high half of the byte goes first, so 255, 128, 0 becomes "ff8000", the order
                // read_hex expects.
                text.push_back(digits[v >> 4]);
                text.push_back(digits[v & 15]);
            }
            text.push_back('\n');
        }
        break;
    }
    case PaletteFileFormat::act:
        out.reserve(772);
        for (RgbColor const c : colors) {
            out.insert(out.end(), {c.r, c.g, c.b});
        }
        // Pads with black so that the count always lands at offset 768 and the file is 772 bytes
        // long. Two colours give 6 colour bytes and 762 zeros, and the stored count lets read_act
        // leave the padding out.
        out.resize(768, 0);
        append_u16_be(out, std::uint32_t(colors.size()));
        append_u16_be(out, 0xFFFF);
        return out;
    case PaletteFileFormat::aco:
        append_u16_be(out, 1);
        append_u16_be(out, std::uint32_t(colors.size()));
        for (RgbColor const c : colors) {
            // Each entry is five 16-bit words: colour space 0 for RGB, three components and an
            // unused fourth. The file is thus 4 + 10 bytes per colour, the exact size
            // looks_like_aco accepts for version 1.
            append_u16_be(out, 0);
            append_u16_be(out, c.r * 257u);
            append_u16_be(out, c.g * 257u);
            append_u16_be(out, c.b * 257u);
            append_u16_be(out, 0);
        }
        return out;
    default:
        throw std::runtime_error("Unsupported palette file format");
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void write_palette_file(std::filesystem::path const& path, std::span<RgbColor const> colors, PaletteFileFormat format,
    std::string_view name)
{
    // Encoding comes first, so an empty or oversized palette or an unsupported format throws
    // before the path is touched.
    std::vector<std::uint8_t> const bytes = write_palette_bytes(colors, format, name);
    formats::write_file_atomically(path, bytes, "Could not create palette file", "Could not write palette file");
}

// Expects the extension without its dot and ignores case: "PAL" is found, ".pal" is not. An
// unknown extension gives nullopt rather than an error.
std::optional<PaletteFileFormat> palette_format_for_extension(std::string_view extension)
{
    std::string lower(extension);
    for (char& c : lower) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "pal") {
        return PaletteFileFormat::jasc_pal;
    }
    if (lower == "gpl") {
        return PaletteFileFormat::gimp;
    }
    if (lower == "hex") {
        return PaletteFileFormat::hex;
    }
    if (lower == "act") {
        return PaletteFileFormat::act;
    }
    if (lower == "aco") {
        return PaletteFileFormat::aco;
    }
    return std::nullopt;
}

} // namespace velmor::palette_io
