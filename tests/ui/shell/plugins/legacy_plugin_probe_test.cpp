/*
 * Writes small made-up executables into a temporary folder, probes them by path and compares the
 * verdict's kind, candidate flag, message and architecture. The kind follows from the file name
 * alone, even for a file that is missing, while the architecture comes from the leading bytes.
 * Refusals come back as results with a message, not as exceptions. A separate test, which needs no
 * files, covers how PluginHost registers, finds and filters descriptors.
 */
#include "ui/shell/plugins/legacy_plugin_probe.h"
#include "ui/shell/plugins/plugin_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using velmor::LegacyPhotoshopAdapter;
using velmor::LegacyPluginProbeResult;

using Bytes = std::vector<unsigned char>;

// A PE file's start: "MZ", the header offset at 60, and at that offset the
// signature and the machine.
Bytes pe_file(std::uint16_t machine, std::uint32_t header_offset = 0x80, bool signature = true)
{
    // 152 zero bytes, enough for the signature and the machine at 0x80 to 0x85.
    Bytes bytes(0x80 + 24, 0);
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // Little-endian: 0x1000 is stored as 00 10 00 00. The offset changes just these four bytes;
    // the signature and machine stay at 0x80, so another offset makes the file point away from its
    // real header.
    for (int i = 0; i < 4; ++i) {
        bytes[60 + i] = static_cast<unsigned char>(header_offset >> (8 * i));
    }
    if (signature) {
        bytes[0x80] = 'P';
        bytes[0x81] = 'E';
    }
    // Low byte first: 0x8664 becomes 64 86.
    bytes[0x84] = static_cast<unsigned char>(machine);
    bytes[0x85] = static_cast<unsigned char>(machine >> 8);
    return bytes;
}

// Pads a short magic number with zeros to the wanted size, so a case can sit exactly at or just
// under a length limit.
Bytes with_tail(Bytes bytes, std::size_t size)
{
    bytes.resize(size, 0);
    return bytes;
}

class PluginProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path()
            / ("velmor-probe-test-" + std::to_string(getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code error;
        // Tests that never create locked.8bf come through here too; with the error_code overloads
        // a missing file is reported in the variable instead of thrown.
        std::filesystem::permissions(folder / "locked.8bf", std::filesystem::perms::owner_all,
            std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(folder, error);
    }

    std::filesystem::path write(std::string const& name, Bytes const& bytes)
    {
        std::filesystem::path const path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed to the probe.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<char const*>(bytes.data()), bytes.size());
        return path;
    }

    LegacyPluginProbeResult probe(std::string const& name, Bytes const& bytes)
    {
        return LegacyPhotoshopAdapter().probe(write(name, bytes));
    }

    std::filesystem::path folder;
};

std::string const windows = "Legacy Photoshop plug-ins are Windows binaries; they require the Windows build of Velmor.";
std::string const filter =
    "Classic Photoshop filter plug-in candidate. Runtime execution will be isolated out-of-process.";
std::string const file_format =
    "Classic Photoshop file-format plug-in candidate. Runtime execution will be isolated out-of-process.";
std::string const automation =
    "Automation plug-ins are recognized but not supported by the first compatibility adapter.";

TEST_F(PluginProbe, ClassifiesByExtensionAndHeader)
{
    Bytes const elf = with_tail({0x7F, 'E', 'L', 'F'}, 64);
    Bytes const mach_o = with_tail({0xCF, 0xFA, 0xED, 0xFE}, 64);
    Bytes const mach_o_big = with_tail({0xFE, 0xED, 0xFA, 0xCF}, 64);
    Bytes const mach_o_32 = with_tail({0xCE, 0xFA, 0xED, 0xFE}, 64);
    struct Case {
        char const* name;
        Bytes bytes;
        // 1 for .8bf, 2 for .8bi, 3 for .8li and 0 for other or absent extensions; SHOUT.8BF shows
        // that case does not matter.
        int kind;
        bool candidate;
        std::string message;
        std::string architecture;
    };
    // A listed PE machine, or an "MZ" file whose signature is not found, gets the Windows message
    // and is no candidate. The offset 0xFFFFFFFC is there for overflow: adding the four signature
    // bytes gives 0x100000000, which wraps to 0 in 32 bits and would slip past a check against the
    // file's size. An unsupported extension settles the verdict before the bytes count, so
    // photo.png reports "unknown" although it holds ELF bytes.
    for (Case const& c : std::initializer_list<Case>{
             {"x86.8bf", pe_file(0x014C), 1, false, windows, "x86"},
             {"x64.8bf", pe_file(0x8664), 1, false, windows, "x64"},
             {"arm64.8bi", pe_file(0xAA64), 2, false, windows, "arm64"},
             {"far-offset.8bf", pe_file(0x8664, 0x1000), 1, false, windows, "pe-unknown"},
             {"near-4gib.8bf", pe_file(0x8664, 0xFFFFFFFCu), 1, false, windows, "pe-unknown"},
             {"no-signature.8bf", pe_file(0x8664, 0x80, false), 1, false, windows, "pe-unknown"},
             // A PE of a machine nobody listed is judged like any other file.
             {"odd-machine.8bf", pe_file(0x01C4), 1, true, filter, "unknown"},
             {"SHOUT.8BF", elf, 1, true, filter, "elf"},
             {"mac.8bf", mach_o, 1, true, filter, "mach-o"},
             {"mac-big.8bi", mach_o_big, 2, true, file_format, "mach-o"},
             {"mac32.8bf", mach_o_32, 1, true, filter, "unknown"},
             {"script.8li", elf, 3, false, automation, "elf"},
             {"tiny.8bf", {'M', 'Z', 0}, 1, true, filter, "unknown"},
             // "MZ" in fewer than 64 bytes is no PE header.
             {"short-mz.8bf", with_tail({'M', 'Z'}, 63), 1, true, filter, "unknown"},
             {"photo.png", elf, 0, false, "Unsupported legacy Photoshop plug-in extension.", "unknown"},
             {"no-extension", elf, 0, false, "Unsupported legacy Photoshop plug-in extension.", "unknown"},
             {"empty.8bf", {}, 1, false, "Plug-in file could not be read.", "unknown"}}) {
        LegacyPluginProbeResult const result = probe(c.name, c.bytes);
        EXPECT_EQ(result.kind, c.kind) << c.name;
        EXPECT_EQ(result.candidate, c.candidate) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
        EXPECT_EQ(result.architecture, c.architecture) << c.name;
    }
}

TEST_F(PluginProbe, MissingFoldersAndUnreadableFilesAreVerdicts)
{
    // A directory with a plug-in's extension exists on disk, but it is not a file and gets the
    // same message as a missing one.
    std::filesystem::create_directories(folder / "folder.8bf");
    LegacyPluginProbeResult result = LegacyPhotoshopAdapter().probe(folder / "folder.8bf");
    EXPECT_EQ(result.kind, 1);
    EXPECT_FALSE(result.candidate);
    EXPECT_EQ(result.message, "Plug-in file does not exist.");

    // The extension is judged before the file is looked up, hence kind 2 for a file that was never
    // written.
    result = LegacyPhotoshopAdapter().probe(folder / "missing.8bi");
    EXPECT_EQ(result.kind, 2);
    EXPECT_EQ(result.message, "Plug-in file does not exist.");

    std::filesystem::path const locked = write("locked.8bf", pe_file(0x8664));
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    if (std::ifstream(locked).good()) {
        GTEST_SKIP() << "running with the rights to read any file";
    }
    // The file was written with an x64 header, so "unknown" shows that none of it was read.
    result = LegacyPhotoshopAdapter().probe(locked);
    EXPECT_FALSE(result.candidate);
    EXPECT_EQ(result.message, "Plug-in file could not be read.");
    EXPECT_EQ(result.architecture, "unknown");
}

// Only the first 4096 bytes are read: a header placed after them is never
// seen, so a file cannot make the probe read further.
TEST_F(PluginProbe, ReadsOnlyTheFirstBlock)
{
    // The signature would take bytes 4094 to 4097, and the last two lie beyond the block. The copy
    // pe_file puts at 0x80 is not consulted, because the stored offset points elsewhere.
    Bytes big = pe_file(0x8664, 4094);
    big.resize(8192, 0);
    big[4094] = 'P';
    big[4095] = 'E';
    EXPECT_EQ(probe("big.8bf", big).architecture, "pe-unknown");
    // The latest offset that still fits: four signature bytes from 4090 and two machine bytes from
    // 4094 end at 4095, the last byte read.
    Bytes fits = pe_file(0x8664, 4090);
    fits.resize(8192, 0);
    fits[4090] = 'P';
    fits[4091] = 'E';
    fits[4094] = 0x64;
    fits[4095] = 0x86;
    EXPECT_EQ(probe("fits.8bf", fits).architecture, "x64");
}

TEST(PluginHost, RegistersUniqueIdsInOrder)
{
    velmor::PluginHost host;
    host.register_plugin({VelmorPluginKindFilter, "legacy.photoshop.Sharpen", "Sharpen", "/p/Sharpen.8bf"});
    host.register_plugin({VelmorPluginKindFileFormat, "legacy.photoshop.Raw", "Raw", "/p/Raw.8bi"});
    host.register_plugin({VelmorPluginKindFilter, "legacy.photoshop.Blur", "Blur", "/p/Blur.8bf"});

    // Passes only when registration throws std::invalid_argument with exactly this text; an
    // exception of another type leaves the lambda and fails the test.
    auto expect_refusal = [&](velmor::PluginDescriptor descriptor, char const* message) {
        try {
            host.register_plugin(std::move(descriptor));
            ADD_FAILURE() << "accepted " << message;
        } catch (std::invalid_argument const& error) {
            EXPECT_STREQ(error.what(), message);
        }
    };
    expect_refusal({VelmorPluginKindFilter, "", "Nameless", "/p/x.8bf"}, "Plugin identifier cannot be empty");
    // The identifier alone decides: this descriptor differs from the registered one in kind, name
    // and path and is still refused.
    expect_refusal({VelmorPluginKindFilter, "legacy.photoshop.Raw", "Again", "/p/y.8bf"},
        "Plugin identifier is already registered");
    // The two refused descriptors left nothing behind.
    ASSERT_EQ(host.plugins().size(), 3u);
    EXPECT_EQ(host.find("legacy.photoshop.Raw")->display_name, "Raw");
    // Identifiers are compared with case, and an unknown one gives null instead of an exception.
    EXPECT_EQ(host.find("legacy.photoshop.raw"), nullptr);
    EXPECT_EQ(host.find(""), nullptr);

    // Registration order is kept, not alphabetical order: Sharpen comes before Blur, and the
    // file-format plug-in registered between them is left out.
    std::vector<velmor::PluginDescriptor> const filters = host.plugins_by_kind(VelmorPluginKindFilter);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].id, "legacy.photoshop.Sharpen");
    EXPECT_EQ(filters[1].id, "legacy.photoshop.Blur");
    // A kind with no registered plug-in gives an empty list, even when the value is none of the
    // two used above.
    EXPECT_TRUE(host.plugins_by_kind(static_cast<VelmorPluginKind>(7)).empty());
    host.clear();
    EXPECT_TRUE(host.plugins().empty());
}

} // namespace
