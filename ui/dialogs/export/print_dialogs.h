#pragma once

#include "core/model/document.h"

#include <QPageLayout>
#include <QRect>

#include <optional>

class QPrinter;
class QWidget;

// Page setup and printing of a document: the picture (or the selected part
// of it) centred on the page at its print resolution, shrunk to fit the
// printable area when it is larger.
namespace velmor::ui {

// A4 portrait with 10 mm margins.
QPageLayout default_print_page_layout();

// Runs the page setup dialog; an accepted layout replaces `layout`.
void run_page_setup_dialog(QWidget* parent, QPageLayout& layout);

// Runs the print dialog starting from `layout` and keeps the user's page
// changes in it; true when output was created, false when cancelled or when
// printing failed (a failure is reported in its own box,
// "printFailedMessageBox").
bool run_print_dialog(QWidget* parent, Document const& document, std::optional<QRect> selection, QPageLayout& layout);

// Paints the document (or the selection) onto the printer's page; false when
// the printer cannot be painted on.
bool print_document_to(QPrinter& printer, Document const& document, std::optional<QRect> selection);

} // namespace velmor::ui
