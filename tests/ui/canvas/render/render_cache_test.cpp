#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/render/canvas_painting.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/canvas/canvas_test_documents.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace {

using namespace velmor;
using namespace velmor::ui;

bool same_bytes(QImage const& a, QImage const& b)
{
    if (a.size() != b.size() || a.format() != b.format()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<std::size_t>(a.width()) * 4) != 0) {
            return false;
        }
    }
    return true;
}

struct ShownCanvas {
    explicit ShownCanvas(Document& document)
    {
        canvas.resize(400, 300);
        canvas.set_document(&document);
        canvas.show();
        canvas.ensure_render_cache();
    }
    QApplication& application = test::test_application();
    CanvasWidget canvas;
};

TEST(RenderCache, AnySequenceOfPatchesEqualsAFullRender)
{
    std::mt19937 random(7);
    Document document = test::two_layer_document(97, 61, random);
    ShownCanvas shown(document);
    ASSERT_FALSE(shown.canvas.render_cache_stale());
    int changes = 0;
    shown.canvas.set_document_changed_callback([&](CanvasWidget::DocumentChangeReason) { ++changes; });
    std::uniform_int_distribution<int> x_of(-10, 96), y_of(-10, 60), side(1, 30);
    for (int step = 0; step < 40; ++step) {
        QRect const rect(x_of(random), y_of(random), side(random), side(random));
        QRect const inside = rect & QRect(0, 0, 97, 61);
        PixelBuffer& pixels = document.layers()[1].pixels();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                std::uint8_t* pixel = pixels.pixel(x, y);
                for (int c = 0; c < 4; ++c) {
                    pixel[c] = static_cast<std::uint8_t>(random() & 255);
                }
            }
        }
        shown.canvas.document_changed(rect);
        ASSERT_FALSE(shown.canvas.render_cache_stale()) << step;
        ASSERT_TRUE(same_bytes(shown.canvas.render_cache_image(), render_document_rgba(document))) << step;
    }
    EXPECT_EQ(changes, 40);
    RenderCacheDiagnostics const counters = shown.canvas.render_cache_diagnostics();
    EXPECT_EQ(counters.full_refreshes, 1);
    EXPECT_GE(counters.dirty_region_batches, 30); // a few rectangles fall wholly outside
}

TEST(RenderCache, LargeOrFragmentedChangesMarkTheCacheStale)
{
    std::mt19937 random(3);
    Document document = test::two_layer_document(100, 100, random);
    QRegion many;
    for (int i = 0; i < 65; ++i) {
        many += QRect((i % 10) * 10, (i / 10) * 10, 1, 1);
    }
    QRegion sixty_four;
    for (int i = 0; i < 64; ++i) {
        sixty_four += QRect((i % 10) * 10, (i / 10) * 10, 1, 1);
    }
    struct Case {
        char const* name;
        QRegion region;
        bool stale;
        bool repainted;
    };
    Case const cases[] = {
        {"half plus a row", QRegion(0, 0, 100, 51), true, true},
        {"exactly half", QRegion(0, 0, 100, 50), false, true},
        {"65 rectangles", many, true, true},
        {"64 rectangles", sixty_four, false, true},
        {"outside the document", QRegion(200, 200, 5, 5), false, false},
        {"empty", QRegion(), true, true},
    };
    for (Case const& c : cases) {
        ShownCanvas shown(document);
        int changes = 0;
        shown.canvas.set_document_changed_callback([&] { ++changes; });
        shown.canvas.document_changed(c.region);
        EXPECT_EQ(shown.canvas.render_cache_stale(), c.stale) << c.name;
        EXPECT_EQ(changes, 1) << c.name;
    }
}

TEST(RenderCache, AHiddenCanvasOnlyMarksItselfStale)
{
    test::test_application();
    std::mt19937 random(5);
    Document document = test::two_layer_document(20, 20, random);
    CanvasWidget canvas;
    canvas.set_document(&document);
    canvas.ensure_render_cache();
    canvas.document_changed(QRect(0, 0, 2, 2));
    EXPECT_TRUE(canvas.render_cache_stale());
    EXPECT_EQ(canvas.render_cache_diagnostics().partial_patches, 0);
}

TEST(RenderCache, PatchesOfTheWrongSizeOrOutsideAreSkipped)
{
    std::mt19937 random(9);
    Document document = test::two_layer_document(30, 30, random);
    ShownCanvas shown(document);
    QImage const before = shown.canvas.render_cache_image();
    QImage small(4, 4, QImage::Format_RGBA8888);
    small.fill(Qt::green);
    EXPECT_FALSE(shown.canvas.patch_render_cache_patches({{QRect(0, 0, 5, 5), small}}));
    EXPECT_FALSE(shown.canvas.patch_render_cache_patches({{QRect(28, 28, 4, 4), small}}));
    EXPECT_FALSE(shown.canvas.patch_render_cache_patches({}));
    EXPECT_EQ(shown.canvas.render_cache_diagnostics().partial_patches, 0);
    EXPECT_TRUE(same_bytes(shown.canvas.render_cache_image(), before));
    EXPECT_TRUE(shown.canvas.patch_render_cache_patches({{QRect(26, 26, 4, 4), small}, {QRect(0, 0, 5, 5), small}}));
    EXPECT_EQ(shown.canvas.render_cache_diagnostics().partial_patches, 1);
    EXPECT_EQ(shown.canvas.render_cache_image().pixelColor(27, 27), QColor(Qt::green));
}

TEST(RenderCache, AStoredCompositeOfTheRightKindShowsAtOnceAndIsAlwaysRemoved)
{
    test::test_application();
    struct Case {
        char const* name;
        PixelFormat format;
        int width;
        bool used;
    };
    Case const cases[] = {
        {"rgba8 of the document's size", PixelFormat::rgba8(), 8, true},
        {"five channels", PixelFormat{ColorModel::rgb, BitDepth::bits_8, 5}, 8, true},
        {"three channels", PixelFormat::rgb8(), 8, false},
        {"another size", PixelFormat::rgba8(), 7, false},
        {"16 bits", PixelFormat{ColorModel::rgb, BitDepth::bits_16, 4}, 8, false},
    };
    for (Case const& c : cases) {
        Document document(8, 6, PixelFormat::rgba8());
        document.add_pixel_layer("White", test::filled_rgba8(8, 6, 255, 255, 255, 255));
        PixelBuffer composite(c.width, 6, c.format);
        composite.clear(0);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < c.width; ++x) {
                std::uint8_t* pixel = composite.pixel(x, y);
                pixel[0] = 10;
                pixel[1] = 20;
                pixel[2] = 30;
                if (c.format.channels > 3) {
                    pixel[3] = 255;
                }
            }
        }
        document.metadata().composite = composite;
        CanvasWidget canvas;
        canvas.set_document(&document);
        EXPECT_FALSE(document.metadata().composite.has_value()) << c.name;
        EXPECT_EQ(canvas.render_cache_stale(), !c.used) << c.name;
        if (c.used) {
            EXPECT_EQ(canvas.render_cache_image().pixelColor(3, 3), QColor(10, 20, 30)) << c.name;
            EXPECT_EQ(canvas.render_cache_diagnostics().full_refreshes, 0) << c.name;
        }
    }
}

TEST(RenderCache, ABackgroundResultForAnOlderDocumentIsDropped)
{
    qputenv("VELMOR_PROCESSING_RENDER_TEST_DELAY_MS", "60");
    std::mt19937 random(11);
    Document document = test::two_layer_document(40, 30, random);
    ShownCanvas shown(document);
    shown.canvas.document_changed_async_preview();
    ASSERT_TRUE(shown.canvas.async_render_running());
    shown.canvas.hide(); // no paint may render the cache meanwhile
    shown.canvas.document_changed(); // a regular change while the worker runs
    QTRY_VERIFY_WITH_TIMEOUT(!shown.canvas.async_render_running(), 5000);
    EXPECT_TRUE(shown.canvas.render_cache_stale());
    EXPECT_EQ(shown.canvas.render_cache_diagnostics().full_refreshes, 1);
    qunsetenv("VELMOR_PROCESSING_RENDER_TEST_DELAY_MS");
}

TEST(RenderCache, ALivePreviewAskedAgainShowsItsResultThenRendersAgain)
{
    qputenv("VELMOR_PROCESSING_RENDER_TEST_DELAY_MS", "40");
    std::mt19937 random(13);
    Document document = test::two_layer_document(40, 30, random);
    ShownCanvas shown(document);
    document.layers()[1].set_opacity(0.5f);
    shown.canvas.document_changed_async_preview();
    document.layers()[1].set_opacity(0.25f);
    shown.canvas.document_changed_async_preview(); // only asks for a rerun
    QTRY_VERIFY_WITH_TIMEOUT(shown.canvas.render_cache_diagnostics().full_refreshes >= 2, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(shown.canvas.render_settled(), 5000);
    EXPECT_EQ(shown.canvas.render_cache_diagnostics().full_refreshes, 3);
    EXPECT_TRUE(same_bytes(shown.canvas.render_cache_image(), render_document_rgba(document)));
    qunsetenv("VELMOR_PROCESSING_RENDER_TEST_DELAY_MS");
}

TEST(RenderCache, ACanvasDestroyedMidRenderJoinsItsWorker)
{
    qputenv("VELMOR_PROCESSING_RENDER_TEST_DELAY_MS", "30");
    std::mt19937 random(17);
    Document document = test::two_layer_document(40, 30, random);
    {
        ShownCanvas shown(document);
        shown.canvas.document_changed_async_preview();
        ASSERT_TRUE(shown.canvas.async_render_running());
    }
    // The posted result finds no canvas and is dropped.
    QCoreApplication::processEvents();
    qunsetenv("VELMOR_PROCESSING_RENDER_TEST_DELAY_MS");
}

TEST(RenderCache, PixelReadOutMatchesTheScreenEvenWhenStale)
{
    std::mt19937 random(19);
    Document document = test::two_layer_document(16, 16, random);
    document.layers()[1].set_opacity(0.4f);
    ShownCanvas shown(document);
    QImage const expected = render_document_rgba(document);
    EXPECT_EQ(shown.canvas.compose_document_pixel(5, 6), expected.pixelColor(5, 6));
    shown.canvas.document_changed();
    ASSERT_TRUE(shown.canvas.render_cache_stale());
    EXPECT_EQ(shown.canvas.compose_document_pixel(9, 2), expected.pixelColor(9, 2));
    EXPECT_EQ(shown.canvas.compose_document_pixel(-1, 2), QColor(Qt::transparent));
}

} // namespace

namespace {


QImage cache_canvas_frame(CanvasWidget& canvas, double pixel_ratio, QPoint at)
{
    QImage frame(QSize(330, 240) * pixel_ratio, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(pixel_ratio);
    frame.fill(QColor(90, 30, 160));
    canvas.render(&frame, at);
    return frame;
}

void pan_cache_canvas_by(CanvasWidget& canvas, QPoint by)
{
    canvas.begin_pan_at_global_position(canvas.mapToGlobal(QPoint(150, 100)));
    canvas.pan_to_global_position(canvas.mapToGlobal(QPoint(150, 100) + by));
    canvas.end_pan();
}

} // namespace

TEST(RenderCache, PremultipliedCopiesOfTheHalvedLevelsPaintThePixelsOfTheLevels)
{
    std::mt19937 random(31);
    Document document = test::translucent_noise_document(1301, 977, random);
    Document reference_document = document;
    ShownCanvas copies(document);
    ShownCanvas levels(reference_document);
    levels.canvas.set_display_painter_copies_enabled_for_testing(false);
    // Views by name, each applied to both canvases in turn.
    std::vector<std::pair<char const*, std::function<void(CanvasWidget&)>>> const views = {
        {"fit", [](CanvasWidget& c) { c.fit_to_view(); }},
        {"pan 7 at fit", [](CanvasWidget& c) { pan_cache_canvas_by(c, {7, 0}); }},
        {"pan back with a row", [](CanvasWidget& c) { pan_cache_canvas_by(c, {-7, 3}); }},
        {"zoom 0.5", [](CanvasWidget& c) { c.set_zoom_centered(0.5); }},
        {"zoom 0.37 about a point", [](CanvasWidget& c) { c.zoom_at_widget_point(QPointF(101.3, 77.9), 0.74); }},
        {"pan at 0.37", [](CanvasWidget& c) { pan_cache_canvas_by(c, {-9, 4}); }},
        {"zoom 0.13", [](CanvasWidget& c) { c.set_zoom_centered(0.13); }},
        {"zoom 0.06", [](CanvasWidget& c) { c.set_zoom_centered(0.06); }},
        {"zoom 0.26 and a pan", [](CanvasWidget& c) { c.set_zoom_centered(0.26); pan_cache_canvas_by(c, {5, -2}); }},
        {"zoom 0.8, the cache itself", [](CanvasWidget& c) { c.set_zoom_centered(0.8); }},
        {"fit once more", [](CanvasWidget& c) { c.fit_to_view(); }},
    };
    std::uniform_int_distribution<int> x_of(-10, 1300), y_of(-10, 976), side(1, 90);
    for (auto const& [name, apply] : views) {
        SCOPED_TRACE(name);
        apply(copies.canvas);
        apply(levels.canvas);
        for (int round = 0; round < 2; ++round) {
            for (double const pixel_ratio : {1.0, 2.0, 1.5}) {
                for (QPoint const at : {QPoint(), QPoint(17, -11)}) {
                    ASSERT_EQ(cache_canvas_frame(copies.canvas, pixel_ratio, at), cache_canvas_frame(levels.canvas, pixel_ratio, at))
                        << "ratio " << pixel_ratio << " at " << at.x() << ", round " << round;
                }
            }
            // The same edit on both documents: the copies follow the patch.
            QRect const rect(x_of(random), y_of(random), side(random), side(random));
            QRect const inside = rect & QRect(0, 0, 1301, 977);
            std::uint8_t const value = static_cast<std::uint8_t>(random() & 255);
            for (Document* edited : {&document, &reference_document}) {
                PixelBuffer& pixels = edited->layers()[0].pixels();
                for (int y = inside.top(); y <= inside.bottom(); ++y) {
                    for (int x = inside.left(); x <= inside.right(); ++x) {
                        std::uint8_t* pixel = pixels.pixel(x, y);
                        pixel[0] = value;
                        pixel[3] = static_cast<std::uint8_t>((x + y) & 255);
                    }
                }
            }
            copies.canvas.document_changed(rect);
            levels.canvas.document_changed(rect);
        }
    }
}

namespace {



// The checkerboard as one fill per square over the whole target, clipped to
// its exposed part: the drawing the canvas's tiled fill must match.
void reference_checkerboard(QPainter& painter, QRectF const& target, QRect exposed)
{
    QRect const aligned = target.toAlignedRect();
    QRect const visible = aligned & exposed;
    if (!(target.width() > 0.0) || !(target.height() > 0.0) || visible.isEmpty()) {
        return;
    }
    painter.save();
    painter.setClipRect(QRectF(visible) & target);
    // Squares wholly before the visible part are skipped, whole squares at a time.
    int const skipped_x = (visible.left() - aligned.left()) / checkerboard_square * checkerboard_square;
    int const skipped_y = (visible.top() - aligned.top()) / checkerboard_square * checkerboard_square;
    for (int y = skipped_y; y <= visible.bottom() - aligned.top(); y += checkerboard_square) {
        for (int x = skipped_x; x <= visible.right() - aligned.left(); x += checkerboard_square) {
            bool const even = ((x + y) / checkerboard_square) % 2 == 0;
            painter.fillRect(QRect(aligned.topLeft() + QPoint(x, y), QSize(checkerboard_square, checkerboard_square)),
                even ? checkerboard_even_color : checkerboard_odd_color);
        }
    }
    painter.restore();
}

struct Device {
    char const* name;
    QImage::Format format;
    double pixel_ratio;
    QPointF translation; // of the painter, as a redirected widget painter has
};

QImage board(Device const& device, QRectF const& target, QRect exposed, bool reference)
{
    QImage image(QSize(260, 190) * device.pixel_ratio, device.format);
    image.setDevicePixelRatio(device.pixel_ratio);
    image.fill(QColor(90, 30, 160)); // what lies outside the exposed area must stay
    QPainter painter(&image);
    painter.translate(device.translation);
    if (reference) {
        painter.fillRect(exposed, canvas_background_color);
        reference_checkerboard(painter, target, exposed);
    } else {
        fill_canvas_background(painter, target, exposed);
        draw_checkerboard(painter, target, exposed);
    }
    painter.end();
    return image;
}

TEST(CanvasPainting, TheBackgroundAndTiledCheckerboardSetThePixelsOfAFullFillAndOneFillPerSquare)
{
    QApplication& application = velmor::test::test_application();
    (void)application;
    struct Case {
        char const* name;
        QRectF target;
        QRect exposed;
    };
    Case const cases[] = {
        {"whole widget covered", QRectF(-300.0, -200.0, 900.0, 700.0), QRect(0, 0, 260, 190)},
        {"fitted with margins", QRectF(40.0, 40.0, 180.0, 110.0), QRect(0, 0, 260, 190)},
        {"fractional corner at fit", QRectF(37.4, 21.6, 171.3, 128.55), QRect(0, 0, 260, 190)},
        {"corner past a half pixel", QRectF(37.7, 21.8, 171.6, 128.9), QRect(0, 0, 260, 190)},
        {"corner at a half pixel", QRectF(37.5, 21.5, 171.0, 128.0), QRect(0, 0, 260, 190)},
        {"negative fractional corner", QRectF(-17.5, -5.25, 211.75, 160.5), QRect(0, 0, 260, 190)},
        {"exposed strip", QRectF(10.0, 12.0, 230.0, 170.0), QRect(101, 33, 7, 140)},
        {"exposed corner off the target", QRectF(50.3, 60.7, 100.0, 80.0), QRect(0, 0, 61, 69)},
        {"smaller than a square", QRectF(130.2, 90.9, 5.3, 7.1), QRect(0, 0, 260, 190)},
        {"outside the exposed area", QRectF(10.0, 10.0, 30.0, 30.0), QRect(200, 100, 40, 40)},
        {"empty target", QRectF(10.0, 10.0, 0.0, 30.0), QRect(0, 0, 260, 190)},
        {"far beyond the widget at deep zoom", QRectF(-2.0e7 - 0.25, -1.5e7 - 0.5, 4.0e7, 3.0e7), QRect(20, 10, 200, 150)},
        {"thinner than a pixel", QRectF(60.2, 20.4, 0.5, 100.0), QRect(0, 0, 260, 190)},
    };
    Device const devices[] = {
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, 1.0, QPointF()},
        {"opaque, redirected", QImage::Format_RGB32, 1.0, QPointF(13.0, -7.0)},
        {"half-pixel translation", QImage::Format_ARGB32_Premultiplied, 1.0, QPointF(0.5, 2.5)},
        {"device pixel ratio 2", QImage::Format_ARGB32_Premultiplied, 2.0, QPointF()},
        {"device pixel ratio 1.5", QImage::Format_RGB32, 1.5, QPointF(3.0, 1.0)},
    };
    for (Device const& device : devices) {
        for (Case const& c : cases) {
            SCOPED_TRACE(std::string(device.name) + ", " + c.name);
            QImage const expected = board(device, c.target, c.exposed, true);
            EXPECT_EQ(board(device, c.target, c.exposed, false), expected);
        }
    }
}

} // namespace

namespace {

// A palette document shows only its palette's colours, also where layers
// blend into colours between them: a whole render and a patch alike.
TEST(RenderCache, APaletteDocumentShowsOnlyItsColours)
{
    test::test_application();
    struct Case {
        char const* name;
        QRect painted; // the top layer's pixels at 30 % black
        bool patch;    // reported as a changed rectangle after the first render
    };
    Case const cases[] = {
        {"whole render", QRect(0, 0, 40, 30), false},
        {"patch", QRect(4, 4, 6, 6), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Document document(40, 30, PixelFormat::rgba8());
        document.add_pixel_layer("Background", test::filled_rgba8(40, 30, 255, 255, 255, 255));
        Layer& top = document.add_pixel_layer("Shade", test::filled_rgba8(40, 30, 0, 0, 0, 0));
        PaletteEditing palette;
        palette.colors = {RgbColor{0, 0, 0}, RgbColor{255, 255, 255}};
        palette.revision = 1;
        document.palette_editing() = palette;
        auto paint = [&] {
            for (int y = c.painted.top(); y <= c.painted.bottom(); ++y) {
                for (int x = c.painted.left(); x <= c.painted.right(); ++x) {
                    std::uint8_t* pixel = top.pixels().pixel(x, y);
                    pixel[3] = 77;
                }
            }
        };
        if (!c.patch) {
            paint();
        }
        ShownCanvas shown(document);
        if (c.patch) {
            paint();
            shown.canvas.document_changed(c.painted);
            ASSERT_FALSE(shown.canvas.render_cache_stale());
        }
        // 30 % black over white is (178, 178, 178) unsnapped; white is nearest.
        QImage const image = shown.canvas.render_cache_image();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixelColor(c.painted.center()), QColor(255, 255, 255));
        EXPECT_EQ(shown.canvas.grab().toImage().pixelColor(shown.canvas.widget_position(c.painted.center())),
            QColor(255, 255, 255));
    }
}

} // namespace
