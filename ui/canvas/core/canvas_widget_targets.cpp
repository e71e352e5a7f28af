/*
 * Decides which buffer canvas edits go to and how that buffer is displayed. The setters change the
 * target, channel id and display mode together, drop the cached mask image and reset stroke
 * tracking, so no stroke carries over from one buffer to another. The query methods look layers
 * and channels up by id on each call and check them against the present document. Painting code
 * gets its buffer from active_grayscale_edit_target, where an active quick mask outranks the
 * chosen target.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_tree.h"
#include "ui/canvas/core/measurement_units.h"

#include <algorithm>
#include <cstring>

namespace velmor::ui {

// These targets are previews: active_grayscale_edit_target has no branch that returns a buffer for
// them.
bool is_component_target(LayerEditTarget target)
{
    return target == LayerEditTarget::RedComponent || target == LayerEditTarget::GreenComponent
        || target == LayerEditTarget::BlueComponent;
}

// Null without a document, without an active layer, or when the id is not in the tree, so callers
// have to check.
Layer* CanvasWidget::active_layer()
{
    if (document_ == nullptr || !document_->active_layer_id()) {
        return nullptr;
    }
    return find_layer_in_tree(document_->layers(), *document_->active_layer_id());
}

Layer const* CanvasWidget::active_layer() const
{
    if (document_ == nullptr || !document_->active_layer_id()) {
        return nullptr;
    }
    return find_layer_in_tree(document_->layers(), *document_->active_layer_id());
}

// Leaving a smart filter mask here discards an open edit without offering it to the host.
// finish_smart_filter_mask_edit must have run before if the edit is to be kept, since it does
// nothing once pending_label is cleared.
void CanvasWidget::set_layer_edit_target(LayerEditTarget target)
{
    // Selecting the present target again keeps the stroke tracking and the display mode.
    if (target == edit_target_) {
        return;
    }
    if (edit_target_ == LayerEditTarget::SmartFilterMask) {
        smart_filter_mask_.mask = PixelBuffer(0, 0, PixelFormat::gray8());
        smart_filter_mask_.owner_id = 0;
        ++smart_filter_mask_.revision;
        smart_filter_mask_.before_edit.reset();
        smart_filter_mask_.pending_label.reset();
        smart_filter_mask_.dirty = QRegion();
        mask_display_mode_ = MaskDisplayMode::Off;
        mask_display_.drop();
    }
    edit_target_ = target;
    // The channel id has meaning for the DocumentChannel target only, and 0 stands for none.
    if (target != LayerEditTarget::DocumentChannel) {
        edit_channel_id_ = 0;
    }
    // Must follow the smart filter cleanup above, which turns the display off; in the other order
    // a component preview entered from there would not show.
    if (is_component_target(target)) {
        mask_display_mode_ = MaskDisplayMode::ChannelOnly;
        mask_display_.drop();
    }
    // A stroke's coverage and snapshot belong to the buffer it began on.
    clear_brush_stroke_tracking();
    update_tool_cursor();
    update();
}

void CanvasWidget::leave_to_layer_pixels()
{
    set_layer_edit_target(LayerEditTarget::LayerPixels);
    // set_layer_edit_target returns early if layer pixels are already the target, and leaves the
    // mode alone when coming from a channel or component, so the display is switched off
    // separately.
    if (mask_display_mode_ != MaskDisplayMode::Off) {
        mask_display_mode_ = MaskDisplayMode::Off;
        mask_display_.drop();
        update();
    }
}

void CanvasWidget::set_document_channel_edit_target(std::uint64_t channel_id, MaskDisplayMode mode)
{
    if (document_ != nullptr && document_->find_channel(channel_id) != nullptr) {
        // Has to come first, because it can reset both the target and the display mode assigned
        // below.
        clear_smart_filter_mask_edit_target();
        // Assigned directly, since set_layer_edit_target would return early on a switch from one
        // channel to another.
        edit_target_ = LayerEditTarget::DocumentChannel;
        edit_channel_id_ = channel_id;
        // A channel target is always made visible: a request for Off is turned into ChannelOnly.
        mask_display_mode_ = mode == MaskDisplayMode::Off ? MaskDisplayMode::ChannelOnly : mode;
        mask_display_.drop();
        clear_brush_stroke_tracking();
        update_tool_cursor();
        update();
        return;
    }
    leave_to_layer_pixels();
}

void CanvasWidget::set_component_channel_preview(LayerEditTarget target)
{
    if (is_component_target(target)) {
        set_layer_edit_target(target);
        return;
    }
    leave_to_layer_pixels();
}

// Dropping the image on each change of mode also means that turning the display on starts from a
// fresh one.
void CanvasWidget::set_mask_display_mode(MaskDisplayMode mode)
{
    if (mode == mask_display_mode_) {
        return;
    }
    mask_display_mode_ = mode;
    mask_display_.drop();
    update();
}

void CanvasWidget::invalidate_mask_display()
{
    if (mask_display_mode_ != MaskDisplayMode::Off) {
        mask_display_.drop();
        update();
    }
}

std::optional<std::uint64_t> CanvasWidget::active_document_channel_id() const
{
    if (edit_target_ == LayerEditTarget::DocumentChannel && edit_channel_id_ != 0) {
        return edit_channel_id_;
    }
    return std::nullopt;
}

// Looked up by id each time, so a channel that has been deleted gives null and not a stale
// pointer.
DocumentChannel const* CanvasWidget::active_document_channel_const() const
{
    std::optional<std::uint64_t> const id = active_document_channel_id();
    return id && document_ != nullptr ? document_->find_channel(*id) : nullptr;
}

// Only channels of the alpha kind accept edits; others can be the target for viewing.
bool CanvasWidget::document_channel_is_editable() const
{
    DocumentChannel const* channel = active_document_channel_const();
    return channel != nullptr && channel->kind() == DocumentChannelKind::alpha;
}

bool CanvasWidget::editing_layer_mask() const
{
    Layer const* layer = active_layer();
    return edit_target_ == LayerEditTarget::LayerMask && layer != nullptr && layer->mask().has_value();
}

// Checked anew on each call, because the document can lose the owner layer or change size after
// the mask was lent.
bool CanvasWidget::editing_smart_filter_mask() const
{
    if (edit_target_ != LayerEditTarget::SmartFilterMask || document_ == nullptr || smart_filter_mask_.owner_id == 0) {
        return false;
    }
    PixelBuffer const& mask = smart_filter_mask_.mask;
    return find_layer_in_tree(document_->layers(), smart_filter_mask_.owner_id) != nullptr
        && mask.format() == PixelFormat::gray8() && mask.width() == document_->width()
        && mask.height() == document_->height() && !mask.empty();
}

bool CanvasWidget::editing_grayscale_target() const
{
    return quick_mask_enabled() || editing_smart_filter_mask() || editing_layer_mask() || document_channel_is_editable();
}

namespace {

// A mask grown to `bounds`: the default colour everywhere, the old pixels
// kept where they were. Only the request is clipped to the document, so old
// mask pixels beyond its edge survive the growth.
void grow_layer_mask(LayerMask& mask, Rect bounds)
{
    PixelBuffer grown(bounds.width, bounds.height, PixelFormat::gray8());
    grown.clear(mask.default_color);
    PixelBuffer const& old = mask.pixels;
    // Old pixels in another format are not carried over; the grown mask then holds just the
    // default colour.
    if (!old.empty() && old.format() == PixelFormat::gray8()) {
        Rect const overlap = intersect_rect(mask.bounds, bounds);
        for (int y = overlap.y; y < overlap.y + overlap.height; ++y) {
            // Turns document coordinates into buffer ones. With old bounds at x 10, width 20, and
            // new bounds at x 0, width 40, the overlap starts at 10, is read from old column 0 and
            // written to column 10.
            int const old_x = overlap.x - mask.bounds.x;
            int const old_y = y - mask.bounds.y;
            // The bounds and the size of the pixel buffer can disagree. Rows that would read
            // outside the buffer are skipped and keep the default colour.
            if (old_y < 0 || old_y >= old.height() || old_x < 0 || overlap.width <= 0
                || old_x + overlap.width > old.width()) {
                continue;
            }
            std::memcpy(grown.row(y - bounds.y).data() + (overlap.x - bounds.x), old.row(old_y).data() + old_x,
                static_cast<std::size_t>(overlap.width));
        }
    }
    // Bounds and pixels have to change together, as one gives the position of the other.
    mask.bounds = bounds;
    mask.pixels = std::move(grown);
}

} // namespace

// Returns the buffer to write and its place on the document, or nothing if the target can't be
// edited. For a layer mask the call can replace the pixels to make room for the request, so row
// pointers taken earlier must not be used afterwards.
std::optional<GrayscaleEditTarget> CanvasWidget::active_grayscale_edit_target(QRect requested)
{
    if (document_ == nullptr) {
        return std::nullopt;
    }
    Rect const whole = Rect::from_size(document_->width(), document_->height());
    // A quick mask of the wrong size or format ends the search, so the edit can't land in the
    // target beneath it.
    if (quick_mask_.active) {
        PixelBuffer const& pixels = quick_mask_.pixels;
        if (pixels.format() != PixelFormat::gray8() || pixels.width() != whole.width
            || pixels.height() != whole.height) {
            return std::nullopt;
        }
        return GrayscaleEditTarget{&quick_mask_.pixels, whole};
    }
    if (edit_target_ == LayerEditTarget::LayerMask) {
        Layer* layer = active_layer();
        if (layer == nullptr || !layer->mask()) {
            return std::nullopt;
        }
        LayerMask& mask = *layer->mask();
        // An invalid rect, such as a default QRect, asks for the mask as it is, without growth.
        if (requested.isValid()) {
            Rect const wanted = intersect_rect(to_core_rect(requested.normalized()), whole);
            if (wanted.empty()) {
                return std::nullopt;
            }
            // The request fits if clipping it to the mask changes nothing. With a mask of 50 by 50
            // at the origin, a request of 20 by 20 at (40, 40) clips to 10 by 10, so the mask
            // grows to 60 by 60.
            bool const inside = !mask.pixels.empty() && intersect_rect(mask.bounds, wanted) == wanted;
            if (!inside) {
                // An empty mask has no position worth keeping, so it takes the requested area
                // alone.
                Rect const grown = mask.pixels.empty() || mask.bounds.empty() ? wanted : unite_rect(mask.bounds, wanted);
                if (grown.empty()) {
                    return std::nullopt;
                }
                grow_layer_mask(mask, grown);
            }
        }
        return GrayscaleEditTarget{&mask.pixels, mask.bounds};
    }
    if (edit_target_ == LayerEditTarget::DocumentChannel) {
        std::optional<std::uint64_t> const id = active_document_channel_id();
        DocumentChannel* channel = id ? document_->find_channel(*id) : nullptr;
        if (channel == nullptr || channel->kind() != DocumentChannelKind::alpha
            || channel->pixels().format() != PixelFormat::gray8() || channel->pixels().width() != whole.width
            || channel->pixels().height() != whole.height) {
            return std::nullopt;
        }
        return GrayscaleEditTarget{&channel->pixels(), whole};
    }
    if (edit_target_ == LayerEditTarget::SmartFilterMask && editing_smart_filter_mask()) {
        return GrayscaleEditTarget{&smart_filter_mask_.mask, whole};
    }
    return std::nullopt;
}

bool CanvasWidget::document_contains(QPoint point) const
{
    return document_ != nullptr && point.x() >= 0 && point.y() >= 0 && point.x() < document_->width()
        && point.y() < document_->height();
}

// While quick mask is on, the selection does not limit edits.
bool CanvasWidget::selection_allows(QPoint point) const
{
    return quick_mask_enabled() || selection_contains(point);
}

bool CanvasWidget::selection_clips_grayscale_edits() const
{
    return !quick_mask_enabled() && !selection_region_.isEmpty();
}

// Gives the bounding box, which for a selection in several pieces includes pixels that are not
// selected.
std::optional<QRect> CanvasWidget::selected_document_rect() const
{
    if (selection_region_.isEmpty()) {
        return std::nullopt;
    }
    return selection_region_.boundingRect();
}

} // namespace velmor::ui
