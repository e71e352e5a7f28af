/*
 * Draws a scaled page preview from a document, print settings and a layout that it only borrows.
 * Each paint reads all three afresh, computes the placement, fetches the page image through a
 * one-entry cache and paints in page points under a scaled painter. The pane is not told when the
 * borrowed objects change, so whoever edits them has to trigger a repaint.
 */
#include "ui/dialogs/export/print_preview_pane.h"

#include "core/model/document_change_probe.h"
#include "render/print/print_page.h"

#include <QPainter>

#include <algorithm>
#include <exception>

namespace velmor::ui {

PrintPreviewPane::PrintPreviewPane(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("printPreviewPane"));
    setMinimumSize(260, 320);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

PrintPreviewPane::~PrintPreviewPane() = default;

void PrintPreviewPane::set_sources(Document const* document, PrintSettings const* settings, QPageLayout const* layout)
{
    document_ = document;
    settings_ = settings;
    layout_ = layout;
    // Forces a render at the next paint, whatever the stored probe and source rectangle say.
    has_image_ = false;
    image_ = QImage();
    update();
}

QImage const& PrintPreviewPane::page_image(PrintPlacement const& placement)
{
    std::uint64_t const probe = document_change_probe(document_);
    if (!has_image_ || probe != image_probe_ || placement.source_rect != image_source_) {
        image_probe_ = probe;
        image_source_ = placement.source_rect;
        // Set before the render, so a failure is cached as a null image too and is not retried at
        // each repaint, only when the probe or source rectangle changes.
        has_image_ = true;
        try {
            image_ = render_print_page_image(*document_, placement);
        } catch (std::exception const&) {
            // A preview shows the paper without the image; printing the page
            // reports the failure.
            image_ = QImage();
        }
    }
    return image_;
}

void PrintPreviewPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(36, 36, 36));
    if (document_ == nullptr || settings_ == nullptr || layout_ == nullptr) {
        return;
    }
    QPageLayout const layout = print_layout_or_default(*layout_);
    QSizeF const page = layout.fullRect(QPageLayout::Point).size();
    double const available_width = width() - 32.0;
    double const available_height = height() - 32.0;
    // Also keeps the divisions below away from zero.
    if (page.width() <= 0 || page.height() <= 0 || available_width <= 0 || available_height <= 0) {
        return;
    }
    // The tighter side decides. A 600x800 point page in a 432x432 pane has 400x400 available:
    // min(0.667, 0.5) gives 0.5, so it shows as 300x400 with its corner at (66, 16).
    double const factor = std::min(available_width / page.width(), available_height / page.height());
    QSizeF const shown(page.width() * factor, page.height() * factor);
    QPointF const corner(16 + (available_width - shown.width()) / 2, 16 + (available_height - shown.height()) / 2);

    PrintPlacement const placement = calculate_print_placement(*document_, *settings_, layout);
    painter.save();
    // Translate comes before scale because the corner is in pane pixels; the other way round it
    // would be scaled as well.
    painter.translate(corner);
    painter.scale(factor, factor);
    // Only the paper prints: what the placement puts beyond it is not shown.
    painter.setClipRect(QRectF(QPointF(0, 0), page));
    paint_print_page(painter, layout, *settings_, placement, page_image(placement));
    paint_print_margin_guide(painter, layout);
    painter.restore();

    // Drawn after restore(), in pane pixels, so the outline stays one pixel wide at any scale; the
    // half-pixel inset centres it on the paper's edge pixels.
    painter.setPen(QPen(QColor(18, 18, 18), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(corner + QPointF(0.5, 0.5), shown - QSizeF(1, 1)));
}

} // namespace velmor::ui
