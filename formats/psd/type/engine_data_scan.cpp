/*
 * Values are read straight from the bytes by finding a key and decoding what follows it.
 * engine_find is the base of the key lookups, and engine_read_number is the one place where digits
 * become a number; engine_fill_color combines both with a bracket search. The functions share no
 * state and report a miss through an empty optional, engine_npos or a fallback. Returned spans are
 * views into the caller's window, so they hold only as long as its bytes do.
 */
#include "formats/psd/type/engine_data_scan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "formats/psd/primitives/unicode_text.h"

namespace velmor::psd {

namespace {

// These bytes make a match part of a longer key: "/Type" inside "/TypeName" is followed by "N" and
// is passed over by engine_find_whole_key.
bool is_key_continuation(unsigned char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '_';
}

// Returns the window's size when nothing but blanks remain, so callers must check the bound before
// reading a byte.
std::size_t skip_blanks(ByteSpan window, std::size_t pos)
{
    while (pos < window.size() && is_engine_blank(window[pos])) {
        ++pos;
    }
    return pos;
}

bool is_octal(unsigned char byte)
{
    return byte >= '0' && byte <= '7';
}

// The first number in the list is not used as a component, which is why type 1 needs four numbers
// and type 2 needs five. Too few numbers, or another type, give no colour.
std::optional<RgbColor> fill_color_from_values(int type, const std::vector<double>& values,
                                               const CmykColorConverter& converter)
{
    if (type == 1) {
        if (values.size() < 4) {
            return std::nullopt;
        }
        double r = values[1];
        double g = values[2];
        double b = values[3];
        if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b)) {
            return std::nullopt;
        }
        // Three components of at most 1 are taken as fractions, so 0.5 becomes 127.5 and rounds to
        // 128. One component above 1 makes all three count as 0 to 255: 200, 1, 0 stays as it is.
        if (r <= 1.0 && g <= 1.0 && b <= 1.0) {
            r *= 255.0;
            g *= 255.0;
            b *= 255.0;
        }
        return RgbColor{static_cast<std::uint8_t>(engine_round_clamped(r, 0, 255)),
                        static_cast<std::uint8_t>(engine_round_clamped(g, 0, 255)),
                        static_cast<std::uint8_t>(engine_round_clamped(b, 0, 255))};
    }
    if (type == 2) {
        if (values.size() < 5) {
            return std::nullopt;
        }
        for (std::size_t i = 1; i < 5; ++i) {
            if (!std::isfinite(values[i])) {
                return std::nullopt;
            }
        }
        // The four components are passed on without scaling or clamping.
        return converter.convert(values[1], values[2], values[3], values[4]);
    }
    return std::nullopt;
}

} // namespace

bool is_engine_blank(unsigned char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

int engine_round_clamped(double value, int low, int high)
{
    // NaN would pass through the clamp, and converting it to int is undefined.
    if (std::isnan(value)) {
        return low;
    }
    // 2.5 gives 3 and -2.5 gives -3. The clamp works on doubles because a value such as 1e20 does
    // not fit an int.
    const double rounded = std::round(value);
    return static_cast<int>(std::clamp(rounded, static_cast<double>(low), static_cast<double>(high)));
}

std::size_t engine_find(ByteSpan window, std::string_view key, std::size_t from)
{
    // The test on `from` must come before the subtraction, which would wrap around for a start
    // past the end. An empty key counts as not found, though string_view would match it anywhere.
    if (key.empty() || from > window.size() || window.size() - from < key.size()) {
        return engine_npos;
    }
    const auto* begin = reinterpret_cast<const char*>(window.data());
    const std::string_view haystack(begin, window.size());
    const std::size_t found = haystack.find(key, from);
    return found == std::string_view::npos ? engine_npos : found;
}

std::size_t engine_find_whole_key(ByteSpan window, std::string_view key, std::size_t from)
{
    std::size_t pos = engine_find(window, key, from);
    while (pos != engine_npos) {
        const std::size_t after = pos + key.size();
        // A key that ends exactly at the end of the window counts as whole.
        if (after >= window.size() || !is_key_continuation(window[after])) {
            return pos;
        }
        pos = engine_find(window, key, after);
    }
    return engine_npos;
}

std::optional<double> engine_read_number(ByteSpan window, std::size_t pos, std::size_t* consumed)
{
    if (consumed) {
        *consumed = 0;
    }
    if (pos >= window.size()) {
        return std::nullopt;
    }
    // The cap bounds the work per call. A longer run of digits is cut after 48 bytes, and
    // `consumed` then stops there too.
    const std::size_t end = std::min(window.size(), pos + 48);
    const char* first = reinterpret_cast<const char*>(window.data()) + pos;
    const char* last = reinterpret_cast<const char*>(window.data()) + end;
    // strtod takes a leading plus sign; from_chars does not.
    const char* digits = first;
    // Once the plus is skipped, "+-5" would read as -5, so a minus after it is refused.
    if (digits < last && *digits == '+') {
        ++digits;
        if (digits < last && *digits == '-') {
            return std::nullopt;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(digits, last, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument || result.ptr == digits) {
        return std::nullopt;
    }
    // from_chars leaves the value unchanged when it is out of range, so the result is set by hand:
    // 1e999 gives infinity, -1e999 negative infinity and 1e-999 zero.
    if (result.ec == std::errc::result_out_of_range) {
        // An overflow reads as an infinity of its sign, an underflow as zero.
        const bool negative = *digits == '-';
        bool exponent_negative = false;
        for (const char* p = digits; p < result.ptr; ++p) {
            if ((*p == 'e' || *p == 'E') && p + 1 < result.ptr && p[1] == '-') {
                exponent_negative = true;
            }
        }
        value = exponent_negative ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    }
    // Measured from `first`, not `digits`, so a skipped plus is included: "+1.5" consumes 4 bytes.
    if (consumed) {
        *consumed = static_cast<std::size_t>(result.ptr - first);
    }
    return value;
}

// Looks at one occurrence and does not go on to the next when no number follows it. The key may
// also match the start of a longer one; engine_key_number differs in both points.
std::optional<double> engine_number_after(ByteSpan window, std::string_view key)
{
    const std::size_t pos = engine_find(window, key);
    if (pos == engine_npos) {
        return std::nullopt;
    }
    const auto value = engine_read_number(window, skip_blanks(window, pos + key.size()));
    if (value && std::isfinite(*value)) {
        return value;
    }
    return std::nullopt;
}

std::optional<double> engine_key_number(ByteSpan window, std::string_view key)
{
    for (std::size_t pos = engine_find_whole_key(window, key); pos != engine_npos;
         pos = engine_find_whole_key(window, key, pos + key.size())) {
        std::size_t at = pos + key.size();
        // Lets the first number of an array be read as a single value: "/Key [ 12 5 ]" gives 12.
        while (at < window.size() && (is_engine_blank(window[at]) || window[at] == '[' || window[at] == '(')) {
            ++at;
        }
        const auto value = engine_read_number(window, at);
        if (value && std::isfinite(*value)) {
            return value;
        }
    }
    return std::nullopt;
}

// Reads the first occurrence of the key; any other word there, or the end of the window, gives the
// fallback. The words are matched as prefixes, so what follows them is not checked.
bool engine_key_bool(ByteSpan window, std::string_view key, bool fallback)
{
    const std::size_t pos = engine_find(window, key);
    if (pos == engine_npos) {
        return fallback;
    }
    const std::size_t at = skip_blanks(window, pos + key.size());
    const std::string_view rest(reinterpret_cast<const char*>(window.data()) + at, window.size() - at);
    if (rest.starts_with("true")) {
        return true;
    }
    if (rest.starts_with("false")) {
        return false;
    }
    return fallback;
}

std::vector<double> parse_engine_numbers(ByteSpan range)
{
    std::vector<double> numbers;
    std::size_t pos = 0;
    while (pos < range.size()) {
        const unsigned char byte = range[pos];
        if (is_engine_blank(byte) || byte == ',') {
            ++pos;
            continue;
        }
        std::size_t consumed = 0;
        const auto value = engine_read_number(range, pos, &consumed);
        // An unreadable byte is stepped over singly, which keeps the loop moving: "1.0 x 2" gives
        // 1 and 2.
        if (!value || consumed == 0) {
            ++pos;
            continue;
        }
        // The bytes of an infinite or NaN value are consumed but nothing is stored, so the list
        // can be shorter than the written array.
        if (std::isfinite(*value)) {
            numbers.push_back(*value);
        }
        pos += consumed;
    }
    return numbers;
}

std::optional<ByteSpan> engine_array_span(ByteSpan window, std::string_view key)
{
    const std::size_t pos = engine_find(window, key);
    if (pos == engine_npos) {
        return std::nullopt;
    }
    const std::size_t open = engine_find(window, "[", pos + key.size());
    if (open == engine_npos) {
        return std::nullopt;
    }
    // Nested arrays stay inside the result: "[ 1 [ 2 ] 3 ]" gives " 1 [ 2 ] 3 ".
    std::size_t depth = 1;
    for (std::size_t i = open + 1; i < window.size(); ++i) {
        const unsigned char byte = window[i];
        // The byte after a backslash is skipped, so an escaped bracket inside a string does not
        // change the depth.
        if (byte == '\\') {
            ++i;
        } else if (byte == '[') {
            ++depth;
        } else if (byte == ']') {
            if (--depth == 0) {
                return window.subspan(open + 1, i - open - 1);
            }
        }
    }
    return std::nullopt;
}

// "<< /A << >> >> << >>" gives two spans, the first with the inner dictionary still in it.
std::vector<ByteSpan> split_engine_dictionaries(ByteSpan range)
{
    std::vector<ByteSpan> dictionaries;
    std::size_t pos = 0;
    while (true) {
        const std::size_t open = engine_find(range, "<<", pos);
        if (open == engine_npos) {
            break;
        }
        std::size_t depth = 1;
        std::size_t i = open + 2;
        std::size_t close = engine_npos;
        while (i + 1 < range.size()) {
            if (range[i] == '<' && range[i + 1] == '<') {
                ++depth;
                // Both bytes of a pair are stepped over together, so one bracket is not counted in
                // two pairs.
                i += 2;
            } else if (range[i] == '>' && range[i + 1] == '>') {
                if (--depth == 0) {
                    close = i;
                    break;
                }
                i += 2;
            } else {
                ++i;
            }
        }
        // An unclosed dictionary ends the scan, while those found before it are kept.
        if (close == engine_npos) {
            break;
        }
        dictionaries.push_back(range.subspan(open, close + 2 - open));
        pos = close + 2;
    }
    return dictionaries;
}

std::optional<ByteSpan> engine_literal_string_at(ByteSpan window, std::size_t pos)
{
    pos = skip_blanks(window, pos);
    if (pos >= window.size() || window[pos] != '(') {
        return std::nullopt;
    }
    // Balanced parentheses may stand unescaped inside a literal, so the depth decides which ")"
    // closes it.
    std::size_t depth = 1;
    for (std::size_t i = pos + 1; i < window.size(); ++i) {
        const unsigned char byte = window[i];
        if (byte == '\\') {
            ++i;
        } else if (byte == '(') {
            ++depth;
        } else if (byte == ')') {
            if (--depth == 0) {
                return window.subspan(pos + 1, i - pos - 1);
            }
        }
    }
    // The result is empty when "(" is the last byte of the window.
    return window.subspan(pos + 1);
}

// Escapes are undone over the whole string first, since a backslash may stand between the two
// bytes of a UTF-16 unit. Pairing the bytes before that would shift every later unit.
std::string decode_engine_string(ByteSpan raw)
{
    std::string bytes;
    bytes.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const unsigned char byte = raw[i];
        if (byte != '\\') {
            bytes.push_back(static_cast<char>(byte));
            continue;
        }
        // A lone backslash at the end is dropped.
        if (i + 1 >= raw.size()) {
            break;
        }
        const unsigned char next = raw[++i];
        if (next == 'n' || next == 'r') {
            bytes.push_back('\n');
        } else if (next == 't') {
            bytes.push_back('\t');
        } else if (is_octal(next)) {
            // Takes up to three octal digits: \101 gives 8 * 8 + 1 = 65, the letter A. \777 gives
            // 511, of which the low byte 255 is kept.
            unsigned value = next - '0';
            for (int extra = 0; extra < 2 && i + 1 < raw.size() && is_octal(raw[i + 1]); ++extra) {
                value = value * 8 + (raw[++i] - '0');
            }
            bytes.push_back(static_cast<char>(value & 0xFF));
        } else {
            bytes.push_back(static_cast<char>(next));
        }
    }
    if (bytes.size() < 2) {
        return bytes;
    }
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE;
    const bool big = b0 == 0xFE && b1 == 0xFF;
    // Without a byte-order mark the bytes are returned as they are, with no change of encoding.
    if (!little && !big) {
        return bytes;
    }
    std::vector<std::uint16_t> units;
    // Starts behind the mark; an odd byte at the end is left out.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(little ? static_cast<std::uint16_t>(first | (second << 8))
                               : static_cast<std::uint16_t>((first << 8) | second));
    }
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        // A high and a low surrogate join into one code point: D83D DE00 gives 0x10000 + 0xF400 +
        // 0x200 = 0x1F600. The low one is then skipped.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            append_utf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            append_utf8(text, unit);
        }
    }
    return text;
}

std::optional<RgbColor> engine_fill_color(ByteSpan window, const CmykColorConverter& converter, bool whole_key_type)
{
    constexpr std::string_view key = "/FillColor";
    // Each try may scan to the end of the window when no ">>" closes it, so
    // the tries are bounded; Photoshop writes one colour per run or sheet.
    constexpr int max_tries = 4096;
    int tries = 0;
    for (std::size_t pos = engine_find(window, key); pos != engine_npos && tries++ < max_tries;
         pos = engine_find(window, key, pos + 1)) {
        // Ends the view at the first ">>" so that the type and values are looked up in this colour
        // and not in a later one.
        const std::size_t close = engine_find(window, ">>", pos + key.size());
        const std::size_t end = close == engine_npos ? window.size() : close + 2;
        const ByteSpan inner = window.subspan(pos, end - pos);
        const std::optional<double> type_value =
            whole_key_type ? engine_key_number(inner, "/Type") : engine_number_after(inner, "/Type");
        // A colour without a type is read as type 1.
        const int type = type_value ? engine_round_clamped(*type_value, -1, 1000) : 1;
        if (type != 1 && type != 2) {
            continue;
        }
        const std::size_t values = engine_find(inner, "/Values");
        if (values == engine_npos) {
            continue;
        }
        const std::size_t open = engine_find(inner, "[", values);
        if (open == engine_npos) {
            continue;
        }
        const std::size_t shut = engine_find(inner, "]", open);
        if (shut == engine_npos) {
            continue;
        }
        // Values that give no colour do not end the search; the loop goes on to the next
        // "/FillColor".
        if (auto color = fill_color_from_values(type, parse_engine_numbers(inner.subspan(open + 1, shut - open - 1)),
                                                converter)) {
            return color;
        }
    }
    return std::nullopt;
}

} // namespace velmor::psd
