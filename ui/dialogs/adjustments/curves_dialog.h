#pragma once

#include "core/adjust/curves.h"
#include "ui/dialogs/adjustments/curves_canvas_hooks.h"
#include "ui/dialogs/adjustments/curves_histograms.h"

#include <functional>
#include <optional>

class QWidget;

namespace velmor::ui {

// The Curves dialog: the curves editor with on-image tools and clipping
// display through `hooks`, built-in presets, Photoshop Curves files and a
// hold-to-compare Before button. Changes in progress reach `preview` 33 ms
// after the last one, finished changes at once, as (preview enabled,
// curves). OK returns the curves, anything else nothing.
std::optional<CurvesAdjustment> request_curves_settings(QWidget* parent,
    std::function<void(bool, CurvesAdjustment const&)> preview, CurvesAdjustment initial, CurvesHistograms histograms,
    CurvesDialogHooks hooks);

} // namespace velmor::ui
