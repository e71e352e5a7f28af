#include "ui/shell/helpers/brush_steps.h"

#include <algorithm>
#include <cmath>

namespace velmor::ui {

int proportional_brush_step(int current_size, int direction, bool coarse)
{
    double const f = coarse ? 0.3 : 0.1;
    double const size = current_size;
    double const raw = direction > 0 ? f * size : f * size / (1.0 + f);
    int const step = static_cast<int>(std::round(raw)); // halves away from zero
    return std::max(step, coarse ? 2 : 1);
}

char const* default_startup_brush_preset_id()
{
    return "round";
}

} // namespace velmor::ui
