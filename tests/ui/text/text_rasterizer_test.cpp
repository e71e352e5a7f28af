#include "ui/text/text_rasterizer.h"

#include "tests/ui/text/text_test_support.h"
#include "ui/text/font_matching.h"
#include "ui/text/inline_text_edit.h"
#include "ui/text/text_font_ascent.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QRawFont>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

TextLayerData raster_data(QString const& text, int size = 36)
{
    TextLayerData data;
    data.text = text;
    data.font_family = QStringLiteral("DejaVu Sans");
    data.size = size;
    data.color = QColor(20, 40, 200);
    return data;
}

RenderedTextPixels render_plain_text(TextLayerData const& data, QTransform const& transform = {},
    std::optional<QRectF> extra = std::nullopt)
{
    return render_text_layer_pixels(
        data, data.color, data.layout_width, data.paragraph_runs, data.runs, extra, 1.0, 1.0, transform);
}

std::set<int> text_alpha_values(PixelBuffer const& pixels)
{
    std::set<int> values;
    for (int y = 0; y < pixels.height(); ++y) {
        auto const row = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            values.insert(row[std::size_t(x) * 4 + 3]);
        }
    }
    return values;
}

bool same_text_raster_pixels(PixelBuffer const& a, PixelBuffer const& b)
{
    if (a.width() != b.width() || a.height() != b.height()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        if (!std::equal(a.row(y).begin(), a.row(y).end(), b.row(y).begin())) {
            return false;
        }
    }
    return true;
}

TEST(TextRasterizer, ModeZeroGivesHardEdgesAndOtherModesSoftOnes)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData hard = raster_data(QStringLiteral("Soft edges?"));
    hard.anti_alias = 0;
    std::set<int> const hard_alphas = text_alpha_values(render_plain_text(hard).pixels);
    EXPECT_EQ(hard_alphas, (std::set<int>{0, 255}));
    TextLayerData soft = raster_data(QStringLiteral("Soft edges?"));
    soft.anti_alias = 3;
    EXPECT_GT(text_alpha_values(render_plain_text(soft).pixels).size(), 10u);

    QImage image(4, 1, QImage::Format_RGBA8888);
    int const alphas[] = {0, 127, 128, 254};
    for (int x = 0; x < 4; ++x) {
        image.setPixelColor(x, 0, QColor(10, 20, 30, alphas[x]));
    }
    harden_text_alpha(image);
    int const hardened[] = {0, 0, 255, 255};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(image.constScanLine(0)[x * 4 + 3], hardened[x]) << alphas[x];
        EXPECT_EQ(image.constScanLine(0)[x * 4], 10);
    }
}

TEST(TextRasterizer, ScalesAreSanitisedBeforeLayout)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData const data = raster_data(QStringLiteral("abc"), 20);
    struct Case {
        double metric;
        double size;
        int stretch;
        int pixel_size;
    };
    Case const cases[] = {
        {2.0, 1.0, 150, 20},
        {0.1, 1.0, 50, 20},
        {std::nan(""), 1.0, 0, 20},
        {1.00005, 1.0, 0, 20},
        {1.0, 0.01, 0, 20},
        {1.0, 0.5, 0, 10},
        {1.0, INFINITY, 0, 20},
        {1.0, 1e9, 0, 16384},
    };
    for (Case const& c : cases) {
        TextLayoutDocument const layout =
            build_text_layout_document(data, data.color, 320, {}, {}, c.metric, c.size, 1.0);
        EXPECT_EQ(layout.default_font.stretch(), c.stretch) << c.metric << " " << c.size;
        EXPECT_EQ(layout.default_font.pixelSize(), c.pixel_size) << c.metric << " " << c.size;
    }
}

TEST(TextRasterizer, PointTextPaintsItsDocumentSizePlusTwoAtTheOrigin)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData const data = raster_data(QStringLiteral("Point text\nsecond line"));
    TextLayoutDocument const layout = build_text_layout_document(data, data.color, 320, {}, {}, 1.0, 1.0, 1.0);
    QSizeF const size = layout.document->size();
    RenderedTextPixels const rendered = render_plain_text(data);
    ASSERT_FALSE(rendered.pixels.empty());
    EXPECT_EQ(rendered.rect, QRectF(0, 0, std::ceil(size.width()) + 2, std::ceil(size.height()) + 2));
    EXPECT_EQ(rendered.pixels.width(), int(rendered.rect.width()));
    EXPECT_GT(text_test::inked_pixel_count(rendered.pixels), 100);
    // The ink is the text colour, straight (not premultiplied).
    auto const ink = visible_alpha_local_bounds(rendered.pixels);
    ASSERT_TRUE(ink);
    bool found_opaque = false;
    for (int y = 0; y < rendered.pixels.height() && !found_opaque; ++y) {
        auto const row = rendered.pixels.row(y);
        for (int x = 0; x < rendered.pixels.width(); ++x) {
            if (row[std::size_t(x) * 4 + 3] == 255) {
                EXPECT_EQ(row[std::size_t(x) * 4 + 2], 200);
                found_opaque = true;
                break;
            }
        }
    }
    EXPECT_TRUE(found_opaque);
}

TEST(TextRasterizer, BoxTextCoversItsBoxAndDrawsOnlyLinesStartingInside)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData box = raster_data(QStringLiteral("first\nsecond\nthird"), 12);
    box.box_flow = true;
    box.box_width = 300;
    box.box_height = 10;
    RenderedTextPixels const ordinary = render_plain_text(box);
    EXPECT_EQ(ordinary.rect, QRectF(0, 0, 300, 16));

    box.photoshop_layout = true;
    RenderedTextPixels const photoshop = render_plain_text(box);
    ASSERT_FALSE(photoshop.pixels.empty());
    EXPECT_EQ(photoshop.rect.x(), -2.0);
    EXPECT_EQ(photoshop.rect.width(), 304.0);
    // Lines that start below the 16-pixel box are not drawn at all.
    TextLayerData tall = box;
    tall.box_height = 100;
    RenderedTextPixels const all_lines = render_plain_text(tall);
    auto const ink = visible_alpha_local_bounds(photoshop.pixels);
    auto const all_ink = visible_alpha_local_bounds(all_lines.pixels);
    ASSERT_TRUE(ink && all_ink);
    EXPECT_LT(photoshop.rect.y() + ink->y + ink->height, all_lines.rect.y() + all_ink->y + all_ink->height - 10);

    QRectF const edge(0, 0, 300, 16);
    EXPECT_TRUE(text_line_starts_in_box(15.98, 14, edge));
    EXPECT_FALSE(text_line_starts_in_box(15.99, 14, edge));
    EXPECT_FALSE(text_line_starts_in_box(20, 14, edge));
    EXPECT_FALSE(text_line_starts_in_box(-14.0, 14.0 - 0.02, edge));
    EXPECT_TRUE(text_line_starts_in_box(-13.0, 14, edge));
    EXPECT_FALSE(text_line_starts_in_box(std::nan(""), 14, edge));
}

TEST(TextRasterizer, OrdinaryBoxTextDrawsOnlyTheLinesThatFitWhole)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData box = raster_data(QStringLiteral("first\nsecond\nthird"), 20);
    box.box_flow = true;
    box.box_width = 300;
    TextLayoutDocument const layout
        = build_text_layout_document(box, box.color, box.box_width, {}, {}, 1.0, 1.0, 1.0);
    double const line = layout.document->documentLayout()->blockBoundingRect(layout.document->begin()).height();
    ASSERT_GT(line, 16.0);
    struct Case {
        double height_in_lines;
        std::size_t lines_drawn;
    };
    // A line cut through at the box's foot is left out with all after it.
    for (Case const c : {Case{0.9, 0}, Case{1.0, 1}, Case{2.6, 2}, Case{3.0, 3}, Case{5.0, 3}}) {
        SCOPED_TRACE(c.height_in_lines);
        box.box_height = int(std::ceil(c.height_in_lines * line));
        RenderedTextPixels const rendered = render_plain_text(box);
        ASSERT_FALSE(rendered.pixels.empty());
        EXPECT_EQ(rendered.rect, QRectF(0, 0, 300, box.box_height)) << "the box's own size";
        EXPECT_EQ(text_raster_row_bands(rendered.pixels).size(), c.lines_drawn);
    }
    EXPECT_TRUE(text_line_fits_in_box(0.0, 20.0, QRectF(0, 0, 300, 20)));
    EXPECT_TRUE(text_line_fits_in_box(0.0, 20.005, QRectF(0, 0, 300, 20)));
    EXPECT_FALSE(text_line_fits_in_box(0.0, 20.02, QRectF(0, 0, 300, 20)));
    EXPECT_FALSE(text_line_fits_in_box(std::nan(""), 20.0, QRectF(0, 0, 300, 20)));
}

TEST(TextRasterizer, AnExtraRectangleWidensTheBox)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData box = raster_data(QStringLiteral("edited"), 12);
    box.box_flow = true;
    box.box_width = 100;
    box.box_height = 40;
    RenderedTextPixels const rendered = render_plain_text(box, {}, QRectF(0, 0, 180, -60));
    EXPECT_LE(rendered.rect.x(), -2.0);
    EXPECT_LE(rendered.rect.y(), -60.0);
    EXPECT_GE(rendered.rect.x() + rendered.rect.width(), 182.0);
}

TEST(TextRasterizer, AHugePaintedAreaIsCutToTheSideLimit)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData const data = raster_data(QStringLiteral("wide"), 20);
    QTransform const stretch(400.0, 0, 0, 1.0, -0.5, 3.25);
    RenderedTextPixels const rendered = render_plain_text(data, stretch);
    ASSERT_FALSE(rendered.pixels.empty());
    EXPECT_EQ(rendered.pixels.width(), 16384);
    EXPECT_EQ(rendered.rect.x(), -1.0);
    EXPECT_EQ(rendered.rect.y(), 3.0);
    // A transform with no finite image renders nothing and reports the
    // layout bounds.
    RenderedTextPixels const broken = render_plain_text(data, QTransform(std::nan(""), 0, 0, 1, 0, 0));
    EXPECT_TRUE(broken.pixels.empty());
    EXPECT_EQ(broken.rect.topLeft(), QPointF(0, 0));
}

TEST(TextRasterizer, PhotoshopTextUnderAScaleIsLaidOutAtItsFinalSize)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData small = raster_data(QStringLiteral("Scaled type"), 20);
    small.photoshop_layout = true;
    TextLayerData large = small;
    large.size = 40;
    RenderedTextPixels const scaled = render_plain_text(small, QTransform::fromScale(2, 2));
    RenderedTextPixels const direct = render_plain_text(large);
    EXPECT_EQ(scaled.rect, direct.rect);
    EXPECT_TRUE(same_text_raster_pixels(scaled.pixels, direct.pixels));
}

TEST(TextRasterizer, PhotoshopLinesSitOnBaselinesOfTheirLeading)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData data = raster_data(QStringLiteral("Ag\nAg"), 20);
    data.photoshop_layout = true;
    data.runs = QStringLiteral("v2\n0\t2\t20\t0\t0\t#000000\tDejaVu%20Sans\t60\n2\t1\t20\t0\t0\t#000000\tDejaVu%20Sans\t60\n"
                               "3\t2\t20\t0\t0\t#000000\tDejaVu%20Sans\t60");
    RenderedTextPixels const wide = render_plain_text(data);
    data.runs.replace(QStringLiteral("\t60"), QStringLiteral("\t30"));
    RenderedTextPixels const close = render_plain_text(data);
    ASSERT_FALSE(wide.pixels.empty());
    ASSERT_FALSE(close.pixels.empty());
    auto const wide_ink = visible_alpha_local_bounds(wide.pixels);
    auto const close_ink = visible_alpha_local_bounds(close.pixels);
    ASSERT_TRUE(wide_ink && close_ink);
    // The second baseline moves by the difference of the leadings.
    EXPECT_NEAR((wide.rect.y() + wide_ink->y + wide_ink->height) - (close.rect.y() + close_ink->y + close_ink->height),
        30.0, 1.0);
}

TEST(TextRasterizer, AscentRatiosComeFromTheTypographicAscender)
{
    auto const text_font = text_test::use_text_test_application();
    QFont helvetica(QStringLiteral("Helvetica"));
    EXPECT_EQ(font_ascent_ratio_key(helvetica), QStringLiteral("Helvetica##400r"));
    QFont font = make_text_run_font(QStringLiteral("DejaVu Sans"), 30, true, true, 3);
    EXPECT_EQ(font_ascent_ratio_key(font), QStringLiteral("DejaVu Sans##700i"));
    EXPECT_DOUBLE_EQ(font_ascent_ratio(make_text_run_font(QStringLiteral("DejaVu Sans"), 30, false, false, 3)),
        1556.0 / 2048.0);
    for (char const* family : {"Noto Sans", "Noto Serif", "DejaVu Serif", "Noto Sans CJK JP"}) {
        double const ratio = font_ascent_ratio(make_text_run_font(QString::fromLatin1(family), 20, false, false, 3));
        EXPECT_GT(ratio, 0.5) << family;
        EXPECT_LE(ratio, 1.2) << family;
    }
}

TEST(TextRasterizer, JapaneseTextRendersInItsOwnFace)
{
    auto const text_font = text_test::use_text_test_application();
    QString const text = QString::fromUtf8("日本語のテキスト");
    QFont const font = make_text_run_font(QStringLiteral("Noto Sans CJK JP"), 32, false, false, 3);
    QRawFont const raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    for (QChar const c : text) {
        EXPECT_TRUE(raw.supportsCharacter(c)) << int(c.unicode());
    }
    TextLayerData data = raster_data(text, 32);
    data.font_family = QStringLiteral("Noto Sans CJK JP");
    RenderedTextPixels const rendered = render_plain_text(data);
    EXPECT_GT(text_test::inked_pixel_count(rendered.pixels), 500);
}

TEST(TextRasterizer, HtmlWithoutRunsKeepsItsFormattingAndSplitsStyledNames)
{
    auto const text_font = text_test::use_text_test_application();
    TextLayerData data = raster_data(QStringLiteral("Bold"), 24);
    data.html = QStringLiteral("<p style=\"font-family:'DejaVu Sans-Bold'; font-size:24px\">Bold</p>");
    TextLayoutDocument const layout = build_text_layout_document(data, data.color, 320, {}, {}, 1.0, 1.0, 1.0);
    QTextCursor cursor(layout.document.get());
    cursor.setPosition(2);
    QFont const font = cursor.charFormat().font();
    EXPECT_EQ(font.families(), QStringList{QStringLiteral("DejaVu Sans")});
    EXPECT_EQ(font.styleName(), QStringLiteral("Bold"));
    EXPECT_EQ(layout.document->documentMargin(), 0.0);
}

} // namespace
