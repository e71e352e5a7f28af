#include "ui/canvas/brush/stroke_compositor.h"

#include "core/pixels/blend_mode.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace velmor::ui {

namespace {

constexpr float saturation_slack = 5e-4f;

std::uint32_t pack(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16
        | static_cast<std::uint32_t>(a) << 24;
}

std::uint8_t channel_of(std::uint32_t packed, int index)
{
    return static_cast<std::uint8_t>((packed >> (8 * index)) & 0xffu);
}

float stroke_cap(EditColor primary)
{
    return std::clamp(std::max<int>(primary.a, 1) / 255.0f, 1.0f / 255.0f, 1.0f);
}

} // namespace

std::uint32_t stroke_original_pixel(std::optional<StrokeLayerSnapshot> const& snapshot, int x, int y)
{
    if (!snapshot) {
        return 0;
    }
    if (snapshot->bounds.contains(x, y) && !snapshot->pixels.empty()) {
        int const lx = x - snapshot->bounds.x;
        int const ly = y - snapshot->bounds.y;
        if (lx < snapshot->pixels.width() && ly < snapshot->pixels.height()) {
            std::uint8_t const* p = snapshot->pixels.pixel(lx, ly);
            int const channels = snapshot->pixels.format().channels;
            if (channels >= 4) {
                return pack(p[0], p[1], p[2], p[3]);
            }
            if (channels == 3) {
                return pack(p[0], p[1], p[2], 255);
            }
            return pack(p[0], p[0], p[0], 255);
        }
    }
    return snapshot->outside_is_white ? pack(255, 255, 255, 255) : 0;
}

bool blend_stroke_pixel_from_original(std::uint8_t* pixel, int channels, std::uint32_t original, EditColor primary,
    bool preserve_transparency, float dab_coverage, bool erase, float& coverage)
{
    float const k = std::clamp(dab_coverage, 0.0f, 1.0f);
    if (k <= 0.0f) {
        return false;
    }
    float const f = stroke_cap(primary);
    std::uint8_t const original_alpha = channel_of(original, 3);
    bool const preserve = preserve_transparency && channels >= 4;
    if (preserve && (original_alpha == 0 || erase)) {
        return false;
    }
    float const h = coverage;
    float const n = std::min(1.0f - (1.0f - h) * (1.0f - k * f), f);
    if (n <= h + saturation_slack) {
        return false;
    }
    coverage = n;
    std::array<std::uint8_t, 4> before{};
    std::memcpy(before.data(), pixel, static_cast<std::size_t>(std::min(channels, 4)));
    std::array<float, 3> const colour{
        static_cast<float>(primary.r), static_cast<float>(primary.g), static_cast<float>(primary.b)};
    if (erase) {
        for (int c = 0; c < 3 && c < channels; ++c) {
            pixel[c] = channel_of(original, c);
        }
        if (channels >= 4) {
            pixel[3] = clamp_byte((1.0f - n) * original_alpha);
        }
    } else if (channels == 3 || preserve) {
        for (int c = 0; c < 3; ++c) {
            pixel[c] = n >= 0.999f ? static_cast<std::uint8_t>(colour[c]) : clamp_byte(colour[c] * n + channel_of(original, c) * (1.0f - n));
        }
        if (channels >= 4) {
            pixel[3] = original_alpha;
        }
    } else {
        float const a = original_alpha / 255.0f;
        float const q = a * (1.0f - n) + n;
        if (original_alpha == 0) {
            pixel[0] = primary.r;
            pixel[1] = primary.g;
            pixel[2] = primary.b;
            pixel[3] = std::max<std::uint8_t>(clamp_byte(255.0f * n), 1);
        } else {
            for (int c = 0; c < 3; ++c) {
                pixel[c] = clamp_byte((colour[c] * n + channel_of(original, c) * a * (1.0f - n)) / q);
            }
            pixel[3] = clamp_byte(255.0f * q);
        }
    }
    return std::memcmp(before.data(), pixel, static_cast<std::size_t>(std::min(channels, 4))) != 0;
}

bool blend_stroke_pixel_for_palette(std::uint8_t* pixel, int channels, std::uint32_t original, EditColor primary,
    bool preserve_transparency, float dab_coverage, bool erase, float& coverage, PaletteSnapContext const& palette)
{
    if (dab_coverage < palette.coverage_threshold) {
        return false;
    }
    std::array<std::uint8_t, 4> before{};
    std::memcpy(before.data(), pixel, static_cast<std::size_t>(std::min(channels, 4)));
    if (!blend_stroke_pixel_from_original(pixel, channels, original, primary, preserve_transparency, 1.0f, erase, coverage)) {
        return false;
    }
    snap_pixel_to_palette(pixel, static_cast<unsigned short>(channels), palette);
    return std::memcmp(before.data(), pixel, static_cast<std::size_t>(std::min(channels, 4))) != 0;
}

float capped_stroke_coverage(StrokeCoveragePlane& plane, int x, int y, float coverage, float cap)
{
    cap = std::clamp(cap, 1.0f / 255.0f, 1.0f);
    float const k = std::clamp(std::clamp(coverage, 0.0f, 1.0f) * cap, 0.0f, 1.0f);
    if (k <= 0.0f) {
        return 0.0f;
    }
    float& h = plane.at(x, y);
    if (k <= h + saturation_slack) {
        return 0.0f;
    }
    float const before = h;
    h = k;
    return std::clamp((k - before) / std::max(1.0f - before, saturation_slack) / cap, 0.0f, 1.0f);
}

} // namespace velmor::ui
