#pragma once

#include "filters/engine/builtin_filter.h"

#include <vector>

namespace velmor {

// Soft Glow, Punchy Color, Noir, Cinematic Matte and Vintage Fade: fixed
// sequences of tone steps and other built-in filters, faded against the
// unfiltered pixels by their one amount. Each step reports into its own phase.
std::vector<BuiltinFilterImplementation> photo_look_implementations();

} // namespace velmor
