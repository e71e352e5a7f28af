/*
 * Collects blocks by scanning raw bytes: fixture_blocks lists the PSD and PSB files below
 * psd_fixture_dir, reads each one whole and steps through it looking for a signature, a wanted key
 * and a length that fits. It follows no file structure, so a chance match in other data is
 * returned as well.
 */
#include "tests/formats/psd/support/fixture_blocks.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace velmor::psd::test {

std::filesystem::path psd_fixture_dir()
{
    return std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd";
}

std::vector<FixtureBlock> fixture_blocks(std::vector<std::string> const& keys, bool include_unsupported)
{
    std::vector<std::filesystem::path> files;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(psd_fixture_dir())) {
        auto const ext = entry.path().extension();
        std::string const relative = std::filesystem::relative(entry.path(), psd_fixture_dir()).string();
        if (entry.is_regular_file() && (ext == ".psd" || ext == ".psb") && (include_unsupported || relative.rfind("unsupported", 0) != 0)) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order; sorting keeps the result the same from run to
    // run.
    std::sort(files.begin(), files.end());
    std::vector<FixtureBlock> blocks;
    for (auto const& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> const data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t i = 0; i + 12 <= data.size(); ++i) {
            if (std::memcmp(&data[i], "8BIM", 4) != 0) {
                continue;
            }
            std::string const key(reinterpret_cast<char const*>(&data[i + 4]), 4);
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                continue;
            }
            std::uint32_t const length = (std::uint32_t(data[i + 8]) << 24) | (std::uint32_t(data[i + 9]) << 16)
                | (std::uint32_t(data[i + 10]) << 8) | std::uint32_t(data[i + 11]);
            // The loop bound keeps i + 12 within the file, so this subtraction cannot wrap.
            if (length > data.size() - i - 12) {
                continue;
            }
            blocks.push_back(FixtureBlock{std::filesystem::relative(path, psd_fixture_dir()).string(), key,
                std::vector<std::uint8_t>(data.begin() + std::ptrdiff_t(i + 12),
                    data.begin() + std::ptrdiff_t(i + 12 + length))});
            // Together with ++i this steps over header and payload: a block at 100 with length 8
            // resumes the scan at 120, so signatures inside a collected payload are not matched.
            i += 11 + length;
        }
    }
    return blocks;
}

} // namespace velmor::psd::test
