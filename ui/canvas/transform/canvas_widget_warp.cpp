#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "core/warp/warp_styles.h"
#include "core/warp/warp_surface_grid.h"
#include "formats/bridge/image_bridge.h"
#include "render/document_render.h"
#include "ui/canvas/move/move_layer_tests.h"
#include "ui/dialogs/dialog_image_conversion.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

constexpr double handle_hit_size = 14.0;

struct MeshBounds {
    double x0 = 0.0;
    double y0 = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
};

MeshBounds mesh_bounds(WarpMeshGrid const& mesh)
{
    MeshBounds b;
    if (mesh.xs.empty() || mesh.ys.empty()) {
        return b;
    }
    auto const [min_x, max_x] = std::minmax_element(mesh.xs.begin(), mesh.xs.end());
    auto const [min_y, max_y] = std::minmax_element(mesh.ys.begin(), mesh.ys.end());
    return MeshBounds{*min_x, *min_y, *max_x, *max_y};
}

Quadrilateral placed_quad(WarpMeshGrid const& mesh, Homography const& placement)
{
    MeshBounds const b = mesh_bounds(mesh);
    Quadrilateral quad{};
    double const corners[4][2] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}};
    for (int i = 0; i < 4; ++i) {
        auto const [x, y] = apply_homography(placement, corners[i][0], corners[i][1]);
        quad[static_cast<std::size_t>(2 * i)] = x;
        quad[static_cast<std::size_t>(2 * i + 1)] = y;
    }
    return quad;
}

} // namespace

Quadrilateral CanvasWidget::warp_document_quad() const
{
    return placed_quad(warp_.mesh, warp_.placement);
}

bool CanvasWidget::begin_warp_transform()
{
    if (edit_target_ == LayerEditTarget::SmartFilterMask) {
        show_status(tr("This tool is unavailable while editing a Smart Filter mask"));
        return false;
    }
    if (warp_.active) {
        return true;
    }
    Layer* layer = nullptr;
    if (document_ != nullptr) {
        if (free_transform_.active && free_transform_.layer_id) {
            layer = document_->find_layer(*free_transform_.layer_id);
        } else if (selected_layer_ids_.size() == 1) {
            Layer* selected = document_->find_layer(selected_layer_ids_.front());
            layer = selected != nullptr && layer_has_movable_pixels(*selected) ? selected : nullptr;
        }
        if (layer == nullptr) {
            Layer* active = active_layer();
            layer = active != nullptr && active->kind() == LayerKind::pixel ? active : nullptr;
        }
    }
    if (layer == nullptr || !layer_has_movable_pixels(*layer)) {
        show_status(tr("Select an editable pixel layer to warp"));
        return false;
    }
    if (layer_effectively_locks_position(*layer)) {
        show_layer_position_locked_message();
        return false;
    }
    if (layer_is_text(*layer)) {
        show_status(tr("Text layers use Warp Text (the Type tool's Warp... button). For a custom mesh, convert to a "
                       "smart object or rasterize first."));
        return false;
    }
    if (layer_is_smart_object(*layer)) {
        // A smart object keeps its warp as data beside its placement and is
        // re-rendered from its source; until that path exists it is refused
        // rather than baked, which would lose the source link.
        show_status(tr("Smart objects can't be warped here yet. Rasterize the layer first."));
        return false;
    }
    QImage const source = qimage_from_pixel_buffer(layer->pixels()).convertToFormat(QImage::Format_RGBA8888);
    if (source.isNull() || source.width() < 1 || source.height() < 1) {
        show_status(tr("Layer has no pixels to warp"));
        return false;
    }
    Homography placement{1, 0, static_cast<double>(layer->bounds().x), 0, 1, static_cast<double>(layer->bounds().y), 0, 0, 1};
    if (free_transform_.active) {
        QTransform const a = free_transform_document_transform();
        Homography const am{a.m11(), a.m21(), a.dx(), a.m12(), a.m22(), a.dy(), 0, 0, 1};
        Homography combined{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int k = 0; k < 3; ++k) {
                    sum += am[static_cast<std::size_t>(3 * r + k)] * placement[static_cast<std::size_t>(3 * k + c)];
                }
                combined[static_cast<std::size_t>(3 * r + c)] = sum;
            }
        }
        placement = combined;
    }
    std::optional<Homography> const inverse = invert_homography(placement);
    if (!inverse) {
        return false;
    }
    std::uint64_t const id = layer->id();
    reset_free_transform_session_state();
    reset_warp_state();
    WarpState& w = warp_;
    w.active = true;
    w.layer_id = id;
    w.source_width = source.width();
    w.source_height = source.height();
    w.mesh = w.start_mesh = identity_warp_mesh(0, 0, w.source_width, w.source_height, 4, 4);
    w.placement = placement;
    w.inverse_placement = *inverse;
    w.source_image = source;
    move_.transform_controls_layer.reset();
    // The background comes from a render with the layer hidden, never from
    // hiding it in the user's document.
    w.background_image = qimage_from_document_rect_with_hidden_layers(
        *document_, QRect(0, 0, document_->width(), document_->height()), false, {id});
    refresh_warp_preview_cache();
    setCursor(Qt::ArrowCursor);
    update();
    notify_transform_controls_changed();
    show_status(tr("Drag the warp grid handles. Enter applies, Esc cancels."));
    return true;
}

void CanvasWidget::reset_warp_state()
{
    warp_ = WarpState{};
}

void CanvasWidget::refresh_warp_preview_cache()
{
    WarpState& w = warp_;
    w.preview_image = QImage();
    if (!w.active || !w.layer_id || w.source_image.isNull() || document_ == nullptr) {
        return;
    }
    std::optional<WarpSurfaceGrid> const grid = build_warp_surface_grid(
        w.mesh, warp_document_quad(), w.source_image.width(), w.source_image.height(), 16, 64);
    if (!grid) {
        return;
    }
    ResampledImage const warped = resample_warped_rgba8(w.source_image, *grid, transform_interpolation_);
    if (warped.image.isNull()) {
        return;
    }
    w.preview_image = qimage_from_document_rect_with_layer_pixels(*document_,
        QRect(0, 0, document_->width(), document_->height()), false, *w.layer_id, pixels_from_image_rgba(warped.image),
        warped.placement)
                          .convertToFormat(QImage::Format_RGBA8888);
}

void CanvasWidget::finish_warp_transform()
{
    if (warp_.active) {
        commit_warp_transform();
    }
}

void CanvasWidget::cancel_warp_transform()
{
    if (!warp_.active) {
        return;
    }
    reset_warp_state();
    update_tool_cursor();
    update();
    show_status(tr("Warp Transform cancelled"));
    notify_transform_controls_changed();
}

void CanvasWidget::commit_warp_transform()
{
    WarpState& w = warp_;
    if (!w.active) {
        return;
    }
    Layer* layer = document_ != nullptr && w.layer_id ? document_->find_layer(*w.layer_id) : nullptr;
    if (layer == nullptr || w.source_image.isNull()) {
        cancel_warp_transform();
        return;
    }
    Rect const old_bounds = layer->bounds();
    QRect const old_rect(old_bounds.x, old_bounds.y, old_bounds.width, old_bounds.height);
    bool const identity_placement = w.placement == Homography{1, 0, static_cast<double>(old_bounds.x), 0, 1,
                                                       static_cast<double>(old_bounds.y), 0, 0, 1};
    if (w.mesh == w.start_mesh && identity_placement) {
        reset_warp_state();
        update_tool_cursor();
        document_changed(old_rect);
        show_status(tr("Warp Transform cancelled"));
        notify_transform_controls_changed();
        return;
    }
    std::optional<WarpSurfaceGrid> const grid = build_warp_surface_grid(
        w.mesh, warp_document_quad(), w.source_image.width(), w.source_image.height(), 4, 128);
    ResampledImage warped;
    if (grid) {
        warped = resample_warped_rgba8(w.source_image, *grid, transform_interpolation_);
    }
    if (warped.image.isNull() || warped.image.width() != warped.placement.width
        || warped.image.height() != warped.placement.height) {
        show_status(tr("The warped layer could not be made; the layer was left unchanged."));
        return;
    }
    if (before_edit_callback_) {
        before_edit_callback_(tr("Warp Transform"));
    }
    layer->set_pixels(pixels_from_image_rgba(warped.image));
    layer->set_bounds(warped.placement);
    Rect const p = warped.placement;
    reset_warp_state();
    update_tool_cursor();
    document_changed(old_rect.united(QRect(p.x, p.y, p.width, p.height)));
    show_status(tr("Warped layer"));
    notify_transform_controls_changed();
}

void CanvasWidget::apply_warp_style_preset(QString const& style, double bend)
{
    WarpState& w = warp_;
    if (!w.active) {
        return;
    }
    if (style == QStringLiteral("warpCustom")) {
        w.style = style;
        w.style_value = bend;
        notify_transform_controls_changed();
        return;
    }
    std::optional<WarpMeshGrid> const mesh
        = generate_style_warp_mesh(style.toStdString(), bend, false, w.source_width, w.source_height);
    if (!mesh) {
        return;
    }
    w.mesh = elevate_warp_mesh_to_cubic(*mesh);
    w.style = style;
    w.style_value = bend;
    refresh_warp_preview_cache();
    update();
    notify_transform_controls_changed();
}

QPointF CanvasWidget::warp_handle_document_position(int index) const
{
    WarpState const& w = warp_;
    if (!w.active || index < 0 || index >= warp_handle_count() || static_cast<std::size_t>(index) >= w.mesh.ys.size()) {
        return {};
    }
    auto const [x, y] = apply_homography(
        w.placement, w.mesh.xs[static_cast<std::size_t>(index)], w.mesh.ys[static_cast<std::size_t>(index)]);
    return {x, y};
}

void CanvasWidget::set_warp_handle_document_position(int index, QPointF p)
{
    WarpState& w = warp_;
    if (!w.active || index < 0 || index >= warp_handle_count() || static_cast<std::size_t>(index) >= w.mesh.ys.size()) {
        return;
    }
    auto const [x, y] = apply_homography(w.inverse_placement, p.x(), p.y());
    w.mesh.xs[static_cast<std::size_t>(index)] = x;
    w.mesh.ys[static_cast<std::size_t>(index)] = y;
    w.style = QStringLiteral("warpCustom");
    w.style_value = 0.0;
    refresh_warp_preview_cache();
    update();
    notify_transform_controls_changed();
}

int CanvasWidget::warp_handle_at(QPoint widget) const
{
    if (!warp_.active) {
        return -1;
    }
    for (int i = 0; i < warp_handle_count(); ++i) {
        QPointF const c = widget_position_f(warp_handle_document_position(i));
        QRectF const square(c.x() - handle_hit_size / 2, c.y() - handle_hit_size / 2, handle_hit_size, handle_hit_size);
        if (square.contains(QPointF(widget))) {
            return i;
        }
    }
    return -1;
}

bool CanvasWidget::warp_press(QPoint widget, QPointF document_point)
{
    (void)document_point;
    if (!warp_.active) {
        return false;
    }
    int const index = warp_handle_at(widget);
    if (index >= 0) {
        warp_.handle_drag = true;
        warp_.drag_handle = index;
    }
    return true;
}

bool CanvasWidget::warp_move(QPoint widget, QPointF document_point)
{
    if (!warp_.active) {
        return false;
    }
    if (warp_.handle_drag) {
        set_warp_handle_document_position(warp_.drag_handle, document_point);
    } else {
        setCursor(warp_handle_at(widget) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
    }
    return true;
}

bool CanvasWidget::warp_release(QPointF document_point)
{
    if (!warp_.active) {
        return false;
    }
    if (warp_.handle_drag) {
        set_warp_handle_document_position(warp_.drag_handle, document_point);
        warp_.handle_drag = false;
        warp_.drag_handle = -1;
        update();
    }
    return true;
}

bool CanvasWidget::warp_key(QKeyEvent* event)
{
    if (!warp_.active) {
        return false;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit_warp_transform();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        cancel_warp_transform();
        return true;
    }
    return false;
}

void CanvasWidget::draw_warp_transform(QPainter& painter) const
{
    WarpState const& w = warp_;
    if (!w.active || document_ == nullptr) {
        return;
    }
    QImage const& under = w.preview_image.isNull() ? w.background_image : w.preview_image;
    if (!under.isNull()) {
        painter.drawImage(widget_rect_for_document_rect(QRectF(0, 0, document_->width(), document_->height())), under);
    }
    int const cols = w.mesh.columns;
    int const rows = w.mesh.rows;
    if (cols < 2 || rows < 2 || warp_handle_count() < cols * rows) {
        return;
    }
    auto point = [&](int r, int c) { return widget_position_f(warp_handle_document_position(r * cols + c)); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(95, 170, 255), 1));
    auto curve = [&](QPointF a, QPointF b, QPointF c, QPointF d) {
        QPainterPath path(a);
        path.cubicTo(b, c, d);
        painter.drawPath(path);
    };
    if (cols == 4 && rows == 4) {
        for (int r = 0; r < 4; ++r) {
            curve(point(r, 0), point(r, 1), point(r, 2), point(r, 3));
        }
        for (int c = 0; c < 4; ++c) {
            curve(point(0, c), point(1, c), point(2, c), point(3, c));
        }
    }
    painter.setPen(QPen(QColor(10, 14, 20), 1));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            int const index = r * cols + c;
            painter.setBrush(index == w.drag_handle ? QColor(95, 170, 255) : QColor(245, 248, 252));
            QPointF const p = point(r, c);
            bool const corner = (r == 0 || r == rows - 1) && (c == 0 || c == cols - 1);
            bool const outer = r == 0 || r == rows - 1 || c == 0 || c == cols - 1;
            if (corner) {
                painter.drawRect(QRectF(p.x() - 4, p.y() - 4, 8, 8));
            } else {
                double const d = outer ? 7.0 : 6.0;
                painter.drawEllipse(p, d / 2, d / 2);
            }
        }
    }
    painter.restore();
}

} // namespace velmor::ui
