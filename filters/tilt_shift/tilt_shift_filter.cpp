/*
 * Exposes the tilt-shift blur as a built-in filter with two bodies over one blur call. The plain
 * body passes fixed settings and no progress, while run takes them from the invocation and clamps
 * them first. The fallbacks in run equal the constants in plain, so a run without parameters
 * matches the plain result; change them together.
 */
#include "filters/tilt_shift/tilt_shift_filter.h"

#include "filters/engine/filter_parameters.h"
#include "filters/tilt_shift/tilt_shift_blur.h"

#include <QtGlobal>

#include <algorithm>

namespace velmor {
namespace {

void plain(PixelBuffer& pixels)
{
    apply_tilt_shift_blur_filter(pixels, 15.0, 50.0, 50.0, 0, 10.0, 20.0, nullptr);
}

void run(BuiltinFilterRun const& run)
{
    FilterInvocation const& in = run.invocation;
    auto percent = [&](char const* key, double fallback) {
        return std::clamp(double_parameter(in, key, fallback), 0.0, 100.0);
    };
    apply_tilt_shift_blur_filter(run.pixels, std::clamp(double_parameter(in, "blur", 15.0), 0.0, 500.0),
        percent("center_x", 50.0), percent("center_y", 50.0), std::clamp(int_parameter(in, "angle", 0), -180, 180),
        percent("focus_half_width", 10.0), percent("transition_width", 20.0), run.progress);
}

} // namespace

BuiltinFilterImplementation tilt_shift_blur_filter()
{
    return {
        "tilt_shift_blur", QT_TRANSLATE_NOOP("QObject", "Tilt-Shift Blur"), PlainBodyBuffers::own_checks, plain, run};
}

} // namespace velmor
