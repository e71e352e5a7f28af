/*
 * Engine data is assembled as one string from plain text, style runs and paragraph runs.
 * build_engine_data first fixes the text, the font table and the run lengths, because the parts
 * written later refer to them by index or count. It then writes the editor text, both run lists,
 * the rendered shape and the resource dictionary, with small helpers turning single runs and
 * strings into their written form. Lengths are counted in UTF-16 units of the converted text,
 * including its closing carriage return. The string holds raw bytes, zeros among them, so it must
 * not be treated as a C string.
 */
#include "formats/psd/type/engine_data_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "formats/psd/primitives/unicode_text.h"
#include "formats/psd/type/text_run_metadata.h"

namespace velmor::psd {

namespace {

constexpr std::string_view adjustments = "<< /Axis [ 1.0 0.0 1.0 ] /XY [ 0.0 0.0 ] >>";

// Six decimals as printf's "%f" writes them, whatever the process locale.
std::string fixed(double value)
{
    // The longest finite double needs 317 characters here: a sign, 309 digits, a point and six
    // decimals.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.000000");
}

std::string boolean(bool value)
{
    return value ? "true" : "false";
}

PsdTextStyleRun standard_run()
{
    return PsdTextStyleRun{};
}

} // namespace

// "A\nB" becomes "A\rB\r", and empty text becomes a single "\r". Text that already ends in a line
// break gets no second one, so the result has at least one unit.
std::string photoshop_text_from_plain(std::string_view text)
{
    std::string out(text);
    std::replace(out.begin(), out.end(), '\n', '\r');
    if (out.empty() || (out.back() != '\r' && out.back() != '\n')) {
        out.push_back('\r');
    }
    return out;
}

std::string escaped_utf16be(std::string_view text)
{
    std::string out;
    for (std::uint16_t unit : utf8_to_utf16(text)) {
        // The high byte goes first, as the mark in engine_data_string announces.
        for (const char byte : {static_cast<char>(unit >> 8), static_cast<char>(unit & 0xFF)}) {
            // The test is on bytes, not characters, because the literal is scanned byte by byte:
            // U+2829 is the bytes 28 29 and needs a backslash before each. Without it, such a byte
            // could close the string early.
            if (byte == '(' || byte == ')' || byte == '\\') {
                out.push_back('\\');
            }
            out.push_back(byte);
        }
    }
    return out;
}

// The mark is added outside the escaping; its two bytes are not among those that need a backslash.
// decode_engine_string uses it to tell the byte order.
std::string engine_data_string(std::string_view text)
{
    return "(\xFE\xFF" + escaped_utf16be(text) + ")";
}

std::string engine_paragraph_properties(const PsdTextParagraphRun& run)
{
    // A factor that is not finite, or not between 0.01 and 10, is replaced by 1.2, so a damaged
    // run still gives a usable line height.
    const double factor =
        std::isfinite(run.auto_leading) && run.auto_leading > 0.01 && run.auto_leading < 10.0 ? run.auto_leading : 1.2;
    // Hanging is derived, not stored in the run: a start indent of 18 with a first line indent of
    // -18 gives true.
    return "<< /Justification " + std::to_string(std::clamp(run.justification, 0, 3)) + " /FirstLineIndent " +
           serialize_paragraph_metric(run.first_line_indent) + " /StartIndent " +
           serialize_paragraph_metric(run.start_indent) + " /EndIndent " + serialize_paragraph_metric(run.end_indent) +
           " /SpaceBefore " + serialize_paragraph_metric(run.space_before) + " /SpaceAfter " +
           serialize_paragraph_metric(run.space_after) +
           " /AutoHyphenate true /HyphenatedWordSize 6 /PreHyphen 2 /PostHyphen 2 /ConsecutiveHyphens 8 /Zone 36.0 "
           "/WordSpacing [ 0.8 1.0 1.33 ] /LetterSpacing [ 0.0 0.0 0.0 ] /GlyphSpacing [ 1.0 1.0 1.0 ] /AutoLeading " +
           serialize_paragraph_metric(factor) + " /LeadingType 0 /Hanging " +
           boolean(run.start_indent > 0 && run.first_line_indent < 0) +
           " /Burasagari false /KinsokuOrder 0 /EveryLineComposer false >>";
}

// Optional keys are written just where the run departs from the default, so their absence carries
// meaning.
std::string engine_style_sheet_data(const PsdTextStyleRun& run, int font_index, bool automatic_leading)
{
    const double size = std::max(run.font_size, 1.0);
    std::string data = "<< /Font " + std::to_string(std::max(font_index, 0)) + " /FontSize " + fixed(size) +
                       " /FauxBold " + boolean(run.bold) + " /FauxItalic " + boolean(run.italic);
    // An explicit leading wins if the run is not automatic and the value is finite and positive.
    // Otherwise the caller's flag decides between an automatic leading, 12.000000 for size 10, and
    // no leading keys at all.
    if (!run.auto_leading && run.leading && std::isfinite(*run.leading) && *run.leading > 0.0) {
        data += " /AutoLeading false /Leading " + fixed(*run.leading);
    } else if (automatic_leading) {
        data += " /AutoLeading true /Leading " + fixed(1.2 * size);
    }
    // The small tolerance keeps rounding noise from counting as a setting; a value that is not
    // finite is left out in the same way.
    if (std::isfinite(run.tracking) && std::abs(run.tracking) > 0.0001) {
        data += " /Tracking " + fixed(run.tracking);
    }
    if (std::isfinite(run.horizontal_scale) && std::abs(run.horizontal_scale - 1.0) > 0.0001) {
        data += " /HorizontalScale " + fixed(run.horizontal_scale);
    }
    if (std::isfinite(run.vertical_scale) && std::abs(run.vertical_scale - 1.0) > 0.0001) {
        data += " /VerticalScale " + fixed(run.vertical_scale);
    }
    // The leading 1.0 is the number that fill_color_from_values passes over. A channel of 128 is
    // written as 0.501961, which reads back as 128 after scaling and rounding.
    data += " /AutoKerning true /Kerning 0 /FillColor << /Type 1 /Values [ 1.0 " + fixed(run.color.r / 255.0) + ' ' +
            fixed(run.color.g / 255.0) + ' ' + fixed(run.color.b / 255.0) + " ] >> >>";
    return data;
}

Bytes build_engine_data(std::string_view text, std::span<const PsdTextStyleRun> style_runs,
    std::span<const PsdTextParagraphRun> paragraph_runs, int box_text, const PsdTextBoundsD& box, int anti_alias,
    bool automatic_leading)
{
    const std::string photoshop_text = photoshop_text_from_plain(text);
    // Counted after the conversion, so "Hi" gives 3 units. A character outside the basic plane
    // counts as two.
    const long long units = static_cast<long long>(utf8_to_utf16(photoshop_text).size());

    // The first entry holds index 0, so a family not yet in the table gets 1 or more: runs in
    // Arial, Times and Arial get 1, 2 and 1.
    std::vector<std::string> fonts{"AdobeInvisFont"};
    std::vector<int> font_indices;
    for (const PsdTextStyleRun& run : style_runs) {
        const std::string family = run.font_family.empty() ? "Arial" : run.font_family;
        auto found = std::find(fonts.begin(), fonts.end(), family);
        if (found == fonts.end()) {
            fonts.push_back(family);
            // push_back may move the strings and invalidate the iterator, so it is taken again.
            found = fonts.end() - 1;
        }
        font_indices.push_back(static_cast<int>(found - fonts.begin()));
    }
    // Without style runs, the fallback style below uses font index 1, which needs an entry.
    if (fonts.size() == 1) {
        fonts.push_back("Arial");
    }

    std::vector<long long> style_lengths;
    long long style_sum = 0;
    for (const PsdTextStyleRun& run : style_runs) {
        if (run.length >= 1) {
            style_lengths.push_back(run.length);
            style_sum += run.length;
        }
    }
    // With no usable length, one length covers the whole text.
    if (style_lengths.empty()) {
        // The closing carriage return is often not part of the caller's runs. For "Hi" with one
        // run of 2 the text has 3 units, so the last run grows to 3.
        style_lengths.push_back(units);
    } else if (style_sum < units) {
        style_lengths.back() += units - style_sum;
    }

    // Filtered into a list of its own, so the paragraphs written below pair up one to one with
    // paragraph_lengths.
    std::vector<PsdTextParagraphRun> paragraphs;
    long long paragraph_sum = 0;
    for (const PsdTextParagraphRun& run : paragraph_runs) {
        if (run.length >= 1) {
            paragraphs.push_back(run);
            paragraph_sum += run.length;
        }
    }
    std::vector<long long> paragraph_lengths;
    // The default paragraph also keeps the list from being empty, which paragraphs.front() relies
    // on further down.
    if (paragraphs.empty()) {
        paragraphs.push_back(PsdTextParagraphRun{});
        paragraph_lengths.push_back(units);
    } else {
        for (const PsdTextParagraphRun& run : paragraphs) {
            paragraph_lengths.push_back(run.length);
        }
        if (paragraph_sum < units) {
            paragraph_lengths.back() += units - paragraph_sum;
        }
    }

    std::string out = "<<\n/EngineDict <<\n/Editor << /Text " + engine_data_string(photoshop_text) + " >>\n";
    out += "/ParagraphRun << /DefaultRunData << /ParagraphSheet << /DefaultStyleSheet 0 /Properties << >> >> "
           "/Adjustments " +
           std::string(adjustments) + " >> /RunArray [ ";
    for (const PsdTextParagraphRun& run : paragraphs) {
        out += "<< /ParagraphSheet << /DefaultStyleSheet 0 /Properties " + engine_paragraph_properties(run) +
               " >> /Adjustments " + std::string(adjustments) + " >> ";
    }
    out += "] /RunLengthArray [ ";
    for (long long length : paragraph_lengths) {
        out += std::to_string(length) + ' ';
    }
    out += "] /IsJoinable 1 >>\n";
    out += "/StyleRun << /DefaultRunData << /StyleSheet << /StyleSheetData << >> >> >> /RunArray [ ";
    // This single run matches the single length set above for the case without style runs.
    if (style_runs.empty()) {
        out += "<< /StyleSheet << /StyleSheetData " + engine_style_sheet_data(standard_run(), 1, automatic_leading) + " >> >> ";
    }
    for (std::size_t i = 0; i < style_runs.size(); ++i) {
        out += "<< /StyleSheet << /StyleSheetData " + engine_style_sheet_data(style_runs[i], font_indices[i], automatic_leading) +
               " >> >> ";
    }
    out += "] /RunLengthArray [ ";
    for (long long length : style_lengths) {
        out += std::to_string(length) + ' ';
    }
    out += "] /IsJoinable 2 >>\n";
    out += "/GridInfo << /GridIsOn false /ShowGrid false /GridSize 18.0 /GridLeading 22.0 /GridColor << /Type 1 "
           "/Values [ 1.0 0.0 0.0 1.0 ] >> /GridLeadingFillColor << /Type 1 /Values [ 1.0 0.0 0.0 1.0 ] >> "
           "/AlignLineHeightToGridFlags false >>\n";
    out += "/AntiAlias " + std::to_string(std::clamp(anti_alias, 0, 16)) + " /UseFractionalGlyphWidths true\n";
    const std::string shape = std::to_string(box_text);
    // A value of 1 writes the box's edges; any other value writes a base point at the origin, and
    // the box is not used.
    const std::string flow = box_text == 1 ? " /BoxBounds [ " + fixed(box.left) + ' ' + fixed(box.top) + ' ' +
                                                 fixed(box.right) + ' ' + fixed(box.bottom) + " ]"
                                           : std::string(" /PointBase [ 0.0 0.0 ]");
    out += "/Rendered << /Version 1 /Shapes << /WritingDirection 0 /Children [ << /ShapeType " + shape +
           " /Procession 0 /Lines << /WritingDirection 0 /Children [ ] >> /Cookie << /Photoshop << /ShapeType " +
           shape + flow + " /Base << /ShapeType " + shape +
           " /TransformPoint0 [ 1.0 0.0 ] /TransformPoint1 [ 0.0 1.0 ] /TransformPoint2 [ 0.0 0.0 ] >> >> >> >> ] >> "
           ">>\n";
    out += ">>\n";

    // Takes over the justification alone; the indents and spacing of the sheet stay at the
    // defaults of a fresh run.
    PsdTextParagraphRun first_paragraph;
    first_paragraph.justification = paragraphs.front().justification;
    const PsdTextStyleRun first_style = style_runs.empty() ? standard_run() : style_runs.front();
    const int first_font = style_runs.empty() ? 1 : font_indices.front();
    std::string resources = "<< " + std::string(generated_engine_data_marker) + ' ';
    resources += "/ParagraphSheetSet [ << /Name " + engine_data_string("Normal RGB") +
                 " /DefaultStyleSheet 0 /Properties " + engine_paragraph_properties(first_paragraph) +
                 " >> ] /StyleSheetSet [ << /Name " + engine_data_string("Normal RGB") + " /StyleSheetData " +
                 engine_style_sheet_data(first_style, first_font, automatic_leading) + " >> ] /FontSet [ ";
    // A font's position here is the number that /Font refers to in the style data, so the order of
    // the table must not change once the indices are given out.
    for (std::size_t j = 0; j < fonts.size(); ++j) {
        resources += "<< /Name " + engine_data_string(fonts[j]) + " /Script 0 /FontType " + (j == 0 ? "0" : "1") +
                     " /Synthetic 0 >> ";
    }
    resources += "] /SuperscriptSize 0.583 /SuperscriptPosition 0.333 /SubscriptSize 0.583 /SubscriptPosition 0.333 "
                 "/SmallCapSize 0.7 >>";
    // The same dictionary goes in under both keys, so a change to it reaches both copies.
    out += "/ResourceDict " + resources + "\n/DocumentResources " + resources + "\n>>";
    // Copied by range, which keeps the zero bytes of the UTF-16 strings.
    return Bytes(out.begin(), out.end());
}

} // namespace velmor::psd
