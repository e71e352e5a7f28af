#pragma once

#include "core/model/document.h"
#include "core/model/document_channel.h"
#include "core/pixels/pixel_buffer.h"

#include <QColor>
#include <QPixmap>
#include <QSize>

#include <cstdint>
#include <unordered_map>

namespace velmor::ui {

// Channel thumbnails are 42 x 30: the icon size of the Channels list.
inline constexpr int channel_thumbnail_width = 42;
inline constexpr int channel_thumbnail_height = 30;

struct ChannelThumbnailEntry {
    std::uint64_t content_revision = 0;
    QPixmap pixmap;
};

// Keyed by channel id alone: content revisions come from a process-wide
// counter, so an entry made for another document's channel never matches.
using ChannelThumbnailCache = std::unordered_map<unsigned long long, ChannelThumbnailEntry>;

// The quick mask's one thumbnail slot: the canvas it was made from (compared,
// never dereferenced) and that canvas's quick-mask revision.
struct QuickMaskThumbnailSlot {
    void const* source = nullptr;
    std::uint64_t revision = 0;
    QPixmap pixmap;
};

// `size` scaled to fit `bounds` keeping its aspect ratio, as the toolkit's
// QSize::scaled does, but never below 1 x 1 for a non-empty size (a 10000 x 1
// channel still shows a line). Empty for an empty size.
QSize fit_size_keeping_aspect(QSize size, QSize bounds);

// The area average of a gray8 buffer reduced (or, for a small buffer,
// enlarged by repetition) to `target`: every target pixel is the rounded mean
// of the source box it covers. Reads the buffer in place, row by row, and
// never copies or detaches it. A null image for an empty or non-gray8 buffer
// or an empty target.
QImage reduce_gray8_area_average(PixelBuffer const& pixels, QSize target);

// A saved channel's 42 x 30 thumbnail: the channel reduced to fit, centred on
// the dark background, with the border. Null for empty or non-gray8 pixels.
QPixmap render_channel_thumbnail(DocumentChannel const& channel);

// From the cache while the channel's content revision is unchanged; rebuilt
// otherwise (a null result is rebuilt on every call).
QPixmap cached_channel_thumbnail(ChannelThumbnailCache& cache, DocumentChannel const& channel);

// Drops the entries of channels that are not in `document`.
void prune_channel_thumbnail_cache(ChannelThumbnailCache& cache, Document const& document);

// The quick mask's thumbnail, nearest neighbour straight into the reduced
// size; reused while `source` and `revision` match and the pixmap is not null.
QPixmap cached_quick_mask_thumbnail(QuickMaskThumbnailSlot& slot, void const* source, std::uint64_t revision,
    PixelBuffer const& mask);

// The 42 x 30 colour swatch of a Composite, Red, Green or Blue row.
QPixmap render_channel_swatch(QColor const& color);

// The swatch colours of the four fixed rows.
QColor composite_swatch_color();
QColor red_swatch_color();
QColor green_swatch_color();
QColor blue_swatch_color();

} // namespace velmor::ui
