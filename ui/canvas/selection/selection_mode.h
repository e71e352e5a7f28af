#pragma once

#include <cstdint>

namespace velmor::ui {

// How a new selection combines with the current one; each selection tool
// keeps its own.
enum class SelectionMode : std::int32_t { New = 0, Add = 1, Subtract = 2, Intersect = 3 };

} // namespace velmor::ui
