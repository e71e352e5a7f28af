/*
 * Works out how much paint one dab adds to a pixel that earlier dabs of the stroke may have
 * touched. Layer strokes rebuild the pixel from its pre-stroke value at the new total coverage;
 * the palette variant gates and snaps around that same blend. The plane-based function instead
 * returns a share to lay over what is already there. In all three the stored coverage only rises,
 * by more than a small slack at a time.
 */
#include "ui/canvas/brush/stroke_compositor.h"

#include "core/pixels/blend_mode.h"

#include <algorithm>
#include <array>

namespace velmor::ui {

namespace {

constexpr float saturation_slack = 5e-4f;


std::uint8_t channel_of(std::uint32_t packed, int index)
{
    return static_cast<std::uint8_t>((packed >> (8 * index)) & 0xffu);
}

float stroke_cap(EditColor primary)
{
    return std::clamp(std::max<int>(primary.a, 1) / 255.0f, 1.0f / 255.0f, 1.0f);
}

} // namespace

bool blend_stroke_pixel_from_original(std::uint8_t* pixel, int channels, std::uint32_t original, EditColor primary,
    bool preserve_transparency, float dab_coverage, bool erase, float& coverage, float limit)
{
    float const k = std::clamp(dab_coverage, 0.0f, 1.0f);
    if (k <= 0.0f) {
        return false;
    }
    float const f = stroke_cap(primary);
    float const ceiling = f * std::clamp(limit, 0.0f, 1.0f);
    std::uint8_t const original_alpha = channel_of(original, 3);
    bool const preserve = preserve_transparency && channels >= 4;
    if (preserve && (original_alpha == 0 || erase)) {
        return false;
    }
    float const h = coverage;
    // Two dabs with k = 0.5 and f = 1 give 0.5, then 1 - 0.5 x 0.5 = 0.75; a ceiling of 0.6 would
    // stop the second at 0.6.
    float const n = std::min(1.0f - (1.0f - h) * (1.0f - k * f), ceiling);
    if (n <= h + saturation_slack) {
        return false;
    }
    coverage = n;
    std::uint8_t out[4];
    std::uint8_t const o0 = channel_of(original, 0);
    std::uint8_t const o1 = channel_of(original, 1);
    std::uint8_t const o2 = channel_of(original, 2);
    if (erase) {
        out[0] = o0;
        out[1] = o1;
        out[2] = o2;
        out[3] = clamp_byte((1.0f - n) * original_alpha);
    } else if (channels == 3 || preserve) {
        if (n >= 0.999f) {
            out[0] = primary.r;
            out[1] = primary.g;
            out[2] = primary.b;
        } else {
            float const m = 1.0f - n;
            out[0] = clamp_byte(primary.r * n + o0 * m);
            out[1] = clamp_byte(primary.g * n + o1 * m);
            out[2] = clamp_byte(primary.b * n + o2 * m);
        }
        out[3] = original_alpha;
    } else if (original_alpha == 0) {
        out[0] = primary.r;
        out[1] = primary.g;
        out[2] = primary.b;
        // At least 1: n = 0.001 comes to 0.255 and would otherwise leave the painted pixel fully
        // transparent.
        out[3] = std::max<std::uint8_t>(clamp_byte(255.0f * n), 1);
    } else {
        float const a = original_alpha / 255.0f;
        // Source-over with unpremultiplied colour: a = 0.5 and n = 0.5 give q = 0.75 and w = 0.25,
        // so the primary weighs 2/3 and the original 1/3.
        float const q = a * (1.0f - n) + n;
        float const w = a * (1.0f - n);
        out[0] = clamp_byte((primary.r * n + o0 * w) / q);
        out[1] = clamp_byte((primary.g * n + o1 * w) / q);
        out[2] = clamp_byte((primary.b * n + o2 * w) / q);
        out[3] = clamp_byte(255.0f * q);
    }
    int const written = std::min(channels, 4);
    bool changed = false;
    for (int c = 0; c < written; ++c) {
        changed |= pixel[c] != out[c];
        pixel[c] = out[c];
    }
    return changed;
}

bool blend_stroke_pixel_for_palette(std::uint8_t* pixel, int channels, std::uint32_t original, EditColor primary,
    bool preserve_transparency, float dab_coverage, bool erase, float& coverage, PaletteSnapContext const& palette,
    float limit)
{
    if (dab_coverage < palette.coverage_threshold) {
        return false;
    }
    // Taken before the blend because snapping can bring the old colour back; comparing afterwards
    // reports that as no change.
    std::uint32_t const before = packed_stroke_pixel(pixel, channels);
    if (!blend_stroke_pixel_from_original(
            pixel, channels, original, primary, preserve_transparency, 1.0f, erase, coverage, limit)) {
        return false;
    }
    snap_pixel_to_palette(pixel, static_cast<unsigned short>(channels), palette);
    return packed_stroke_pixel(pixel, channels) != before;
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
    // With cap 0.5, coverage 0.5 stores 0.25 and returns 0.5; full coverage next stores 0.5 and
    // returns 0.25 / 0.75 / 0.5 = 0.67, which laid over at the cap brings the total to 0.5.
    return std::clamp((k - before) / std::max(1.0f - before, saturation_slack) / cap, 0.0f, 1.0f);
}

} // namespace velmor::ui
