#pragma once

#include <string>
#include <string_view>

namespace velmor::ui {

// With VELMOR_UI_PROFILE set (to anything, even empty) writes one line per
// call to standard error: stage=…, elapsed_ms=… and, when given, detail="…".
void log_ui_profile(std::string_view stage, double elapsed_ms, std::string_view detail = {});
// The line itself, for the log and its tests.
std::string ui_profile_line(std::string_view stage, double elapsed_ms, std::string_view detail);

} // namespace velmor::ui
