#pragma once

#include "core/adjust/adjustment_settings.h"
#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace velmor {

// Red 0..255, green 256..511, blue 512..767.
using AdjustmentLut = std::array<std::uint8_t, 768>;

// The colour mapped through the settings; kinds outside the enumeration leave
// it unchanged. Curves use a per-thread cache of the last curves' table, so
// calling this per pixel with the same curves does not rebuild the table.
RgbColor apply_adjustment_to_color(RgbColor color, AdjustmentSettings const& settings);

// A per-channel table for every kind whose channels map independently; none
// for hue/saturation, which mixes channels.
std::optional<AdjustmentLut> build_adjustment_lut(AdjustmentSettings const& settings);

// In place over the first three channels of an 8-bit buffer with at least
// three channels; other buffers, and alpha, are left untouched.
void apply_adjustment_to_pixels(PixelBuffer& pixels, AdjustmentSettings const& settings);
// The same on at most `max_threads` threads (0: as many as the machine has,
// up to eight); buffers under about a million pixels stay on one thread.
void apply_adjustment_to_pixels(PixelBuffer& pixels, AdjustmentSettings const& settings, int max_threads);

// Maps packed rows of colours (three bytes each) with exactly the bytes
// apply_adjustment_to_color gives every one of them, but a row at a time:
// levels, curves and colour balance through their per-channel table,
// hue/saturation through the per-pair tables and their vector lanes, and
// colorize through its 511 colours by the sum of a colour's largest and
// smallest byte. Built once per settings; its tables are read-only, so one
// map may serve several threads.
class AdjustmentRowMap {
public:
    explicit AdjustmentRowMap(AdjustmentSettings const& settings);
    ~AdjustmentRowMap();
    AdjustmentRowMap(AdjustmentRowMap const&) = delete;
    AdjustmentRowMap& operator=(AdjustmentRowMap const&) = delete;

    void map_rgb(std::uint8_t* rgb, std::size_t count) const;
    // The same over `count` colours `step` bytes apart (at least three), of
    // which only the first three bytes are read or written.
    void map_pixels(std::uint8_t* pixels, std::size_t count, std::size_t step) const;

    struct Road;

private:
    std::unique_ptr<Road> road_;
};

// The first three bytes of `count` colours `step` bytes apart (at least
// three) through the per-channel table, in place; other bytes are kept.
void map_through_adjustment_lut(std::uint8_t* pixels, std::size_t count, std::size_t step, AdjustmentLut const& lut);

// False when the settings leave every colour unchanged.
bool adjustment_has_effect(AdjustmentSettings const& settings);

} // namespace velmor
