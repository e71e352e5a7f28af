#include "ui/canvas/render/processing_overlay.h"

#include "tests/support/qt_test_application.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

QImage overlay(QSize size, bool rulers, QString const& label)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint_processing_overlay(painter, size, QFont(), label, 0, rulers);
    return image;
}

bool box_at(QImage const& image, int x, int y)
{
    QColor const colour = image.pixelColor(x, y);
    return colour.red() < 90 && colour.green() < 90; // the dark box, not the white ground
}

TEST(ProcessingOverlay, TheBoxSitsBelowTheRulersAndFitsNarrowWidgets)
{
    velmor::test::test_application();
    QImage const plain = overlay(QSize(400, 300), false, "Processing...");
    EXPECT_FALSE(box_at(plain, 200, 8));
    EXPECT_TRUE(box_at(plain, 140, 14));
    QImage const ruled = overlay(QSize(400, 300), true, "Processing...");
    EXPECT_FALSE(box_at(ruled, 140, 30));
    EXPECT_TRUE(box_at(ruled, 140, 40));
    // Never lower than H - 62 for short widgets.
    QImage const short_one = overlay(QSize(400, 80), true, "Processing...");
    EXPECT_TRUE(box_at(short_one, 140, 22));
    // A long label is elided inside a box no wider than the widget allows.
    QImage const narrow = overlay(QSize(120, 300), false, QString(200, QLatin1Char('x')));
    EXPECT_FALSE(box_at(narrow, 5, 30));
    EXPECT_TRUE(box_at(narrow, 14, 30));
    QImage const tiny = overlay(QSize(20, 300), false, "Processing...");
    EXPECT_FALSE(box_at(tiny, 2, 30));
}

} // namespace
