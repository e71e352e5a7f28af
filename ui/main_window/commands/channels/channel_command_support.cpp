/*
 * Computes selection masks, inverted pixels and channel orders on the document's data, and picks
 * the texts that describe a channel target. Nothing here keeps state between calls; each function
 * works from its arguments alone. The two order functions form a pair: check_channel_order
 * validates a list and apply_channel_order then carries it out without checking again. The text
 * functions map a row kind or a chip state to translated strings, and an absent result means there
 * is nothing to show.
 */
#include "ui/main_window/commands/channels/channel_command_support.h"

#include "render/flatten/compositor.h"
#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace velmor::ui {

PixelBuffer component_selection_buffer(Document const& document, ChannelPanel::RowKind kind)
{
    // The switch in the loop treats every kind without its own case as the composite, so other
    // kinds have to be stopped here.
    if (kind != ChannelPanel::Composite && kind != ChannelPanel::Red && kind != ChannelPanel::Green
        && kind != ChannelPanel::Blue) {
        throw std::invalid_argument("Only the composite and its red, green and blue components load this way.");
    }
    // Flattening delivers colour and coverage separately. Coverage is read as one byte per pixel
    // with rows packed at the document's width, while colour has three bytes per pixel.
    std::vector<unsigned char> coverage;
    PixelBuffer const flat = Compositor().flatten_rgb8(document, &coverage);
    PixelBuffer selection(document.width(), document.height(), PixelFormat::gray8());
    std::size_t const width = static_cast<std::size_t>(document.width());
    for (int y = 0; y < document.height(); ++y) {
        std::uint8_t const* colour = flat.row(y).data();
        unsigned char const* alpha = coverage.data() + static_cast<std::size_t>(y) * width;
        std::uint8_t* out = selection.row(y).data();
        for (std::size_t x = 0; x < width; ++x) {
            unsigned const a = alpha[x];
            // Blends the colour over white by its alpha. A colour of 100 at alpha 128 gives (127 *
            // 255 + 100 * 128) / 255 = 45185 / 255, cut to 177. At alpha 0 the result is 255
            // whatever the colour, and no sum exceeds 255 * 255, so the quotient fits a byte.
            unsigned const white = (255U - a) * 255U;
            unsigned const r = (white + colour[3 * x] * a) / 255U;
            unsigned const g = (white + colour[3 * x + 1] * a) / 255U;
            unsigned const b = (white + colour[3 * x + 2] * a) / 255U;
            switch (kind) {
            case ChannelPanel::Red:
                out[x] = static_cast<std::uint8_t>(r);
                break;
            case ChannelPanel::Green:
                out[x] = static_cast<std::uint8_t>(g);
                break;
            case ChannelPanel::Blue:
                out[x] = static_cast<std::uint8_t>(b);
                break;
            default:
                // The weights add up to 100, so white stays 255 and the cast loses nothing. For
                // 200, 100 and 50 the sum is 12450, which gives 124.
                out[x] = static_cast<std::uint8_t>((30U * r + 59U * g + 11U * b) / 100U);
                break;
            }
        }
    }
    return selection;
}

void invert_channel_pixels(DocumentChannel& channel)
{
    // Running this twice restores the original bytes, since 255 - (255 - v) is v.
    for (std::uint8_t& value : channel.pixels().data()) {
        value = static_cast<std::uint8_t>(255 - value);
    }
}

ChannelOrderCheck check_channel_order(Document const& document, std::vector<std::uint64_t> const& order)
{
    std::vector<DocumentChannel> const& channels = document.channels();
    // Equal length, no repeated id and no unknown id together prove that the list is a permutation
    // of the document's channels, which apply_channel_order relies on.
    if (order.size() != channels.size()) {
        return ChannelOrderCheck::rejected;
    }
    std::unordered_set<std::uint64_t> seen;
    bool same = true;
    for (std::size_t index = 0; index < order.size(); ++index) {
        std::uint64_t const id = order[index];
        // insert reports false for an id already seen. With channels 1, 2, 3 the list 1, 1, 3 has
        // the right length but is rejected here at index 1.
        if (!seen.insert(id).second) {
            return ChannelOrderCheck::rejected;
        }
        DocumentChannel const* named = document.find_channel(id);
        if (named == nullptr) {
            return ChannelOrderCheck::rejected;
        }
        DocumentChannel const& here = channels[index];
        // Looks at both sides of a mismatch: a spot channel pushed out of this position, or one
        // brought into it. With alpha 7 followed by spot 8, the order 8, 7 is rejected at index 0
        // because the named channel is a spot. Alpha channels may still change places around a
        // spot that stays put.
        bool const spot_moved = (here.kind() == DocumentChannelKind::spot && here.id() != id)
            || (named->kind() == DocumentChannelKind::spot && here.id() != id);
        if (spot_moved) {
            return ChannelOrderCheck::rejected;
        }
        // The loop goes on after the first mismatch because the later ids still need checking.
        same = same && here.id() == id;
    }
    return same ? ChannelOrderCheck::unchanged : ChannelOrderCheck::changed;
}

// Works from the front, so positions before index are already final and each move takes a channel
// from further back. Turning 1, 2, 3 into 3, 1, 2 needs a single move: 3 goes to the front and the
// rest then match. The channel list is read anew on each pass because a move changes it.
void apply_channel_order(Document& document, std::vector<std::uint64_t> const& order)
{
    for (std::size_t index = 0; index < order.size(); ++index) {
        if (document.channels()[index].id() != order[index]) {
            document.reorder_channel(order[index], static_cast<unsigned long>(index));
        }
    }
}

// A kind without its own case is named "Composite", so rows of saved channels must use the
// channel's own name instead.
QString fixed_channel_row_name(ChannelPanel::RowKind kind)
{
    switch (kind) {
    case ChannelPanel::Red:
        return WindowTexts::tr("Red");
    case ChannelPanel::Green:
        return WindowTexts::tr("Green");
    case ChannelPanel::Blue:
        return WindowTexts::tr("Blue");
    case ChannelPanel::QuickMask:
        return WindowTexts::tr("Quick Mask");
    default:
        return WindowTexts::tr("Composite");
    }
}

// The overlay flag and the name matter only for alpha and spot rows; the other kinds ignore both.
QString channel_target_status_text(ChannelPanel::RowKind kind, QString const& channel_name, bool overlay)
{
    switch (kind) {
    case ChannelPanel::Composite:
        return WindowTexts::tr("Showing composite");
    case ChannelPanel::Red:
        return WindowTexts::tr("Previewing Red channel (read-only)");
    case ChannelPanel::Green:
        return WindowTexts::tr("Previewing Green channel (read-only)");
    case ChannelPanel::Blue:
        return WindowTexts::tr("Previewing Blue channel (read-only)");
    case ChannelPanel::Alpha:
        return overlay ? WindowTexts::tr("Showing channel overlay: %1").arg(channel_name)
                       : WindowTexts::tr("Editing channel: %1").arg(channel_name);
    case ChannelPanel::Spot:
        return overlay ? WindowTexts::tr("Showing channel overlay: %1").arg(channel_name)
                       : WindowTexts::tr("Previewing spot channel (read-only): %1").arg(channel_name);
    case ChannelPanel::QuickMask:
        return WindowTexts::tr("Editing Quick Mask");
    }
    return {};
}

// The order of the tests sets the priority, because several states can hold at once. With Quick
// Mask on and the layer mask as target, the chip speaks of Quick Mask.
std::optional<EditTargetChipText> edit_target_chip_text(EditTargetChipState const& state)
{
    if (!state.has_document) {
        return std::nullopt;
    }
    if (state.quick_mask_on) {
        return EditTargetChipText {WindowTexts::tr("Editing Quick Mask (click to exit)"),
            WindowTexts::tr("Paint white to select, black to mask, or gray for partial selection.")};
    }
    if (state.target == LayerEditTarget::LayerMask) {
        return EditTargetChipText {WindowTexts::tr("Editing layer mask (click to exit)"),
            WindowTexts::tr("Paint tools are editing the layer mask. Click to edit the layer pixels again.")};
    }
    if (state.editing_smart_filter_mask) {
        return EditTargetChipText {WindowTexts::tr("Editing Smart Filter mask (click to exit)"),
            WindowTexts::tr(
                "Paint tools are editing the shared Smart Filter mask. Click to edit the layer pixels again.")};
    }
    QString const back = WindowTexts::tr("Click to return to the composite image.");
    switch (state.target) {
    case LayerEditTarget::RedComponent:
        // The colour name is translated by itself and then inserted, so the three component texts
        // share one translatable sentence.
        return EditTargetChipText {
            WindowTexts::tr("Viewing channel: %1 (click to exit)").arg(WindowTexts::tr("Red")), back};
    case LayerEditTarget::GreenComponent:
        return EditTargetChipText {
            WindowTexts::tr("Viewing channel: %1 (click to exit)").arg(WindowTexts::tr("Green")), back};
    case LayerEditTarget::BlueComponent:
        return EditTargetChipText {
            WindowTexts::tr("Viewing channel: %1 (click to exit)").arg(WindowTexts::tr("Blue")), back};
    case LayerEditTarget::DocumentChannel:
        // A channel target whose channel no longer exists falls through to the absent result and
        // the chip hides. Spot channels are announced as viewed, alpha channels as edited.
        if (state.active_channel != nullptr) {
            QString const name = QString::fromStdString(state.active_channel->name());
            bool const spot = state.active_channel->kind() == DocumentChannelKind::spot;
            return EditTargetChipText {(spot ? WindowTexts::tr("Viewing channel: %1 (click to exit)")
                                             : WindowTexts::tr("Editing channel: %1 (click to exit)"))
                                           .arg(name),
                back};
        }
        break;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace velmor::ui
