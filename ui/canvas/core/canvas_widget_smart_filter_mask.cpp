/*
 * Edits a grayscale mask that belongs to one smart filter and hands the result back through a
 * commit callback. A mask is lent for an owner layer, edits change it in place, and
 * active_edit_target_changed_impl gathers the touched region until the edit ends. A set
 * pending_label marks an open edit: finishing offers the mask to the host and rolls back to
 * before_edit if refused, while cancelling rolls back at once. Changes to the mask raise its
 * revision, against which the displayed image is stamped.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_tree.h"
#include "ui/canvas/core/canvas_pixel_helpers.h"

namespace velmor::ui {

// Every check comes before the first state change, so a rejected mask leaves the current target
// and any open edit as they were.
bool CanvasWidget::set_smart_filter_mask_edit_target(std::uint64_t owner, PixelBuffer mask, MaskDisplayMode mode)
{
    if (owner == 0 || document_ == nullptr || quick_mask_enabled()
        || find_layer_in_tree(document_->layers(), owner) == nullptr || mask.format() != PixelFormat::gray8()
        || mask.width() != document_->width() || mask.height() != document_->height()) {
        return false;
    }
    // An edit still open on the previous mask is rolled back while its snapshot and mask are still
    // paired; later it would be mixed with the new owner.
    cancel_smart_filter_mask_edit();
    smart_filter_mask_.owner_id = owner;
    smart_filter_mask_.mask = std::move(mask);
    ++smart_filter_mask_.revision;
    smart_filter_mask_.before_edit.reset();
    smart_filter_mask_.pending_label.reset();
    smart_filter_mask_.dirty = QRegion();
    edit_target_ = LayerEditTarget::SmartFilterMask;
    edit_channel_id_ = 0;
    mask_display_mode_ = mode;
    mask_display_.drop();
    clear_brush_stroke_tracking();
    update_tool_cursor();
    update();
    return true;
}

// Keeps the display mode, even Off, if a smart filter mask is already the target; from any other
// target the mask comes up as Overlay.
bool CanvasWidget::resync_smart_filter_mask_edit_target(std::uint64_t owner, PixelBuffer mask)
{
    MaskDisplayMode const mode
        = edit_target_ == LayerEditTarget::SmartFilterMask ? mask_display_mode_ : MaskDisplayMode::Overlay;
    return set_smart_filter_mask_edit_target(owner, std::move(mask), mode);
}

void CanvasWidget::finish_smart_filter_mask_edit()
{
    if (!smart_filter_mask_.pending_label) {
        return;
    }
    // The edit is closed in the members before the callback runs, so a callback that lends a new
    // mask or cancels finds no open edit to roll back. Moving from the optional leaves it engaged,
    // hence the explicit reset below.
    std::optional<PixelBuffer> before = std::move(smart_filter_mask_.before_edit);
    QString const label = *smart_filter_mask_.pending_label;
    QRegion const dirty = smart_filter_mask_.dirty;
    PixelBuffer const current = smart_filter_mask_.mask;
    std::uint64_t const owner = smart_filter_mask_.owner_id;
    smart_filter_mask_.before_edit.reset();
    smart_filter_mask_.pending_label.reset();
    smart_filter_mask_.dirty = QRegion();

    bool const owner_exists = document_ != nullptr && find_layer_in_tree(document_->layers(), owner) != nullptr;
    // Nothing was touched, so there is nothing to store or restore. With the owner gone the code
    // goes on to the rollback instead.
    if (owner_exists && dirty.isEmpty()) {
        return;
    }
    if (owner_exists && smart_filter_mask_committed_callback_
        && smart_filter_mask_committed_callback_(owner, label, current, dirty)) {
        return;
    }
    // The host did not store the mask: show what it still has.
    if (before && edit_target_ == LayerEditTarget::SmartFilterMask && smart_filter_mask_.owner_id == owner) {
        smart_filter_mask_.mask = std::move(*before);
        ++smart_filter_mask_.revision;
        mask_display_.drop();
        update();
    }
}

void CanvasWidget::cancel_smart_filter_mask_edit()
{
    if (!smart_filter_mask_.pending_label) {
        return;
    }
    // Without a snapshot the mask keeps its present pixels, but the edit is closed all the same.
    if (smart_filter_mask_.before_edit) {
        smart_filter_mask_.mask = std::move(*smart_filter_mask_.before_edit);
    }
    smart_filter_mask_.before_edit.reset();
    smart_filter_mask_.pending_label.reset();
    smart_filter_mask_.dirty = QRegion();
    ++smart_filter_mask_.revision;
    mask_display_.drop();
    update();
}

// Drops the lent mask and any stroke running on it. The display mode ends up Off whatever the
// target, so a caller that wants another mode must set it afterwards.
void CanvasWidget::clear_smart_filter_mask_edit_target()
{
    if (edit_target_ != LayerEditTarget::SmartFilterMask && smart_filter_mask_.owner_id == 0
        && smart_filter_mask_.mask.empty()) {
        return;
    }
    cancel_smart_filter_mask_edit();
    if (pointer_.stroke_in_progress) {
        reset_brush_smoothing();
        reset_axis_constrained_stroke();
    }
    pointer_.stroke_in_progress = false;
    pointer_.every_sample.reset();
    pointer_.shape_drag_active = false;
    clear_brush_stroke_tracking();
    smart_filter_mask_.mask = PixelBuffer(0, 0, PixelFormat::gray8());
    smart_filter_mask_.owner_id = 0;
    smart_filter_mask_.before_edit.reset();
    smart_filter_mask_.pending_label.reset();
    smart_filter_mask_.dirty = QRegion();
    ++smart_filter_mask_.revision;
    if (edit_target_ == LayerEditTarget::SmartFilterMask) {
        edit_target_ = LayerEditTarget::LayerPixels;
    }
    mask_display_mode_ = MaskDisplayMode::Off;
    mask_display_.drop();
    update_tool_cursor();
    update();
}

QRect CanvasWidget::fill_smart_filter_mask(QColor color, QString const& label)
{
    if (!editing_smart_filter_mask() || !begin_edit(label)) {
        return {};
    }
    std::uint8_t const value = mask_value_from_color(color);
    PixelBuffer& mask = smart_filter_mask_.mask;
    QRect const whole(0, 0, mask.width(), mask.height());
    // No selection means the whole mask. Otherwise the clip to the mask keeps the row writes below
    // inside the buffer.
    QRegion const area = selection_region_.isEmpty() ? QRegion(whole) : (selection_region_ & whole);
    for (QRect const& rect : area) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            std::uint8_t* row = mask.row(y).data();
            // QRect::right() is the last column inside, so a rect with left 2 and width 3 has
            // right 4 and the fill ends before 5.
            std::fill(row + rect.left(), row + rect.right() + 1, value);
        }
    }
    // The reported area is the bounding box, which also covers gaps between separate selection
    // pieces. A selection wholly outside the mask gives an empty one, and the edit then closes
    // without a commit.
    QRect const filled = area.boundingRect();
    active_edit_target_changed_impl(QRegion(filled), DocumentChangeReason::Edit);
    return filled;
}

// Works on the whole mask and does not consult the selection; a value of 200 becomes 55.
QRect CanvasWidget::invert_smart_filter_mask(QString const& label)
{
    if (!editing_smart_filter_mask() || !begin_edit(label)) {
        return {};
    }
    for (std::uint8_t& byte : smart_filter_mask_.mask.data()) {
        byte = static_cast<std::uint8_t>(255 - byte);
    }
    QRect const whole(0, 0, smart_filter_mask_.mask.width(), smart_filter_mask_.mask.height());
    active_edit_target_changed_impl(QRegion(whole), DocumentChangeReason::Edit);
    return whole;
}

void CanvasWidget::active_edit_target_changed_impl(QRegion const& region, DocumentChangeReason reason)
{
    // Quick mask has first claim on a change; if it takes it, the target below is not touched.
    if (quick_mask_target_changed(region, reason)) {
        return;
    }
    if (edit_target_ == LayerEditTarget::SmartFilterMask) {
        // The owner may have been removed or the document resized since the mask was lent. Such a
        // mask is dropped, not committed.
        if (!editing_smart_filter_mask()) {
            clear_smart_filter_mask_edit_target();
            return;
        }
        smart_filter_mask_.dirty += region;
        ++smart_filter_mask_.revision;
        // The view follows the change region by region instead of rebuilding.
        if (!mask_display_.image.isNull()) {
            // Stamping the new revision marks the image as current, which holds only because the
            // changed region is refreshed right after.
            mask_display_.revision = smart_filter_mask_.revision;
            refresh_mask_display_image(region);
        }
        repaint_region(region);
        // A stroke reports many partial changes that stay in one edit; any other reason closes it
        // and commits the gathered region.
        if (reason != DocumentChangeReason::StrokeInProgress) {
            finish_smart_filter_mask_edit();
        }
        notify_document_changed(reason);
        return;
    }
    if (editing_grayscale_target() && !mask_display_.image.isNull()) {
        if (DocumentChannel const* channel = active_document_channel_const()) {
            // Patched region by region below rather than rebuilt.
            mask_display_.revision = channel->content_revision();
        }
    }
    document_changed_impl(region, false, reason);
}

} // namespace velmor::ui
