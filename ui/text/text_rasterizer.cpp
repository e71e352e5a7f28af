#include "ui/text/text_rasterizer.h"

#include "formats/bridge/image_bridge.h"
#include "ui/text/font_matching.h"
#include "ui/text/text_document_scaling.h"
#include "ui/text/text_font_ascent.h"
#include "ui/text/text_glyph_repaint.h"
#include "ui/text/text_layout_lines.h"
#include "ui/text/text_format_properties.h"
#include "ui/text/text_paint_image.h"
#include "ui/text/text_run_strings.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmor::ui {

namespace {

double sanitized_text_scale(double value)
{
    return std::isfinite(value) && value > 0.01 ? value : 1.0;
}

int stretched_font_stretch(int stretch, double scale)
{
    int const base = stretch >= 1 ? stretch : 100;
    return text_glyph_stretch(scale * base);
}

bool finite_layout_rect(QRectF const& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.x() + rect.width())
        && std::isfinite(rect.y() + rect.height());
}

bool usable_layout_rect(QRectF const& rect)
{
    return finite_layout_rect(rect) && rect.width() > 0.0 && rect.height() > 0.0;
}

struct PlacedLine {
    QTextLine line;
    QPointF position; // where QTextLine::draw draws it
    QRectF clip;      // layout coordinates; empty until set
};

struct LineMetrics {
    double leading = 0.0;
    double ascent = 0.0;
};

void grow_line_metrics(LineMetrics& metrics, QTextCharFormat const& format, double leading_factor)
{
    QFont const font = format.font();
    double size = 12.0;
    double const exact = format.hasProperty(TextExactSizeProperty) ? format.doubleProperty(TextExactSizeProperty) : 0.0;
    if (std::isfinite(exact) && exact > 0.0) {
        size = exact;
    } else if (font.pixelSize() >= 1) {
        size = font.pixelSize();
    } else if (font.pointSizeF() > 0.0) {
        size = font.pointSizeF();
    }
    double leading = leading_factor * size;
    if (!format.boolProperty(TextAutoLeadingProperty) && format.hasProperty(TextLeadingProperty)) {
        double const explicit_leading = format.doubleProperty(TextLeadingProperty);
        if (std::isfinite(explicit_leading) && explicit_leading > 0.0) {
            leading = explicit_leading;
        }
    }
    metrics.leading = std::max(metrics.leading, leading);
    metrics.ascent = std::max(metrics.ascent, font_ascent_ratio(font) * size);
}

// Photoshop layout: every line on a baseline of its own reckoning.
std::vector<PlacedLine> place_photoshop_lines(QTextDocument* document, bool box_flow, QRectF& line_bounds)
{
    std::vector<PlacedLine> placed;
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    bool first_line = true;
    double pending_after = 0.0;
    double baseline = 0.0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextLayout* block_layout = block.layout();
        if (block_layout == nullptr) {
            continue;
        }
        QTextBlockFormat const block_format = block.blockFormat();
        double leading_factor = default_auto_leading_factor;
        if (block_format.hasProperty(TextAutoLeadingFactorProperty)) {
            double const factor = block_format.doubleProperty(TextAutoLeadingFactorProperty);
            if (std::isfinite(factor) && factor > 0.01 && factor < 10.0) {
                leading_factor = factor;
            }
        }
        QRectF const block_rect = layout->blockBoundingRect(block);
        int const line_count = block_layout->lineCount();
        for (int i = 0; i < line_count; ++i) {
            QTextLine const line = block_layout->lineAt(i);
            if (!line.isValid()) {
                continue;
            }
            int const range_start = block.position() + line.textStart();
            int const range_end = range_start + std::max(1, line.textLength());
            LineMetrics metrics;
            bool any = false;
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                QTextFragment const fragment = it.fragment();
                if (!fragment.isValid() || fragment.length() <= 0) {
                    continue;
                }
                int const fragment_end = fragment.position() + fragment.length();
                if (fragment.position() < range_end && fragment_end > range_start) {
                    grow_line_metrics(metrics, fragment.charFormat(), leading_factor);
                    any = true;
                }
            }
            if (!any) {
                grow_line_metrics(metrics, block.charFormat(), leading_factor);
            }
            if (first_line) {
                baseline = box_flow ? metrics.ascent + std::max(block_format.topMargin(), 0.0)
                                    : block_rect.top() + line.y() + line.ascent();
                first_line = false;
            } else {
                baseline += pending_after + std::max(metrics.leading, 0.01)
                    + (i == 0 ? std::max(block_format.topMargin(), 0.0) : 0.0);
            }
            pending_after = i == line_count - 1 ? std::max(block_format.bottomMargin(), 0.0) : 0.0;
            placed.push_back({line, QPointF(block_rect.x(), baseline - line.ascent() - line.y()), QRectF()});
            QRectF const line_rect(block_rect.x() + line.x(), baseline - line.ascent(), line.width(), line.height());
            line_bounds = line_bounds.isNull() ? line_rect : line_bounds.united(line_rect);
        }
    }
    return placed;
}

} // namespace

void move_text_lines_to_photoshop_places(QTextDocument* document, bool box_flow)
{
    if (document == nullptr || document->documentLayout() == nullptr) {
        return;
    }
    QRectF bounds;
    std::vector<PlacedLine> const placed = place_photoshop_lines(document, box_flow, bounds);
    std::size_t next = 0;
    for (QTextBlock block = document->begin(); block.isValid() && next < placed.size(); block = block.next()) {
        QTextLayout* block_layout = block.layout();
        if (block_layout == nullptr) {
            continue;
        }
        double const block_top = document->documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < block_layout->lineCount() && next < placed.size(); ++i) {
            QTextLine line = block_layout->lineAt(i);
            if (!line.isValid()) {
                continue;
            }
            // Drawn at its placed position, the line's top is there plus
            // its own y.
            double const drawn_top = placed[next].position.y() + line.y();
            line.setPosition(QPointF(line.x(), drawn_top - block_top));
            ++next;
        }
    }
}

namespace {

// Keeps the lines whose top lies inside the box and gives each a clip that
// holds its descenders; returns the box grown by those clips.
QRectF clip_lines_to_box(std::vector<PlacedLine>& lines, QRectF const& box, double pad)
{
    QRectF bounds = box;
    std::vector<PlacedLine> kept;
    kept.reserve(lines.size());
    for (PlacedLine& placed : lines) {
        double const top = placed.line.y() + placed.position.y();
        double const height = placed.line.height();
        if (!text_line_starts_in_box(top, height, box)) {
            continue;
        }
        placed.clip = QRectF(box.x() - 2.0, top - 2.0, box.width() + 4.0, std::max(pad + height + 2.0, 1.0));
        bounds = bounds.united(placed.clip);
        kept.push_back(placed);
    }
    lines = std::move(kept);
    return bounds;
}

// Every line at the toolkit's own position, for box text that must cover an
// extra rectangle.
// Restyles every fragment for which `restyle` changes its format (returning
// true). The new formats are gathered before any is applied: a cursor edit
// splits and joins fragments, which would upset a walk still under way.
template <typename Restyle>
void restyle_text_fragments(QTextDocument* document, bool replace_formats, Restyle restyle)
{
    struct Change {
        int position;
        int length;
        QTextCharFormat format;
    };
    std::vector<Change> changes;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment const fragment = it.fragment();
            if (!fragment.isValid() || fragment.length() <= 0) {
                continue;
            }
            QTextCharFormat format = fragment.charFormat();
            if (restyle(format)) {
                changes.push_back({fragment.position(), fragment.length(), format});
            }
        }
    }
    QTextCursor cursor(document);
    for (Change const& change : changes) {
        cursor.setPosition(change.position);
        cursor.setPosition(change.position + change.length, QTextCursor::KeepAnchor);
        if (replace_formats) {
            cursor.setCharFormat(change.format);
        } else {
            cursor.mergeCharFormat(change.format);
        }
    }
}

// The bottom of the last line that fits the box whole at the toolkit's own
// position; the box's top when not even the first line fits.
double bottom_of_whole_lines(QTextDocument* document, QRectF const& box)
{
    double bottom = box.top();
    for_each_text_line(document, [&](QTextLine const& line, QTextBlock const&, QRectF const& block_rect) {
        double const top = block_rect.top() + line.y();
        if (!text_line_fits_in_box(top, line.height(), box)) {
            return false;
        }
        bottom = std::max(bottom, top + line.height());
        return true;
    });
    return bottom;
}

std::vector<PlacedLine> natural_lines(QTextDocument* document)
{
    std::vector<PlacedLine> lines;
    for_each_text_line(document, [&](QTextLine const& line, QTextBlock const&, QRectF const& block_rect) {
        lines.push_back({line, block_rect.topLeft(), QRectF()});
        return true;
    });
    return lines;
}

} // namespace

void harden_text_alpha(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            row[x * 4 + 3] = row[x * 4 + 3] >= 128 ? 255 : 0;
        }
    }
}

bool text_line_starts_in_box(double top, double height, QRectF const& box)
{
    return std::isfinite(top) && std::isfinite(top + height) && top < box.bottom() - 0.01
        && top + height > box.top() - 0.01;
}

bool text_line_fits_in_box(double top, double height, QRectF const& box)
{
    return std::isfinite(top) && std::isfinite(top + height) && top >= box.top() - 0.01
        && top + height <= box.bottom() + 0.01;
}

void apply_text_metric_scale(QTextDocument* document, double scale)
{
    if (document == nullptr || !std::isfinite(scale) || scale <= 0.0 || std::abs(scale - 1.0) < 1e-4) {
        return;
    }
    QFont default_font = document->defaultFont();
    default_font.setStretch(stretched_font_stretch(default_font.stretch(), scale));
    document->setDefaultFont(default_font);
    restyle_text_fragments(document, false, [scale](QTextCharFormat& format) {
        QFont font = format.font();
        int const stretch = stretched_font_stretch(font.stretch(), scale);
        if (stretch == font.stretch()) {
            return false;
        }
        font.setStretch(stretch);
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        return true;
    });
}

TextLayoutDocument build_text_layout_document(TextLayerData const& data, QColor const& color, int layout_width,
    QString const& paragraph_runs, QString const& runs, double metric_scale, double size_scale, double box_scale)
{
    double const metric = std::clamp(std::isfinite(metric_scale) ? metric_scale : 1.0, 0.5, 1.5);
    double const sizes = sanitized_text_scale(size_scale);
    double const box = sanitized_text_scale(box_scale);

    TextLayoutDocument result;
    QFont font = make_text_run_font(data.font_family, held_text_pixel_size(std::round(sizes * data.size)), data.bold, data.italic,
        data.anti_alias);
    if (std::abs(metric - 1.0) >= 1e-4) {
        font.setStretch(stretched_font_stretch(font.stretch(), metric));
    }
    result.default_font = font;
    if (data.box_flow) {
        result.layout_width = std::max(held_text_pixel_size(std::round(box * data.box_width)), min_text_box_side);
    } else {
        result.layout_width = std::clamp(layout_width, 64, max_text_pixel_size);
    }

    result.document = std::make_unique<QTextDocument>();
    QTextDocument* document = result.document.get();
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(data.box_flow ? QTextOption::WordWrap : QTextOption::NoWrap);
    option.setUseDesignMetrics(true);
    document->setDocumentMargin(0);
    document->setDefaultFont(font);
    document->setDefaultTextOption(option);

    if (!runs.trimmed().isEmpty()) {
        document->setPlainText(data.text);
        apply_text_runs_to_document(document, runs, font, color, data.anti_alias, sizes);
        apply_text_metric_scale(document, metric);
    } else if (!data.html.trimmed().isEmpty()) {
        document->setHtml(data.html);
        document->setDocumentMargin(0);
        document->setDefaultTextOption(option);
        restyle_text_fragments(document, true, [](QTextCharFormat& format) {
            QFont font = format.font();
            QString const first = font.families().isEmpty() ? font.family() : font.families().constFirst();
            if (find_installed_font_family(first)) {
                return false;
            }
            auto const split = split_font_family_and_style(first);
            if (!split) {
                return false;
            }
            font.setFamilies({split->family});
            font.setStyleName(split->style);
            format.setFont(font, QTextCharFormat::FontPropertiesAll);
            return true;
        });
        apply_text_metric_scale(document, metric);
        scale_text_document(document, sizes);
    } else {
        document->setPlainText(data.text);
        QTextCursor cursor(document);
        cursor.select(QTextCursor::Document);
        QTextCharFormat format;
        format.setFont(font, QTextCharFormat::FontPropertiesAll);
        format.setProperty(TextFamilyProperty, text_font_family(font));
        format.setForeground(QBrush(color.isValid() ? color : QColor(Qt::black)));
        cursor.mergeCharFormat(format);
    }
    document->setTextWidth(data.box_flow ? result.layout_width : -1.0);
    if (!paragraph_runs.trimmed().isEmpty()) {
        apply_paragraph_runs_to_document(document, paragraph_runs, sizes);
    }
    apply_text_anti_alias_to_document(document, data.anti_alias);
    if (!data.box_flow) {
        document->setTextWidth(document->idealWidth());
    }
    return result;
}

RenderedTextImage render_text_layer_image(TextLayerData const& data, QColor const& color, int layout_width,
    QString const& paragraph_runs, QString const& runs, std::optional<QRectF> const& extra_rect, double metric_scale,
    double size_scale, QTransform const& transform)
{
    // Photoshop text under a vertical scale is laid out at its final size
    // and drawn through what remains of the transform.
    double h = 1.0;
    QTransform placement = transform;
    if (data.photoshop_layout && !transform.isIdentity()) {
        h = std::hypot(transform.m21(), transform.m22());
        if (std::isfinite(h) && h > 0.01 && std::abs(h - 1.0) > 1e-4) {
            placement = QTransform(transform.m11() / h, transform.m12() / h, 0.0, transform.m21() / h,
                transform.m22() / h, 0.0, transform.dx(), transform.dy(), 1.0);
        } else {
            h = 1.0;
        }
    }
    TextLayoutDocument const layout = build_text_layout_document(
        data, color, layout_width, paragraph_runs, runs, metric_scale, sanitized_text_scale(size_scale) * h, h);
    QTextDocument* document = layout.document.get();
    QSizeF const document_size = document->size();

    QRectF line_bounds;
    std::vector<PlacedLine> lines;
    if (data.photoshop_layout) {
        lines = place_photoshop_lines(document, data.box_flow, line_bounds);
    }

    // Once lines are placed only they are drawn, even when the box keeps none.
    bool draw_lines = !lines.empty();
    QRectF bounds;
    std::optional<QRectF> whole_lines_clip;
    if (data.box_flow) {
        double const width = layout.layout_width;
        double const height = std::max(std::round(h * data.box_height), double(min_text_box_side));
        QRectF box(0.0, 0.0, width, height);
        QFontMetricsF const metrics(layout.default_font);
        double const pad = std::max(std::ceil(std::max(metrics.descent(), metrics.leading())) + 2.0, 2.0);
        if (!lines.empty()) {
            if (extra_rect) {
                box = box.united(extra_rect->normalized());
            }
            bounds = clip_lines_to_box(lines, box, pad);
        } else if (extra_rect) {
            box = box.united(extra_rect->normalized()).normalized();
            bounds = box;
            if (usable_layout_rect(box)) {
                lines = natural_lines(document);
                draw_lines = true;
                bounds = clip_lines_to_box(lines, box, pad);
            }
        } else {
            bounds = box;
            // A line cut through its glyphs at the box's foot is not shown:
            // the text stops at the last line that fits whole.
            whole_lines_clip = box;
            whole_lines_clip->setBottom(bottom_of_whole_lines(document, box));
        }
    } else if (!lines.empty()) {
        double const top = std::min(std::floor(line_bounds.top()), 0.0);
        double const width = std::max(std::ceil(document_size.width()) + 2.0, 1.0);
        double const bottom = std::max(top + 1.0, std::ceil(line_bounds.bottom()) + 2.0);
        bounds = QRectF(0.0, top, width, bottom - top);
        for (PlacedLine& placed : lines) {
            placed.clip = bounds;
        }
    } else {
        bounds = QRectF(0.0, 0.0, std::max(std::ceil(document_size.width()) + 2.0, 1.0),
            std::max(std::ceil(document_size.height()) + 2.0, 1.0));
    }
    if (!usable_layout_rect(bounds)) {
        bounds = QRectF(0.0, 0.0, std::max(layout.layout_width, 1), std::max(data.box_height, min_text_box_side));
    }

    RenderedTextImage result;
    result.rect = bounds;
    QRectF const area = placement.isIdentity() ? bounds : placement.mapRect(bounds);
    if (!finite_layout_rect(area) || std::abs(area.x()) > 1e9 || std::abs(area.y()) > 1e9) {
        return result;
    }
    double const left = std::floor(area.x());
    double const top = std::floor(area.y());
    int const width = held_text_pixel_size(std::ceil(area.x() + area.width()) - left);
    int const height = held_text_pixel_size(std::ceil(area.y() + area.height()) - top);
    // Painted premultiplied, which the raster engine draws glyphs into
    // directly, and handed back straight.
    QImage image = take_text_paint_image(width, height);
    if (image.isNull()) {
        return result;
    }
    bool const smooth = data.anti_alias > 0;
    QPen const pen(color.isValid() ? color : QColor(Qt::black));
    QRectF const clip = whole_lines_clip.value_or(bounds);
    if (!draw_lines && clip.height() <= 0.0) {
        // Not even the first line fits: the box shows no text.
    } else if (!draw_lines && placement.isIdentity()) {
        paint_text_document(image, document, clip, QPointF(-left, -top), pen, smooth);
    } else {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, smooth);
        painter.setRenderHint(QPainter::TextAntialiasing, smooth);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        painter.setPen(pen);
        painter.translate(-left, -top);
        if (!placement.isIdentity()) {
            painter.setTransform(placement, true);
        }
        if (!draw_lines) {
            document->drawContents(&painter, clip);
        } else {
            for (PlacedLine const& placed : lines) {
                painter.save();
                painter.setClipRect(placed.clip, Qt::ReplaceClip);
                placed.line.draw(&painter, placed.position);
                painter.restore();
            }
        }
    }
    // In place: the image is ours alone, so no second buffer is faulted in.
    image.convertTo(QImage::Format_RGBA8888);
    if (data.anti_alias < 1) {
        harden_text_alpha(image);
    }
    result.image = std::move(image);
    result.rect = QRectF(left, top, width, height);
    return result;
}

RenderedTextPixels render_text_layer_pixels(TextLayerData const& data, QColor const& color, int layout_width,
    QString const& paragraph_runs, QString const& runs, std::optional<QRectF> const& extra_rect, double metric_scale,
    double size_scale, QTransform const& transform)
{
    RenderedTextImage rendered = render_text_layer_image(
        data, color, layout_width, paragraph_runs, runs, extra_rect, metric_scale, size_scale, transform);
    RenderedTextPixels result;
    result.rect = rendered.rect;
    if (!rendered.image.isNull()) {
        result.pixels = pixels_from_image_rgba(rendered.image);
        give_back_text_paint_image(std::move(rendered.image));
    }
    return result;
}

} // namespace velmor::ui
