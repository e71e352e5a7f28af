/*
 * Sets up a QPrinter for a document, paints one page on it, runs the page setup dialog and
 * suggests a PDF path. The printer object itself carries the page layout through the dialog:
 * configure_print_device writes it in, exec_page_setup_dialog lets the user edit it there, and
 * callers read it back with pageLayout() once that returns true.
 */
#include "ui/dialogs/export/print_dialogs.h"

#include "render/print/print_page.h"
#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/file_dialog_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QWidget>
#include <QWindow>

namespace velmor::ui {

void configure_print_device(QPrinter& printer, QPageLayout const& layout, QString const& title)
{
    printer.setDocName(title.isEmpty() ? QStringLiteral("Velmor Document") : title);
    printer.setCreator(QStringLiteral("Velmor"));
    printer.setColorMode(QPrinter::Color);
    printer.setPageLayout(print_layout_or_default(layout));
}

bool paint_print_page_to_device(QPrinter& printer, Document const& document, PrintSettings const& settings)
{
    return paint_print_page_on_device(printer, printer.resolution(), document, settings);
}

void run_page_setup_dialog(QWidget* parent, QPageLayout* layout)
{
    // Nothing is printed on this printer; it only carries the layout into the dialog and back.
    QPrinter printer(QPrinter::HighResolution);
    configure_print_device(printer, layout != nullptr ? *layout : default_print_page_layout(),
        QStringLiteral("Velmor Print"));
    // With a null layout the dialog still runs, but its result is dropped.
    if (exec_page_setup_dialog(printer, parent, QStringLiteral("pageSetupDialog")) && layout != nullptr) {
        *layout = printer.pageLayout();
    }
}

bool exec_page_setup_dialog(QPrinter& printer, QWidget* opener, QString const& object_name)
{
    QPageSetupDialog dialog(&printer, nullptr);
    dialog.setObjectName(object_name);
    dialog.setWindowModality(Qt::ApplicationModal);
    QWidget* const over = opener != nullptr ? opener->window() : nullptr;
    if (over != nullptr && over->windowHandle() != nullptr) {
        // winId() forces the native window into existence; before that windowHandle() would be
        // null and could not be dereferenced.
        dialog.winId();
        dialog.windowHandle()->setTransientParent(over->windowHandle());
    }
    // Taken before the dialog runs, because an accepted page is written straight into the printer.
    QPageLayout const before = printer.pageLayout();
    if (exec_dialog(dialog) != QDialog::Accepted) {
        return false;
    }
    if (!margins_fit_paper(printer.pageLayout())) {
        // Margins that meet leave no printable area: the picture would be
        // placed off the paper. The page stays as it was.
        printer.setPageLayout(before);
        show_warning_message(over, QCoreApplication::translate("velmor::ui::PrintDialog", "Page Setup"),
            QCoreApplication::translate("velmor::ui::PrintDialog",
                "The margins are larger than the paper and leave no room to print on. The page setup was not "
                "changed."),
            QMessageBox::Ok, QMessageBox::Ok, QStringLiteral("pageMarginsRefusedMessageBox"));
        // Reported like a cancel, so run_page_setup_dialog leaves the caller's layout alone.
        return false;
    }
    return true;
}

QString print_pdf_initial_path()
{
    return QDir(default_file_dialog_directory()).filePath(QStringLiteral("Velmor Print.pdf"));
}

} // namespace velmor::ui
