/*
 * Draws the small framed pictures of the channel list: reduced gray images for saved channels and
 * the Quick Mask, and colour gradients for the fixed rows. A gray image is fitted to the thumbnail
 * bounds, reduced, then centred on a dark background with a border. Saved channels are averaged
 * and cached by id and revision; the Quick Mask is sampled and kept in a single slot. Pixels that
 * are empty or not 8-bit gray give a null pixmap.
 */
#include "ui/panels/channels/channel_thumbnails.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace velmor::ui {

namespace {

QColor thumbnail_background() { return QColor(30, 32, 35); }
QColor thumbnail_border() { return QColor(92, 96, 102); }

bool is_gray8(PixelBuffer const& pixels)
{
    return !pixels.empty() && pixels.format() == PixelFormat::gray8();
}

// The reduced image centred on the dark background, with the border.
QPixmap framed_thumbnail(QImage const& reduced)
{
    QPixmap pixmap(channel_thumbnail_width, channel_thumbnail_height);
    pixmap.fill(thumbnail_background());
    QPainter painter(&pixmap);
    painter.drawImage((channel_thumbnail_width - reduced.width()) / 2,
        (channel_thumbnail_height - reduced.height()) / 2, reduced);
    painter.setPen(QPen(thumbnail_border(), 1));
    painter.setBrush(Qt::NoBrush);
    // A 1 px pen draws the right and bottom edges at x + width and y + height, hence the - 1 that
    // keeps them inside the pixmap.
    painter.drawRect(0, 0, channel_thumbnail_width - 1, channel_thumbnail_height - 1);
    return pixmap;
}

QSize thumbnail_bounds() { return QSize(channel_thumbnail_width, channel_thumbnail_height); }

} // namespace

QSize fit_size_keeping_aspect(QSize size, QSize bounds)
{
    if (size.width() <= 0 || size.height() <= 0 || bounds.isEmpty()) {
        return {};
    }
    QSize const scaled = size.scaled(bounds, Qt::KeepAspectRatio);
    // Scaling can round a thin side to nothing: 10000 x 10 in 42 x 30 gives 42 x 0, raised to 42 x
    // 1 so that there is still something to draw.
    return QSize(std::max(scaled.width(), 1), std::max(scaled.height(), 1));
}

QImage reduce_gray8_area_average(PixelBuffer const& pixels, QSize target)
{
    if (!is_gray8(pixels) || target.isEmpty()) {
        return {};
    }
    std::int64_t const width = pixels.width();
    std::int64_t const height = pixels.height();
    int const target_width = target.width();
    int const target_height = target.height();

    // Source column span of every target column; a buffer smaller than the
    // target repeats its pixels (spans of one).
    std::vector<int> column_begin(static_cast<std::size_t>(target_width));
    std::vector<int> column_end(static_cast<std::size_t>(target_width));
    for (int x = 0; x < target_width; ++x) {
        // With width 100 and target 42 the first spans are 0 to 2, 2 to 4 and 4 to 7, end
        // excluded, so no column is skipped or counted twice. width is 64-bit, which keeps the
        // product from overflowing.
        auto const begin = static_cast<int>(x * width / target_width);
        auto const end = static_cast<int>((x + 1) * width / target_width);
        column_begin[static_cast<std::size_t>(x)] = begin;
        column_end[static_cast<std::size_t>(x)] = std::max(end, begin + 1);
    }

    QImage image(target_width, target_height, QImage::Format_Grayscale8);
    // Column sums of one band of rows: the inner loop is a plain add over a
    // contiguous row, which the compiler turns into vector code.
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(width));
    for (int y = 0; y < target_height; ++y) {
        auto const row_begin = static_cast<int>(y * height / target_height);
        int const row_end = std::max(static_cast<int>((y + 1) * height / target_height), row_begin + 1);
        std::fill(sums.begin(), sums.end(), 0U);
        std::uint32_t* sum = sums.data();
        for (int source_y = row_begin; source_y < row_end; ++source_y) {
            std::uint8_t const* row = pixels.row(source_y).data();
            for (std::int64_t x = 0; x < width; ++x) {
                // A sum can take 255 from each of about 16.8 million rows before 32 bits overflow.
                sum[x] += row[x];
            }
        }
        auto const rows = static_cast<std::uint64_t>(row_end - row_begin);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < target_width; ++x) {
            std::uint64_t total = 0;
            int const end = column_end[static_cast<std::size_t>(x)];
            for (int column = column_begin[static_cast<std::size_t>(x)]; column < end; ++column) {
                total += sum[column];
            }
            std::uint64_t const count = rows * static_cast<std::uint64_t>(end - column_begin[static_cast<std::size_t>(x)]);
            // Adding half the count rounds to nearest: a total of 5 over 2 pixels gives (5 + 1) /
            // 2 = 3. The result can't pass 255.
            out[x] = static_cast<uchar>((total + count / 2) / count);
        }
    }
    return image;
}

QPixmap render_channel_thumbnail(DocumentChannel const& channel)
{
    PixelBuffer const& pixels = channel.pixels();
    if (!is_gray8(pixels)) {
        return {};
    }
    QSize const target = fit_size_keeping_aspect(QSize(pixels.width(), pixels.height()), thumbnail_bounds());
    return framed_thumbnail(reduce_gray8_area_average(pixels, target));
}

QPixmap cached_channel_thumbnail(ChannelThumbnailCache& cache, DocumentChannel const& channel)
{
    ChannelThumbnailEntry& entry = cache[channel.id()];
    // A channel that can't be drawn leaves the pixmap null, so it is tried again on each call; a
    // drawn one is redone when its revision differs in either direction.
    if (entry.pixmap.isNull() || entry.content_revision != channel.content_revision()) {
        entry.content_revision = channel.content_revision();
        entry.pixmap = render_channel_thumbnail(channel);
    }
    return entry.pixmap;
}

void prune_channel_thumbnail_cache(ChannelThumbnailCache& cache, Document const& document)
{
    std::unordered_set<unsigned long long> ids;
    for (DocumentChannel const& channel : document.channels()) {
        ids.insert(channel.id());
    }
    std::erase_if(cache, [&ids](auto const& entry) { return !ids.contains(entry.first); });
}

QPixmap cached_quick_mask_thumbnail(QuickMaskThumbnailSlot& slot, void const* source, std::uint64_t revision,
    PixelBuffer const& mask)
{
    // source serves as an identity: it is compared, never dereferenced. Another source with an
    // equal revision therefore still causes a redraw.
    if (slot.source == source && slot.revision == revision && !slot.pixmap.isNull()) {
        return slot.pixmap;
    }
    slot.source = source;
    slot.revision = revision;
    // Emptied before the format check, so an unusable mask returns a null pixmap instead of the
    // previous picture.
    slot.pixmap = QPixmap();
    if (!is_gray8(mask)) {
        return slot.pixmap;
    }
    QSize const target = fit_size_keeping_aspect(QSize(mask.width(), mask.height()), thumbnail_bounds());
    QImage image(target, QImage::Format_Grayscale8);
    std::int64_t const width = mask.width();
    std::int64_t const height = mask.height();
    for (int y = 0; y < target.height(); ++y) {
        // Takes one source pixel per target pixel, so the number of reads depends on the thumbnail
        // and not on the mask. With height 100 and target height 30, row 10 reads source row 33.
        auto const source_y = static_cast<int>(std::min<std::int64_t>(y * height / target.height(), height - 1));
        std::uint8_t const* row = mask.row(source_y).data();
        uchar* out = image.scanLine(y);
        for (int x = 0; x < target.width(); ++x) {
            out[x] = row[std::min<std::int64_t>(x * width / target.width(), width - 1)];
        }
    }
    slot.pixmap = framed_thumbnail(image);
    return slot.pixmap;
}

QPixmap render_channel_swatch(QColor const& color)
{
    QPixmap pixmap(channel_thumbnail_width, channel_thumbnail_height);
    pixmap.fill(thumbnail_background());
    QPainter painter(&pixmap);
    // The gradient ends at 38, the last column of the 36 px fill that starts at 3, so the ramp
    // spans the whole fill, whose outer pixels the border then covers.
    QLinearGradient gradient(QPointF(3, 3), QPointF(38, 3));
    gradient.setColorAt(0.0, Qt::black);
    gradient.setColorAt(1.0, color);
    painter.fillRect(QRect(3, 3, 36, 24), gradient);
    painter.setPen(QPen(thumbnail_border(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(3, 3, 35, 23);
    return pixmap;
}

QColor composite_swatch_color() { return QColor(230, 230, 230); }
QColor red_swatch_color() { return QColor(235, 70, 70); }
QColor green_swatch_color() { return QColor(65, 210, 90); }
QColor blue_swatch_color() { return QColor(70, 120, 245); }

} // namespace velmor::ui
