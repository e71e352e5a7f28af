/*
 * Runs TGA fixture files through DocumentIo and compares the outcome with what is known about each
 * file. A readable file gives a Document whose flattened pixels are checked against a reference
 * PNG or against a mirrored sibling. A file the reader turns down must throw a runtime_error, and
 * its text is checked too. The tests share no state beyond the constant table of refusals, so they
 * can run in any order.
 */
#include "formats/tga/tga_document_io.h"

#include "tests/formats/support/format_test_support.h"

#include <gtest/gtest.h>

#include <map>

namespace velmor::tga {
namespace {

using testing::fixture;

// Files outside bad/ that the reader refuses on purpose, with its sentence.
std::map<std::string, std::string> const refused = {
    {"200x32_la_bl_raw.tga", "15/16-bit TGA images are not supported yet; convert to 24-bit or 32-bit"},
    {"200x32_la_bl_rle.tga", "15/16-bit TGA images are not supported yet; convert to 24-bit or 32-bit"},
    {"200x32_la_tl_raw.tga", "15/16-bit TGA images are not supported yet; convert to 24-bit or 32-bit"},
    {"200x32_la_tl_rle.tga", "15/16-bit TGA images are not supported yet; convert to 24-bit or 32-bit"},
    {"la.tga", "15/16-bit TGA images are not supported yet; convert to 24-bit or 32-bit"},
    {"monochrome16_top_left.tga", "15/16-bit TGA images are not supported yet; convert to 24-bit or 32-bit"},
    {"monochrome16_top_left_rle.tga", "15/16-bit TGA images are not supported yet; convert to 24-bit or 32-bit"},
    {"rgba16.tga", "15/16-bit TGA images are not supported yet; convert to 24-bit or 32-bit"},
    {"p_16.tga", "TGA color maps must be 24-bit or 32-bit"},
};

TEST(TgaFixtures, EveryFileReadsOrIsRefusedWithItsSentence)
{
    for (auto const& path : testing::files_in(fixture("images/tga"))) {
        std::string const name = path.filename().string();
        testing::Bytes const bytes = testing::read_bytes(path);
        auto const it = refused.find(name);
        // Listed files must fail with exactly this sentence. The continue is needed because no
        // document exists for the checks below.
        if (it != refused.end()) {
            EXPECT_EQ(testing::runtime_error_of([&] { DocumentIo::read(bytes, nullptr); }), it->second) << name;
            continue;
        }
        Document const document = DocumentIo::read_file(path, nullptr);
        EXPECT_EQ(document.layers().front().name(), path.stem().string());
        // The GIMP matrix has reference renderings of every kind.
        std::string const stem = path.stem().string();
        // Finds the second underscore, so that corner and compression variants share one
        // reference: a stem shaped like 200x32_la_bl_raw is cut at 9 and gives 200x32_la. With no
        // underscore, npos + 1 wraps to 0, the second search also fails, and substr keeps the
        // whole stem.
        std::size_t const cut = stem.find('_', stem.find('_') + 1);
        std::filesystem::path const ref = fixture("images/tga/ref/" + stem.substr(0, cut) + ".png");
        if (stem.rfind("200x32_", 0) == 0 || stem.rfind("1x1_", 0) == 0) {
            ASSERT_TRUE(std::filesystem::exists(ref)) << ref;
            QImage const expected(QString::fromStdString(ref.string()));
            ASSERT_FALSE(expected.isNull()) << ref;
            EXPECT_EQ(testing::differing_pixels(testing::layer_rgba(document), testing::qimage_rgba(expected)), 0u) << name;
        }
    }
}

TEST(TgaFixtures, OnlyTheDescriptorDecidesTheCorner)
{
    // The three files hold the same stored bytes; only the origin bits differ,
    // so the pictures are mirror images of each other.
    PixelBuffer const stored = testing::layer_rgba(DocumentIo::read_file(fixture("images/tga/rgb32rle.tga"), nullptr));
    struct Case {
        char const* name;
        bool mirror_x, mirror_y;
        std::array<std::uint8_t, 3> at_90;
    };
    // The mirror comparison alone would still pass if all three files were turned the same wrong
    // way. The fixed colour at (90, 90) pins the absolute orientation.
    for (Case const c : {Case{"rgb32rle_bottom_right.tga", true, false, {0, 255, 0}},
             Case{"rgb32rle_top_right.tga", true, true, {0, 0, 0}}}) {
        PixelBuffer const mirrored =
            testing::layer_rgba(DocumentIo::read_file(fixture(std::string("images/tga/") + c.name), nullptr));
        ASSERT_EQ(mirrored.width(), stored.width());
        std::size_t differences = 0;
        for (int y = 0; y < stored.height(); ++y)
            for (int x = 0; x < stored.width(); ++x) {
                std::uint8_t const* a = mirrored.pixel(x, y);
                // For a file mirrored in x, column 0 is compared with the stored column width - 1;
                // an unmirrored axis keeps its coordinate.
                std::uint8_t const* b = stored.pixel(c.mirror_x ? stored.width() - 1 - x : x,
                    c.mirror_y ? stored.height() - 1 - y : y);
                // Compares four bytes, so a difference in alpha counts as well.
                differences += std::equal(a, a + 4, b) ? 0 : 1;
            }
        EXPECT_EQ(differences, 0u) << c.name;
        std::uint8_t const* p = mirrored.pixel(90, 90);
        EXPECT_EQ((std::array<std::uint8_t, 3>{p[0], p[1], p[2]}), c.at_90) << c.name;
    }
}

TEST(TgaFixtures, BadFilesFailWithASentence)
{
    for (auto const& path : testing::files_in(fixture("images/tga/bad"))) {
        // The helper returns the exception's text, or a marker: "no error" when nothing was
        // thrown, and a "not a runtime_error" prefix for other exceptions. Both markers are
        // failures here.
        std::string const message = testing::runtime_error_of([&] { DocumentIo::read_file(path, nullptr); });
        EXPECT_NE(message, "no error") << path.filename();
        EXPECT_EQ(message.rfind("not a runtime_error", 0), std::string::npos) << path.filename() << ": " << message;
    }
}

} // namespace
} // namespace velmor::tga
