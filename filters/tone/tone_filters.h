#pragma once

#include "filters/engine/builtin_filter.h"

namespace velmor {

// Per-pixel tone and colour filters: each changes red, green and blue from
// the pixel's own values and never alpha.
BuiltinFilterImplementation invert_filter();
BuiltinFilterImplementation brightness_contrast_filter();
BuiltinFilterImplementation grayscale_filter();
BuiltinFilterImplementation desaturate_filter();
BuiltinFilterImplementation auto_contrast_filter();
BuiltinFilterImplementation sepia_filter();
BuiltinFilterImplementation threshold_filter();
BuiltinFilterImplementation posterize_filter();

std::vector<BuiltinFilterImplementation> tone_filter_implementations();

} // namespace velmor
