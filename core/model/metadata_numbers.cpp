/*
 * Converts doubles to text and back with std::to_chars and std::from_chars, which ignore the
 * locale. Reading peels off white space, sign and hexadecimal prefix by hand, then replaces an
 * out-of-range result with infinity or zero. The finite reader wraps the general one and turns
 * down infinities and NaN. Both readers leave their output position untouched when they return
 * nothing.
 */
#include "core/model/metadata_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace velmor {
namespace {

bool is_c_space(char c)
{
    // Spelled out because the answer of std::isspace depends on the C locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit_of(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return true;
    return hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// For a number that from_chars found out of range: whether it is too large
// (rather than too small). Its rough magnitude is where its first non-zero
// digit sits, shifted by the exponent.
bool overflows(std::string_view digits, bool hex)
{
    std::size_t i = 0;
    // Counts the digits from the first non-zero one up to the point, or minus one for each zero
    // directly after the point. "1e400" gives 1 + 400, too large; "0.001e-400" gives -2 - 400, too
    // small.
    long long magnitude = 0;
    bool seen_nonzero = false;
    bool after_point = false;
    for (; i < digits.size(); ++i) {
        char const c = digits[i];
        if (c == '.') {
            after_point = true;
            continue;
        }
        if (!is_digit_of(c, hex))
            break;
        if (!seen_nonzero && c != '0') {
            seen_nonzero = true;
            if (after_point)
                break;
        }
        if (seen_nonzero && !after_point)
            ++magnitude;
        else if (!seen_nonzero && after_point)
            --magnitude;
    }
    while (i < digits.size() && digits[i] != 'e' && digits[i] != 'E' && digits[i] != 'p' && digits[i] != 'P')
        ++i;
    long long exponent = 0;
    if (i < digits.size()) {
        auto const tail = digits.substr(i + 1);
        long long value = 0;
        bool negative = false;
        std::size_t k = 0;
        if (k < tail.size() && (tail[k] == '+' || tail[k] == '-'))
            negative = tail[k++] == '-';
        // The cap keeps `value * 10` within long long however many exponent digits follow.
        for (; k < tail.size() && tail[k] >= '0' && tail[k] <= '9'; ++k)
            value = std::min<long long>(value * 10 + (tail[k] - '0'), 1'000'000'000);
        exponent = negative ? -value : value;
    }
    // A hexadecimal digit is worth four bits and its exponent counts powers of two, so the sum is
    // in bits.
    if (hex)
        return magnitude * 4 + exponent > 0;
    return magnitude + exponent > 0;
}

} // namespace

std::string format_metadata_number(double value)
{
    char buffer[64];
    // Seventeen digits with sign, point and exponent fit easily in the buffer, so the error code
    // is not consulted. No terminator is written; `ptr` gives the length.
    auto const result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

std::optional<double> read_metadata_number(std::string_view text, std::size_t& consumed)
{
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // from_chars takes neither a plus sign nor a second sign, and reads
    // hexadecimal only without its "0x" prefix.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return std::nullopt;

    char const* const begin = text.data() + i;
    char const* const end = text.data() + text.size();
    double value = 0;
    std::from_chars_result result{begin, std::errc::invalid_argument};
    bool hex = false;
    // The prefix counts only with a hex digit behind it, possibly after a point. "0xg" therefore
    // reads as decimal 0 and stops at the x.
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')
        && (is_digit_of(begin[2], true) || (begin[2] == '.' && end - begin > 3 && is_digit_of(begin[3], true)))) {
        hex = true;
        result = std::from_chars(begin + 2, end, value, std::chars_format::hex);
    }
    if (!hex)
        result = std::from_chars(begin, end, value, std::chars_format::general);
    if (result.ptr == begin)
        return std::nullopt;
    // from_chars leaves `value` unchanged here but sets `ptr` past the whole number, so its digits
    // can be examined again.
    if (result.ec == std::errc::result_out_of_range) {
        std::string_view const digits(begin + (hex ? 2 : 0), static_cast<std::size_t>(result.ptr - begin) - (hex ? 2 : 0));
        value = overflows(digits, hex) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc{}) {
        return std::nullopt;
    }
    consumed = static_cast<std::size_t>(result.ptr - text.data());
    // Negating last also gives zero and infinity their sign. " -0x1p3z" returns -8 with `consumed`
    // 7.
    return negative ? -value : value;
}

std::optional<double> read_finite_metadata_number(std::string_view text, std::size_t& position)
{
    std::size_t consumed = 0;
    // `text` is read from its own start, so it must already begin at `position`, which is only
    // advanced.
    std::optional<double> const value = read_metadata_number(text, consumed);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    position += consumed;
    return value;
}

std::string_view take_metadata_word(std::string_view text, std::size_t& at)
{
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    // When only blanks remain, the word is empty and `at` ends at the text's size. For "ab  cd"
    // with `at` 2, the result is "cd" and `at` becomes 6.
    std::size_t const start = at;
    while (at < text.size() && text[at] != ' ') {
        ++at;
    }
    return text.substr(start, at - start);
}

} // namespace velmor
