/*
 * Checks how a linked smart object source is turned into a path and read from disk. The first test
 * fills a temporary folder and reads through it with a cap of 50 bytes. The second needs no disk
 * content, because its sources must yield no candidate path at all.
 */
#include "formats/psd/smart_objects/linked_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmor;
using namespace velmor::psd;

namespace {

struct Folder {
    std::filesystem::path path;
    Folder()
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder, and the removal clears what an earlier run with the same id left.
        path = std::filesystem::temp_directory_path() / ("velmor-linked-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path file(const std::string& name, std::size_t size)
    {
        std::ofstream(path / name, std::ios::binary) << std::string(size, 'x');
        return path / name;
    }
};

SmartObjectSource linked(std::string relative, std::string full = {})
{
    SmartObjectSource source;
    source.kind = SmartObjectSourceKind::external;
    source.name = "linked";
    source.relative_path = std::move(relative);
    source.full_path = std::move(full);
    return source;
}

} // namespace

TEST(LinkedFile, ReadsOnlyRegularFilesWithinTheCap)
{
    Folder folder;
    folder.file("a b.png", 10);
    folder.file("big.png", 100);
    std::filesystem::create_directories(folder.path / "dir.png");
    // A FIFO without a writer blocks a plain open for reading, so a reader that does not check the
    // file type first would hang here.
    ASSERT_EQ(::mkfifo((folder.path / "pipe.png").c_str(), 0600), 0);

    const auto relative = read_linked_file(linked("a b.png"), folder.path, 50);
    ASSERT_TRUE(relative.bytes);
    EXPECT_EQ(relative.bytes->size(), 10u);

    // The base folder is empty in this call, so the path can come only from the URL, with %20
    // decoded to a space.
    const std::string url = "file://" + (folder.path / "a%20b.png").string();
    const auto from_url = read_linked_file(linked("", url), {}, 50);
    ASSERT_TRUE(from_url.bytes) << from_url.error;
    EXPECT_EQ(from_url.path, folder.path / "a b.png");

    const auto big = read_linked_file(linked("big.png"), folder.path, 50);
    EXPECT_FALSE(big.bytes);
    EXPECT_NE(big.error.find("larger than 50 bytes"), std::string::npos);

    for (const char* name : {"dir.png", "pipe.png", "missing.png"}) {
        SCOPED_TRACE(name);
        const auto refused = read_linked_file(linked(name), folder.path, 50);
        EXPECT_FALSE(refused.bytes);
        EXPECT_FALSE(refused.error.empty());
    }
}

TEST(LinkedFile, NeverResolvesOtherUrlsOrRelativeFullPaths)
{
    SmartObjectSource source = linked("", "http://example.com/a.png");
    source.original_path = "relative/a.png";
    EXPECT_TRUE(linked_file_candidates(source, "/documents").empty());
    EXPECT_FALSE(read_linked_file(source, "/documents").bytes);
    // The explicit length keeps the NUL inside the string; without it the path would be just "a".
    source.relative_path = std::string("a\0b", 3);
    EXPECT_TRUE(linked_file_candidates(source, "/documents").empty());
}
