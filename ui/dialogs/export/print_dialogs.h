#pragma once

#include "render/print/print_placement.h"

#include <QPageLayout>
#include <QRect>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

// Page setup and printing of a document: one page on a printer or in a PDF
// file, placed by the print settings (render/print/print_placement.h).
namespace velmor::ui {

// Names the print job `title` ("Velmor Document" when empty), created by
// "Velmor", in colour, on `layout` (or the default when it is invalid).
void configure_print_device(QPrinter& printer, QPageLayout const& layout, QString const& title);

// Paints the page on the printer at its resolution. False when the printer
// cannot be painted on or does not finish the page; throws
// std::runtime_error when the image cannot be rendered, before any output.
bool paint_print_page_to_device(QPrinter& printer, Document const& document, PrintSettings const& settings);

// The toolkit's page setup dialog ("pageSetupDialog") on `*layout` (the
// default when null); an accepted layout replaces `*layout`.
void run_page_setup_dialog(QWidget* parent, QPageLayout* layout);

// Runs the toolkit's page setup dialog named `object_name` on the printer,
// over `opener`'s window; true when accepted. The dialog is laid out for the
// platform style, and under the window's style sheet its spin boxes lose
// their arrows and its combo boxes cut their texts: it runs as a window of its
// own, outside the sheet's reach, transient for the opener's window and
// modal to the application.
bool exec_page_setup_dialog(QPrinter& printer, QWidget* opener, QString const& object_name);

// The "Print" dialog ("velmorPrintDialog"): a live page preview beside the
// position, size and printer choices; prints one page or saves it as a PDF.
// True when a page was printed or written (`*layout`, when given, then
// receives the layout used); false when cancelled. Failures are shown in a
// box and leave the dialog open.
bool run_print_dialog(QWidget* parent, Document const& document, std::optional<QRect> selection, QPageLayout* layout);

// Where "Save PDF..." starts: "Velmor Print.pdf" in the documents folder, or
// the home folder when the system names none.
QString print_pdf_initial_path();

} // namespace velmor::ui
