#pragma once

#include "ui/dialogs/adjustments/adjustment_pixel_routines.h"

#include <functional>
#include <optional>

class QWidget;

namespace velmor::ui {

// Hue, Saturation and Lightness sliders with a Colorize switch; the trio of
// the mode not shown is kept and comes back with its mode. Live previews
// reach `on_preview` as (Preview checked, settings); OK returns the
// settings, Cancel or closing nothing.
std::optional<HueSaturationSettings> request_hue_saturation_settings(QWidget* parent,
    std::function<void(bool, HueSaturationSettings const&)> on_preview, HueSaturationSettings initial);

// Three colour sliders, each -100..100.
std::optional<ColorBalanceSettings> request_color_balance_settings(QWidget* parent,
    std::function<void(bool, ColorBalanceSettings const&)> on_preview, ColorBalanceSettings initial);

} // namespace velmor::ui
