/*
 * Lets the selection be edited as a grayscale image and draws that image as an overlay. Switching
 * on turns the selection into pixels and swaps the colours for black and white; switching off
 * applies the pixels back and restores the colours. In between, quick_mask_begin_edit stores the
 * selection as it was, quick_mask_target_changed gathers the touched area, and
 * finish_quick_mask_edit records a single history entry. The overlay keeps a cached image, which
 * the revision number and a dirty region keep up to date. The fill works on whichever grayscale
 * target is active, not just the quick mask.
 */
#include "ui/canvas/canvas_widget.h"

#include "ui/canvas/core/canvas_pixel_helpers.h"
#include "ui/canvas/render/mask_display.h"

#include <QPainter>

namespace velmor::ui {

// For changes whose area is not known: the cached overlay is dropped whole, whereas
// quick_mask_target_changed marks just a region.
void CanvasWidget::quick_mask_changed()
{
    ++quick_mask_.revision;
    invalidate_quick_mask_display();
    if (quick_mask_changed_callback_) {
        quick_mask_changed_callback_();
    }
}

// A null image makes the next draw rebuild the overlay completely, so the dirty region has no
// further use.
void CanvasWidget::invalidate_quick_mask_display()
{
    quick_mask_.display = QImage();
    quick_mask_.display_revision = 0;
    quick_mask_.display_dirty = QRegion();
}

void CanvasWidget::set_quick_mask_active(bool on)
{
    // Leaving early when the state is unchanged also protects the saved colours: entering twice
    // would store black and white as the colours to restore.
    if (document_ == nullptr || on == quick_mask_.active) {
        return;
    }
    if (on) {
        if (edit_target_ == LayerEditTarget::SmartFilterMask) {
            clear_smart_filter_mask_edit_target();
        }
        quick_mask_.pixels = selection_as_grayscale();
        quick_mask_.saved_primary = primary_color_;
        quick_mask_.saved_secondary = secondary_color_;
        // Black paints out of the selection, white back into it.
        primary_color_ = QColor(0, 0, 0);
        secondary_color_ = QColor(255, 255, 255);
        quick_mask_.active = true;
        ++quick_mask_.revision;
        quick_mask_.pending = false;
        quick_mask_.pending_before = SelectionSnapshot{};
        quick_mask_.pending_label.clear();
        quick_mask_.dirty = QRegion();
        if (edit_target_ != LayerEditTarget::LayerPixels) {
            leave_to_layer_pixels();
        }
    } else {
        // An edit still open is recorded first, while the mode is active and its pixels are in
        // place; the reset below would otherwise discard its snapshot and label.
        finish_quick_mask_edit();
        PixelBuffer const pixels = quick_mask_.pixels;
        quick_mask_.active = false;
        apply_grayscale_to_selection(pixels);
        quick_mask_.pixels = PixelBuffer();
        primary_color_ = quick_mask_.saved_primary;
        secondary_color_ = quick_mask_.saved_secondary;
        quick_mask_.pending = false;
        quick_mask_.pending_before = SelectionSnapshot{};
        quick_mask_.pending_label.clear();
        quick_mask_.dirty = QRegion();
    }
    invalidate_quick_mask_display();
    invalidate_selection_outline();
    refresh_info_display();
    update_tool_cursor();
    update();
    if (quick_mask_changed_callback_) {
        quick_mask_changed_callback_();
    }
}

// The host takes no undo snapshot for the quick mask: its history is the
// selection's, recorded when the edit finishes.
bool CanvasWidget::quick_mask_begin_edit(QString const& label)
{
    if (!quick_mask_.active) {
        return false;
    }
    // Calling this again during an open edit keeps the first snapshot and label, so everything up
    // to the finish undoes as one step.
    if (!quick_mask_.pending) {
        quick_mask_.pending_before = capture_selection_snapshot();
        quick_mask_.pending = true;
        quick_mask_.pending_label = label;
        quick_mask_.dirty = QRegion();
    }
    return true;
}

// Returns false when the quick mask is not the thing being edited, and true once it has dealt with
// the change, including the notification.
bool CanvasWidget::quick_mask_target_changed(QRegion const& region, DocumentChangeReason reason)
{
    if (!quick_mask_.active || document_ == nullptr) {
        return false;
    }
    QRegion const clipped = region.intersected(QRect(0, 0, document_->width(), document_->height()));
    // The two regions end at different times: dirty is emptied when the edit finishes,
    // display_dirty when the overlay is next drawn.
    quick_mask_.dirty += clipped;
    quick_mask_.display_dirty += clipped;
    ++quick_mask_.revision;
    update();
    // A stroke in progress leaves the edit open, so its many small changes share the one snapshot
    // taken at the start.
    if (reason != DocumentChangeReason::StrokeInProgress) {
        finish_quick_mask_edit();
    }
    notify_document_changed(reason);
    return true;
}

void CanvasWidget::finish_quick_mask_edit()
{
    if (!quick_mask_.pending) {
        return;
    }
    // The pending state is moved out and cleared before history is recorded and the callback runs,
    // so a call coming back here from either finds nothing pending and returns.
    SelectionSnapshot const before = std::move(quick_mask_.pending_before);
    QString const label = quick_mask_.pending_label;
    quick_mask_.pending = false;
    quick_mask_.pending_before = SelectionSnapshot{};
    quick_mask_.pending_label.clear();
    quick_mask_.dirty = QRegion();
    record_selection_history(label, before, false);
    if (quick_mask_changed_callback_) {
        quick_mask_changed_callback_();
    }
}

QRect CanvasWidget::fill_quick_mask(QColor color, QString const& label)
{
    if (!quick_mask_.active || document_ == nullptr || !begin_edit(label)) {
        return {};
    }
    QRect const changed = fill_active_layer_mask(color);
    active_edit_target_changed_impl(QRegion(changed), DocumentChangeReason::Edit);
    return changed;
}

// Returns the bounding rectangle of the bytes whose value really changed, so filling again with
// the same colour gives an empty rectangle. The fill is limited to the selection when
// selection_clips_grayscale_edits says so, and to the document otherwise.
QRect CanvasWidget::fill_active_layer_mask(QColor color)
{
    if (document_ == nullptr) {
        return {};
    }
    bool const clip = selection_clips_grayscale_edits();
    QRect const bounds(0, 0, document_->width(), document_->height());
    QRect const rect = (clip ? selection_region_.boundingRect() : bounds).intersected(bounds);
    if (rect.isEmpty()) {
        return {};
    }
    std::optional<GrayscaleEditTarget> target = active_grayscale_edit_target(rect);
    if (!target || target->pixels == nullptr) {
        return {};
    }
    PixelBuffer& pixels = *target->pixels;
    QRect const target_rect(target->bounds.x, target->bounds.y, target->bounds.width, target->bounds.height);
    std::uint8_t const value = mask_value_from_color(color);
    // The target may cover just part of the document, so the fill is cut to the overlap and
    // coordinates are shifted by its corner. For a target at (10, 20), document pixel (12, 25) is
    // row 5, column 2.
    QRect const area = rect.intersected(target_rect);
    QRect changed;
    auto write = [&](int x, int y, std::uint8_t v) {
        std::uint8_t& byte = pixels.row(y - target_rect.top())[static_cast<std::size_t>(x - target_rect.left())];
        if (byte != v) {
            byte = v;
            changed = changed.united(QRect(x, y, 1, 1));
        }
    };
    // A selection with a mask has partial coverage and is blended; one without is a plain region
    // and is written at full strength.
    bool const soft = clip && !selection_tools_.mask.isNull();
    for (int y = area.top(); y <= area.bottom() && !area.isEmpty(); ++y) {
        if (!clip) {
            for (int x = area.left(); x <= area.right(); ++x) {
                write(x, y, value);
            }
        } else if (soft) {
            for (int x = area.left(); x <= area.right(); ++x) {
                int const a = selection_alpha_at(QPoint(x, y));
                if (a > 0) {
                    std::uint8_t const old = pixels.row(y - target_rect.top())[static_cast<std::size_t>(x - target_rect.left())];
                    // The selection's alpha is the blend weight, so an alpha of 51 moves the old
                    // value towards the new one with weight 0.2.
                    write(x, y, blend_mask_value(old, value, static_cast<float>(a) / 255.0f));
                }
            }
        } else {
            // Intersecting the region with a single row yields its runs there, so holes and gaps
            // in the selection stay untouched.
            for (QRect const& run : selection_region_.intersected(QRect(area.left(), y, area.width(), 1))) {
                for (int x = run.left(); x <= run.right(); ++x) {
                    write(x, y, value);
                }
            }
        }
        tick_processing_operation();
    }
    return changed;
}

QRect CanvasWidget::clear_active_layer_mask()
{
    return fill_active_layer_mask(QColor(0, 0, 0));
}

// Although const, this refreshes the cached image and its bookkeeping; the cost of a frame
// therefore depends on what changed since the last one.
void CanvasWidget::draw_quick_mask_overlay(QPainter& painter, QRectF const& target) const
{
    if (!quick_mask_.active || document_ == nullptr || quick_mask_.pixels.empty()) {
        return;
    }
    QRect const whole(0, 0, document_->width(), document_->height());
    MaskDisplaySource source;
    source.pixels = &quick_mask_.pixels;
    source.rect = Rect::from_size(whole.width(), whole.height());
    // A missing image or one of another size than the document is rebuilt from scratch, since a
    // dirty region says nothing about the rest of it.
    if (quick_mask_.display.isNull() || quick_mask_.display.size() != whole.size()) {
        quick_mask_.display = QImage(whole.size(), QImage::Format_ARGB32_Premultiplied);
        quick_mask_.display.fill(Qt::transparent);
        paint_mask_display(quick_mask_.display, source, QRegion(whole), false);
    } else if (quick_mask_.display_revision != quick_mask_.revision && !quick_mask_.display_dirty.isEmpty()) {
        // Strokes repaint only what they touched since the last frame.
        paint_mask_display(quick_mask_.display, source, quick_mask_.display_dirty.intersected(whole), false);
    }
    // Whichever branch ran, the cache now matches the pixels. The dirty region must be emptied
    // here, or later frames would repaint the same area again and again.
    quick_mask_.display_revision = quick_mask_.revision;
    quick_mask_.display_dirty = QRegion();
    painter.drawImage(target, quick_mask_.display);
}

} // namespace velmor::ui
