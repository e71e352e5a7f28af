#pragma once

// Camera raw files for the develop tests, written into a folder: the small
// Bayer DNG of the format tests, and a file that only looks like one.
#include "tests/formats/raw/dng_test_file.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmor::test {

inline QString write_raw_test_file(QTemporaryDir const& folder, QString const& name, QByteArray const& bytes)
{
    QString const path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

inline QString write_test_dng_file(QTemporaryDir const& folder, QString const& name, DngSpec const& spec = {})
{
    std::vector<std::uint8_t> const dng = make_test_dng(spec);
    return write_raw_test_file(
        folder, name, QByteArray(reinterpret_cast<char const*>(dng.data()), static_cast<qsizetype>(dng.size())));
}

} // namespace velmor::test
