/*
 * Shortens a colour table from its end, one black entry at a time, as long as the entry is a
 * repeat or the picture does not show black.
 */
#include "core/palette/palette_filling.h"

#include <algorithm>
#include <optional>

namespace velmor {

namespace {

bool picture_shows(PixelBuffer const& picture, RgbColor color)
{
    int const channels = picture.format().channels;
    // Without three colour channels the pixels cannot be compared, so the colour is assumed to be
    // shown and its entry stays.
    if (channels < 3) {
        return true;
    }
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t const* p = picture.row(y).data();
        for (int x = 0; x < picture.width(); ++x, p += channels) {
            if ((channels < 4 || p[3] != 0) && p[0] == color.r && p[1] == color.g && p[2] == color.b) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

void drop_palette_filling(std::vector<RgbColor>& colors, PixelBuffer const& picture, int transparent_index)
{
    RgbColor const black{};
    // The picture is scanned at most once, and only when a black entry without a repeat comes up.
    std::optional<bool> shown;
    // With transparent index 5 the first 6 entries stay; without one a single entry does, so a
    // table is never emptied.
    std::size_t const kept = transparent_index >= 0 ? std::size_t(transparent_index) + 1 : 1;
    while (colors.size() > std::max<std::size_t>(kept, 1) && colors.back() == black) {
        // Transparent pixels show no colour, so the transparent entry repeats
        // nothing a pixel shows.
        bool repeated = false;
        for (std::size_t i = 0; i + 1 < colors.size() && !repeated; ++i) {
            repeated = colors[i] == black && int(i) != transparent_index;
        }
        if (!repeated) {
            if (!shown) {
                shown = picture_shows(picture, black);
            }
            // Red and three blacks, with black shown, lose two blacks as repeats and stop at red
            // and black; if black is not shown, only red remains.
            if (*shown) {
                break;
            }
        }
        colors.pop_back();
    }
}

} // namespace velmor
