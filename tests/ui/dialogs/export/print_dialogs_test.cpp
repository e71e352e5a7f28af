#include "ui/dialogs/export/print_dialogs.h"

#include "ui/dialogs/export/print_preview_pane.h"

#include "tests/formats/support/format_test_support.h"
#include "tests/support/picture_measures.h"
#include "tests/support/qt_test_application.h"
#include "tests/support/user_input.h"
#include "tests/ui/libraries/support/modal_answers.h"
#include "ui/main_window/frame/window_style_sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using namespace velmor;
using namespace velmor::ui;

Document print_dialog_document(int width, int height, double ppi_x, double ppi_y)
{
    Document document(width, height, PixelFormat::rgba8());
    document.print_settings().horizontal_resolution = ppi_x;
    document.print_settings().vertical_resolution = ppi_y;
    document.add_pixel_layer("Layer 1", PixelBuffer(width, height, PixelFormat::rgba8()));
    return document;
}

// Runs the print dialog and hands it, once shown, to `steps`; a dialog the
// steps leave open is cancelled.
bool drive_print_dialog(Document const& document, std::optional<QRect> selection, QPageLayout* layout,
    std::function<void(QDialog&)> const& steps, QWidget* parent = nullptr)
{
    QTimer::singleShot(0, [steps] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != QLatin1String("velmorPrintDialog")) {
            ADD_FAILURE() << "the print dialog did not open";
            if (dialog != nullptr) {
                dialog->reject();
            }
            return;
        }
        steps(*dialog);
        if (dialog->isVisible()) {
            dialog->reject();
        }
    });
    return run_print_dialog(parent, document, selection, layout);
}

template <typename Widget>
Widget* print_child(QDialog& dialog, char const* name)
{
    auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QString print_label(QDialog& dialog, char const* name)
{
    QLabel* label = print_child<QLabel>(dialog, name);
    return label != nullptr ? label->text() : QString();
}

class PrintDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::test_application();
        test::clear_test_settings();
    }
};

TEST_F(PrintDialogs, APrinterInPdfModeGetsThePageAndItsNames)
{
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath("printer.pdf"));
    configure_print_device(printer, QPageLayout(), QString());
    EXPECT_EQ(printer.docName(), QStringLiteral("Velmor Document"));
    EXPECT_EQ(printer.creator(), QStringLiteral("Velmor"));
    EXPECT_EQ(printer.colorMode(), QPrinter::Color);
    EXPECT_TRUE(printer.pageLayout().isEquivalentTo(default_print_page_layout()));
    ASSERT_TRUE(paint_print_page_to_device(printer, print_dialog_document(30, 20, 72, 72), PrintSettings{}));
    EXPECT_GT(QFileInfo(folder.filePath("printer.pdf")).size(), 0);
    // The printer keeps the layout it was given, margins and all.
    EXPECT_EQ(printer.pageLayout().mode(), QPageLayout::StandardMode);
    EXPECT_NEAR(printer.pageLayout().paintRect(QPageLayout::Point).left(), 36, 1e-9);
}

TEST_F(PrintDialogs, WithoutPrintersOnlySavingAPdfIsOffered)
{
    if (!QPrinterInfo::availablePrinters().isEmpty()) {
        GTEST_SKIP() << "this machine has printers installed";
    }
    drive_print_dialog(print_dialog_document(30, 20, 72, 72), std::nullopt, nullptr, [](QDialog& dialog) {
        QComboBox* printers = print_child<QComboBox>(dialog, "printPrinterCombo");
        ASSERT_NE(printers, nullptr);
        EXPECT_EQ(printers->count(), 1);
        EXPECT_EQ(printers->currentText(), QStringLiteral("No printers installed"));
        EXPECT_FALSE(printers->isEnabled());
        QPushButton* print = print_child<QPushButton>(dialog, "printDialogPrintButton");
        EXPECT_FALSE(print->isEnabled());
        EXPECT_EQ(print->toolTip(),
            QStringLiteral("No printer is installed. Save PDF... writes the page as a PDF file."))
            << "the disabled button says why";
        test::click_in_window(print);
        EXPECT_TRUE(dialog.isVisible()) << "a click on it neither prints nor closes";
        EXPECT_TRUE(print_child<QPushButton>(dialog, "printDialogPdfButton")->isEnabled());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print"));
    });
}

TEST_F(PrintDialogs, StartsAtActualSizeWhenTheDocumentFitsAndFittedOtherwise)
{
    struct Case {
        char const* name;
        int width;
        bool fitted;
    };
    for (Case const c : {Case{"fits", 1500, false}, Case{"too wide", 3000, true}}) {
        drive_print_dialog(print_dialog_document(c.width, 2400, 300, 300), std::nullopt, nullptr, [&](QDialog& dialog) {
            QCheckBox* fit = print_child<QCheckBox>(dialog, "printScaleToFitCheck");
            QDoubleSpinBox* percent = print_child<QDoubleSpinBox>(dialog, "printScalePercentSpin");
            ASSERT_NE(fit, nullptr);
            EXPECT_EQ(fit->isChecked(), c.fitted) << c.name;
            EXPECT_EQ(percent->isEnabled(), !c.fitted) << c.name;
            if (c.fitted) {
                // 523 of 720 points wide.
                EXPECT_NEAR(percent->value(), 72.6, 0.05) << c.name;
                fit->setChecked(false);
                EXPECT_DOUBLE_EQ(percent->value(), 100) << "unchecking fit starts again at 100 %";
                EXPECT_TRUE(percent->isEnabled());
            } else {
                EXPECT_DOUBLE_EQ(percent->value(), 100) << c.name;
            }
        });
    }
}

TEST_F(PrintDialogs, ShowsTheEffectiveResolutionAndSizesInTheChosenUnit)
{
    drive_print_dialog(print_dialog_document(3000, 2400, 300, 300), std::nullopt, nullptr, [](QDialog& dialog) {
        print_child<QCheckBox>(dialog, "printScaleToFitCheck")->setChecked(false);
        QDoubleSpinBox* percent = print_child<QDoubleSpinBox>(dialog, "printScalePercentSpin");
        percent->setValue(50);
        EXPECT_EQ(print_label(dialog, "printResolutionValueLabel"), QStringLiteral("600 PPI"));
        EXPECT_EQ(print_label(dialog, "printScaleSizeLabel"), QStringLiteral("5.00 x 4.00 in"));
        percent->setValue(100);
        QComboBox* units = print_child<QComboBox>(dialog, "printUnitsCombo");
        units->setCurrentIndex(units->findData(QStringLiteral("mm")));
        EXPECT_EQ(print_label(dialog, "printScaleSizeLabel"), QStringLiteral("254.00 x 203.20 mm"));
        EXPECT_EQ(print_label(dialog, "printImageSizeLabel"), QStringLiteral("254.00 x 203.20 mm"));
        units->setCurrentIndex(units->findData(QStringLiteral("cm")));
        EXPECT_EQ(print_label(dialog, "printImageSizeLabel"), QStringLiteral("25.40 x 20.32 cm"));
        // The offsets work only off centre.
        QCheckBox* center = print_child<QCheckBox>(dialog, "printCenterCheck");
        EXPECT_FALSE(print_child<QDoubleSpinBox>(dialog, "printOffsetXSpin")->isEnabled());
        center->setChecked(false);
        EXPECT_TRUE(print_child<QDoubleSpinBox>(dialog, "printOffsetYSpin")->isEnabled());
    });
    drive_print_dialog(print_dialog_document(72, 300, 72, 300), std::nullopt, nullptr, [](QDialog& dialog) {
        EXPECT_EQ(print_label(dialog, "printResolutionValueLabel"), QStringLiteral("72 x 300 PPI"));
    });
}

TEST_F(PrintDialogs, OffersTheSelectionOnlyWhenThereIsOne)
{
    Document const document = print_dialog_document(200, 100, 72, 72);
    struct Case {
        char const* name;
        std::optional<QRect> selection;
        int areas;
    };
    for (Case const& c : {Case{"none", std::nullopt, 1}, Case{"empty", QRect(), 1}, Case{"real", QRect(10, 10, 50, 20), 2}}) {
        drive_print_dialog(document, c.selection, nullptr, [&](QDialog& dialog) {
            QComboBox* area = print_child<QComboBox>(dialog, "printAreaCombo");
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->count(), c.areas) << c.name;
            EXPECT_EQ(area->currentData().toInt(), 0) << c.name;
            if (c.areas == 2) {
                area->setCurrentIndex(1);
                EXPECT_EQ(print_label(dialog, "printImageSizeLabel"), QStringLiteral("0.69 x 0.28 in"));
            }
        });
    }
}

TEST_F(PrintDialogs, SavePdfAddsTheSuffixAndHandsTheLayoutBack)
{
    QTemporaryDir folder;
    QPageLayout layout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    test::ModalAnswers answers;
    answers.choose_file(folder.filePath("print"));
    bool const printed = drive_print_dialog(print_dialog_document(30, 20, 72, 72), std::nullopt, &layout, [](QDialog& dialog) {
        print_child<QPushButton>(dialog, "printDialogPdfButton")->click();
    });
    EXPECT_TRUE(printed);
    EXPECT_EQ(answers.names, std::vector<QString>{QStringLiteral("savePrintPdfFileDialog")});
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("print.pdf")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("print")));
    EXPECT_EQ(layout.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(layout.orientation(), QPageLayout::Landscape);

    answers.choose_file(folder.filePath("SECOND.PDF"));
    EXPECT_TRUE(drive_print_dialog(print_dialog_document(30, 20, 72, 72), std::nullopt, &layout, [](QDialog& dialog) {
        print_child<QPushButton>(dialog, "printDialogPdfButton")->click();
    }));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("SECOND.PDF")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("SECOND.PDF.pdf")));
}

// A name with another extension is kept whole and gets ".pdf" after it; a PDF
// of that name that exists already is replaced only when the user agrees.
TEST_F(PrintDialogs, SavePdfAddsTheSuffixAfterAnotherExtension)
{
    QTemporaryDir folder;
    Document const document = print_dialog_document(30, 20, 72, 72);
    auto press_save_pdf = [](QDialog& dialog) {
        ASSERT_TRUE(test::click_as_user(print_child<QPushButton>(dialog, "printDialogPdfButton")));
    };
    test::ModalAnswers answers;
    answers.choose_file(folder.filePath("proof.png"));
    EXPECT_TRUE(drive_print_dialog(document, std::nullopt, nullptr, press_save_pdf));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("proof.png.pdf")));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("proof.png")));

    struct Case {
        char const* name;
        QMessageBox::StandardButton answer;
        bool replaced;
    };
    for (Case const c : {Case{"kept", QMessageBox::No, false}, Case{"replaced", QMessageBox::Yes, true}}) {
        QString const existing = folder.filePath(QStringLiteral("%1.tif.pdf").arg(QLatin1String(c.name)));
        {
            QFile file(existing);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        test::ModalAnswers replace;
        replace.choose_file(folder.filePath(QStringLiteral("%1.tif").arg(QLatin1String(c.name))));
        replace.press(c.answer);
        bool const saved = drive_print_dialog(document, std::nullopt, nullptr, [&](QDialog& dialog) {
            press_save_pdf(dialog);
            EXPECT_EQ(dialog.isVisible(), !c.replaced) << c.name;
        });
        EXPECT_EQ(saved, c.replaced) << c.name;
        EXPECT_EQ(replace.names, (std::vector<QString>{QStringLiteral("savePrintPdfFileDialog"),
                                     QStringLiteral("printPdfReplaceMessageBox")}))
            << c.name;
        EXPECT_EQ(QFileInfo(existing).size() > 100, c.replaced) << c.name;
    }
}

// What the user sets off centre reaches the file: a reader of the saved PDF
// finds the image at X and Y from the printable corner, and no margin guide.
TEST_F(PrintDialogs, SavePdfPlacesTheImageAtTheOffsetsOffCentre)
{
    VELMOR_REQUIRE_TOOL("pdftoppm");
    QTemporaryDir folder;
    Document document = print_dialog_document(72, 36, 72, 72);
    PixelBuffer green(72, 36, PixelFormat::rgba8());
    for (int y = 0; y < 36; ++y) {
        for (int x = 0; x < 72; ++x) {
            std::uint8_t* p = green.pixel(x, y);
            p[1] = 160;
            p[3] = 255;
        }
    }
    document.layers().front().set_pixels(green);
    test::ModalAnswers answers;
    answers.choose_file(folder.filePath("placed.pdf"));
    EXPECT_TRUE(drive_print_dialog(document, std::nullopt, nullptr, [](QDialog& dialog) {
        print_child<QCheckBox>(dialog, "printCenterCheck")->setChecked(false);
        print_child<QDoubleSpinBox>(dialog, "printOffsetXSpin")->setValue(2);
        print_child<QDoubleSpinBox>(dialog, "printOffsetYSpin")->setValue(1);
        print_child<QPushButton>(dialog, "printDialogPdfButton")->click();
    }));
    velmor::testing::Bytes const ppm = velmor::testing::run_tool(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), folder.filePath("placed.pdf")});
    QImage const page = QImage::fromData(reinterpret_cast<uchar const*>(ppm.data()), int(ppm.size()), "PPM");
    ASSERT_EQ(page.size(), QSize(595, 842));
    // Half-inch margins: the corner lands at 36 + 144, 36 + 72 points.
    QRect const image(180, 108, 72, 36);
    auto green_at = [&page](QPoint p) {
        QColor const c = page.pixelColor(p);
        return c.red() < 10 && std::abs(c.green() - 160) < 10 && c.blue() < 10;
    };
    EXPECT_TRUE(green_at(image.topLeft() + QPoint(1, 1)));
    EXPECT_TRUE(green_at(image.bottomRight() - QPoint(1, 1)));
    int stray = 0;
    QRect const image_edge = image.adjusted(-1, -1, 1, 1);
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            QColor const c = page.pixelColor(x, y);
            bool const white = c.red() > 250 && c.green() > 250 && c.blue() > 250;
            stray += !image_edge.contains(x, y) && !white ? 1 : 0;
        }
    }
    EXPECT_EQ(stray, 0) << "the page holds marks besides the image";
}

TEST_F(PrintDialogs, SavePdfAsksBeforeReplacingAFileNamedWithoutItsSuffix)
{
    QTemporaryDir folder;
    {
        QFile existing(folder.filePath("print.pdf"));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
    }
    QString question;
    bool const printed = drive_print_dialog(print_dialog_document(30, 20, 72, 72), std::nullopt, nullptr, [&](QDialog& dialog) {
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(files, nullptr);
            files->selectFile(folder.filePath("print"));
            // The dialog's own question about replacing the file: answer No,
            // then give up saving.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                question = box->text();
                box->button(QMessageBox::No)->click();
            });
            QMetaObject::invokeMethod(files, "accept");
            files->reject();
        });
        print_child<QPushButton>(dialog, "printDialogPdfButton")->click();
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_FALSE(printed);
    EXPECT_TRUE(question.contains(QStringLiteral("print.pdf"))) << question.toStdString();
    QFile kept(folder.filePath("print.pdf"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
}

TEST_F(PrintDialogs, APageSetupInsideTheDialogIsLostOnCancel)
{
    QPageLayout layout = default_print_page_layout();
    double fitted_portrait = 0;
    double fitted_landscape = 0;
    bool const printed = drive_print_dialog(print_dialog_document(3000, 2400, 300, 300), std::nullopt, &layout, [&](QDialog& dialog) {
        QDoubleSpinBox* percent = print_child<QDoubleSpinBox>(dialog, "printScalePercentSpin");
        fitted_portrait = percent->value();
        QTimer::singleShot(0, [] {
            auto* setup = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(setup, nullptr);
            EXPECT_EQ(setup->objectName(), QStringLiteral("printPageSetupDialog"));
            auto* landscape = setup->findChild<QRadioButton*>(QStringLiteral("landscape"));
            ASSERT_NE(landscape, nullptr);
            landscape->click();
            setup->accept();
        });
        print_child<QPushButton>(dialog, "printPageSetupButton")->click();
        fitted_landscape = percent->value();
    });
    EXPECT_FALSE(printed);
    EXPECT_GT(fitted_landscape, fitted_portrait) << "the landscape page holds the wide image larger";
    EXPECT_EQ(layout.orientation(), QPageLayout::Portrait);
    EXPECT_TRUE(layout.isEquivalentTo(default_print_page_layout()));
}

// The toolkit's Page Setup is laid out for the platform's look, not the
// window's style sheet: opened from Print over the window, its spin boxes
// show their arrows and every entry of its combo boxes fits the field; it
// stays over Print and modal.
TEST_F(PrintDialogs, PageSetupOverTheWindowShowsItsArrowsAndWholeTexts)
{
    QWidget window;
    window.setStyleSheet(main_window_style_sheet());
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool checked = false;
    drive_print_dialog(print_dialog_document(300, 200, 300, 300), std::nullopt, nullptr, [&](QDialog& dialog) {
        QTimer::singleShot(0, [&] {
            auto* setup = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(setup, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(setup));
            EXPECT_EQ(setup->windowHandle()->transientParent(), dialog.windowHandle());
            EXPECT_EQ(setup->windowModality(), Qt::ApplicationModal);
            int spins = 0;
            for (QAbstractSpinBox* spin : setup->findChildren<QAbstractSpinBox*>()) {
                if (!spin->isVisible() || spin->buttonSymbols() == QAbstractSpinBox::NoButtons) {
                    continue;
                }
                ++spins;
                for (QImage const& button : test::spin_button_pictures(*spin)) {
                    EXPECT_TRUE(test::shows_a_mark(button)) << spin->objectName().toStdString();
                }
            }
            EXPECT_GT(spins, 0);
            for (QComboBox* combo : setup->findChildren<QComboBox*>()) {
                if (!combo->isVisible()) {
                    continue;
                }
                QStyleOptionComboBox option;
                option.initFrom(combo);
                option.editable = combo->isEditable();
                int const field = combo->style()
                                      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                                      .width();
                for (int item = 0; item < combo->count(); ++item) {
                    EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(item)), field)
                        << combo->itemText(item).toStdString();
                }
            }
            checked = true;
            setup->reject();
        });
        print_child<QPushButton>(dialog, "printPageSetupButton")->click();
    }, &window);
    EXPECT_TRUE(checked);
}

QImage preview_pane_picture(PrintPreviewPane& pane)
{
    QImage picture(pane.size(), QImage::Format_ARGB32_Premultiplied);
    pane.render(&picture);
    return picture;
}

TEST_F(PrintDialogs, ThePreviewRepaintsFromItsKeptImageExactlyAsAFreshOne)
{
    Document document(120, 80, PixelFormat::rgba8());
    PixelBuffer pixels(120, 80, PixelFormat::rgba8());
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = std::uint8_t(x * 2);
            p[1] = std::uint8_t(y * 3);
            p[3] = 255;
        }
    }
    document.add_pixel_layer("Layer 1", pixels);
    PrintSettings settings;
    settings.scale_mode = PrintScaleMode::fit_to_media;
    QPageLayout const layout = default_print_page_layout();
    auto fresh_picture = [&](QSize size) {
        PrintPreviewPane pane(nullptr);
        pane.resize(size);
        pane.set_sources(&document, &settings, &layout);
        return preview_pane_picture(pane);
    };

    PrintPreviewPane kept(nullptr);
    kept.resize(300, 400);
    kept.set_sources(&document, &settings, &layout);
    QImage const first = preview_pane_picture(kept);
    EXPECT_NE(first.pixelColor(150, 200), QColor(255, 255, 255)) << "the image is on the page";
    EXPECT_EQ(preview_pane_picture(kept), first);

    settings.crop_marks = true;
    settings.scale_mode = PrintScaleMode::percent;
    settings.scale_percent = 40;
    kept.resize(360, 420);
    EXPECT_EQ(preview_pane_picture(kept), fresh_picture(QSize(360, 420)));

    // A change of the document's pixels is drawn, not the kept image.
    document.layers()[0].pixels().pixel(60, 40)[2] = 255;
    settings.scale_percent = 800;
    EXPECT_EQ(preview_pane_picture(kept), fresh_picture(QSize(360, 420)));
    settings.use_region = true;
    settings.region = QRect(50, 30, 20, 20);
    EXPECT_EQ(preview_pane_picture(kept), fresh_picture(QSize(360, 420)));
}

TEST_F(PrintDialogs, PdfStartsAsVelmorPrintInTheDocumentsFolder)
{
    QString const path = print_pdf_initial_path();
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Velmor Print.pdf"));
    QString const documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    EXPECT_EQ(QFileInfo(path).absolutePath(), documents.isEmpty() ? QDir::homePath() : documents);
}

// The offsets can put the picture anywhere; the dialog says when any of it
// lies off the paper, and says nothing while it is all on it.
TEST_F(PrintDialogs, SaysWhenTheOffsetsPutThePictureOffThePaper)
{
    // One inch by half an inch on A4 (8.27 x 11.69 in) with half-inch
    // margins: an offset of (x, y) puts its corner at (x + 0.5, y + 0.5) in.
    struct Case {
        bool centred;
        double x;
        double y;
        char const* notice; // empty: none shown
    };
    char const* const partly = "Part of the picture lies off the paper and will not print.";
    char const* const wholly = "The picture lies wholly off the paper, so nothing of it will print.";
    Case const cases[] = {
        {true, 0, 0, ""},
        {false, 0, 0, ""},
        {false, 6.7, 10.6, ""},     // reaches within 0.07 in of the right and 0.09 in of the bottom edge
        {false, 7.4, 0, partly},    // over the right edge
        {false, 0, -0.9, partly},   // over the top edge
        {false, 9, 0, wholly},      // beyond the right edge
        {false, -1.6, 3, wholly},   // beyond the left edge
        {false, 2, 12, wholly},     // below the paper
    };
    Document const document = print_dialog_document(72, 36, 72, 72);
    for (Case const& c : cases) {
        drive_print_dialog(document, std::nullopt, nullptr, [&](QDialog& dialog) {
            print_child<QCheckBox>(dialog, "printCenterCheck")->setChecked(c.centred);
            print_child<QDoubleSpinBox>(dialog, "printOffsetXSpin")->setValue(c.x);
            print_child<QDoubleSpinBox>(dialog, "printOffsetYSpin")->setValue(c.y);
            QLabel* notice = print_child<QLabel>(dialog, "printPaperNoticeLabel");
            ASSERT_NE(notice, nullptr);
            std::string const where = "offset " + std::to_string(c.x) + ", " + std::to_string(c.y);
            EXPECT_EQ(notice->isVisibleTo(&dialog), *c.notice != '\0') << where;
            if (*c.notice != '\0') {
                EXPECT_EQ(notice->text(), QString::fromUtf8(c.notice)) << where;
            }
            // Only the paper prints, so the preview shows nothing beyond it.
            auto* pane = dialog.findChild<PrintPreviewPane*>(QStringLiteral("printPreviewPane"));
            ASSERT_NE(pane, nullptr);
            QImage const shown = pane->grab().toImage();
            QSizeF const paper = default_print_page_layout().fullRect(QPageLayout::Point).size();
            double const factor = std::min((shown.width() - 32.0) / paper.width(), (shown.height() - 32.0) / paper.height());
            QRectF const sheet(16 + (shown.width() - 32.0 - paper.width() * factor) / 2,
                16 + (shown.height() - 32.0 - paper.height() * factor) / 2, paper.width() * factor,
                paper.height() * factor);
            int beyond = 0;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    bool const outside = x < sheet.left() - 2 || x > sheet.right() + 2 || y < sheet.top() - 2
                        || y > sheet.bottom() + 2;
                    beyond += outside && shown.pixelColor(x, y) != QColor(36, 36, 36) ? 1 : 0;
                }
            }
            EXPECT_EQ(beyond, 0) << where << ": the preview draws beyond the paper";
        });
    }
}

// Margins that together are wider than the paper leave nothing to print on:
// Page Setup refuses them with a sentence and keeps the page it had.
TEST_F(PrintDialogs, PageSetupRefusesMarginsWiderThanThePaper)
{
    QPageLayout layout = default_print_page_layout();
    bool refused = false;
    QTimer::singleShot(0, [&refused] {
        auto* setup = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(setup, nullptr);
        auto* left = setup->findChild<QDoubleSpinBox*>(QStringLiteral("leftMargin"));
        auto* right = setup->findChild<QDoubleSpinBox*>(QStringLiteral("rightMargin"));
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        left->setValue(left->maximum());
        right->setValue(right->maximum());
        QTimer::singleShot(0, [&refused] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr) << "the margins were taken without a word";
            EXPECT_EQ(box->objectName(), QStringLiteral("pageMarginsRefusedMessageBox"));
            EXPECT_EQ(box->text(),
                QStringLiteral("The margins are larger than the paper and leave no room to print on. The page setup "
                               "was not changed."));
            refused = true;
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
        });
        setup->accept();
    });
    run_page_setup_dialog(nullptr, &layout);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(layout.isEquivalentTo(default_print_page_layout()));
    EXPECT_TRUE(margins_fit_paper(layout));
}

} // namespace
