#include "formats/heif/heif_recognition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace velmor {
namespace {

std::vector<std::uint8_t> ftyp(std::uint32_t box_size, char const* major, std::vector<char const*> compatible,
                               std::size_t total = 0)
{
    std::vector<std::uint8_t> out{static_cast<std::uint8_t>(box_size >> 24), static_cast<std::uint8_t>(box_size >> 16),
                                  static_cast<std::uint8_t>(box_size >> 8), static_cast<std::uint8_t>(box_size)};
    out.insert(out.end(), {'f', 't', 'y', 'p'});
    out.insert(out.end(), major, major + 4);
    out.insert(out.end(), 4, 0);
    for (char const* brand : compatible) {
        out.insert(out.end(), brand, brand + 4);
    }
    if (out.size() < total) {
        out.resize(total, 0);
    }
    return out;
}

TEST(HeifRecognition, Extensions)
{
    EXPECT_EQ(heif::heif_extensions(), (std::vector<std::string>{"heic", "heif", "hif"}));
    for (char const* yes : {"HEIC", ".heif", "hif", ".HiF"}) {
        EXPECT_TRUE(heif::is_heif_extension(yes)) << yes;
    }
    for (char const* no : {"avif", "", ".", "heics", "..heic"}) {
        EXPECT_FALSE(heif::is_heif_extension(no)) << no;
    }
}

TEST(HeifRecognition, Sniff)
{
    struct Case {
        char const* name;
        std::vector<std::uint8_t> bytes;
        bool heif;
    };
    Case const cases[] = {
        {"major mif1, box 24", ftyp(24, "mif1", {"abcd", "efgh"}), true},
        {"compatible heic at 16", ftyp(24, "avif", {"heic", "xxxx"}), true},
        {"compatible beyond the box", ftyp(16, "avif", {"heic"}), false},
        {"compatible past the data", ftyp(24, "avif", {}, 18), false},
        {"box 18 is not a multiple of 4", ftyp(18, "heic", {"heic"}), false},
        {"box 12 is too small", ftyp(12, "heic", {"heic"}), false},
        {"no HEIF brand", ftyp(24, "avif", {"mif2", "isom"}), false},
        {"15 bytes", ftyp(16, "heic", {}), false},
    };
    for (Case c : cases) {
        if (std::strcmp(c.name, "15 bytes") == 0) {
            c.bytes.resize(15);
        }
        EXPECT_EQ(heif::sniff(c.bytes), c.heif) << c.name;
    }
    auto not_ftyp = ftyp(24, "heic", {});
    not_ftyp[4] = 'x';
    EXPECT_FALSE(heif::sniff(not_ftyp));
    EXPECT_FALSE(heif::sniff({}));
}

TEST(HeifRecognition, ReadAlwaysFailsForTheToolkitFallback)
{
    try {
        heif::read_heif(ftyp(24, "heic", {}));
        ADD_FAILURE() << "no error";
    } catch (std::runtime_error const& e) {
        EXPECT_STREQ(e.what(), "Unable to decode this HEIC image with the system codec.");
    }
}

TEST(HeifRecognition, ExifOrientation)
{
    // 3 x 2 source; pixel (x, y) holds the byte 10 * y + x in every channel.
    std::vector<std::uint8_t> source;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            source.insert(source.end(), 4, static_cast<std::uint8_t>(10 * y + x));
        }
    }
    auto const values = [](heif::OrientedImage const& image) {
        std::vector<int> v;
        for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
            v.push_back(image.rgba[i]);
        }
        return v;
    };
    struct Case {
        int orientation;
        int width;
        std::vector<int> expected;
    };
    for (Case const& c : {Case{1, 3, {0, 1, 2, 10, 11, 12}}, Case{0, 3, {0, 1, 2, 10, 11, 12}},
                          Case{9, 3, {0, 1, 2, 10, 11, 12}}, Case{2, 3, {2, 1, 0, 12, 11, 10}},
                          Case{3, 3, {12, 11, 10, 2, 1, 0}}, Case{4, 3, {10, 11, 12, 0, 1, 2}},
                          Case{5, 2, {0, 10, 1, 11, 2, 12}}, Case{6, 2, {10, 0, 11, 1, 12, 2}},
                          Case{7, 2, {12, 2, 11, 1, 10, 0}}, Case{8, 2, {2, 12, 1, 11, 0, 10}}}) {
        auto const out = heif::apply_exif_orientation(source, 3, 2, c.orientation);
        EXPECT_EQ(out.width, c.width) << c.orientation;
        EXPECT_EQ(out.height, 6 / c.width) << c.orientation;
        EXPECT_EQ(values(out), c.expected) << c.orientation;
    }
    std::vector<std::uint8_t> const short_by_one(source.begin(), source.end() - 1);
    EXPECT_THROW(heif::apply_exif_orientation(short_by_one, 3, 2, 1), std::runtime_error);
    EXPECT_THROW(heif::apply_exif_orientation(source, 0, 2, 1), std::runtime_error);
}

} // namespace
} // namespace velmor
