#include "ui/text/text_run_strings.h"

#include "core/model/text_layer_keys.h"
#include "ui/text/font_matching.h"
#include "ui/text/text_document_scaling.h"
#include "ui/text/text_format_properties.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_metadata_values.h"
#include "ui/text/text_run_fields.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace velmor::ui {

namespace {

bool glyph_scale_in_range(double value)
{
    return text_glyph_scale_counts(value);
}

double run_glyph_scale(QTextFormat const& format, int property)
{
    if (!format.hasProperty(property)) {
        return 1.0;
    }
    double const value = format.doubleProperty(property);
    return glyph_scale_in_range(value) ? value : 1.0;
}

std::optional<double> run_field_number(QString const& field)
{
    bool ok = false;
    double const value = field.toDouble(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> run_field_int(QString const& field)
{
    bool ok = false;
    int const value = field.toInt(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

// Halves away from zero, held within the int range.
std::int64_t nearest_run_integer(double value)
{
    return std::int64_t(std::clamp(std::round(value), -2147483648.0, 2147483647.0));
}

// Where a run starting at `start` of `length` characters ends in a text of
// `text_length`, without overflow.
int clamped_run_end(int start, std::int64_t length, int text_length)
{
    return int(std::min<std::int64_t>(std::int64_t(start) + length, text_length));
}

QString paragraph_metric_text(double value)
{
    if (!std::isfinite(value) || std::abs(value) < 1e-4) {
        return QStringLiteral("0");
    }
    return run_number_text(value);
}

QString paragraph_alignment_word(Qt::Alignment alignment)
{
    if (alignment == Qt::Alignment()) {
        alignment = Qt::AlignLeft;
    }
    if (alignment.testFlag(Qt::AlignHCenter)) {
        return QStringLiteral("center");
    }
    if (alignment.testFlag(Qt::AlignRight)) {
        return QStringLiteral("right");
    }
    if (alignment.testFlag(Qt::AlignJustify)) {
        return QStringLiteral("justify");
    }
    return QStringLiteral("left");
}

void merge_run_char_format(QTextDocument* document, int start, int end, QTextCharFormat const& format)
{
    QTextCursor cursor(document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
}

// The run lines worth parsing: trimmed, without empty and version lines.
QStringList run_lines_to_parse(QString const& runs)
{
    QStringList lines;
    for (QString const& raw : run_string_lines(runs)) {
        QString const line = raw.trimmed();
        if (!line.isEmpty() && !is_run_version_line(line)) {
            lines.push_back(line);
        }
    }
    return lines;
}

QColor run_color_or_black(QColor const& color)
{
    return color.isValid() ? color : QColor(Qt::black);
}

} // namespace

QTextCharFormat base_text_char_format(QFont const& font, QColor const& color)
{
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setProperty(TextFamilyProperty, resolve_font_family(text_font_family(font)));
    format.setForeground(QBrush(run_color_or_black(color)));
    return format;
}

void append_text_run(std::vector<TextRunRecord>& runs, bool& needs_v2, bool& needs_v3,
    QString const& fallback_family, int fallback_size, QString const& fallback_color_name, int start, int length,
    QTextCharFormat const& format)
{
    if (length < 1) {
        return;
    }
    QFont const font = format.font();
    TextRunRecord run;
    run.start = start;
    run.length = length;
    QString const family = text_format_family(format, fallback_family);
    int pixels = font.pixelSize();
    if (pixels < 1) {
        pixels = font.pointSizeF() > 0.0 ? int(nearest_run_integer(font.pointSizeF())) : fallback_size;
    }
    int const p = std::max(pixels, 1);
    QColor color = format.foreground().color();
    if (!color.isValid()) {
        color = QColor(fallback_color_name);
    }
    run.horizontal_scale = run_glyph_scale(format, TextHorizontalScaleProperty);
    run.vertical_scale = run_glyph_scale(format, TextVerticalScaleProperty);
    run.size = p / run.vertical_scale;
    if (format.hasProperty(TextExactSizeProperty)) {
        double const exact = format.doubleProperty(TextExactSizeProperty);
        // A font holds at least one pixel: a size scaled below it is still
        // the size the font was made from.
        if (std::isfinite(exact) && exact > 0.0
            && std::max<std::int64_t>(nearest_run_integer(exact * run.vertical_scale), 1) == p) {
            run.size = exact;
            needs_v3 = true;
        }
    }
    run.bold = font.weight() > 699;
    run.italic = font.style() != QFont::StyleNormal;
    run.color_name = run_color_or_black(color).name(QColor::HexRgb);
    run.family_encoded = encode_run_family(family);
    run.auto_leading = format.boolProperty(TextAutoLeadingProperty);
    if (!run.auto_leading && format.hasProperty(TextLeadingProperty)) {
        double const leading = format.doubleProperty(TextLeadingProperty);
        if (std::isfinite(leading) && leading > 0.0) {
            run.leading = leading;
            needs_v2 = true;
        }
    }
    if (format.hasProperty(TextTrackingProperty)) {
        double const tracking = format.doubleProperty(TextTrackingProperty);
        if (std::isfinite(tracking) && std::abs(tracking) > 1e-4 && std::abs(tracking) < 10000.0) {
            run.tracking = tracking;
        }
    }
    if (run.auto_leading || std::abs(run.tracking) > 1e-4 || std::abs(run.horizontal_scale - 1.0) > 1e-4
        || std::abs(run.vertical_scale - 1.0) > 1e-4) {
        needs_v3 = true;
    }
    runs.push_back(run);
}

QString serialize_text_runs(QTextDocument const* document, TextLayerData const& data, QColor const& color)
{
    QString const family = data.font_family.isEmpty() ? application_font_family() : data.font_family;
    int const size = std::max(data.size, 1);
    QColor const base_color = run_color_or_black(color);
    QString const color_name = base_color.name(QColor::HexRgb);
    QFont const font = make_text_run_font(family, size, data.bold, data.italic, data.anti_alias);
    QTextCharFormat base;
    base.setFont(font, QTextCharFormat::FontPropertiesAll);
    base.setProperty(TextFamilyProperty, resolve_font_family(family));
    base.setForeground(QBrush(base_color));

    std::vector<TextRunRecord> runs;
    bool needs_v2 = false;
    bool needs_v3 = false;
    if (document != nullptr) {
        int const text_length = int(document->toPlainText().size());
        QTextCharFormat previous = base;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            bool had_fragments = false;
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                QTextFragment const fragment = it.fragment();
                if (!fragment.isValid() || fragment.length() <= 0) {
                    continue;
                }
                had_fragments = true;
                previous = fragment.charFormat();
                append_text_run(runs, needs_v2, needs_v3, family, size, color_name, fragment.position(),
                    fragment.length(), previous);
            }
            if (block.next().isValid()) {
                int const end = block.position() + block.length();
                if (end > 0 && end <= text_length) {
                    if (!had_fragments && block.charFormat().isCharFormat()) {
                        previous = block.charFormat();
                    }
                    append_text_run(runs, needs_v2, needs_v3, family, size, color_name, end - 1, 1, previous);
                }
            }
        }
        if (runs.empty()) {
            append_text_run(runs, needs_v2, needs_v3, family, size, color_name, 0, text_length, base);
        }
    }

    QString const version = needs_v3 ? QStringLiteral("v3") : needs_v2 ? QStringLiteral("v2") : QStringLiteral("v1");
    QStringList lines{version};
    for (TextRunRecord const& run : runs) {
        QStringList fields{QString::number(run.start), QString::number(run.length),
            needs_v3 ? run_number_text(run.size) : QString::number(nearest_run_integer(run.size)),
            run.bold ? QStringLiteral("1") : QStringLiteral("0"), run.italic ? QStringLiteral("1") : QStringLiteral("0"),
            run.color_name, run.family_encoded};
        if (needs_v3) {
            fields << (run.auto_leading || run.leading <= 0.0 ? QStringLiteral("auto") : run_number_text(run.leading))
                   << run_number_text(run.tracking) << run_number_text(run.horizontal_scale)
                   << run_number_text(run.vertical_scale);
        } else if (needs_v2) {
            fields << run_number_text(run.leading);
        }
        lines.push_back(fields.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

QString serialize_paragraph_runs(QTextDocument const* document)
{
    std::vector<ParagraphRunRecord> paragraphs;
    bool needs_v2 = false;
    bool needs_v3 = false;
    if (document != nullptr) {
        int const text_length = int(document->toPlainText().size());
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat const format = block.blockFormat();
            ParagraphRunRecord paragraph;
            paragraph.start = std::clamp(block.position(), 0, text_length);
            paragraph.length = std::min(std::max(text_length - paragraph.start, 0), block.length());
            paragraph.alignment = paragraph_alignment_word(format.alignment());
            paragraph.text_indent = format.textIndent();
            paragraph.left_margin = format.leftMargin();
            paragraph.right_margin = format.rightMargin();
            paragraph.top_margin = format.topMargin();
            paragraph.bottom_margin = format.bottomMargin();
            if (format.hasProperty(TextAutoLeadingFactorProperty)) {
                double const factor = format.doubleProperty(TextAutoLeadingFactorProperty);
                if (std::isfinite(factor) && factor > 0.01 && factor < 10.0) {
                    paragraph.line_height = factor;
                    needs_v3 = needs_v3 || std::abs(factor - default_auto_leading_factor) > 1e-4;
                }
            }
            needs_v2 = needs_v2 || paragraph.text_indent != 0.0 || paragraph.left_margin != 0.0
                || paragraph.right_margin != 0.0 || paragraph.top_margin != 0.0 || paragraph.bottom_margin != 0.0;
            paragraphs.push_back(paragraph);
        }
    }
    QString const version = needs_v3 ? QStringLiteral("v3") : needs_v2 ? QStringLiteral("v2") : QStringLiteral("v1");
    QStringList lines{version};
    for (ParagraphRunRecord const& paragraph : paragraphs) {
        QStringList fields{QString::number(paragraph.start), QString::number(paragraph.length), paragraph.alignment};
        if (needs_v2 || needs_v3) {
            fields << paragraph_metric_text(paragraph.text_indent) << paragraph_metric_text(paragraph.left_margin)
                   << paragraph_metric_text(paragraph.right_margin) << paragraph_metric_text(paragraph.top_margin)
                   << paragraph_metric_text(paragraph.bottom_margin);
        }
        if (needs_v3) {
            fields << run_number_text(paragraph.line_height);
        }
        lines.push_back(fields.join(QLatin1Char('\t')));
    }
    return lines.join(QLatin1Char('\n'));
}

void apply_text_runs_to_document(QTextDocument* document, QString const& runs, QFont const& base_font,
    QColor const& base_color, int anti_alias, double scale)
{
    if (document == nullptr) {
        return;
    }
    int const text_length = int(document->toPlainText().size());
    double const m = std::isfinite(scale) ? std::max(scale, 0.0) : 0.0;
    bool applied = false;
    for (QString const& line : run_lines_to_parse(runs)) {
        QStringList const fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 7) {
            continue;
        }
        auto const start_field = run_field_int(fields[0]);
        auto const length_field = run_field_int(fields[1]);
        auto const size_field = run_field_number(fields[2]);
        if (!start_field || !length_field || !size_field || *length_field <= 0) {
            continue;
        }
        int const start = std::clamp(*start_field, 0, text_length);
        if (start >= text_length) {
            continue;
        }
        double const size = std::isfinite(*size_field) ? std::clamp(*size_field, 1.0, double(max_text_pixel_size))
                                                       : 1.0;
        double const nearest = double(std::max<std::int64_t>(nearest_run_integer(size), 1));
        double horizontal = 1.0;
        double vertical = 1.0;
        if (fields.size() > 9) {
            if (auto const g = run_field_number(fields[9]); g && glyph_scale_in_range(*g)) {
                horizontal = *g;
            }
        }
        if (fields.size() > 10) {
            if (auto const h = run_field_number(fields[10]); h && glyph_scale_in_range(*h)) {
                vertical = *h;
            }
        }
        QString const stored_family = decode_run_family(fields[6]);
        QString const family = resolve_font_family(stored_family.isEmpty() ? text_font_family(base_font)
                                                                           : stored_family);
        auto const bold = run_field_int(fields[3]);
        auto const italic = run_field_int(fields[4]);
        QFont font = make_text_run_font(family, held_text_pixel_size(m * size * vertical), bold && *bold != 0,
            italic && *italic != 0, anti_alias);
        if (std::abs(horizontal - vertical) > 1e-4) {
            font.setStretch(text_glyph_stretch(horizontal / vertical * 100.0));
        }
        QColor color(fields[5]);
        if (!color.isValid()) {
            color = run_color_or_black(base_color);
        }
        QTextCharFormat format;
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        format.setProperty(TextFamilyProperty, family);
        format.setForeground(QBrush(color));
        double const exact = m * size;
        if (std::abs(size - nearest) > 1e-4 || std::abs(vertical - 1.0) > 1e-4) {
            format.setProperty(TextExactSizeProperty, exact);
        }
        if (std::abs(m - 1.0) > 1e-9) {
            // The zoomed size before its rounding: the zoom undone gives the
            // run's own size back.
            format.setProperty(TextUnroundedPixelSizeProperty, m * size * vertical);
        }
        if (std::abs(horizontal - 1.0) > 1e-4) {
            format.setProperty(TextHorizontalScaleProperty, horizontal);
        }
        if (std::abs(vertical - 1.0) > 1e-4) {
            format.setProperty(TextVerticalScaleProperty, vertical);
        }
        if (fields.size() >= 8) {
            if (fields[7] == QLatin1String("auto")) {
                format.setProperty(TextAutoLeadingProperty, true);
            } else if (auto const leading = run_field_number(fields[7]);
                       leading && std::isfinite(*leading) && *leading > 0.0) {
                format.setProperty(TextLeadingProperty, m * *leading);
            }
        }
        if (fields.size() >= 9) {
            if (auto const tracking = run_field_number(fields[8]); tracking && std::isfinite(*tracking)
                && std::abs(*tracking) > 1e-4 && std::abs(*tracking) < 10000.0) {
                format.setProperty(TextTrackingProperty, *tracking);
                format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
                format.setFontLetterSpacing(horizontal * exact * *tracking / 1000.0);
            }
        }
        merge_run_char_format(document, start, clamped_run_end(start, *length_field, text_length), format);
        applied = true;
    }
    if (!applied && text_length > 0) {
        QFont font = base_font;
        scale_font_size(font, scale);
        apply_text_anti_alias_mode(font, anti_alias);
        QTextCharFormat format;
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        format.setProperty(TextFamilyProperty, resolve_font_family(text_font_family(font)));
        format.setForeground(QBrush(run_color_or_black(base_color)));
        merge_run_char_format(document, 0, text_length, format);
    }
}

void apply_paragraph_runs_to_document(QTextDocument* document, QString const& paragraph_runs, double scale)
{
    if (document == nullptr) {
        return;
    }
    int const text_length = int(document->toPlainText().size());
    double const m = std::isfinite(scale) ? std::max(scale, 0.0) : 0.0;
    for (QString const& line : run_lines_to_parse(paragraph_runs)) {
        QStringList const fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 3) {
            continue;
        }
        auto const start_field = run_field_int(fields[0]);
        auto const length_field = run_field_int(fields[1]);
        if (!start_field || !length_field) {
            continue;
        }
        int const start = std::clamp(*start_field, 0, text_length);
        QTextBlockFormat format;
        format.setAlignment(paragraph_alignment_from_name(fields[2]));
        if (fields.size() >= 8) {
            auto metric = [&](int index) {
                auto const value = run_field_number(fields[index]);
                return value && std::isfinite(*value) ? *value * m : 0.0;
            };
            format.setTextIndent(metric(3));
            format.setLeftMargin(metric(4));
            format.setRightMargin(metric(5));
            format.setTopMargin(metric(6));
            format.setBottomMargin(metric(7));
        }
        if (fields.size() >= 9) {
            if (auto const factor = run_field_number(fields[8]);
                factor && std::isfinite(*factor) && *factor > 0.01 && *factor < 10.0) {
                format.setProperty(TextAutoLeadingFactorProperty, *factor);
            }
        }
        QTextCursor cursor(document);
        cursor.setPosition(start);
        cursor.setPosition(clamped_run_end(start, std::max(*length_field, 1), text_length), QTextCursor::KeepAnchor);
        cursor.mergeBlockFormat(format);
    }
}

double text_layer_paragraph_anchor(Layer const& layer)
{
    for (QString const& raw : run_string_lines(metadata_text_or_empty(layer.metadata(), text_paragraph_runs_key))) {
        QString const line = raw.trimmed();
        if (line.isEmpty() || line == QLatin1String("v1") || line == QLatin1String("v2")) {
            continue;
        }
        QStringList const fields = line.split(QLatin1Char('\t'));
        if (fields.size() < 3) {
            continue;
        }
        Qt::Alignment const alignment = paragraph_alignment_from_name(fields[2]);
        if (alignment == Qt::AlignHCenter) {
            return 0.5;
        }
        return alignment == Qt::AlignRight ? 1.0 : 0.0;
    }
    return 0.0;
}

void apply_text_anti_alias_to_document(QTextDocument* document, int anti_alias)
{
    if (document == nullptr) {
        return;
    }
    QFont default_font = document->defaultFont();
    apply_text_anti_alias_mode(default_font, anti_alias);
    document->setDefaultFont(default_font);

    QFont settings;
    apply_text_anti_alias_mode(settings, anti_alias);
    QTextCharFormat change;
    change.setFontStyleStrategy(settings.styleStrategy());
    change.setFontHintingPreference(settings.hintingPreference());
    struct Range {
        int position;
        int length;
    };
    std::vector<Range> ranges;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment const fragment = it.fragment();
            if (fragment.isValid() && fragment.length() > 0) {
                ranges.push_back({fragment.position(), fragment.length()});
            }
        }
    }
    for (Range const& range : ranges) {
        merge_run_char_format(document, range.position, range.position + range.length, change);
    }
}

} // namespace velmor::ui
