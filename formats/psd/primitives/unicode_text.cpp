/*
 * Converts between UTF-8 strings and big-endian UTF-16 payloads that start with a unit count.
 * Reading goes from read_unicode_string_payload through read_utf16_units to append_utf8; writing
 * goes from unicode_string_payload through utf8_to_utf16.
 */
#include "formats/psd/primitives/unicode_text.h"

namespace velmor::psd {

// The lead byte carries the top bits and each following byte six more: 0x20AC becomes E2 82 AC.
void append_utf8(std::string& text, std::uint32_t cp)
{
    if (cp < 0x80) {
        text.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
        text.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::vector<std::uint16_t> utf8_to_utf16(std::string_view text)
{
    std::vector<std::uint16_t> units;
    // No branch yields more units than the bytes it consumes, so this reservation suffices.
    units.reserve(text.size());
    const std::size_t n = text.size();
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])); };
    std::size_t i = 0;
    while (i < n) {
        const std::uint32_t b = byte(i);
        if (b < 0x80) {
            units.push_back(static_cast<std::uint16_t>(b));
            i += 1;
        } else if ((b & 0xE0) == 0xC0 && i + 1 < n) {
            units.push_back(static_cast<std::uint16_t>(((b & 0x1F) << 6) | (byte(i + 1) & 0x3F)));
            i += 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < n) {
            units.push_back(
                static_cast<std::uint16_t>(((b & 0x0F) << 12) | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F)));
            i += 3;
        } else if ((b & 0xF8) == 0xF0 && i + 3 < n) {
            const std::uint32_t cp = ((b & 0x07) << 18) | ((byte(i + 1) & 0x3F) << 12) | ((byte(i + 2) & 0x3F) << 6) |
                                     (byte(i + 3) & 0x3F);
            if (cp > 0xFFFF) {
                // Above 0xFFFF the value needs two units: 0x1F600 less 0x10000 is 0xF600, giving
                // 0xD83D and 0xDE00. The low half can use cp directly because subtracting 0x10000
                // leaves the low ten bits alone.
                units.push_back(static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10)));
                units.push_back(static_cast<std::uint16_t>(0xDC00 | (cp & 0x3FF)));
            } else {
                units.push_back(static_cast<std::uint16_t>(cp));
            }
            i += 4;
        } else {
            units.push_back(u'?');
            i += 1;
        }
    }
    return units;
}

std::string read_utf16_units(BigEndianReader& reader, std::uint32_t count)
{
    std::string text;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t u = reader.read_u16();
        if (u == 0) {
            continue;
        }
        // 0x36 and 0x37 are the top six bits of high and low surrogates. A high surrogate in the
        // last position has no partner to read and is encoded by itself.
        if ((u >> 10) == 0x36 && i + 1 < count) {
            const std::uint32_t v = reader.read_u16();
            ++i;
            append_utf8(text, (v >> 10) == 0x37 ? ((u - 0xD800) << 10) + (v - 0xDC00) + 0x10000 : u'?');
            continue;
        }
        append_utf8(text, u);
    }
    return text;
}

std::optional<std::string> read_unicode_string_payload(ByteSpan payload)
{
    if (payload.size() < 4) {
        return std::nullopt;
    }
    BigEndianReader reader(payload);
    const std::uint32_t count = reader.read_u32();
    // Dividing the remaining bytes, rather than doubling the count, keeps a huge count from
    // wrapping in 32 bits.
    if (count == 0 || count > reader.remaining() / 2) {
        return std::nullopt;
    }
    std::string text = read_utf16_units(reader, count);
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

Bytes unicode_string_payload(std::string_view text)
{
    const std::vector<std::uint16_t> units = utf8_to_utf16(text);
    BigEndianWriter writer;
    // The prefix counts UTF-16 units, not bytes or characters, and no terminating zero is added.
    writer.write_u32(checked_u32(units.size(), "unicode string length"));
    for (std::uint16_t unit : units) {
        writer.write_u16(unit);
    }
    return std::move(writer.bytes());
}

} // namespace velmor::psd
