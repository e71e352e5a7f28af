#pragma once

#include "filters/engine/builtin_filter.h"

namespace velmor {

// The tilt-shift blur as a built-in filter, in place on the buffer.
BuiltinFilterImplementation tilt_shift_blur_filter();

} // namespace velmor
