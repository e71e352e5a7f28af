#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/layer_tree.h"
#include "ui/canvas/move/move_layer_tests.h"
#include "ui/canvas/render/parallel_patches.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace velmor::ui {

namespace {

bool render_trace_enabled()
{
    static bool const enabled = qEnvironmentVariableIsSet("VELMOR_RENDER_TRACE");
    return enabled;
}

QRect effect_rect(Layer const& layer)
{
    return to_qrect(layer_bounds_with_effects(layer, layer.bounds()));
}

} // namespace

void CanvasWidget::clear_move_state()
{
    bool const controls_hidden = move_.dragging;
    move_.pending = false;
    move_.dragging = false;
    move_.delta = QPoint();
    move_.layers.clear();
    move_.preview_patches.clear();
    move_.preview_valid = false;
    move_.outline_mode = false;
    clear_move_base_cache();
    if (controls_hidden) {
        update();
    }
}

void CanvasWidget::move_release(QPoint widget, Qt::KeyboardModifiers modifiers)
{
    if (move_.pending) {
        clear_move_state();
        update_move_hover_outline(widget, modifiers);
        update();
        return;
    }
    QElapsedTimer elapsed;
    elapsed.start();
    QPoint const d = move_delta_for(widget, modifiers);
    std::size_t const layer_count = move_.layers.size();
    if (d.isNull()) {
        clear_move_state();
        update_move_hover_outline(widget, modifiers);
        return;
    }
    bool const rerender = std::any_of(move_.layers.begin(), move_.layers.end(), [this](MovingLayer const& moving) {
        Layer const* layer = find_layer_in_tree(document_->layers(), moving.layer_id);
        return layer != nullptr && move_layer_requires_smart_filter_rerender(*layer);
    });
    begin_processing_operation(QString());
    QString const label = layer_count <= 1 ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Move layer") : QCoreApplication::translate("velmor::ui::CanvasWidget", "Move layers");
    std::optional<Document> backup;
    if (rerender) {
        backup = *document_;
    }
    QRect const whole(QPoint(0, 0), document_size());
    QRegion region = moving_layers_dirty_region(QPoint(), d) & whole;
    std::vector<RenderedDocumentPatch> patches;
    bool attempted = false;
    bool reused = false;
    if (!rerender) {
        if (before_edit_callback_) {
            before_edit_callback_(label);
        }
        if (!region.isEmpty() && cache_.current(document_size())) {
            attempted = true;
            if (move_.preview_valid && !move_.preview_patches.empty() && move_.preview_delta == d) {
                patches = std::move(move_.preview_patches);
                reused = true;
            } else {
                auto const bounds = moving_layer_bounds(d);
                patches = render_patches_in_parallel(*document_, region,
                    [&bounds](Document const& document, QRegion const& part) {
                        return qimage_patches_from_document_region_with_layer_bounds(document, part, true, bounds);
                    });
            }
        }
    }
    bool completed = true;
    for (MovingLayer const& moving : move_.layers) {
        Layer* layer = find_layer_in_tree(document_->layers(), moving.layer_id);
        if (layer == nullptr) {
            continue;
        }
        Rect moved = moving.bounds;
        moved.x += d.x();
        moved.y += d.y();
        layer->set_bounds(moved);
        translate_moved_layer_metadata(*layer, d.x(), d.y(), document_->width(), document_->height());
        if (move_layer_requires_smart_filter_rerender(*layer)) {
            if (!smart_object_transform_render_callback_ || !smart_object_transform_render_callback_(moving.layer_id)) {
                completed = false;
                break;
            }
            // The callback may have replaced the layer.
            layer = find_layer_in_tree(document_->layers(), moving.layer_id);
        }
        if (layer != nullptr) {
            region += effect_rect(*layer) & whole;
        }
    }
    if (!completed && backup) {
        *document_ = std::move(*backup);
        patches.clear();
        region = QRegion();
    } else if (backup) {
        // The undo snapshot must show the state before the move.
        Document moved = std::move(*document_);
        *document_ = std::move(*backup);
        if (before_edit_callback_) {
            before_edit_callback_(label);
        }
        *document_ = std::move(moved);
    }
    clear_move_state();
    update_move_hover_outline(widget, modifiers);
    bool patched = false;
    if (region.isEmpty()) {
        update();
    } else if (!patches.empty() && patch_render_cache_patches(patches)) {
        patched = true;
        RenderCacheDiagnostics& counters = cache_.diagnostics();
        ++counters.move_precommit_patches;
        if (reused) {
            ++counters.move_preview_patch_reuses;
        }
        notify_document_changed(DocumentChangeReason::Edit);
        repaint_region(region);
    } else if (completed) {
        document_changed_effect_bounds(region);
    }
    end_processing_operation();
    if (render_trace_enabled()) {
        QRect const bounds = region.boundingRect();
        std::fprintf(stderr,
            "VELMOR_RENDER_TRACE move_release dirty=%d,%d,%d,%d layers=%zu precommit_attempted=%d precommit_patched=%d "
            "preview_reused=%d elapsed_ms=%lld\n",
            bounds.x(), bounds.y(), bounds.width(), bounds.height(), layer_count, attempted ? 1 : 0, patched ? 1 : 0,
            reused ? 1 : 0, static_cast<long long>(elapsed.elapsed()));
    }
}

QRegion CanvasWidget::move_active_layer_by(QPoint delta)
{
    QRegion region;
    if (document_ == nullptr || delta.isNull()) {
        return region;
    }
    std::vector<std::uint64_t> const ids = movable_layer_ids();
    QString const label = ids.size() <= 1 ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Nudge layer") : QCoreApplication::translate("velmor::ui::CanvasWidget", "Nudge layers");
    bool const rerender = std::any_of(ids.begin(), ids.end(), [this](std::uint64_t id) {
        Layer const* layer = find_layer_in_tree(document_->layers(), id);
        return layer != nullptr && move_layer_requires_smart_filter_rerender(*layer);
    });
    std::optional<Document> backup;
    if (rerender) {
        backup = *document_;
    } else if (before_edit_callback_) {
        before_edit_callback_(label);
    }
    for (std::uint64_t id : ids) {
        Layer* layer = find_layer_in_tree(document_->layers(), id);
        if (layer == nullptr) {
            continue;
        }
        region += effect_rect(*layer);
        Rect moved = layer->bounds();
        moved.x += delta.x();
        moved.y += delta.y();
        layer->set_bounds(moved);
        translate_moved_layer_metadata(*layer, delta.x(), delta.y(), document_->width(), document_->height());
        if (move_layer_requires_smart_filter_rerender(*layer)) {
            if (!smart_object_transform_render_callback_ || !smart_object_transform_render_callback_(id)) {
                if (backup) {
                    *document_ = std::move(*backup);
                }
                return region;
            }
            layer = find_layer_in_tree(document_->layers(), id);
        }
        if (layer != nullptr) {
            region += effect_rect(*layer);
        }
    }
    if (backup) {
        Document moved = std::move(*document_);
        *document_ = std::move(*backup);
        if (before_edit_callback_) {
            before_edit_callback_(label);
        }
        *document_ = std::move(moved);
    }
    return region;
}

} // namespace velmor::ui
