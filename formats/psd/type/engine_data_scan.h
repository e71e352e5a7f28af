#pragma once

// Scanners over a type-tool payload and the engine data inside it. They never
// build a tree: they look for literal keys and read the value that follows,
// which keeps them tolerant of any engine-data layout and of damage around
// the text, and keeps their cost linear with no recursion on hostile input.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/pixels/colors.h"
#include "formats/psd/composite_image.h"
#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

inline constexpr std::size_t engine_npos = static_cast<std::size_t>(-1);

bool is_engine_blank(unsigned char byte);

// The first occurrence of the key at or after `from`, also as the first part
// of a longer key.
std::size_t engine_find(ByteSpan window, std::string_view key, std::size_t from = 0);
// The same, passing over occurrences followed by a letter, digit, "-" or "_".
std::size_t engine_find_whole_key(ByteSpan window, std::string_view key, std::size_t from = 0);

// A decimal number as strtod reads one in the classic locale, from at most
// 48 bytes at `pos`; `consumed` receives the bytes it took (0 when none).
// Infinite and not-a-number results are given too, for callers that drop them.
std::optional<double> engine_read_number(ByteSpan window, std::size_t pos, std::size_t* consumed = nullptr);

// The first occurrence of the key, blanks skipped, the finite number there.
std::optional<double> engine_number_after(ByteSpan window, std::string_view key);
// Whole-key occurrences in order, blanks, "[" and "(" skipped; the first
// finite number wins.
std::optional<double> engine_key_number(ByteSpan window, std::string_view key);
bool engine_key_bool(ByteSpan window, std::string_view key, bool fallback);

// Blanks and commas separate; finite numbers are kept.
std::vector<double> parse_engine_numbers(ByteSpan range);
// The bytes between the first "[" after the key and its matching "]".
std::optional<ByteSpan> engine_array_span(ByteSpan window, std::string_view key);
// Each top-level "<<" ... ">>" of the range, brackets included.
std::vector<ByteSpan> split_engine_dictionaries(ByteSpan range);

// After `pos` (just past a key) blanks are skipped; when a "(" follows, the
// bytes up to its matching ")" (or to the end of the window when unclosed).
std::optional<ByteSpan> engine_literal_string_at(ByteSpan window, std::size_t pos);
// Escapes undone, then UTF-16 behind a byte-order mark decoded to UTF-8.
std::string decode_engine_string(ByteSpan raw);

// The colour of the first "/FillColor" of the window that gives one. With
// `whole_key_type` the type is the first "/Type" followed by a number.
std::optional<RgbColor> engine_fill_color(ByteSpan window, const CmykColorConverter& converter, bool whole_key_type);

// Half away from zero, clamped to [low, high] before the conversion.
int engine_round_clamped(double value, int low, int high);

} // namespace velmor::psd
