/*
 * These tests write documents to PDF with write_print_pdf and check the result from outside,
 * running the Poppler command line tools on the file and reading their output back. Solid-colour
 * documents at 72 ppi make one document pixel equal one point, so a page drawn at 72 ppi can be
 * compared with document coordinates directly. The placement tests look at colours inside and
 * outside the image rectangle, and the lossless test compares the stored picture with the
 * renderer's own page. The last test covers failing writes and what they leave on disk.
 */
#include "formats/export/print_pdf.h"

#include "render/print/print_page.h"
#include "tests/formats/support/format_test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace velmor;
using namespace velmor::ui;

// The resolution, not the pixel count, sets the printed size: 144 x 72 pixels at 72 ppi print as 2
// x 1 inches, which is 144 x 72 points. At 144 ppi the same pixels would cover half that width and
// height, and the rectangles the tests sample would no longer fit.
Document solid_print_document(int width, int height, double ppi, QColor color)
{
    Document document = velmor::testing::document_of(width, height, PixelFormat::rgba8(), [color](int, int) {
        return std::array<std::uint8_t, 4>{
            std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue()), 255};
    });
    document.print_settings().horizontal_resolution = ppi;
    document.print_settings().vertical_resolution = ppi;
    return document;
}

// Latin-1 maps each byte to one character, so binary PDF data converts without decoding errors. A
// file that cannot be opened gives an empty string, which fails the comparisons below instead of
// stopping the test.
QString pdf_file_text(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// The page as an independent reader draws it, at one pixel per point.
QImage pdf_page_at_72_ppi(QString const& path)
{
    // With no output name, pdftoppm writes the PPM to standard output, so the picture is decoded
    // from memory and no second file is needed.
    velmor::testing::Bytes const ppm = velmor::testing::run_tool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), path});
    return QImage::fromData(reinterpret_cast<uchar const*>(ppm.data()), int(ppm.size()), "PPM");
}

// Each channel may differ by up to 3 levels, which leaves room for rounding in colour conversion.
// Alpha is not compared.
bool near_colour(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

TEST(PrintPdf, AnIndependentReaderSeesOneA4PageWithTheImageInPlace)
{
    VELMOR_REQUIRE_TOOL("pdfinfo");
    VELMOR_REQUIRE_TOOL("pdftoppm");
    QTemporaryDir folder;
    QString const path = folder.filePath("page.pdf");
    QColor const red(200, 30, 40);
    Document const document = solid_print_document(300, 240, 72, red);
    PrintSettings settings;
    settings.crop_marks = true;
    ASSERT_TRUE(write_print_pdf(path, document, settings, default_print_page_layout()));

    velmor::testing::Bytes const info_bytes = velmor::testing::run_tool(QStringLiteral("pdfinfo"), {path});
    QString const info = QString::fromUtf8(reinterpret_cast<char const*>(info_bytes.data()), int(info_bytes.size()));
    // The line break in the pattern matters: without it a count such as 10 or 12 would match as
    // well.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    // The toolkit writes the page box in whole points; the reader still names it A4.
    QRegularExpressionMatch const size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts \\(A4\\)")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // A4 is 210 x 297 mm, or 595.28 x 841.89 points. Rounding to 595 x 842 moves the sides by 0.28
    // and 0.11, both within the half point allowed.
    EXPECT_NEAR(size.captured(1).toDouble(), 595.28, 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), 841.89, 0.5);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Velmor Print")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Velmor")))) << info.toStdString();

    // The expected position comes from the same calculation, called with the same document,
    // settings and layout as the write, so this checks that the PDF agrees with the computed
    // placement rather than with fixed numbers.
    PrintPlacement const placement = calculate_print_placement(document, settings, default_print_page_layout());
    QImage const page = pdf_page_at_72_ppi(path);
    ASSERT_EQ(page.size(), QSize(595, 842));
    // The placement may fall between pixels, so the rectangle is rounded to the nearest one. The
    // samples therefore stay 2 pixels inside or 3 outside the corners, where a partly covered edge
    // pixel cannot decide the result.
    QRect const image(int(std::lround(placement.x)), int(std::lround(placement.y)), 300, 240);
    for (QPoint inside : {image.topLeft() + QPoint(2, 2), image.center(), image.bottomRight() - QPoint(2, 2)}) {
        EXPECT_TRUE(near_colour(page.pixelColor(inside), red)) << inside.x() << "," << inside.y();
    }
    // Besides the points just off two image corners, this samples near two page corners and in the
    // blank strip to the left of the image. All of them must miss the crop marks, which are
    // switched on here.
    for (QPoint outside : {image.topLeft() - QPoint(3, 3), image.bottomRight() + QPoint(3, 3), QPoint(10, 10),
             QPoint(585, 832), QPoint(100, 421)}) {
        EXPECT_TRUE(near_colour(page.pixelColor(outside), Qt::white)) << outside.x() << "," << outside.y();
    }
    // A crop mark 14 points left of the image's top-left corner, on the row
    // of its top edge.
    int darkest = 255;
    // A thin line can land on either side of a pixel boundary and be smoothed over two rows, so
    // the darkest of three rows counts, and anything below 200 passes as a mark.
    for (int y = int(placement.y) - 1; y <= int(placement.y) + 1; ++y) {
        darkest = std::min(darkest, page.pixelColor(image.left() - 14, y).red());
    }
    EXPECT_LT(darkest, 200);
    // Five rows above the searched band the same column must be white, which shows a thin
    // horizontal stroke and not a filled area.
    EXPECT_TRUE(near_colour(page.pixelColor(image.left() - 14, int(placement.y) - 6), Qt::white));
}

// Off centre, X and Y count in inches from the printable area's top-left
// corner; the page carries the image and nothing else, the preview's margin
// guide included.
TEST(PrintPdf, OffCentreTheOffsetsPlaceTheImageOnAnOtherwiseBlankPage)
{
    VELMOR_REQUIRE_TOOL("pdftoppm");
    struct Case {
        double x_inches;
        double y_inches;
        QPoint corner; // on the page, in points
    };
    // The printable area starts 36 points in, and an inch is 72 points. Offsets 1 and 2 give 36 +
    // 72 = 108 and 36 + 144 = 180. The offset -0.25 gives 36 - 18 = 18, so a negative value moves
    // the image into the margin and is not clamped.
    Case const cases[] = {
        {0, 0, QPoint(36, 36)},
        {1, 2, QPoint(108, 180)},
        {-0.25, 0.5, QPoint(18, 72)},
    };
    QColor const blue(30, 60, 200);
    Document const document = solid_print_document(144, 72, 72, blue);
    QTemporaryDir folder;
    for (Case const& c : cases) {
        SCOPED_TRACE(::testing::Message() << "offset " << c.x_inches << ", " << c.y_inches);
        PrintSettings settings;
        settings.center = false;
        settings.offset_x_inches = c.x_inches;
        settings.offset_y_inches = c.y_inches;
        QString const path = folder.filePath("placed.pdf");
        ASSERT_TRUE(write_print_pdf(path, document, settings, default_print_page_layout()));
        QImage const page = pdf_page_at_72_ppi(path);
        ASSERT_EQ(page.size(), QSize(595, 842));
        QRect const image(c.corner, QSize(144, 72));
        for (QPoint inside : {image.topLeft() + QPoint(1, 1), image.center(), image.bottomRight() - QPoint(1, 1)}) {
            EXPECT_TRUE(near_colour(page.pixelColor(inside), blue)) << inside.x() << "," << inside.y();
        }
        // One point of slack around the image for the reader's edge smoothing.
        QRect const image_edge = image.adjusted(-1, -1, 1, 1);
        // Strays are counted and reported once, because an expectation for each of the 595 x 842
        // pixels could print about half a million failures.
        int stray = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                stray += !image_edge.contains(x, y) && !near_colour(page.pixelColor(x, y), Qt::white) ? 1 : 0;
            }
        }
        EXPECT_EQ(stray, 0) << "marks outside the image";
    }
}

// Pixel art and the edges of text stay hard on paper: the PDF holds the
// picture without loss, and an independent reader takes out the very pixels
// the page was rendered from.
TEST(PrintPdf, ThePdfHoldsThePictureWithoutLoss)
{
    VELMOR_REQUIRE_TOOL("pdfimages");
    // Blocks 3 pixels wide and 2 high alternate between two strong colours: (0, 0) is dark, (3, 0)
    // light and (3, 2) dark again. Such hard edges would show the ringing of lossy compression or
    // any smoothing.
    Document document = velmor::testing::document_of(64, 48, PixelFormat::rgba8(), [](int x, int y) {
        bool const dark = ((x / 3) + (y / 2)) % 2 == 0;
        return dark ? std::array<std::uint8_t, 4>{12, 20, 160, 255} : std::array<std::uint8_t, 4>{250, 240, 30, 255};
    });
    document.print_settings().horizontal_resolution = 72;
    document.print_settings().vertical_resolution = 72;
    QTemporaryDir folder;
    QString const path = folder.filePath("pixels.pdf");
    ASSERT_TRUE(write_print_pdf(path, document, {}, default_print_page_layout()));

    velmor::testing::Bytes const list_bytes = velmor::testing::run_tool(QStringLiteral("pdfimages"), {"-list", path});
    QString const list = QString::fromUtf8(reinterpret_cast<char const*>(list_bytes.data()), int(list_bytes.size()));
    EXPECT_FALSE(list.contains(QStringLiteral(" jpeg "))) << list.toStdString();
    (void)velmor::testing::run_tool(QStringLiteral("pdfimages"), {"-png", path, folder.filePath("out")});
    // pdfimages numbers its output from 000, so this is the first picture in the PDF. Both images
    // are converted to the same format because QImage also compares formats, and a difference
    // there would hide that the pixels agree.
    QImage const stored = QImage(folder.filePath("out-000.png")).convertToFormat(QImage::Format_RGB32);
    PrintPlacement const placement = calculate_print_placement(document, {}, default_print_page_layout());
    QImage const rendered = render_print_page_image(document, placement).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(stored.size(), rendered.size()) << list.toStdString();
    EXPECT_TRUE(stored == rendered);
}

// An empty path is reported by returning false, while a page that cannot be rendered or a file
// that cannot be created throws. The old file must survive the failed render byte for byte, and a
// later good write must replace it.
TEST(PrintPdf, ReplacesAFileOnlyWithACompletePage)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("kept.pdf");
    {
        // The inner scope closes the file, and so flushes its text, before the writer touches the
        // same path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("what was there");
    }
    EXPECT_FALSE(write_print_pdf(QString(), solid_print_document(4, 4, 72, Qt::red), {}, default_print_page_layout()));

    // 800,000,000 pixels in a row make an image the renderer cannot hold: the
    // page would come out blank, so nothing is written.
    Document too_wide(800'000'000, 1, PixelFormat::rgba8());
    // The layer holds a single pixel, so the huge canvas size reaches the renderer without the
    // test allocating a buffer that large.
    too_wide.add_layer(Layer(too_wide.allocate_layer_id(), "dot", PixelBuffer(1, 1, PixelFormat::rgba8())));
    EXPECT_THROW(write_print_pdf(path, too_wide, {}, default_print_page_layout()), std::runtime_error);
    EXPECT_EQ(pdf_file_text(path), QStringLiteral("what was there"));
    // The folder listing also shows that the failed write left no partial or temporary file beside
    // the old one.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});

    EXPECT_THROW(write_print_pdf(folder.filePath("missing/page.pdf"), solid_print_document(4, 4, 72, Qt::red), {},
                     default_print_page_layout()),
        std::runtime_error);

    // A default-constructed QPageLayout is not valid, yet the write must still succeed and produce
    // a PDF.
    ASSERT_TRUE(write_print_pdf(path, solid_print_document(4, 4, 72, Qt::red), {}, QPageLayout()));
    EXPECT_TRUE(pdf_file_text(path).startsWith(QStringLiteral("%PDF-")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
}

} // namespace
