#include "ui/main_window/files/image_save_defaults.h"

#include "formats/ico/ico_document_io.h"
#include "tests/support/qt_test_application.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <tuple>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

TEST(ImageSaveDefaults, StartFromTheLastChoiceFittedToTheDocument)
{
    test::test_application();
    test::clear_test_settings();
    Document const small(40, 20, PixelFormat::rgba8());
    EXPECT_EQ(image_save_defaults_for(small).ico_sizes, (std::vector<int>{16, 24, 32}));
    EXPECT_EQ(image_save_defaults_for(small).jpeg_quality, 95);

    ImageSaveOptions chosen;
    chosen.jpeg_quality = 61;
    chosen.bmp_encoding = bmp::Encoding::rgb24;
    store_image_save_defaults(chosen, nullptr);
    EXPECT_EQ(image_save_defaults_for(small).jpeg_quality, 61);
    EXPECT_EQ(image_save_defaults_for(small).bmp_encoding, bmp::Encoding::rgb24);

    // A palette document's BMP depth follows its palette and is not stored.
    Document palette(8, 8, PixelFormat::rgba8());
    palette.palette_editing() = PaletteEditing{{RgbColor{0, 0, 0}, RgbColor{255, 255, 255}, RgbColor{9, 9, 9}}};
    EXPECT_EQ(image_save_defaults_for(palette).bmp_encoding, bmp::Encoding::indexed2);
    EXPECT_EQ(image_save_defaults_for(palette).ico_sizes, (std::vector<int>{16}) );
    ImageSaveOptions indexed = image_save_defaults_for(palette);
    store_image_save_defaults(indexed, &palette);
    EXPECT_EQ(image_save_defaults_for(small).bmp_encoding, bmp::Encoding::rgb24);

    // Nor does a depth the user picked while exporting a palette document,
    // while the rest of the choice is kept.
    ImageSaveOptions picked = image_save_defaults_for(palette);
    picked.bmp_encoding = bmp::Encoding::rgba32;
    picked.bmp_palette_mode = bmp::PaletteMode::quantize;
    picked.jpeg_quality = 12;
    store_image_save_defaults(picked, &palette);
    EXPECT_EQ(image_save_defaults_for(small).bmp_encoding, bmp::Encoding::rgb24);
    EXPECT_EQ(image_save_defaults_for(small).bmp_palette_mode, bmp::PaletteMode::exact);
    EXPECT_EQ(image_save_defaults_for(small).jpeg_quality, 12);
}

TEST(ImageSaveDefaults, PaletteDocumentsGetTheirDepthIconSizesAndHotspot)
{
    test::test_application();
    test::clear_test_settings();
    ImageSaveOptions stored;
    stored.bmp_encoding = bmp::Encoding::rgb24;
    stored.bmp_palette_mode = bmp::PaletteMode::palette_file;
    stored.ico_sizes = {16, 24, 32};
    store_image_save_defaults(stored, nullptr);

    struct DepthCase {
        int colors;
        bmp::Encoding encoding;
    };
    for (DepthCase const c : {DepthCase{4, bmp::Encoding::indexed2}, DepthCase{16, bmp::Encoding::indexed4},
             DepthCase{17, bmp::Encoding::indexed8}}) {
        Document palette(8, 8, PixelFormat::rgba8());
        palette.palette_editing() = PaletteEditing{std::vector<RgbColor>(static_cast<std::size_t>(c.colors))};
        ImageSaveOptions const options = image_save_defaults_for(palette);
        EXPECT_EQ(options.bmp_encoding, c.encoding) << c.colors;
        EXPECT_EQ(options.bmp_palette_mode, bmp::PaletteMode::exact) << c.colors;
    }
    Document plain(20, 12, PixelFormat::rgba8());
    EXPECT_EQ(image_save_defaults_for(plain).bmp_encoding, bmp::Encoding::rgb24);
    EXPECT_EQ(image_save_defaults_for(plain).ico_sizes, (std::vector<int>{16}));
    EXPECT_EQ(image_save_defaults_for(Document(10, 10, PixelFormat::rgba8())).ico_sizes, (std::vector<int>{16}));

    // Malformed hotspots are passed over; the lowest good one holds, clamped
    // into the picture.
    Document cursor(32, 32, PixelFormat::rgba8());
    for (char const* value : {"7", "x,3", "300,-4", "5,6"}) {
        Layer& layer = cursor.add_pixel_layer("Cursor", PixelBuffer(32, 32, PixelFormat::rgba8()));
        layer.metadata()[ico::cursor_hotspot_key] = value;
    }
    ImageSaveOptions const options = image_save_defaults_for(cursor);
    EXPECT_EQ(options.cursor_hotspot_x, 31);
    EXPECT_EQ(options.cursor_hotspot_y, 0);
}

// The proposed hotspot is in pixels of the largest size written, on the
// picture as the writer scales and centres it there.
TEST(ImageSaveDefaults, TheCursorHotspotFollowsThePictureIntoItsSquare)
{
    test::test_application();
    test::clear_test_settings();
    auto cursor_file = [](char const* name) {
        std::ifstream in(std::filesystem::path(VELMOR_FIXTURES_DIR) / "images/ico/cur" / name, std::ios::binary);
        std::vector<unsigned char> const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return ico::DocumentIo::read(bytes, nullptr);
    };
    // 23 x 42 with hotspot 1,24: scaled to 18 x 32 and centred at x 7.
    ImageSaveOptions const tall = image_save_defaults_for(cursor_file("sdl-sample.cur"));
    ASSERT_EQ(tall.ico_sizes.back(), 32);
    EXPECT_EQ(tall.cursor_hotspot_x, 8);
    EXPECT_EQ(tall.cursor_hotspot_y, 18);

    // A square size written from its own layer keeps that layer's hotspot.
    Document square(48, 48, PixelFormat::rgba8());
    for (auto const& [name, size, hotspot] : {std::tuple{"16x16", 16, "3,4"}, std::tuple{"32x32", 32, "9,2"},
             std::tuple{"Shape", 48, "47,24"}}) {
        Layer layer(square.allocate_layer_id(), name, PixelBuffer(size, size, PixelFormat::rgba8()));
        layer.metadata()[ico::cursor_hotspot_key] = hotspot;
        square.add_layer(std::move(layer));
    }
    ImageSaveOptions at_32 = image_save_defaults_for(square);
    at_32.ico_sizes = {16, 32};
    store_image_save_defaults(at_32, nullptr);
    ImageSaveOptions const own = image_save_defaults_for(square);
    EXPECT_EQ(own.cursor_hotspot_x, 9);
    EXPECT_EQ(own.cursor_hotspot_y, 2);
    // No layer of the largest size: the largest picture, scaled from 48 to 24.
    at_32.ico_sizes = {16, 24};
    store_image_save_defaults(at_32, nullptr);
    ImageSaveOptions const scaled = image_save_defaults_for(square);
    EXPECT_EQ(scaled.cursor_hotspot_x, 23);
    EXPECT_EQ(scaled.cursor_hotspot_y, 12);
}

} // namespace
