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

// `palette` holds no transparent entry yet; one is appended when
// `with_transparent` is set.
IndexedImage map_pixels(PixelBuffer const& rgba, std::vector<RgbColor> palette, std::uint8_t alpha_threshold,
    bool with_transparent)
{
    PaletteLut lut;
    lut.build(palette);
    // Exact colours first; a colour listed twice keeps its lowest index, and
    // opaque black never maps to the transparent entry appended below.
    std::unordered_map<std::uint32_t, std::uint8_t> exact;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        exact.emplace(palette_color_key(palette[i]), std::uint8_t(i));
    }

    IndexedImage image;
    image.width = rgba.width();
    image.height = rgba.height();
    if (with_transparent) {
        image.transparent_index = std::int32_t(palette.size());
        palette.push_back(RgbColor{0, 0, 0});
    }
    image.palette = std::move(palette);
    image.indices.assign(std::size_t(image.width) * std::size_t(image.height), 0);

    auto const bytes = rgba.data();
    for (std::size_t p = 0; p < image.indices.size(); ++p) {
        std::uint8_t const* px = bytes.data() + 4 * p;
        if (with_transparent && px[3] < alpha_threshold) {
            image.indices[p] = std::uint8_t(image.transparent_index);
            continue;
        }
        RgbColor const color{px[0], px[1], px[2]};
        auto const found = exact.find(palette_color_key(color));
        image.indices[p] = found != exact.end() ? found->second : lut.index_for(px[0], px[1], px[2]);
    }
    return image;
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
    std::uint8_t const threshold = editing->alpha_threshold;
    bool const transparent = palette.size() < max_indexed_colors && has_pixel_below(rgba, threshold);
    return map_pixels(rgba, std::move(palette), threshold, transparent);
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
    return map_pixels(rgba, std::move(palette), alpha_threshold, transparent);
}

} // namespace velmor
