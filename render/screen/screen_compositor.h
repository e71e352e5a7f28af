#pragma once

#include "render/targets/qimage_render_target.h"
#include "render/walk/render_context.h"
#include "render/screen/render_profile.h"

#include "core/model/layer_style.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::render_detail {

// A screen render's walk: the shared walk context and the profile to fill
// (or null).
struct ScreenWalk {
    WalkContext context;
    RenderProfile* profile = nullptr;
};

// The screen's node step: profiles the layer and composites it alone.
void composite_screen_layer(ui::QImageRenderTarget& target, Layer const& layer, ScreenWalk const& walk,
    std::string const& parent_path);

// The screen's walk of a layer list: clipping groups are composited as one,
// layers that knock out over the list's backdrop, every other layer through
// the node step.
void composite_screen_layers(ui::QImageRenderTarget& target, std::vector<Layer> const& layers,
    ScreenWalk const& walk, std::string const& parent_path = {});

// The same walk over layers [first, end) of the list only; `first` must be
// where the whole walk starts a step (not inside a clipping group). A layer
// that knocks out is drawn over what lay beneath layer `first`, which is the
// list's own backdrop only when the range starts the list.
void composite_screen_layer_range(ui::QImageRenderTarget& target, std::vector<Layer> const& layers,
    std::size_t first, std::size_t end, ScreenWalk const& walk, std::string const& parent_path = {});

// The profile path of a layer: its name with tabs and line breaks blanked,
// cut to 140 bytes, "<unnamed>" when empty, under the parent's path.
std::string profile_path(std::string const& parent_path, std::string const& name);

} // namespace velmor::render_detail
