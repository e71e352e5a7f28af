#pragma once

#include "core/model/document.h"
#include "ui/canvas/core/edit_target.h"
#include "ui/panels/channels/channel_panel.h"
#include "ui/panels/channels/channel_thumbnails.h"

#include <QPixmap>

#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::ui {

// What the canvas says about its target, as far as the Channels rows need it.
struct ChannelTargetState {
    bool quick_mask_on = false;
    QPixmap quick_mask_thumbnail;
    LayerEditTarget edit_target = LayerEditTarget::LayerPixels;
    std::optional<std::uint64_t> active_channel_id;
    MaskDisplayMode display_mode = MaskDisplayMode::Off;
};

struct ChannelPanelContent {
    std::vector<ChannelPanel::Row> rows;
    ChannelPanel::Row selected;
};

// The rows of the Channels panel for `document`: Composite, Red, Green and
// Blue with their swatches, the Quick Mask while it is on, then one row per
// saved channel in document order with its cached thumbnail. The selected row
// follows the canvas: the Quick Mask while it is on, else the target's row
// (Composite when the target's channel is gone). Prunes `cache` to the
// document's channels.
ChannelPanelContent build_channel_panel_content(Document const& document, ChannelTargetState const& target,
    ChannelThumbnailCache& cache);

} // namespace velmor::ui
