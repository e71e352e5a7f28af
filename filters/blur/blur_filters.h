/*
 * Declares a factory for each blur filter and a function that returns all four together.
 */
#pragma once

#include "filters/engine/builtin_filter.h"

namespace velmor {

BuiltinFilterImplementation box_blur_filter();
BuiltinFilterImplementation gaussian_blur_filter();
BuiltinFilterImplementation motion_blur_filter();
BuiltinFilterImplementation radial_blur_filter();

std::vector<BuiltinFilterImplementation> blur_filter_implementations();

} // namespace velmor
