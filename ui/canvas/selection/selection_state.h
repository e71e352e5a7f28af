#pragma once

#include "core/pixels/pixel_buffer.h"
#include "ui/canvas/core/marquee_style.h"
#include "ui/canvas/selection/ants_overlay.h"
#include "ui/canvas/selection/selection_mode.h"
#include "ui/canvas/selection/selection_outline.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::ui {

// A selection as history keeps it. Regions and images share their data, so
// a snapshot is cheap to copy and stays valid after the canvas changes.
struct SelectionSnapshot {
    QRegion region;
    QRegion outline_region;
    QRect mask_rect;
    QImage mask;
    // The quick-mask pixels, when the snapshot was taken with it on.
    std::optional<PixelBuffer> quick_mask;
};

// What the selection tools keep between events: the parts of the selection
// beside its region, the saved copies, the per-tool modes and settings, the
// running drags and the ants' outline cache.
struct SelectionToolState {
    // The selection beside its region (the canvas's selection region).
    QRegion outline_region;
    QRect mask_rect;
    QImage mask;

    SelectionSnapshot reselect;
    SelectionSnapshot edit_base;

    SelectionMode current_mode = SelectionMode::New;
    std::array<SelectionMode, 6> tool_modes{};
    // Quick Select's Add came from its own first stroke, not from the person;
    // the window's remembered New does not undo it.
    bool quick_select_switched_itself = false;
    SelectionMode combine_mode = SelectionMode::New;

    MarqueeStyle marquee_style = MarqueeStyle::Normal;
    QSize fixed_size{1024, 768};
    int corner_radius = 0;
    int feather_radius = 0;
    bool antialias = true;
    int wand_tolerance = 24;
    bool wand_contiguous = true;
    bool wand_sample_all = false;
    int quick_select_size = 32;
    bool quick_select_sample_all = false;
    bool quick_select_enhance_edge = false;

    bool quick_select_active = false;
    QImage quick_select_mask;
    QRect quick_select_dirty;
    QList<QPointF> quick_select_points;
    QPoint quick_select_last;

    QPoint press_widget;

    bool marquee_active = false;
    QPoint marquee_start;
    QPoint marquee_current;
    bool from_centre = false;
    bool square = false;
    bool shift_latch = false;
    bool release_latch = false;
    bool repositioning = false;
    QPoint reposition_origin;
    QPoint reposition_start;
    QPoint reposition_current;

    bool lasso_active = false;
    QPolygon lasso_points;

    bool move_active = false;
    QPoint move_press_document;

    // The ants' cache: loops in document pixels, then screen paths per view.
    std::vector<OutlineLoop> loops;
    bool loops_stale = true;
    QPainterPath long_path;
    QPainterPath short_path;
    bool paths_valid = false;
    double path_zoom = 0.0;
    QPointF path_pan;
    QRect path_widget_rect;
    // Below zoom 1: the device trace the paths come from, and its serial and
    // shift when they were built.
    DeviceOutlineTrace device_trace;
    std::uint64_t path_trace_serial = 0;
    QPoint path_trace_shift;
    // Paths of one generation are the same loops, moved by `paths_shift`
    // whole device pixels since they were built.
    std::uint64_t paths_generation = 0;
    QPoint paths_shift;
    AntsOverlay ants_overlay;
    bool ants_frozen = false;
};

// The selection as an editable grey buffer, and the edit of it that has
// begun and is not yet recorded.
struct QuickMaskState {
    bool active = false;
    PixelBuffer pixels; // gray8, document size while active; empty otherwise
    std::uint64_t revision = 0;
    QColor saved_primary;
    QColor saved_secondary;
    bool pending = false;
    SelectionSnapshot pending_before;
    QString pending_label;
    QRegion dirty;
    // The red overlay over the unselected areas, and what it was built for.
    QImage display;
    std::uint64_t display_revision = 0;
    QRegion display_dirty;
};

} // namespace velmor::ui
