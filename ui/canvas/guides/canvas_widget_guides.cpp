/*
 * Adds, removes, selects and drags the document's guides, whose positions are stored in 1/32
 * pixel. selected_guide_ is an index into the document's list, or -1 for none, so code that
 * changes the list must set it again. Changes to the list follow one order: the before-edit
 * callback with a label, then the change, then document_changed. A drag runs from one of the begin
 * methods through update_guide_drag to finish or cancel; until the release it lives in guide_drag_
 * alone and the list stays untouched.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/guides/snapping.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

void CanvasWidget::add_guide(GuideOrientation orientation, int position)
{
    if (document_ == nullptr) {
        return;
    }
    // A horizontal guide is placed along y, so the height limits it. In a document 100 pixels high
    // the position is held to 0 to 3200, and 3200 is the bottom edge.
    int const extent = orientation == GuideOrientation::horizontal ? document_->height() : document_->width();
    Guide const guide{orientation, std::clamp(position, 0, 32 * extent)};
    // Runs before the list changes, so the receiver still sees the document as it was.
    if (before_edit_callback_) {
        before_edit_callback_(QCoreApplication::translate("velmor::ui::CanvasWidget", "New Guide"));
    }
    document_->guides().push_back(guide);
    selected_guide_ = static_cast<int>(document_->guides().size()) - 1;
    document_changed();
}

void CanvasWidget::clear_guides()
{
    if (document_ == nullptr || document_->guides().empty() || aids_.guides_locked) {
        return;
    }
    if (before_edit_callback_) {
        before_edit_callback_(QCoreApplication::translate("velmor::ui::CanvasWidget", "Clear Guides"));
    }
    document_->guides().clear();
    selected_guide_ = -1;
    document_changed();
}

void CanvasWidget::clear_selected_guides()
{
    // has_selected_guides also rules out a null document and an index past the end, which the
    // erase below relies on.
    if (aids_.guides_locked || !has_selected_guides()) {
        return;
    }
    if (before_edit_callback_) {
        before_edit_callback_(QCoreApplication::translate("velmor::ui::CanvasWidget", "Clear Selected Guide"));
    }
    document_->guides().erase(document_->guides().begin() + selected_guide_);
    selected_guide_ = -1;
    document_changed();
}

// Compares with the list as it is now, so an index left over from a longer list counts as no
// selection.
bool CanvasWidget::has_selected_guides() const
{
    return document_ != nullptr && selected_guide_ >= 0
        && selected_guide_ < static_cast<int>(document_->guides().size());
}

void CanvasWidget::clear_guide_selection()
{
    if (selected_guide_ != -1) {
        selected_guide_ = -1;
        update();
    }
}

int CanvasWidget::guide_at_widget_position(QPoint widget) const
{
    if (document_ == nullptr || !aids_.guides_visible) {
        return -1;
    }
    QPointF const p = document_position_f(QPointF(widget));
    // The edges themselves are included, so guides at 0 and at the full width or height can still
    // be hit.
    if (p.x() < 0 || p.y() < 0 || p.x() > document_->width() || p.y() > document_->height()) {
        return -1;
    }
    // Four widget pixels expressed in document pixels: 2 at zoom 2 and 8 at zoom 0.5, so the grab
    // distance feels the same at each zoom.
    double const tolerance = 4.0 / std::max(view_.zoom(), 0.0001);
    std::vector<Guide> const& guides = document_->guides();
    // Goes from the back, so where several guides are within reach the last one in the list is
    // returned, not the nearest.
    for (int i = static_cast<int>(guides.size()) - 1; i >= 0; --i) {
        Guide const& guide = guides[static_cast<std::size_t>(i)];
        double const along = guide.orientation == GuideOrientation::horizontal ? p.y() : p.x();
        if (std::abs(along - guide.position / 32.0) <= tolerance) {
            return i;
        }
    }
    return -1;
}

bool CanvasWidget::widget_position_in_ruler(QPoint widget) const
{
    if (!aids_.rulers_visible) {
        return false;
    }
    // The corner where the rulers meet satisfies neither test, so it belongs to no ruler.
    bool const top = widget.y() >= 0 && widget.y() < top_ruler_height && widget.x() >= left_ruler_width;
    bool const left = widget.x() >= 0 && widget.x() < left_ruler_width && widget.y() >= top_ruler_height;
    return top || left;
}

GuideOrientation CanvasWidget::guide_orientation_from_ruler(QPoint widget) const
{
    // Dragging out of the top ruler makes a horizontal guide; a point anywhere else counts as
    // vertical, so the caller should check widget_position_in_ruler first.
    return widget.x() >= left_ruler_width && widget.y() < top_ruler_height ? GuideOrientation::horizontal
                                                                            : GuideOrientation::vertical;
}

void CanvasWidget::begin_guide_drag(int index, QPoint widget)
{
    if (document_ == nullptr || index < 0 || index >= static_cast<int>(document_->guides().size())) {
        return;
    }
    selected_guide_ = index;
    // A locked guide can still be selected, but no drag begins.
    if (aids_.guides_locked) {
        update();
        return;
    }
    Guide const guide = document_->guides()[static_cast<std::size_t>(index)];
    // Both copies start out the same. The update moves `guide`, while `starting_guide` stays fixed
    // for the orientation and for the comparison on release.
    guide_drag_ = GuideDragState{true, false, false, guide, guide};
    update_guide_drag(widget, Qt::NoModifier);
}

void CanvasWidget::begin_new_guide_drag(QPoint widget)
{
    if (document_ == nullptr) {
        return;
    }
    clear_guide_selection();
    // Position 0 is a placeholder that the update below replaces with the pointer's position.
    Guide const guide{guide_orientation_from_ruler(widget), 0};
    guide_drag_ = GuideDragState{true, true, false, guide, guide};
    update_guide_drag(widget, Qt::NoModifier);
}

void CanvasWidget::update_guide_drag(QPoint widget, Qt::KeyboardModifiers modifiers)
{
    if (!guide_drag_.active || document_ == nullptr) {
        return;
    }
    // Reads the orientation the drag began with and not the current one; otherwise holding Alt
    // would flip the guide again at every mouse move.
    GuideOrientation orientation = guide_drag_.starting_guide.orientation;
    if ((modifiers & Qt::AltModifier) != 0) {
        orientation = orientation == GuideOrientation::horizontal ? GuideOrientation::vertical : GuideOrientation::horizontal;
    }
    bool const horizontal = orientation == GuideOrientation::horizontal;
    QPointF const point = document_position_f(QPointF(widget));
    double c = horizontal ? point.y() : point.x();
    double const b = horizontal ? document_->height() : document_->width();
    if ((modifiers & Qt::ShiftModifier) != 0) {
        // The argument asks for the horizontal scale. A horizontal guide moves along y and
        // therefore needs the vertical one, hence the negation.
        double const p = ruler_pixels_per_unit(!horizontal);
        auto const [major, count] = ruler_tick_steps(aids_.ruler_unit, p * view_.zoom(), 52);
        // Rounds to the ruler's small ticks, in document pixels. With 10 pixels per unit, major 10
        // and count 5, the step is 20 and 47 becomes 40. The tiny minimum keeps the division below
        // from meeting 0. Shift replaces the other snapping.
        double const step = std::max(p * major / count, 0.000001);
        c = step * std::round(c / step);
    } else if (aids_.snap_enabled) {
        SnapContext const context = snap_context();
        int const axis = horizontal ? 1 : 0;
        // Keeps the unsnapped position, so each candidate is compared with the pointer and not
        // with a place already snapped to.
        double const value = c;
        double best = snap_threshold(view_.zoom());
        if (std::optional<double> grid = grid_snap_candidate(context, axis, value)) {
            visit_snap_candidate(value, *grid, best, c);
        }
        // The dragged guide is still in the document at its old place and would attract itself, so
        // guides are left out as targets. This is done on a copy so the user's settings stay as
        // they are; the context points to that copy, which must live until the targets are
        // collected.
        ViewAidSettings without_guides = aids_;
        without_guides.snap_to_guides = false;
        SnapContext targets_context = context;
        targets_context.settings = &without_guides;
        SnapTargets targets;
        append_snap_target_candidates(targets_context, targets);
        for (double candidate : axis == 0 ? targets.xs : targets.ys) {
            visit_snap_candidate(value, candidate, best, c);
        }
    }
    // Decided before the clamp, which would hide that the pointer left the document. At a height
    // of 100, c = -3 marks the guide for removal although its stored position is 0; exactly 0 or
    // 100 keeps it. Inside, 12.5 is stored as 400.
    guide_drag_.remove_on_release = c < 0 || c > b;
    guide_drag_.guide = Guide{orientation, static_cast<std::int32_t>(std::round(std::clamp(c, 0.0, b) * 32.0))};
    update();
}

void CanvasWidget::finish_guide_drag(QPoint widget, Qt::KeyboardModifiers modifiers)
{
    if (!guide_drag_.active || document_ == nullptr) {
        return;
    }
    update_guide_drag(widget, modifiers);
    // Copies the drag and ends it before the callbacks run, so code called from them finds no drag
    // active.
    GuideDragState const drag = guide_drag_;
    guide_drag_ = GuideDragState{};
    std::vector<Guide>& guides = document_->guides();
    if (!drag.creating_new && has_selected_guides()) {
        QString label;
        if (drag.remove_on_release) {
            label = QCoreApplication::translate("velmor::ui::CanvasWidget", "Clear Selected Guide");
        } else if (drag.guide == drag.starting_guide) {
            // The guide ended where it began, so no edit is announced; the repaint just clears the
            // drag's drawing.
            update();
            return;
        } else {
            label = QCoreApplication::translate("velmor::ui::CanvasWidget", "Move Guide");
        }
        if (before_edit_callback_) {
            before_edit_callback_(label);
        }
        if (drag.remove_on_release) {
            guides.erase(guides.begin() + selected_guide_);
            selected_guide_ = -1;
        } else {
            guides[static_cast<std::size_t>(selected_guide_)] = drag.guide;
        }
        document_changed();
        return;
    }
    // A new guide released outside the document is dropped without an edit, since it was never in
    // the list.
    if (drag.creating_new && !drag.remove_on_release) {
        if (before_edit_callback_) {
            before_edit_callback_(QCoreApplication::translate("velmor::ui::CanvasWidget", "New Guide"));
        }
        guides.push_back(drag.guide);
        selected_guide_ = static_cast<int>(guides.size()) - 1;
        document_changed();
        return;
    }
    update();
}

void CanvasWidget::cancel_guide_drag()
{
    if (guide_drag_.active) {
        // The list was not touched during the drag, so dropping the state is enough to bring the
        // old picture back.
        guide_drag_ = GuideDragState{};
        update();
    }
}

} // namespace velmor::ui
