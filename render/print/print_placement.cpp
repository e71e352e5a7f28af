/*
 * Turns a range of document pixels into a rectangle on the page, and tells how that rectangle and
 * the margins sit on the paper. The placement chooses the source pixels, converts them to points
 * at the print resolution, scales the size and only then positions it, because centring needs the
 * final size. An invalid layout is replaced by the default in the placement and in the paper test
 * alike, so both measure against the same page.
 */
#include "render/print/print_placement.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Negative dimensions become zero, which makes the rect empty rather than inverted.
QRect whole_document_rect(Document const& document)
{
    return QRect(0, 0, std::max(0, document.width()), std::max(0, document.height()));
}

} // namespace

QPageLayout default_print_page_layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0.5, 0.5, 0.5, 0.5),
        QPageLayout::Inch, QMarginsF(0, 0, 0, 0));
}

QPageLayout print_layout_or_default(QPageLayout const& layout)
{
    return layout.isValid() ? layout : default_print_page_layout();
}

PrintSettings default_print_settings(Document const& document, std::optional<QRect> selection)
{
    PrintSettings settings;
    if (selection) {
        // Normalizing first lets a selection with negative width or height be clipped like any
        // other; one wholly outside the document leaves an empty region.
        settings.region = selection->normalized().intersected(whole_document_rect(document));
    }
    return settings;
}

double usable_print_resolution(double pixels_per_inch)
{
    // Infinity would pass the test for a positive number and shrink the print to nothing, so
    // finiteness is checked as well.
    return std::isfinite(pixels_per_inch) && pixels_per_inch > 0 ? pixels_per_inch : 300.0;
}

PrintPlacement calculate_print_placement(
    Document const& document, PrintSettings const& settings, QPageLayout const& given_layout)
{
    QPageLayout const layout = print_layout_or_default(given_layout);
    PrintPlacement placement;
    QRect const whole = whole_document_rect(document);
    placement.source_rect = whole;
    if (settings.use_region && settings.region.isValid()) {
        QRect const overlap = settings.region.normalized().intersected(whole);
        if (!overlap.isEmpty()) {
            placement.source_rect = overlap;
        }
    }
    double const ppi_x = usable_print_resolution(document.print_settings().horizontal_resolution);
    double const ppi_y = usable_print_resolution(document.print_settings().vertical_resolution);
    // 600 pixels at 300 per inch are 2 inches, or 144 points. Each axis uses its own resolution,
    // so pixels that are not square keep their printed shape.
    double width = placement.source_rect.width() / ppi_x * 72.0;
    double height = placement.source_rect.height() / ppi_y * 72.0;
    QRectF const printable = layout.paintRect(QPageLayout::Point);

    double scale = 100;
    if (settings.scale_mode == PrintScaleMode::percent) {
        // Finiteness is tested before the clamp because NaN would pass through it unchanged. 250
        // gives a factor of 2.5, and 5000 is held at 1000.
        scale = std::clamp(std::isfinite(settings.scale_percent) ? settings.scale_percent : 100.0, 1.0, 1000.0);
        width *= scale / 100;
        height *= scale / 100;
    } else if (settings.scale_mode == PrintScaleMode::fit_to_media && width > 0 && height > 0
        && printable.width() > 0 && printable.height() > 0) {
        // Enlarges as well as reduces: the image fills the tighter direction.
        double const factor = std::min(printable.height() / height, printable.width() / width);
        // An image of 144 by 288 points in a printable area of 540 by 720 has factors 3.75 and
        // 2.5; the smaller wins, giving 360 by 720 at 250 percent.
        width *= factor;
        height *= factor;
        scale = 100 * factor;
    }
    placement.width = width;
    placement.height = height;
    placement.scale_percent = scale;
    // An image larger than the printable area hangs over equally on both sides: 600 points centred
    // in 500 that start at 36 begin at -14.
    if (settings.center) {
        placement.x = printable.left() + (printable.width() - width) / 2;
        placement.y = printable.top() + (printable.height() - height) / 2;
    } else {
        placement.x = printable.left() + settings.offset_x_inches * 72.0;
        placement.y = printable.top() + settings.offset_y_inches * 72.0;
    }
    placement.width_inches = width / 72.0;
    placement.height_inches = height / 72.0;
    return placement;
}

PaperOverlap placement_on_paper(PrintPlacement const& placement, QPageLayout const& given_layout)
{
    QRectF const paper = print_layout_or_default(given_layout).fullRect(QPageLayout::Point);
    QRectF const picture(placement.x, placement.y, placement.width, placement.height);
    // A hundredth of a point is far below a printer dot: rounding in the
    // placement never counts as a picture off the paper.
    constexpr double slack = 0.01;
    // Here the slack shrinks the paper, so a picture that merely touches an edge counts as off it.
    if (picture.width() <= 0 || picture.height() <= 0 || picture.right() <= paper.left() + slack
        || picture.left() >= paper.right() - slack || picture.bottom() <= paper.top() + slack
        || picture.top() >= paper.bottom() - slack) {
        return PaperOverlap::none;
    }
    // Here the slack widens the paper, so a left edge at -0.005 still counts as inside.
    bool const inside = picture.left() >= paper.left() - slack && picture.top() >= paper.top() - slack
        && picture.right() <= paper.right() + slack && picture.bottom() <= paper.bottom() + slack;
    return inside ? PaperOverlap::whole : PaperOverlap::partly;
}

bool margins_fit_paper(QPageLayout const& layout)
{
    if (!layout.isValid()) {
        return true; // the default layout takes its place
    }
    // Paper and margins are both read in points, whatever unit the layout uses, so that they can
    // be compared.
    QRectF const paper = layout.fullRect(QPageLayout::Point);
    QMarginsF const margins = layout.margins(QPageLayout::Point);
    return margins.left() >= 0 && margins.right() >= 0 && margins.top() >= 0 && margins.bottom() >= 0
        && margins.left() + margins.right() < paper.width() && margins.top() + margins.bottom() < paper.height();
}

} // namespace velmor::ui
