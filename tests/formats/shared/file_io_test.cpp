/*
 * Checks the file side shared by several formats: writers that replace a file whole or leave it
 * alone, readers that name the layer after the file, and a reader that takes only regular files up
 * to a size cap. The write test runs the same four situations through each entry of a table of
 * writers, in one temporary folder, and counts the files at the end. The read tests set up real
 * files, links, a pipe and a device instead of imitating them.
 */
#include "formats/bmp/bmp_document_io.h"
#include "formats/ilbm/ilbm_document_io.h"
#include "formats/palette/palette_files.h"
#include "formats/pcx/pcx_document_io.h"
#include "formats/shared/file_io.h"
#include "formats/tga/tga_document_io.h"
#include "tests/formats/support/format_test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace velmor::formats {
namespace {

using testing::Bytes;
using testing::runtime_error_of;

// One row of the write test. The name serves as file extension and as failure label; open_message
// is the exact error expected when the target's folder does not exist.
struct Writer {
    char const* name;
    char const* open_message;
    std::function<void(Document const&, std::filesystem::path const&)> write_file;
};

// Brings writers with different parameters under one signature, so that the test can loop over
// them. A new format joins the test by adding a row here, and the final file count follows from
// the size of this list.
std::vector<Writer> writers()
{
    return {
        {"tga", "Could not open TGA file for writing", [](Document const& d, auto const& p) { tga::DocumentIo::write_file(d, p); }},
        {"pcx", "Could not open PCX file for writing", [](Document const& d, auto const& p) { pcx::DocumentIo::write_file(d, p); }},
        {"lbm", "Could not open IFF ILBM file for writing", [](Document const& d, auto const& p) { ilbm::DocumentIo::write_file(d, p); }},
        {"bmp", "Could not open BMP file for writing", [](Document const& d, auto const& p) { bmp::DocumentIo::write_file(d, p, {}); }},
        {"gpl", "Could not create palette file", [](Document const& d, auto const& p) {
             // An empty document stands for an empty palette here.
             std::vector<RgbColor> colors(std::size_t(d.width()), RgbColor{1, 2, 3});
             // The 0 x 0 document thus gives no colours, which the palette writer has to refuse,
             // and the 3 x 2 picture gives three.
             palette_io::write_palette_file(p, colors, palette_io::PaletteFileFormat::gimp, "");
         }},
    };
}

TEST(AtomicWrite, FailuresLeaveTheOldFileAndMakeNoFolder)
{
    QTemporaryDir dir;
    std::filesystem::path const folder = dir.path().toStdString();
    Document const picture = testing::document_of(3, 2, PixelFormat::rgb8(), testing::gradient_colour);
    Document const empty(0, 0, PixelFormat::rgb8());
    Bytes const old_bytes{'o', 'l', 'd'};
    for (Writer const& w : writers()) {
        std::filesystem::path const target = folder / (std::string("image.") + w.name);
        // The old content goes in first, so that an untouched target can be told from one that was
        // emptied or half written.
        testing::write_bytes(target, old_bytes);

        // A failed encoding never touches the target.
        EXPECT_NE(runtime_error_of([&] { w.write_file(empty, target); }), "no error") << w.name;
        EXPECT_EQ(testing::read_bytes(target), old_bytes) << w.name;

        // No folder is created for a missing one.
        std::filesystem::path const missing = folder / "missing" / (std::string("image.") + w.name);
        EXPECT_EQ(runtime_error_of([&] { w.write_file(picture, missing); }), w.open_message) << w.name;
        EXPECT_FALSE(std::filesystem::exists(folder / "missing")) << w.name;

        // A target that cannot be replaced stays as it was.
        std::filesystem::path const occupied = folder / (std::string("occupied.") + w.name);
        // A file cannot take the place of a directory, so this write fails although the picture
        // itself can be encoded.
        std::filesystem::create_directory(occupied);
        EXPECT_NE(runtime_error_of([&] { w.write_file(picture, occupied); }), "no error") << w.name;
        EXPECT_TRUE(std::filesystem::is_directory(occupied)) << w.name;

        // Success replaces the whole file and leaves no temporary behind.
        w.write_file(picture, target);
        EXPECT_NE(testing::read_bytes(target), old_bytes) << w.name;
    }
    // Only regular files directly in the folder count, which leaves out the occupied directories.
    // Five writers must leave five files; a temporary forgotten by a successful or a failed write
    // would make it more.
    std::size_t entries = 0;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, writers().size());
}

TEST(AtomicWrite, ReadersNameTheLayerAfterTheFile)
{
    QTemporaryDir dir;
    std::filesystem::path const folder = dir.path().toStdString();
    Document const picture = testing::document_of(3, 2, PixelFormat::rgb8(), testing::gradient_colour);
    tga::DocumentIo::write_file(picture, folder / "hero.tga");
    pcx::DocumentIo::write_file(picture, folder / "logo.pcx");
    ilbm::DocumentIo::write_file(picture, folder / "sprite.lbm");
    bmp::DocumentIo::write_file(picture, folder / "photo.bmp", {});
    // The layer takes the file name without its extension, so "hero.tga" gives "hero".
    EXPECT_EQ(tga::DocumentIo::read_file(folder / "hero.tga", nullptr).layers().front().name(), "hero");
    EXPECT_EQ(pcx::DocumentIo::read_file(folder / "logo.pcx", nullptr).layers().front().name(), "logo");
    EXPECT_EQ(ilbm::DocumentIo::read_file(folder / "sprite.lbm", nullptr).layers().front().name(), "sprite");
    EXPECT_EQ(bmp::DocumentIo::read_file(folder / "photo.bmp").layers().front().name(), "photo");
    EXPECT_EQ(runtime_error_of([&] { tga::DocumentIo::read_file(folder / "none.tga", nullptr); }), "Could not open TGA file");
    EXPECT_EQ(runtime_error_of([&] { pcx::DocumentIo::read_file(folder / "none.pcx", nullptr); }), "Could not open PCX file");
    EXPECT_EQ(runtime_error_of([&] { ilbm::DocumentIo::read_file(folder / "none.lbm", nullptr); }), "Could not open IFF ILBM file");
    EXPECT_EQ(runtime_error_of([&] { bmp::DocumentIo::read_file(folder / "none.bmp"); }), "Could not open BMP file");
}

TEST(RegularFileRead, OnlyWholeRegularFilesWithinTheCapAreRead)
{
    QTemporaryDir dir;
    std::filesystem::path const folder = dir.path().toStdString();
    // The stream is a temporary that is destroyed at the end of the statement, which flushes and
    // closes the file before anything reads it. The next line creates an empty file in the same
    // way.
    std::ofstream(folder / "ten.bin", std::ios::binary) << std::string(10, 'x');
    std::ofstream(folder / "empty.bin", std::ios::binary);
    std::filesystem::create_directories(folder / "folder.bin");
    // Opening a pipe for reading normally waits until a writer appears, and none ever does here,
    // so a plain open would hang the test.
    ASSERT_EQ(::mkfifo((folder / "pipe.bin").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "ten.bin", folder / "link.bin");
    // Reading /dev/zero never reaches an end. Together with link.bin this shows that links are
    // followed and that the kind of the target decides.
    std::filesystem::create_symlink("/dev/zero", folder / "device.bin");

    struct Case {
        char const* name;
        std::uint64_t cap;
        RegularFileRead outcome;
        std::size_t size;
    };
    // The cap is inclusive: ten bytes pass with a cap of 10 and are too large with 9, and then no
    // bytes are returned, not the first nine. A missing parent folder counts as missing, just like
    // a missing file.
    Case const cases[] = {
        {"ten.bin", 10, RegularFileRead::read, 10},
        {"link.bin", 10, RegularFileRead::read, 10},
        {"empty.bin", 10, RegularFileRead::read, 0},
        {"ten.bin", 9, RegularFileRead::too_large, 0},
        {"missing.bin", 10, RegularFileRead::missing, 0},
        {"missing/inner.bin", 10, RegularFileRead::missing, 0},
        {"folder.bin", 10, RegularFileRead::not_regular, 0},
        // A pipe without a writer and an endless device must not block.
        {"pipe.bin", 10, RegularFileRead::not_regular, 0},
        {"device.bin", 10, RegularFileRead::not_regular, 0},
    };
    for (Case const& c : cases) {
        RegularFileBytes const read = read_regular_file(folder / c.name, c.cap);
        EXPECT_EQ(read.outcome, c.outcome) << c.name;
        EXPECT_EQ(read.bytes.size(), c.size) << c.name;
    }
    // The table compares sizes only, so the content is checked once here.
    EXPECT_EQ(read_regular_file(folder / "ten.bin", 10).bytes, std::vector<std::uint8_t>(10, 'x'));
}

} // namespace
} // namespace velmor::formats
