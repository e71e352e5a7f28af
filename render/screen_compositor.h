#pragma once

#include "render/qimage_render_target.h"
#include "render/render_context.h"
#include "render/render_profile.h"

#include "core/layer_style.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::render_detail {

// A screen render's walk: the shared walk context, the profile to fill (or
// null) and the key under which the rendering document's layer images are
// cached. Owners give each document (and each copy of one) its own key.
struct ScreenWalk {
    WalkContext context;
    RenderProfile* profile = nullptr;
    std::uint64_t document_key = 0;
};

// Effects whose look the layer image cache does not keep.
bool style_has_uncacheable_effects(LayerStyle const& style);

// Whether a pixel layer's rendered image may be drawn from the cache: a plain
// Normal layer at full fill opacity whose only shown effects are Normal colour
// overlays and solid strokes.
bool layer_image_cacheable(Layer const& layer, LayerBoundsOverrides const* overrides);

// Draws the rows of `image`, placed at `bounds`, that lie in the clip, at the
// layer's opacity.
void composite_cached_layer_image(
    ui::QImageRenderTarget& target, QImage const& image, Rect bounds, Rect clip, float opacity);

// The screen's node step: profiles the layer and composites it alone.
void composite_screen_layer(ui::QImageRenderTarget& target, Layer const& layer, ScreenWalk const& walk,
    std::string const& parent_path);

// The screen's walk of a layer list: clipping groups are composited as one,
// every other layer through the node step.
void composite_screen_layers(ui::QImageRenderTarget& target, std::vector<Layer> const& layers,
    ScreenWalk const& walk, std::string const& parent_path = {});

// The profile path of a layer: its name with tabs and line breaks blanked,
// cut to 140 bytes, "<unnamed>" when empty, under the parent's path.
std::string profile_path(std::string const& parent_path, std::string const& name);

} // namespace velmor::render_detail
