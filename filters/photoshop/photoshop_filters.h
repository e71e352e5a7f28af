#pragma once

#include "filters/engine/builtin_filter.h"

#include <vector>

namespace velmor {

// High Pass, Median, Dust & Scratches and Surface Blur as built-in filters:
// the Photoshop renders run on an RGBA8 copy of the buffer, so they give the
// same pixels as the smart filters of the same names.
std::vector<BuiltinFilterImplementation> photoshop_filter_implementations();

} // namespace velmor
