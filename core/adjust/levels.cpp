/*
 * Maps 8-bit tones through levels records, clamping every record before use because the
 * adjustment's fields can be written directly. Reading and writing a record clamp it too, so an
 * editor sees the values the mapping works with. A colour goes through map_levels_value twice per
 * channel, and the rounding to a byte between the two passes is part of the result.
 */
#include "core/adjust/levels.h"

#include "core/pixels/blend_mode.h"

#include <algorithm>
#include <cmath>

namespace velmor {

LevelsRecord clamp_levels_record(LevelsRecord record)
{
    record.black_input = std::clamp(record.black_input, 0, 254);
    // Needs the already clamped black_input: capping that at 254 leaves room for a white_input
    // above it, which keeps the divisor in map_levels_value at 1 or more. Inputs of 300 and 10
    // become 254 and 255.
    record.white_input = record.white_input > record.black_input ? std::min(record.white_input, 255)
                                                                 : record.black_input + 1;
    record.gamma_percent = std::clamp(record.gamma_percent, 10, 999);
    record.black_output = std::clamp(record.black_output, 0, 255);
    // The output range cannot run backwards: 200 and 50 become 200 and 200, which maps every value
    // to 200.
    record.white_output = record.white_output < record.black_output ? record.black_output
                                                                    : std::min(record.white_output, 255);
    return record;
}

LevelsRecord levels_master_record(LevelsAdjustment const& adjustment)
{
    return clamp_levels_record(adjustment.master);
}

void set_levels_master_record(LevelsAdjustment& adjustment, LevelsRecord record)
{
    adjustment.master = clamp_levels_record(record);
}

LevelsRecord levels_record_for_channel(LevelsAdjustment const& adjustment, LevelsChannel channel)
{
    switch (channel) {
    case LevelsChannel::rgb:
        return clamp_levels_record(adjustment.master);
    case LevelsChannel::red:
        return clamp_levels_record(adjustment.red);
    case LevelsChannel::green:
        return clamp_levels_record(adjustment.green);
    case LevelsChannel::blue:
        return clamp_levels_record(adjustment.blue);
    }
    return LevelsRecord{};
}

void set_levels_record_for_channel(LevelsAdjustment& adjustment, LevelsChannel channel, LevelsRecord record)
{
    LevelsRecord const clamped = clamp_levels_record(record);
    switch (channel) {
    case LevelsChannel::rgb:
        adjustment.master = clamped;
        break;
    case LevelsChannel::red:
        adjustment.red = clamped;
        break;
    case LevelsChannel::green:
        adjustment.green = clamped;
        break;
    case LevelsChannel::blue:
        adjustment.blue = clamped;
        break;
    }
}

std::uint8_t map_levels_value(LevelsRecord const& record, std::uint8_t value)
{
    LevelsRecord const r = clamp_levels_record(record);
    double t = (double(value) - double(r.black_input)) / double(r.white_input - r.black_input);
    t = std::clamp(t, 0.0, 1.0);
    // t must already lie in 0..1, as a negative base with a fractional exponent gives NaN. A
    // gamma_percent of 200 makes the exponent 0.5, so 0.25 rises to 0.5; the ends 0 and 1 stay
    // put.
    t = std::pow(t, 100.0 / double(r.gamma_percent));
    double const y = double(r.black_output) + t * double(r.white_output - r.black_output);
    return clamp_byte(float(y));
}

RgbColor apply_levels(LevelsAdjustment const& adjustment, RgbColor color)
{
    LevelsRecord const master = clamp_levels_record(adjustment.master);
    return RgbColor{
        map_levels_value(master, map_levels_value(adjustment.red, color.r)),
        map_levels_value(master, map_levels_value(adjustment.green, color.g)),
        map_levels_value(master, map_levels_value(adjustment.blue, color.b)),
    };
}

} // namespace velmor
