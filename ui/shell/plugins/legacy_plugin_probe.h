#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace velmor {

// The verdict on one legacy filter plug-in file. `kind`: 0 not a plug-in
// extension, 1 filter (".8bf"), 2 file format (".8bi"), 3 automation (".8li").
struct LegacyPluginProbeResult {
    int kind = 0;
    bool candidate = false;
    std::string message;
    std::string architecture = "unknown"; // x86, x64, arm64, pe-unknown, elf, mach-o, unknown
};

// Recognises legacy Photoshop plug-in files by extension and executable
// header without ever loading or running their code.
class LegacyPhotoshopAdapter {
public:
    // Reads at most the first 4096 bytes; never throws for a bad file, every
    // problem is a verdict sentence.
    LegacyPluginProbeResult probe(std::filesystem::path const& path) const;
};

// The executable kind named by a file's first bytes (at most the 4096 the
// probe reads).
std::string legacy_plugin_architecture(std::span<unsigned char const> header);

} // namespace velmor
