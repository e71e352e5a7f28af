#include "ui/dialogs/filter_gallery/gallery_proxy_images.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

struct ProxyTap {
    int first = 0;
    int second = 0;
    double fraction = 0.0;
};

// Where target position i samples a source of `source_size` pixels
// reduced to `target_size`: pixel centres map onto pixel centres.
std::vector<ProxyTap> proxy_taps(int source_size, int target_size)
{
    std::vector<ProxyTap> taps(static_cast<std::size_t>(target_size));
    double const ratio = static_cast<double>(source_size) / target_size;
    for (int i = 0; i < target_size; ++i) {
        double const position = (i + 0.5) * ratio - 0.5;
        double const floor_position = std::floor(position);
        ProxyTap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = std::clamp(static_cast<int>(floor_position), 0, source_size - 1);
        tap.second = std::min(tap.first + 1, source_size - 1);
        tap.fraction = std::clamp(position - floor_position, 0.0, 1.0);
    }
    return taps;
}

std::uint8_t proxy_byte(double value)
{
    return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0));
}

int proxy_side(double scale, int side)
{
    return std::max(1, static_cast<int>(std::round(scale * side)));
}

} // namespace

PixelBuffer resample_bilinear(PixelBuffer const& source, int width, int height)
{
    if (width == source.width() && height == source.height()) {
        return source;
    }
    PixelBuffer target(width, height, source.format());
    if (source.empty() || target.empty()) {
        return target;
    }
    std::vector<ProxyTap> const columns = proxy_taps(source.width(), width);
    std::vector<ProxyTap> const rows = proxy_taps(source.height(), height);
    int const channels = source.format().channels;
    bool const weighted_by_alpha = channels >= 4;
    for (int y = 0; y < height; ++y) {
        ProxyTap const& row_tap = rows[static_cast<std::size_t>(y)];
        auto const top = source.row(row_tap.first);
        auto const bottom = source.row(row_tap.second);
        auto out = target.row(y);
        for (int x = 0; x < width; ++x) {
            ProxyTap const& column_tap = columns[static_cast<std::size_t>(x)];
            std::uint8_t const* const neighbours[4] = {
                top.data() + static_cast<std::size_t>(column_tap.first) * channels,
                top.data() + static_cast<std::size_t>(column_tap.second) * channels,
                bottom.data() + static_cast<std::size_t>(column_tap.first) * channels,
                bottom.data() + static_cast<std::size_t>(column_tap.second) * channels,
            };
            double const fx = column_tap.fraction;
            double const fy = row_tap.fraction;
            double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            if (weighted_by_alpha) {
                for (int n = 0; n < 4; ++n) {
                    weights[n] *= neighbours[n][3] / 255.0;
                }
            }
            double const total = weights[0] + weights[1] + weights[2] + weights[3];
            std::uint8_t* pixel = out.data() + static_cast<std::size_t>(x) * channels;
            if (total <= 0.0) {
                std::fill(pixel, pixel + channels, std::uint8_t{0});
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int n = 0; n < 4; ++n) {
                    sum += weights[n] * neighbours[n][c];
                }
                pixel[c] = proxy_byte(sum / total);
            }
            if (weighted_by_alpha) {
                pixel[3] = proxy_byte(total * 255.0);
                // Channels past alpha (extra channels) follow the nearest tap.
                for (int c = 4; c < channels; ++c) {
                    pixel[c] = neighbours[0][c];
                }
            }
        }
    }
    return target;
}

GalleryProxyImage build_gallery_proxy(PixelBuffer const& source, QPoint origin, QRegion const& selection, int limit)
{
    GalleryProxyImage proxy;
    if (source.empty() || source.format().bit_depth != BitDepth::bits_8 || source.format().channels < 3 || limit < 1) {
        return proxy;
    }
    int const longest = std::max(source.width(), source.height());
    proxy.scale = longest > limit ? static_cast<double>(limit) / longest : 1.0;
    int const width = proxy_side(proxy.scale, source.width());
    int const height = proxy_side(proxy.scale, source.height());
    proxy.pixels = resample_bilinear(source, width, height);
    proxy.has_region = !selection.isEmpty();
    if (!proxy.has_region) {
        return proxy;
    }
    QRegion const clipped = selection.intersected(QRect(origin.x(), origin.y(), source.width(), source.height()));
    double const u = static_cast<double>(width) / source.width();
    double const v = static_cast<double>(height) / source.height();
    QRegion mapped;
    for (QRect const& rect : clipped) {
        // Rounded outwards, so every selected source rectangle covers at
        // least one proxy pixel.
        int const x0 = static_cast<int>(std::floor(u * (rect.left() - origin.x())));
        int const y0 = static_cast<int>(std::floor(v * (rect.top() - origin.y())));
        int const x_end = static_cast<int>(std::ceil(u * (rect.right() - origin.x() + 1)));
        int const y_end = static_cast<int>(std::ceil(v * (rect.bottom() - origin.y() + 1)));
        mapped += QRect(x0, y0, std::max(1, x_end - x0), std::max(1, y_end - y0));
    }
    proxy.region = mapped.intersected(QRect(0, 0, width, height));
    return proxy;
}

QImage qimage_from_pixels(PixelBuffer const& pixels)
{
    if (pixels.empty()) {
        return {};
    }
    QImage image(pixels.width(), pixels.height(), QImage::Format_RGBA8888);
    int const channels = pixels.format().channels;
    for (int y = 0; y < pixels.height(); ++y) {
        auto const in = pixels.row(y);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            std::uint8_t const* pixel = in.data() + static_cast<std::size_t>(x) * channels;
            out[4 * x] = pixel[0];
            out[4 * x + 1] = channels >= 3 ? pixel[1] : pixel[0];
            out[4 * x + 2] = channels >= 3 ? pixel[2] : pixel[0];
            out[4 * x + 3] = channels >= 4 ? pixel[3] : 255;
        }
    }
    return image;
}

QImage gallery_thumbnail_picture(QImage const& image)
{
    QImage picture(gallery_icon_width, gallery_icon_height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    for (int row = 0; row * 10 < gallery_icon_height; ++row) {
        for (int column = 0; column * 10 < gallery_icon_width; ++column) {
            QColor const cell = (column + row) % 2 == 0 ? QColor(218, 220, 224) : QColor(184, 187, 192);
            painter.fillRect(QRect(column * 10, row * 10, 10, 10), cell);
        }
    }
    if (!image.isNull()) {
        QImage const fitted = image.scaled(gallery_icon_width, gallery_icon_height, Qt::KeepAspectRatio,
            Qt::SmoothTransformation);
        painter.drawImage(QPoint((gallery_icon_width - fitted.width()) / 2, (gallery_icon_height - fitted.height()) / 2),
            fitted);
    }
    painter.end();
    return picture;
}

QIcon gallery_thumbnail_icon(QImage const& image)
{
    return QIcon(QPixmap::fromImage(gallery_thumbnail_picture(image)));
}

} // namespace velmor::ui
