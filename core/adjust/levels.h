#pragma once

#include "core/pixels/colors.h"

#include <cstdint>

namespace velmor {

// One tone mapping: inputs from black_input to white_input stretch to the
// output range after a gamma bend. The default record is the identity.
struct LevelsRecord {
    std::int32_t black_input = 0;
    std::int32_t white_input = 255;
    std::int32_t gamma_percent = 100; // gamma times 100; above 100 brightens the midtones
    std::int32_t black_output = 0;
    std::int32_t white_output = 255;

    friend bool operator==(LevelsRecord const&, LevelsRecord const&) = default;
};

enum class LevelsChannel : std::int32_t {
    rgb = 0,
    red = 1,
    green = 2,
    blue = 3,
};

// Each channel's own record applies to that channel first, then the master
// record to all three (see `apply_levels`). `channel` is only the record
// selected for editing; it does not change the mapping.
struct LevelsAdjustment {
    LevelsRecord master;
    LevelsChannel channel = LevelsChannel::rgb;
    LevelsRecord red;
    LevelsRecord green;
    LevelsRecord blue;

    friend bool operator==(LevelsAdjustment const&, LevelsAdjustment const&) = default;
};

// black_input 0..254, white_input above it up to 255, gamma_percent 10..999,
// black_output 0..255, white_output from black_output up to 255.
LevelsRecord clamp_levels_record(LevelsRecord record);

LevelsRecord levels_master_record(LevelsAdjustment const& adjustment);
void set_levels_master_record(LevelsAdjustment& adjustment, LevelsRecord record);

// The clamped record of the channel (rgb is the master); the identity record
// for a value outside the enumeration.
LevelsRecord levels_record_for_channel(LevelsAdjustment const& adjustment, LevelsChannel channel);
// Clamps and stores; a value outside the enumeration changes nothing.
void set_levels_record_for_channel(LevelsAdjustment& adjustment, LevelsChannel channel, LevelsRecord record);

// One 8-bit value through one record (clamped first), in double precision,
// rounded to the byte halves away from zero.
std::uint8_t map_levels_value(LevelsRecord const& record, std::uint8_t value);

// Each channel through its own record, then through the master record, as
// saved pictures show.
RgbColor apply_levels(LevelsAdjustment const& adjustment, RgbColor color);

} // namespace velmor
