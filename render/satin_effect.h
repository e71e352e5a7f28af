/*
 * Satisfies callers of the satin interface without changing a pixel: collecting adds no mask,
 * mixing returns the colour it was given, and compositing never calls the blend it receives.
 */
#pragma once
// TEMPORARY STUB (replaced by the overlays branch)
#include "render/shadow_glow_effects.h"
namespace velmor::render_detail {
struct SatinMask {
    SatinEffect const* effect = nullptr;
    std::shared_ptr<StyleMaskEntry const> mask;
    Rect rect;
    float at(int, int) const { return 0.0f; }
};
inline void collect_satin_mask(std::vector<SatinMask>&, PixelBuffer const&, Layer const&, Rect, Rect,
    SatinEffect const&, int, std::optional<Rect> const&, StyleMaskProvider const*) {}
inline Rgb8 mix_satins_into_color(Rgb8 color, int, int, std::vector<SatinMask> const&) { return color; }
template <typename Blend>
void composite_satin_masks(Blend&&, Layer const&, PixelBuffer const&, Rect, Rect, std::optional<Rect> const&,
    std::vector<SatinMask> const&) {}
}
