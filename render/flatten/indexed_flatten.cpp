#include "render/flatten/indexed_flatten.h"

#include "core/palette/palette_lut.h"
#include "core/palette/palette_quantize.h"
#include "render/flatten/flatten_rgba8.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace velmor {
namespace {

constexpr std::size_t max_indexed_colors = 256;

bool has_pixel_below(PixelBuffer const& rgba, std::uint8_t alpha_threshold)
{
    auto const bytes = rgba.data();
    for (std::size_t i = 3; i < bytes.size(); i += 4) {
        if (bytes[i] < alpha_threshold) {
            return true;
        }
    }
    return false;
}

// Opaque pixels map to the palette's colours, never to the transparent entry:
// a colour that matches it would otherwise vanish on the way to the file.
// `transparent` is an entry of `palette`, or past its end to append a black
// one, or -1 for none.
IndexedImage map_pixels(PixelBuffer const& rgba, std::vector<RgbColor> palette, std::uint8_t alpha_threshold,
    std::int32_t transparent)
{
    bool const appended = transparent >= 0 && std::size_t(transparent) >= palette.size();
    if (appended) {
        transparent = std::int32_t(palette.size());
    }
    // The colours opaque pixels may take, and where each sits in the palette.
    std::vector<RgbColor> opaque;
    std::vector<std::uint8_t> place;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (std::int32_t(i) != transparent) {
            opaque.push_back(palette[i]);
            place.push_back(std::uint8_t(i));
        }
    }
    if (opaque.empty()) {
        opaque = palette;
        place.assign(1, 0);
    }
    PaletteLut lut;
    lut.build(opaque);
    // Exact colours first; a colour listed twice keeps its lowest index.
    std::unordered_map<std::uint32_t, std::uint8_t> exact;
    for (std::size_t i = 0; i < opaque.size(); ++i) {
        exact.emplace(palette_color_key(opaque[i]), place[i]);
    }

    IndexedImage image;
    image.width = rgba.width();
    image.height = rgba.height();
    image.transparent_index = transparent;
    if (appended) {
        palette.push_back(RgbColor{0, 0, 0});
    }
    image.palette = std::move(palette);
    image.indices.assign(std::size_t(image.width) * std::size_t(image.height), 0);

    auto const bytes = rgba.data();
    for (std::size_t p = 0; p < image.indices.size(); ++p) {
        std::uint8_t const* px = bytes.data() + 4 * p;
        if (transparent >= 0 && px[3] < alpha_threshold) {
            image.indices[p] = std::uint8_t(transparent);
            continue;
        }
        RgbColor const color{px[0], px[1], px[2]};
        auto const found = exact.find(palette_color_key(color));
        image.indices[p] = found != exact.end() ? found->second : place[lut.index_for(px[0], px[1], px[2])];
    }
    return image;
}

// The transparent entry the document's indexed palette marks, when it lies
// inside a palette of `size` colours.
std::int32_t marked_transparent_index(Document const& document, std::size_t size)
{
    auto const& indexed = document.indexed_palette();
    if (indexed && indexed->transparent_index >= 0 && std::size_t(indexed->transparent_index) < size) {
        return indexed->transparent_index;
    }
    return -1;
}

bool has_transparent_pixels(PixelBuffer const& rgba, std::uint8_t threshold, std::size_t palette_size)
{
    return palette_size < max_indexed_colors && has_pixel_below(rgba, threshold);
}

IndexedImage map_to_palette(PixelBuffer const& rgba, Document const& document, std::vector<RgbColor> palette,
    std::uint8_t threshold)
{
    std::int32_t transparent = marked_transparent_index(document, palette.size());
    if (transparent < 0 && has_transparent_pixels(rgba, threshold, palette.size())) {
        transparent = std::int32_t(palette.size());
    }
    return map_pixels(rgba, std::move(palette), threshold, transparent);
}

// Whether every pixel at or above the threshold shows one of the colours.
bool picture_uses_only(PixelBuffer const& rgba, std::vector<RgbColor> const& colors, std::int32_t transparent,
    std::uint8_t threshold)
{
    std::unordered_map<std::uint32_t, bool> keys;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (std::int32_t(i) != transparent) {
            keys.emplace(palette_color_key(colors[i]), true);
        }
    }
    auto const bytes = rgba.data();
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        if (bytes[i + 3] < threshold) {
            continue;
        }
        if (!keys.contains(palette_color_key(RgbColor{bytes[i], bytes[i + 1], bytes[i + 2]}))) {
            return false;
        }
    }
    return true;
}

} // namespace

IndexedImage indexed_flatten_for_palette_mode(Document const& document)
{
    auto const& editing = document.palette_editing();
    if (!editing || editing->colors.empty()) {
        throw std::runtime_error("Document is not in palette mode");
    }
    PixelBuffer const rgba = flatten_document_rgba8(document);
    // Indices are bytes: a longer palette-editing list is used up to 256 colours.
    std::vector<RgbColor> palette(editing->colors.begin(),
        editing->colors.begin() + std::ptrdiff_t(std::min(editing->colors.size(), max_indexed_colors)));
    return map_to_palette(rgba, document, std::move(palette), editing->alpha_threshold);
}

IndexedImage indexed_flatten_quantized(Document const& document, unsigned max_colors, std::uint8_t alpha_threshold)
{
    unsigned const limit = std::clamp(max_colors, 1u, unsigned(max_indexed_colors));
    PixelBuffer const rgba = flatten_document_rgba8(document);
    bool const transparent = has_pixel_below(rgba, alpha_threshold);
    unsigned const budget = transparent ? (limit <= 2 ? 1u : limit - 1) : limit;
    std::vector<RgbColor> palette = quantize_to_palette(rgba, budget, alpha_threshold);
    if (palette.empty()) {
        palette.push_back(RgbColor{0, 0, 0});
    }
    return map_pixels(rgba, std::move(palette), alpha_threshold, transparent ? std::int32_t(palette.size()) : -1);
}

IndexedImage indexed_flatten_for_saving(Document const& document)
{
    if (document.palette_editing() && !document.palette_editing()->colors.empty()) {
        return indexed_flatten_for_palette_mode(document);
    }
    constexpr std::uint8_t threshold = 128;
    if (auto const& indexed = document.indexed_palette();
        indexed && !indexed->colors.empty() && indexed->colors.size() <= max_indexed_colors) {
        PixelBuffer const rgba = flatten_document_rgba8(document);
        std::int32_t const transparent = marked_transparent_index(document, indexed->colors.size());
        bool const needs_transparent = transparent < 0 && has_pixel_below(rgba, threshold);
        if (picture_uses_only(rgba, indexed->colors, transparent, threshold)
            && (!needs_transparent || indexed->colors.size() < max_indexed_colors)) {
            return map_to_palette(rgba, document, indexed->colors, threshold);
        }
    }
    return indexed_flatten_quantized(document, 256, threshold);
}

} // namespace velmor
