// The first bytes of a file the user says is a plug-in: the header reader must
// never read past what it was given, whatever the PE offset at 60 claims, and
// a whole probe of the same bytes on disk must give a verdict, not throw.
//
// The window layer is not part of the fuzz build, and the probe needs nothing
// of it, so its one source file is compiled in here.
#include "ui/shell/plugins/legacy_plugin_probe.cpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    std::size_t const header_size = size < 4096 ? size : 4096;
    std::string const architecture = velmor::legacy_plugin_architecture({data, header_size});
    if (architecture.empty()) {
        std::abort();
    }
    static std::filesystem::path const file = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("velmor-probe-fuzz-" + std::to_string(getpid()) + ".8bf");
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove(std::filesystem::temp_directory_path()
                    / ("velmor-probe-fuzz-" + std::to_string(getpid()) + ".8bf"),
                ignored);
        });
        return path;
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<char const*>(data), static_cast<std::streamsize>(size));
    }
    velmor::LegacyPluginProbeResult const result = velmor::LegacyPhotoshopAdapter().probe(file);
    if (result.kind != 1 || (size > 0 && result.architecture != architecture)) {
        std::abort();
    }
    return 0;
}
