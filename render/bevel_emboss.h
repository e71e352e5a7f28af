/*
 * Accepts a bevel effect and its arguments but draws nothing: the function body is empty, so
 * calling it changes no pixels.
 */
#pragma once
// TEMPORARY STUB (replaced by the bevel branch)
#include "core/pattern_store.h"
#include "render/shadow_glow_effects.h"
namespace velmor::render_detail {
template <typename Blend> void render_bevel_emboss(Blend&&, Layer const&, PixelBuffer const&, Rect, Rect, BevelEffect const&, std::optional<Rect> const&, StyleMaskProvider const*, int, PatternStore const*, std::vector<StrokeEffect> const*) {}
}
