#include "ui/dialogs/export/print_dialogs.h"

#include "tests/support/qt_test_application.h"

#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

TEST(PrintDialogs, PrintsTheDocumentOrItsSelectionToAPdf)
{
    test::test_application();
    QTemporaryDir folder;
    Document document(60, 40, PixelFormat::rgba8());
    document.add_pixel_layer("Layer 1", PixelBuffer(60, 40, PixelFormat::rgba8()));
    struct Case {
        char const* name;
        std::optional<QRect> selection;
        bool printed;
    };
    for (Case const& c : {Case{"whole.pdf", std::nullopt, true}, Case{"part.pdf", QRect(5, 5, 10, 10), true},
             Case{"outside.pdf", QRect(100, 100, 10, 10), false}}) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(c.name));
        printer.setPageLayout(default_print_page_layout());
        EXPECT_EQ(print_document_to(printer, document, c.selection), c.printed) << c.name;
        EXPECT_EQ(QFileInfo(folder.filePath(c.name)).size() > 0, c.printed) << c.name;
    }
    EXPECT_EQ(default_print_page_layout().pageSize().id(), QPageSize::A4);
}

} // namespace
