#pragma once

// Shared helpers of the image-format tests: small documents, fixture paths,
// decoding through the toolkit and the outside tools (ImageMagick, netpbm).

#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmor::testing {

using Bytes = std::vector<std::uint8_t>;

inline std::filesystem::path fixture(std::string const& relative)
{
    return std::filesystem::path(VELMOR_FIXTURES_DIR) / relative;
}

inline Bytes read_bytes(std::filesystem::path const& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_bytes(std::filesystem::path const& path, Bytes const& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
}

// Every file of a fixture folder (not its subfolders), sorted.
inline std::vector<std::filesystem::path> files_in(std::filesystem::path const& folder)
{
    std::vector<std::filesystem::path> files;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A document of one pixel layer whose pixel (x, y) is colour(x, y).
inline Document document_of(int width, int height, PixelFormat format,
    std::function<std::array<std::uint8_t, 4>(int, int)> const& colour)
{
    Document document(width, height, format);
    PixelBuffer pixels(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto const c = colour(x, y);
            std::uint8_t* p = pixels.pixel(x, y);
            for (int k = 0; k < format.channels; ++k)
                p[k] = c[std::size_t(k)];
        }
    document.add_pixel_layer("Layer", std::move(pixels));
    return document;
}

// A colourful test picture with every channel varying.
inline std::array<std::uint8_t, 4> gradient_colour(int x, int y)
{
    return {std::uint8_t(x * 37 + y), std::uint8_t(y * 53 + 3 * x), std::uint8_t((x ^ y) * 29), std::uint8_t(1 + (x * 11 + y) % 255)};
}

// The message of the std::runtime_error `action` throws, or a failure.
template <typename Action>
std::string runtime_error_of(Action&& action)
{
    try {
        action();
    } catch (std::runtime_error const& error) {
        return error.what();
    } catch (std::exception const& error) {
        return std::string("not a runtime_error: ") + error.what();
    }
    return "no error";
}

// The bottom layer's pixels as RGBA8 (opaque when the layer has no alpha).
inline PixelBuffer layer_rgba(Document const& document)
{
    PixelBuffer const& pixels = document.layers().front().pixels();
    PixelBuffer rgba(pixels.width(), pixels.height(), PixelFormat::rgba8());
    int const channels = pixels.format().channels;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) {
            std::uint8_t const* in = pixels.pixel(x, y);
            std::uint8_t* out = rgba.pixel(x, y);
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = channels >= 4 ? in[3] : 255;
        }
    return rgba;
}

inline PixelBuffer qimage_rgba(QImage const& source)
{
    QImage const image = source.convertToFormat(QImage::Format_RGBA8888);
    PixelBuffer rgba(image.width(), image.height(), PixelFormat::rgba8());
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), 4 * image.width(), rgba.row(y).data());
    return rgba;
}

// Counts differing pixels; with ignore_alpha the fourth byte is not compared.
inline std::size_t differing_pixels(PixelBuffer const& a, PixelBuffer const& b, bool ignore_alpha = false)
{
    if (a.width() != b.width() || a.height() != b.height())
        return std::size_t(-1);
    std::size_t count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            std::uint8_t const* p = a.pixel(x, y);
            std::uint8_t const* q = b.pixel(x, y);
            bool const same = p[0] == q[0] && p[1] == q[1] && p[2] == q[2] && (ignore_alpha || p[3] == q[3]);
            count += same ? 0 : 1;
        }
    return count;
}

// Outside tools: found on PATH, run without a shell, output bytes back.
inline bool have_tool(char const* name)
{
    return !QStandardPaths::findExecutable(QString::fromUtf8(name)).isEmpty();
}

inline Bytes run_tool(QString const& program, QStringList const& arguments, Bytes const& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        throw std::runtime_error("could not start " + program.toStdString());
    if (!input.empty())
        process.write(reinterpret_cast<char const*>(input.data()), qint64(input.size()));
    process.closeWriteChannel();
    process.waitForFinished(60000);
    QByteArray const out = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " failed: " + process.readAllStandardError().toStdString());
    return Bytes(out.begin(), out.end());
}

#define VELMOR_REQUIRE_TOOL(name)                                                                  \
    if (!::velmor::testing::have_tool(name))                                                      \
        GTEST_SKIP() << name << " is not installed (scripts/install-deps.sh installs it)"

// A PPM (P6) or PAM of an RGBA8 buffer, for feeding netpbm and ImageMagick.
inline Bytes ppm_of(PixelBuffer const& rgba)
{
    std::string const header = "P6\n" + std::to_string(rgba.width()) + " " + std::to_string(rgba.height()) + "\n255\n";
    Bytes out(header.begin(), header.end());
    for (int y = 0; y < rgba.height(); ++y)
        for (int x = 0; x < rgba.width(); ++x) {
            std::uint8_t const* p = rgba.pixel(x, y);
            out.insert(out.end(), p, p + 3);
        }
    return out;
}

// ImageMagick's decodes of files of one size as straight RGBA8, in one run
// (each run costs a quarter second here). Orientation flags are applied.
inline std::vector<PixelBuffer> imagemagick_rgba(std::vector<std::filesystem::path> const& files, int width, int height)
{
    QStringList arguments;
    for (auto const& file : files)
        arguments << QString::fromStdString(file.string());
    arguments << "-auto-orient" << "-depth" << "8" << "RGBA:-";
    Bytes const raw = run_tool("convert", arguments);
    std::size_t const frame = std::size_t(width) * std::size_t(height) * 4;
    if (raw.size() != frame * files.size())
        throw std::runtime_error("ImageMagick gave " + std::to_string(raw.size()) + " bytes");
    std::vector<PixelBuffer> frames;
    for (std::size_t i = 0; i < files.size(); ++i) {
        PixelBuffer rgba(width, height, PixelFormat::rgba8());
        std::copy_n(raw.begin() + std::ptrdiff_t(i * frame), frame, rgba.data().begin());
        frames.push_back(std::move(rgba));
    }
    return frames;
}

// Every prefix of a valid file must be refused with one of the format's
// sentences or read; random byte flips likewise. Nothing else may escape.
template <typename Reader>
void expect_damage_is_refused_cleanly(Bytes const& valid, Reader&& reader, std::vector<std::string> const& sentences)
{
    auto check = [&](Bytes const& damaged, std::string const& what) {
        try {
            reader(damaged);
        } catch (std::runtime_error const& error) {
            bool const known = std::find(sentences.begin(), sentences.end(), error.what()) != sentences.end();
            EXPECT_TRUE(known) << what << ": " << error.what();
        } catch (std::exception const& error) {
            ADD_FAILURE() << what << ": not a runtime_error: " << error.what();
        }
    };
    for (std::size_t n = 0; n < valid.size(); ++n) {
        Bytes const prefix(valid.begin(), valid.begin() + std::ptrdiff_t(n));
        try {
            reader(prefix);
            ADD_FAILURE() << "a prefix of " << n << " bytes was accepted";
        } catch (std::runtime_error const& error) {
            bool const known = std::find(sentences.begin(), sentences.end(), error.what()) != sentences.end();
            EXPECT_TRUE(known) << "prefix " << n << ": " << error.what();
        }
    }
    std::mt19937 random(20);
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = valid;
        for (int flips = 0; flips < 1 + round % 4; ++flips)
            damaged[random() % damaged.size()] ^= std::uint8_t(1 + random() % 255);
        check(damaged, "flip round " + std::to_string(round));
    }
}

} // namespace velmor::testing
