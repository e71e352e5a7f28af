#pragma once

#include "core/pixels/blend_mode.h"

#include <functional>
#include <optional>

class QWidget;

namespace velmor::ui {

// How one smart filter's result is blended back over the unfiltered pixels.
struct SmartFilterBlendingSettings {
    BlendMode blend_mode = BlendMode::normal;
    double opacity = 1.0; // 0..1

    friend bool operator==(SmartFilterBlendingSettings const&, SmartFilterBlendingSettings const&) = default;
};

// The Smart Filter Blending Options dialog: a mode (Pass Through and values
// outside the list open on Normal) and an opacity in percent, with live
// previews as (Preview checked, settings). OK returns the settings, Cancel or
// closing nothing.
std::optional<SmartFilterBlendingSettings> request_smart_filter_blending_settings(QWidget* parent,
    std::function<void(bool, SmartFilterBlendingSettings const&)> on_preview, SmartFilterBlendingSettings initial);

} // namespace velmor::ui
