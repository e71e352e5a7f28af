#pragma once

#include "core/adjust/curves.h"
#include "core/adjust/levels.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <span>

namespace velmor::ui {

// A ready-made curve of the Curves dialog's strip.
struct CurvesPreset {
    QString id;   // "curves." plus a lower-case name; stable
    QString name; // English; shown through curves_preset_display_name
    CurvesAdjustment adjustment;
};

// The eight built-in presets, "curves.default" first.
std::span<CurvesPreset const> builtin_curves_presets();
// The first preset with exactly this id, or null.
CurvesPreset const* find_curves_preset(QString const& id);
// The first preset whose curves equal these point for point, or null.
CurvesPreset const* find_curves_preset(CurvesAdjustment const& adjustment);
// The translated name of a built-in preset; any other preset's own name.
QString curves_preset_display_name(CurvesPreset const& preset);

// What the curves do to a cool, a warm and a grey ramp, framed; a null image
// below 3 x 3.
QImage curves_adjustment_thumbnail(CurvesAdjustment const& adjustment, QSize size);

// Every record brought into its valid ranges; the selected channel kept.
LevelsAdjustment clamp_levels_settings(LevelsAdjustment adjustment);

} // namespace velmor::ui
