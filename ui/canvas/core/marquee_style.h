#pragma once

#include <cstdint>

namespace velmor::ui {

// How a marquee or shape drag turns its two points into a rectangle.
enum class MarqueeStyle : std::int32_t { Normal = 0, FixedRatio = 1, FixedSize = 2 };

} // namespace velmor::ui
