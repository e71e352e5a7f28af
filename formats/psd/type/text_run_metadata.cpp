#include "formats/psd/type/text_run_metadata.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "formats/psd/primitives/unicode_text.h"
#include "formats/psd/type/engine_data_scan.h"

namespace velmor::psd {

namespace {

int hex_value(char c)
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

const char* alignment_word(int justification)
{
    switch (justification) {
    case 1: return "right";
    case 2: return "center";
    case 3: return "justify";
    default: return "left";
    }
}

long long rounded_integer(double value)
{
    if (!std::isfinite(value)) {
        return 0;
    }
    return static_cast<long long>(std::clamp(std::round(value), -9e18, 9e18));
}

} // namespace

std::string rgb_hex_color(RgbColor color)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    for (std::uint8_t channel : {color.r, color.g, color.b}) {
        text.push_back(digits[channel >> 4]);
        text.push_back(digits[channel & 15]);
    }
    return text;
}

std::optional<RgbColor> rgb_color_from_hex(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#') {
        return std::nullopt;
    }
    std::uint8_t channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = hex_value(text[1 + 2 * i]);
        const int low = hex_value(text[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return RgbColor{channels[0], channels[1], channels[2]};
}

std::string percent_encode(std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 15]);
        }
    }
    return out;
}

std::string percent_decode(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::string serialize_17_digits(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, result.ptr);
}

std::string serialize_paragraph_metric(double value)
{
    if (!std::isfinite(value) || std::abs(value) < 1e-6) {
        return "0";
    }
    return serialize_17_digits(value);
}

std::string serialize_velmor_text_runs(std::span<const PsdTextStyleRun> runs)
{
    if (runs.empty()) {
        return "v1";
    }
    auto has_leading = [](const PsdTextStyleRun& run) {
        return run.leading && *run.leading > 0.0 && std::isfinite(*run.leading);
    };
    bool v3 = false;
    bool v2 = false;
    for (const PsdTextStyleRun& run : runs) {
        v3 = v3 || run.auto_leading || std::abs(run.tracking) > 1e-4 ||
             std::abs(run.font_size - std::round(run.font_size)) >= 1e-4 ||
             std::abs(run.horizontal_scale - 1.0) > 1e-4 || std::abs(run.vertical_scale - 1.0) > 1e-4;
        v2 = v2 || has_leading(run);
    }
    std::string text = v3 ? "v3" : (v2 ? "v2" : "v1");
    for (const PsdTextStyleRun& run : runs) {
        text += '\n';
        text += std::to_string(run.start) + '\t' + std::to_string(run.length) + '\t';
        text += v3 ? serialize_paragraph_metric(run.font_size) : std::to_string(rounded_integer(run.font_size));
        text += std::string("\t") + (run.bold ? "1" : "0") + '\t' + (run.italic ? "1" : "0") + '\t';
        text += rgb_hex_color(run.color) + '\t' + percent_encode(run.font_family);
        if (v3) {
            text += '\t';
            text += run.auto_leading || !has_leading(run) ? "auto" : serialize_paragraph_metric(*run.leading);
            text += '\t' + serialize_paragraph_metric(run.tracking) + '\t' +
                    serialize_paragraph_metric(run.horizontal_scale) + '\t' +
                    serialize_paragraph_metric(run.vertical_scale);
        } else if (v2) {
            text += '\t';
            text += has_leading(run) ? serialize_paragraph_metric(*run.leading) : "0";
        }
    }
    return text;
}

std::string serialize_velmor_paragraph_runs(std::span<const PsdTextParagraphRun> runs)
{
    if (runs.empty()) {
        return "v1";
    }
    bool v3 = false;
    bool v2 = false;
    for (const PsdTextParagraphRun& run : runs) {
        v3 = v3 || std::abs(run.auto_leading - 1.2) > 1e-4;
        for (double value : {run.first_line_indent, run.start_indent, run.end_indent, run.space_before,
                             run.space_after}) {
            v2 = v2 || std::abs(value) > 1e-6;
        }
    }
    std::string text = v3 ? "v3" : (v2 ? "v2" : "v1");
    for (const PsdTextParagraphRun& run : runs) {
        text += '\n';
        text += std::to_string(run.start) + '\t' + std::to_string(run.length) + '\t' + alignment_word(run.justification);
        if (v2 || v3) {
            for (double value : {run.first_line_indent, run.start_indent, run.end_indent, run.space_before,
                                 run.space_after}) {
                text += '\t' + serialize_paragraph_metric(value);
            }
        }
        if (v3) {
            text += '\t' + serialize_paragraph_metric(run.auto_leading);
        }
    }
    return text;
}

std::string serialize_text_bounds(const PsdTextBoundsD& bounds)
{
    return serialize_17_digits(bounds.left) + ' ' + serialize_17_digits(bounds.top) + ' ' + serialize_17_digits(bounds.right) +
           ' ' + serialize_17_digits(bounds.bottom);
}

std::string serialize_int_array(const std::array<std::int32_t, 4>& values)
{
    return std::to_string(values[0]) + ' ' + std::to_string(values[1]) + ' ' + std::to_string(values[2]) + ' ' +
           std::to_string(values[3]);
}

std::vector<std::string_view> split_tab_fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::optional<double> parse_field_number(std::string_view field)
{
    // strtod skips leading white space.
    std::size_t pos = 0;
    while (pos < field.size() && is_engine_blank(static_cast<unsigned char>(field[pos]))) {
        ++pos;
    }
    const ByteSpan bytes(reinterpret_cast<const unsigned char*>(field.data()), field.size());
    std::size_t consumed = 0;
    auto value = engine_read_number(bytes, pos, &consumed);
    if (!value || consumed == 0 || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

bool serialized_runs_have_photoshop_leading_signals(std::string_view stored_runs)
{
    std::size_t start = 0;
    while (start <= stored_runs.size()) {
        std::size_t end = stored_runs.find('\n', start);
        if (end == std::string_view::npos) {
            end = stored_runs.size();
        }
        const std::vector<std::string_view> fields = split_tab_fields(stored_runs.substr(start, end - start));
        if (fields.size() >= 8 && fields[7] != "auto") {
            if (auto leading = parse_field_number(fields[7]); leading && *leading > 0.0) {
                return true;
            }
        }
        if (fields.size() >= 9) {
            if (auto tracking = parse_field_number(fields[8]); tracking && std::abs(*tracking) > 1e-4) {
                return true;
            }
        }
        for (std::size_t i = 9; i < 11 && i < fields.size(); ++i) {
            if (auto scale = parse_field_number(fields[i]); scale && std::abs(*scale - 1.0) > 1e-4) {
                return true;
            }
        }
        start = end + 1;
    }
    return false;
}

std::string html_from_text_runs(std::string_view text, std::span<const PsdTextStyleRun> runs,
    std::span<const PsdTextParagraphRun> paragraphs)
{
    std::string html = "<!DOCTYPE HTML><html><head><meta name=\"qrichtext\" content=\"1\" /></head>"
                       "<body style=\"margin:0px;\"><p style=\"margin:0px; text-align:";
    html += paragraphs.empty() ? "left" : alignment_word(paragraphs.front().justification);
    html += ";\">";
    long long resume_position = 0;
    std::size_t resume_index = 0;
    for (const PsdTextStyleRun& run : runs) {
        html += "<span style=\" font-family:'";
        for (char c : run.font_family) {
            if (c == '\\' || c == '\'') {
                html += '\\';
            }
            html += c;
        }
        html += "'; font-size:" + std::to_string(std::max<long long>(1, rounded_integer(run.font_size))) + "px;";
        if (run.bold) {
            html += " font-weight:700;";
        }
        if (run.italic) {
            html += " font-style:italic;";
        }
        html += " color:" + rgb_hex_color(run.color) + ";\">";
        const long long end = static_cast<long long>(run.start) + run.length;
        // Runs come in text order: the walk resumes where the last one ended
        // instead of starting over, so many runs cost one pass.
        if (run.start < resume_position) {
            resume_position = 0;
            resume_index = 0;
        }
        long long position = resume_position;
        std::size_t i = resume_index;
        while (i < text.size() && position < end) {
            const auto lead = static_cast<unsigned char>(text[i]);
            std::size_t length = 1;
            std::uint32_t code_point = lead;
            std::size_t extra = 0;
            if ((lead & 0xE0) == 0xC0) {
                extra = 1;
            } else if ((lead & 0xF0) == 0xE0) {
                extra = 2;
            } else if ((lead & 0xF8) == 0xF0) {
                extra = 3;
            }
            if (extra > 0 && i + extra < text.size()) {
                length = extra + 1;
                code_point = lead & (0x3F >> extra);
                for (std::size_t k = 1; k <= extra; ++k) {
                    code_point = (code_point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
                }
            } else if (lead >= 0x80) {
                code_point = '?';
            }
            if (position >= run.start) {
                switch (code_point) {
                case '\n': html += "<br />"; break;
                case '"': html += "&quot;"; break;
                case '&': html += "&amp;"; break;
                case '<': html += "&lt;"; break;
                case '>': html += "&gt;"; break;
                default:
                    // The decoded code point is written, never the source bytes: a damaged
                    // sequence such as C2 3C must not smuggle a raw '<' into the markup.
                    // Values no UTF-8 text may hold become the replacement character.
                    append_utf8(html, (code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF
                                          ? 0xFFFDu
                                          : code_point);
                }
            }
            position += code_point >= 0x10000 ? 2 : 1;
            i += length;
        }
        resume_position = position;
        resume_index = i;
        html += "</span>";
    }
    html += "</p></body></html>";
    return html;
}

} // namespace velmor::psd
