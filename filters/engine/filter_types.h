#pragma once

#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

namespace velmor {

// A parameter value. The alternative's index is the parameter type's number
// (integer, real, boolean, choice), so stored looks and invocations can be
// inspected by index.
using FilterValue = std::variant<std::int64_t, double, bool, std::string>;

// One filter with its settings: a plain value copied freely into dialogs,
// recipes and worker threads. std::map orders its string keys byte-wise
// (char_traits<char> compares as unsigned char).
struct FilterInvocation {
    std::string filter_id;
    std::int32_t schema_version = 1;
    std::map<std::string, FilterValue> parameters;
    RgbColor foreground{0, 0, 0};
    RgbColor background{255, 255, 255};
};

// Tells the window layer which text to show beside the progress bar; the
// numbers are stable because the window layer keys its texts by them.
enum class FilterProgressStage : std::int32_t {
    filtering = 0,
    blurring = 1,
    sharpening = 2,
    detecting_edges = 3,
    distorting = 4,
    twisting = 5,
    embossing = 6,
    generating_clouds = 7,
    pixelating = 8,
    rendering_halftone = 9,
    adding_grain = 10,
    applying_vignette = 11,
};

// (done, total, stage); returning false asks the running filter to stop, which
// it does by throwing FilterCancelled. Operations take a pointer: null and an
// empty function both mean "nothing reported, nothing can cancel".
using FilterProgress = std::function<bool(int done, int total, FilterProgressStage stage)>;

// A rendered image and where it lies in the caller's coordinate space.
struct FilterRenderResult {
    PixelBuffer pixels;
    Rect bounds;
};

// Thrown when a progress callback asks to stop. Callers catch it before
// std::exception and treat it as a silent stop, not as an error.
class FilterCancelled : public std::runtime_error {
public:
    FilterCancelled() : std::runtime_error("Filter cancelled") {}
};

} // namespace velmor
