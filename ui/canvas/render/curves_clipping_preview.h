#pragma once

#include "core/adjust/curves.h"

#include <QImage>

#include <cstdint>
#include <optional>

namespace velmor::ui {

// Which clipping the Curves dialog shows on the canvas.
enum class CurvesClippingMode : std::int32_t { Shadows = 0, Highlights = 1, Both = 2 };

// The pixels that clip, for the composite or one colour channel: clipped
// shadows black on white, clipped highlights light on black, or both on
// grey. Alpha is kept; a null image for a null input.
QImage render_curves_clipping_preview(QImage const& image, CurvesClippingMode mode, std::optional<CurvesChannel> channel);

} // namespace velmor::ui
