#include "ui/main_window/files/image_save_defaults.h"

#include "formats/ico/ico_document_io.h"
#include "tests/support/qt_test_application.h"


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

    // Malformed hotspots are passed over; the lowest good one holds, clamped.
    Document cursor(32, 32, PixelFormat::rgba8());
    for (char const* value : {"7", "x,3", "300,-4", "5,6"}) {
        Layer& layer = cursor.add_pixel_layer("Cursor", PixelBuffer(32, 32, PixelFormat::rgba8()));
        layer.metadata()[ico::cursor_hotspot_key] = value;
    }
    ImageSaveOptions const options = image_save_defaults_for(cursor);
    EXPECT_EQ(options.cursor_hotspot_x, 255);
    EXPECT_EQ(options.cursor_hotspot_y, 0);
}

} // namespace
