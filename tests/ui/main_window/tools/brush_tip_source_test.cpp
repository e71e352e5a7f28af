/*
 * Pins down two steps that turn part of a document into a brush tip: choosing the area, which is
 * empty when too large, and turning rendered pixels into 8-bit coverage.
 */
#include "ui/main_window/tools/brush_tip_source.h"

#include <gtest/gtest.h>

namespace {

using namespace velmor::ui;

TEST(BrushTipSource, TheAreaIsTheSelectionInsideTheDocumentUpTo4096Pixels)
{
    struct Case {
        QSize document;
        std::optional<QRect> selection;
        QRect area;
    };
    // In the third case columns 150 to 249 and rows -20 to 39 meet a 200 by 100 document, which
    // leaves 50 by 40 from (150, 0).
    Case const cases[] = {
        {{4096, 4096}, std::nullopt, {0, 0, 4096, 4096}},
        {{4097, 100}, std::nullopt, {}},
        {{200, 100}, QRect(150, -20, 100, 60), {150, 0, 50, 40}},
        {{200, 100}, QRect(300, 300, 10, 10), {}},
        {{8000, 8000}, QRect(10, 10, 64, 64), {10, 10, 64, 64}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(brush_tip_define_area(c.document, c.selection), c.area);
    }
}

TEST(BrushTipSource, DarkOpaquePixelsPaintAndTheSelectionFadesThem)
{
    QImage rendered(3, 1, QImage::Format_ARGB32);
    rendered.setPixel(0, 0, qRgba(128, 128, 128, 255));
    rendered.setPixel(1, 0, qRgba(0, 0, 0, 0));
    rendered.setPixel(2, 0, qRgba(0, 0, 0, 255));
    QImage const plain = brush_tip_coverage(rendered, {}, {});
    ASSERT_EQ(plain.format(), QImage::Format_Grayscale8);
    // Opaque grey 128 gives 255 - 128 = 127.
    EXPECT_EQ(plain.constScanLine(0)[0], 127);
    EXPECT_EQ(plain.constScanLine(0)[1], 0);
    EXPECT_EQ(plain.constScanLine(0)[2], 255);
    QPoint seen;
    // The mask is asked in document positions: pixel (2, 0) plus the origin (40, 7) gives (42, 7).
    QImage const faded = brush_tip_coverage(rendered, QPoint(40, 7), [&](QPoint at) {
        seen = at;
        return 128;
    });
    EXPECT_EQ(faded.constScanLine(0)[2], 128);
    EXPECT_EQ(seen, QPoint(42, 7));
    EXPECT_TRUE(brush_tip_coverage(QImage(), {}, {}).isNull());
}

} // namespace
