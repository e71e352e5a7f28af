/*
 * Builds small RGBA images for the render tests, takes them apart again, and records progress
 * reports. The builders and readers share one layout, four bytes per pixel in row order without
 * padding. A ProgressLog hands out a callback that writes into the log itself and can cancel at a
 * chosen report.
 */
#pragma once

#include "filters/engine/filter_types.h"

#include "core/pixels/pixel_buffer.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace velmor::test {

using Rgba = std::array<std::uint8_t, 4>;

// The list must hold at least width * height pixels in row order; it is indexed without a check.
inline PixelBuffer rgba_image(int width, int height, std::vector<Rgba> const& pixels)
{
    PixelBuffer image(width, height, PixelFormat::rgba8());
    for (int i = 0; i < width * height; ++i) {
        for (int c = 0; c < 4; ++c) {
            image.data()[std::size_t(i) * 4 + std::size_t(c)] = pixels[std::size_t(i)][std::size_t(c)];
        }
    }
    return image;
}

// Opaque pixels whose red channel takes the given values, green and blue 0.
inline PixelBuffer opaque_red(int width, int height, std::vector<int> const& red)
{
    std::vector<Rgba> pixels;
    for (int v : red) {
        // Values are cut to a byte, so they should lie in 0 to 255: 256 would become 0.
        pixels.push_back({std::uint8_t(v), 0, 0, 255});
    }
    return rgba_image(width, height, pixels);
}

inline std::vector<int> channel_of(PixelBuffer const& image, int channel)
{
    std::vector<int> values;
    for (int i = 0; i < image.width() * image.height(); ++i) {
        values.push_back(image.data()[std::size_t(i) * 4 + std::size_t(channel)]);
    }
    return values;
}

inline Rgba pixel_of(PixelBuffer const& image, int x, int y)
{
    std::uint8_t const* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// Random colours; about a third of the pixels fully transparent (with
// colours of their own) and some half-transparent.
inline PixelBuffer random_image(int width, int height, unsigned seed)
{
    // The standard fixes this generator's sequence, so a seed gives the same image on every
    // platform.
    std::mt19937 rng(seed);
    PixelBuffer image(width, height, PixelFormat::rgba8());
    for (auto& byte : image.data()) {
        byte = std::uint8_t(rng() & 0xff);
    }
    for (int i = 0; i < width * height; ++i) {
        std::uint32_t const pick = rng() % 6;
        std::uint8_t& alpha = image.data()[std::size_t(i) * 4 + 3];
        // Of six equally likely picks, 0 and 1 make the pixel transparent, 2 and 3 opaque, and 4
        // and 5 keep the random byte, which may itself be 0 or 255.
        alpha = pick < 2 ? 0 : pick < 4 ? 255 : alpha;
    }
    return image;
}

struct Report {
    int done;
    int total;
    FilterProgressStage stage;
};

// Records every report; answers false from report number `cancel_at` on.
struct ProgressLog {
    std::vector<Report> reports;
    std::optional<std::size_t> cancel_at;
    FilterProgress callback()
    {
        // Captures the log by pointer, so the log must outlive the callback and stay where it is.
        return [this](int done, int total, FilterProgressStage stage) {
            reports.push_back({done, total, stage});
            // The report is stored before the test, so the refused one is recorded too: with
            // cancel_at 0 the size is already 1 and the first answer is false.
            return !(cancel_at && reports.size() > *cancel_at);
        };
    }
};

inline bool same_bytes(PixelBuffer const& a, PixelBuffer const& b)
{
    return a.width() == b.width() && a.height() == b.height() && a.format() == b.format()
        && std::vector<std::uint8_t>(a.data().begin(), a.data().end())
        == std::vector<std::uint8_t>(b.data().begin(), b.data().end());
}

} // namespace velmor::test
