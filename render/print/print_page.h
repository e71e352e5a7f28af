#pragma once

#include "render/print/print_placement.h"

#include <QImage>
#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;

// Painting one printed page: white paper, the placed image and optional crop
// marks. The same painting serves the screen preview, the printer and the PDF
// file; only the preview adds the faint outline of the printable area, which
// is a guide on screen and never ink on paper.
namespace velmor::ui {

// The placement's source pixels rendered over white. Throws
// std::runtime_error with a full sentence when a non-empty source cannot be
// rendered (memory ran out), so a page is never handed out blank as if it
// were printed; an empty source gives a null image.
QImage render_print_page_image(Document const& document, PrintPlacement const& placement);

// Paints the page around an image already rendered for `placement` (a null
// image leaves the paper white). The painter works in points of the full page.
void paint_print_page(QPainter& painter, QPageLayout const& layout, PrintSettings const& settings,
    PrintPlacement const& placement, QImage const& image);

// The preview's dashed outline of the layout's printable area, in points of
// the full page like the page itself.
void paint_print_margin_guide(QPainter& painter, QPageLayout const& layout);

// Places, renders and paints the page; throws like render_print_page_image.
void render_print_page(
    QPainter& painter, Document const& document, PrintSettings const& settings, QPageLayout const& layout);

// Paints the page on a printer or PDF device whose page layout is already
// set, at `resolution` device pixels per inch. The image is rendered before
// the device is opened, so a render that fails (it throws, as above) starts
// no output. False when the device cannot be painted on or does not finish
// the page.
bool paint_print_page_on_device(
    QPagedPaintDevice& device, int resolution, Document const& document, PrintSettings const& settings);

} // namespace velmor::ui
