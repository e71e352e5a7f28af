/*
 * Turns engine data bytes into style and paragraph runs measured in UTF-16 units of the layer
 * text. Both extractors take the same path: run_lists finds the length and dictionary arrays
 * behind a list key, normal_sheet gives the dictionary of fallback values, and walk_runs pairs the
 * arrays and calls a lambda that fills one run from one dictionary. Style runs also resolve a font
 * number through engine_font_list, and clean_engine_font_name turns the name found into a family
 * and flags. A payload without a usable list gives nullopt.
 */
#include "formats/psd/type/engine_text_runs.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "formats/psd/primitives/unicode_text.h"
#include "formats/psd/type/engine_data_scan.h"

namespace velmor::psd {

namespace {

struct StyleSuffix {
    std::string_view suffix;
    bool bold;
    bool italic;
};

// Every entry starts with its only hyphen, so no two can match the end of the same name and their
// order has no effect. The spelling must stay lower case, because ends_with_lower folds the name
// and not the suffix. "-regular" sets no flag and is just cut off.
constexpr StyleSuffix style_suffixes[] = {
    {"-bolditalicmt", true, true}, {"-boldobliquemt", true, true}, {"-bolditalic", true, true},
    {"-boldoblique", true, true},  {"-boldital", true, true},      {"-boldit", true, true},
    {"-semibolditalic", true, true}, {"-demibolditalic", true, true}, {"-blackitalic", true, true},
    {"-heavyitalic", true, true},  {"-extrabold", true, false},    {"-ultrabold", true, false},
    {"-semibold", true, false},    {"-demibold", true, false},     {"-boldmt", true, false},
    {"-bold", true, false},        {"-black", true, false},        {"-heavy", true, false},
    {"-italicmt", false, true},    {"-obliquemt", false, true},    {"-italic", false, true},
    {"-oblique", false, true},     {"-ital", false, true},         {"-it", false, true},
    {"-regular", false, false},
};

bool ends_with_lower(std::string_view name, std::string_view suffix)
{
    if (name.size() < suffix.size()) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i]) {
            return false;
        }
    }
    return true;
}

bool ascii_lower(char c)
{
    return c >= 'a' && c <= 'z';
}
bool ascii_upper(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool ascii_digit(char c)
{
    return c >= '0' && c <= '9';
}
bool ascii_letter(char c)
{
    return ascii_lower(c) || ascii_upper(c);
}

// Puts spaces into a name written as one word: "TimesNewRoman" splits at N and R, where a capital
// follows a small letter. A row of separators gives one space, and none at the start. A trailing
// separator would leave a space, so the caller trims the end first.
std::string spell_joined_name(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '-' || c == '_' || c == ' ') {
            if (!out.empty() && out.back() != ' ') {
                out.push_back(' ');
            }
            continue;
        }
        if (i >= 1 && (ascii_letter(c) || ascii_digit(c))) {
            const char previous = name[i - 1];
            const char next = i + 1 < name.size() ? name[i + 1] : '\0';
            // A capital after a capital splits only when a small letter follows, so "ABCFont"
            // becomes "ABC Font". Letters and digits split both ways: "Arial2" gives "Arial 2".
            const bool split = (ascii_lower(previous) && ascii_upper(c)) ||
                               (ascii_upper(previous) && ascii_upper(c) && ascii_lower(next)) ||
                               (ascii_letter(previous) && ascii_digit(c)) || (ascii_digit(previous) && ascii_letter(c));
            if (split && !out.empty() && out.back() != ' ') {
                out.push_back(' ');
            }
        }
        out.push_back(c);
    }
    return out;
}

std::vector<std::string> engine_font_list(ByteSpan bytes)
{
    std::vector<std::string> names;
    const auto set = engine_array_span(bytes, "/FontSet");
    if (!set) {
        return names;
    }
    for (ByteSpan dictionary : split_engine_dictionaries(*set)) {
        constexpr std::string_view key = "/Name";
        // A /Name without a non-empty literal string after it is passed over; the first one that
        // has it settles the dictionary.
        for (std::size_t pos = engine_find(dictionary, key); pos != engine_npos;
             pos = engine_find(dictionary, key, pos + 1)) {
            const auto raw = engine_literal_string_at(dictionary, pos + key.size());
            if (!raw || raw->empty()) {
                continue;
            }
            std::string name = decode_engine_string(*raw);
            if (!name.empty()) {
                names.push_back(std::move(name));
            }
            break;
        }
    }
    return names;
}

// The dictionary the sheet index names within the set, searched from the
// first "/ResourceDict".
std::optional<ByteSpan> normal_sheet(ByteSpan bytes, std::string_view set_key, std::string_view index_key)
{
    const std::size_t resources = engine_find(bytes, "/ResourceDict");
    if (resources == engine_npos) {
        return std::nullopt;
    }
    const ByteSpan range = bytes.subspan(resources);
    const auto set = engine_array_span(range, set_key);
    if (!set) {
        return std::nullopt;
    }
    const std::vector<ByteSpan> sheets = split_engine_dictionaries(*set);
    std::size_t index = 0;
    if (auto value = engine_key_number(range, index_key)) {
        // The range is tested before the cast, since converting a negative or huge double to an
        // unsigned type is undefined. A missing or out-of-range number leaves sheet 0, while one
        // in range but past the list gives nothing: with two sheets, 300 picks the first and 5
        // none.
        if (*value >= 0.0 && *value <= 255.0) {
            index = static_cast<std::size_t>(std::round(*value));
        }
    }
    if (index >= sheets.size()) {
        return std::nullopt;
    }
    return sheets[index];
}

// The dictionaries are views into the payload, so a RunLists must not outlive the bytes it was
// read from.
struct RunLists {
    std::vector<double> lengths;
    std::vector<ByteSpan> dictionaries;
};

std::optional<RunLists> run_lists(ByteSpan bytes, std::string_view list_key)
{
    const std::size_t start = engine_find(bytes, list_key);
    if (start == engine_npos) {
        return std::nullopt;
    }
    // The style and paragraph lists use the same array names, so the search has to start at the
    // list key.
    const ByteSpan range = bytes.subspan(start);
    const auto lengths = engine_array_span(range, "/RunLengthArray");
    const auto runs = engine_array_span(range, "/RunArray");
    if (!lengths || !runs) {
        return std::nullopt;
    }
    RunLists lists{parse_engine_numbers(*lengths), split_engine_dictionaries(*runs)};
    if (lists.lengths.empty() || lists.dictionaries.empty()) {
        return std::nullopt;
    }
    return lists;
}

// Pairs lengths with dictionaries over a text of `text_length` units.
template <typename Run, typename Read>
std::optional<std::vector<Run>> walk_runs(const RunLists& lists, int text_length, Read read)
{
    std::vector<Run> runs;
    long long position = 0;
    const std::size_t count = std::min(lists.lengths.size(), lists.dictionaries.size());
    for (std::size_t i = 0; i < count; ++i) {
        // Zero and negative lengths are skipped together with their dictionary, which keeps later
        // pairs aligned. Adding up to 2^30 to a position inside the text can pass the range of
        // int, hence the long long.
        const int n = engine_round_clamped(lists.lengths[i], -1, 1 << 30);
        if (n < 1) {
            continue;
        }
        if (position >= text_length) {
            break;
        }
        Run run = read(lists.dictionaries[i]);
        run.start = static_cast<int>(position);
        // The last run is cut at the end of the text: with 10 units and lengths 4 and 9, the runs
        // cover 0 to 4 and 4 to 10. The position then stands at 13, and a third pair of positive
        // length would end the loop.
        run.length = static_cast<int>(std::min<long long>(n, text_length - position));
        runs.push_back(std::move(run));
        position += n;
    }
    if (runs.empty()) {
        return std::nullopt;
    }
    return runs;
}

bool in_scale_range(double value)
{
    // From 1 %, the least scale a type tool offers.
    return value >= 0.01 && value < 100.0;
}

} // namespace

// The cuts run from the end inward: style suffixes, plain endings, loose separators.
// "TimesNewRomanPS-BoldItalicMT" loses "-BoldItalicMT" and gets both flags, then loses "PS", and
// "TimesNewRoman" is left to be spelled with spaces.
CleanedFontName clean_engine_font_name(std::string_view name)
{
    CleanedFontName cleaned;
    std::string_view rest = name;
    bool matched = true;
    // Passes repeat until none matches, so stacked suffixes add up: "Foo-Bold-Italic" loses
    // "-Italic", then "-Bold". Each match shortens the name, so the loop ends.
    while (matched) {
        matched = false;
        for (const StyleSuffix& entry : style_suffixes) {
            if (ends_with_lower(rest, entry.suffix)) {
                rest.remove_suffix(entry.suffix.size());
                cleaned.bold = cleaned.bold || entry.bold;
                cleaned.italic = cleaned.italic || entry.italic;
                matched = true;
                break;
            }
        }
    }
    // Each ending is tried once, in this order. With "ps" before "mt", a name ending in "PSMT"
    // would keep its "PS".
    for (std::string_view plain : {std::string_view("-roman"), std::string_view("mt"), std::string_view("ps")}) {
        if (ends_with_lower(rest, plain)) {
            rest.remove_suffix(plain.size());
        }
    }
    while (!rest.empty() && (rest.back() == '-' || rest.back() == '_' || rest.back() == ' ')) {
        rest.remove_suffix(1);
    }
    // A name made of nothing but suffixes, such as "-Bold", keeps its full text as the family,
    // along with the flags found.
    if (rest.empty()) {
        cleaned.family = std::string(name);
        return cleaned;
    }
    // A space shows that the name is already spelled out. "MyFont Sans" stays as it is, where
    // spell_joined_name would give "My Font Sans".
    if (rest.find(' ') != std::string_view::npos) {
        cleaned.family = std::string(rest);
        return cleaned;
    }
    cleaned.family = spell_joined_name(rest);
    return cleaned;
}

std::optional<std::vector<PsdTextStyleRun>> extract_engine_text_runs(ByteSpan bytes, std::string_view text,
    int default_size, RgbColor default_color, const CmykColorConverter& converter)
{
    const auto lists = run_lists(bytes, "/StyleRun");
    if (!lists) {
        return std::nullopt;
    }
    const std::vector<std::string> fonts = engine_font_list(bytes);

    // These values stay as they are where the normal sheet is missing or lacks the key. They must
    // be settled before the walk, since the lambda below reads them by reference for each run.
    double sheet_size = default_size;
    RgbColor sheet_color = default_color;
    bool sheet_bold = false;
    bool sheet_italic = false;
    bool sheet_auto_leading = true;
    double sheet_leading = 0.0;
    double sheet_tracking = 0.0;
    double sheet_horizontal = 1.0;
    double sheet_vertical = 1.0;
    double sheet_baseline_shift = 0.0;
    std::optional<int> sheet_font;
    if (auto sheet = normal_sheet(bytes, "/StyleSheetSet", "/TheNormalStyleSheet")) {
        if (auto size = engine_key_number(*sheet, "/FontSize"); size && *size > 0.0) {
            sheet_size = *size;
        }
        if (auto color = engine_fill_color(*sheet, converter, true)) {
            sheet_color = *color;
        }
        sheet_bold = engine_key_bool(*sheet, "/FauxBold", false);
        sheet_italic = engine_key_bool(*sheet, "/FauxItalic", false);
        sheet_auto_leading = engine_key_bool(*sheet, "/AutoLeading", true);
        if (auto leading = engine_key_number(*sheet, "/Leading"); leading && *leading > 0.0) {
            sheet_leading = *leading;
        }
        sheet_tracking = engine_key_number(*sheet, "/Tracking").value_or(0.0);
        if (auto scale = engine_key_number(*sheet, "/HorizontalScale"); scale && in_scale_range(*scale)) {
            sheet_horizontal = *scale;
        }
        if (auto scale = engine_key_number(*sheet, "/VerticalScale"); scale && in_scale_range(*scale)) {
            sheet_vertical = *scale;
        }
        if (auto font = engine_key_number(*sheet, "/Font")) {
            sheet_font = engine_round_clamped(*font, -1, 1 << 30);
        }
        sheet_baseline_shift = engine_key_number(*sheet, "/BaselineShift").value_or(0.0);
    }

    // Run lengths count UTF-16 units while the text is UTF-8, so the length is taken after
    // conversion: a character of four bytes is two units.
    const int text_length = static_cast<int>(utf8_to_utf16(text).size());
    return walk_runs<PsdTextStyleRun>(*lists, text_length, [&](ByteSpan run_data) {
        PsdTextStyleRun run;
        run.font_size = std::clamp(engine_key_number(run_data, "/FontSize").value_or(sheet_size), 1.0, 8192.0);
        run.color = engine_fill_color(run_data, converter, true).value_or(sheet_color);
        run.bold = engine_key_bool(run_data, "/FauxBold", sheet_bold);
        run.italic = engine_key_bool(run_data, "/FauxItalic", sheet_italic);
        run.auto_leading = engine_key_bool(run_data, "/AutoLeading", sheet_auto_leading);
        // A run can have automatic leading off and still carry no leading, when neither it nor the
        // sheet gives a positive finite number.
        if (!run.auto_leading) {
            const double leading = engine_key_number(run_data, "/Leading").value_or(sheet_leading);
            if (leading > 0.0 && std::isfinite(leading)) {
                run.leading = leading;
            }
        }
        const double tracking = engine_key_number(run_data, "/Tracking").value_or(sheet_tracking);
        // value_or covers a missing key, not a bad value: tracking, scale or shift out of range
        // becomes the neutral 0 or 1 and not the sheet's value. NaN fails the comparison and ends
        // there as well.
        run.tracking = std::abs(tracking) < 10000.0 ? tracking : 0.0;
        const double horizontal = engine_key_number(run_data, "/HorizontalScale").value_or(sheet_horizontal);
        run.horizontal_scale = in_scale_range(horizontal) ? horizontal : 1.0;
        const double vertical = engine_key_number(run_data, "/VerticalScale").value_or(sheet_vertical);
        run.vertical_scale = in_scale_range(vertical) ? vertical : 1.0;
        const double shift = engine_key_number(run_data, "/BaselineShift").value_or(sheet_baseline_shift);
        run.baseline_shift = std::isfinite(shift) && std::abs(shift) < 8192.0 ? shift : 0.0;
        // The run's own number wins over the sheet's even when it is unusable: 99 with three fonts
        // leads to the Arial fallback, not to the sheet's font.
        std::optional<int> font = sheet_font;
        if (auto index = engine_key_number(run_data, "/Font")) {
            font = engine_round_clamped(*index, -1, 1 << 30);
        }
        if (font && *font >= 0 && static_cast<std::size_t>(*font) < fonts.size()) {
            const CleanedFontName cleaned = clean_engine_font_name(fonts[static_cast<std::size_t>(*font)]);
            run.font_family = cleaned.family;
            // The font name can only add a style: a run with /FauxBold false in "Foo-Bold" still
            // comes out bold.
            run.bold = run.bold || cleaned.bold;
            run.italic = run.italic || cleaned.italic;
        }
        if (run.font_family.empty()) {
            run.font_family = "Arial";
        }
        return run;
    });
}

std::optional<std::vector<PsdTextParagraphRun>> extract_engine_paragraph_runs(ByteSpan bytes, std::string_view text)
{
    const auto lists = run_lists(bytes, "/ParagraphRun");
    if (!lists) {
        return std::nullopt;
    }
    double default_factor = 1.2;
    if (auto sheet = normal_sheet(bytes, "/ParagraphSheetSet", "/TheNormalParagraphSheet")) {
        if (auto factor = engine_key_number(*sheet, "/AutoLeading"); factor && *factor > 0.01 && *factor < 10.0) {
            default_factor = *factor;
        }
    }
    const int text_length = static_cast<int>(utf8_to_utf16(text).size());
    return walk_runs<PsdTextParagraphRun>(*lists, text_length, [&](ByteSpan run_data) {
        PsdTextParagraphRun run;
        // Numbers above 3 become 3, the code parse_velmor_paragraph_runs uses for "justify", and
        // negative ones become 0.
        run.justification =
            engine_round_clamped(engine_key_number(run_data, "/Justification").value_or(0.0), 0, 3);
        // Indents and spacing missing from the run are zero; only the leading factor is looked up
        // in the sheet.
        run.first_line_indent = engine_key_number(run_data, "/FirstLineIndent").value_or(0.0);
        run.start_indent = engine_key_number(run_data, "/StartIndent").value_or(0.0);
        run.end_indent = engine_key_number(run_data, "/EndIndent").value_or(0.0);
        run.space_before = engine_key_number(run_data, "/SpaceBefore").value_or(0.0);
        run.space_after = engine_key_number(run_data, "/SpaceAfter").value_or(0.0);
        const auto factor = engine_key_number(run_data, "/AutoLeading");
        // Here a value out of range is treated like a missing one and takes the sheet's factor, or
        // 1.2 without a usable one.
        run.auto_leading = factor && *factor > 0.01 && *factor < 10.0 ? *factor : default_factor;
        return run;
    });
}

} // namespace velmor::psd
