/*
 * Calls image_size_change and canvas_size_change directly and checks the DocumentGeometryChange
 * they return: the changed copy of the document if there is one, the history label, the status
 * text and whether the pixel size changed. The source document must stay as it was in every
 * outcome, including refusal and lack of memory. Palette documents get tests of their own, since
 * resampling and new canvas area would otherwise bring in colours that the palette does not hold.
 */
#include "ui/main_window/setup_dialogs/document_geometry_change.h"

#include "core/model/smart_object_metadata.h"
#include "core/pixels/pixel_buffers_identical.h"
#include "tests/support/qt_test_application.h"
#include "tests/ui/main_window/support/address_space_limit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using velmor::CanvasAnchor;
using velmor::Document;
using velmor::PixelBuffer;
using velmor::PixelFormat;
using velmor::ui::canvas_size_change;
using velmor::ui::CanvasSizeRequest;
using velmor::ui::image_size_change;
using velmor::ui::ImageSizeRequest;

// 800 x 600: an opaque blue "Background" and a "Paint" layer with one red
// pixel at its top-left corner.
Document picture()
{
    Document document(800, 600, PixelFormat::rgb8());
    PixelBuffer blue(800, 600, PixelFormat::rgb8());
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            blue.pixel(x, y)[2] = 255;
        }
    }
    document.add_pixel_layer("Background", blue);
    PixelBuffer paint(800, 600, PixelFormat::rgba8());
    paint.pixel(0, 0)[0] = 255;
    paint.pixel(0, 0)[3] = 255;
    document.add_pixel_layer("Paint", paint);
    return document;
}

// Takes the document by value, so the caller's copy stays free of smart objects. The metadata key
// on the last layer is enough to make it count as one.
Document with_smart_object(Document document)
{
    document.layers().back().metadata()[velmor::smart_object_key] = "uuid";
    return document;
}

ImageSizeRequest image_request(int width, int height, double resolution, bool resample)
{
    ImageSizeRequest request;
    request.width = width;
    request.height = height;
    request.resolution = resolution;
    request.resample = resample;
    return request;
}

TEST(ImageSizeChange, ResolutionAloneAndResamplingRecordWhatChanged)
{
    velmor::test::test_application();
    Document const document = picture(); // 300 ppi
    struct Case {
        ImageSizeRequest request;
        bool smart = false;
        bool recorded;
        char const* label;
        char const* status;
        bool size_changed;
    };
    // Inches in the status are pixels over ppi: 400 / 300 = 1.33 and 800 / 72 = 11.11. A
    // resolution of 300.005 is close enough to 300 not to be recorded, yet the status still quotes
    // the requested number. With a smart object only a new pixel size is refused; 800 x 600 at 72
    // ppi resamples nothing and goes through. Resampling to the same size and resolution gives
    // neither a change nor a message.
    Case const cases[] = {
        {image_request(800, 600, 300, false), false, false, "", "Image size unchanged; print resolution set to 300 ppi", false},
        {image_request(800, 600, 300.005, false), false, false, "", "Image size unchanged; print resolution set to 300.005 ppi", false},
        {image_request(800, 600, 150, false), false, true, "Print resolution", "Image size unchanged; print resolution set to 150 ppi", false},
        {image_request(800, 600, 300, true), false, false, "", "", false},
        {image_request(400, 300, 300, true), false, true, "Image size", "Image 400 x 300 px (1.33 x 1.00 in) at 300 ppi", true},
        {image_request(800, 600, 72, true), false, true, "Image size", "Image 800 x 600 px (11.11 x 8.33 in) at 72 ppi", false},
        {image_request(400, 300, 300, true), true, false, "", "Rasterize Smart Objects before changing document geometry", false},
        {image_request(800, 600, 72, true), true, true, "Image size", "Image 800 x 600 px (11.11 x 8.33 in) at 72 ppi", false},
    };
    for (Case const& c : cases) {
        Document const source = c.smart ? with_smart_object(document) : document;
        velmor::ui::DocumentGeometryChange const change = image_size_change(source, c.request);
        SCOPED_TRACE(c.status);
        EXPECT_EQ(change.document.has_value(), c.recorded);
        EXPECT_EQ(change.history_label, c.label);
        EXPECT_EQ(change.status, c.status);
        EXPECT_EQ(change.size_changed, c.size_changed);
        // A refused or unneeded change carries no document, so there is nothing more to compare in
        // those rows.
        if (change.document) {
            EXPECT_EQ(change.document->width(), c.request.width);
            EXPECT_EQ(change.document->height(), c.request.height);
            EXPECT_DOUBLE_EQ(change.document->print_settings().horizontal_resolution, c.request.resolution);
            EXPECT_DOUBLE_EQ(change.document->print_settings().vertical_resolution, c.request.resolution);
        }
        // The open document is never touched: the change is a copy.
        EXPECT_EQ(source.width(), 800);
        EXPECT_DOUBLE_EQ(source.print_settings().horizontal_resolution, 300);
    }
}

TEST(CanvasSizeChange, AnchorsPlaceTheOldPictureAndOnlyTheBackgroundTakesTheColour)
{
    velmor::test::test_application();
    Document const document = picture();
    struct Case {
        int width;
        int height;
        CanvasAnchor anchor;
        int x;
        int y;
    };
    // x and y are where the old top-left corner lands. Centred, it is half the growth: (1000 -
    // 800) / 2 = 100 and (700 - 600) / 2 = 50. At the bottom right it is all of it, 200 and 100.
    Case const cases[] = {
        {1000, 700, CanvasAnchor::center, 100, 50},
        {1000, 700, CanvasAnchor::bottom_right, 200, 100},
        {1000, 700, CanvasAnchor::top_left, 0, 0},
        {799, 599, CanvasAnchor::center, 0, 0}, // -1 / 2 is 0
    };
    for (Case const& c : cases) {
        CanvasSizeRequest request;
        request.width = c.width;
        request.height = c.height;
        request.anchor = c.anchor;
        request.extension_color = QColor(0, 255, 0);
        velmor::ui::DocumentGeometryChange const change = canvas_size_change(document, request);
        ASSERT_TRUE(change.document);
        EXPECT_EQ(change.history_label, "Canvas size");
        EXPECT_EQ(change.status, QString("Canvas %1 x %2").arg(c.width).arg(c.height));
        EXPECT_TRUE(change.size_changed);
        Document const& result = *change.document;
        ASSERT_EQ(result.width(), c.width);
        velmor::Layer const& background = result.layers()[0];
        // A layer's buffer need not start at the canvas origin, so canvas positions are turned
        // into buffer positions by subtracting the layer's bounds.
        velmor::Layer const& paint = result.layers()[1];
        // The red pixel marks where the old top-left corner went.
        std::uint8_t const* red = paint.pixels().pixel(c.x - paint.bounds().x, c.y - paint.bounds().y);
        EXPECT_EQ(red[0], 255);
        EXPECT_EQ(red[3], 255);
        // The top-right pixel (999, 0) is new area for all three growing anchors. Centred, the old
        // picture starts at row 50; at the bottom right it starts at row 100; at the top left it
        // ends at column 799. The shrinking case has no new area to look at.
        if (c.width > 800) {
            std::uint8_t const* grown = background.pixels().pixel(c.width - 1 - background.bounds().x, 0);
            // Green tells the extension colour from the old picture, whose Background has only
            // blue set.
            EXPECT_EQ(grown[1], 255) << "Background grows with the colour";
            EXPECT_EQ(paint.pixels().pixel(c.width - 1 - paint.bounds().x, 0)[3], 0) << "others stay transparent";
        }
    }

    // The size alone decides: another anchor and colour with the same 800 x 600 give no change and
    // no message.
    CanvasSizeRequest same;
    same.width = 800;
    same.height = 600;
    same.anchor = CanvasAnchor::bottom;
    same.extension_color = Qt::black;
    velmor::ui::DocumentGeometryChange const nothing = canvas_size_change(document, same);
    EXPECT_FALSE(nothing.document);
    EXPECT_TRUE(nothing.status.isEmpty());

    CanvasSizeRequest grow = same;
    grow.width = 900;
    velmor::ui::DocumentGeometryChange const refused = canvas_size_change(with_smart_object(document), grow);
    EXPECT_FALSE(refused.document);
    EXPECT_EQ(refused.status, "Rasterize Smart Objects before changing document geometry");
}

// 16 x 16 pixel art in palette mode: a checker of yellow and #ff004d on a
// clear ground, with a #7e2553 border.
Document palette_art()
{
    std::vector<velmor::RgbColor> const colors{{0xff, 0xec, 0x27}, {0xff, 0x00, 0x4d}, {0x7e, 0x25, 0x53}};
    Document document(16, 16, PixelFormat::rgba8());
    PixelBuffer art(16, 16, PixelFormat::rgba8());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Clears diagonal stripes, among them the corners (0, 0) and (15, 15), so the art has
            // hard edges between opaque and clear pixels for a resample to soften.
            if ((x + y) % 5 == 0) {
                continue; // clear
            }
            bool const border = x == 0 || y == 0 || x == 15 || y == 15;
            // Inside the border the blocks are 2 wide and 3 high. At (3, 4) the sum is 1 + 1 = 2,
            // even, which gives yellow; at (4, 4) it is 2 + 1 = 3, odd, which gives #ff004d.
            velmor::RgbColor const c = border ? colors[2] : colors[std::size_t((x / 2 + y / 3) % 2)];
            std::uint8_t* px = art.pixel(x, y);
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = 255;
        }
    }
    document.add_pixel_layer("Art", art);
    document.palette_editing() = velmor::PaletteEditing{colors, 128, 1};
    return document;
}

// Looks at the front layer only, and needs a document with palette editing set. Fully clear pixels
// pass whatever colour they carry; any other pixel must be fully opaque and match an entry
// exactly, so a soft edge fails as well as a blended colour.
bool on_palette(Document const& document)
{
    std::vector<velmor::RgbColor> const& colors = document.palette_editing()->colors;
    PixelBuffer const& pixels = document.layers().front().pixels();
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            std::uint8_t const* px = pixels.pixel(x, y);
            if (px[3] == 0) {
                continue;
            }
            if (px[3] != 255 || std::find(colors.begin(), colors.end(), velmor::RgbColor{px[0], px[1], px[2]}) == colors.end()) {
                return false;
            }
        }
    }
    return true;
}

// Every method of the dialog is honoured, and a palette document stays on
// its palette whichever is chosen.
TEST(ImageSizeChange, EachMethodIsHonouredAndAPaletteDocumentStaysOnItsPalette)
{
    velmor::test::test_application();
    Document const art = palette_art();
    // The same art without a palette shows what each method produces on its own. On the palette
    // document, snapping could hide the difference between two methods.
    Document plain = art;
    plain.palette_editing().reset();
    std::vector<PixelBuffer> plain_results;
    for (velmor::ResampleMethod const method : {velmor::ResampleMethod::bicubic_sharper,
             velmor::ResampleMethod::bicubic_smoother, velmor::ResampleMethod::nearest_neighbor}) {
        SCOPED_TRACE(static_cast<int>(method));
        ImageSizeRequest request = image_request(32, 32, 72, true);
        request.method = method;
        velmor::ui::DocumentGeometryChange const change = image_size_change(art, request);
        ASSERT_TRUE(change.document);
        EXPECT_TRUE(on_palette(*change.document));
        if (method == velmor::ResampleMethod::nearest_neighbor) {
            PixelBuffer const& before = art.layers().front().pixels();
            PixelBuffer const& after = change.document->layers().front().pixels();
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    // Doubling 16 to 32 maps each source pixel to one block: result pixels (6, 8)
                    // to (7, 9) all equal source pixel (3, 4). All four bytes are compared, alpha
                    // included.
                    ASSERT_EQ(std::memcmp(after.pixel(x, y), before.pixel(x / 2, y / 2), 4), 0)
                        << x << "," << y << ": exact 2 x 2 blocks";
                }
            }
        }
        velmor::ui::DocumentGeometryChange const free = image_size_change(plain, request);
        ASSERT_TRUE(free.document);
        // Kept in loop order for the comparisons below: 0 is sharper, 1 smoother, 2 nearest
        // neighbour.
        plain_results.push_back(free.document->layers().front().pixels());
    }
    EXPECT_FALSE(velmor::pixel_buffers_identical(plain_results[0], plain_results[1])) << "sharper and smoother differ";
    EXPECT_FALSE(velmor::pixel_buffers_identical(plain_results[1], plain_results[2]));
}

// What the person kept off the palette (a colour no entry holds, soft
// alpha) stays through Image Size for Convert to RGB's Restore Original
// Colors; only a layer that was on the palette is snapped again.
TEST(ImageSizeChange, InPaletteModeOnlyWhatTheResampleMadeIsSnapped)
{
    velmor::test::test_application();
    Document art = palette_art();
    PixelBuffer kept(16, 16, PixelFormat::rgba8());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* px = kept.pixel(x, y);
            px[0] = 10;
            px[1] = 200;
            px[2] = 90; // no entry's colour
            // Half the layer has soft alpha and half is solid, so both kinds of off-palette
            // content go through the same resize.
            px[3] = std::uint8_t(x < 8 ? 60 : 255);
        }
    }
    art.add_pixel_layer("Kept", kept);
    ImageSizeRequest request = image_request(32, 32, 72, true);
    request.method = velmor::ResampleMethod::bicubic_smoother;
    velmor::ui::DocumentGeometryChange const change = image_size_change(art, request);
    ASSERT_TRUE(change.document);
    Document only_art = *change.document;
    only_art.layers().pop_back();
    EXPECT_TRUE(on_palette(only_art));
    PixelBuffer const& resized = change.document->layers().back().pixels();
    // The alpha step at source column 8 lands at column 16 of the result. Columns 4 and 28 are
    // each 12 away from it, far enough that the smoothing does not mix 60 with 255 there.
    std::uint8_t const* soft = resized.pixel(4, 10);
    std::uint8_t const* solid = resized.pixel(28, 10);
    EXPECT_EQ((velmor::RgbColor{soft[0], soft[1], soft[2]}), (velmor::RgbColor{10, 200, 90}));
    EXPECT_EQ(soft[3], 60);
    EXPECT_EQ((velmor::RgbColor{solid[0], solid[1], solid[2]}), (velmor::RgbColor{10, 200, 90}));
    EXPECT_EQ(solid[3], 255);
}

TEST(CanvasSizeChange, APaletteDocumentGrowsWithItsNearestPaletteColour)
{
    velmor::test::test_application();
    Document art = palette_art();
    // The layer takes the name that marks the layer to be filled with the extension colour; under
    // its old name the new area would stay clear.
    art.layers().front().set_name("Background");
    CanvasSizeRequest request;
    request.width = 20;
    request.height = 20;
    request.anchor = CanvasAnchor::center;
    request.extension_color = Qt::white;
    velmor::ui::DocumentGeometryChange const change = canvas_size_change(art, request);
    ASSERT_TRUE(change.document);
    // Growing 16 to 20 around the centre adds 2 pixels on each side, so (0, 0) lies in the new
    // strip. By squared RGB distance white is 47017 from the yellow, 93749 from #7e2553 and 96709
    // from #ff004d.
    std::uint8_t const* grown = change.document->layers().front().pixels().pixel(0, 0);
    EXPECT_EQ((velmor::RgbColor{grown[0], grown[1], grown[2]}), (velmor::RgbColor{0xff, 0xec, 0x27}))
        << "white snaps to the palette's yellow";
    EXPECT_TRUE(on_palette(*change.document));
}

TEST(DocumentGeometryChangeMemory, AFailedResizeLeavesNoDocumentAndSaysWhy)
{
    velmor::test::test_application();
    Document const document = picture();
    // Declared outside the block so that the results outlive the limit.
    velmor::ui::DocumentGeometryChange image;
    velmor::ui::DocumentGeometryChange canvas;
    {
        // The limit is 256 MiB, while one 30000 x 30000 layer needs 2.7 billion bytes at three
        // bytes per pixel, so the allocation must fail. The block ends the limit before the
        // checks, which allocate memory themselves.
        velmor::test::AddressSpaceLimit const limit(std::size_t(256) << 20);
        if (!limit.active()) {
            GTEST_SKIP() << "the address-space limit cannot be set here";
        }
        image = image_size_change(document, image_request(30000, 30000, 300, true));
        CanvasSizeRequest request;
        request.width = 30000;
        request.height = 30000;
        canvas = canvas_size_change(document, request);
    }
    // A failure shows up as a missing document and a status that names the requested size, not as
    // an exception reaching the caller.
    EXPECT_FALSE(image.document);
    EXPECT_TRUE(image.history_label.isEmpty());
    EXPECT_EQ(image.status, "Not enough memory to resize the image to 30000 x 30000 px.");
    EXPECT_FALSE(canvas.document);
    EXPECT_EQ(canvas.status, "Not enough memory to resize the canvas to 30000 x 30000 px.");
    EXPECT_EQ(document.width(), 800);
    EXPECT_EQ(document.layers().size(), 2u);
}

} // namespace
