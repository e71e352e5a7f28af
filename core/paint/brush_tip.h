#pragma once

#include <cstdint>
#include <vector>

namespace velmor {

// A grey coverage image: 0 is transparent, 255 full. `spacing` is the distance
// between dabs as a fraction of the brush size.
struct BrushTip {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> coverage; // row-major, width * height bytes
    double spacing = 0.25;

    // Positive sizes and exactly width * height coverage bytes.
    bool usable() const;

    friend bool operator==(BrushTip const&, BrushTip const&) = default;
};

// The tip and its successively halved copies (sides rounded up), so any brush
// size can be resampled from a level not much larger than itself. Level 0 is
// the source tip; the last level's larger side is 1 or 2. Every level keeps
// the source's spacing. An empty chain means "no tip".
struct BrushTipMipChain {
    std::vector<BrushTip> levels;

    bool empty() const { return levels.empty(); }
};

// A tip resampled to one brush size. The centre is in tip pixel units: half
// the size when made, moved by the margin when softened.
struct ScaledBrushTip {
    std::int32_t width = 0;
    std::int32_t height = 0;
    double center_x = 0.0;
    double center_y = 0.0;
    std::vector<std::uint8_t> coverage; // row-major

    bool usable() const { return width > 0 && height > 0 && !coverage.empty(); }

    friend bool operator==(ScaledBrushTip const&, ScaledBrushTip const&) = default;
};

// An unusable tip gives an empty chain.
BrushTipMipChain build_brush_tip_mips(BrushTip tip);

// The tip scaled so that its larger side is `size` (at least 1) pixels,
// bilinearly resampled from the smallest level whose larger side still reaches
// that size. An empty chain or an unusable level 0 gives an all-zero tip.
ScaledBrushTip make_scaled_brush_tip(BrushTipMipChain const& chain, int size);

// Grows the tip by `margin` transparent pixels on every side and blurs it
// (three box-blur passes each way) for a soft brush edge. Does nothing for an
// unusable tip or a margin of 0 or less.
void soften_scaled_brush_tip(ScaledBrushTip& tip, int margin);

} // namespace velmor
