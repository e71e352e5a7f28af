/*
 * Chooses a palette index for each pixel colour and may append entries while doing so. A matching
 * hint comes first, then an exact translucent entry, then the transparent entry for low alpha, and
 * last an opaque entry. Since choose() can grow the palette, its colours and alphas are final only
 * after the last pixel has been handled.
 */
#include "core/palette/palette_index_choice.h"

#include <algorithm>
#include <utility>

namespace velmor {

PaletteIndexChoice::PaletteIndexChoice(
    std::vector<RgbColor> colors, std::vector<std::uint8_t> alphas, int transparent, std::uint8_t alpha_threshold)
    : colors_(std::move(colors))
    , alphas_(std::move(alphas))
    , threshold_(alpha_threshold)
{
    if (colors_.size() > max_palette_colors) {
        colors_.resize(max_palette_colors);
    }
    // Colours and alphas stay parallel: missing alphas become opaque and surplus ones are dropped.
    alphas_.resize(colors_.size(), 255);
    // Only the palette's own colours are what the canvas snaps to.
    full_lut_.build(colors_);
    transparent_ = transparent >= 0 && std::size_t(transparent) < colors_.size() ? transparent : -1;
    if (transparent_ >= 0) {
        // The transparent entry is clear whatever alpha was listed for it. An index beyond the
        // palette gets an added clear black if there is room, so index 9 with 4 colours becomes
        // entry 4.
        alphas_[std::size_t(transparent_)] = 0;
    } else if (transparent >= 0 && append(RgbColor{0, 0, 0}, 0)) {
        transparent_ = int(colors_.size() - 1);
    }
    std::vector<RgbColor> opaque;
    for (std::size_t i = 0; i < colors_.size(); ++i) {
        std::uint32_t const key = palette_color_key(colors_[i]);
        if (alphas_[i] == 255) {
            // Of entries with the same colour the first keeps the key, as try_emplace does not
            // overwrite.
            opaque_exact_.try_emplace(key, std::uint8_t(i));
            opaque.push_back(colors_[i]);
            // Translates positions in the opaque lookup to palette indices: alphas 255, 0, 255
            // store 0 and 2, so position 1 means entry 2.
            opaque_place_.push_back(std::uint8_t(i));
        } else if (alphas_[i] != 0) {
            translucent_exact_.try_emplace(key << 8 | alphas_[i], std::uint8_t(i));
        }
    }
    opaque_lut_.build(opaque);
}

// Extends only the two parallel lists; a caller that wants the entry found again must record it
// itself.
bool PaletteIndexChoice::append(RgbColor color, std::uint8_t alpha)
{
    if (colors_.size() >= max_palette_colors) {
        return false;
    }
    colors_.push_back(color);
    alphas_.push_back(alpha);
    return true;
}

std::uint8_t PaletteIndexChoice::opaque_index(RgbColor color)
{
    std::uint32_t const key = palette_color_key(color);
    if (auto const found = opaque_exact_.find(key); found != opaque_exact_.end()) {
        return found->second;
    }
    // A colour off the palette shows as the palette colour the canvas snaps
    // it to, whichever entry holds that colour.
    RgbColor const shown = full_lut_.snap(color.r, color.g, color.b);
    std::uint32_t const shown_key = palette_color_key(shown);
    if (auto const found = opaque_exact_.find(shown_key); found != opaque_exact_.end()) {
        return found->second;
    }
    // The colour is the palette's, only not opaque there (the transparent
    // entry's black, say): it gets an opaque entry.
    if (append(shown, 255)) {
        std::uint8_t const index = std::uint8_t(colors_.size() - 1);
        opaque_exact_.emplace(shown_key, index);
        return index;
    }
    // The palette is full, so the loss is flagged and the colour falls back to one of the entries
    // that were opaque at construction, or to index 0 if there were none.
    lost_colors_ = true;
    if (opaque_place_.empty()) {
        return 0;
    }
    return opaque_place_[std::min<std::size_t>(opaque_lut_.index_for(color.r, color.g, color.b), opaque_place_.size() - 1)];
}

std::uint8_t PaletteIndexChoice::choose(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, int hint)
{
    RgbColor const color{r, g, b};
    if (hint >= 0 && std::size_t(hint) < colors_.size()) {
        std::uint8_t const entry_alpha = alphas_[std::size_t(hint)];
        // Clear pixels match on alpha alone, since their colour is not seen; other pixels must
        // match in both.
        if (entry_alpha == a && (a == 0 || colors_[std::size_t(hint)] == color)) {
            return std::uint8_t(hint);
        }
    }
    // Tested before the threshold, so with a threshold of 128 a pixel of alpha 100 still gets its
    // exact translucent entry.
    if (a != 0 && a != 255) {
        if (auto const found = translucent_exact_.find(palette_color_key(color) << 8 | a);
            found != translucent_exact_.end()) {
            return found->second;
        }
    }
    // Alpha 0 is tested separately because a threshold of 0 would let it pass as opaque. If there
    // is no clear entry and no room for one, the pixel falls through to an opaque index.
    if (a < threshold_ || a == 0) {
        if (transparent_ < 0 && append(RgbColor{0, 0, 0}, 0)) {
            transparent_ = int(colors_.size() - 1);
        }
        if (transparent_ >= 0) {
            return std::uint8_t(transparent_);
        }
    }
    return opaque_index(color);
}

} // namespace velmor
