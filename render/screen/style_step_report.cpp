/*
 * Writes timed render steps to standard error as single lines, switched on by one environment
 * variable and thinned out by another.
 */
#include "render/screen/style_step_report.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace velmor::render_detail {
namespace {

bool profile_switched_on()
{
    // Read once, at the first call, and kept: setting the variable later in the running process
    // changes nothing, unlike the minimum.
    static bool const on = std::getenv("VELMOR_RENDER_PROFILE") != nullptr;
    return on;
}

} // namespace

int style_step_report_min_ms()
{
    char const* const text = std::getenv("VELMOR_RENDER_PROFILE_MIN_MS");
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would otherwise reject
    // a good value.
    errno = 0;
    char* end = nullptr;
    long const value = std::strtol(text, &end, 10);
    // "12ms" stops at the m and gives 0, as do "-5" and a number too large for long.
    if (end == text || *end != '\0' || errno == ERANGE || value <= 0) {
        return 0;
    }
    return value > INT_MAX ? INT_MAX : int(value);
}

void report_profile_step(std::string const& label, char const* step, Layer const& layer, Rect rect,
    double milliseconds)
{
    if (!profile_switched_on() || milliseconds < double(style_step_report_min_ms())) {
        return;
    }
    long long const area = rect.empty() ? 0 : static_cast<long long>(rect.width) * rect.height;
    // Built whole first: band threads may report at the same time, and one
    // write per line keeps their lines apart.
    std::ostringstream line;
    line << "VELMOR_RENDER_PROFILE_STEP ms=" << milliseconds << " step=" << (step != nullptr ? step : "unknown")
         << " area=" << area << " rect=" << rect.x << ',' << rect.y << ',' << rect.width << ',' << rect.height
         << " layer=\"" << (label.empty() ? layer.name() : label) << "\"\n";
    std::cerr << line.str() << std::flush;
}

} // namespace velmor::render_detail
