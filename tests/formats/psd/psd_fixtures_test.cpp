#include "formats/psd/document_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/layer_locks.h"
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
