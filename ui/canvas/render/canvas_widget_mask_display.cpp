/*
 * Builds and draws the coloured view of the mask or channel being edited, and the inks of spot
 * channels over the composite. One path picks a pixel source from the edit target, repaints a
 * document-sized image kept in mask_display_, and is run again from the draw step when that image
 * no longer matches what is being edited. The other keeps a separate image per spot channel in
 * spot_inks_ and repaints one when its channel's revision or the document size changes. Both draw
 * into the same rectangle as the document image.
 */
#include "ui/canvas/canvas_widget.h"

#include "core/model/layer_tree.h"

#include <QPainter>

#include <algorithm>

namespace velmor::ui {

namespace {

// The source and identity of what the mask view shows now; none when nothing
// applies.
struct MaskDisplayPlan {
    MaskDisplaySource source;
    // The ids and the revision say whose pixels the stored image holds. A value left at 0 means
    // that this kind of source does not use it.
    std::uint64_t layer_id = 0;
    std::uint64_t channel_id = 0;
    std::uint64_t revision = 0;
};

} // namespace

// Chooses the source first, then compares its identity with the stored image: a match repaints
// only the given region, a mismatch starts a new image and repaints everything. After editing the
// same source, pass the changed area in region, since nothing outside it is refreshed.
void CanvasWidget::refresh_mask_display_image(QRegion region)
{
    if (mask_display_mode_ == MaskDisplayMode::Off || document_ == nullptr) {
        return;
    }
    std::optional<MaskDisplayPlan> plan;
    Layer const* layer = active_layer();
    // The smart filter target is settled here alone: when no such mask is being edited, the plan
    // stays empty and the old image is dropped, instead of falling through to a channel or the
    // layer mask.
    if (edit_target_ == LayerEditTarget::SmartFilterMask) {
        if (editing_smart_filter_mask()) {
            MaskDisplayPlan p;
            p.source.pixels = &smart_filter_mask_.mask;
            p.source.rect = Rect::from_size(document_->width(), document_->height());
            p.revision = smart_filter_mask_.revision;
            plan = p;
        }
    } else if (DocumentChannel const* channel = active_document_channel_const()) {
        MaskDisplayPlan p;
        p.source.pixels = &channel->pixels();
        p.source.rect = Rect::from_size(document_->width(), document_->height());
        p.source.color = channel->display_info().color;
        p.source.opacity = channel->display_info().opacity;
        p.source.tint_low_values = channel->display_info().mode != 1;
        // A spot channel's opacity is its ink's solidity: even transparent
        // ink shows, as it would in print.
        p.source.spot_ink = channel->kind() == DocumentChannelKind::spot;
        p.channel_id = channel->id();
        p.revision = channel->content_revision();
        plan = p;
    } else if (is_component_target(edit_target_)) {
        MaskDisplayPlan p;
        p.source.kind = MaskDisplaySource::Kind::Component;
        // Counted from the red target, which gives 0, so the result depends on the order of the
        // enumerators.
        p.source.component = static_cast<int>(edit_target_) - static_cast<int>(LayerEditTarget::RedComponent);
        p.source.composite = &cache_.image();
        plan = p;
    } else if (layer != nullptr && layer->mask()) {
        MaskDisplayPlan p;
        p.source.kind = MaskDisplaySource::Kind::LayerMask;
        p.source.pixels = &layer->mask()->pixels;
        p.source.rect = layer->mask()->bounds;
        p.source.outside = layer->mask()->default_color;
        // Only the layer id identifies a layer mask; its revision stays 0. Painting on the mask
        // therefore doesn't invalidate the image, and the change arrives through region.
        p.layer_id = layer->id();
        plan = p;
    }
    QRect const whole(QPoint(0, 0), document_size());
    if (whole.isEmpty() || !plan) {
        mask_display_.drop();
        return;
    }
    bool const same = !mask_display_.image.isNull() && mask_display_.image.size() == whole.size()
        && mask_display_.layer_id == plan->layer_id && mask_display_.channel_id == plan->channel_id
        && mask_display_.revision == plan->revision;
    if (same) {
        // Clipped to the document: in one 800 pixels wide, a 20-pixel-wide area starting at x 790
        // shrinks to the 10 columns 790 to 799.
        region &= whole;
        if (region.isEmpty()) {
            return;
        }
    } else {
        mask_display_.image = QImage(whole.size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is cleared before painting.
        mask_display_.image.fill(Qt::transparent);
        mask_display_.layer_id = plan->layer_id;
        mask_display_.channel_id = plan->channel_id;
        mask_display_.revision = plan->revision;
        region = QRegion(whole);
    }
    bool const channel_only = mask_display_mode_ == MaskDisplayMode::ChannelOnly;
    if (plan->source.spot_ink && !channel_only) {
        if (mask_display_.ink.size() != whole.size()) {
            mask_display_.ink = QImage(whole.size(), QImage::Format_ARGB32_Premultiplied);
            // The new ink buffer has no content yet, so the whole document is repainted even if
            // the caller asked for a small area.
            region = QRegion(whole);
        }
        paint_spot_ink_display(mask_display_.image, mask_display_.ink, plan->source, region);
        return;
    }
    // Other views need no ink buffer. Releasing it also makes the next spot overlay allocate one
    // and repaint in full.
    mask_display_.ink = QImage();
    paint_mask_display(mask_display_.image, plan->source, region, channel_only);
}

// Spot inks print over the process colours, so the composite shows them as
// it would come off the press; a spot channel shown as an overlay already
// prints its own ink and is not printed twice.
void CanvasWidget::draw_spot_channel_inks(QPainter& painter, QRectF const& target, bool pixel_aligned, QRect aligned)
{
    if (document_ == nullptr || mask_display_mode_ == MaskDisplayMode::ChannelOnly) {
        spot_inks_.clear();
        return;
    }
    QRect const whole(QPoint(0, 0), document_size());
    // Stays null unless a channel is being edited as an overlay; below, the pointer is compared
    // with each channel's address to skip that one.
    DocumentChannel const* shown = edit_target_ == LayerEditTarget::DocumentChannel
            && mask_display_mode_ == MaskDisplayMode::Overlay
        ? active_document_channel_const()
        : nullptr;
    QRectF const at = pixel_aligned ? QRectF(aligned.x(), aligned.y(), aligned.width(), aligned.height()) : target;
    std::vector<MaskDisplayState> inks;
    for (DocumentChannel const& channel : document_->channels()) {
        if (channel.kind() != DocumentChannelKind::spot || whole.isEmpty()) {
            continue;
        }
        // An image is reused only if id, content revision and size all match, so an edited channel
        // or a resized document gets a fresh one.
        auto const cached = std::find_if(spot_inks_.begin(), spot_inks_.end(), [&](MaskDisplayState const& state) {
            return state.channel_id == channel.id() && state.revision == channel.content_revision()
                && state.image.size() == whole.size();
        });
        if (cached != spot_inks_.end()) {
            inks.push_back(std::move(*cached));
        } else {
            MaskDisplayState state;
            state.image = QImage(whole.size(), QImage::Format_ARGB32_Premultiplied);
            state.ink = QImage(whole.size(), QImage::Format_ARGB32_Premultiplied);
            state.channel_id = channel.id();
            state.revision = channel.content_revision();
            MaskDisplaySource source;
            source.pixels = &channel.pixels();
            source.rect = Rect::from_size(document_->width(), document_->height());
            source.color = channel.display_info().color;
            source.opacity = channel.display_info().opacity;
            source.spot_ink = true;
            paint_spot_ink_display(state.image, state.ink, source, QRegion(whole));
            inks.push_back(std::move(state));
        }
        // The skipped channel's image is still built and kept, ready for when the overlay is
        // turned off.
        if (&channel != shown) {
            draw_mask_display(painter, at, inks.back());
        }
    }
    // Replacing the list drops images of channels that were deleted or are no longer spot
    // channels, along with the entries moved from above.
    spot_inks_ = std::move(inks);
}

// Returns early when the edit target has nothing to show, and otherwise works out which identity
// the stored image must have.
void CanvasWidget::draw_mask_display_overlay(QPainter& painter, QRectF const& target, bool pixel_aligned, QRect aligned)
{
    if (mask_display_mode_ == MaskDisplayMode::Off || document_ == nullptr) {
        return;
    }
    Layer const* layer = active_layer();
    std::uint64_t expected_layer = 0;
    std::uint64_t expected_revision = 0;
    DocumentChannel const* channel = active_document_channel_const();
    switch (edit_target_) {
    case LayerEditTarget::LayerMask:
        // A disabled mask is hidden as an overlay but can still be viewed on its own.
        if (layer == nullptr || !layer->mask()
            || (mask_display_mode_ == MaskDisplayMode::Overlay && layer->mask()->disabled)) {
            return;
        }
        expected_layer = layer->id();
        break;
    case LayerEditTarget::DocumentChannel:
        if (channel == nullptr) {
            return;
        }
        expected_revision = channel->content_revision();
        break;
    case LayerEditTarget::SmartFilterMask:
        if (!editing_smart_filter_mask()) {
            return;
        }
        expected_revision = smart_filter_mask_.revision;
        break;
    case LayerEditTarget::LayerPixels:
        return;
    default:
        break; // the colour components always show
    }
    // An expected layer of 0 means that no layer is required, so the layer id is then not
    // compared.
    bool const valid = !mask_display_.image.isNull() && mask_display_.image.size() == document_size()
        && (expected_layer == 0 || mask_display_.layer_id == expected_layer)
        && (channel == nullptr || mask_display_.channel_id == channel->id()) && mask_display_.revision == expected_revision;
    // Catches changes that no earlier refresh covered, at the cost of repainting the whole
    // document during this paint.
    if (!valid) {
        refresh_mask_display_image(QRegion(QRect(QPoint(0, 0), document_size())));
    }
    draw_mask_display(painter,
        pixel_aligned ? QRectF(aligned.x(), aligned.y(), aligned.width(), aligned.height()) : target, mask_display_);
}

} // namespace velmor::ui
