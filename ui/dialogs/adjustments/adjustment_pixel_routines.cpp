#include "ui/dialogs/adjustments/adjustment_pixel_routines.h"

#include "core/adjust/apply_adjustment.h"
#include "core/transform/document_transform_support.h"
#include "core/transform/parallel_jobs.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace velmor::ui {
namespace {

// One run of visited pixels: row y, columns first .. end - 1 of the buffer.
struct PixelRun {
    int y = 0;
    int first = 0;
    int end = 0;
};

// The runs of the selection's rectangles inside the buffer, in the region's
// own order, each rectangle's rows top to bottom.
std::vector<PixelRun> selected_runs(PixelBuffer const& pixels, Rect placement, QRegion const& selection)
{
    std::vector<PixelRun> runs;
    QRegion const inside = region_in_rect(selection, placement);
    for (QRect const& rect : inside) {
        int const left = std::max(rect.left() - placement.x, 0);
        int const right = std::min(rect.right() - placement.x, pixels.width() - 1);
        int const top = std::max(rect.top() - placement.y, 0);
        int const bottom = std::min(rect.bottom() - placement.y, pixels.height() - 1);
        if (left > right || top > bottom) {
            continue;
        }
        for (int y = top; y <= bottom; ++y) {
            runs.push_back(PixelRun{y, left, right + 1});
        }
    }
    return runs;
}

bool reports_progress(FilterProgress const* progress)
{
    return progress != nullptr && static_cast<bool>(*progress);
}

void report(FilterProgress const* progress, int done, int total)
{
    if (!(*progress)(std::clamp(done, 0, total), total, FilterProgressStage::filtering)) {
        throw FilterCancelled();
    }
}

// Calls map(first byte, pixel count, channels) for every visited run, with
// the progress protocol shared by the four routines. Without a progress
// object a whole large buffer is mapped in bands of rows on threads when
// `parallel` allows it; `map` must then be safe to call concurrently.
template <class MapRun>
void visit_pixels(PixelBuffer& pixels, Rect placement, QRegion const& selection, FilterProgress const* progress,
    bool parallel, MapRun const& map)
{
    int const channels = pixels.format().channels;
    // Another format would let the three colour bytes of a row's last pixel
    // run past the row; such a buffer is left as it is.
    bool const usable = pixels.format().bit_depth == BitDepth::bits_8 && channels >= 3;
    bool const whole = selection.isEmpty();
    std::vector<PixelRun> const runs = whole ? std::vector<PixelRun>{} : selected_runs(pixels, placement, selection);
    int const rows = !usable ? 0 : whole ? std::max(pixels.height(), 0) : int(runs.size());
    bool const reporting = reports_progress(progress);
    int const total = std::max(1, rows);
    if (rows == 0 || pixels.width() <= 0) {
        if (reporting) {
            report(progress, 0, total);
        }
        return;
    }
    std::uint8_t* const base = pixels.data().data();
    std::size_t const stride = pixels.stride_bytes();
    auto map_row = [&](int index) {
        if (whole) {
            map(base + std::size_t(index) * stride, pixels.width(), channels);
        } else {
            PixelRun const& run = runs[std::size_t(index)];
            map(base + std::size_t(run.y) * stride + std::size_t(run.first) * std::size_t(channels), run.end - run.first,
                channels);
        }
    };
    if (reporting) {
        for (int row = 0; row < rows; ++row) {
            report(progress, row, total);
            map_row(row);
        }
        report(progress, rows, total);
        return;
    }
    constexpr std::int64_t pixels_per_band = std::int64_t(1) << 18;
    std::int64_t const width = whole ? pixels.width() : 1;
    int const rows_per_band = int(std::max<std::int64_t>(1, pixels_per_band / std::max<std::int64_t>(width, 1)));
    std::int64_t const visited = std::int64_t(rows) * width;
    if (!parallel || !whole || visited < 4 * pixels_per_band) {
        for (int row = 0; row < rows; ++row) {
            map_row(row);
        }
        return;
    }
    std::size_t const bands = std::size_t((rows + rows_per_band - 1) / rows_per_band);
    detail::run_jobs_in_parallel(bands, [&](std::size_t band) {
        int const first = int(band) * rows_per_band;
        int const end = std::min(rows, first + rows_per_band);
        for (int row = first; row < end; ++row) {
            map_row(row);
        }
    });
}

using ChannelTables = std::array<std::array<std::uint8_t, 256>, 3>;

// Every run through three per-channel tables, four-byte colours a word at a
// time.
void apply_channel_tables(PixelBuffer& pixels, Rect placement, QRegion const& selection, ChannelTables const& tables,
    FilterProgress const* progress)
{
    AdjustmentLut lut{};
    for (std::size_t c = 0; c < 3; ++c) {
        std::copy(tables[c].begin(), tables[c].end(), lut.begin() + std::ptrdiff_t(c * 256));
    }
    visit_pixels(pixels, placement, selection, progress, true, [&lut](std::uint8_t* bytes, int count, int channels) {
        map_through_adjustment_lut(bytes, std::size_t(count), std::size_t(channels), lut);
    });
}

int percent_of_full_scale(int percent)
{
    return int(std::lround(double(percent) * 255.0 / 100.0));
}

} // namespace

HueSaturationSettings clamp_hue_saturation_settings(HueSaturationSettings settings)
{
    settings.hue_shift = std::clamp(settings.hue_shift, -180, 180);
    settings.saturation_delta = std::clamp(settings.saturation_delta, -100, 100);
    settings.lightness_delta = std::clamp(settings.lightness_delta, -100, 100);
    settings.colorize_lightness = std::clamp(settings.colorize_lightness, -100, 100);
    settings.colorize_saturation = std::clamp(settings.colorize_saturation, 0, 100);
    settings.colorize_hue = std::clamp(settings.colorize_hue, 0, 360);
    if (settings.colorize_hue == 360) {
        settings.colorize_hue = 0;
    }
    return settings;
}

HueSaturationAdjustment to_hue_saturation_adjustment(HueSaturationSettings const& settings)
{
    HueSaturationSettings const s = clamp_hue_saturation_settings(settings);
    return HueSaturationAdjustment{s.hue_shift, s.saturation_delta, s.lightness_delta, s.colorize, s.colorize_hue,
        s.colorize_saturation, s.colorize_lightness};
}

HueSaturationSettings to_hue_saturation_settings(HueSaturationAdjustment const& adjustment)
{
    return clamp_hue_saturation_settings(HueSaturationSettings{adjustment.hue_shift, adjustment.saturation_delta,
        adjustment.lightness_delta, adjustment.colorize, adjustment.colorize_hue, adjustment.colorize_saturation,
        adjustment.colorize_lightness});
}

void apply_levels_to_pixels(
    PixelBuffer& pixels, Rect placement, QRegion const& selection, LevelsAdjustment settings, FilterProgress const* progress)
{
    // The adjustment layer's own mapping, so Image > Adjustments > Levels and
    // a Levels layer with the same records give the same pixels.
    ChannelTables tables{};
    for (int v = 0; v < 256; ++v) {
        auto const byte = std::uint8_t(v);
        RgbColor const out = apply_levels(settings, RgbColor{byte, byte, byte});
        tables[0][std::size_t(v)] = out.r;
        tables[1][std::size_t(v)] = out.g;
        tables[2][std::size_t(v)] = out.b;
    }
    apply_channel_tables(pixels, placement, selection, tables, progress);
}

void apply_curves_to_pixels(
    PixelBuffer& pixels, Rect placement, QRegion const& selection, CurvesAdjustment settings, FilterProgress const* progress)
{
    CurvesLut const lut = build_curves_lut(settings);
    ChannelTables tables{};
    for (std::size_t c = 0; c < 3; ++c) {
        std::memcpy(tables[c].data(), lut.data() + c * 256, 256);
    }
    apply_channel_tables(pixels, placement, selection, tables, progress);
}

void apply_color_balance_to_pixels(PixelBuffer& pixels, Rect placement, QRegion const& selection,
    ColorBalanceSettings settings, FilterProgress const* progress)
{
    std::array<int, 3> const offsets{percent_of_full_scale(std::clamp(settings.cyan_red, -100, 100)),
        percent_of_full_scale(std::clamp(settings.magenta_green, -100, 100)),
        percent_of_full_scale(std::clamp(settings.yellow_blue, -100, 100))};
    ChannelTables tables{};
    for (std::size_t c = 0; c < 3; ++c) {
        for (int v = 0; v < 256; ++v) {
            tables[c][std::size_t(v)] = std::uint8_t(std::clamp(v + offsets[c], 0, 255));
        }
    }
    apply_channel_tables(pixels, placement, selection, tables, progress);
}

void apply_hue_saturation_to_pixels(PixelBuffer& pixels, Rect placement, QRegion const& selection,
    HueSaturationSettings settings, FilterProgress const* progress)
{
    if (settings.colorize) {
        AdjustmentSettings adjustment;
        adjustment.kind = AdjustmentKind::hue_saturation;
        adjustment.hue_saturation = to_hue_saturation_adjustment(settings);
        // Colorize reads only the sum of a colour's largest and smallest
        // byte, so 511 colours answer for every pixel.
        std::array<RgbColor, 511> by_sum{};
        for (int sum = 0; sum <= 510; ++sum) {
            auto const high = std::uint8_t(std::min(sum, 255));
            auto const low = std::uint8_t(sum - high);
            by_sum[std::size_t(sum)] = apply_adjustment_to_color(RgbColor{high, low, low}, adjustment);
        }
        visit_pixels(pixels, placement, selection, progress, true, [&by_sum](std::uint8_t* bytes, int count, int channels) {
            for (int i = 0; i < count; ++i, bytes += channels) {
                int const sum = std::max({bytes[0], bytes[1], bytes[2]}) + std::min({bytes[0], bytes[1], bytes[2]});
                RgbColor const out = by_sum[std::size_t(sum)];
                bytes[0] = out.r;
                bytes[1] = out.g;
                bytes[2] = out.b;
            }
        });
        return;
    }
    int const shift = std::clamp(settings.hue_shift, -180, 180);
    int const saturation = percent_of_full_scale(std::clamp(settings.saturation_delta, -100, 100));
    int const lightness = percent_of_full_scale(std::clamp(settings.lightness_delta, -100, 100));
    visit_pixels(pixels, placement, selection, progress, false, [&](std::uint8_t* bytes, int count, int channels) {
        for (int i = 0; i < count; ++i, bytes += channels) {
            QColor const in(bytes[0], bytes[1], bytes[2]);
            int hue = (std::max(in.hslHue(), 0) + shift) % 360;
            if (hue < 0) {
                hue += 360;
            }
            int const s = std::clamp(in.hslSaturation() + saturation, 0, 255);
            int const l = std::clamp(in.lightness() + lightness, 0, 255);
            QColor const out = QColor::fromHsl(hue, s, l, 255);
            bytes[0] = std::uint8_t(out.red());
            bytes[1] = std::uint8_t(out.green());
            bytes[2] = std::uint8_t(out.blue());
        }
    });
}

QRegion region_in_rect(QRegion const& selection, Rect rect)
{
    if (selection.isEmpty() || rect.empty()) {
        return {};
    }
    return selection.intersected(QRect(rect.x, rect.y, rect.width, rect.height));
}

PixelBuffer copy_pixel_rect(PixelBuffer const& source, int x, int y, int width, int height)
{
    return detail::cut_pixel_buffer(source, Rect{x, y, width, height});
}

void paste_pixels_at(PixelBuffer& destination, PixelBuffer const& source, int x, int y)
{
    // Parts falling outside the destination are left out rather than written
    // past its rows.
    int const first_column = std::max(0, -x);
    int const end_column = std::min(source.width(), destination.width() - x);
    if (first_column >= end_column || !(destination.format() == source.format())) {
        return;
    }
    std::size_t const bytes_per = std::size_t(bytes_per_pixel(source.format()));
    for (int row = std::max(0, -y); row < source.height() && y + row < destination.height(); ++row) {
        std::memcpy(destination.pixel(x + first_column, y + row), source.pixel(first_column, row),
            std::size_t(end_column - first_column) * bytes_per);
    }
}

void restore_pixels_outside_region(
    PixelBuffer& processed, PixelBuffer const& source, QRegion const& selection, Rect placement)
{
    if (selection.isEmpty() || !(processed.format() == source.format()) || processed.width() != source.width()
        || processed.height() != source.height()) {
        return;
    }
    QRegion const inside = region_in_rect(selection, placement);
    std::size_t const bytes_per = std::size_t(bytes_per_pixel(source.format()));
    PixelBuffer result = source;
    for (QRect const& rect : inside) {
        int const left = std::max(rect.left() - placement.x, 0);
        int const right = std::min(rect.right() - placement.x, processed.width() - 1);
        int const top = std::max(rect.top() - placement.y, 0);
        int const bottom = std::min(rect.bottom() - placement.y, processed.height() - 1);
        if (left > right || top > bottom) {
            continue;
        }
        std::size_t const span = std::size_t(right - left + 1) * bytes_per;
        for (int row = top; row <= bottom; ++row) {
            std::memcpy(result.pixel(left, row), processed.pixel(left, row), span);
        }
    }
    processed = std::move(result);
}

} // namespace velmor::ui
