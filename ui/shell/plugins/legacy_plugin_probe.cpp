/*
 * Judges a plug-in file without running it: the extension picks the kind, the first bytes pick the
 * architecture, and the two together pick the verdict sentence. The extension is tested first, so
 * a file with a foreign one is never opened. The header is then cut to the bytes really read,
 * because the architecture test relies on the span's size for every offset it follows.
 */
#include "ui/shell/plugins/legacy_plugin_probe.h"

#include "formats/registry/format_registry.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <vector>

namespace velmor {

namespace {

constexpr std::size_t probe_bytes = 4096;

// Does not check the range: the caller must know that at + 3 lies inside the span. Each byte is
// widened to 32 unsigned bits before its shift, so a top byte of 0x80 or more never reaches a sign
// bit.
std::uint32_t read_le32(std::span<unsigned char const> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16
        | std::uint32_t(bytes[at + 3]) << 24;
}

std::uint16_t read_le16(std::span<unsigned char const> bytes, std::size_t at)
{
    // The low byte comes first, so 64 86 in the file reads as 0x8664.
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

bool starts_with(std::span<unsigned char const> bytes, std::initializer_list<unsigned char> prefix)
{
    // The size test must come first, since std::equal takes only the start of the second range and
    // would read past a short header.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

LegacyPluginProbeResult verdict(int kind, bool candidate, char const* message, std::string architecture = "unknown")
{
    return {kind, candidate, message, std::move(architecture)};
}

} // namespace

std::string legacy_plugin_architecture(std::span<unsigned char const> header)
{
    std::size_t const n = header.size();
    if (n >= 64 && header[0] == 'M' && header[1] == 'Z') {
        // 64-bit arithmetic: an offset near 4 GiB must not wrap to a small one.
        std::uint64_t const e = read_le32(header, 60);
        // Six bytes are needed at e: four of signature and two of machine type. With 4096 bytes
        // read, the largest offset accepted is 4090; a header further in is reported as
        // pe-unknown. The size test also guards subspan, which must not start beyond the end.
        if (e + 6 > n || !starts_with(header.subspan(e), {'P', 'E', 0, 0})) {
            return "pe-unknown";
        }
        switch (read_le16(header, e + 4)) {
        case 0xAA64:
            return "arm64";
        case 0x8664:
            return "x64";
        case 0x014C:
            return "x86";
        default:
            return "unknown";
        }
    }
    // Every signature below is four bytes long. A file shorter than 64 bytes that starts with MZ
    // also comes this way and ends as unknown.
    if (n <= 3) {
        return "unknown";
    }
    if (starts_with(header, {0xCF, 0xFA, 0xED, 0xFE}) || starts_with(header, {0xFE, 0xED, 0xFA, 0xCF})) {
        return "mach-o";
    }
    if (starts_with(header, {0x7F, 'E', 'L', 'F'})) {
        return "elf";
    }
    return "unknown";
}

LegacyPluginProbeResult LegacyPhotoshopAdapter::probe(std::filesystem::path const& path) const
{
    try {
        std::string const extension = normalize_extension(path.extension().string(), true);
        int kind = 0;
        if (extension == ".8bf") {
            kind = 1;
        } else if (extension == ".8bi") {
            kind = 2;
        } else if (extension == ".8li") {
            kind = 3;
        } else {
            return verdict(0, false, "Unsupported legacy Photoshop plug-in extension.");
        }
        std::error_code error;
        // The error_code form reports a failed query as false instead of throwing, so a folder or
        // an unreachable path gets the same verdict as a missing file.
        if (!std::filesystem::is_regular_file(path, error)) {
            return verdict(kind, false, "Plug-in file does not exist.");
        }
        std::vector<unsigned char> header(probe_bytes);
        std::ifstream file(path, std::ios::binary);
        std::size_t read = 0;
        if (file) {
            file.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
            // A file shorter than the buffer puts the stream in a failed state, yet gcount still
            // tells how much arrived, so the count is used and not the state.
            read = static_cast<std::size_t>(file.gcount());
        }
        if (read == 0) {
            return verdict(kind, false, "Plug-in file could not be read.");
        }
        // Drops the zeros left after a short read, which would otherwise count as file content in
        // the size tests.
        header.resize(read);
        std::string architecture = legacy_plugin_architecture(header);
        if (architecture == "x86" || architecture == "x64" || architecture == "arm64" || architecture == "pe-unknown") {
            return verdict(kind, false,
                "Legacy Photoshop plug-ins are Windows binaries; they require the Windows build of Velmor.",
                std::move(architecture));
        }
        switch (kind) {
        case 1:
            return verdict(kind, true,
                "Classic Photoshop filter plug-in candidate. Runtime execution will be isolated out-of-process.",
                std::move(architecture));
        case 2:
            return verdict(kind, true,
                "Classic Photoshop file-format plug-in candidate. Runtime execution will be isolated out-of-process.",
                std::move(architecture));
        default:
            return verdict(kind, false, "Automation plug-ins are recognized but not supported by the first compatibility adapter.",
                std::move(architecture));
        }
    } catch (std::exception const&) {
        // A path whose name cannot be converted, or memory running out: the
        // probe promises a verdict, never an exception.
        return verdict(0, false, "Plug-in file could not be read.");
    }
}

} // namespace velmor
