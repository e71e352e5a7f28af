/*
 * Stretches red, green and blue separately so that a channel's lowest stored value becomes 0 and
 * its highest 255. stretch_tables scans the image into one lookup table per channel, and stretch
 * then applies them. The scan has to finish before the first write, because plain measures the
 * same buffer it changes; run measures the unfiltered copy and fades the result by amount.
 */
#include "filters/engine/amount_mix.h"
#include "filters/engine/filter_parameters.h"
#include "filters/engine/pixel_access.h"
#include "filters/tone/tone_filters.h"

#include <QtGlobal>

#include <array>
#include <mutex>

namespace velmor {

namespace {

using Tables = std::array<std::array<std::uint8_t, 256>, 3>;

// Every pixel counts, whatever its alpha: the range is the stored values'.
Tables stretch_tables(PixelBuffer const& pixels, RowProgress const& progress)
{
    ConstPixelRows rows = readable_rows(pixels);
    // The limits start reversed so the first value replaces both. With no rows the span stays at
    // -255 and the tables become the identity.
    std::array<int, 3> low{255, 255, 255};
    std::array<int, 3> high{0, 0, 0};
    std::mutex merge;
    run_row_bands(rows.height, progress, [&](int first, int end, RowTicker& ticker) {
        // Limits local to the band keep the lock out of the pixel loop; they are merged once per
        // band, in whatever order bands finish.
        std::array<int, 3> band_low{255, 255, 255};
        std::array<int, 3> band_high{0, 0, 0};
        for (int y = first; y < end; ++y) {
            ticker.begin_row(y);
            std::uint8_t const* p = rows.row(y);
            for (int x = 0; x < rows.width; ++x, p += rows.channels) {
                for (int c = 0; c < 3; ++c) {
                    band_low[std::size_t(c)] = std::min<int>(band_low[std::size_t(c)], p[c]);
                    band_high[std::size_t(c)] = std::max<int>(band_high[std::size_t(c)], p[c]);
                }
            }
        }
        std::lock_guard lock(merge);
        for (std::size_t c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], band_low[c]);
            high[c] = std::max(high[c], band_high[c]);
        }
    });
    Tables tables{};
    for (std::size_t c = 0; c < 3; ++c) {
        int const span = high[c] - low[c];
        // With low 50 and high 200, value 100 maps to 50 * 255 / 150 = 85.
        for (int v = 0; v < 256; ++v) {
            // A flat channel stays as it is.
            tables[c][std::size_t(v)] = span > 0 ? std::uint8_t(std::clamp((v - low[c]) * 255 / span, 0, 255)) : std::uint8_t(v);
        }
    }
    return tables;
}

void stretch(PixelBuffer& pixels, Tables const& tables, RowProgress const& progress)
{
    transform_pixels(pixels, progress, [&](std::uint8_t* p) {
        p[0] = tables[0][p[0]];
        p[1] = tables[1][p[1]];
        p[2] = tables[2][p[2]];
    });
}

void plain(PixelBuffer& pixels)
{
    stretch(pixels, stretch_tables(pixels, {}), {});
}

void run(BuiltinFilterRun const& run)
{
    int const h = run.pixels.height();
    auto const stage = FilterProgressStage::filtering;
    // Scan, stretch and mix share one count of 3h rows, starting at 0, h and 2h.
    Tables tables = stretch_tables(run.unfiltered, RowProgress{run.progress, stage, 0, 3 * h, false});
    stretch(run.pixels, tables, RowProgress{run.progress, stage, h, 3 * h, false});
    mix_with_unfiltered(
        run.pixels, run.unfiltered, int_parameter(run.invocation, "amount", 100), run.progress, 2 * h, 3 * h);
}

} // namespace

BuiltinFilterImplementation auto_contrast_filter()
{
    return {"auto_contrast", QT_TRANSLATE_NOOP("QObject", "Auto Contrast"), PlainBodyBuffers::rgb, plain, run};
}

} // namespace velmor
