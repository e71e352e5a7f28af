/*
 * Finds the decoder program from the running executable's own path: /usr/bin/velmor leads to
 * /usr/libexec/velmor/velmor-raw, and the built-in path is used when that is not executable.
 */
#include "formats/raw/raw_decoder_process.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace velmor::raw {

std::string decoder_program_path()
{
    std::error_code error;
    std::filesystem::path const self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path const beside = self.parent_path().parent_path() / "libexec/velmor/velmor-raw";
        if (access(beside.c_str(), X_OK) == 0) {
            return beside.string();
        }
    }
    return VELMOR_RAW_DECODER_BUILT;
}

} // namespace velmor::raw
