/*
 * Keeps the canvas's selection as a region plus, when coverage is partial, a grayscale mask with
 * its own rectangle. A null mask means a hard-edged selection, where the region alone decides.
 * Marquee and lasso drags become a region or mask, are merged with edit_base under combine_mode,
 * and are stored through one of the selection setters. Those setters mark the outline stale and
 * drop the cached region lookup, so a change that bypassed them would leave both out of date.
 * Snapshots carry the same state for reselecting and for undoing an edit in progress.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/selection/selection_geometry.h"
#include "ui/shell/helpers/region_lookup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Turns the enum values 1 to 6 into indexes 0 to 5 of tool_modes; other tools give -1, which
// callers must test before indexing. Renumbering CanvasTool would attach remembered modes to the
// wrong tools.
int selection_tool_slot(CanvasTool tool)
{
    int const value = static_cast<int>(tool);
    return value >= 1 && value <= 6 ? value - 1 : -1;
}

// The mask cropped to where rect lies inside clip; rect follows.
QImage cropped_mask(QImage const& mask, QRect& rect, QRect clip)
{
    QRect const kept = rect.intersected(clip);
    if (kept.isEmpty()) {
        rect = QRect();
        return {};
    }
    if (kept == rect) {
        return mask;
    }
    // Mask columns count from rect's own corner, so the kept area is shifted back by it. With rect
    // at (-10, 0) and clip at (0, 0), copying starts at mask column 10.
    QImage const result = mask.copy(kept.translated(-rect.topLeft()));
    rect = kept;
    return result;
}

} // namespace

// Coverage from 0 to 255. With nothing selected it is 0, the opposite of selection_contains, which
// then accepts each point.
int CanvasWidget::selection_alpha_at(QPoint point) const
{
    if (selection_region_.isEmpty()) {
        return 0;
    }
    if (!selection_tools_.mask.isNull()) {
        return mask_value_at(selection_tools_.mask, selection_tools_.mask_rect, point);
    }
    return selection_lookup()->contains(point.x(), point.y()) ? 255 : 0;
}

bool CanvasWidget::selection_contains(QPoint point) const
{
    // No selection means no restriction, so every point counts as inside.
    if (selection_region_.isEmpty()) {
        return true;
    }
    if (!selection_tools_.mask.isNull()) {
        return mask_value_at(selection_tools_.mask, selection_tools_.mask_rect, point) > 0;
    }
    return selection_lookup()->contains(point.x(), point.y());
}

// Builds the lookup on first use and keeps it until a setter resets it. Code that assigns
// selection_region_ must also reset selection_lookup_, or the point tests go on answering for the
// old region.
std::shared_ptr<RegionLookup const> const& CanvasWidget::selection_lookup() const
{
    if (!selection_lookup_) {
        selection_lookup_ = std::make_shared<RegionLookup const>(selection_region_);
    }
    return selection_lookup_;
}

// Shift and Alt can override the chosen mode for one operation; current_mode itself is left
// unchanged.
SelectionMode CanvasWidget::selection_operation(Qt::KeyboardModifiers modifiers) const
{
    return selection_mode_for_modifiers(selection_tools_.current_mode, !selection_region_.isEmpty(),
        (modifiers & Qt::ShiftModifier) != 0, (modifiers & Qt::AltModifier) != 0);
}

SelectionMode CanvasWidget::effective_selection_mode() const
{
    return selection_operation(QGuiApplication::keyboardModifiers());
}

void CanvasWidget::set_selection_mode(SelectionMode mode)
{
    selection_tools_.current_mode = mode;
    // The mode is remembered for the active tool as well, but a tool without a slot changes only
    // current_mode.
    if (int const slot = selection_tool_slot(tool_); slot >= 0) {
        selection_tools_.tool_modes[static_cast<std::size_t>(slot)] = mode;
    }
    if (tool_ == CanvasTool::QuickSelect) {
        // A mode set here ends the automatic switch, so a later New for this tool is stored as New
        // and not turned into Add by set_selection_mode_for_tool.
        selection_tools_.quick_select_switched_itself = false;
    }
    update_tool_cursor();
    notify_selection_mode_changed();
}

SelectionMode CanvasWidget::selection_mode_for_tool(CanvasTool tool) const
{
    int const slot = selection_tool_slot(tool);
    return slot < 0 ? SelectionMode::New : selection_tools_.tool_modes[static_cast<std::size_t>(slot)];
}

// May address a tool that is not active. Then only its remembered mode changes; the current mode,
// the cursor and the callback are touched only when the tool is the one in use.
void CanvasWidget::set_selection_mode_for_tool(CanvasTool tool, SelectionMode mode)
{
    int const slot = selection_tool_slot(tool);
    if (slot < 0) {
        return;
    }
    if (tool == CanvasTool::QuickSelect) {
        // The remembered New is what the tool had before its own switch.
        if (selection_tools_.quick_select_switched_itself && mode == SelectionMode::New) {
            mode = SelectionMode::Add;
        } else {
            selection_tools_.quick_select_switched_itself = false;
        }
    }
    selection_tools_.tool_modes[static_cast<std::size_t>(slot)] = mode;
    if (tool == tool_) {
        selection_tools_.current_mode = mode;
        update_tool_cursor();
        notify_selection_mode_changed();
    }
}

void CanvasWidget::notify_selection_mode_changed()
{
    if (selection_mode_changed_callback_) {
        selection_mode_changed_callback_(selection_tools_.current_mode);
    }
}

void CanvasWidget::set_marquee_fixed_size(int width, int height)
{
    // Keeps both sides between 1 and 30000, so a width of 0 becomes 1 and 40000 becomes 30000.
    selection_tools_.fixed_size = QSize(std::clamp(width, 1, 30000), std::clamp(height, 1, 30000));
}

// Flags the derived outline data as out of date without rebuilding it. Each selection setter calls
// this first.
void CanvasWidget::invalidate_selection_outline()
{
    selection_tools_.loops_stale = true;
    selection_tools_.paths_valid = false;
    selection_tools_.device_trace.valid = false;
}

// Stores a hard-edged selection, clipped to the document when there is one. Dropping the mask
// matters as much as setting the region, since the point tests prefer a mask whenever one is
// present. An empty region clears the selection.
void CanvasWidget::set_selection_from_region(QRegion region)
{
    invalidate_selection_outline();
    if (document_ != nullptr) {
        region = region.intersected(QRect(0, 0, document_->width(), document_->height()));
    }
    selection_region_ = region;
    selection_lookup_.reset();
    selection_tools_.outline_region = region;
    selection_tools_.mask_rect = QRect();
    selection_tools_.mask = QImage();
    refresh_info_display();
}

// Stores a soft selection only if the mask is Grayscale8, matches rect in size and has partial
// values. Otherwise the mask is dropped and the region stands alone as a hard-edged selection.
void CanvasWidget::set_selection_from_mask(QRegion region, QRect rect, QImage mask)
{
    invalidate_selection_outline();
    if (document_ != nullptr) {
        QRect const bounds(0, 0, document_->width(), document_->height());
        region = region.intersected(bounds);
        // Cropping needs mask and rect to agree in size. A mismatched pair skips it and is then
        // turned down by the size test below.
        if (!mask.isNull() && mask.size() == rect.size()) {
            mask = cropped_mask(mask, rect, bounds);
        }
    }
    selection_region_ = region;
    selection_lookup_.reset();
    if (!region.isEmpty() && !mask.isNull() && mask.format() == QImage::Format_Grayscale8 && mask.size() == rect.size()
        && mask_has_partial_values(mask)) {
        selection_tools_.mask_rect = rect;
        selection_tools_.mask = mask;
        // The outline follows the half-coverage line. A faint selection that peaks at 100 has no
        // pixel at 128, so it falls back to the whole region and still has an outline.
        QRegion const outline = region_from_mask_threshold(mask, rect, 128);
        selection_tools_.outline_region = outline.isEmpty() ? region : outline;
    } else {
        selection_tools_.outline_region = region;
        selection_tools_.mask_rect = QRect();
        selection_tools_.mask = QImage();
    }
    refresh_info_display();
}

// Takes the snapshot as it is: nothing is clipped or checked, and its quick mask is ignored. It
// does not refresh the info display either, so callers do that afterwards.
void CanvasWidget::set_selection_state(SelectionSnapshot const& state)
{
    invalidate_selection_outline();
    selection_region_ = state.region;
    selection_lookup_.reset();
    // A snapshot with a region but no outline uses the region as its outline.
    selection_tools_.outline_region
        = state.outline_region.isEmpty() && !state.region.isEmpty() ? state.region : state.outline_region;
    selection_tools_.mask_rect = state.mask_rect;
    selection_tools_.mask = state.mask;
}

void CanvasWidget::select_all()
{
    if (document_ == nullptr) {
        return;
    }
    set_selection_from_region(QRegion(0, 0, document_->width(), document_->height()));
    aids_.selection_edges_visible = true;
    update();
}

void CanvasWidget::clear_selection()
{
    // Saves only a real selection, so clearing twice in a row does not overwrite what reselect can
    // bring back.
    if (!selection_region_.isEmpty()) {
        SelectionSnapshot saved = capture_selection_snapshot();
        saved.quick_mask.reset();
        selection_tools_.reselect = std::move(saved);
    }
    set_selection_from_region(QRegion());
    aids_.selection_edges_visible = true;
    update();
}

void CanvasWidget::reselect()
{
    SelectionSnapshot const& saved = selection_tools_.reselect;
    if (document_ == nullptr || saved.region.isEmpty()) {
        return;
    }
    // The document may have another size than when the selection was saved, and
    // set_selection_state does not clip, so region, outline and mask are all cut to the present
    // bounds here.
    QRect const bounds(0, 0, document_->width(), document_->height());
    SelectionSnapshot state;
    state.region = saved.region.intersected(bounds);
    state.outline_region = saved.outline_region.intersected(bounds);
    if (!saved.mask.isNull()) {
        state.mask_rect = saved.mask_rect;
        // Shrinks state.mask_rect along with the mask. The saved snapshot stays whole, so a later
        // reselect starts from the full shape again.
        state.mask = cropped_mask(saved.mask, state.mask_rect, bounds);
    }
    set_selection_state(state);
    refresh_info_display();
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Reselected previous selection"));
    update();
}

// Partial coverage inverts to 255 - a, as the quick mask's inverse does, so
// a feathered selection keeps its soft edge on the other side.
void CanvasWidget::invert_selection()
{
    if (document_ == nullptr) {
        return;
    }
    // While the quick mask is active its pixels are inverted in place, and the stored region and
    // mask are left alone.
    if (quick_mask_.active) {
        for (std::uint8_t& byte : quick_mask_.pixels.data()) {
            byte = static_cast<std::uint8_t>(255 - byte);
        }
        quick_mask_changed();
        show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Inverted Quick Mask"));
        update();
        return;
    }
    QRect const bounds(0, 0, document_->width(), document_->height());
    if (selection_tools_.mask.isNull()) {
        set_selection_from_region(QRegion(bounds).subtracted(selection_region_));
    } else {
        // The inverse spans the whole document, because pixels the selection did not cover become
        // fully selected. A coverage of 100 becomes 155.
        QImage inverse(bounds.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < bounds.height(); ++y) {
            uchar* row = inverse.scanLine(y);
            for (int x = 0; x < bounds.width(); ++x) {
                row[x] = static_cast<uchar>(255 - selection_alpha_at(QPoint(x, y)));
            }
        }
        // The old selection is read pixel by pixel through selection_alpha_at, so it is replaced
        // only after the inverse is complete.
        set_selection_from_mask(region_from_mask_threshold(inverse, bounds, 1), bounds, inverse);
    }
    show_status(QCoreApplication::translate("velmor::ui::CanvasWidget", "Inverted selection"));
    update();
}

void CanvasWidget::restore_selection_before_edit()
{
    set_selection_state(selection_tools_.edit_base);
    refresh_info_display();
}

// Both the region and the mask form of a marquee start from this rectangle, so style, fixed size,
// centre and square settings affect them alike.
QRect CanvasWidget::marquee_selection_rect(QPoint start, QPoint current) const
{
    MarqueeRectInput input;
    input.start = start;
    input.current = current;
    input.style = selection_tools_.marquee_style;
    input.fixed_size = selection_tools_.fixed_size;
    input.from_centre = selection_tools_.from_centre;
    input.square = selection_tools_.square;
    input.document_size = document_size();
    return marquee_rect(input);
}

double CanvasWidget::marquee_effective_corner_radius(QRect rect) const
{
    if (tool_ != CanvasTool::Marquee || selection_tools_.corner_radius <= 0) {
        return 0.0;
    }
    // The radius is held to half the shorter side so that opposite corners cannot overlap. A
    // radius of 30 on a 40 by 100 rectangle becomes 20.
    return std::min({static_cast<double>(selection_tools_.corner_radius), rect.width() / 2.0, rect.height() / 2.0});
}

// The hard-edged form of the marquee: feather and antialias settings are not used, and the result
// is clipped to the document.
QRegion CanvasWidget::marquee_selection_region(QPoint start, QPoint current) const
{
    if (document_ == nullptr) {
        return {};
    }
    QRect const r = marquee_selection_rect(start, current);
    QRegion region;
    if (tool_ == CanvasTool::EllipticalMarquee) {
        region = QRegion(r, QRegion::Ellipse);
    } else if (double const c = marquee_effective_corner_radius(r); c > 0.0) {
        QPainterPath path;
        path.addRoundedRect(QRectF(r.left(), r.top(), r.width(), r.height()), c, c);
        region = QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
    } else {
        region = QRegion(r);
    }
    return region.intersected(QRect(0, 0, document_->width(), document_->height()));
}

// Renders the marquee as coverage and reports through rect where the image lies. An empty rect
// goes with a null image when there is no document or the padded shape misses it.
QImage CanvasWidget::marquee_selection_mask(QPoint start, QPoint current, QRect& rect) const
{
    rect = QRect();
    if (document_ == nullptr) {
        return {};
    }
    QRect const r = marquee_selection_rect(start, current);
    int const feather = selection_tools_.feather_radius;
    int const padding = feather_mask_padding(feather);
    // The padding leaves room for the feather to fade outside the shape, while the clip keeps the
    // mask within the document.
    QRect const area = r.adjusted(-padding, -padding, padding, padding)
                           .intersected(QRect(0, 0, document_->width(), document_->height()));
    if (area.isEmpty()) {
        return {};
    }
    QPainterPath path;
    // Feathering always turns antialiasing on. Without it, only ellipses and rounded corners
    // follow the antialias setting; a plain rectangle has whole-pixel edges with nothing to
    // smooth.
    bool antialias = feather > 0;
    if (tool_ == CanvasTool::EllipticalMarquee) {
        path.addEllipse(QRectF(r));
        antialias = antialias || selection_tools_.antialias;
    } else if (double const c = marquee_effective_corner_radius(r); c > 0.0) {
        path.addRoundedRect(QRectF(r), c, c);
        antialias = antialias || selection_tools_.antialias;
    } else {
        path.addRect(QRectF(r));
    }
    rect = area;
    return render_path_mask(path, area, feather, antialias);
}

QImage CanvasWidget::lasso_selection_mask(QPolygonF const& polygon, QRect& rect) const
{
    rect = QRect();
    // Fewer than three points enclose no area, so the result is a null image and an empty rect.
    if (document_ == nullptr || polygon.size() < 3) {
        return {};
    }
    int const feather = selection_tools_.feather_radius;
    int const padding = feather_mask_padding(feather);
    // toAlignedRect rounds outwards, so pixels that the polygon only partly touches stay inside
    // the mask.
    QRect const area = polygon.boundingRect()
                           .toAlignedRect()
                           .adjusted(-padding, -padding, padding, padding)
                           .intersected(QRect(0, 0, document_->width(), document_->height()));
    if (area.isEmpty()) {
        return {};
    }
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    rect = area;
    return render_path_mask(path, area, feather, feather > 0 || selection_tools_.antialias);
}

QImage CanvasWidget::lasso_selection_mask(QPolygon const& polygon, QRect& rect) const
{
    QPolygonF points;
    points.reserve(polygon.size());
    for (QPoint const& point : polygon) {
        points.append(QPointF(point));
    }
    return lasso_selection_mask(points, rect);
}

// Combines with the selection saved in edit_base, not with the live one, so calling it again with
// a changed shape replaces the earlier result instead of piling up on it.
QRegion CanvasWidget::combine_selection(QRegion const& shape) const
{
    return combine_regions(selection_tools_.edit_base.region, shape, selection_tools_.combine_mode);
}

void CanvasWidget::combine_selection_from_region(QRegion const& shape)
{
    // With a hard-edged base, region arithmetic is enough. A soft base needs the shape as a mask
    // too, so that its partial coverage survives the merge.
    if (selection_tools_.edit_base.mask.isNull()) {
        set_selection_from_region(combine_selection(shape));
        return;
    }
    QRect const bounds = shape.boundingRect();
    combine_selection_from_mask(shape, bounds, hard_mask_from_region(shape, bounds));
}

void CanvasWidget::combine_selection_from_mask(QRect rect, QImage mask)
{
    // The region is read from the mask before the mask is moved into the call below.
    QRegion shape = region_from_mask_threshold(mask, rect, 1);
    combine_selection_from_mask(std::move(shape), rect, std::move(mask));
}

// Merges a soft shape with edit_base and stores the result. The early exits handle cases where one
// side is empty or replaced outright; the rest is combined pixel by pixel.
void CanvasWidget::combine_selection_from_mask(QRegion shape, QRect rect, QImage mask)
{
    SelectionSnapshot const& base = selection_tools_.edit_base;
    SelectionMode const mode = selection_tools_.combine_mode;
    // An empty shape in New mode clears the selection; in the other modes the base comes back
    // unchanged.
    if (shape.isEmpty() || !rect.isValid() || mask.isNull()) {
        if (mode != SelectionMode::New) {
            restore_selection_before_edit();
        } else {
            set_selection_from_region(QRegion());
        }
        return;
    }
    if (base.mask.isNull() && mode == SelectionMode::New) {
        set_selection_from_mask(shape, rect, mask);
        return;
    }
    // With nothing selected beforehand, Subtract has nothing to take from and leaves an empty
    // selection, while the other modes take the shape itself.
    if (base.mask.isNull() && base.region.isEmpty()) {
        if (mode == SelectionMode::Subtract) {
            set_selection_from_region(QRegion());
        } else {
            set_selection_from_mask(shape, rect, mask);
        }
        return;
    }
    // The result must reach over both shapes, or parts of the base outside the new shape would be
    // lost.
    QRect united = rect;
    if (!base.mask.isNull()) {
        united = united.united(base.mask_rect);
    } else if (!base.region.isEmpty()) {
        united = united.united(base.region.boundingRect());
    }
    if (document_ != nullptr) {
        united = united.intersected(QRect(0, 0, document_->width(), document_->height()));
    }
    if (united.isEmpty()) {
        set_selection_from_region(QRegion());
        return;
    }
    // The base's coverage laid out over the union first, so each pixel reads
    // it without searching the region.
    QImage base_coverage = base.mask.isNull() ? hard_mask_from_region(base.region, united) : QImage();
    QImage result(united.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < united.height(); ++y) {
        uchar* row = result.scanLine(y);
        for (int x = 0; x < united.width(); ++x) {
            QPoint const p(united.left() + x, united.top() + y);
            int a = 0;
            if (!base.mask.isNull()) {
                a = mask_value_at(base.mask, base.mask_rect, p);
            } else if (!base_coverage.isNull()) {
                a = base_coverage.constScanLine(y)[x];
            }
            int const b = mask_value_at(mask, rect, p);
            // Here a is the base's coverage and b the shape's at the same document pixel; the mode
            // decides how they merge.
            row[x] = combine_coverage(a, b, mode);
        }
    }
    set_selection_from_mask(region_from_mask_threshold(result, united, 1), united, result);
}

// The quick mask is stored only while active. Its absence tells apply_selection_snapshot to derive
// quick mask pixels from the selection when it needs them.
SelectionSnapshot CanvasWidget::capture_selection_snapshot() const
{
    SelectionSnapshot snapshot;
    snapshot.region = selection_region_;
    snapshot.outline_region = selection_tools_.outline_region;
    snapshot.mask_rect = selection_tools_.mask_rect;
    snapshot.mask = selection_tools_.mask;
    if (quick_mask_.active) {
        snapshot.quick_mask = quick_mask_.pixels;
    }
    return snapshot;
}

} // namespace velmor::ui
