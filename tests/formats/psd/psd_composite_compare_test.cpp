/*
 * Renders the layer trees of the PSD and PSB fixtures and measures each against the picture stored
 * in the same file. The fixture list becomes the test parameters, each a path relative to the
 * fixture root, and that same path is the key into the list of expected differences. Each
 * comparison prints its figure, but only an unlisted file whose stored picture is not blank can
 * fail on it.
 */
#include "formats/psd/composite_image.h"
#include "formats/psd/document_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

using namespace velmor;
using namespace velmor::psd;

namespace {

struct Expectation {
    const char* file;
    const char* reason; // empty: must match
};

// Both buffers must hold the same number of bytes, as the loop counts over the first alone. The
// mean is per byte, not per pixel: {10, 20} against {12, 20} gives 2 / 2 = 1.0, and empty buffers
// give 0 instead of a division by zero.
double mean_absolute_difference(const PixelBuffer& a, const PixelBuffer& b)
{
    const auto x = a.data();
    const auto y = b.data();
    double total = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        total += std::abs(int(x[i]) - int(y[i]));
    }
    return x.empty() ? 0.0 : total / static_cast<double>(x.size());
}

} // namespace

std::vector<std::string> composite_fixture_files()
{
    const std::filesystem::path root = std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd";
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".psd" || extension == ".psb") &&
            entry.path().string().find("/unsupported/") == std::string::npos) {
            files.push_back(std::filesystem::relative(entry.path(), root).string());
        }
    }
    // Directory iteration has no defined order, so sorting keeps the test order the same between
    // runs and machines.
    std::sort(files.begin(), files.end());
    return files;
}

class PsdCompositeCompare : public testing::TestWithParam<std::string> {};

// Our composite of each file's layer tree beside the picture the saving
// program stored; the mean absolute difference per byte is printed. Files
// whose look needs what is not rendered yet are listed with the reason; the
// rest must match within a small mean difference.
TEST_P(PsdCompositeCompare, LayerTreeCompositeMatchesTheStoredPicture)
{
    static const std::map<std::string, std::string> expected_to_differ = {
#include "tests/formats/psd/psd_composite_expected_differences.inc"
    };
    const std::string& name = GetParam();
    ReadOptions options;
    options.keep_merged_composite = true;
    const Document document =
        DocumentIo::read_file(std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / name, options);
    if (!document.metadata().composite) {
        GTEST_SKIP() << "the file has no layers: its stored picture is the document";
    }
    const PixelBuffer& stored = *document.metadata().composite;
    // Saved without full compatibility, the stored picture is left white.
    const bool blank = std::all_of(stored.data().begin(), stored.data().end(), [](auto v) { return v == 255; });
    const MergedComposite ours = merged_flatten_composite(document);
    const double difference = mean_absolute_difference(ours.pixels, stored);
    const auto listed = expected_to_differ.find(name);
    // The joined reason is a temporary string that lives until the whole printf statement ends, so
    // its c_str() stays valid during the call.
    std::printf("composite %-56s %8.3f %s\n", name.c_str(), difference,
                blank ? "(stored picture is blank white)"
                      : listed != expected_to_differ.end() ? ("(expected: " + listed->second + ")").c_str() : "");
    if (!blank && listed == expected_to_differ.end()) {
        EXPECT_LT(difference, 2.0);
    }
}

// GoogleTest accepts only letters, digits and underscores here and needs distinct names: "a-b.psd"
// becomes "a_b_psd", so a fixture called "a_b.psd" beside it would clash.
std::string composite_test_name(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Psd, PsdCompositeCompare, testing::ValuesIn(composite_fixture_files()), composite_test_name);
