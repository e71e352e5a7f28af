#include "render/print/print_page.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace velmor;
using namespace velmor::ui;

Document page_test_document(int width, int height, std::uint8_t red)
{
    Document document(width, height, PixelFormat::rgba8());
    document.print_settings().horizontal_resolution = 72;
    document.print_settings().vertical_resolution = 72;
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.pixel(x, y);
            p[0] = red;
            p[3] = 255;
        }
    }
    document.add_pixel_layer("Layer 1", pixels);
    return document;
}

// The A4 page at one pixel per point.
QImage painted_page(Document const& document, PrintSettings const& settings, QPageLayout const& layout)
{
    QImage page(595, 842, QImage::Format_RGB32);
    page.fill(Qt::black);
    QPainter painter(&page);
    render_print_page(painter, document, settings, layout);
    return page;
}

// Placed with its top-left corner on (100, 100) of the page.
PrintSettings settings_at_100_100()
{
    PrintSettings settings;
    settings.center = false;
    settings.offset_x_inches = 64.0 / 72;
    settings.offset_y_inches = 64.0 / 72;
    return settings;
}

TEST(PrintPage, PaintsWhitePaperAndTheImageButNoMarginGuide)
{
    Document const document = page_test_document(50, 40, 200);
    QImage const page = painted_page(document, settings_at_100_100(), default_print_page_layout());
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(590, 838), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(101, 101), QColor(200, 0, 0));
    EXPECT_EQ(page.pixelColor(148, 138), QColor(200, 0, 0));
    EXPECT_EQ(page.pixelColor(152, 142), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(80, 100), QColor(Qt::white)) << "crop marks are off";
    // The printable area's outline is the preview's guide, never on paper:
    // outside the image the page is white everywhere.
    QRect const image(100, 100, 50, 40);
    int marked = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            marked += !image.contains(x, y) && page.pixelColor(x, y) != QColor(Qt::white) ? 1 : 0;
        }
    }
    EXPECT_EQ(marked, 0);

    // An invalid layout paints the default page exactly.
    EXPECT_EQ(painted_page(document, settings_at_100_100(), QPageLayout()), page);
}

TEST(PrintPage, TheMarginGuideDashesTheLayoutsPrintableArea)
{
    QImage guide(595, 842, QImage::Format_RGB32);
    guide.fill(Qt::white);
    {
        QPainter painter(&guide);
        paint_print_margin_guide(painter, QPageLayout());
    }
    // Half-inch margins: the dashed outline runs along x = 36, not solidly.
    int outline = 0;
    for (int y = 40; y < 800; ++y) {
        outline += guide.pixelColor(36, y) == QColor(205, 205, 205) ? 1 : 0;
    }
    EXPECT_GT(outline, 100);
    EXPECT_LT(outline, 760);
    EXPECT_EQ(guide.pixelColor(100, 421), QColor(Qt::white));
}

TEST(PrintPage, DrawsEightCropMarksClearOfTheCorners)
{
    Document const document = page_test_document(50, 40, 200);
    PrintSettings settings = settings_at_100_100();
    settings.crop_marks = true;
    QImage const page = painted_page(document, settings, default_print_page_layout());
    QColor const mark(20, 20, 20);
    // The top-left corner's horizontal mark runs from (77, 100) to (95, 100).
    for (int x : {77, 86, 95}) {
        EXPECT_EQ(page.pixelColor(x, 100), mark) << x;
    }
    EXPECT_EQ(page.pixelColor(75, 100), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(97, 100), QColor(Qt::white));
    // One point of each of the other seven, x + w = 150 and y + h = 140.
    for (QPoint p : {QPoint(100, 86), QPoint(160, 100), QPoint(150, 86), QPoint(86, 140), QPoint(100, 155),
             QPoint(160, 140), QPoint(150, 155)}) {
        EXPECT_EQ(page.pixelColor(p), mark) << p.x() << "," << p.y();
    }
}

TEST(PrintPage, RefusesToHandOutABlankPageForAnImageThatCannotBeMade)
{
    // 800,000,000 pixels in a row exceed what one image can hold.
    Document document(800'000'000, 1, PixelFormat::rgba8());
    document.add_layer(Layer(document.allocate_layer_id(), "dot", PixelBuffer(1, 1, PixelFormat::rgba8())));
    PrintPlacement const placement = calculate_print_placement(document, {}, default_print_page_layout());
    EXPECT_THROW(render_print_page_image(document, placement), std::runtime_error);
    EXPECT_TRUE(render_print_page_image(Document(), calculate_print_placement(Document(), {}, QPageLayout())).isNull());
}

} // namespace
