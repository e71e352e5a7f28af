/*
 * Feeds cut, altered and oversized files to the reader, and one document too wide for PSD to the
 * writer. The damage is done in memory to a freshly written sample; truncated and bit-flipped
 * copies pass through one helper that accepts either a document or a std::runtime_error. The other
 * two tests demand that error: one for a layer too large to load, one for a failed save that must
 * leave the earlier file as it was.
 */
#include "formats/psd/document_io.h"
#include "formats/psd/primitives/file_bytes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

#include "tests/formats/psd/psd_document_builders.h"

using namespace velmor;
using namespace velmor::psd;

namespace {

// A damaged file either opens (perhaps with warnings) or throws a
// std::runtime_error; anything else escapes and fails the test.
void read_or_refuse(ByteSpan bytes)
{
    std::vector<std::string> warnings;
    ReadOptions options;
    options.warnings = &warnings;
    options.keep_merged_composite = true;
    try {
        (void)DocumentIo::read(bytes, options);
    } catch (const std::runtime_error& error) {
        // A refusal must also carry a message of more than ten characters.
        EXPECT_GT(std::string(error.what()).size(), 10u);
    }
}

} // namespace

TEST(PsdDamagedFiles, EveryTruncationIsRefusedOrOpens)
{
    const Bytes file = DocumentIo::write_layered_rgb8(small_layered_document(), WriteOptions{});
    // The cuts run from an empty file to one byte short of the whole.
    for (std::size_t cut = 0; cut < file.size(); ++cut) {
        read_or_refuse(ByteSpan(file.data(), cut));
    }
}

TEST(PsdDamagedFiles, RandomByteFlipsAreRefusedOrOpen)
{
    const Bytes file = DocumentIo::write_layered_rgb8(small_layered_document(), WriteOptions{true});
    // The fixed seed repeats the same damage on each run. Since C++17 the right side of ^= is
    // evaluated first, so the bit is drawn before the position whatever the compiler.
    std::mt19937 random(15);
    for (int trial = 0; trial < 600; ++trial) {
        Bytes damaged = file;
        for (int flip = 0; flip < 3; ++flip) {
            damaged[random() % damaged.size()] ^= static_cast<unsigned char>(1u << (random() % 8));
        }
        read_or_refuse(damaged);
    }
}

TEST(PsdDamagedFiles, AHugeDeclaredLayerInATinyFileIsRefusedBeforeAllocating)
{
    Document document(4, 4, PixelFormat::rgb8());
    document.add_pixel_layer("Small", PixelBuffer(4, 4, PixelFormat::rgb8()));
    Bytes file = DocumentIo::write_layered_rgb8(document, WriteOptions{});
    // The first record's rectangle follows the header, the two empty
    // sections, the resources and the two length fields and the count.
    BigEndianReader reader(file);
    reader.skip(26 + 4);
    reader.skip(reader.read_u32());
    const std::size_t record = reader.position() + 4 + 4 + 2;
    // The record stores top, left, bottom, right, so this claims 60000 x 60000 pixels. A failed
    // allocation would throw std::bad_alloc, which is not a std::runtime_error and so would not
    // satisfy the test.
    BigEndianWriter huge;
    huge.write_u32(0);
    huge.write_u32(0);
    huge.write_u32(60000);
    huge.write_u32(60000);
    std::copy(huge.bytes().begin(), huge.bytes().end(), file.begin() + static_cast<std::ptrdiff_t>(record));
    EXPECT_THROW(DocumentIo::read(file, ReadOptions{}), std::runtime_error);
}

TEST(PsdDamagedFiles, AFailedSaveLeavesTheExistingFileUntouched)
{
    QTemporaryDir folder;
    const std::filesystem::path path = folder.filePath("kept.psd").toStdString();
    DocumentIo::write_layered_rgb8_file(small_layered_document(), path, WriteOptions{});
    const Bytes before = read_file_bytes(path.string());
    const Document too_wide(30001, 1, PixelFormat::rgb8());
    try {
        DocumentIo::write_layered_rgb8_file(too_wide, path, WriteOptions{});
        // Reached only if the save did not throw.
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Documents over 30,000 pixels per side must be saved as PSB (.psb)");
    }
    EXPECT_EQ(read_file_bytes(path.string()), before);
}
