/*
 * Turns a flattened picture into one palette index per pixel. For saving, the palette-editing
 * colours come first, then the document's indexed palette if it holds every colour shown, and
 * otherwise a palette quantized from the picture. The routes meet in map_pixels, where a
 * PaletteIndexChoice picks each index and settles the final palette. Indices kept by the layers
 * are passed to it as hints, except for a quantized palette, whose numbering they do not share.
 */
#include "render/flatten/indexed_flatten.h"

#include "core/palette/palette_entries.h"
#include "core/palette/palette_index_choice.h"
#include "core/palette/palette_lut.h"
#include "core/palette/palette_quantize.h"
#include "render/flatten/bmp_flatten.h"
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
    // Starts at 3 to read only alpha bytes. The comparison is strict: with a threshold of 128,
    // alpha 127 counts as below and 128 does not, and a threshold of 0 finds nothing.
    for (std::size_t i = 3; i < bytes.size(); i += 4) {
        if (bytes[i] < alpha_threshold) {
            return true;
        }
    }
    return false;
}

// Every layer with kept indices, bottom to top, that the picture shows.
void collect_index_planes(Document const& document, std::vector<Layer> const& layers,
    std::vector<std::pair<Layer const*, LayerIndexPlane const*>>& out)
{
    for (Layer const& layer : layers) {
        // A hidden group is skipped with everything in it, whatever the visibility of its
        // children.
        if (!layer.visible()) {
            continue;
        }
        if (layer.kind() == LayerKind::group) {
            collect_index_planes(document, layer.children(), out);
        } else if (LayerIndexPlane const* plane = layer_index_plane(document, layer)) {
            out.emplace_back(&layer, plane);
        }
    }
}

} // namespace

std::vector<std::int16_t> palette_index_hints(Document const& document)
{
    std::vector<std::pair<Layer const*, LayerIndexPlane const*>> planes;
    collect_index_planes(document, document.layers(), planes);
    if (planes.empty()) {
        return {};
    }
    int const width = document.width();
    int const height = document.height();
    // -1 means no hint. The elements are 16 bits wide so that it fits beside the whole index range
    // of 0 to 255.
    std::vector<std::int16_t> hints(std::size_t(width) * std::size_t(height), -1);
    for (auto const& [layer, plane] : planes) {
        PixelBuffer const& pixels = layer->pixels();
        int const channels = pixels.format().channels;
        Rect const bounds = plane->bounds;
        // One offset addresses both the pixels and the index plane, so their sizes must match. The
        // alpha test below also reads byte 3 of a pixel, which needs 8-bit channels.
        if (pixels.width() != bounds.width || pixels.height() != bounds.height || channels < 3
            || pixels.format().bit_depth != BitDepth::bits_8) {
            continue;
        }
        // The bounds may reach past the canvas, so both loops are clipped to it. With bounds.x =
        // -2 and a width of 5, x runs from 0 to 2 and lx from 2 to 4.
        for (int y = std::max(0, bounds.y); y < std::min(height, bounds.y + bounds.height); ++y) {
            std::uint8_t const* row = pixels.row(y - bounds.y).data();
            std::uint8_t const* indices = plane->indices->data() + std::size_t(y - bounds.y) * std::size_t(bounds.width);
            for (int x = std::max(0, bounds.x); x < std::min(width, bounds.x + bounds.width); ++x) {
                int const lx = x - bounds.x;
                bool const shows = channels < 4 || row[std::size_t(lx) * std::size_t(channels) + 3] != 0;
                std::int16_t& hint = hints[std::size_t(y) * std::size_t(width) + std::size_t(x)];
                // Planes come bottom to top, so a pixel with any alpha replaces the hint from
                // below. A fully transparent one only fills a gap: index 9 at alpha 0 leaves a
                // lower 5 alone, but is kept where there is no hint yet.
                if (shows || hint < 0) {
                    hint = indices[lx];
                }
            }
        }
    }
    return hints;
}

namespace {

// `transparent` as PaletteIndexChoice takes it.
IndexedImage map_pixels(Document const& document, PixelBuffer const& rgba, std::vector<RgbColor> palette,
    std::vector<std::uint8_t> alphas, std::uint8_t alpha_threshold, std::int32_t transparent)
{
    PaletteIndexChoice choice(std::move(palette), std::move(alphas), transparent, alpha_threshold);
    std::vector<std::int16_t> const hints = palette_index_hints(document);

    IndexedImage image;
    image.width = rgba.width();
    image.height = rgba.height();
    image.indices.assign(std::size_t(image.width) * std::size_t(image.height), 0);
    auto const bytes = rgba.data();
    for (std::size_t p = 0; p < image.indices.size(); ++p) {
        std::uint8_t const* px = bytes.data() + 4 * p;
        // Hints are laid out by the document's width, so p addresses the same pixel in both only
        // because rgba has the document's size. An empty list means no layer kept indices.
        image.indices[p] = choice.choose(px[0], px[1], px[2], px[3], hints.empty() ? -1 : hints[p]);
    }
    // Read back only after the loop, as choosing may have appended a transparent entry.
    image.palette = choice.colors();
    image.alphas = choice.alphas();
    image.transparent_index = choice.transparent_index();
    image.lost_colors = choice.lost_colors();
    return image;
}

// The transparent entry the document's indexed palette marks, when it lies
// inside a palette of `size` colours.
std::int32_t marked_transparent_index(Document const& document, std::size_t size)
{
    auto const& indexed = document.indexed_palette();
    // An index outside the palette counts as unmarked, just like a negative one.
    if (indexed && indexed->transparent_index >= 0 && std::size_t(indexed->transparent_index) < size) {
        return indexed->transparent_index;
    }
    return -1;
}

IndexedImage map_to_palette(PixelBuffer const& rgba, Document const& document, std::vector<RgbColor> palette,
    std::vector<std::uint8_t> alphas, std::uint8_t threshold)
{
    // Without a marked entry one is appended for the first pixel that needs it.
    std::int32_t const transparent = marked_transparent_index(document, palette.size());
    return map_pixels(document, rgba, std::move(palette), std::move(alphas), threshold, transparent);
}

// Whether every pixel at or above the threshold shows one of the colours.
bool picture_uses_only(PixelBuffer const& rgba, std::vector<RgbColor> const& colors, std::int32_t transparent,
    std::uint8_t threshold)
{
    // Serves as a set: only the keys matter, and duplicate colours collapse into one. The
    // transparent entry is left out, so an opaque pixel that matches nothing but that entry's
    // colour makes the answer false.
    std::unordered_map<std::uint32_t, bool> keys;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (std::int32_t(i) != transparent) {
            keys.emplace(palette_color_key(colors[i]), true);
        }
    }
    auto const bytes = rgba.data();
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        // Such pixels count as transparent, so their colour need not be in the palette.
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
    std::vector<std::uint8_t> alphas = palette_editing_alphas(document);
    // The palette may have been cut to 256 entries, so the alphas are brought to the same length,
    // keeping entry i of both lists together.
    alphas.resize(palette.size());
    return map_to_palette(rgba, document, std::move(palette), std::move(alphas), editing->alpha_threshold);
}

IndexedImage indexed_flatten_over_white_for_palette_mode(Document const& document)
{
    auto const& editing = document.palette_editing();
    if (!editing || editing->colors.empty()) {
        throw std::runtime_error("Document is not in palette mode");
    }
    PixelBuffer const rgb = bmp::flatten_document_rgb8(document);
    PixelBuffer rgba(rgb.width(), rgb.height(), PixelFormat::rgba8());
    auto const in = rgb.data();
    auto out = rgba.data();
    for (std::size_t p = 0; p < std::size_t(rgb.width()) * std::size_t(rgb.height()); ++p) {
        std::copy_n(in.data() + 3 * p, 3, out.data() + 4 * p);
        // Full alpha keeps every pixel at or above the threshold of 1 passed below.
        out[4 * p + 3] = 255;
    }
    std::vector<RgbColor> palette(editing->colors.begin(),
        editing->colors.begin() + std::ptrdiff_t(std::min(editing->colors.size(), max_indexed_colors)));
    std::vector<std::uint8_t> alphas = palette_editing_alphas(document);
    alphas.resize(palette.size());
    // Every pixel is opaque: no entry stands for transparency.
    return map_pixels(document, rgba, std::move(palette), std::move(alphas), 1, -1);
}

IndexedImage indexed_flatten_quantized(Document const& document, unsigned max_colors, std::uint8_t alpha_threshold)
{
    // A request for 0 colours becomes 1, and anything above 256 becomes 256.
    unsigned const limit = std::clamp(max_colors, 1u, unsigned(max_indexed_colors));
    PixelBuffer const rgba = flatten_document_rgba8(document);
    bool const transparent = has_pixel_below(rgba, alpha_threshold);
    // Transparency takes one place from the colours: a limit of 256 leaves 255, and a limit of 2
    // leaves 1. The budget never drops to 0.
    unsigned const budget = transparent ? (limit <= 2 ? 1u : limit - 1) : limit;
    std::vector<RgbColor> palette = quantize_to_palette(rgba, budget, alpha_threshold);
    // Keeps the palette from being empty when the quantizer returns no colours.
    if (palette.empty()) {
        palette.push_back(RgbColor{0, 0, 0});
    }
    // The transparent entry goes just after the last colour, so this must follow the black
    // fallback above. With 255 colours it is 255, the highest index a byte can hold.
    std::int32_t const transparent_entry = transparent ? std::int32_t(palette.size()) : -1;
    // A default Document stands in for the real one so that neither old indices nor a previously
    // marked entry affects the new palette.
    return map_pixels(Document{}, rgba, std::move(palette), {}, alpha_threshold, transparent_entry);
}

void send_clear_entries_to_transparent(IndexedImage& image)
{
    if (image.transparent_index < 0) {
        return;
    }
    for (std::uint8_t& index : image.indices) {
        // The alpha list may be shorter than the palette, and indices beyond it are left alone.
        // With alphas {255, 0} and transparent entry 3, index 1 becomes 3 while index 2 stays.
        // Only indices change; the palette and alphas keep their entries.
        if (index < image.alphas.size() && image.alphas[index] == 0) {
            index = std::uint8_t(image.transparent_index);
        }
    }
}

IndexedImage indexed_flatten_for_saving(Document const& document)
{
    // Palette editing wins without a test of whether the picture's colours fit its palette.
    if (document.palette_editing() && !document.palette_editing()->colors.empty()) {
        return indexed_flatten_for_palette_mode(document);
    }
    constexpr std::uint8_t threshold = 128;
    if (auto const& indexed = document.indexed_palette();
        indexed && !indexed->colors.empty() && indexed->colors.size() <= max_indexed_colors) {
        PixelBuffer const rgba = flatten_document_rgba8(document);
        std::int32_t const transparent = marked_transparent_index(document, indexed->colors.size());
        // Only an unmarked palette needs room for a new entry, and only if some pixel is below the
        // threshold.
        bool const needs_transparent = transparent < 0 && has_pixel_below(rgba, threshold);
        // The palette is reused only if no shown colour is missing from it and a needed
        // transparent entry still fits: 255 colours leave a place for it, 256 do not. Otherwise
        // the picture is quantized afresh.
        if (picture_uses_only(rgba, indexed->colors, transparent, threshold)
            && (!needs_transparent || indexed->colors.size() < max_indexed_colors)) {
            return map_to_palette(rgba, document, indexed->colors, palette_entry_alphas(*indexed), threshold);
        }
    }
    return indexed_flatten_quantized(document, 256, threshold);
}

} // namespace velmor
