#include "ui/text/font_preview_pane.h"

#include "ui/text/font_picker_combo.h"
#include "ui/text/font_picker_samples.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace velmor::ui {

namespace {

using WS = QFontDatabase::WritingSystem;

constexpr int max_non_latin_lines = 3;

// A Latin family names these in one line instead of showing each: their
// samples look much like the Latin line.
bool listed_beside_latin(WS system)
{
    switch (system) {
    case QFontDatabase::Greek:
    case QFontDatabase::Cyrillic:
    case QFontDatabase::Armenian:
    case QFontDatabase::Georgian:
    case QFontDatabase::Vietnamese:
    case QFontDatabase::Ogham:
    case QFontDatabase::Runic:
        return true;
    default:
        return false;
    }
}

// A face that draws less than half of a sample does not show that script.
bool covers_half(QString const& filtered, QString const& sample)
{
    return 2 * non_space_character_count(filtered) >= non_space_character_count(sample);
}

double point_size_of(QFont const& font)
{
    double const size = font.pointSizeF();
    return size > 0 ? size : QFontInfo(font).pointSizeF();
}

} // namespace

FontPreviewPane::FontPreviewPane(FontPickerCombo& combo, QWidget* parent)
    : QWidget(parent)
    , combo_(combo)
{
}

void FontPreviewPane::set_family(QString const& family)
{
    if (family == family_) {
        return;
    }
    family_ = family;
    rebuild_lines();
    update();
}

void FontPreviewPane::rebuild_lines()
{
    lines_.clear();
    also_supports_.clear();
    if (family_.isEmpty()) {
        return;
    }
    FamilyRenderInfo const& info = combo_.family_render_info(family_);
    double const size = point_size_of(combo_.font());
    if (info.latin) {
        QFont title(family_);
        title.setPointSizeF(size * 1.9);
        lines_.append({title, family_, {}});
    }
    QFont line_font = info.sample_font;
    line_font.setPointSizeF(size * 1.4);
    QStringList also;
    int non_latin_lines = 0;
    for (WS system : info.writing_systems) {
        QString const name = QFontDatabase::writingSystemName(system);
        if (system == QFontDatabase::Latin) {
            QString const sample = latin_font_sample();
            QString const filtered = drawable_sample_characters(sample, line_font);
            if (covers_half(filtered, sample)) {
                lines_.append({line_font, filtered, name});
            }
            continue;
        }
        if ((info.latin && listed_beside_latin(system)) || non_latin_lines >= max_non_latin_lines) {
            also.append(name);
            continue;
        }
        QString text;
        if (system == QFontDatabase::Symbol) {
            text = symbol_font_sample(line_font);
        } else {
            QString const sample = writing_system_sample(system);
            QString const filtered = drawable_sample_characters(sample, line_font);
            if (!covers_half(filtered, sample)) {
                continue;
            }
            text = filtered;
        }
        if (non_space_character_count(text) > 0) {
            lines_.append({line_font, text, name});
            ++non_latin_lines;
        }
    }
    if (!also.isEmpty()) {
        also_supports_ = FontPickerCombo::tr("Also supports: %1").arg(also.join(QStringLiteral(", ")));
    }
    if (lines_.isEmpty()) {
        lines_.append({font(), family_, {}});
    }
}

QStringList FontPreviewPane::line_texts() const
{
    QStringList texts;
    for (PreviewLine const& line : lines_) {
        texts.append(line.text);
    }
    return texts;
}

void FontPreviewPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    int const w = width();
    int const h = height();
    painter.fillRect(rect(), QColor(0x25, 0x25, 0x25));
    painter.setPen(QColor(0x17, 0x17, 0x17));
    painter.drawLine(0, 0, w - 1, 0);

    QFont small = font();
    small.setPointSizeF(std::max(0.85 * point_size_of(font()), 7.0));
    QFontMetrics const small_metrics(small);
    int const fh = small_metrics.height();
    QColor const label_colour(0x9a, 0x9a, 0x9a);
    int limit = h - 4;
    if (!also_supports_.isEmpty()) {
        painter.setFont(small);
        painter.setPen(label_colour);
        QRect const box(10, h - fh - 5, w - 20, fh);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
            small_metrics.elidedText(also_supports_, Qt::ElideRight, box.width()));
        limit = h - fh - 8;
    }
    int y = 8;
    for (PreviewLine const& line : lines_) {
        QFontMetrics const metrics(line.font);
        int const lh = std::max(fh, metrics.height());
        if (y + lh > limit) {
            break;
        }
        int text_width = w - 20;
        if (!line.label.isEmpty()) {
            painter.setFont(small);
            painter.setPen(label_colour);
            painter.drawText(QRect(10, y, w - 20, lh), Qt::AlignRight | Qt::AlignVCenter, line.label);
            text_width = w - small_metrics.horizontalAdvance(line.label) - 36;
        }
        painter.setFont(line.font);
        painter.setPen(QColor(0xe6, 0xe6, 0xe6));
        painter.drawText(QRect(10, y, std::max(text_width, 0), lh), Qt::AlignLeft | Qt::AlignVCenter,
            metrics.elidedText(line.text, Qt::ElideRight, std::max(text_width, 0)));
        y += lh + 5;
    }
}

} // namespace velmor::ui
