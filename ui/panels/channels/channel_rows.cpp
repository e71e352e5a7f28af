/*
 * Turns a document and the canvas's target state into the rows that ChannelPanel::set_rows takes,
 * along with the row to make current. The four fixed rows come first, then the Quick Mask, then
 * the saved channels, and drag_keeps_fixed_rows in the panel depends on that order. Saved channels
 * take their pictures from the caller's cache, which is brought up to date on the way; the
 * swatches are drawn anew on each call.
 */
#include "ui/panels/channels/channel_rows.h"

#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>

#include <algorithm>

namespace velmor::ui {

namespace {

// channel_id stays 0, the id that select looks for in these rows.
ChannelPanel::Row fixed_row(ChannelPanel::RowKind kind, QString name, QColor const& color)
{
    ChannelPanel::Row row;
    row.kind = kind;
    row.name = std::move(name);
    row.thumbnail = render_channel_swatch(color);
    return row;
}

} // namespace

ChannelPanelContent build_channel_panel_content(Document const& document, ChannelTargetState const& target,
    ChannelThumbnailCache& cache)
{
    ChannelPanelContent content;
    std::vector<ChannelPanel::Row>& rows = content.rows;
    rows.reserve(5 + document.channels().size());
    rows.push_back(fixed_row(ChannelPanel::Composite, WindowTexts::tr("Composite"), composite_swatch_color()));
    rows.push_back(fixed_row(ChannelPanel::Red, WindowTexts::tr("Red"), red_swatch_color()));
    rows.push_back(fixed_row(ChannelPanel::Green, WindowTexts::tr("Green"), green_swatch_color()));
    rows.push_back(fixed_row(ChannelPanel::Blue, WindowTexts::tr("Blue"), blue_swatch_color()));
    if (target.quick_mask_on) {
        ChannelPanel::Row row;
        row.kind = ChannelPanel::QuickMask;
        row.name = WindowTexts::tr("Quick Mask");
        row.thumbnail = target.quick_mask_thumbnail;
        rows.push_back(std::move(row));
    }
    bool const overlay_mode = target.display_mode == MaskDisplayMode::Overlay;
    for (DocumentChannel const& channel : document.channels()) {
        ChannelPanel::Row row;
        row.kind = channel.kind() == DocumentChannelKind::spot ? ChannelPanel::Spot : ChannelPanel::Alpha;
        row.channel_id = channel.id();
        row.name = QString::fromStdString(channel.name());
        row.thumbnail = cached_channel_thumbnail(cache, channel);
        // An empty active_channel_id equals no id, so without an active channel no box is ticked.
        row.overlay = overlay_mode && target.active_channel_id == channel.id();
        rows.push_back(std::move(row));
    }
    prune_channel_thumbnail_cache(cache, document);

    // Matches on kind and id together, as set_rows does, and returns a copy. rows.front() exists
    // because Composite was pushed before.
    auto select = [&rows](ChannelPanel::RowKind kind, std::uint64_t id) {
        auto const found = std::find_if(rows.begin(), rows.end(),
            [kind, id](ChannelPanel::Row const& row) { return row.kind == kind && row.channel_id == id; });
        return found != rows.end() ? *found : rows.front();
    };
    // The Quick Mask wins over edit_target: with the mask on and RedComponent set, the Quick Mask
    // row is selected.
    if (target.quick_mask_on) {
        content.selected = select(ChannelPanel::QuickMask, 0);
    } else {
        switch (target.edit_target) {
        case LayerEditTarget::DocumentChannel:
            content.selected = rows.front();
            if (target.active_channel_id) {
                // A null result, for an id the document doesn't have, leaves the Composite row set
                // above as the selection.
                if (DocumentChannel const* channel = document.find_channel(*target.active_channel_id)) {
                    content.selected = select(channel->kind() == DocumentChannelKind::spot ? ChannelPanel::Spot
                                                                                             : ChannelPanel::Alpha,
                        channel->id());
                }
            }
            break;
        case LayerEditTarget::RedComponent:
            content.selected = select(ChannelPanel::Red, 0);
            break;
        case LayerEditTarget::GreenComponent:
            content.selected = select(ChannelPanel::Green, 0);
            break;
        case LayerEditTarget::BlueComponent:
            content.selected = select(ChannelPanel::Blue, 0);
            break;
        default:
            content.selected = rows.front();
            break;
        }
    }
    return content;
}

} // namespace velmor::ui
