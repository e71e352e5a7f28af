#include "ui/dialogs/filter_gallery/gallery_proxy_images.h"

#include <QPainter>
#include <QPixmap>

#include "core/transform/parallel_jobs.h"
#include "ui/shell/icons/app_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace velmor::ui {

namespace {

// Where target position i samples a source of `source_size` pixels reduced
// to `target_size`: pixel centres map onto pixel centres. The weights of the
// two taps are kept as the products use them.
struct ProxyTap {
    std::size_t first = 0;
    std::size_t second = 0;
    double near_weight = 1.0; // 1 - fraction
    double far_weight = 0.0;  // fraction
};

std::vector<ProxyTap> proxy_taps(int source_size, int target_size, std::size_t step)
{
    std::vector<ProxyTap> taps(static_cast<std::size_t>(target_size));
    double const ratio = static_cast<double>(source_size) / target_size;
    for (int i = 0; i < target_size; ++i) {
        double const position = (i + 0.5) * ratio - 0.5;
        double const floor_position = std::floor(position);
        int const first = std::clamp(static_cast<int>(floor_position), 0, source_size - 1);
        int const second = std::min(first + 1, source_size - 1);
        double const fraction = std::clamp(position - floor_position, 0.0, 1.0);
        taps[static_cast<std::size_t>(i)] = ProxyTap{first * step, second * step, 1 - fraction, fraction};
    }
    return taps;
}

// Rounds halves away from zero and clamps to a byte, as std::round and a
// clamp would, without a library call per channel: the weighted means here
// are never negative, and a value less its truncation is exact below 256.
std::uint8_t proxy_byte(double value)
{
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= 255.0) {
        return 255;
    }
    int const whole = static_cast<int>(value);
    return static_cast<std::uint8_t>(whole + (value - whole >= 0.5 ? 1 : 0));
}

// alpha / 255 for every alpha, the same doubles the division gives.
std::array<double, 256> const& proxy_alpha_units()
{
    static std::array<double, 256> const units = [] {
        std::array<double, 256> table{};
        for (int alpha = 0; alpha < 256; ++alpha) {
            table[static_cast<std::size_t>(alpha)] = alpha / 255.0;
        }
        return table;
    }();
    return units;
}

struct ProxyResampleRows {
    std::uint8_t const* source = nullptr;
    std::size_t source_stride = 0;
    std::uint8_t* target = nullptr;
    std::size_t target_stride = 0;
    int channels = 0;
    std::vector<ProxyTap> const* columns = nullptr;
    std::vector<ProxyTap> const* rows = nullptr;
};

// Rows first..end of the target. Each pixel's four weights, their alpha
// weighting, total and sums are taken in one fixed order, so every band
// and every thread count gives the same bytes.
void resample_proxy_rows(ProxyResampleRows const& job, int first, int end)
{
    std::array<double, 256> const& alpha_unit = proxy_alpha_units();
    int const channels = job.channels;
    bool const weighted_by_alpha = channels >= 4;
    std::vector<ProxyTap> const& columns = *job.columns;
    for (int y = first; y < end; ++y) {
        ProxyTap const& row_tap = (*job.rows)[static_cast<std::size_t>(y)];
        std::uint8_t const* const top = job.source + row_tap.first * job.source_stride;
        std::uint8_t const* const bottom = job.source + row_tap.second * job.source_stride;
        std::uint8_t* out = job.target + static_cast<std::size_t>(y) * job.target_stride;
        double const ny = row_tap.near_weight;
        double const fy = row_tap.far_weight;
        for (ProxyTap const& column_tap : columns) {
            std::uint8_t const* const n0 = top + column_tap.first;
            std::uint8_t const* const n1 = top + column_tap.second;
            std::uint8_t const* const n2 = bottom + column_tap.first;
            std::uint8_t const* const n3 = bottom + column_tap.second;
            double const nx = column_tap.near_weight;
            double const fx = column_tap.far_weight;
            double w0 = nx * ny;
            double w1 = fx * ny;
            double w2 = nx * fy;
            double w3 = fx * fy;
            if (weighted_by_alpha) {
                w0 *= alpha_unit[n0[3]];
                w1 *= alpha_unit[n1[3]];
                w2 *= alpha_unit[n2[3]];
                w3 *= alpha_unit[n3[3]];
            }
            double const total = w0 + w1 + w2 + w3;
            std::uint8_t* const pixel = out;
            out += channels;
            if (total <= 0.0) {
                std::fill(pixel, pixel + channels, std::uint8_t{0});
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                double const sum = w0 * n0[c] + w1 * n1[c] + w2 * n2[c] + w3 * n3[c];
                pixel[c] = proxy_byte(sum / total);
            }
            if (weighted_by_alpha) {
                pixel[3] = proxy_byte(total * 255.0);
                // Channels past alpha (extra channels) follow the nearest tap.
                for (int c = 4; c < channels; ++c) {
                    pixel[c] = n0[c];
                }
            }
        }
    }
}

int proxy_side(double scale, int side)
{
    return std::max(1, static_cast<int>(std::round(scale * side)));
}

// Below this many target pixels a band of threads costs more than it saves.
constexpr std::size_t proxy_parallel_pixels = 1 << 15;
constexpr int proxy_band_rows = 32;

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
    int const channels = source.format().channels;
    std::size_t const pixel_step = static_cast<std::size_t>(channels);
    std::vector<ProxyTap> const columns = proxy_taps(source.width(), width, pixel_step);
    std::vector<ProxyTap> const rows = proxy_taps(source.height(), height, 1);
    ProxyResampleRows job;
    job.source = source.data().data();
    job.source_stride = static_cast<std::size_t>(source.width()) * pixel_step;
    job.target = target.data().data();
    job.target_stride = static_cast<std::size_t>(width) * pixel_step;
    job.channels = channels;
    job.columns = &columns;
    job.rows = &rows;
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) < proxy_parallel_pixels) {
        resample_proxy_rows(job, 0, height);
        return target;
    }
    std::size_t const bands = static_cast<std::size_t>((height + proxy_band_rows - 1) / proxy_band_rows);
    detail::run_jobs_in_parallel(bands, [&](std::size_t band) {
        int const first = static_cast<int>(band) * proxy_band_rows;
        resample_proxy_rows(job, first, std::min(height, first + proxy_band_rows));
    });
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
    int const channels = pixels.format().channels;
    if (channels == 4) {
        // The same byte order: the image reads the pixels' own bytes, which
        // never change (a writer of the buffer detaches onto new bytes), and
        // keeps them alive; drawing into the image copies it first.
        auto* keeper = new PixelBuffer(pixels);
        auto const bytes = std::as_const(*keeper).data();
        return QImage(bytes.data(), pixels.width(), pixels.height(), pixels.width() * 4, QImage::Format_RGBA8888,
            [](void* held) { delete static_cast<PixelBuffer*>(held); }, keeper);
    }
    QImage image(pixels.width(), pixels.height(), QImage::Format_RGBA8888);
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
    QRect shown = picture.rect();
    QImage fitted;
    if (!image.isNull()) {
        fitted = image.scaled(gallery_icon_width, gallery_icon_height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        shown = QRect(QPoint((gallery_icon_width - fitted.width()) / 2, (gallery_icon_height - fitted.height()) / 2),
            fitted.size());
        // The bands beside a picture of another shape are no part of it:
        // on the checkerboard they would read as transparent pixels.
        picture.fill(Qt::transparent);
    }
    QPainter painter(&picture);
    painter.setClipRect(shown);
    for (int row = 0; row * 10 < gallery_icon_height; ++row) {
        for (int column = 0; column * 10 < gallery_icon_width; ++column) {
            QColor const cell = (column + row) % 2 == 0 ? QColor(218, 220, 224) : QColor(184, 187, 192);
            painter.fillRect(QRect(column * 10, row * 10, 10, 10), cell);
        }
    }
    if (!fitted.isNull()) {
        painter.drawImage(shown.topLeft(), fitted);
    }
    painter.end();
    return picture;
}

QIcon gallery_thumbnail_icon(QImage const& image)
{
    return picture_icon(QPixmap::fromImage(gallery_thumbnail_picture(image)));
}

} // namespace velmor::ui
