#pragma once

// Smart-filter stacks for the window tests, with the identifiers a saved
// document carries for them.
#include "core/model/smart_filter_stack.h"

namespace velmor::test {

inline SmartFilterEntry gaussian_blur_entry(double radius)
{
    SmartFilterEntry entry;
    entry.kind = SmartFilterKind::gaussian_blur;
    entry.name = "Gaussian Blur...";
    entry.filter_class = "GsnB";
    entry.filter_id = 1198747202;
    entry.settings = SmartFilterGaussianBlur{radius};
    return entry;
}

// One Gaussian Blur, no mask.
inline SmartFilterStack gaussian_blur_stack(double radius)
{
    SmartFilterStack stack;
    stack.entries.push_back(gaussian_blur_entry(radius));
    return stack;
}

} // namespace velmor::test
