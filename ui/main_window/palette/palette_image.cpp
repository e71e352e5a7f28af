/*
 * Turns a document into pixels and colours the palette commands can count. The layers are
 * flattened to RGB together with a coverage value per pixel, and both are merged into one RGBA
 * image. A layer format the flatten rejects becomes an empty result instead of an exception. The
 * colour count then skips uncovered pixels and returns the rest as a sorted list.
 */
#include "ui/main_window/palette/palette_image.h"

#include "core/model/document.h"
#include "core/palette/palette_lut.h"
#include "render/flatten/compositor.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace velmor::ui {

PixelBuffer flatten_covered_rgba8(Document const& document)
{
    std::vector<unsigned char> coverage;
    PixelBuffer const flat = Compositor().flatten_rgb8(document, &coverage);
    PixelBuffer result(flat.width(), flat.height(), PixelFormat::rgba8());
    std::size_t covered = 0;
    for (int y = 0; y < flat.height(); ++y) {
        std::uint8_t const* from = flat.row(y).data();
        std::uint8_t* to = result.row(y).data();
        for (int x = 0; x < flat.width(); ++x, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            // Coverage is one value per pixel in row order, hence the running index; an empty list
            // counts as full coverage.
            to[3] = coverage.empty() ? 255 : coverage[covered];
            ++covered;
        }
    }
    return result;
}

std::optional<PixelBuffer> try_flatten_covered_rgba8(Document const& document)
{
    try {
        return flatten_covered_rgba8(document);
    } catch (std::invalid_argument const&) {
        // The strict flatten's refusal of a layer format it cannot draw.
        return std::nullopt;
    }
}

std::optional<std::vector<RgbColor>> distinct_covered_colors(Document const& document, std::size_t limit)
{
    std::optional<PixelBuffer> const flattened = try_flatten_covered_rgba8(document);
    if (!flattened) {
        return std::nullopt;
    }
    PixelBuffer const& image = *flattened;
    std::unordered_set<std::uint32_t> keys;
    // The inner break leaves only the current row, so the size is tested here too to end the scan.
    for (int y = 0; y < image.height() && keys.size() <= limit; ++y) {
        std::uint8_t const* p = image.row(y).data();
        for (int x = 0; x < image.width(); ++x, p += 4) {
            if (p[3] == 0) {
                continue;
            }
            if (keys.insert(palette_color_key(RgbColor{p[0], p[1], p[2]})).second && keys.size() > limit) {
                break;
            }
        }
    }
    std::vector<std::uint32_t> sorted(keys.begin(), keys.end());
    // The set has no fixed order; sorting gives the same image the same palette each time.
    std::sort(sorted.begin(), sorted.end());
    std::vector<RgbColor> colors;
    colors.reserve(sorted.size());
    for (std::uint32_t const key : sorted) {
        colors.push_back(palette_color_from_key(key));
    }
    return colors;
}

} // namespace velmor::ui
