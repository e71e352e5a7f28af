#include "ui/dialogs/export/image_save_option_settings.h"

#include "tests/support/qt_test_application.h"
#include "ui/shell/settings/app_settings.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using namespace velmor;
using namespace velmor::ui;

void write_save_option_settings(std::initializer_list<std::pair<char const*, QVariant>> values)
{
    test::clear_test_settings();
    QSettings settings = app_settings();
    for (auto const& [key, value] : values) {
        settings.setValue(QStringLiteral("saveOptions/") + QLatin1String(key), value);
    }
}

TEST(ImageSaveOptionSettings, StoresTheWordsAndReadsThemBack)
{
    test::test_application();
    test::clear_test_settings();
    ImageSaveOptions const defaults = load_image_save_option_defaults();
    EXPECT_EQ(defaults.jpeg_quality, 95);
    EXPECT_EQ(defaults.bmp_encoding, BmpEncoding::rgba32);
    EXPECT_EQ(defaults.ico_sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));

    ImageSaveOptions chosen;
    chosen.jpeg_quality = 130;
    chosen.bmp_encoding = BmpEncoding::indexed4;
    chosen.bmp_palette_mode = BmpPaletteMode::palette_file;
    chosen.bmp_palette_path = "/p/game.pal";
    chosen.ico_sizes = {16, 32, 256};
    chosen.ico_resample = IcoResample::nearest;
    chosen.cursor_hotspot_x = 9;
    chosen.export_scale = 4;
    save_image_save_option_defaults(chosen);
    QSettings const settings = app_settings();
    EXPECT_EQ(settings.value("saveOptions/jpegQuality").toInt(), 100);
    EXPECT_EQ(settings.value("saveOptions/bmpEncoding").toString(), "indexed4");
    EXPECT_EQ(settings.value("saveOptions/bmpPaletteMode").toString(), "paletteFile");
    EXPECT_EQ(settings.value("saveOptions/icoSizes").toString(), "16,32,256");
    EXPECT_EQ(settings.value("saveOptions/icoResample").toString(), "nearest");
    EXPECT_FALSE(settings.contains("saveOptions/exportScale"));

    ImageSaveOptions const back = load_image_save_option_defaults();
    EXPECT_EQ(back.bmp_encoding, BmpEncoding::indexed4);
    EXPECT_EQ(back.bmp_palette_mode, BmpPaletteMode::palette_file);
    EXPECT_EQ(back.bmp_palette_path, "/p/game.pal");
    EXPECT_EQ(back.ico_sizes, (std::vector<int>{16, 32, 256}));
    EXPECT_EQ(back.ico_resample, IcoResample::nearest);
    EXPECT_EQ(back.cursor_hotspot_x, 0);
    EXPECT_EQ(back.export_scale, 1);

    // An empty path or size list leaves the stored one as it was.
    ImageSaveOptions blank;
    blank.ico_sizes.clear();
    save_image_save_option_defaults(blank);
    EXPECT_EQ(load_image_save_option_defaults().bmp_palette_path, "/p/game.pal");
    EXPECT_EQ(load_image_save_option_defaults().ico_sizes, (std::vector<int>{16, 32, 256}));
}

TEST(ImageSaveOptionSettings, ReadsDamagedLegacyAndOlderValues)
{
    test::test_application();
    struct Case {
        char const* name;
        std::initializer_list<std::pair<char const*, QVariant>> stored;
        int jpeg_quality;
        BmpEncoding encoding;
        BmpPaletteMode palette;
        std::vector<int> sizes;
        IcoResample resample;
    };
    std::vector<int> const all(allowed_icon_sizes.begin(), allowed_icon_sizes.end());
    Case const cases[] = {
        {"quality clamped high, sizes cleaned", {{"jpegQuality", 150}, {"icoSizes", " 32,16,32,999,abc,"}}, 100,
            BmpEncoding::rgba32, BmpPaletteMode::exact, {16, 32}, IcoResample::automatic},
        {"quality clamped low, only bad sizes", {{"jpegQuality", -5}, {"icoSizes", "999,abc,0"}}, 0, BmpEncoding::rgba32,
            BmpPaletteMode::exact, all, IcoResample::automatic},
        {"quality not a number", {{"jpegQuality", "high"}}, 0, BmpEncoding::rgba32, BmpPaletteMode::exact, all,
            IcoResample::automatic},
        {"legacy alpha off", {{"bmpPreserveAlpha", false}}, 95, BmpEncoding::rgb24, BmpPaletteMode::exact, all,
            IcoResample::automatic},
        {"legacy ignored once the encoding exists", {{"bmpPreserveAlpha", false}, {"bmpEncoding", "indexed8"}}, 95,
            BmpEncoding::indexed8, BmpPaletteMode::exact, all, IcoResample::automatic},
        {"unknown words", {{"bmpEncoding", "RGB24"}, {"bmpPaletteMode", "file"}, {"icoResample", "bicubic"}}, 95,
            BmpEncoding::rgba32, BmpPaletteMode::exact, all, IcoResample::automatic},
        {"numbers an earlier version wrote",
            {{"bmpEncoding", 1}, {"bmpPaletteMode", 2}, {"icoResample", 2}, {"icoSizes", QStringList{"16", "48"}}}, 95,
            BmpEncoding::rgb24, BmpPaletteMode::palette_file, {16, 48}, IcoResample::smooth},
        {"numbers out of range", {{"bmpEncoding", 7}, {"bmpPaletteMode", -1}}, 95, BmpEncoding::rgba32,
            BmpPaletteMode::exact, all, IcoResample::automatic},
    };
    for (Case const& c : cases) {
        write_save_option_settings(c.stored);
        ImageSaveOptions const options = load_image_save_option_defaults();
        EXPECT_EQ(options.jpeg_quality, c.jpeg_quality) << c.name;
        EXPECT_EQ(options.bmp_encoding, c.encoding) << c.name;
        EXPECT_EQ(options.bmp_palette_mode, c.palette) << c.name;
        EXPECT_EQ(options.ico_sizes, c.sizes) << c.name;
        EXPECT_EQ(options.ico_resample, c.resample) << c.name;
    }
}

TEST(ImageSaveOptionSettings, ExtensionsWithADialog)
{
    for (char const* e : {"jpg", ".JPEG", "Jpg", "bmp", ".ico", "CUR"}) {
        EXPECT_TRUE(image_save_options_apply_to_extension(e)) << e;
    }
    for (char const* e : {"png", "..jpg", "", "tif", "jpgx"}) {
        EXPECT_FALSE(image_save_options_apply_to_extension(e)) << e;
    }
}

} // namespace
