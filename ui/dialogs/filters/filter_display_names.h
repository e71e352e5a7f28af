#pragma once

#include "filters/engine/filter_catalog.h"
#include "filters/engine/filter_registry.h"

#include <QString>

namespace velmor::ui {

// The filter's display name translated in the "QObject" context.
QString filter_display_name(FilterDefinition const& definition);

// "Other", "Adjustments", "Photo Looks", "Blur", "Sharpen", "Distort",
// "Noise", "Pixelate", "Stylize" or "Render", translated in the "QObject"
// context; a value outside the list reads "Other".
QString filter_category_display_name(FilterCategory category);

// "Filtering pixels", "Blurring pixels" … for the stage a filter reports,
// translated in the "QObject" context; a value outside the list reads
// "Filtering pixels".
QString filter_progress_stage_text(FilterProgressStage stage);

// Adjustment-only filters have no Filter menu entry.
bool is_adjustment_only_filter(FilterDefinition const& definition);

// "filterAction_" followed by the id with every "." made "_".
QString filter_action_object_name(QString const& filter_id);

} // namespace velmor::ui
