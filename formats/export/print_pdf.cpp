/*
 * Paints the print page into a PDF held in memory, then hands the finished bytes to the atomic
 * file writer. A page that cannot be painted returns before the path is touched.
 */
#include "formats/export/print_pdf.h"

#include "formats/shared/file_io.h"
#include "render/print/print_page.h"

#include <QBuffer>
#include <QPdfWriter>

namespace velmor::ui {

namespace {

// The resolution the toolkit's high-resolution printers give a PDF.
constexpr int print_pdf_resolution = 1200;

} // namespace

bool write_print_pdf(
    QString const& path, Document const& document, PrintSettings const& settings, QPageLayout const& layout)
{
    if (path.isEmpty()) {
        return false;
    }
    QByteArray bytes;
    {
        // Declared before the writer so that it outlives it: the writer's destructor finishes the
        // PDF, so `bytes` is complete only once this block closes.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(print_pdf_resolution);
        writer.setTitle(QStringLiteral("Velmor Print"));
        writer.setCreator(QStringLiteral("Velmor"));
        writer.setPageLayout(print_layout_or_default(layout));
        if (!paint_print_page_on_device(writer, writer.resolution(), document, settings)) {
            return false;
        }
    }
    formats::write_file_atomically(path, bytes, "Could not open PDF file for writing", "Could not write PDF");
    return true;
}

} // namespace velmor::ui
