#pragma once

#include "core/paint/brush_dynamics.h"

#include <QPixmap>
#include <QSize>
#include <QString>

namespace velmor::ui {

// One tip of the brush tip library as it is held in memory.
struct BrushTipEntry {
    QString id;     // storage id: the base name of its files
    QString name;
    QString folder; // trimmed; empty for none
    double spacing = 0.25;           // 0.01..10
    double base_angle_degrees = 0.0; // -180..360
    double base_roundness = 100.0;   // percent, 1..100
    BrushDynamics dynamics;
    QSize size{-1, -1};
    QPixmap thumbnail; // 48 px
};

// Dynamics other than the defaults, or a base angle or roundness of its own.
bool brush_tip_entry_has_dynamics(BrushTipEntry const& entry);

// The thumbnail, with a blue dot in its lower right corner when the entry has dynamics.
QPixmap brush_tip_thumbnail_with_badge(BrushTipEntry const& entry);

// Library order: entries without a folder first, then folder, then name (both
// ignoring case), then id exactly.
bool brush_tip_entry_less(BrushTipEntry const& a, BrushTipEntry const& b);

} // namespace velmor::ui
