/*
 * Cuts a readable name out of a stored preset name by text search alone, keeping no state.
 */
#include "core/presets/preset_display_name.h"

namespace velmor {

std::string preset_display_name(std::string_view stored)
{
    if (!stored.starts_with("$$$/")) {
        return std::string(stored);
    }
    std::size_t const equals = stored.find('=');
    if (equals != std::string_view::npos && equals + 1 < stored.size()) {
        return std::string(stored.substr(equals + 1));
    }
    // The prefix checked above ends in a slash, so rfind always finds one.
    return std::string(stored.substr(stored.rfind('/') + 1));
}

} // namespace velmor
