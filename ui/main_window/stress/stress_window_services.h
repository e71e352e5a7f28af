#pragma once

#include "core/adjust/adjustment_settings.h"
#include "ui/canvas/core/canvas_tool.h"
#include "ui/canvas/core/edit_target.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class QTabWidget;

namespace velmor {
class Document;
class FilterRegistry;
} // namespace velmor

namespace velmor::ui {

class BrushTipLibrary;
class CanvasWidget;

// What the stress test drives of the window: its commands, as a user's menu
// choice or click would run them. Empty hooks do nothing (and give no canvas,
// no document, no registry, no tabs, false).
struct StressWindowServices {
    std::function<CanvasWidget*()> canvas;
    // The active document, or null.
    std::function<Document*()> document;
    std::function<FilterRegistry const*()> filter_registry;
    std::function<BrushTipLibrary*()> brush_tip_library;
    std::function<QTabWidget*()> document_tabs;

    std::function<void(int, int, QColor const&, QString const&, double)> reset_document;
    std::function<void(CanvasTool)> activate_tool;
    std::function<void()> add_layer;
    std::function<void(QString const&)> push_undo_snapshot;
    std::function<void()> refresh_layer_list;
    std::function<void()> refresh_layer_controls;
    std::function<void()> refresh_layer_thumbnails;
    std::function<void(QPoint, QRect)> add_text_at;
    std::function<void()> finish_active_text_editor;
    std::function<void(QColor const&, QString const&)> fill_active_layer_with_color;
    std::function<void(int)> set_active_layer_blend;
    std::function<void(int)> set_active_layer_opacity;
    std::function<void()> finish_pending_layer_opacity_edit;
    // The tip id, without a status message.
    std::function<void(QString const&)> set_active_brush_tip;
    std::function<void()> merge_down;
    std::function<void()> merge_visible_to_new_layer;
    std::function<void()> add_layer_mask;
    // Without a status message.
    std::function<void(LayerEditTarget)> set_layer_edit_target;
    std::function<void(QString const&, AdjustmentSettings const&)> create_adjustment_layer;
    std::function<void()> undo;
    std::function<void()> redo;
    // A layered save chosen by the extension, no options, no flatten prompt.
    std::function<bool(QString const&)> save_document_to_path;
    std::function<bool(QString const&)> open_document_path;
    std::function<void()> mark_active_session_saved;
    std::function<void(int)> activate_document_tab;
    std::function<void(int)> close_document_tab;
    // The active session keeps its newest `keep` undo snapshots and no redo.
    std::function<void(int)> trim_undo_history;
    // Shown without a time-out.
    std::function<void(QString const&)> show_status;
};

} // namespace velmor::ui
