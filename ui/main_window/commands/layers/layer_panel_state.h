#pragma once

#include "ui/main_window/commands/layers/coalesced_layer_edit.h"
#include "ui/panels/layers/layer_thumbnails.h"
#include "ui/panels/layers/layers_panel.h"

#include <QPointer>

#include <memory>

namespace velmor::ui {

// What the window keeps for its Layers panel: the panel's widgets, the
// thumbnail cache, the flags that keep handlers from reacting to the
// window's own writes, and the two coalesced edits (opacity and fill).
struct LayerPanelState {
    LayersPanelWidgets widgets;
    LayerThumbnailCache thumbnails;
    bool list_refreshing = false;
    bool controls_updating = false;
    std::unique_ptr<CoalescedLayerEdit> opacity_edit;
    std::unique_ptr<CoalescedLayerEdit> fill_edit;
    QPointer<QObject> drop_button_filter;
};

} // namespace velmor::ui
