#pragma once
// TEMPORARY STUB (replaced by the overlays branch)
#include "core/pattern_store.h"
#include "render/shadow_glow_effects.h"
namespace velmor::render_detail {
template <typename Blend> void render_color_overlay(Blend&&, Layer const&, PixelBuffer const&, Rect, Rect, ColorOverlayEffect const&, std::optional<Rect> const&) {}
template <typename Blend> void render_gradient_overlay(Blend&&, Layer const&, PixelBuffer const&, Rect, Rect, GradientOverlayEffect const&, std::optional<Rect> const&) {}
template <typename Blend> void render_pattern_overlay(Blend&&, Layer const&, PixelBuffer const&, Rect, Rect, PatternOverlayEffect const&, std::optional<Rect> const&, PatternStore const*) {}
}
