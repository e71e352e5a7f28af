#pragma once

#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"
#include "ui/canvas/core/edit_target.h"
#include "ui/panels/channels/channel_panel.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::ui {

// The document's composite (Composite) or one of its components (Red, Green,
// Blue) as a document-sized gray8 selection: every pixel composited over
// white first, so transparent areas select fully; the composite as
// (30 R + 59 G + 11 B) / 100. Integer arithmetic only. Throws
// std::invalid_argument for any other kind.
PixelBuffer component_selection_buffer(Document const& document, ChannelPanel::RowKind kind);

// Every byte v becomes 255 - v; takes a fresh content revision.
void invert_channel_pixels(DocumentChannel& channel);

enum class ChannelOrderCheck {
    rejected,  // wrong length, repeated or unknown ids, or a spot channel moved
    unchanged, // the document's order already
    changed,
};
ChannelOrderCheck check_channel_order(Document const& document, std::vector<std::uint64_t> const& order);
// Moves the channels into `order`, which check_channel_order accepted.
void apply_channel_order(Document& document, std::vector<std::uint64_t> const& order);

// The English name of a fixed row ("Composite", "Red", ...), translated.
QString fixed_channel_row_name(ChannelPanel::RowKind kind);

// The status text of a row made the target; `channel_name` for saved rows.
QString channel_target_status_text(ChannelPanel::RowKind kind, QString const& channel_name, bool overlay);

// What the status bar's edit-target chip says; absent when it hides.
struct EditTargetChipText {
    QString text;
    QString tool_tip;
};
struct EditTargetChipState {
    bool has_document = false;
    bool quick_mask_on = false;
    LayerEditTarget target = LayerEditTarget::LayerPixels;
    bool editing_smart_filter_mask = false;
    DocumentChannel const* active_channel = nullptr; // the target channel when it exists
};
std::optional<EditTargetChipText> edit_target_chip_text(EditTargetChipState const& state);

} // namespace velmor::ui
