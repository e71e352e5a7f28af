#include "core/adjust/apply_adjustment.h"

#include "core/adjust/hue_saturation_pairs.h"
#include "core/pixels/blend_mode.h"
#include "core/threads/worker_pool.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <memory>
#include <mutex>
#include <vector>

namespace velmor {
namespace {

// Fraction of the available lightness range used as colour spread, by
// colorize saturation 0..100.
constexpr double colorize_saturation_table[101] = {
    0.0, 0.007905262, 0.019710941, 0.027668416, 0.039421881,
    0.047270696, 0.059073014, 0.06694671, 0.078843763, 0.08664042,
    0.098455023, 0.110265169, 0.118146027, 0.12996063, 0.137863155,
    0.14980315, 0.157507281, 0.169323089, 0.177190272, 0.189000384,
    0.200803537, 0.208678535, 0.220530338, 0.228370759, 0.240176779,
    0.249015748, 0.25992126, 0.267786839, 0.279548726, 0.287450787,
    0.299606299, 0.311067367, 0.318931578, 0.330738946, 0.338646177,
    0.350410526, 0.358300525, 0.370104305, 0.378000768, 0.389797144,
    0.401607074, 0.409465789, 0.421278069, 0.429150262, 0.441060676,
    0.448841267, 0.460652039, 0.468626969, 0.480353559, 0.488212135,
    0.501968504, 0.511857893, 0.519710941, 0.531513797, 0.539421881,
    0.551231577, 0.559073014, 0.571147357, 0.578843763, 0.590730136,
    0.602385922, 0.610265169, 0.622070134, 0.62996063, 0.641761664,
    0.64980315, 0.661437828, 0.669323089, 0.681130891, 0.689000384,
    0.700803537, 0.712621052, 0.720530338, 0.732303348, 0.740176779,
    0.751984252, 0.75992126, 0.771696337, 0.779548726, 0.791502625,
    0.803170548, 0.811067367, 0.822875656, 0.830738946, 0.842556139,
    0.850410526, 0.862224811, 0.870104305, 0.881917104, 0.889797144,
    0.901607074, 0.913423683, 0.921278069, 0.9332021, 0.941060676,
    0.952793047, 0.960652039, 0.972459005, 0.980353559, 0.992156742,
    1.0039525,
};

// Position of the middle channel between the smallest (0) and the largest
// (255) within each hue's 60-degree sector, by hue in degrees.
constexpr std::uint8_t colorize_hue_table[360] = {
    0, 0, 7, 14, 14, 21, 28, 28, 34, 40, 47, 47, 53, 59, 59, 65, 71, 76, 76, 82,
    88, 88, 93, 99, 104, 104, 110, 115, 115, 121, 126, 132, 132, 137, 142, 142, 148, 153, 159, 159,
    165, 170, 170, 176, 182, 187, 187, 193, 199, 199, 205, 211, 211, 218, 224, 231, 231, 237, 244, 244,
    255, 255, 244, 244, 237, 231, 231, 224, 218, 211, 211, 205, 199, 199, 193, 187, 182, 182, 176, 170,
    170, 165, 159, 153, 153, 148, 142, 142, 137, 132, 126, 126, 121, 115, 115, 110, 104, 104, 99, 93,
    88, 88, 82, 76, 76, 71, 65, 59, 59, 53, 47, 47, 40, 34, 28, 28, 21, 14, 14, 7,
    0, 0, 0, 7, 14, 14, 21, 28, 34, 34, 40, 47, 47, 53, 59, 65, 65, 71, 76, 76,
    82, 88, 88, 93, 99, 104, 104, 110, 115, 115, 121, 126, 132, 132, 137, 142, 142, 148, 153, 159,
    159, 165, 170, 170, 176, 182, 187, 187, 193, 199, 199, 205, 211, 218, 218, 224, 231, 231, 237, 244,
    255, 255, 244, 237, 237, 231, 224, 224, 218, 211, 205, 205, 199, 193, 193, 187, 182, 176, 176, 170,
    165, 165, 159, 153, 148, 148, 142, 137, 137, 132, 126, 121, 121, 115, 110, 110, 104, 99, 93, 93,
    88, 82, 82, 76, 71, 65, 65, 59, 53, 53, 47, 40, 40, 34, 28, 21, 21, 14, 7, 7,
    0, 0, 7, 7, 14, 21, 21, 28, 34, 40, 40, 47, 53, 53, 59, 65, 71, 71, 76, 82,
    82, 88, 93, 99, 99, 104, 110, 110, 115, 121, 126, 126, 132, 137, 137, 142, 148, 148, 153, 159,
    165, 165, 170, 176, 176, 182, 187, 193, 193, 199, 205, 205, 211, 218, 224, 224, 231, 237, 237, 244,
    255, 255, 255, 244, 237, 237, 231, 224, 218, 218, 211, 205, 205, 199, 193, 187, 187, 182, 176, 176,
    170, 165, 165, 159, 153, 148, 148, 142, 137, 137, 132, 126, 121, 121, 115, 110, 110, 104, 99, 93,
    93, 88, 82, 82, 76, 71, 65, 65, 59, 53, 53, 47, 40, 34, 34, 28, 21, 21, 14, 7,
};

// Each thread remembers the last curves it applied and their table: the
// compositor calls the per-colour function per pixel, and rebuilding the
// splines per pixel would dominate.
struct CurvesCache {
    CurvesAdjustment curves;
    CurvesLut lut{};
    bool valid = false;
};

CurvesLut const& cached_curves_lut(CurvesAdjustment const& curves)
{
    thread_local CurvesCache cache;
    if (!cache.valid || !(cache.curves == curves)) {
        cache.curves = curves;
        cache.lut = build_curves_lut(curves);
        cache.valid = true;
    }
    return cache.lut;
}

RgbColor through_lut(RgbColor color, std::array<std::uint8_t, 768> const& lut)
{
    return RgbColor{lut[color.r], lut[256 + color.g], lut[512 + color.b]};
}

double hue_to_channel(double p, double q, double t)
{
    if (t < 0.0) {
        t += 1.0;
    }
    if (t > 1.0) {
        t -= 1.0;
    }
    if (t < 1.0 / 6.0) {
        return p + (q - p) * 6.0 * t;
    }
    if (t < 1.0 / 2.0) {
        return q;
    }
    if (t < 2.0 / 3.0) {
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    }
    return p;
}

// Lightness moves each channel byte on its own, before hue and saturation
// see the colour: towards white by the fraction L of what is left,
// c + (255 - c)·L, or towards black, c·(1 + L), rounded to the nearest byte
// with halves up; colorize moves its grey by the same rule. Files saved
// with lightness and saturation together show this order: the saturation
// step brings a darkened pale colour's largest channel back to full, which
// an HSL lightness change, or one after the saturation step, leaves dark.
// `lightness` is already clamped to -100..100.
std::uint8_t lit_byte(std::uint8_t c, int lightness)
{
    return std::uint8_t(lightness > 0 ? c + ((255 - c) * lightness + 50) / 100 : (c * (100 + lightness) + 50) / 100);
}

std::array<std::uint8_t, 256> lightness_bytes(int lightness_delta)
{
    int const lightness = std::clamp(lightness_delta, -100, 100);
    std::array<std::uint8_t, 256> bytes{};
    for (int c = 0; c < 256; ++c) {
        bytes[std::size_t(c)] = lit_byte(std::uint8_t(c), lightness);
    }
    return bytes;
}

RgbColor apply_hue_saturation(RgbColor color, HueSaturationAdjustment const& hs)
{
    double const hue_shift = std::clamp(hs.hue_shift, -180, 180);
    double const saturation_delta = std::clamp(hs.saturation_delta, -100, 100);
    int const lightness = std::clamp(hs.lightness_delta, -100, 100);

    double const r = lit_byte(color.r, lightness) / 255.0;
    double const g = lit_byte(color.g, lightness) / 255.0;
    double const b = lit_byte(color.b, lightness) / 255.0;
    double const mx = std::max({r, g, b});
    double const mn = std::min({r, g, b});
    double const l = (mx + mn) / 2.0;
    double s = 0.0;
    double h = 0.0;
    double const range = mx - mn;
    if (range > 0.0) {
        s = l > 0.5 ? range / (2.0 - mx - mn) : range / (mx + mn);
        if (r == mx) {
            h = ((g - b) / range + (g < b ? 6.0 : 0.0)) / 6.0;
        } else if (g == mx) {
            h = ((b - r) / range + 2.0) / 6.0;
        } else {
            h = ((r - g) / range + 4.0) / 6.0;
        }
    }
    double const s2 = std::clamp(s + saturation_delta / 100.0, 0.0, 1.0);
    if (s2 <= 0.0) {
        std::uint8_t const v = clamp_byte(float(l * 255.0));
        return RgbColor{v, v, v};
    }
    double h2 = h + hue_shift / 360.0;
    h2 -= std::floor(h2);
    double const q = l < 0.5 ? l * (1.0 + s2) : l + s2 - l * s2;
    double const p = 2.0 * l - q;
    return RgbColor{clamp_byte(float(hue_to_channel(p, q, h2 + 1.0 / 3.0) * 255.0)),
        clamp_byte(float(hue_to_channel(p, q, h2) * 255.0)),
        clamp_byte(float(hue_to_channel(p, q, h2 - 1.0 / 3.0) * 255.0))};
}

// Hue/saturation over many pixels: everything that depends only on a
// colour's largest and smallest channel (lightness, saturation and the two
// HSL mixing levels) is worked out once per pair of bytes, so a pixel costs
// its hue alone. The steps are those of apply_hue_saturation, in its order;
// a colour whose saturation reaches 0 gets its grey from the mixing itself
// (both levels equal its lightness). The per-channel lightness sits in the
// unit table (byte to lit fraction): it keeps the order of bytes, so a
// colour's largest and smallest byte stay its largest and smallest lit
// channels, and where it makes two channels equal, either one read as the
// largest gives the same hue.
class HueSaturationPairs {
public:
    explicit HueSaturationPairs(HueSaturationAdjustment const& hs)
        : hue_shift_(std::clamp(hs.hue_shift, -180, 180)),
          saturation_delta_(std::clamp(hs.saturation_delta, -100, 100)),
          pairs_(std::make_unique<Pair[]>(detail::hue_saturation_pair_count))
    {
        double const saturation_delta = saturation_delta_;
        std::array<std::uint8_t, 256> const lit = lightness_bytes(hs.lightness_delta);
        for (int i = 0; i < 256; ++i) {
            unit_[i] = lit[std::size_t(i)] / 255.0;
        }
        for (unsigned high = 0; high < 256; ++high) {
            for (unsigned low = 0; low <= high; ++low) {
                double const mx = unit_[high];
                double const mn = unit_[low];
                double const l = (mx + mn) / 2.0;
                double s = 0.0;
                double const range = mx - mn;
                if (range > 0.0) {
                    s = l > 0.5 ? range / (2.0 - mx - mn) : range / (mx + mn);
                }
                double const s2 = std::clamp(s + saturation_delta / 100.0, 0.0, 1.0);
                Pair& pair = pairs_[detail::hue_saturation_pair_index(high, low)];
                pair.q = l < 0.5 ? l * (1.0 + s2) : l + s2 - l * s2;
                pair.p = 2.0 * l - pair.q;
            }
        }
    }

    RgbColor operator()(RgbColor color) const
    {
        std::uint8_t const high = std::max({color.r, color.g, color.b});
        std::uint8_t const low = std::min({color.r, color.g, color.b});
        Pair const& pair = pairs_[detail::hue_saturation_pair_index(high, low)];
        double const r = unit_[color.r];
        double const g = unit_[color.g];
        double const b = unit_[color.b];
        double const range = unit_[high] - unit_[low];
        double h = 0.0;
        if (range > 0.0) {
            if (color.r == high) {
                h = ((g - b) / range + (g < b ? 6.0 : 0.0)) / 6.0;
            } else if (color.g == high) {
                h = ((b - r) / range + 2.0) / 6.0;
            } else {
                h = ((r - g) / range + 4.0) / 6.0;
            }
        }
        double h2 = h + hue_shift_ / 360.0;
        h2 -= std::floor(h2);
        return RgbColor{clamp_byte(float(hue_to_channel(pair.p, pair.q, h2 + 1.0 / 3.0) * 255.0)),
            clamp_byte(float(hue_to_channel(pair.p, pair.q, h2) * 255.0)),
            clamp_byte(float(hue_to_channel(pair.p, pair.q, h2 - 1.0 / 3.0) * 255.0))};
    }

    // The colours first..end-1 of the bytes, one every `step` bytes: as many
    // as the vector lanes take, the rest one by one.
    void map(std::uint8_t* base, std::size_t step, std::size_t first, std::size_t end) const
    {
        detail::HueSaturationTables const tables{
            pairs_.get(), unit_, hue_shift_ / 360.0, saturation_delta_ / 100.0};
        for (std::size_t n = first + detail::hue_saturation_wide(tables, base, step, first, end); n < end; ++n) {
            std::uint8_t* pixel = base + n * step;
            RgbColor const out = (*this)(RgbColor{pixel[0], pixel[1], pixel[2]});
            pixel[0] = out.r;
            pixel[1] = out.g;
            pixel[2] = out.b;
        }
    }

private:
    using Pair = detail::HueSaturationPair;

    double hue_shift_;
    double saturation_delta_;
    double unit_[256];
    std::unique_ptr<Pair[]> pairs_;
};

// The pair tables of the last settings asked for, shared by every thread:
// the compositor makes a row map for every strip it draws, on threads that
// live for one render, so the tables are filled once per settings instead
// of once per thread and render.
std::shared_ptr<HueSaturationPairs const> shared_hue_saturation_pairs(HueSaturationAdjustment const& hs)
{
    static std::mutex mutex;
    static HueSaturationAdjustment last_settings;
    static std::shared_ptr<HueSaturationPairs const> last_pairs;
    std::lock_guard<std::mutex> const lock(mutex);
    if (!last_pairs || !(last_settings == hs)) {
        last_pairs = std::make_shared<HueSaturationPairs const>(hs);
        last_settings = hs;
    }
    return last_pairs;
}

// Runs `work(first, end)` over bands of the items 0..count-1 on up to
// `max_threads` threads (0: the machine's, up to eight); small images stay on
// the calling thread, where handing bands to workers would cost more than it
// saves. Threads take small bands from a shared counter, so one thread that the
// system holds back does not hold up the whole image.
template <typename Work>
void for_bands(std::size_t count, int max_threads, Work const& work)
{
    constexpr std::size_t items_per_thread = std::size_t(1) << 19;
    constexpr std::size_t band = std::size_t(1) << 16;
    std::size_t const allowed = max_threads > 0 ? std::size_t(max_threads) : std::min(hardware_thread_count(), std::size_t(8));
    std::size_t const threads = std::min(allowed, std::max<std::size_t>(1, count / items_per_thread));
    if (threads <= 1) {
        work(0, count);
        return;
    }
    run_on_workers(
        (count + band - 1) / band,
        [&](std::size_t index) {
            std::size_t const first = index * band;
            work(first, std::min(count, first + band));
        },
        threads);
}

// Maps every whole colour of the bytes (the pixels of the per-colour loop of
// apply_adjustment_to_pixels) in bands on threads. `make_map` gives each band
// its own mapping, so tables sit on the band's own stack and the compiler
// need not reload them after every byte written.
template <typename MakeMap>
void map_colors(std::span<std::uint8_t> bytes, std::size_t step, int max_threads, MakeMap const& make_map)
{
    std::size_t const count = bytes.size() < 3 ? 0 : (bytes.size() - 3) / step + 1;
    std::uint8_t* const base = bytes.data();
    for_bands(count, max_threads, [&](std::size_t first, std::size_t end) {
        auto const map = make_map();
        std::uint8_t* const start = base;
        std::size_t const stride = step;
        for (std::size_t n = first; n < end; ++n) {
            std::uint8_t* pixel = start + n * stride;
            RgbColor const out = map(RgbColor{pixel[0], pixel[1], pixel[2]});
            pixel[0] = out.r;
            pixel[1] = out.g;
            pixel[2] = out.b;
        }
    });
}

RgbColor apply_colorize(RgbColor color, HueSaturationAdjustment const& hs)
{
    int hue = hs.colorize_hue % 360;
    if (hue < 0) {
        hue += 360;
    }
    int const saturation = std::clamp(hs.colorize_saturation, 0, 100);
    int const lightness = std::clamp(hs.colorize_lightness, -100, 100);
    int const u = lit_byte(
        std::uint8_t((std::max({color.r, color.g, color.b}) + std::min({color.r, color.g, color.b})) / 2), lightness);
    double const spread = colorize_saturation_table[saturation] * std::min(255 - u, u);
    int const hi = std::min(u + int(std::floor(spread + 0.5)), 255);
    int const lo = std::max(u - int(std::floor(spread)), 0);
    int const mid = lo + int(std::floor(colorize_hue_table[hue] * double(hi - lo) / 255.0 + 0.5));
    auto const H = std::uint8_t(hi);
    auto const M = std::uint8_t(mid);
    auto const L = std::uint8_t(lo);
    switch (hue / 60) {
    case 0: return RgbColor{H, M, L};
    case 1: return RgbColor{M, H, L};
    case 2: return RgbColor{L, H, M};
    case 3: return RgbColor{L, M, H};
    case 4: return RgbColor{M, L, H};
    default: return RgbColor{H, L, M};
    }
}

// Colorize sees only the sum of a colour's largest and smallest channel, so
// 511 colours answer for all of them.
std::array<RgbColor, 511> colorize_by_sum(HueSaturationAdjustment const& hs)
{
    std::array<RgbColor, 511> by_sum{};
    for (int sum = 0; sum <= 510; ++sum) {
        auto const high = std::uint8_t(std::min(sum, 255));
        auto const low = std::uint8_t(sum - high);
        by_sum[std::size_t(sum)] = apply_colorize(RgbColor{high, low, low}, hs);
    }
    return by_sum;
}

int balance_offset(int value)
{
    return int(std::lround(double(std::clamp(value, -100, 100)) * 255.0 / 100.0));
}

std::uint8_t shift_channel(std::uint8_t channel, int offset)
{
    return std::uint8_t(std::clamp(int(channel) + offset, 0, 255));
}

RgbColor apply_color_balance(RgbColor color, AdjustmentSettings const& settings)
{
    return RgbColor{shift_channel(color.r, balance_offset(settings.cyan_red)),
        shift_channel(color.g, balance_offset(settings.magenta_green)),
        shift_channel(color.b, balance_offset(settings.yellow_blue))};
}

bool levels_record_is_identity(LevelsRecord record)
{
    LevelsRecord const r = clamp_levels_record(record);
    return r.black_input <= 0 && r.white_input >= 255 && r.gamma_percent == 100 && r.black_output <= 0
        && r.white_output >= 255;
}

} // namespace

RgbColor apply_adjustment_to_color(RgbColor color, AdjustmentSettings const& settings)
{
    switch (settings.kind) {
    case AdjustmentKind::levels:
        return apply_levels(settings.levels, color);
    case AdjustmentKind::curves:
        return through_lut(color, cached_curves_lut(settings.curves));
    case AdjustmentKind::hue_saturation:
        return settings.hue_saturation.colorize ? apply_colorize(color, settings.hue_saturation)
                                                : apply_hue_saturation(color, settings.hue_saturation);
    case AdjustmentKind::color_balance:
        return apply_color_balance(color, settings);
    }
    return color;
}

std::optional<AdjustmentLut> build_adjustment_lut(AdjustmentSettings const& settings)
{
    if (settings.kind == AdjustmentKind::curves) {
        return build_curves_lut(settings.curves);
    }
    if (settings.kind == AdjustmentKind::hue_saturation) {
        return std::nullopt;
    }
    AdjustmentLut lut{};
    for (int i = 0; i < 256; ++i) {
        auto const v = std::uint8_t(i);
        RgbColor const mapped = apply_adjustment_to_color(RgbColor{v, v, v}, settings);
        lut[i] = mapped.r;
        lut[256 + i] = mapped.g;
        lut[512 + i] = mapped.b;
    }
    return lut;
}

void apply_adjustment_to_pixels(PixelBuffer& pixels, AdjustmentSettings const& settings)
{
    apply_adjustment_to_pixels(pixels, settings, 0);
}

void apply_adjustment_to_pixels(PixelBuffer& pixels, AdjustmentSettings const& settings, int max_threads)
{
    PixelFormat const format = pixels.format();
    if (pixels.empty() || format.bit_depth != BitDepth::bits_8 || format.channels < 3) {
        return;
    }
    std::optional<AdjustmentLut> const lut = build_adjustment_lut(settings);
    std::size_t const step = format.channels;
    auto bytes = pixels.data();
    if (lut) {
        // Table lookups run at memory speed, which one thread does not reach.
        std::size_t const count = bytes.size() < 3 ? 0 : (bytes.size() - 3) / step + 1;
        std::uint8_t* const base = bytes.data();
        for_bands(count, max_threads, [&](std::size_t first, std::size_t end) {
            map_through_adjustment_lut(base + first * step, end - first, step, *lut);
        });
        return;
    }
    if (settings.kind == AdjustmentKind::hue_saturation && !settings.hue_saturation.colorize) {
        std::shared_ptr<HueSaturationPairs const> const pairs = shared_hue_saturation_pairs(settings.hue_saturation);
        std::size_t const count = bytes.size() < 3 ? 0 : (bytes.size() - 3) / step + 1;
        std::uint8_t* const base = bytes.data();
        for_bands(count, max_threads, [&](std::size_t first, std::size_t end) { pairs->map(base, step, first, end); });
        return;
    }
    if (settings.kind == AdjustmentKind::hue_saturation) {
        std::array<RgbColor, 511> const by_sum = colorize_by_sum(settings.hue_saturation);
        map_colors(bytes, step, max_threads, [&by_sum] {
            return [table = by_sum](RgbColor color) {
                return table[std::size_t(std::max({color.r, color.g, color.b}) + std::min({color.r, color.g, color.b}))];
            };
        });
        return;
    }
    for (std::size_t i = 0; i + 2 < bytes.size(); i += step) {
        RgbColor const in{bytes[i], bytes[i + 1], bytes[i + 2]};
        RgbColor const out = apply_adjustment_to_color(in, settings);
        bytes[i] = out.r;
        bytes[i + 1] = out.g;
        bytes[i + 2] = out.b;
    }
}

struct AdjustmentRowMap::Road {
    AdjustmentKind kind = AdjustmentKind::levels;
    std::optional<AdjustmentLut> lut;
    std::shared_ptr<HueSaturationPairs const> hue_saturation;
    std::array<RgbColor, 511> by_sum{};
    AdjustmentSettings settings; // for kinds outside the enumeration
};

AdjustmentRowMap::AdjustmentRowMap(AdjustmentSettings const& settings) : road_(std::make_unique<Road>())
{
    road_->kind = settings.kind;
    road_->settings = settings;
    road_->lut = build_adjustment_lut(settings);
    if (road_->lut || settings.kind != AdjustmentKind::hue_saturation) {
        return;
    }
    if (!settings.hue_saturation.colorize) {
        road_->hue_saturation = shared_hue_saturation_pairs(settings.hue_saturation);
        return;
    }
    road_->by_sum = colorize_by_sum(settings.hue_saturation);
}

AdjustmentRowMap::~AdjustmentRowMap() = default;

void AdjustmentRowMap::map_rgb(std::uint8_t* rgb, std::size_t count) const
{
    map_pixels(rgb, count, 3);
}

void AdjustmentRowMap::map_pixels(std::uint8_t* pixels, std::size_t count, std::size_t step) const
{
    Road const& road = *road_;
    if (road.lut) {
        map_through_adjustment_lut(pixels, count, step, *road.lut);
        return;
    }
    if (road.hue_saturation) {
        road.hue_saturation->map(pixels, step, 0, count);
        return;
    }
    if (road.kind == AdjustmentKind::hue_saturation) {
        for (std::size_t i = 0; i < count; ++i, pixels += step) {
            RgbColor const out = road.by_sum[std::size_t(
                std::max({pixels[0], pixels[1], pixels[2]}) + std::min({pixels[0], pixels[1], pixels[2]}))];
            pixels[0] = out.r;
            pixels[1] = out.g;
            pixels[2] = out.b;
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i, pixels += step) {
        RgbColor const out = apply_adjustment_to_color(RgbColor{pixels[0], pixels[1], pixels[2]}, road.settings);
        pixels[0] = out.r;
        pixels[1] = out.g;
        pixels[2] = out.b;
    }
}

void map_through_adjustment_lut(std::uint8_t* pixels, std::size_t count, std::size_t step, AdjustmentLut const& lut)
{
    // A copy on this stack, which no pixel store can reach, so the loop
    // keeps the table's address in a register instead of reloading it.
    AdjustmentLut const table = lut;
    std::size_t i = 0;
    if (step == 4) {
        for (; i < count; ++i, pixels += 4) {
            pixels[0] = table[pixels[0]];
            pixels[1] = table[256 + pixels[1]];
            pixels[2] = table[512 + pixels[2]];
        }
        return;
    }
    for (; i < count; ++i, pixels += step) {
        pixels[0] = table[pixels[0]];
        pixels[1] = table[256 + pixels[1]];
        pixels[2] = table[512 + pixels[2]];
    }
}

bool adjustment_has_effect(AdjustmentSettings const& settings)
{
    switch (settings.kind) {
    case AdjustmentKind::levels: {
        LevelsAdjustment const& l = settings.levels;
        return !(levels_record_is_identity(l.master) && levels_record_is_identity(l.red)
            && levels_record_is_identity(l.green) && levels_record_is_identity(l.blue));
    }
    case AdjustmentKind::curves: {
        CurvesLut const lut = build_curves_lut(settings.curves);
        for (int i = 0; i < 768; ++i) {
            if (lut[i] != i % 256) {
                return true;
            }
        }
        return false;
    }
    case AdjustmentKind::hue_saturation: {
        HueSaturationAdjustment const& hs = settings.hue_saturation;
        return hs.colorize || hs.hue_shift != 0 || hs.saturation_delta != 0 || hs.lightness_delta != 0;
    }
    case AdjustmentKind::color_balance:
        return settings.cyan_red != 0 || settings.magenta_green != 0 || settings.yellow_blue != 0;
    }
    return false;
}

} // namespace velmor
