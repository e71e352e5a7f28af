#include "ui/dialogs/export/print_dialogs.h"

#include "render/screen/document_render.h"
#include "ui/shell/dialogs/message_boxes.h"

#include <QCoreApplication>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace velmor::ui {

QPageLayout default_print_page_layout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
        QPageLayout::Millimeter);
}

void run_page_setup_dialog(QWidget* parent, QPageLayout& layout)
{
    QPrinter printer;
    printer.setPageLayout(layout);
    QPageSetupDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("pageSetupDialog"));
    if (dialog.exec() == QDialog::Accepted) {
        layout = printer.pageLayout();
    }
}

bool print_document_to(QPrinter& printer, Document const& document, std::optional<QRect> selection)
{
    QRect const whole(0, 0, document.width(), document.height());
    QRect const area = selection && !selection->isEmpty() ? selection->intersected(whole) : whole;
    if (area.isEmpty()) {
        return false;
    }
    QImage const picture = qimage_from_document_rect(document, area, false);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    QRectF const page = printer.pageLayout().paintRectPixels(printer.resolution());
    double const ppi_x = document.print_settings().horizontal_resolution > 0 ? document.print_settings().horizontal_resolution : 300.0;
    double const ppi_y = document.print_settings().vertical_resolution > 0 ? document.print_settings().vertical_resolution : 300.0;
    QSizeF size(area.width() * printer.resolution() / ppi_x, area.height() * printer.resolution() / ppi_y);
    if (size.width() > page.width() || size.height() > page.height()) {
        size.scale(page.width(), page.height(), Qt::KeepAspectRatio);
    }
    QRectF const target(QPointF((page.width() - size.width()) / 2, (page.height() - size.height()) / 2), size);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    return painter.end();
}

bool run_print_dialog(QWidget* parent, Document const& document, std::optional<QRect> selection, QPageLayout& layout)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(layout);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printDialog"));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    layout = printer.pageLayout();
    if (!print_document_to(printer, document, selection)) {
        show_critical_message(parent, QCoreApplication::translate("velmor::ui::PrintDialogs", "Print failed"),
            QCoreApplication::translate("velmor::ui::PrintDialogs", "The printer could not be started."),
            QStringLiteral("printFailedMessageBox"));
        return false;
    }
    return true;
}

} // namespace velmor::ui
