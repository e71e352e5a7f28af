/*
 * Rebuilds runs from stored lines of tab-separated fields and makes runs for text that has none.
 * Both parsers take their lines from run_lines, skip those with too few fields, fit each run into
 * the text's UTF-16 length, sort by start and fall back to a default run when nothing is left of a
 * non-empty text. paragraph_runs_by_lines makes one run per line of plain text, and
 * split_style_run_by_lines lays a single style over those same lines.
 */
#include "formats/psd/type/stored_text_runs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "formats/psd/primitives/unicode_text.h"
#include "formats/psd/type/text_run_metadata.h"

namespace velmor::psd {

namespace {

// The run lines of a stored text: tag lines and empty lines left out.
std::vector<std::string_view> run_lines(std::string_view stored)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= stored.size()) {
        std::size_t end = stored.find('\n', start);
        if (end == std::string_view::npos) {
            end = stored.size();
        }
        std::string_view line = stored.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!line.empty() && line != "v1" && line != "v2" && line != "v3") {
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

int utf16_length(std::string_view text)
{
    return static_cast<int>(utf8_to_utf16(text).size());
}

std::string ascii_lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The sort is stable so that runs with equal starts keep their stored order.
template <typename Run>
void sort_by_start(std::vector<Run>& runs)
{
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.start < b.start; });
}

} // namespace

// Leading whitespace and a sign are accepted, and text after the digits is ignored: "12px" gives
// 12. The fallback is returned only when no digit is found there, as for "abc" or "-".
int parse_int_or(std::string_view text, int fallback)
{
    std::size_t pos = 0;
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) {
        return fallback;
    }
    // strtol saturates at the range of long; the result keeps its low 32 bits.
    unsigned long long value = 0;
    bool saturated = false;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        // The limit is the greatest long long divided by ten, rounded down. Above it another digit
        // must overflow; at it, only a digit of 8 or 9 does, which the second check catches.
        // Testing before the multiplication keeps the unsigned value from wrapping.
        if (value > 922337203685477580ULL) {
            saturated = true;
        } else {
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
            if (value > 9223372036854775807ULL) {
                saturated = true;
            }
        }
        ++pos;
    }
    long long result = 0;
    if (saturated) {
        result = negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
    } else {
        result = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    }
    // 4294967297 comes out as 1. Saturated input gives -1 when positive and 0 when negative, since
    // those are the low 32 bits of the two limits.
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<unsigned long long>(result)));
}

// Fields 0 to 6 are start, length, size, bold, italic, colour and family, and a line needs all
// seven. Fields 7 to 10 add leading, tracking and the two scales where present. A formatting field
// that does not parse keeps the value of default_run.
std::vector<PsdTextStyleRun> parse_velmor_text_runs(std::optional<std::string_view> stored, std::string_view text,
    const PsdTextStyleRun& default_run)
{
    const int n = utf16_length(text);
    std::vector<PsdTextStyleRun> runs;
    if (stored) {
        for (std::string_view line : run_lines(*stored)) {
            const std::vector<std::string_view> fields = split_tab_fields(line);
            if (fields.size() < 7) {
                continue;
            }
            PsdTextStyleRun run = default_run;
            run.start = std::clamp(parse_int_or(fields[0], 0), 0, n);
            run.length = std::max(0, parse_int_or(fields[1], 0));
            run.font_size = std::clamp(parse_field_number(fields[2]).value_or(default_run.font_size), 1.0, 8192.0);
            // A digit is required first because parse_int_or would return 0 for an empty field and
            // so switch a default bold off.
            if (fields[3].find_first_of("0123456789") != std::string_view::npos) {
                run.bold = parse_int_or(fields[3], 0) != 0;
            }
            if (fields[4].find_first_of("0123456789") != std::string_view::npos) {
                run.italic = parse_int_or(fields[4], 0) != 0;
            }
            run.color = rgb_color_from_hex(fields[5]).value_or(default_run.color);
            const std::string family = percent_decode(fields[6]);
            if (!family.empty() && ascii_lower(family) != "psd text") {
                run.font_family = family;
            }
            if (fields.size() >= 8) {
                if (fields[7] == "auto") {
                    run.auto_leading = true;
                    // default_run may carry a fixed leading, which would otherwise remain next to
                    // the automatic flag.
                    run.leading.reset();
                } else if (auto leading = parse_field_number(fields[7]); leading && *leading > 0.0) {
                    run.leading = *leading;
                }
            }
            if (fields.size() >= 9) {
                if (auto tracking = parse_field_number(fields[8]); tracking && std::abs(*tracking) < 10000.0) {
                    run.tracking = *tracking;
                }
            }
            if (fields.size() >= 10) {
                if (auto scale = parse_field_number(fields[9]); scale && *scale >= 0.01 && *scale < 100.0) {
                    run.horizontal_scale = *scale;
                }
            }
            if (fields.size() >= 11) {
                if (auto scale = parse_field_number(fields[10]); scale && *scale >= 0.01 && *scale < 100.0) {
                    run.vertical_scale = *scale;
                }
            }
            // A start clamped to n covers nothing and is dropped here. Cutting the length to n -
            // start, without ever adding start and length, avoids int overflow for a huge stored
            // length.
            if (run.length >= 1 && run.start < n) {
                run.length = std::min(run.length, n - run.start);
                runs.push_back(std::move(run));
            }
        }
    }
    sort_by_start(runs);
    if (runs.empty()) {
        // Empty text gives an empty list here, whereas the paragraph parser returns one run even
        // then.
        if (n >= 1) {
            PsdTextStyleRun run = default_run;
            run.start = 0;
            run.length = n;
            runs.push_back(std::move(run));
        }
        return runs;
    }
    // Text after the last run gets the default style: with 10 units and a last run at 4 of length
    // 3, the tail starts at 7 with length 3.
    const int end = runs.back().start + runs.back().length;
    if (end < n) {
        PsdTextStyleRun tail = default_run;
        tail.start = end;
        tail.length = n - end;
        runs.push_back(std::move(tail));
    }
    return runs;
}

std::vector<PsdTextParagraphRun> parse_velmor_paragraph_runs(std::optional<std::string_view> stored,
    std::string_view text)
{
    const int n = utf16_length(text);
    std::vector<PsdTextParagraphRun> runs;
    if (stored) {
        for (std::string_view line : run_lines(*stored)) {
            const std::vector<std::string_view> fields = split_tab_fields(line);
            if (fields.size() < 3) {
                continue;
            }
            PsdTextParagraphRun run;
            run.start = std::clamp(parse_int_or(fields[0], 0), 0, n);
            run.length = parse_int_or(fields[1], 0);
            const std::string word = ascii_lower(fields[2]);
            run.justification = word == "right" ? 1 : word == "center" ? 2 : word == "justify" ? 3 : 0;
            // The five distances count only as a whole: the loop reads fields 3 to 7, so a line of
            // four to seven fields keeps the run's defaults.
            if (fields.size() >= 8) {
                double* values[] = {&run.first_line_indent, &run.start_indent, &run.end_indent, &run.space_before,
                                    &run.space_after};
                for (std::size_t i = 0; i < 5; ++i) {
                    *values[i] = parse_field_number(fields[3 + i]).value_or(0.0);
                }
                if (fields.size() >= 9) {
                    if (auto factor = parse_field_number(fields[8]); factor && *factor > 0.01 && *factor < 10.0) {
                        run.auto_leading = *factor;
                    }
                }
            }
            if (run.length >= 1 && run.start < n) {
                run.length = std::min(run.length, n - run.start);
                runs.push_back(run);
            }
        }
    }
    sort_by_start(runs);
    // The result holds at least one run, and its length is 1 for empty text, so no run is empty.
    if (runs.empty()) {
        PsdTextParagraphRun run;
        run.length = std::max(n, 1);
        runs.push_back(run);
    }
    return runs;
}

// Each run includes its line feed, so the runs join without gaps: "ab", a line feed and "cd" give
// a run at 0 of length 3 and one at 3 of length 2. A blank line is a run of length 1, and a final
// line feed opens no further run.
std::vector<PsdTextParagraphRun> paragraph_runs_by_lines(std::string_view text, int justification)
{
    const int n = utf16_length(text);
    std::vector<PsdTextParagraphRun> runs;
    PsdTextParagraphRun base;
    base.justification = justification;
    if (n < 1) {
        base.length = 1;
        runs.push_back(base);
        return runs;
    }
    int start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const int length = utf16_length(text.substr(pos, end - pos));
        if (length >= 1) {
            PsdTextParagraphRun run = base;
            run.start = start;
            run.length = length;
            runs.push_back(run);
        }
        start += length;
        pos = end;
    }
    if (runs.empty()) {
        base.length = n;
        runs.push_back(base);
    }
    return runs;
}

// Splits only a single run that starts at 0 and covers the whole text; other lists are returned as
// they came. Each part is a copy of that run with the start and length of its line.
std::vector<PsdTextStyleRun> split_style_run_by_lines(std::vector<PsdTextStyleRun> runs, std::string_view text)
{
    const int n = utf16_length(text);
    if (text.find('\n') == std::string_view::npos || runs.size() != 1 || n < 1 || runs[0].start != 0 ||
        runs[0].length < n) {
        return runs;
    }
    const std::vector<PsdTextParagraphRun> lines = paragraph_runs_by_lines(text, 0);
    if (lines.size() < 2) {
        return runs;
    }
    std::vector<PsdTextStyleRun> split;
    for (const PsdTextParagraphRun& line : lines) {
        PsdTextStyleRun run = runs[0];
        run.start = line.start;
        run.length = line.length;
        split.push_back(std::move(run));
    }
    return split;
}

} // namespace velmor::psd
