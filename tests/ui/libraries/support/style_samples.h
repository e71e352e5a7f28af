#pragma once

// Small layer styles that differ by one number, for the style library's tests.
#include "core/model/layer_style.h"

namespace velmor::test {

inline LayerStyle stroke_style(float size)
{
    LayerStyle style;
    style.strokes.emplace_back();
    style.strokes.back().size = size;
    return style;
}

} // namespace velmor::test
