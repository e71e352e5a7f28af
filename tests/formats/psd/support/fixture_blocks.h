#pragma once

// Pulls tagged layer blocks out of the PSD fixtures by their signature and
// key, without the document reader, so that block codecs can be tested on
// real files on their own. A match must carry a length that fits the file;
// that is enough for the effects and descriptor keys looked for here.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmor::psd::test {

struct FixtureBlock {
    std::string file; // relative to the psd fixture folder
    std::string key;
    std::vector<std::uint8_t> payload;
};

std::filesystem::path psd_fixture_dir();

// Every "8BIM" + key block of every .psd and .psb below the fixture folder
// (unsupported/ left out unless asked for: its documents do not open, but
// their blocks are still real data), in file order; PSB long-length blocks
// ("8B64") are not among these keys.
std::vector<FixtureBlock> fixture_blocks(std::vector<std::string> const& keys, bool include_unsupported = false);

} // namespace velmor::psd::test
