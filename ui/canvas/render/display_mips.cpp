#include "ui/canvas/render/display_mips.h"

#include <algorithm>
#include <cstdint>
#include "core/transform/parallel_jobs.h"
#include "ui/canvas/core/view_transform.h"

#include <thread>

namespace velmor::ui {

namespace {

// Levels of this many pixels and more are halved in bands on several threads.
constexpr qint64 parallel_halving_pixels = 1 << 18;

// (n + d / 2) / d for the sums of one block (n below 2^18, d up to 1020) as
// a multiply and a shift: with m = floor(2^32 / d) + 1 the error stays below
// 2^-14, less than the 1 / d gap to the next integer, so the quotient is exact.
struct Reciprocals {
    std::uint64_t values[1021] = {};
    Reciprocals()
    {
        for (std::uint64_t d = 1; d <= 1020; ++d) {
            values[d] = (std::uint64_t{1} << 32) / d + 1;
        }
    }
};

Reciprocals const reciprocals;

inline std::uint8_t rounded_quotient(std::uint32_t weighted, std::uint32_t alpha)
{
    return static_cast<std::uint8_t>(((weighted + alpha / 2) * reciprocals.values[alpha]) >> 32);
}

void halve_rows(QImage const& source, QImage& target, QRect rect)
{
    int const source_width = source.width();
    int const source_height = source.height();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        int const y0 = 2 * y;
        int const y1 = std::min(y0 + 1, source_height - 1);
        std::uint8_t const* row0 = source.constScanLine(y0);
        std::uint8_t const* row1 = source.constScanLine(y1);
        bool const two_rows = y1 != y0;
        std::uint8_t* out = target.scanLine(y);
        // Whole 2 x 2 blocks: the common case, without the edge bookkeeping.
        int const whole_end = two_rows ? std::min(rect.right(), source_width / 2 - 1) : rect.left() - 1;
        for (int x = rect.left(); x <= whole_end; ++x) {
            std::uint8_t const* a = row0 + 8 * x;
            std::uint8_t const* b = row1 + 8 * x;
            std::uint32_t const alpha = std::uint32_t{a[3]} + a[7] + b[3] + b[7];
            std::uint8_t* o = out + 4 * x;
            if (alpha == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                std::uint32_t const weighted = std::uint32_t{a[c]} * a[3] + std::uint32_t{a[4 + c]} * a[7]
                    + std::uint32_t{b[c]} * b[3] + std::uint32_t{b[4 + c]} * b[7];
                o[c] = rounded_quotient(weighted, alpha);
            }
            o[3] = static_cast<std::uint8_t>((alpha + 2) / 4);
        }
        for (int x = std::max(rect.left(), whole_end + 1); x <= rect.right(); ++x) {
            int const x0 = 2 * x;
            int const x1 = std::min(x0 + 1, source_width - 1);
            bool const two_columns = x1 != x0;
            std::uint8_t const* pixels[4] = {row0 + 4 * x0, row0 + 4 * x1, row1 + 4 * x0, row1 + 4 * x1};
            int const count = (two_columns ? 2 : 1) * (two_rows ? 2 : 1);
            int const used[4] = {0, two_columns ? 1 : -1, two_rows ? 2 : -1, two_columns && two_rows ? 3 : -1};
            std::uint32_t alpha = 0;
            std::uint32_t weighted[3] = {0, 0, 0};
            for (int index : used) {
                if (index < 0) {
                    continue;
                }
                std::uint8_t const* p = pixels[index];
                alpha += p[3];
                for (int c = 0; c < 3; ++c) {
                    weighted[c] += static_cast<std::uint32_t>(p[c]) * p[3];
                }
            }
            std::uint8_t* o = out + 4 * x;
            if (alpha == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                o[c] = static_cast<std::uint8_t>((weighted[c] + alpha / 2) / alpha);
            }
            o[3] = static_cast<std::uint8_t>((alpha + static_cast<std::uint32_t>(count) / 2) / static_cast<std::uint32_t>(count));
        }
    }
}

} // namespace

void halve_display_rect(QImage const& source, QImage& target, QRect target_rect)
{
    QRect const rect = target_rect & target.rect();
    if (rect.isEmpty() || source.isNull()) {
        return;
    }
    qint64 const pixels = static_cast<qint64>(rect.width()) * rect.height();
    unsigned const threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    if (pixels < parallel_halving_pixels || threads == 1 || rect.height() < 2 * static_cast<int>(threads)) {
        halve_rows(source, target, rect);
        return;
    }
    std::vector<QRect> parts;
    int const band = (rect.height() + static_cast<int>(threads) - 1) / static_cast<int>(threads);
    for (int top = rect.top(); top <= rect.bottom(); top += band) {
        parts.emplace_back(rect.left(), top, rect.width(), std::min(band, rect.bottom() - top + 1));
    }
    detail::run_jobs_in_parallel(
        parts.size(), [&](std::size_t index) { halve_rows(source, target, parts[index]); }, static_cast<int>(threads));
}

QImage halved_display_image(QImage const& source)
{
    QSize const size(std::max((source.width() + 1) / 2, 1), std::max((source.height() + 1) / 2, 1));
    QImage target(size, QImage::Format_RGBA8888);
    if (target.isNull()) {
        return target;
    }
    QImage const rgba = source.format() == QImage::Format_RGBA8888 ? source : source.convertToFormat(QImage::Format_RGBA8888);
    halve_display_rect(rgba, target, target.rect());
    return target;
}

QRect halved_changed_rect(QRect changed, QRect level_rect)
{
    return QRect(QPoint(changed.left() / 2, changed.top() / 2), QPoint(changed.right() / 2, changed.bottom() / 2))
        & level_rect;
}

void patch_display_mips(QImage const& source, std::vector<QImage>& mips, QRect changed)
{
    QRect rect = changed & source.rect();
    QImage const* above = &source;
    for (QImage& level : mips) {
        if (rect.isEmpty()) {
            return;
        }
        rect = halved_changed_rect(rect, level.rect());
        halve_display_rect(*above, level, rect);
        above = &level;
    }
}

void extend_display_mips(QImage const& source, std::vector<QImage>& mips, int levels)
{
    while (static_cast<int>(mips.size()) < levels) {
        QImage const& last = mips.empty() ? source : mips.back();
        if (last.width() <= 1 && last.height() <= 1) {
            return;
        }
        mips.push_back(halved_display_image(last));
    }
}

QImage const& keyed_display_image_for_zoom(QImage const& source, KeyedDisplayMips& mips, double zoom)
{
    if (source.isNull() || zoom >= 1.0) {
        return source;
    }
    if (mips.key != source.cacheKey()) {
        mips.mips.clear();
        mips.key = source.cacheKey();
    }
    int const wanted = display_mip_level_for_zoom(zoom);
    extend_display_mips(source, mips.mips, wanted);
    int const level = std::min<int>(wanted, static_cast<int>(mips.mips.size()));
    return level > 0 ? mips.mips[static_cast<std::size_t>(level - 1)] : source;
}

QImage const& keyed_painter_image(QImage const& level, QImage const& source, KeyedDisplayMips& mips)
{
    if (&level == &source || level.isNull()) {
        return level;
    }
    if (mips.painter_copy.isNull() || mips.painter_copy_key != level.cacheKey()) {
        mips.painter_copy = level.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        mips.painter_copy_key = level.cacheKey();
    }
    return mips.painter_copy.isNull() ? level : mips.painter_copy;
}

QImage halved_display_image_times(QImage const& source, int levels)
{
    QImage image = source;
    for (int level = 0; level < levels && (image.width() > 1 || image.height() > 1); ++level) {
        image = halved_display_image(image);
    }
    return image;
}

QSize halved_display_size(QSize size, int levels)
{
    for (int level = 0; level < levels && (size.width() > 1 || size.height() > 1); ++level) {
        size = QSize(std::max((size.width() + 1) / 2, 1), std::max((size.height() + 1) / 2, 1));
    }
    return size;
}

} // namespace velmor::ui
