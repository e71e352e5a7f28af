#include "ui/shell/helpers/ui_profile.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace velmor::ui {

std::string ui_profile_line(std::string_view stage, double elapsed_ms, std::string_view detail)
{
    std::ostringstream line;
    line << "VELMOR_UI_PROFILE stage=" << stage << " elapsed_ms=" << elapsed_ms;
    if (!detail.empty()) {
        line << " detail=\"" << detail << '"';
    }
    line << '\n';
    return line.str();
}

void log_ui_profile(std::string_view stage, double elapsed_ms, std::string_view detail)
{
    static bool const enabled = std::getenv("VELMOR_UI_PROFILE") != nullptr;
    if (enabled) {
        std::string const line = ui_profile_line(stage, elapsed_ms, detail);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

} // namespace velmor::ui
