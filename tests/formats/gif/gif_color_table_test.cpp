// The colour table a GIF's first image is drawn with, read from the file's
// own bytes: the toolkit's reader decodes to 32-bit pixels and keeps none.
#include "formats/gif/gif_color_table.h"
#include "formats/gif/gif_writer.h"
#include "tests/formats/support/format_test_support.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

using testing::Bytes;

std::vector<RgbColor> const four{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {250, 240, 230}};
std::vector<RgbColor> const two{{1, 2, 3}, {4, 5, 6}};

void put_table(Bytes& out, std::vector<RgbColor> const& table)
{
    for (RgbColor const c : table) {
        out.insert(out.end(), {c.r, c.g, c.b});
    }
}

// The packed-field bits of a table of 2, 4, 8, ... entries.
std::uint8_t table_bits(std::vector<RgbColor> const& table)
{
    std::uint8_t bits = 0;
    while ((std::size_t(2) << bits) < table.size()) {
        ++bits;
    }
    return std::uint8_t(0x80 | bits);
}

// A 1 x 1 GIF89a: the global and the image's local table when given, the
// extensions before the image, one pixel of index 0.
Bytes stream(std::vector<RgbColor> const& global, std::vector<RgbColor> const& local, Bytes const& extensions = {})
{
    Bytes out{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, std::uint8_t(global.empty() ? 0 : table_bits(global)), 0, 0};
    put_table(out, global);
    out.insert(out.end(), extensions.begin(), extensions.end());
    out.insert(out.end(), {0x2c, 0, 0, 0, 0, 1, 0, 1, 0, std::uint8_t(local.empty() ? 0 : table_bits(local))});
    put_table(out, local);
    out.insert(out.end(), {2, 2, 0x44, 0x01, 0, 0x3b});
    return out;
}

Bytes const control_and_comment{0x21, 0xf9, 4, 1, 0, 0, 0, 0, 0x21, 0xfe, 3, 'h', 'i', '!', 0};

TEST(GifColorTable, TheFirstImagesOwnTableElseTheGlobalOne)
{
    struct Case {
        char const* name;
        Bytes bytes;
        std::vector<RgbColor> expected;
    };
    Bytes eighty_seven = stream(four, {});
    eighty_seven[4] = '7';
    Bytes not_gif = stream(four, {});
    not_gif[4] = '8';
    Bytes broken_extension = stream(four, two, {0x21, 0xfe, 9, 'c', 'u', 't'});
    broken_extension.resize(13 + 12 + 6);
    std::vector<Case> const cases{
        {"global table only", stream(four, {}), four},
        {"GIF87a", eighty_seven, four},
        {"local table over the global one", stream(two, four), four},
        {"local table, no global one", stream({}, four), four},
        {"extensions before the image", stream(two, four, control_and_comment), four},
        {"no table at all", stream({}, {}), {}},
        {"not a GIF", not_gif, {}},
        {"cut inside an extension, before any image", broken_extension, four},
        {"the program's own writer", gif::encode(2, 1, four, std::vector<std::uint8_t>{0, 3}, 1), four},
        {"no_palette.gif", testing::read_bytes(testing::fixture("images/gif/bad/no_palette.gif")), {}},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(gif::first_image_color_table(c.bytes), c.expected) << c.name;
    }
    EXPECT_EQ(gif::first_image_color_table(testing::read_bytes(testing::fixture("images/gif/test.colors.gif"))).size(), 16u);
}

TEST(GifColorTable, ATruncatedStreamGivesNoTableOrTheWholeGlobalOne)
{
    Bytes const whole = stream(two, four, control_and_comment);
    std::size_t const global_end = 13 + 3 * two.size();
    std::size_t const local_start = global_end + control_and_comment.size() + 10;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // Exactly the bytes kept, so a read past them is a read outside.
        Bytes const cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
        std::vector<RgbColor> const table = gif::first_image_color_table(cut);
        if (size < global_end || (size >= local_start && size < local_start + 3 * four.size())) {
            EXPECT_TRUE(table.empty()) << size << " bytes: inside the header or a table";
        } else if (size < local_start) {
            EXPECT_EQ(table, two) << size << " bytes: no image reached";
        } else {
            EXPECT_EQ(table, four) << size << " bytes";
        }
    }
}

TEST(GifColorTable, TheIndexTheFirstImageMarksTransparent)
{
    Bytes const clear_two{0x21, 0xf9, 4, 1, 0, 0, 2, 0};
    Bytes const opaque_two{0x21, 0xf9, 4, 0, 0, 0, 2, 0};
    Bytes both = clear_two;
    both.insert(both.end(), opaque_two.begin(), opaque_two.end());
    struct Case {
        char const* name;
        Bytes bytes;
        int expected;
    };
    std::vector<Case> const cases{
        {"no graphic control", stream(four, {}), -1},
        {"transparency flag set", stream(four, {}, clear_two), 2},
        {"flag clear", stream(four, {}, opaque_two), -1},
        {"the last control before the image wins", stream(four, {}, both), -1},
        {"the program's own writer", gif::encode(2, 1, four, std::vector<std::uint8_t>{0, 3}, 1), 1},
        {"transparent.gif", testing::read_bytes(testing::fixture("images/gif/transparent.gif")), 255},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(gif::first_image_palette(c.bytes).transparent_index, c.expected) << c.name;
    }
}

} // namespace
} // namespace velmor
