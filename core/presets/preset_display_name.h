#pragma once

#include <string>
#include <string_view>

namespace velmor {

// Photoshop stores the names of its own presets (styles, patterns) as
// localisation keys such as "$$$/Patterns/Defaults/Water=Water": the English
// text follows the first "="; a key without text after it is best named by
// its last path element. Any other name is returned as it stands.
std::string preset_display_name(std::string_view stored);

} // namespace velmor
