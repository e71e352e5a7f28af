#include "render/print/print_page.h"

#include "render/screen/document_render.h"

#include <QLineF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <stdexcept>

namespace velmor::ui {

namespace {

// Two 18-point marks at each corner, on the extension of the image's edges
// and 5 points clear of it.
void paint_crop_marks(QPainter& painter, QRectF const& image)
{
    painter.save();
    painter.setPen(QPen(QBrush(QColor(20, 20, 20)), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    double const x = image.x();
    double const y = image.y();
    double const right = image.x() + image.width();
    double const bottom = image.y() + image.height();
    QLineF const marks[] = {
        {x - 23, y, x - 5, y},
        {x, y - 23, x, y - 5},
        {right + 5, y, right + 23, y},
        {right, y - 23, right, y - 5},
        {x - 23, bottom, x - 5, bottom},
        {x, bottom + 5, x, bottom + 23},
        {right + 5, bottom, right + 23, bottom},
        {right, bottom + 5, right, bottom + 23},
    };
    painter.drawLines(marks, 8);
    painter.restore();
}

} // namespace

QImage render_print_page_image(Document const& document, PrintPlacement const& placement)
{
    if (placement.source_rect.isEmpty()) {
        return {};
    }
    QImage image = qimage_from_document_rect(document, placement.source_rect, false);
    if (image.isNull()) {
        throw std::runtime_error("The image could not be rendered for printing: there is not enough memory.");
    }
    return image;
}

void paint_print_page(QPainter& painter, QPageLayout const& given_layout, PrintSettings const& settings,
    PrintPlacement const& placement, QImage const& image)
{
    QPageLayout const layout = print_layout_or_default(given_layout);
    QRectF const paper = layout.fullRect(QPageLayout::Point);
    painter.save();
    painter.fillRect(paper, Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A PDF would otherwise hold the picture as a JPEG, whose artefacts
    // blur pixel art and the edges of text on paper.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    QRectF const target(placement.x, placement.y, placement.width, placement.height);
    if (!image.isNull()) {
        painter.drawImage(target, image);
    }
    if (settings.crop_marks) {
        paint_crop_marks(painter, target);
    }
    painter.restore();
}

void paint_print_margin_guide(QPainter& painter, QPageLayout const& given_layout)
{
    QRectF const printable = print_layout_or_default(given_layout).paintRect(QPageLayout::Point);
    painter.save();
    painter.setPen(QPen(QBrush(QColor(205, 205, 205)), 0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(printable);
    painter.restore();
}

void render_print_page(
    QPainter& painter, Document const& document, PrintSettings const& settings, QPageLayout const& layout)
{
    PrintPlacement const placement = calculate_print_placement(document, settings, layout);
    paint_print_page(painter, layout, settings, placement, render_print_page_image(document, placement));
}

bool paint_print_page_on_device(
    QPagedPaintDevice& device, int resolution, Document const& document, PrintSettings const& settings)
{
    QPageLayout const layout = print_layout_or_default(device.pageLayout());
    PrintPlacement const placement = calculate_print_placement(document, settings, layout);
    QImage const image = render_print_page_image(document, placement);
    // The device's origin is the paper's corner only in full-page mode; the
    // margins stay in `layout`, where the placement read them, and the device
    // gets its own layout back afterwards for whoever reads it next.
    QPageLayout full_page = layout;
    full_page.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(full_page);
    bool finished = false;
    {
        QPainter painter;
        if (painter.begin(&device)) {
            double const pixels_per_point = std::max(resolution, 1) / 72.0;
            painter.scale(pixels_per_point, pixels_per_point);
            paint_print_page(painter, layout, settings, placement, image);
            finished = painter.end();
        }
    }
    device.setPageLayout(layout);
    return finished;
}

} // namespace velmor::ui
