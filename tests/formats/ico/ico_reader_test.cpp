#include "formats/export/ico_png_codec.h"
#include "formats/ico/ico_document_io.h"
#include "tests/formats/format_test_support.h"
#include "tests/formats/ico/ico_test_files.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmor {
namespace {

using test::bitmap32;
using test::ico_file;
using test::solid_square;
using Rgba = std::array<std::uint8_t, 4>;

// PNG hooks are process-wide: every test states the ones it needs.
class IcoReader : public ::testing::Test {
protected:
    void SetUp() override { ico::set_png_codec(nullptr, nullptr); }
    void TearDown() override { ico::set_png_codec(nullptr, nullptr); }
};

std::vector<std::string> layer_names(Document const& document)
{
    std::vector<std::string> names;
    for (auto const& layer : document.layers()) {
        names.push_back(layer.name());
    }
    return names;
}

std::string read_error(std::vector<std::uint8_t> const& bytes)
{
    try {
        ico::DocumentIo::read(bytes, nullptr);
    } catch (std::runtime_error const& error) {
        return error.what();
    }
    return "no error";
}

TEST_F(IcoReader, EverySizeBecomesALayerSmallestFirstOnlyTheLargestVisible)
{
    auto const bytes = ico_file({{solid_square(32, 0, 255, 0)}, {solid_square(48, 0, 0, 255)},
                                 {solid_square(16, 255, 0, 0)}, {solid_square(32, 9, 9, 9)}});
    std::vector<std::string> warnings;
    Document const document = ico::DocumentIo::read(bytes, &warnings);

    EXPECT_EQ(document.width(), 48);
    EXPECT_EQ(document.height(), 48);
    EXPECT_EQ(layer_names(document), (std::vector<std::string>{"16x16", "32x32", "32x32 (2)", "48x48"}));
    for (std::size_t i = 0; i < document.layers().size(); ++i) {
        EXPECT_EQ(document.layers()[i].visible(), i == 3) << i;
        EXPECT_FALSE(document.layers()[i].metadata().contains(ico::cursor_hotspot_key));
    }
    EXPECT_EQ(document.active_layer_id(), document.layers().back().id());
    // The second 32 in directory order lies above the first.
    EXPECT_EQ(document.layers()[2].pixels().pixel(0, 0)[0], 9);
    EXPECT_EQ(document.layers()[0].pixels().pixel(5, 5)[0], 255);
    EXPECT_EQ(warnings, (std::vector<std::string>{"Each icon size imported as its own layer; only the largest is visible"}));
}

TEST_F(IcoReader, CursorHotspotGoesOnEveryLayer)
{
    auto const bytes = ico_file({{solid_square(16, 1, 2, 3), 5, 9}, {solid_square(32, 1, 2, 3), 5, 9}}, 2);
    Document const document = ico::DocumentIo::read(bytes, nullptr);
    ASSERT_EQ(document.layers().size(), 2u);
    for (auto const& layer : document.layers()) {
        EXPECT_EQ(layer.metadata().at(ico::cursor_hotspot_key), "5,9");
    }
}

TEST_F(IcoReader, PngEntriesNeedTheDecoderHook)
{
    ico::RgbaImage const red{2, 1, {255, 0, 0, 255, 255, 0, 0, 128}};
    auto const png = ui::encode_ico_png(red);
    ASSERT_FALSE(png.empty());
    auto const mixed = ico_file({{solid_square(16, 0, 0, 0)}, {png}});

    std::vector<std::string> warnings;
    Document const without = ico::DocumentIo::read(mixed, &warnings);
    EXPECT_EQ(layer_names(without), (std::vector<std::string>{"16x16"}));
    EXPECT_EQ(warnings, (std::vector<std::string>{"Skipped 1 PNG-compressed icon entries (no PNG decoder)"}));
    EXPECT_EQ(read_error(ico_file({{png}})), "ICO file contains no readable images");

    ui::install_ico_png_codec();
    Document const with = ico::DocumentIo::read(ico_file({{png}}), nullptr);
    ASSERT_EQ(layer_names(with), (std::vector<std::string>{"2x1"}));
    auto const data = with.layers()[0].pixels().data();
    EXPECT_EQ(std::vector<std::uint8_t>(data.begin(), data.end()), red.rgba);
}

TEST_F(IcoReader, HeaderHeightDecidesWhetherAMaskFollows)
{
    auto const top_left_masked = [](int x, int y) { return x == 0 && y == 0; };
    auto const opaque_zero_alpha = [](int, int) { return Rgba{10, 20, 30, 0}; };
    // 32 high at width 32: twice a height of 16, so the mask counts.
    auto const even = ico::DocumentIo::read(ico_file({{bitmap32(32, 16, 32, opaque_zero_alpha, top_left_masked)}}), nullptr);
    EXPECT_EQ(even.width(), 32);
    EXPECT_EQ(even.height(), 16);
    EXPECT_EQ(even.layers()[0].pixels().pixel(0, 0)[3], 0);
    EXPECT_EQ(even.layers()[0].pixels().pixel(1, 0)[3], 255);
    // 31 is the height itself: no mask, and all-zero alpha becomes opaque.
    auto const odd = ico::DocumentIo::read(
        ico_file({{bitmap32(32, 31, 31, opaque_zero_alpha, top_left_masked, false)}}), nullptr);
    EXPECT_EQ(odd.height(), 31);
    EXPECT_EQ(odd.layers()[0].pixels().pixel(0, 0)[3], 255);
}

TEST_F(IcoReader, AlphaAgainstTheAndMask)
{
    struct Case {
        char const* name;
        std::uint8_t stored_alpha;
        bool mask_bit;
        std::uint8_t expected;
    };
    for (Case const c : {Case{"zero alpha, clear mask: opaque", 0, false, 255},
                         Case{"zero alpha, set mask: transparent", 0, true, 0},
                         Case{"real alpha wins over the mask", 77, true, 77},
                         Case{"real alpha with a clear mask", 200, false, 200}}) {
        auto const bytes = ico_file({{bitmap32(
            4, 4, 8, [&](int, int) { return Rgba{1, 2, 3, c.stored_alpha}; }, [&](int, int) { return c.mask_bit; })}});
        Document const document = ico::DocumentIo::read(bytes, nullptr);
        EXPECT_EQ(document.layers()[0].pixels().pixel(2, 1)[3], c.expected) << c.name;
    }
}

TEST_F(IcoReader, DamagedEntriesAreSkippedAndCounted)
{
    auto const with_header_field = [](std::size_t at, std::uint32_t value) {
        auto entry = solid_square(8, 0, 0, 0);
        entry[at] = value & 0xFF;
        entry[at + 1] = (value >> 8) & 0xFF;
        entry[at + 2] = (value >> 16) & 0xFF;
        entry[at + 3] = (value >> 24) & 0xFF;
        return entry;
    };
    test::IcoEntrySpec past_end{solid_square(8, 0, 0, 0)};
    past_end.offset = 1 << 20;
    auto const bytes = ico_file({{solid_square(16, 0, 0, 0)},
                                 past_end,
                                 {with_header_field(8, static_cast<std::uint32_t>(-16))}, // negative height
                                 {with_header_field(4, 0)},                              // width 0
                                 {with_header_field(4, 300)},                            // width 300
                                 {with_header_field(16, 1)},                             // compressed
                                 {with_header_field(0, 12)}});                           // small header
    std::vector<std::string> warnings;
    Document const document = ico::DocumentIo::read(bytes, &warnings);
    EXPECT_EQ(layer_names(document), (std::vector<std::string>{"16x16"}));
    EXPECT_EQ(warnings, (std::vector<std::string>{"Skipped 6 damaged icon entries"}));
}

TEST_F(IcoReader, IndexedEntriesUseTheirPalette)
{
    // 2 x 2 at 1 bit: palette black, white; rows bottom first, padded to 4 bytes.
    std::vector<std::uint8_t> entry;
    formats::append_u32_le(entry, 40);
    formats::append_u32_le(entry, 2);
    formats::append_u32_le(entry, 4);
    formats::append_u16_le(entry, 1);
    formats::append_u16_le(entry, 1);
    for (int i = 0; i < 6; ++i) {
        formats::append_u32_le(entry, 0);
    }
    entry.insert(entry.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    entry.insert(entry.end(), {0x80, 0, 0, 0, 0x40, 0, 0, 0}); // bottom row: white, black; top: black, white
    entry.insert(entry.end(), {0, 0, 0, 0, 0x80, 0, 0, 0});    // mask: top-left transparent
    Document const document = ico::DocumentIo::read(ico_file({{entry}}), nullptr);
    PixelBuffer const& p = document.layers()[0].pixels();
    EXPECT_EQ(p.pixel(0, 0)[3], 0);
    EXPECT_EQ(p.pixel(1, 0)[0], 255);
    EXPECT_EQ(p.pixel(0, 1)[0], 255);
    EXPECT_EQ(p.pixel(1, 1)[0], 0);
    EXPECT_EQ(p.pixel(1, 1)[3], 255);
}

TEST_F(IcoReader, EntriesSharingOneImageAreCappedInTotal)
{
    // Every directory entry points at the same 256 x 256 picture.
    auto const picture = solid_square(256, 4, 5, 6);
    // Rebuild the directory by hand: 260 entries, one copy of the data.
    std::vector<std::uint8_t> file;
    formats::append_u16_le(file, 0);
    formats::append_u16_le(file, 1);
    formats::append_u16_le(file, 260);
    for (int i = 0; i < 260; ++i) {
        file.insert(file.end(), {0, 0, 0, 0});
        formats::append_u16_le(file, 1);
        formats::append_u16_le(file, 32);
        formats::append_u32_le(file, static_cast<std::uint32_t>(picture.size()));
        formats::append_u32_le(file, 6 + 16 * 260);
    }
    file.insert(file.end(), picture.begin(), picture.end());
    std::vector<std::string> warnings;
    Document const document = ico::DocumentIo::read(file, &warnings);
    EXPECT_EQ(document.layers().size(), 256u);
    EXPECT_EQ(document.layers().back().name(), "256x256 (256)");
    EXPECT_EQ(warnings.front(), "Skipped 4 damaged icon entries");
}

TEST_F(IcoReader, HeaderErrors)
{
    EXPECT_EQ(read_error({0, 0, 1, 0, 1}), "ICO data ended unexpectedly");
    EXPECT_EQ(read_error({0, 0, 3, 0, 1, 0}), "File is not an ICO or CUR image");
    EXPECT_EQ(read_error({0, 0, 1, 0, 0, 0}), "File is not an ICO or CUR image");
    EXPECT_EQ(read_error({1, 0, 1, 0, 1, 0}), "File is not an ICO or CUR image");
    EXPECT_EQ(read_error({0, 0, 1, 0, 2, 0, 16, 16, 0, 0}), "ICO data ended unexpectedly");
    EXPECT_TRUE(ico::DocumentIo::can_read(std::vector<std::uint8_t>{0, 0, 2, 0, 1, 0}));
    EXPECT_FALSE(ico::DocumentIo::can_read(std::vector<std::uint8_t>{0, 0, 2, 0, 1}));
}

TEST_F(IcoReader, EveryTruncationFailsCleanlyOrSkips)
{
    auto const full = ico_file({{solid_square(16, 0, 0, 0)}, {solid_square(32, 1, 1, 1)}});
    for (std::size_t length = 0; length < full.size(); length += 7) {
        std::vector<std::uint8_t> const cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        try {
            ico::DocumentIo::read(cut, nullptr);
        } catch (std::runtime_error const& error) {
            std::string const message = error.what();
            EXPECT_TRUE(message == "ICO data ended unexpectedly" || message == "File is not an ICO or CUR image" ||
                        message == "ICO file contains no readable images")
                << length << ": " << message;
        }
    }
}

TEST_F(IcoReader, RealFilesReadAndBadOnesFailWithASentence)
{
    ui::install_ico_png_codec();
    auto const folder = test::fixtures_dir() / "images/ico";
    std::vector<std::filesystem::path> good = test::files_in(folder, {".ico", ".cur"});
    for (auto const& path : test::files_in(folder / "cur", {".cur"})) {
        good.push_back(path);
    }
    ASSERT_GE(good.size(), 20u);
    for (auto const& path : good) {
        std::vector<std::string> warnings;
        try {
            Document const document = ico::DocumentIo::read_file(path, &warnings);
            EXPECT_GE(document.layers().size(), 1u) << path;
        } catch (std::exception const& error) {
            ADD_FAILURE() << path << ": " << error.what();
        }
        for (auto const& w : warnings) {
            EXPECT_EQ(w.find("damaged"), std::string::npos) << path << ": " << w;
        }
    }
    // The reader ignores the directory's sizes and bit counts and accepts a
    // cut AND mask, so three of the damaged files still open.
    std::set<std::string> const readable{"hopper_unexpected.ico", "lenient-bpp.ico", "truncated_mask_32bpp.ico"};
    auto const bad = test::files_in(folder / "bad", {".ico", ".cur"});
    ASSERT_GE(bad.size(), 9u);
    for (auto const& path : bad) {
        try {
            Document const document = ico::DocumentIo::read_file(path, nullptr);
            EXPECT_TRUE(readable.contains(path.filename().string())) << path;
        } catch (std::runtime_error const& error) {
            EXPECT_FALSE(readable.contains(path.filename().string())) << path << ": " << error.what();
            std::string const message = error.what();
            EXPECT_TRUE(message == "ICO file contains no readable images" ||
                        message == "File is not an ICO or CUR image" || message == "ICO data ended unexpectedly")
                << path << ": " << message;
        }
    }
}

TEST_F(IcoReader, FixtureSizesAndHotspots)
{
    ui::install_ico_png_codec();
    struct Case {
        char const* file;
        int width;
        int height;
        std::size_t layers;
        char const* hotspot;
    };
    for (Case const c : {Case{"python.ico", 48, 48, 3, nullptr}, Case{"pillow.ico", 256, 256, 5, nullptr},
                         Case{"sdl-sample.ico", 23, 42, 1, nullptr}, Case{"cur/hand.cur", 32, 32, 1, "15,15"},
                         Case{"cur/zoom.cur", 32, 32, 1, "13,11"}, Case{"cur/sdl-sample.cur", 23, 42, 1, "1,24"},
                         Case{"cur/mask_1.cur", 1, 4, 1, nullptr}}) {
        Document const document = ico::DocumentIo::read_file(test::fixtures_dir() / "images/ico" / c.file, nullptr);
        EXPECT_EQ(document.width(), c.width) << c.file;
        EXPECT_EQ(document.height(), c.height) << c.file;
        EXPECT_EQ(document.layers().size(), c.layers) << c.file;
        if (c.hotspot != nullptr) {
            EXPECT_EQ(document.layers().back().metadata().at(ico::cursor_hotspot_key), c.hotspot) << c.file;
        }
    }
}

} // namespace
} // namespace velmor
