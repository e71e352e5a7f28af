// The Channels panel after a stroke on one channel: the thumbnail of a
// changed 4000 x 3000 channel (ours, reduced straight from the channel's
// bytes, against the copy-and-smooth-scale it replaces), and a full panel
// refresh of a document with 20 such channels of which one changed.
#include "ui/panels/channels/channel_panel.h"
#include "ui/panels/channels/channel_rows.h"
#include "ui/panels/channels/channel_thumbnails.h"

#include "bench/ui/support/bench_application.h"

#include <QImage>
#include <QPainter>

#include <cstring>

#include <benchmark/benchmark.h>

namespace {

using namespace velmor;
using namespace velmor::ui;
using velmor::bench::application;

constexpr int channel_width = 4000;
constexpr int channel_height = 3000;

PixelBuffer soft_ramp(int width, int height, int seed)
{
    PixelBuffer pixels(width, height, PixelFormat::gray8());
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = pixels.row(y).data();
        for (int x = 0; x < width; ++x) {
            row[x] = static_cast<std::uint8_t>((x / 7 + y / 5 + seed * 31) & 0xFF);
        }
    }
    return pixels;
}

// Every iteration sees a new content revision, as after each stroke.
void BM_ChangedChannelThumbnail4000x3000(benchmark::State& state)
{
    application();
    DocumentChannel channel(1, "Alpha 1", DocumentChannelKind::alpha, soft_ramp(channel_width, channel_height, 1));
    ChannelThumbnailCache cache;
    for (auto _ : state) {
        channel.mark_changed();
        benchmark::DoNotOptimize(cached_channel_thumbnail(cache, channel));
    }
}
BENCHMARK(BM_ChangedChannelThumbnail4000x3000)->Unit(benchmark::kMillisecond);

// The path this replaces, for the ratio: copy every row into a grayscale
// image, smooth-scale it to fit, draw it on the framed pixmap.
void BM_ChangedChannelThumbnailCopyAndSmoothScale(benchmark::State& state)
{
    application();
    DocumentChannel const channel(
        1, "Alpha 1", DocumentChannelKind::alpha, soft_ramp(channel_width, channel_height, 1));
    for (auto _ : state) {
        PixelBuffer const& pixels = channel.pixels();
        QImage image(pixels.width(), pixels.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < pixels.height(); ++y) {
            std::memcpy(image.scanLine(y), pixels.row(y).data(), static_cast<std::size_t>(pixels.width()));
        }
        QImage const scaled = image.scaled(42, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmap pixmap(42, 30);
        pixmap.fill(QColor(30, 32, 35));
        QPainter painter(&pixmap);
        painter.drawImage((42 - scaled.width()) / 2, (30 - scaled.height()) / 2, scaled);
        painter.end();
        benchmark::DoNotOptimize(pixmap);
    }
}
BENCHMARK(BM_ChangedChannelThumbnailCopyAndSmoothScale)->Unit(benchmark::kMillisecond);

// Rows built from the document (19 thumbnails from the cache, one rebuilt)
// and handed to the panel, as refresh_channel_panel does.
void BM_RefreshChannelPanel20ChannelsOneChanged(benchmark::State& state)
{
    application();
    Document document(channel_width, channel_height, PixelFormat::rgb8());
    for (int index = 0; index < 20; ++index) {
        document.add_channel(DocumentChannel(document.allocate_channel_id(), "Alpha " + std::to_string(index + 1),
            DocumentChannelKind::alpha, soft_ramp(channel_width, channel_height, index)));
    }
    ChannelThumbnailCache cache;
    ChannelPanel panel;
    ChannelTargetState target;
    target.edit_target = LayerEditTarget::DocumentChannel;
    target.active_channel_id = document.channels()[7].id();
    target.display_mode = MaskDisplayMode::ChannelOnly;
    build_channel_panel_content(document, target, cache);
    for (auto _ : state) {
        document.channels()[7].mark_changed();
        ChannelPanelContent content = build_channel_panel_content(document, target, cache);
        panel.set_rows(std::move(content.rows), content.selected);
        panel.set_document_available(true);
        panel.set_channel_creation_available(true);
    }
}
BENCHMARK(BM_RefreshChannelPanel20ChannelsOneChanged)->Unit(benchmark::kMillisecond);

} // namespace
