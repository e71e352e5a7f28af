/*
 * Carries one paint stroke from press through moves to release, painting each piece with the
 * brush, smudge or clone routines and reporting the rectangle it changed. The press stores the
 * tool in stroke_.tool and the later calls branch on that copy, so a stroke ends under the tool it
 * began with. Unsmoothed moves draw from the last stored point and then store their own end, which
 * joins the segments end to end. The release keeps its end point, from which a later press can
 * draw a straight line.
 */
#include "ui/canvas/canvas_widget.h"

#include <cmath>
#include <cstring>

namespace velmor::ui {

namespace {

// std::lround rounds to the nearest pixel on both sides of the origin, with halves away from zero:
// -0.6 becomes -1, where a plain cast would give 0.
QPoint rounded(QPointF point)
{
    return QPoint(static_cast<int>(std::lround(point.x())), static_cast<int>(std::lround(point.y())));
}

} // namespace

// The press of a Brush, Eraser, Smudge or Clone Stamp stroke that passed the
// edit gate.
void CanvasWidget::start_stroke(CanvasTool tool, QPoint point, QPointF point_f, bool shift_line)
{
    pointer_.stroke_in_progress = true;
    pointer_.every_sample = std::make_unique<EveryPointerSample>();
    pointer_.last_stroke_point = point;
    pointer_.last_stroke_point_f = point_f;
    stroke_.tool = tool;
    // The end of the last finished stroke, as finish_stroke stored it. has_previous_stroke_end is
    // not tested here, so a caller that passes shift_line must already know that such a point
    // exists.
    QPointF const previous_end = pointer_.previous_stroke_end;
    QRect changed;
    if (tool == CanvasTool::Brush || tool == CanvasTool::Eraser) {
        bool const erase = tool == CanvasTool::Eraser;
        clear_brush_stroke_tracking();
        clone_.smudge = SmudgeState{};
        EffectiveBrushInput const input = effective_brush_input();
        // A brush of size 1 works on whole pixels. The press decides this once, and the moves and
        // the release read the flag to choose between straight integer segments and the smoothed
        // path.
        stroke_.integer_points = input.size == 1;
        begin_axis_constrained_stroke(stroke_.integer_points ? QPointF(point) : point_f);
        if (stroke_.integer_points) {
            reset_brush_smoothing();
        } else {
            begin_brush_smoothing(point_f);
        }
        changed = shift_line ? draw_brush_segment(previous_end, stroke_.integer_points ? QPointF(point) : point_f, erase, true)
                             : draw_brush_at(point, erase);
    } else if (tool == CanvasTool::Smudge) {
        clear_brush_stroke_tracking();
        clone_.smudge = SmudgeState{};
        stroke_.integer_points = true;
        begin_axis_constrained_stroke(QPointF(point));
        reset_brush_smoothing();
        // A plain Smudge press changes no pixel and leaves the rectangle empty; painting then
        // starts with the first move.
        if (shift_line) {
            changed = smudge_brush_segment(rounded(previous_end), point);
        }
    } else if (tool == CanvasTool::CloneStamp) {
        // A current render cache holds the very pixels a render would give,
        // except in palette mode, where it shows them snapped for display.
        bool const cached = cache_.current(document_size()) && palette_snap_for_edits() == nullptr;
        if (cached) {
            QImage const& image = cache_.image();
            QImage& spare = clone_.spare_source;
            // The old buffer is reused only when size and format match. With equal strides as
            // well, one memcpy of sizeInBytes fits both images exactly, and bits() detaches, so
            // the copy cannot write into pixels shared with another QImage.
            if (spare.size() != image.size() || spare.format() != image.format()) {
                spare = QImage(image.size(), image.format());
            }
            if (!spare.isNull() && spare.bytesPerLine() == image.bytesPerLine()) {
                std::memcpy(spare.bits(), image.constBits(), static_cast<std::size_t>(image.sizeInBytes()));
                clone_.clone_source_image = std::move(spare);
                // Drops whatever the move left behind, so on this path the stroke holds a single
                // source buffer.
                spare = QImage();
            } else {
                clone_.clone_source_image = image.copy();
            }
        } else {
            clone_.clone_source_image = render_document_image_with_processing();
        }
        if (!clone_.clone_source_image.isNull() && clone_.clone_source_image.format() != QImage::Format_RGBA8888) {
            clone_.clone_source_image = clone_.clone_source_image.convertToFormat(QImage::Format_RGBA8888);
        }
        // The offset is source minus press point: a source at (100, 50) and a press at (130, 80)
        // give (-30, -30), and with no source set it is zero. Aligned mode keeps the first offset
        // for later strokes; otherwise each press computes a new one and leaves the flag false, so
        // switching to aligned mode starts from a new offset too.
        if (!clone_aligned_ || !clone_offset_valid_) {
            clone_.clone_offset = clone_source_.value_or(point) - point;
            clone_offset_valid_ = clone_aligned_;
        }
        clear_brush_stroke_tracking();
        stroke_.integer_points = true;
        begin_axis_constrained_stroke(QPointF(point));
        changed = shift_line ? clone_brush_segment(rounded(previous_end), point) : clone_brush_at(point);
    }
    report_stroke_change(changed, DocumentChangeReason::StrokeInProgress);
}

void CanvasWidget::continue_stroke(QPoint document_point, QPointF document_point_f, Qt::KeyboardModifiers modifiers)
{
    CanvasTool const tool = stroke_.tool;
    QRect changed;
    if (tool == CanvasTool::Brush || tool == CanvasTool::Eraser) {
        bool const erase = tool == CanvasTool::Eraser;
        if (stroke_.integer_points) {
            QPoint const p = axis_constrained_stroke_point(document_point, modifiers);
            changed = draw_brush_segment(QPointF(pointer_.last_stroke_point), QPointF(p), erase, false);
            // The constrained point is stored rather than the raw one, because the next segment
            // has to start where this one ended.
            pointer_.last_stroke_point = p;
            pointer_.last_stroke_point_f = QPointF(p);
        } else {
            QPointF const p = axis_constrained_stroke_point(document_point_f, modifiers);
            changed = advance_smoothed_brush_stroke(p, erase);
            pointer_.last_stroke_point = rounded(p);
            pointer_.last_stroke_point_f = p;
        }
    } else if (tool == CanvasTool::Smudge) {
        changed = smudge_brush_segment(pointer_.last_stroke_point, document_point);
        pointer_.last_stroke_point = document_point;
        pointer_.last_stroke_point_f = document_point_f;
    } else if (tool == CanvasTool::CloneStamp) {
        QPoint const p = axis_constrained_stroke_point(document_point, modifiers);
        changed = clone_brush_segment(pointer_.last_stroke_point, p);
        pointer_.last_stroke_point = p;
        pointer_.last_stroke_point_f = QPointF(p);
    }
    report_stroke_change(changed, DocumentChangeReason::StrokeInProgress);
}

void CanvasWidget::finish_stroke(QPoint document_point, QPointF document_point_f, Qt::KeyboardModifiers modifiers)
{
    CanvasTool const tool = stroke_.tool;
    QRect changed;
    // Smudge has no branch below: its release paints nothing and keeps this raw point as the
    // stroke's end. The other tools replace it with the constrained point they drew to.
    QPointF end = document_point_f;
    if (tool == CanvasTool::Brush || tool == CanvasTool::Eraser) {
        bool const erase = tool == CanvasTool::Eraser;
        if (stroke_.integer_points) {
            QPoint const p = axis_constrained_stroke_point(document_point, modifiers);
            changed = draw_brush_segment(QPointF(pointer_.last_stroke_point), QPointF(p), erase, false);
            end = QPointF(p);
        } else {
            QPointF const p = axis_constrained_stroke_point(document_point_f, modifiers);
            changed = finish_smoothed_brush_stroke(p, erase);
            end = p;
        }
    } else if (tool == CanvasTool::CloneStamp) {
        QPoint const p = axis_constrained_stroke_point(document_point, modifiers);
        changed = clone_brush_segment(pointer_.last_stroke_point, p);
        end = QPointF(p);
    }
    // Teardown waits until the last segment is painted, because the branches above still use the
    // smoothing and axis state. The stroke already counts as over when the change is reported
    // below.
    pointer_.stroke_in_progress = false;
    pointer_.every_sample.reset();
    pointer_.previous_stroke_end = end;
    pointer_.has_previous_stroke_end = true;
    reset_brush_smoothing();
    reset_axis_constrained_stroke();
    if (tool == CanvasTool::CloneStamp) {
        // The buffer has to move to the spare before the cleanup below resets clone_source_image,
        // or the next press would have nothing to reuse.
        clone_.spare_source = std::move(clone_.clone_source_image);
    }
    if (!changed.isEmpty()) {
        clear_brush_stroke_tracking();
        clone_.clone_source_image = QImage();
        clone_.smudge = SmudgeState{};
        report_stroke_change(changed, DocumentChangeReason::StrokeFinished);
    } else {
        end_stroke_without_region();
    }
}

} // namespace velmor::ui
