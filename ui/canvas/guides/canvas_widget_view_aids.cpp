/*
 * Holds the canvas's settings for rulers, grid, guides and selection edges in aids_, and ties the
 * widget to the snapping functions. The setters store a value, bring it into range where needed
 * and ask for a repaint, which the visibility setters skip when nothing changed. The snapping
 * methods bundle document, settings, zoom and selection through snap_context and leave the search
 * itself to free functions, so tools need to pass no more than their points, rectangles or deltas.
 */
#include "ui/canvas/canvas_widget.h"

#include <QCoreApplication>
#include <QActionGroup>
#include <QMenu>

#include <array>

namespace velmor::ui {

void CanvasWidget::set_selection_edges_visible(bool visible)
{
    if (aids_.selection_edges_visible != visible) {
        aids_.selection_edges_visible = visible;
        update();
    }
}

void CanvasWidget::toggle_selection_edges_visible()
{
    aids_.selection_edges_visible = !aids_.selection_edges_visible;
    update();
    // Comes after the flip, so the message names the new state.
    show_status(aids_.selection_edges_visible ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Showing selection edges")
                                              : QCoreApplication::translate("velmor::ui::CanvasWidget", "Hiding selection edges"));
}

void CanvasWidget::set_rulers_visible(bool visible)
{
    if (aids_.rulers_visible != visible) {
        aids_.rulers_visible = visible;
        update();
    }
}

void CanvasWidget::set_grid_visible(bool visible)
{
    if (aids_.grid_visible != visible) {
        aids_.grid_visible = visible;
        update();
    }
}

void CanvasWidget::set_guides_visible(bool visible)
{
    if (aids_.guides_visible != visible) {
        aids_.guides_visible = visible;
        update();
    }
}

void CanvasWidget::set_ruler_unit(MeasurementUnit unit)
{
    // Compared before the store overwrites it. The unit is kept even while the rulers are hidden;
    // only the repaint is skipped then.
    bool const changed = aids_.ruler_unit != unit;
    aids_.ruler_unit = unit;
    if (changed && aids_.rulers_visible) {
        update();
    }
}

// Gives the document pixels in one ruler unit along the given direction. Without a document it is
// 1, the same as for pixels.
double CanvasWidget::ruler_pixels_per_unit(bool horizontal) const
{
    MeasurementUnit const unit = aids_.ruler_unit;
    if (document_ == nullptr || unit == MeasurementUnit::Pixels) {
        return 1.0;
    }
    if (unit == MeasurementUnit::Percent) {
        int const length = horizontal ? document_->width() : document_->height();
        // For a length of 800 one percent is 8 pixels. Lengths below 2 count as 1, so the result
        // stays above 0 even for an empty document.
        return (length < 2 ? 1.0 : static_cast<double>(length)) / 100.0;
    }
    DocumentPrintSettings const& print = document_->print_settings();
    // The two directions may have different resolutions. At 300 pixels per inch, one centimetre is
    // 300 / 2.54, about 118.1 pixels.
    double const ppi = sanitized_document_ppi(horizontal ? print.horizontal_resolution : print.vertical_resolution);
    return ppi / measurement_units_per_inch(unit);
}

void CanvasWidget::show_ruler_unit_menu(QPoint global_position)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("canvasRulerUnitMenu"));
    // The group makes the entries exclusive. Declared after the menu, it is destroyed before its
    // parent, so the menu does not delete it a second time.
    QActionGroup group(&menu);
    constexpr std::array units = {MeasurementUnit::Pixels, MeasurementUnit::Inches, MeasurementUnit::Centimeters,
        MeasurementUnit::Millimeters, MeasurementUnit::Points, MeasurementUnit::Percent};
    for (MeasurementUnit unit : units) {
        QAction* action = menu.addAction(measurement_unit_name(unit));
        action->setCheckable(true);
        action->setChecked(unit == aids_.ruler_unit);
        // The unit travels as a number in the action and is cast back after the choice, so the
        // order and wording of the entries do not matter.
        action->setData(static_cast<int>(unit));
        group.addAction(action);
    }
    // Blocks until the menu closes and returns null when it is dismissed, which leaves the unit as
    // it was.
    QAction* chosen = menu.exec(global_position);
    if (chosen == nullptr) {
        return;
    }
    auto const unit = static_cast<MeasurementUnit>(chosen->data().toInt());
    // With a callback set, this method does not change the unit itself; the receiver decides
    // whether set_ruler_unit is called.
    if (ruler_unit_change_requested_callback_) {
        ruler_unit_change_requested_callback_(unit);
    } else {
        set_ruler_unit(unit);
    }
}

void CanvasWidget::set_guides_locked(bool locked)
{
    aids_.guides_locked = locked;
    update_tool_cursor();
}

void CanvasWidget::set_grid_subdivisions(int subdivisions)
{
    // Zero and negative counts become 1, which means no subdivision, and 100 becomes 64.
    aids_.grid_subdivisions = subdivisions < 2 ? 1 : std::min(subdivisions, 64);
    update();
}

void CanvasWidget::set_grid_style(int style)
{
    aids_.grid_style = style > 0 ? 1 : 0;
    update();
}

void CanvasWidget::set_grid_color(QColor color)
{
    // An invalid colour, such as a default-constructed QColor, leaves the old one in place and
    // causes no repaint.
    if (color.isValid()) {
        aids_.grid_color = color;
        update();
    }
}

void CanvasWidget::set_guide_color(QColor color)
{
    if (color.isValid()) {
        aids_.guide_color = color;
        update();
    }
}

SnapContext CanvasWidget::snap_context() const
{
    // Carries pointers to the document and to aids_, not copies, so a context is meant for
    // immediate use and must not outlive the widget.
    return SnapContext{document_, &aids_, view_.zoom(), selection_region_};
}

QPoint CanvasWidget::snapped_document_point(QPoint point) const
{
    // The qualified name is needed: inside the class the member of the same name hides the free
    // function.
    return velmor::ui::snapped_document_point(snap_context(), point);
}

QPointF CanvasWidget::snapped_document_point_f(QPointF point) const
{
    // Snapping works on whole pixels, so the fraction is lost even when nothing is near: 10.4
    // comes back as 10 and 10.5 as 11.
    QPoint const rounded(static_cast<int>(std::round(point.x())), static_cast<int>(std::round(point.y())));
    return QPointF(snapped_document_point(rounded));
}

QPoint CanvasWidget::snapped_marquee_current_point(QPoint anchor, QPoint current) const
{
    if (document_ == nullptr || !aids_.snap_enabled) {
        return current;
    }
    SnapContext context = snap_context();
    // A New marquee is already the selection while it is drawn; its own edges
    // would hold it where it is, so the selection from before the drag counts.
    if (selection_tools_.marquee_active) {
        context.selection = selection_tools_.edit_base.region;
    }
    return snapped_marquee_point(context, marquee_selection_rect(anchor, current), anchor, current);
}

QPoint CanvasWidget::snapped_rect_delta(QRect rect, QPoint delta) const
{
    return velmor::ui::snapped_rect_delta(snap_context(), rect, delta);
}

QPoint CanvasWidget::snapped_move_delta(QPoint delta) const
{
    // With no layers being moved there is no outline to snap, so the delta passes through.
    if (move_.layers.empty()) {
        return delta;
    }
    std::vector<QRect> outlines;
    for (MovingLayer const& layer : move_.layers) {
        // A layer without an outline adds a null rectangle, which keeps one entry per layer in the
        // same order.
        outlines.push_back(layer.outline ? to_qrect(*layer.outline) : QRect());
    }
    return snapped_rects_delta(snap_context(), outlines, delta);
}

} // namespace velmor::ui
