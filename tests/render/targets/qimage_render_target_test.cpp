/*
 * Checks that drawing into a QImage through its render target gives the same bytes by whole rows
 * as by the per-pixel float arithmetic. A reference function computes the wanted pixel, and a
 * shared helper fills an image, blends 256 rows into it and compares the results, for formats with
 * and without an alpha channel. Two tests feed that helper with patterns that sweep alphas,
 * opacities and colour bytes. Others go through the layer compositor, or check the placement of
 * the image and the refusal of unusable images.
 */
#include "render/walk/layer_tree_compositor.h"
#include "render/targets/qimage_render_target.h"

#include "tests/render/render_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <vector>

using namespace velmor;

namespace {

// Holds straight colour, not multiplied by the alpha, in the byte order of Format_RGBA8888.
struct Px {
    std::uint8_t r, g, b, a;
};

// Normal source-over as the per-pixel road computes it: the source alpha as a
// fraction times the opacity, then the float composite of colour and alpha.
Px float_road(Rgb8 src, int source_alpha, Rgb8 dst, int backdrop_alpha, float opacity, bool has_alpha)
{
    float const a = clamp_unit(float(source_alpha) / 255.0f * opacity);
    // With nothing to add, the backdrop comes back byte for byte, including the colour of a pixel
    // whose alpha is 0. Written as a negated test, it also catches a NaN.
    if (!(a > 0.0f)) {
        return {dst[0], dst[1], dst[2], std::uint8_t(backdrop_alpha)};
    }
    // An image without an alpha channel counts as fully covered, so its output alpha stays 255
    // whatever is drawn.
    float const t = has_alpha ? float(backdrop_alpha) / 255.0f : 1.0f;
    Rgb8 const c = composite_blended_rgb(src, dst, BlendMode::normal, a, t);
    // For source alpha 77, backdrop alpha 200 and opacity 0.8, a is about 0.2416 and t about
    // 0.7843, so the result is 0.8364 x 255 = 213.3, stored as 213.
    std::uint8_t const out_alpha = has_alpha ? clamp_byte((t * (1.0f - a) + a) * 255.0f) : 255;
    return {c[0], c[1], c[2], out_alpha};
}

// Blends one 256-pixel row per backdrop row with blend_rgba8_row and checks
// every pixel against the float road. `source`/`backdrop` give the colours
// and alphas of column x in row y.
template <class Source, class Backdrop>
void expect_rows_match_float_road(QImage::Format format, float opacity, Source source, Backdrop backdrop)
{
    bool const has_alpha = format == QImage::Format_RGBA8888;
    // QImage leaves new pixels uninitialised, so the loops below must write every one of them
    // before the target blends.
    QImage image(256, 256, format);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            Px const d = backdrop(x, y);
            // Rows are addressed through scanLine because Qt aligns the start of each row, so the
            // row length is not the width times the pixel size in general.
            std::uint8_t* p = image.scanLine(y) + x * (has_alpha ? 4 : 3);
            p[0] = d.r;
            p[1] = d.g;
            p[2] = d.b;
            if (has_alpha) {
                p[3] = d.a;
            }
        }
    }
    ui::QImageRenderTarget target(&image, 0, 0);
    std::vector<std::uint8_t> row(256 * 4);
    int mismatches = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            // The source and backdrop functions are called again when the results are checked,
            // since the blend has overwritten the backdrop by then. They must therefore depend on
            // x and y alone and give the same answer both times.
            Px const s = source(x, y);
            row[std::size_t(x) * 4] = s.r;
            row[std::size_t(x) * 4 + 1] = s.g;
            row[std::size_t(x) * 4 + 2] = s.b;
            row[std::size_t(x) * 4 + 3] = s.a;
        }
        target.blend_rgba8_row(0, y, row.data(), 256, 4, opacity);
        // Reporting stops after five differing pixels in a call, while the remaining rows are
        // still blended. The count starts again in the next call, so each opacity and format can
        // show its own failures.
        for (int x = 0; x < 256 && mismatches < 5; ++x) {
            Px const s = source(x, y);
            Px const d = backdrop(x, y);
            // The RGB888 image never stored d.a, so the reference is given 255 and a caller may
            // pass any backdrop alpha for that format.
            Px const want = float_road({s.r, s.g, s.b}, s.a, {d.r, d.g, d.b}, has_alpha ? d.a : 255, opacity, has_alpha);
            std::uint8_t const* p = image.constScanLine(y) + x * (has_alpha ? 4 : 3);
            bool const same = p[0] == want.r && p[1] == want.g && p[2] == want.b && (!has_alpha || p[3] == want.a);
            if (!same) {
                ++mismatches;
                ADD_FAILURE() << "opacity " << opacity << " source (" << int(s.r) << "," << int(s.g) << ","
                              << int(s.b) << "," << int(s.a) << ") backdrop (" << int(d.r) << "," << int(d.g)
                              << "," << int(d.b) << "," << int(d.a) << "): got (" << int(p[0]) << ","
                              << int(p[1]) << "," << int(p[2]) << "," << int(has_alpha ? p[3] : 255)
                              << ") want (" << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
                              << int(want.a) << ")";
            }
        }
    }
}

std::uint8_t b8(int v)
{
    // Keeps the low eight bits, so growing patterns wrap round instead of saturating: 63 x 37 =
    // 2331 becomes 27.
    return std::uint8_t(v & 255);
}

} // namespace

// Every source alpha, backdrop alpha and opacity byte, with colours that
// wander through the byte range as the alphas do.
TEST(QImageRenderTarget, RowBlendGivesTheFloatRoadsBytesForEveryAlphaAndOpacityByte)
{
    for (int k = 0; k <= 255; ++k) {
        float const opacity = float(k) / 255.0f;
        // Column x is the source alpha and row y the backdrop alpha, so one image holds all 65,536
        // pairs for this opacity. The colours also depend on k and so change from one opacity to
        // the next.
        expect_rows_match_float_road(
            QImage::Format_RGBA8888, opacity,
            [k](int x, int y) { return Px{b8(x * 7 + y * 3 + k), b8(x * 5 + k * 11), b8(y * 13 + x), b8(x)}; },
            [k](int x, int y) { return Px{b8(y * 7 + k * 5), b8(x + y), b8(k * 3 + x * 11 + y), b8(y)}; });
        // With an opaque backdrop y is not needed for alpha. It becomes the source green instead,
        // which pairs every green byte with every source alpha.
        expect_rows_match_float_road(
            QImage::Format_RGB888, opacity,
            [k](int x, int y) { return Px{b8(x * 7 + y * 3 + k), b8(y), b8(y * 13 + x), b8(x)}; },
            [k](int x, int y) { return Px{b8(y * 7 + k * 5), b8(x), b8(k * 3 + x * 11 + y), 255}; });
    }
}

// Every pair of source and backdrop channel bytes at a few alpha and opacity
// settings, including opacities that are not a whole byte.
TEST(QImageRenderTarget, RowBlendGivesTheFloatRoadsBytesForEverySourceAndBackdropByte)
{
    struct Case {
        int source_alpha;
        int backdrop_alpha;
        float opacity;
    };
    // The list includes an empty backdrop, a source of alpha 0 that must change nothing, and very
    // faint sources. Opacity 0.5 is 127.5 / 255 and 0.37 is 94.35 / 255, values that a kernel
    // working from a rounded opacity byte could get wrong.
    Case const cases[] = {
        {255, 255, 0.5f}, {128, 255, 1.0f}, {77, 200, 0.8f}, {255, 0, 0.3f}, {1, 1, 1.0f},
        {254, 255, 1.0f / 255.0f}, {200, 17, 0.37f}, {255, 128, 1.0f}, {0, 90, 1.0f},
    };
    for (Case const& c : cases) {
        for (QImage::Format format : {QImage::Format_RGBA8888, QImage::Format_RGB888}) {
            expect_rows_match_float_road(
                format, c.opacity,
                [&](int x, int y) { return Px{b8(x), b8(255 - x), b8(x ^ y), b8(c.source_alpha)}; },
                [&](int, int y) { return Px{b8(y), b8(y), b8(255 - y), b8(c.backdrop_alpha)}; });
        }
    }
}

TEST(QImageRenderTarget, HalfBlackOverWhiteIsOneHundredTwentyEightOnBothFormats)
{
    for (QImage::Format format : {QImage::Format_RGBA8888, QImage::Format_RGB888}) {
        QImage image(2, 1, format);
        image.fill(Qt::white);
        ui::QImageRenderTarget target(&image, 0, 0);
        Layer layer = test::pixel_layer(1, test::solid_row(2, {0, 0, 0, 255}));
        layer.set_opacity(0.5f);
        render_detail::composite_layers(target, std::vector<Layer>{layer}, Rect{0, 0, 2, 1}, nullptr, false,
            nullptr, nullptr);
        std::uint8_t const* p = image.constScanLine(0);
        EXPECT_EQ(p[0], 128); // 255 × 0.5 = 127.5, rounded half away from zero
        EXPECT_EQ(p[1], 128);
        EXPECT_EQ(p[2], 128);
        // In RGB888 the fourth byte is the red of the second pixel, so alpha is checked just for
        // the format that has it.
        if (format == QImage::Format_RGBA8888) {
            EXPECT_EQ(p[3], 255);
        }
    }
}

// A disabled mask takes the row blend and a mask of 255 everywhere takes the
// per-pixel road: both must show the same bytes.
TEST(QImageRenderTarget, RowBlendAndPerPixelRoadAgreeThroughTheCompositor)
{
    int const width = 64;
    PixelBuffer pixels(width, 1, PixelFormat::rgba8());
    for (int x = 0; x < width; ++x) {
        std::uint8_t* p = pixels.pixel(x, 0);
        p[0] = b8(x * 37);
        p[1] = b8(x * 11 + 5);
        p[2] = b8(255 - x * 3);
        // Runs from 3 to 255 without wrapping, so the row holds nearly clear pixels as well as an
        // opaque one. The opacity of 0.6 then scales them all.
        p[3] = b8(x * 4 + 3);
    }
    auto render = [&](bool mask_disabled) {
        Layer layer = test::pixel_layer(1, pixels);
        layer.set_opacity(0.6f);
        LayerMask mask;
        mask.bounds = Rect{0, 0, width, 1};
        mask.pixels = PixelBuffer(width, 1, PixelFormat::gray8());
        mask.pixels.clear(255);
        // This flag is the one difference between the two renders. A mask value of 255 hides
        // nothing, so both must show the same picture.
        mask.disabled = mask_disabled;
        layer.set_mask(mask);
        QImage image(width, 1, QImage::Format_RGBA8888);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.scanLine(0) + x * 4;
            p[0] = b8(x * 5);
            p[1] = b8(200 - x);
            p[2] = b8(x * 9);
            p[3] = b8(x * 3 + 60);
        }
        ui::QImageRenderTarget target(&image, 0, 0);
        render_detail::composite_layers(target, std::vector<Layer>{layer}, Rect{0, 0, width, 1}, nullptr, false,
            nullptr, nullptr);
        // The bytes are copied out because the image is destroyed when the lambda returns. The
        // single row is 64 x 4 = 256 bytes, with no padding to skip.
        return std::vector<std::uint8_t>(image.constBits(), image.constBits() + width * 4);
    };
    EXPECT_EQ(render(true), render(false));
}

TEST(QImageRenderTarget, OriginPlacesTheImageAndNothingIsWrittenOutside)
{
    QImage image(2, 1, QImage::Format_RGBA8888);
    // The pixels of a new QImage are undefined, so the exact bytes checked below need a cleared
    // start.
    image.fill(Qt::transparent);
    ui::QImageRenderTarget target(&image, 3, 0);
    EXPECT_EQ(target.rect(), (Rect{3, 0, 2, 1}));
    // A row from x = 2 to 5: only document columns 3 and 4 land, as image 0 and 1.
    std::uint8_t const row[] = {1, 1, 1, 255, 10, 20, 30, 255, 40, 50, 60, 255, 9, 9, 9, 255};
    target.blend_rgba8_row(2, 0, row, 4, 4, 1.0f);
    target.blend_rgba8_row(2, 1, row, 4, 4, 1.0f); // below the image
    std::uint8_t const* p = image.constScanLine(0);
    EXPECT_EQ((std::array<int, 8>{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]}),
        (std::array<int, 8>{10, 20, 30, 255, 40, 50, 60, 255}));
    // Column 2 is just left of the image and reads as uncovered. Reads take document coordinates
    // like the blends, so column 4 below is image column 1.
    EXPECT_EQ(target.read(2, 0).alpha, 0.0f);
    EXPECT_EQ(target.read(4, 0).color, (Rgb8{40, 50, 60}));
}

TEST(QImageRenderTarget, RejectsImagesItCannotDrawInto)
{
    QImage null_image;
    QImage premultiplied(2, 2, QImage::Format_ARGB32_Premultiplied);
    // Three different refusals: a valid pointer to an image with no pixels, a format whose colours
    // are multiplied by alpha, and no image at all.
    EXPECT_THROW(ui::QImageRenderTarget(&null_image, 0, 0), std::invalid_argument);
    EXPECT_THROW(ui::QImageRenderTarget(&premultiplied, 0, 0), std::invalid_argument);
    EXPECT_THROW(ui::QImageRenderTarget(nullptr, 0, 0), std::invalid_argument);
}
