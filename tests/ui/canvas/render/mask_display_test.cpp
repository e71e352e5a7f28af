#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/render/mask_display.h"

#include "formats/psd/document_io.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace {

using namespace velmor;
using namespace velmor::ui;

PixelBuffer gray(int width, int height, std::uint8_t value)
{
    PixelBuffer pixels(width, height, PixelFormat::gray8());
    pixels.clear(value);
    return pixels;
}

QRgb display_of(MaskDisplaySource const& source, bool channel_only, QPoint at = QPoint(0, 0))
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    paint_mask_display(image, source, QRegion(image.rect()), channel_only);
    return image.pixel(at);
}

TEST(MaskDisplay, OverlaysTintByOpacityModeAndDefaultColour)
{
    PixelBuffer const zeros = gray(2, 2, 0);
    MaskDisplaySource layer_mask;
    layer_mask.kind = MaskDisplaySource::Kind::LayerMask;
    layer_mask.pixels = &zeros;
    layer_mask.rect = Rect{0, 0, 2, 2};
    layer_mask.outside = 0;
    // Outside the mask's bounds its default colour shows: 0 tints red at 127.
    EXPECT_EQ(display_of(layer_mask, false, QPoint(3, 3)), qRgba(127, 0, 0, 127));
    layer_mask.outside = 255;
    EXPECT_EQ(display_of(layer_mask, false, QPoint(3, 3)), qRgba(0, 0, 0, 0));
    EXPECT_EQ(display_of(layer_mask, true, QPoint(3, 3)), qRgba(255, 255, 255, 255));

    PixelBuffer const channel = gray(4, 4, 0);
    MaskDisplaySource source;
    source.pixels = &channel;
    source.rect = Rect{0, 0, 4, 4};
    source.color = RgbColor{0, 255, 0};
    source.opacity = 1.5f; // drawn as 1
    EXPECT_EQ(qAlpha(display_of(source, false)), 255);
    source.opacity = -0.5f; // drawn as 0
    EXPECT_EQ(qAlpha(display_of(source, false)), 0);
    source.opacity = 1.0f;
    source.tint_low_values = false; // mode 1 marks high values: 0 shows nothing
    EXPECT_EQ(qAlpha(display_of(source, false)), 0);
    // A source that is not gray8 shows only the outside value.
    PixelBuffer const rgba = test::filled_rgba8(4, 4, 255, 255, 255, 255);
    source.pixels = &rgba;
    source.outside = 90;
    EXPECT_EQ(display_of(source, true), qRgba(90, 90, 90, 255));
}

// A 40 x 30 document of (200, 40, 10) with an alpha channel of 64 and any
// layers above, shown on a canvas.
struct ChannelOnCanvas {
    explicit ChannelOnCanvas(std::vector<PixelBuffer> above = {})
    {
        document.add_pixel_layer("Background", test::filled_rgba8(40, 30, 200, 40, 10, 255));
        for (PixelBuffer& pixels : above) {
            document.add_pixel_layer("Above", std::move(pixels));
        }
        id = document.allocate_channel_id();
        document.add_channel(DocumentChannel(id, "Alpha 1", DocumentChannelKind::alpha, gray(40, 30, 64)));
        canvas.resize(200, 150);
        canvas.set_document(&document);
        canvas.show();
    }
    // The application comes before the canvas widget.
    bool application = (test::test_application(), true);
    Document document{40, 30, PixelFormat::rgba8()};
    std::uint64_t id = 0;
    CanvasWidget canvas;
};

TEST(MaskDisplay, TheCanvasShowsChannelsAloneOrOverTheComposite)
{
    ChannelOnCanvas shown;
    CanvasWidget& canvas = shown.canvas;
    std::uint64_t const id = shown.id;
    QPoint const inside = canvas.widget_position(QPoint(10, 10));
    EXPECT_EQ(canvas.grab().toImage().pixelColor(inside), QColor(200, 40, 10));
    canvas.set_document_channel_edit_target(id, MaskDisplayMode::ChannelOnly);
    EXPECT_EQ(canvas.grab().toImage().pixelColor(inside), QColor(64, 64, 64));
    canvas.set_mask_display_mode(MaskDisplayMode::Overlay);
    QColor const overlay = canvas.grab().toImage().pixelColor(inside);
    EXPECT_NE(overlay, QColor(200, 40, 10));
    EXPECT_NE(overlay, QColor(64, 64, 64));
    // The green component alone, in grey.
    canvas.set_component_channel_preview(LayerEditTarget::GreenComponent);
    EXPECT_EQ(canvas.grab().toImage().pixelColor(inside), QColor(40, 40, 40));
    // A channel id the document lacks returns to the composite.
    canvas.set_document_channel_edit_target(id + 100, MaskDisplayMode::Overlay);
    EXPECT_EQ(canvas.layer_edit_target(), LayerEditTarget::LayerPixels);
    EXPECT_EQ(canvas.mask_display_mode(), MaskDisplayMode::Off);
    EXPECT_EQ(canvas.grab().toImage().pixelColor(inside), QColor(200, 40, 10));
}

// The mask view lies over the document as a free transform or warp draws
// it, so an open transform never hides the channel being looked at.
TEST(MaskDisplay, AnOpenTransformDrawsUnderTheMaskView)
{
    for (bool const warp : {false, true}) {
        SCOPED_TRACE(warp ? "warp" : "free transform");
        std::vector<PixelBuffer> top;
        top.push_back(test::filled_rgba8(40, 30, 20, 90, 200, 255));
        ChannelOnCanvas shown(std::move(top));
        CanvasWidget& canvas = shown.canvas;
        std::uint64_t const id = shown.id;
        // Between the warp mesh's lines and away from its handles.
        QPoint const inside = canvas.widget_position(QPoint(20, 15));
        canvas.set_document_channel_edit_target(id, MaskDisplayMode::Overlay);
        QColor const overlaid = canvas.grab().toImage().pixelColor(inside);
        ASSERT_NE(overlaid, QColor(20, 90, 200));
        ASSERT_TRUE(warp ? canvas.begin_warp_transform() : canvas.begin_free_transform());
        EXPECT_EQ(canvas.grab().toImage().pixelColor(inside), overlaid);
    }
}

// A spot channel prints its ink over the composite, also at a
// solidity of 0 (the opacity files give spot channels most often), where a
// tint by opacity would show nothing.
TEST(MaskDisplay, ASpotChannelPrintsItsInkOverTheComposite)
{
    test::test_application();
    struct InkCase {
        float solidity;
        std::uint8_t value;
        QColor seen;
    };
    // Base (200, 100, 50) under ink (0, 120, 191).
    InkCase const cases[] = {
        {0.0f, 0, QColor(0, 47, 37)},      // transparent full ink multiplies
        {1.0f, 0, QColor(0, 120, 191)},    // solid full ink covers
        {0.5f, 0, QColor(0, 84, 114)},     // halfway between the two
        {0.0f, 255, QColor(200, 100, 50)}, // no ink leaves the composite
        {0.0f, 128, QColor(100, 73, 43)},  // half ink, transparent
    };
    for (InkCase const& ink : cases) {
        Document document(40, 30, PixelFormat::rgba8());
        document.add_pixel_layer("Background", test::filled_rgba8(40, 30, 200, 100, 50, 255));
        std::uint64_t const id = document.allocate_channel_id();
        DocumentChannel channel(id, "Blue ink", DocumentChannelKind::spot, gray(40, 30, ink.value));
        DocumentChannelDisplayInfo info = channel.display_info();
        info.color = RgbColor{0, 120, 191};
        info.opacity = ink.solidity;
        channel.set_display_info(info);
        document.add_channel(std::move(channel));
        CanvasWidget canvas;
        canvas.resize(200, 150);
        canvas.set_document(&document);
        canvas.show();
        SCOPED_TRACE(testing::Message() << "solidity " << ink.solidity << ", value " << int(ink.value));
        // The composite prints the ink as it opens, and showing the channel
        // over it does not print it twice.
        for (bool const overlay : {false, true}) {
            SCOPED_TRACE(overlay ? "overlay on" : "composite");
            if (overlay) {
                canvas.set_document_channel_edit_target(id, MaskDisplayMode::Overlay);
            }
            QColor const seen = canvas.grab().toImage().pixelColor(canvas.widget_position(QPoint(10, 10)));
            EXPECT_NEAR(seen.red(), ink.seen.red(), 1);
            EXPECT_NEAR(seen.green(), ink.seen.green(), 1);
            EXPECT_NEAR(seen.blue(), ink.seen.blue(), 1);
        }
        // Alone, the channel shows as its grey values.
        canvas.set_mask_display_mode(MaskDisplayMode::ChannelOnly);
        EXPECT_EQ(canvas.grab().toImage().pixelColor(canvas.widget_position(QPoint(10, 10))),
            QColor(ink.value, ink.value, ink.value));
    }
}

} // namespace

namespace {

// The canvas as it shows a document (zoomed to `area` when one is given),
// and where the document's corner lies.
std::pair<QImage, QPoint> spot_ink_canvas_grab(Document& document, std::optional<QRect> area = std::nullopt)
{
    CanvasWidget canvas;
    canvas.resize(300, 300);
    canvas.set_document(&document);
    canvas.show();
    if (area) {
        canvas.zoom_to_document_rect(*area);
    }
    return std::pair(canvas.grab().toImage(), canvas.widget_position(QPoint(0, 0)));
}

// A file whose ink lies only in spot channels opens showing it, not a blank
// page.
TEST(MaskDisplay, ASpotInkFileOpensShowingItsInk)
{
    test::test_application();
    auto const grab_of = [](Document& document) { return spot_ink_canvas_grab(document); };
    {
        Document document = psd::DocumentIo::read_file(
            std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / "cmyk-spot.psd", psd::ReadOptions{});
        ASSERT_TRUE(std::any_of(document.channels().begin(), document.channels().end(),
            [](DocumentChannel const& channel) { return channel.kind() == DocumentChannelKind::spot; }));
        Document without_channels = document;
        without_channels.channels().clear();
        auto const [printed, origin] = grab_of(document);
        auto const [bare, bare_origin] = grab_of(without_channels);
        ASSERT_EQ(origin, bare_origin);
        int seen = 0;
        int inked = 0;
        for (int y = std::max(0, origin.y()); y < printed.height(); y += 4) {
            for (int x = std::max(0, origin.x()); x < printed.width(); x += 4) {
                ++seen;
                QColor const a = printed.pixelColor(x, y);
                QColor const b = bare.pixelColor(x, y);
                inked += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue())
                        > 60
                    ? 1
                    : 0;
            }
        }
        EXPECT_GT(inked, seen / 20);
    }
}

// A spot ink whose display record holds no colour prints in the colour the
// file gives the ink elsewhere (light teal), not in the default red: where
// it lies, red drops far more than green and blue.
TEST(MaskDisplay, ASpotInkPrintsInItsOwnColour)
{
    test::test_application();
    Document document = psd::DocumentIo::read_file(
        std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / "cmyk-alpha-spot.psd", psd::ReadOptions{});
    Document without_channels = document;
    without_channels.channels().clear();
    // The ink lies in a band of lettering across the middle of the page.
    QRect const inked(1348, 1491, 931, 137);
    auto const [printed, origin] = spot_ink_canvas_grab(document, inked);
    auto const [bare, bare_origin] = spot_ink_canvas_grab(without_channels, inked);
    ASSERT_EQ(origin, bare_origin);
    long long red_drop = 0;
    long long green_drop = 0;
    long long blue_drop = 0;
    for (int y = 0; y < printed.height(); y += 2) {
        for (int x = 0; x < printed.width(); x += 2) {
            QColor const a = printed.pixelColor(x, y);
            QColor const b = bare.pixelColor(x, y);
            red_drop += b.red() - a.red();
            green_drop += b.green() - a.green();
            blue_drop += b.blue() - a.blue();
        }
    }
    EXPECT_GT(red_drop, 0);
    EXPECT_GT(red_drop, 2 * green_drop);
    EXPECT_GT(red_drop, 2 * blue_drop);
}

TEST(MaskDisplay, ACurvesClippingPreviewHidesTheMaskView)
{
    using namespace velmor;
    using namespace velmor::ui;
    test::test_application();
    Document document(40, 30, PixelFormat::rgba8());
    document.add_pixel_layer("Background", test::filled_rgba8(40, 30, 0, 40, 255, 255));
    std::uint64_t const id = document.allocate_channel_id();
    document.add_channel(DocumentChannel(id, "Alpha 1", DocumentChannelKind::alpha, gray(40, 30, 64)));
    CanvasWidget canvas;
    canvas.resize(200, 150);
    canvas.set_document(&document);
    canvas.show();
    canvas.set_document_channel_edit_target(id, MaskDisplayMode::ChannelOnly);
    QPoint const inside = canvas.widget_position(QPoint(10, 10));
    canvas.set_curves_clipping_preview(CurvesClippingMode::Shadows, std::nullopt);
    EXPECT_EQ(canvas.grab().toImage().pixelColor(inside), QColor(0, 255, 255));
    canvas.set_curves_clipping_preview(std::nullopt, CurvesChannel::red);
    EXPECT_FALSE(canvas.curves_clipping_preview_mode().has_value());
    EXPECT_EQ(canvas.grab().toImage().pixelColor(inside), QColor(64, 64, 64));
}

} // namespace

namespace {

// A colour component and the Curves clipping display are read from the
// composite, so a new composite must show in them too: whether it comes from
// a forced refresh or from a background render (documents of 8,000,000
// pixels and more).
TEST(MaskDisplay, ViewsReadFromTheCompositeFollowEveryNewComposite)
{
    test::test_application();
    struct Case {
        char const* name;
        QSize size;
        bool forced;
        bool curves; // the Shadows clipping display, else the red component
        QColor before;
        QColor after;
    };
    // The background goes from (200, 40, 10) to (0, 40, 10).
    Case const cases[] = {
        {"component, forced refresh", QSize(40, 30), true, false, QColor(200, 200, 200), QColor(0, 0, 0)},
        {"component, background render", QSize(4000, 2000), false, false, QColor(200, 200, 200), QColor(0, 0, 0)},
        {"curves, forced refresh", QSize(40, 30), true, true, QColor(255, 255, 255), QColor(0, 255, 255)},
        {"curves, background render", QSize(4000, 2000), false, true, QColor(255, 255, 255), QColor(0, 255, 255)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Document document(c.size.width(), c.size.height(), PixelFormat::rgba8());
        document.add_pixel_layer("Background", test::filled_rgba8(c.size.width(), c.size.height(), 200, 40, 10, 255));
        CanvasWidget canvas;
        canvas.resize(200, 150);
        canvas.set_document(&document);
        canvas.show();
        if (c.curves) {
            canvas.set_curves_clipping_preview(CurvesClippingMode::Shadows, std::nullopt);
        } else {
            canvas.set_component_channel_preview(LayerEditTarget::RedComponent);
        }
        QPoint const inside = canvas.widget_position(QPoint(5, 5));
        auto shown = [&] { return canvas.grab().toImage().pixelColor(inside); };
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown() == c.before; }, 10000)) << qPrintable(shown().name());

        document.layers().front().pixels() = test::filled_rgba8(c.size.width(), c.size.height(), 0, 40, 10, 255);
        if (c.forced) {
            canvas.force_refresh();
        } else {
            canvas.document_changed();
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return canvas.render_settled() && shown() == c.after; }, 10000))
            << qPrintable(shown().name());
    }
}

} // namespace
