/*
 * Translates between the sprite file's blend codes and the program's blend modes, using one table
 * for both directions. A code is a position in that table, so reordering or inserting entries
 * changes how files are read and written.
 */
#include "formats/aseprite/aseprite_blend_modes.h"

#include <array>

namespace velmor::aseprite {

namespace {

// Indexed by the file's code.
constexpr std::array<BlendMode, 19> modes_by_code{
    BlendMode::normal,     BlendMode::multiply,   BlendMode::screen,     BlendMode::overlay,
    BlendMode::darken,     BlendMode::lighten,    BlendMode::color_dodge, BlendMode::color_burn,
    BlendMode::hard_light, BlendMode::soft_light, BlendMode::difference, BlendMode::exclusion,
    BlendMode::hue,        BlendMode::saturation, BlendMode::color,      BlendMode::luminosity,
    BlendMode::linear_dodge, BlendMode::subtract, BlendMode::divide,
};

} // namespace

std::optional<BlendMode> blend_mode_for_code(std::uint16_t code)
{
    // Codes from 19 up have no entry.
    if (code >= modes_by_code.size()) {
        return std::nullopt;
    }
    return modes_by_code[code];
}

std::uint16_t code_for_blend_mode(BlendMode mode)
{
    for (std::uint16_t code = 0; code < modes_by_code.size(); ++code) {
        if (modes_by_code[code] == mode) {
            return code;
        }
    }
    // Code 0 is Normal's own code, so callers cannot tell this fallback from a real match.
    return 0;
}

} // namespace velmor::aseprite
