#pragma once

// Helpers shared by the image-format tests: fixture paths, scratch folders and
// peer command-line tools (tests that need one skip when it is missing).

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace velmor::test {

inline std::filesystem::path fixtures_dir()
{
    return std::filesystem::path(VELMOR_FIXTURES_DIR);
}

inline std::vector<std::uint8_t> read_bytes(std::filesystem::path const& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

inline void write_bytes(std::filesystem::path const& path, std::vector<std::uint8_t> const& bytes)
{
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Regular files directly in the folder whose extension (lower case, with the
// dot) is one of `extensions`, sorted.
inline std::vector<std::filesystem::path> files_in(std::filesystem::path const& folder,
                                                   std::set<std::string> const& extensions)
{
    std::vector<std::filesystem::path> files;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        std::string ext = entry.path().extension().string();
        for (auto& c : ext) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (entry.is_regular_file() && extensions.contains(ext)) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

inline bool tool_available(std::string const& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a fixed command line built by the test itself (tool names and paths of
// its own scratch folder), with output silenced; true on exit status 0.
inline bool run_quietly(std::string const& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string quoted(std::filesystem::path const& path)
{
    return "'" + path.string() + "'";
}

// The npm packages that scripts/install-npm-peers.sh puts beside the test
// executables, in <build>/npm/node_modules.
inline std::filesystem::path npm_modules_dir()
{
    std::error_code error;
    auto const exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return exe.parent_path().parent_path() / "npm/node_modules";
}

inline bool npm_package_available(std::string const& name)
{
    return tool_available("node") && std::filesystem::exists(npm_modules_dir() / name);
}

struct ScratchDir {
    QTemporaryDir dir;
    std::filesystem::path path(std::string const& name) const
    {
        return std::filesystem::path(dir.path().toStdString()) / name;
    }
};

} // namespace velmor::test
