#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_tree.h"
#include "ui/canvas/move/move_layer_tests.h"
#include "ui/canvas/render/parallel_patches.h"

#include <QCoreApplication>
#include <QApplication>

#include <algorithm>
#include <iterator>

namespace velmor::ui {

namespace {

constexpr unsigned position_lock_bit = 4;
constexpr std::int64_t outline_preview_pixels = 4'000'000;
constexpr std::int64_t outline_preview_pixels_with_effects = 1'000'000;

void visit_movable(Document const& document, Layer const& layer, unsigned inherited, std::vector<std::uint64_t>& ids)
{
    unsigned const locks = inherited | layer_lock_flags(layer);
    if (layer.kind() == LayerKind::group) {
        for (Layer const& child : layer.children()) {
            visit_movable(document, child, locks, ids);
        }
        return;
    }
    bool const listed = std::find(ids.begin(), ids.end(), layer.id()) != ids.end();
    unsigned const effective = locks | layer_effective_lock_flags(document.layers(), layer.id());
    if (listed || (effective & position_lock_bit) != 0 || !layer_has_movable_pixels(layer)) {
        return;
    }
    ids.push_back(layer.id());
}

// The region grown to whole blocks of a display mip level, so that every
// block the level averages is rendered whole.
QRegion region_widened_to_mip_blocks(QRegion const& region, int level)
{
    if (level <= 0) {
        return region;
    }
    int const block = 1 << level;
    QRegion widened;
    for (QRect const& rect : region) {
        int const left = rect.left() / block * block;
        int const top = rect.top() / block * block;
        int const right = (rect.right() / block + 1) * block - 1;
        int const bottom = (rect.bottom() / block + 1) * block - 1;
        widened += QRect(QPoint(left, top), QPoint(right, bottom));
    }
    return widened;
}

std::int64_t area(QRect const& rect)
{
    return rect.isEmpty() ? 0 : static_cast<std::int64_t>(rect.width()) * rect.height();
}

} // namespace

QPoint axis_constrained_move_delta(QPoint delta, Qt::KeyboardModifiers modifiers)
{
    if ((modifiers & Qt::ShiftModifier) == 0) {
        return delta;
    }
    return std::abs(delta.x()) >= std::abs(delta.y()) ? QPoint(delta.x(), 0) : QPoint(0, delta.y());
}

std::vector<std::uint64_t> CanvasWidget::movable_layer_ids() const
{
    std::vector<std::uint64_t> ids;
    if (document_ == nullptr || edit_target_ == LayerEditTarget::SmartFilterMask) {
        return ids;
    }
    if (!selected_layer_ids_.empty()) {
        std::vector<unsigned long long> const wanted(selected_layer_ids_.begin(), selected_layer_ids_.end());
        for (unsigned long long id : root_drop_layer_ids(document_->layers(), wanted)) {
            if (Layer const* layer = find_layer_in_tree(document_->layers(), id)) {
                visit_movable(*document_, *layer, 0, ids);
            }
        }
        if (!ids.empty()) {
            return ids;
        }
    }
    if (Layer const* layer = active_layer()) {
        visit_movable(*document_, *layer, 0, ids);
    }
    return ids;
}

std::optional<QRect> CanvasWidget::move_hover_outline_rect_at(QPoint widget, Qt::KeyboardModifiers) const
{
    if (document_ == nullptr || tool_ != CanvasTool::Move || move_.pending || move_.dragging || panning_
        || guide_drag_.active || widget_position_in_ruler(widget)) {
        return std::nullopt;
    }
    if (!aids_.guides_locked && guide_at_widget_position(widget) >= 0) {
        return std::nullopt;
    }
    QPoint const point = document_position(widget);
    if (!document_contains(point)) {
        return std::nullopt;
    }
    Layer const* layer = topmost_move_layer_at(point, true);
    if (layer == nullptr) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> const ids = movable_layer_ids();
    bool const movable = std::find(ids.begin(), ids.end(), layer->id()) != ids.end();
    if (!auto_select_layer_ && !movable) {
        return std::nullopt;
    }
    if (show_transform_controls_ && auto_select_layer_ && move_.transform_controls_layer
        && *move_.transform_controls_layer == layer->id()) {
        return std::nullopt;
    }
    std::optional<Rect> const outline = move_layer_outline_bounds(*layer);
    if (!outline || outline->empty()) {
        return std::nullopt;
    }
    return to_qrect(*outline);
}

void CanvasWidget::update_move_hover_outline(QPoint widget, Qt::KeyboardModifiers modifiers)
{
    std::optional<QRect> const outline = move_hover_outline_rect_at(widget, modifiers);
    if (outline == move_.hover_outline) {
        return;
    }
    QRect dirty;
    if (move_.hover_outline) {
        dirty |= widget_rect_for_document_rect(*move_.hover_outline);
    }
    if (outline) {
        dirty |= widget_rect_for_document_rect(*outline);
    }
    move_.hover_outline = outline;
    if (dirty.isValid()) {
        update(dirty);
    } else {
        update();
    }
}

void CanvasWidget::clear_move_hover_outline()
{
    if (move_.hover_outline) {
        update(widget_rect_for_document_rect(*move_.hover_outline));
        move_.hover_outline.reset();
    }
}

QRect CanvasWidget::moving_layer_outline_rect(MovingLayer const& layer, QPoint delta) const
{
    if (!layer.outline) {
        return {};
    }
    return to_qrect(*layer.outline).translated(delta);
}

std::vector<std::pair<unsigned long long, Rect>> CanvasWidget::moving_layer_bounds(QPoint delta) const
{
    std::vector<std::pair<unsigned long long, Rect>> bounds;
    for (MovingLayer const& layer : move_.layers) {
        Rect moved = layer.bounds;
        moved.x += delta.x();
        moved.y += delta.y();
        bounds.emplace_back(layer.layer_id, moved);
    }
    return bounds;
}

QRegion CanvasWidget::moving_layers_dirty_region(QPoint from, QPoint to) const
{
    QRegion region;
    if (document_ == nullptr) {
        return region;
    }
    for (MovingLayer const& moving : move_.layers) {
        Layer const* layer = find_layer_in_tree(document_->layers(), moving.layer_id);
        if (layer == nullptr) {
            continue;
        }
        for (QPoint offset : {from, to}) {
            Rect moved = moving.bounds;
            moved.x += offset.x();
            moved.y += offset.y();
            QRect const rect = to_qrect(layer_bounds_with_effects(*layer, moved));
            if (!rect.isEmpty()) {
                region += rect;
            }
        }
    }
    return region;
}

QRect CanvasWidget::moving_layers_dirty_rect(QPoint from, QPoint to) const
{
    return moving_layers_dirty_region(from, to).boundingRect();
}

QRect CanvasWidget::moving_layers_outline_dirty_rect(QPoint from, QPoint to) const
{
    QRect united;
    bool any = false;
    for (MovingLayer const& layer : move_.layers) {
        if (!layer.outline) {
            continue;
        }
        any = true;
        united |= moving_layer_outline_rect(layer, from);
        united |= moving_layer_outline_rect(layer, to);
    }
    if (!any || document_ == nullptr) {
        return {};
    }
    // Not clipped to the document: a layer dragged past its edge is
    // outlined out there too, and that outline has to go at the next step.
    return united.adjusted(-2, -2, 2, 2);
}

bool CanvasWidget::moving_layers_should_use_outline_preview(QPoint from, QPoint to) const
{
    if (document_ == nullptr || move_.layers.empty()) {
        return false;
    }
    std::int64_t const a = area(moving_layers_dirty_rect(from, to) & QRect(QPoint(0, 0), document_size()));
    if (a <= 0) {
        return false;
    }
    if (a >= outline_preview_pixels) {
        return true;
    }
    if (a < outline_preview_pixels_with_effects) {
        return false;
    }
    return std::any_of(move_.layers.begin(), move_.layers.end(), [](MovingLayer const& layer) { return layer.has_effects; });
}

void CanvasWidget::move_press(QPoint widget, QPoint document_point)
{
    Layer const* under = topmost_move_layer_at(document_point, false);
    Layer const* pick = topmost_move_layer_at(document_point, true);
    std::vector<std::uint64_t> ids = movable_layer_ids();
    std::vector<std::uint64_t> drag;
    std::optional<std::uint64_t> frame;
    std::optional<QRectF> const controls = move_transform_controls_rect();
    bool const inside = controls && controls->contains(QPointF(document_point) + QPointF(0.5, 0.5));
    if (auto_select_layer_ && pick == nullptr) {
        // A press on a clear part of the box still takes up the framed layer.
        if (inside && selected_layer_ids_.size() <= 1) {
            drag = ids;
        }
    } else if (auto_select_layer_) {
        bool const picked_listed = std::find(ids.begin(), ids.end(), pick->id()) != ids.end();
        if (selected_layer_ids_.empty() || !picked_listed) {
            std::uint64_t const id = pick->id();
            activate_layer(*pick);
            drag = {id};
            frame = id;
        } else {
            drag = ids;
            if (selected_layer_ids_.size() <= 1 && ids.size() == 1) {
                frame = pick->id();
            }
        }
    } else {
        drag = ids;
        if (selected_layer_ids_.size() <= 1) {
            std::optional<std::uint64_t> const single = selected_layer_ids_.empty()
                ? (document_->active_layer_id() ? std::optional<std::uint64_t>(*document_->active_layer_id()) : std::nullopt)
                : std::optional<std::uint64_t>(selected_layer_ids_.front());
            Layer const* layer = single ? find_layer_in_tree(document_->layers(), *single) : nullptr;
            if (layer != nullptr && move_layer_contains_document_point(*layer, document_point)) {
                frame = layer->id();
            }
        }
    }
    if (show_transform_controls_ && (auto_select_layer_ || selected_layer_ids_.size() <= 1)) {
        if (frame) {
            set_move_transform_controls_layer(frame);
        } else if (!inside) {
            // The first press away from a shown box only puts it away.
            set_move_transform_controls_layer(std::nullopt);
            if (controls) {
                return;
            }
        }
    }
    if (drag.empty()) {
        if (under != nullptr && layer_effectively_locks_position(*under)) {
            show_layer_position_locked_message();
        } else {
            show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Click an editable layer to move"));
        }
        return;
    }
    move_.pending = true;
    move_.dragging = false;
    move_.press_document = document_point;
    move_.press_widget = widget;
    move_.delta = QPoint();
    move_.outline_mode = false;
    clear_move_base_cache();
    move_.preview_patches.clear();
    move_.preview_valid = false;
    move_.layers.clear();
    for (std::uint64_t id : drag) {
        Layer const* layer = find_layer_in_tree(document_->layers(), id);
        if (layer == nullptr) {
            continue;
        }
        bool const effects = layer->layer_style().show_effects && !layer->layer_style().empty();
        move_.layers.push_back(MovingLayer{id, layer->bounds(), move_layer_outline_bounds(*layer), effects});
    }
}

QPoint CanvasWidget::move_delta_for(QPoint widget, Qt::KeyboardModifiers modifiers) const
{
    QPoint const raw = document_position(widget) - move_.press_document;
    QPoint const constrained = axis_constrained_move_delta(raw, modifiers);
    return axis_constrained_move_delta(snapped_move_delta(constrained), modifiers);
}

void CanvasWidget::move_drag(QPoint widget, Qt::KeyboardModifiers modifiers)
{
    if (move_.pending) {
        if ((widget - move_.press_widget).manhattanLength() < QApplication::startDragDistance()) {
            return;
        }
        // The transform controls go away while the layers move; their
        // handles reach past the layers' rectangles the drag repaints.
        std::optional<QRectF> const controls = move_transform_controls_rect();
        move_.pending = false;
        move_.dragging = true;
        if (controls) {
            update(controls->toAlignedRect().adjusted(-40, -40, 40, 40));
        }
    }
    clear_move_hover_outline();
    QPoint const previous = move_.delta;
    QPoint const delta = move_delta_for(widget, modifiers);
    if (delta == previous) {
        return;
    }
    move_.delta = delta;
    QRect const whole(QPoint(0, 0), document_size());
    if (!move_.outline_mode && moving_layers_should_use_outline_preview(previous, delta)) {
        move_.outline_mode = true;
        ++cache_.diagnostics().move_outline_previews;
        move_.preview_patches.clear();
        move_.preview_valid = false;
        clear_move_base_cache();
    }
    QRect const outline_dirty = moving_layers_outline_dirty_rect(previous, delta);
    if (move_.outline_mode) {
        if (outline_dirty.isValid()) {
            update(widget_rect_for_document_rect(outline_dirty));
        }
        return;
    }
    ensure_render_cache();
    ensure_move_base_cache();
    int const level = display_mip_level_for_zoom(view_.zoom());
    QRegion const region = region_widened_to_mip_blocks(moving_layers_dirty_region(QPoint(), delta), level) & whole;
    QRegion repaint;
    for (RenderedDocumentPatch const& patch : move_.preview_patches) {
        repaint += patch.rect;
    }
    repaint = (repaint + region) & whole;
    if (outline_dirty.isValid()) {
        repaint += outline_dirty;
    }
    if (region.isEmpty()) {
        move_.preview_patches.clear();
        move_.preview_valid = false;
    } else {
        // Only where the layers lay a step ago or lie now does the document
        // change between two steps; the rest of the region (where they lay at
        // the press) already shows the document without them in the patches
        // of the step before, so those pixels are kept rather than rendered.
        QRegion fresh = region;
        std::vector<RenderedDocumentPatch> kept;
        if (move_.preview_valid) {
            QRegion covered;
            for (RenderedDocumentPatch const& patch : move_.preview_patches) {
                covered += patch.rect;
            }
            fresh = (region_widened_to_mip_blocks(moving_layers_dirty_region(move_.preview_delta, delta), level)
                        & region)
                + (region - covered);
            kept = patch_parts_within(move_.preview_patches, region - fresh);
        }
        auto const bounds = moving_layer_bounds(delta);
        // Bands of whole mip blocks, so that every patch is drawn halved like
        // the display mips.
        move_.preview_patches = render_patches_in_parallel(
            *document_, fresh,
            [&bounds](Document const& document, QRegion const& part) {
                return qimage_patches_from_document_region_with_layer_bounds(document, part, true, bounds);
            },
            1 << level);
        // A palette document shows only its palette's colours, the moved
        // layers too; the kept parts were reduced when they were rendered.
        for (RenderedDocumentPatch& patch : move_.preview_patches) {
            quantize_image_for_palette_display(patch.image);
        }
        move_.preview_patches.insert(move_.preview_patches.end(), std::make_move_iterator(kept.begin()),
            std::make_move_iterator(kept.end()));
        move_.preview_valid = true;
        move_.preview_delta = delta;
    }
    repaint_region(repaint);
}

} // namespace velmor::ui
