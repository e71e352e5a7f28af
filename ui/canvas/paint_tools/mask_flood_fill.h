#pragma once

#include "core/pixels/pixel_buffer.h"

#include <QPoint>
#include <QRect>

#include <functional>

namespace velmor::ui {

// Fills the 4-connected pixels of a one-channel buffer that hold exactly the
// seed's byte, starting at `seed` (buffer coordinates). Each pixel is marked
// when it is queued, so the queue never holds it twice and the fill needs one
// byte per pixel beside the queue. `allowed` (buffer coordinates) may be
// empty; `tick` runs every 4096 dequeued points. Returns the filled rectangle
// in buffer coordinates; nothing when the seed is outside or already `fill`.
QRect flood_fill_gray(PixelBuffer& pixels, QPoint seed, std::uint8_t fill, std::function<bool(int, int)> const& allowed,
    std::function<void()> const& tick);

} // namespace velmor::ui
