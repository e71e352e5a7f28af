#pragma once

// Digests of whole renders, so that a test can freeze the bytes every target
// gives for a document: the screen render with and without alpha (in each of
// the given band splits), the RGBA flattening and the RGB flattening with its
// coverage, folded into one FNV-1a value.
#include "render/flatten/compositor.h"
#include "render/flatten/flatten_rgba8.h"
#include "render/screen/document_render.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace velmor::test {

inline std::uint64_t digest_bytes(std::uint64_t hash, std::uint8_t const* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    }
    return hash;
}

inline std::uint64_t digest_image(QImage const& image)
{
    std::uint64_t hash = 1469598103934665603ull;
    std::size_t const row = std::size_t(image.width()) * std::size_t(image.depth() / 8);
    for (int y = 0; y < image.height(); ++y) {
        hash = digest_bytes(hash, image.constScanLine(y), row);
    }
    return hash;
}

inline std::uint64_t digest_renders(Document const& document, std::initializer_list<int> band_splits = {1})
{
    QRect const whole(0, 0, document.width(), document.height());
    std::uint64_t hash = 1469598103934665603ull;
    for (bool alpha : {true, false}) {
        for (int workers : band_splits) {
            QImage const image
                = render_detail::render_document_rect_with_workers(document, whole, alpha, nullptr, workers);
            std::uint64_t const h = digest_image(image);
            hash = digest_bytes(hash, reinterpret_cast<std::uint8_t const*>(&h), sizeof h);
        }
    }
    PixelBuffer const rgba = flatten_document_rgba8(document);
    hash = digest_bytes(hash, rgba.data().data(), rgba.data().size());
    std::vector<unsigned char> coverage;
    PixelBuffer const rgb = Compositor().flatten_rgb8(document, &coverage);
    hash = digest_bytes(hash, rgb.data().data(), rgb.data().size());
    return digest_bytes(hash, coverage.data(), coverage.size());
}

inline std::string digest_text(std::uint64_t digest)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

// For each seed, a document made over transparency and then over paper
// must render the recorded digests, listed seed by seed in that order.
inline void expect_recorded_seed_digests(std::span<char const* const> recorded,
    std::function<Document(int seed, bool opaque)> const& make, std::initializer_list<int> band_splits)
{
    int const seeds = int(recorded.size()) / 2;
    for (int seed = 0; seed < seeds; ++seed) {
        for (bool opaque : {false, true}) {
            std::string const digest = digest_text(digest_renders(make(seed, opaque), band_splits));
            int const index = seed * 2 + (opaque ? 1 : 0);
            EXPECT_EQ(digest, recorded[index]) << "seed " << seed << (opaque ? " over paper" : "");
        }
    }
}

} // namespace velmor::test
