/*
 * Turns a brush stroke into a selection of the area it suggests. Beginning and extending a stroke
 * collect its points for the overlay and stamp it into a mask the size of the document. Finishing
 * gives that mask, the sampled image and the existing selection to quick_select_segment, then
 * combines the returned runs through combine_found_region. The edit_base snapshot is not taken
 * here: it has to hold the earlier selection before the stroke is finished, because history is
 * recorded against it. The cursor and the overlay both scale with the brush size and the zoom.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/select/quick_select.h"
#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/canvas/selection/selection_geometry.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace velmor::ui {

// The cursor is drawn at the brush's size, so it has to be rebuilt along with it.
void CanvasWidget::set_quick_select_size(int size)
{
    selection_tools_.quick_select_size = std::clamp(size, 1, 512);
    update_tool_cursor();
}

// Paints one piece of the stroke and grows the dirty rectangle around it. The mask is created on
// the first stamp, since beginning a stroke leaves it null.
void CanvasWidget::stamp_quick_select_segment(QPoint a, QPoint b)
{
    if (document_ == nullptr) {
        return;
    }
    SelectionToolState& s = selection_tools_;
    if (s.quick_select_mask.isNull()) {
        s.quick_select_mask = QImage(document_size(), QImage::Format_Grayscale8);
        if (s.quick_select_mask.isNull()) {
            return;
        }
        s.quick_select_mask.fill(0);
    }
    int const size = std::max(s.quick_select_size, 1);
    {
        // The inner scope ends the painter before scanLine writes to the same image below.
        QPainter painter(&s.quick_select_mask);
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (a == b) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            // A press without movement is a disc; the added 0.5 centres it on the middle of the
            // pixel, as it does for the line.
            painter.drawEllipse(QRectF(a.x() + 0.5 - size / 2.0, a.y() + 0.5 - size / 2.0, size, size));
        } else {
            QPen pen(Qt::white, size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            painter.setPen(pen);
            painter.drawLine(QPointF(a.x() + 0.5, a.y() + 0.5), QPointF(b.x() + 0.5, b.y() + 0.5));
        }
    }
    // Sets both end pixels directly, so a stroke inside the document leaves a mark even if a very
    // small brush rasterises to nothing.
    for (QPoint const& end : {a, b}) {
        if (s.quick_select_mask.rect().contains(end)) {
            s.quick_select_mask.scanLine(end.y())[end.x()] = 255;
        }
    }
    int const h = size / 2;
    // Covers the brush radius plus two pixels. Size 20 from (100, 50) to (130, 50) gives x 88..142
    // and y 38..62. It may reach outside the image and is cut back when the stroke finishes.
    QRect const touched(QPoint(std::min(a.x(), b.x()) - h - 2, std::min(a.y(), b.y()) - h - 2),
        QPoint(std::max(a.x(), b.x()) + h + 2, std::max(a.y(), b.y()) + h + 2));
    s.quick_select_dirty = s.quick_select_dirty.isNull() ? touched : s.quick_select_dirty.united(touched);
}

void CanvasWidget::begin_quick_select_stroke(QPoint point)
{
    SelectionToolState& s = selection_tools_;
    s.quick_select_active = true;
    s.quick_select_mask = QImage();
    s.quick_select_dirty = QRect();
    s.quick_select_points.clear();
    s.quick_select_points.append(QPointF(point));
    s.quick_select_last = point;
    stamp_quick_select_segment(point, point);
}

void CanvasWidget::extend_quick_select_stroke(QPoint point)
{
    SelectionToolState& s = selection_tools_;
    if (!s.quick_select_active || point == s.quick_select_last) {
        return;
    }
    stamp_quick_select_segment(s.quick_select_last, point);
    s.quick_select_last = point;
    s.quick_select_points.append(QPointF(point));
    update();
}

// Leaves edit_base alone, which finish_quick_select_stroke depends on when it calls this halfway
// through.
void CanvasWidget::cancel_quick_select_stroke()
{
    SelectionToolState& s = selection_tools_;
    s.quick_select_active = false;
    s.quick_select_mask = QImage();
    s.quick_select_dirty = QRect();
    s.quick_select_points.clear();
}

void CanvasWidget::finish_quick_select_stroke()
{
    SelectionToolState& s = selection_tools_;
    if (!s.quick_select_active) {
        return;
    }
    // Cleared before any other work, so a second call while this one is running returns at once.
    s.quick_select_active = false;
    // Used where nothing will be recorded, so the snapshot is released together with the stroke.
    auto drop = [&] {
        cancel_quick_select_stroke();
        s.edit_base = SelectionSnapshot{};
    };
    if (document_ == nullptr || s.quick_select_mask.isNull()) {
        drop();
        return;
    }
    std::optional<QImage> const sampled = selection_source_image(
        s.quick_select_sample_all, QCoreApplication::translate("velmor::ui::CanvasWidget", "Select a pixel layer before using Quick Select"));
    // The sizes must agree because the stroke, the existing selection and the image are all
    // indexed with the image's width.
    if (!sampled || sampled->isNull() || sampled->format() != QImage::Format_RGBA8888
        || sampled->size() != s.quick_select_mask.size()) {
        drop();
        update();
        return;
    }
    QImage const& image = *sampled;
    begin_processing_operation(QString());
    int const width = image.width();
    int const height = image.height();
    std::size_t const total = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> stroke(total);
    for (int y = 0; y < height; ++y) {
        // Copied row by row because QImage pads its lines to four bytes: a 10 pixel wide mask uses
        // 12 bytes a line, while the vector is packed.
        std::memcpy(stroke.data() + static_cast<std::size_t>(y) * width, s.quick_select_mask.constScanLine(y),
            static_cast<std::size_t>(width));
    }
    std::vector<std::uint8_t> existing;
    // Stays empty for a new selection or when nothing is selected, and the segmentation then
    // receives a null pointer.
    if (s.combine_mode != SelectionMode::New && !selection_region_.isEmpty()) {
        existing.assign(total, 0);
        if (selection_tools_.mask.isNull()) {
            for (QRect const& rect : selection_region_.intersected(image.rect())) {
                for (int y = rect.top(); y <= rect.bottom(); ++y) {
                    std::fill_n(existing.data() + static_cast<std::size_t>(y) * width + rect.left(), rect.width(),
                        std::uint8_t{255});
                }
            }
        } else {
            QRect const area = selection_tools_.mask_rect.intersected(image.rect());
            for (int y = area.top(); y <= area.bottom() && !area.isEmpty(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    // A soft selection is reduced to in or out at the halfway mark: 127 becomes 0
                    // and 128 becomes 255.
                    existing[static_cast<std::size_t>(y) * width + x]
                        = mask_value_at(selection_tools_.mask, selection_tools_.mask_rect, QPoint(x, y)) >= 128 ? 255 : 0;
                }
            }
        }
    }
    bool const subtract = s.combine_mode == SelectionMode::Subtract;
    QuickSelectParams params{std::max(s.quick_select_size / 2, 1), subtract, s.quick_select_enhance_edge, 8.0, 50, 1200,
        32, 0x9e3779b9u};
    QRect const roi = s.quick_select_dirty.intersected(image.rect());
    QuickSelectResult const result = quick_select_segment(image.constBits(), width, height, image.bytesPerLine(),
        existing.empty() ? nullptr : existing.data(), stroke.data(), to_core_rect(roi), params);
    // The stroke can go now that its mask and dirty rectangle have been used. The snapshot
    // survives this call and is still needed for the history entry in both outcomes.
    cancel_quick_select_stroke();
    if (result.runs.empty()) {
        end_processing_operation();
        restore_selection_before_edit();
        record_selection_history(QCoreApplication::translate("velmor::ui::CanvasWidget", "Quick Select"), s.edit_base, false);
        s.edit_base = SelectionSnapshot{};
        update();
        return;
    }
    QList<QRect> rects;
    rects.reserve(static_cast<qsizetype>(result.runs.size()));
    qulonglong count = 0;
    for (QuickSelectRun const& run : result.runs) {
        // Runs include both ends, so x0 = 4 and x1 = 9 is six pixels wide.
        rects.append(QRect(run.x0, run.y, run.x1 - run.x0 + 1, 1));
        count += static_cast<qulonglong>(run.x1 - run.x0 + 1);
    }
    QRegion shape;
    // setRects takes the list as it is, so the runs must come sorted by row and then by x, without
    // overlaps; being one pixel high, they then form valid bands.
    shape.setRects(rects.constData(), static_cast<int>(rects.size()));
    combine_found_region(banded_region(shape));
    end_processing_operation();
    show_status(subtract ? QCoreApplication::translate("velmor::ui::CanvasWidget", "Quick Select removed %1 px").arg(count)
                         : QCoreApplication::translate("velmor::ui::CanvasWidget", "Quick Select selected %1 px").arg(count));
    record_selection_history(QCoreApplication::translate("velmor::ui::CanvasWidget", "Quick Select"), s.edit_base, false);
    s.edit_base = SelectionSnapshot{};
    // After a new selection the tool changes to adding, so the next stroke extends the result
    // instead of replacing it. If nothing ended up selected, the mode stays as it was.
    if (s.combine_mode == SelectionMode::New && !selection_region_.isEmpty()) {
        // Only Quick Select's own slot: the tool active now may be another.
        s.tool_modes[static_cast<std::size_t>(CanvasTool::QuickSelect) - 1] = SelectionMode::Add;
        s.quick_select_switched_itself = true;
        if (tool_ == CanvasTool::QuickSelect) {
            s.current_mode = SelectionMode::Add;
            update_tool_cursor();
            notify_selection_mode_changed();
        }
    }
    update();
}

void CanvasWidget::draw_quick_select_stroke_overlay(QPainter& painter) const
{
    SelectionToolState const& s = selection_tools_;
    if (!s.quick_select_active || s.quick_select_points.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QColor const colour(90, 170, 255, 70);
    // The stroke is shown at its true size on screen but never thinner than three pixels, so it
    // stays visible when zoomed far out.
    double const w = std::max(view_.zoom() * s.quick_select_size, 3.0);
    if (s.quick_select_points.size() == 1) {
        QPointF const c = widget_position_f(s.quick_select_points.first() + QPointF(0.5, 0.5));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(c, w / 2.0, w / 2.0);
    } else {
        QPolygonF line;
        for (QPointF const& p : s.quick_select_points) {
            line.append(widget_position_f(p + QPointF(0.5, 0.5)));
        }
        // Drawn as one polyline so the translucent colour is laid down once; separate segments
        // would look darker where their round caps overlap.
        painter.setPen(QPen(colour, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(line);
    }
    painter.restore();
}

QCursor CanvasWidget::quick_select_cursor(SelectionMode mode) const
{
    int const a = static_cast<int>(std::round(view_.zoom() * selection_tools_.quick_select_size));
    // Small brushes get a fixed 21 pixel image, which leaves room for the badge or cross, and
    // large ones stop at 160. A brush of 100 screen pixels gives 105, and one of 200 gives 160.
    int const n = a < 16 ? 21 : a < 155 ? a + 5 : 160;
    QPixmap pixmap(n, n);
    pixmap.fill(Qt::transparent);
    int const c = n / 2;
    // The ring follows the brush up to 155 pixels, so beyond that it is smaller than the area
    // painted. At 100 the radius is 50; at 200 it is 77 and still fits the image.
    int const r = std::max(std::min(std::max(a, 3), 155) / 2, 2);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(25, 25, 25), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawEllipse(QRect(QPoint(c - r, c - r), QPoint(c + r - 1, c + r - 1)));
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The white ring sits one pixel inside the dark one, which keeps the outline readable on
        // light and dark pictures.
        painter.drawEllipse(QRect(QPoint(c - r + 1, c - r + 1), QPoint(c + r - 2, c + r - 2)));
        if (mode != SelectionMode::New) {
            paint_selection_mode_badge(painter, mode, QPointF(c, c));
        } else {
            painter.drawLine(c - 3, c, c + 3, c);
            painter.drawLine(c, c - 3, c, c + 3);
        }
    }
    // The hot spot is the centre used for the rings, so the click lands in the middle of the
    // brush.
    return QCursor(pixmap, c, c);
}

} // namespace velmor::ui
