#include "formats/psd/document_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/layer_locks.h"
#include "formats/psd/image_resources.h"
#include "formats/psd/primitives/big_endian.h"
#include "formats/psd/primitives/file_bytes.h"
#include "tests/formats/psd/psd_document_compare.h"

using namespace velmor;
using namespace velmor::psd;

namespace {

std::vector<std::string> fixture_files(bool supported)
{
    std::vector<std::string> files;
    const std::filesystem::path root = std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".psd" && extension != ".psb")) {
            continue;
        }
        const bool unsupported = entry.path().string().find("/unsupported/") != std::string::npos;
        if (unsupported != supported) {
            files.push_back(std::filesystem::relative(entry.path(), root).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::filesystem::path fixture_path(const std::string& name)
{
    return std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / name;
}

std::string test_name(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// The image resources of a file, after the header and the colour-mode data.
std::vector<ImageResourceBlock> image_resources_of(const Bytes& file)
{
    BigEndianReader reader(file);
    reader.skip(26);
    skip_length_block(reader, "color mode data");
    return *parse_image_resource_blocks(read_length_block(reader, "image resources"));
}

// The resources the writer builds from the document model (resolution, alpha
// channel names and identifiers, display info, grid and guides, the profile,
// the palette); every other one must pass through untouched.
bool rebuilt_from_the_model(std::uint16_t id)
{
    return id == 1005 || id == 1006 || id == 1007 || id == 1032 || id == 1039 || id == 1045 || id == 1053 ||
           id == 1077 || id == 4210;
}

std::vector<ImageResourceBlock> kept_resources(const Bytes& file)
{
    std::vector<ImageResourceBlock> kept;
    for (ImageResourceBlock& block : image_resources_of(file)) {
        if (!rebuilt_from_the_model(block.id)) {
            kept.push_back(std::move(block));
        }
    }
    return kept;
}

class SupportedPsdFixture : public testing::TestWithParam<std::string> {};
class UnsupportedPsdFixture : public testing::TestWithParam<std::string> {};

} // namespace

// Every file opens, and saving it without edits gives back a file that opens
// to the same document, with every kept block, resource and document-wide
// block unchanged and in the file's order.
TEST_P(SupportedPsdFixture, OpensAndRoundTrips)
{
    std::vector<std::string> warnings;
    ReadOptions options;
    options.warnings = &warnings;
    const Document first = DocumentIo::read_file(fixture_path(GetParam()), options);
    EXPECT_GT(first.width(), 0);
    const bool psb = first.metadata().values.at("psd.version") == "PSB";
    const Bytes saved = DocumentIo::write_layered_rgb8(first, WriteOptions{psb});
    const Document second = DocumentIo::read(saved, ReadOptions{});
    expect_same_document(first, second);

    const std::vector<ImageResourceBlock> before = kept_resources(read_file_bytes(fixture_path(GetParam()).string()));
    const std::vector<ImageResourceBlock> after = kept_resources(saved);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i].id, after[i].id) << "resource " << i;
        EXPECT_EQ(before[i].signature, after[i].signature) << before[i].id;
        EXPECT_EQ(before[i].name, after[i].name) << before[i].id;
        Bytes expected = before[i].data;
        if (before[i].id == 1057 && expected.size() >= 5) {
            expected[4] = 1; // the file now holds a real merged picture
        }
        EXPECT_TRUE(expected == after[i].data) << before[i].id;
    }
}

TEST_P(UnsupportedPsdFixture, IsRefusedWithASentence)
{
    try {
        DocumentIo::read_file(fixture_path(GetParam()), ReadOptions{});
        ADD_FAILURE() << "opened";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("supports"), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Psd, SupportedPsdFixture, testing::ValuesIn(fixture_files(true)), test_name);
INSTANTIATE_TEST_SUITE_P(Psd, UnsupportedPsdFixture, testing::ValuesIn(fixture_files(false)), test_name);
