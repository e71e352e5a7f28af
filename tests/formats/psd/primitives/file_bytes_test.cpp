/*
 * Saves a file, replaces it and reads it back, then checks that a missing source or target folder
 * throws.
 */
#include "formats/psd/primitives/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmor::psd;

TEST(FileBytes, WritesAtomicallyAndReadsBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("a.psd").toStdString();
    write_file_bytes(path, Bytes{1, 2, 3});
    EXPECT_EQ(read_file_bytes(path), (Bytes{1, 2, 3}));
    // The new contents are shorter, so leftover old bytes would show.
    write_file_bytes(path, Bytes{9});
    EXPECT_EQ(read_file_bytes(path), Bytes{9});
    // A single entry proves that no temporary file remains beside the saved one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    EXPECT_THROW(read_file_bytes(dir.filePath("missing.psd").toStdString()), std::runtime_error);
    // A folder that does not exist cannot take the temporary file: the save fails loudly.
    EXPECT_THROW(write_file_bytes(dir.filePath("no/such/folder/b.psd").toStdString(), Bytes{1}),
                 std::runtime_error);
}
