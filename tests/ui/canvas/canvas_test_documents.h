#pragma once

// Small documents for the canvas tests.
#include "core/model/document.h"

#include <cstdint>
#include <random>

namespace velmor::test {

inline PixelBuffer filled_rgba8(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    PixelBuffer pixels(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels.row(y).data();
        for (int x = 0; x < width; ++x) {
            row[4 * x + 0] = r;
            row[4 * x + 1] = g;
            row[4 * x + 2] = b;
            row[4 * x + 3] = a;
        }
    }
    return pixels;
}

// An opaque background under a half-transparent multiply layer with noise,
// so patches exercise blending and low alpha.
inline Document two_layer_document(int width, int height, std::mt19937& random)
{
    Document document(width, height, PixelFormat::rgba8());
    document.add_pixel_layer("Background", filled_rgba8(width, height, 200, 120, 40, 255));
    PixelBuffer noise(width, height, PixelFormat::rgba8());
    for (std::uint8_t& byte : noise.data()) {
        byte = static_cast<std::uint8_t>(random() & 255);
    }
    Layer& top = document.add_pixel_layer("Noise", noise);
    top.set_blend_mode(BlendMode::multiply);
    return document;
}

// Random colours and alphas with runs of fully clear and fully opaque
// pixels, so the painter meets every kind of premultiplication.
inline Document translucent_noise_document(int width, int height, std::mt19937& random)
{
    Document document(width, height, PixelFormat::rgba8());
    PixelBuffer noise(width, height, PixelFormat::rgba8());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = noise.pixel(x, y);
            for (int c = 0; c < 4; ++c) {
                pixel[c] = static_cast<std::uint8_t>(random() & 255);
            }
            int const kind = (x / 7 + y / 5) % 4;
            pixel[3] = kind == 0 ? 0 : kind == 1 ? 255 : pixel[3];
        }
    }
    document.add_pixel_layer("Noise", noise);
    return document;
}

} // namespace velmor::test
