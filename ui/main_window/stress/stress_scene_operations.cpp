// The operations every stress phase builds its scene with: synthetic input
// on the canvas, named layers, shapes, gradients, fills, filters, styles and
// texts, each the way a user's action would reach the window.
#include "ui/main_window/stress/stress_test_runner.h"

#include "core/model/document.h"
#include "core/model/layer_bounds.h"
#include "core/pixels/rect.h"
#include "core/pixels/visible_alpha.h"
#include "core/transform/document_transform_support.h"
#include "filters/engine/filter_registry.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/dialogs/filters/filter_preview_pixels.h"
#include "ui/main_window/stress/stress_geometry.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/helpers/text_size_units.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace velmor::ui {

namespace {

bool stress_point_inside(CanvasWidget const& canvas, QPoint q)
{
    return q.x() >= 0 && q.y() >= 0 && q.x() <= canvas.width() - 1 && q.y() <= canvas.height() - 1;
}

} // namespace

// Refits the view when the point maps outside the canvas, then maps it again because the fit makes
// the first result stale. Without a canvas the result is (0, 0), which looks like a real position.
QPoint StressTestRunner::canvas_widget_point(QPoint document_point)
{
    CanvasWidget* c = canvas();
    if (c == nullptr) {
        return {0, 0};
    }
    QPoint q = c->widget_position_for_document_point(document_point);
    if (!stress_point_inside(*c, q)) {
        c->fit_to_view();
        QCoreApplication::processEvents();
        q = c->widget_position_for_document_point(document_point);
    }
    return q;
}

// Sends one event synchronously and then runs the event loop, so work queued by it is handled
// before the next event goes out. That loop may replace the canvas, so callers ask canvas() again
// and do not keep a pointer across this call.
void StressTestRunner::send_canvas_mouse(QEvent::Type type, QPoint widget_point, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    CanvasWidget* c = canvas();
    if (c == nullptr) {
        return;
    }
    QPointF const local(widget_point);
    QMouseEvent event(type, local, local, QPointF(c->mapToGlobal(widget_point)), button, buttons, modifiers,
        QPointingDevice::primaryPointingDevice());
    QCoreApplication::sendEvent(c, &event);
    // Counts events sent to a canvas. run_step zeroes this before a step's work and records it
    // afterwards.
    ++input_count_;
    QCoreApplication::processEvents();
}

// A press and its release count as one input here, while the two halves of a mouse click count as
// two.
void StressTestRunner::send_canvas_key(int key, Qt::KeyboardModifiers modifiers)
{
    CanvasWidget* c = canvas();
    if (c == nullptr) {
        return;
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), false, 1);
    QCoreApplication::sendEvent(c, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), false, 1);
    QCoreApplication::sendEvent(c, &release);
    ++input_count_;
    QCoreApplication::processEvents();
}

// Plays a left-button drag through document points: one press, then the given number of moves per
// segment, then one release. Two points with 4 steps make 1 + 4 + 1 = 6 inputs; three points make
// 10. Fewer than two points send nothing, and steps below 1 give a press and a release with no
// moves.
void StressTestRunner::drag_path(std::vector<QPoint> const& points, int steps)
{
    if (points.size() < 2) {
        return;
    }
    send_canvas_mouse(QEvent::MouseButtonPress, canvas_widget_point(points.front()), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    if (steps >= 1) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            QPoint const from = points[i - 1];
            QPoint const to = points[i];
            for (int e = 1; e <= steps; ++e) {
                if (canvas() == nullptr) {
                    continue;
                }
                QPoint const point(from.x() + stress_interpolated_offset(e, steps, to.x() - from.x()),
                    from.y() + stress_interpolated_offset(e, steps, to.y() - from.y()));
                // Qt's convention for a drag move: no button caused the event, but the left one is
                // listed as held. In the release below the held set is empty, because it describes
                // the state after the event.
                send_canvas_mouse(
                    QEvent::MouseMove, canvas_widget_point(point), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            }
        }
    }
    send_canvas_mouse(QEvent::MouseButtonRelease, canvas_widget_point(points.back()), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier);
}

// The fill, radius and colour stay on the canvas after the drag. The primary colour set here is
// therefore also what a later apply_filter_to_active_layer takes as its foreground, unless
// something changes it in between.
void StressTestRunner::draw_filled_shape(
    CanvasTool tool, QPoint from, QPoint to, QColor const& color, int corner_radius)
{
    if (services_.activate_tool) {
        services_.activate_tool(tool);
    }
    if (CanvasWidget* c = canvas()) {
        c->set_fill_shapes(true);
        c->set_shape_corner_radius(corner_radius);
        c->set_primary_color(color);
    }
    drag_path({from, to}, 4);
}

// Prepares the tool but draws nothing; a drag has to follow. Method, direction, opacity and stops
// are set on each call, so linear and radial set-ups can alternate without inheriting these from
// each other.
void StressTestRunner::configure_gradient_tool(std::vector<GradientStop> const& stops, int opacity, bool reverse)
{
    if (services_.activate_tool) {
        services_.activate_tool(CanvasTool::Gradient);
    }
    if (CanvasWidget* c = canvas()) {
        c->set_gradient_method(GradientMethod::linear);
        c->set_gradient_reverse(reverse);
        c->set_gradient_opacity(opacity);
        c->set_gradient_stops(stops);
    }
}

void StressTestRunner::configure_radial_gradient_tool(
    std::vector<GradientStop> const& stops, int opacity, bool reverse)
{
    if (services_.activate_tool) {
        services_.activate_tool(CanvasTool::Gradient);
    }
    if (CanvasWidget* c = canvas()) {
        c->set_gradient_method(GradientMethod::radial);
        c->set_gradient_reverse(reverse);
        c->set_gradient_opacity(opacity);
        c->set_gradient_stops(stops);
    }
}

// Names whichever layer is active once the add-layer service returns, so it relies on that service
// activating the new layer. 0 stands for no document, no active layer or an id the document cannot
// find.
std::uint64_t StressTestRunner::add_named_layer(QString const& name)
{
    if (services_.add_layer) {
        services_.add_layer();
    }
    Document* d = document();
    if (d == nullptr || !d->active_layer_id()) {
        return 0;
    }
    Layer* layer = d->find_layer(*d->active_layer_id());
    if (layer == nullptr) {
        return 0;
    }
    layer->set_name(name.toStdString());
    return layer->id();
}

void StressTestRunner::rename_active_layer(QString const& name)
{
    Document* d = document();
    if (d == nullptr || !d->active_layer_id()) {
        return;
    }
    if (Layer* layer = d->find_layer(*d->active_layer_id())) {
        layer->set_name(name.toStdString());
    }
}

// Gathers pixels, bounds, selection and colours, builds the filtered result, and only then pushes
// the undo snapshot and changes the layer. A missing document, canvas, registry or active layer,
// or a layer that is not a pixel layer, ends the call with no undo entry.
void StressTestRunner::apply_filter_to_active_layer(
    QString const& filter_id, StressParameterMap const& overrides, QString const& history_label)
{
    Document* d = document();
    CanvasWidget* c = canvas();
    FilterRegistry const* registry = services_.filter_registry ? services_.filter_registry() : nullptr;
    if (d == nullptr || c == nullptr || registry == nullptr || !d->active_layer_id()) {
        return;
    }
    std::uint64_t const layer_id = *d->active_layer_id();
    Layer* layer = d->find_layer(layer_id);
    if (layer == nullptr || layer->kind() != LayerKind::pixel) {
        return;
    }
    QRegion const region = c->selected_document_region();
    Rect const bounds = layer->bounds();
    PixelBuffer const pixels = layer->pixels();
    QColor const fg = c->primary_color();
    QColor const bg = c->secondary_color();
    auto rgb = [](QColor const& color) {
        return RgbColor{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
    };
    FilterPreviewSettings settings;
    settings.preview = true;
    settings.invocation = registry->default_invocation(filter_id.toStdString(), rgb(fg), rgb(bg));
    // Laid over the registry's defaults, so a caller names just the parameters that differ.
    for (auto const& [key, value] : overrides) {
        settings.invocation.parameters[key] = value;
    }
    // Starts as the layer's bounds and goes to the builder by pointer, so that a result covering
    // another area can say so. The pixels are stored under this rectangle.
    Rect out = bounds;
    PixelBuffer result = build_filter_preview_pixels(pixels, region, bounds, *registry, settings, nullptr, &out);
    if (services_.push_undo_snapshot) {
        services_.push_undo_snapshot(history_label);
    }
    // The snapshot comes before the write so that it is taken with the unfiltered pixels. Its
    // service may replace the document or its layers, so both pointers are looked up again by the
    // id.
    d = document();
    layer = d != nullptr ? d->find_layer(layer_id) : nullptr;
    if (layer == nullptr) {
        return;
    }
    set_layer_pixels_with_bounds(*layer, std::move(result), out);
    if (CanvasWidget* now = canvas()) {
        // Both areas need redrawing: a result smaller than the old bounds uncovers a rim that
        // still shows the old pixels.
        now->document_changed(to_qrect(bounds).united(to_qrect(out)));
    }
}

// Writes any number of rectangles, given in document coordinates, under one undo snapshot. The
// layer does not grow to hold them, and later rectangles overwrite earlier ones. An empty list
// returns before the snapshot and leaves no undo entry.
void StressTestRunner::fill_rects(
    std::uint64_t layer_id, std::vector<StressRectFill> const& fills, QString const& history_label)
{
    if (fills.empty()) {
        return;
    }
    if (services_.push_undo_snapshot) {
        services_.push_undo_snapshot(history_label);
    }
    Document* d = document();
    Layer* layer = d != nullptr ? d->find_layer(layer_id) : nullptr;
    if (layer == nullptr || layer->kind() != LayerKind::pixel) {
        return;
    }
    Rect const bounds = layer->bounds();
    QRect const layer_rect(bounds.x, bounds.y, bounds.width, bounds.height);
    PixelBuffer& pixels = layer->pixels();
    std::size_t const bpp = bytes_per_pixel(pixels.format());
    for (StressRectFill const& fill : fills) {
        // On a layer covering x 0 to 99, a rectangle from 90 to 109 is cut to 90 to 99. The pixel
        // addressing below has no range check of its own and depends on this clipping.
        QRect const area = fill.rect.intersected(layer_rect);
        if (area.isEmpty()) {
            continue;
        }
        std::uint8_t const color[4] = {static_cast<std::uint8_t>(fill.color.red()),
            static_cast<std::uint8_t>(fill.color.green()), static_cast<std::uint8_t>(fill.color.blue()),
            static_cast<std::uint8_t>(fill.color.alpha())};
        // The bytes replace the old pixel without blending, so a half-transparent fill leaves a
        // half-transparent pixel. Formats under four bytes per pixel do not receive the alpha.
        std::size_t const written = bpp >= 4 ? 4 : 3;
        // QRect's bottom() and right() are the last row and column inside, hence the <=. Taking
        // off the layer's origin gives buffer coordinates: y 25 on a layer at y 20 is row 5.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            std::uint8_t* row = pixels.row(y - bounds.y).data();
            for (int x = area.left(); x <= area.right(); ++x) {
                std::memcpy(row + static_cast<std::size_t>(x - bounds.x) * bpp, color, written);
            }
        }
        if (CanvasWidget* c = canvas()) {
            c->document_changed(area);
        }
    }
    if (services_.refresh_layer_thumbnails) {
        services_.refresh_layer_thumbnails();
    }
}

// Shrinks the buffer to its visible pixels while the picture keeps its place in the document.
// Layers under four bytes per pixel, without visible content or already tight are left alone. It
// pushes no undo snapshot and does not notify the canvas.
void StressTestRunner::trim_layer_to_content(std::uint64_t layer_id)
{
    Document* d = document();
    Layer* layer = d != nullptr ? d->find_layer(layer_id) : nullptr;
    if (layer == nullptr || layer->kind() != LayerKind::pixel) {
        return;
    }
    PixelBuffer const& pixels = layer->pixels();
    if (bytes_per_pixel(pixels.format()) < 4) {
        return;
    }
    std::optional<Rect> const content = visible_alpha_local_bounds(pixels);
    if (!content || (content->width == pixels.width() && content->height == pixels.height())) {
        return;
    }
    PixelBuffer trimmed = detail::cut_pixel_buffer(pixels, *content);
    Rect const bounds = layer->bounds();
    // The content box is relative to the buffer, so the layer's origin is added: content at (5, 8)
    // in a layer at (100, 50) moves the origin to (105, 58).
    set_layer_pixels_with_bounds(
        *layer, std::move(trimmed), Rect{bounds.x + content->x, bounds.y + content->y, content->width, content->height});
}

// Looks the layer up twice: first so that a missing one leaves no undo entry, then again because
// the snapshot service may have replaced it. The style is replaced whole, not merged.
void StressTestRunner::apply_layer_style(std::uint64_t layer_id, LayerStyle const& style, QString const& history_label)
{
    Document* d = document();
    if (d == nullptr || d->find_layer(layer_id) == nullptr) {
        return;
    }
    if (services_.push_undo_snapshot) {
        services_.push_undo_snapshot(history_label);
    }
    d = document();
    Layer* layer = d != nullptr ? d->find_layer(layer_id) : nullptr;
    if (layer == nullptr) {
        return;
    }
    // Has to be measured before the style changes. United with the bounds after the change, it
    // redraws both what an old effect such as a shadow leaves behind and what a new one adds.
    Rect const old_bounds = layer_render_bounds(*layer);
    clear_layer_psd_style_source(*layer);
    layer->layer_style() = style;
    Rect const new_bounds = layer_render_bounds(*layer);
    if (services_.refresh_layer_list) {
        services_.refresh_layer_list();
    }
    if (services_.refresh_layer_controls) {
        services_.refresh_layer_controls();
    }
    if (CanvasWidget* c = canvas()) {
        c->document_changed(to_qrect(unite_rect(old_bounds, new_bounds)));
    }
}

// Size and colour are set before the inline editor opens, then the editor is filled and finished.
// Returns the layer active afterwards. If no editor appears, the report gets a warning and the
// result is 0, so the run goes on.
std::uint64_t StressTestRunner::place_text(QPoint point, QString const& text, int pixel_size, QColor const& color)
{
    Document* d = document();
    if (auto* size_box = window_.findChild<QDoubleSpinBox*>(QStringLiteral("textSizeSpin")); size_box != nullptr && d != nullptr) {
        // A size under 4 pixels is raised to 4 before the conversion, and a result under 1 point
        // is raised to 1.
        size_box->setValue(std::max(text_pixels_to_points(std::max(pixel_size, 4), *d), 1.0));
    }
    CanvasWidget* c = canvas();
    if (c != nullptr) {
        c->set_primary_color(color);
    }
    if (services_.add_text_at) {
        services_.add_text_at(point, QRect());
    }
    QCoreApplication::processEvents();
    c = canvas();
    auto* editor = c != nullptr ? c->findChild<QTextEdit*>(QStringLiteral("inlineTextEditor")) : nullptr;
    if (editor == nullptr) {
        report_.warnings << QStringLiteral("Text editor did not open at %1,%2").arg(point.x()).arg(point.y());
        return 0;
    }
    editor->setPlainText(text);
    QCoreApplication::processEvents();
    if (services_.finish_active_text_editor) {
        services_.finish_active_text_editor();
    }
    QCoreApplication::processEvents();
    d = document();
    return d != nullptr && d->active_layer_id() ? *d->active_layer_id() : 0;
}

// Works on the list widget itself, whereas select_layers goes through the document and the canvas.
// Ids without a row are ignored, and an empty list clears the selection.
void StressTestRunner::select_layer_rows(std::vector<std::uint64_t> const& ids)
{
    auto* list = window_.findChild<QListWidget*>(QStringLiteral("layerList"));
    if (list == nullptr) {
        return;
    }
    list->clearSelection();
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        std::uint64_t const id = item->data(Qt::UserRole).toULongLong();
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            item->setSelected(true);
        }
    }
    QCoreApplication::processEvents();
}

// The order of the ids matters, since the first becomes the active layer. The list is refreshed
// last so that it can pick up the new state. An empty list changes nothing.
void StressTestRunner::select_layers(std::vector<std::uint64_t> const& ids)
{
    if (ids.empty()) {
        return;
    }
    if (Document* d = document()) {
        d->set_active_layer(ids.front());
    }
    if (CanvasWidget* c = canvas()) {
        c->set_selected_layer_ids(ids);
    }
    if (services_.refresh_layer_list) {
        services_.refresh_layer_list();
    }
    QCoreApplication::processEvents();
}

void StressTestRunner::choose_monospace_font()
{
    auto* combo = window_.findChild<QFontComboBox*>(QStringLiteral("textFontCombo"));
    if (combo == nullptr) {
        return;
    }
    QStringList const families = QFontDatabase::families();
    // The order is the preference: the first installed family wins, and with none installed the
    // combo keeps its font.
    for (char const* wanted : {"Consolas", "Courier New", "DejaVu Sans Mono", "Menlo", "Monaco", "Courier"}) {
        if (families.contains(QString::fromLatin1(wanted), Qt::CaseSensitive)) {
            combo->setCurrentFont(QFont(QString::fromLatin1(wanted)));
            return;
        }
    }
}

void StressTestRunner::select_blend_mode(int blend_mode)
{
    auto* combo = window_.findChild<QComboBox*>(QStringLiteral("layerBlendModeCombo"));
    if (combo == nullptr) {
        return;
    }
    // The service takes a combo index, not the mode value, so the value is looked up in the items'
    // data. A mode the combo lacks gives -1 and is ignored.
    int const index = combo->findData(blend_mode, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0 && services_.set_active_layer_blend) {
        services_.set_active_layer_blend(index);
    }
}

void StressTestRunner::set_layer_opacity(int percent)
{
    if (services_.set_active_layer_opacity) {
        services_.set_active_layer_opacity(percent);
    }
    if (services_.finish_pending_layer_opacity_edit) {
        services_.finish_pending_layer_opacity_edit();
    }
}

// Turns rows of letters into square fills for fill_rects, appending so that several sprites can
// share one call. The column and row are counted in cells from the origin: with origin x 100, cell
// 4, column 2 and i = 1, x is 100 + 4 * 3 = 112. Letters outside the palette add no fill and leave
// what is beneath.
void StressTestRunner::append_sprite_cells(std::vector<StressRectFill>& fills, char const* const* rows, int row_count,
    int column, int row, int cell, QPoint origin, bool mirrored)
{
    auto palette_color = [](char letter) -> std::optional<QColor> {
        switch (letter) {
        case 'B': return QColor(40, 36, 34);
        case 'C': return QColor(152, 84, 46);
        case 'D': return QColor(196, 62, 74);
        case 'F': return QColor(236, 200, 170);
        case 'H': return QColor(96, 66, 44);
        case 'L': return QColor(210, 118, 40);
        case 'O': return QColor(226, 130, 44);
        case 'P': return QColor(52, 56, 66);
        case 'S': return QColor(70, 110, 180);
        case 'W': return QColor(242, 238, 228);
        case 'Y': return QColor(232, 202, 64);
        case 'g': return QColor(40, 36, 34);
        case 'h': return QColor(38, 32, 34);
        default: return std::nullopt;
        }
    };
    for (int j = 0; j < row_count; ++j) {
        int const length = static_cast<int>(std::strlen(rows[j]));
        for (int i = 0; i < length; ++i) {
            // Mirroring reads the row from its far end but still places cells left to right. It
            // uses each row's own length, so a sprite's rows need equal lengths to stay aligned.
            char const letter = mirrored ? rows[j][length - 1 - i] : rows[j][i];
            std::optional<QColor> const color = palette_color(letter);
            if (!color) {
                continue;
            }
            int const x = origin.x() + cell * (column + i);
            int const y = origin.y() + cell * (row + j);
            fills.push_back({QRect(x, y, cell, cell), *color});
        }
    }
}

} // namespace velmor::ui
