#pragma once

#include "core/pixels/pixel_buffer.h"

#include <QPoint>
#include <QRect>

#include <functional>

namespace velmor::ui {

// Fills the 4-connected pixels of a one-channel buffer that hold exactly the
// seed's byte and that `allowed` admits (buffer coordinates; empty admits
// all), starting at `seed`. Filled runs are marked by their new value, so no
// pixel is ever queued more than once per run that touches it and the fill
// needs no memory per pixel beside its queue. `tick` runs about every 4096
// filled pixels. Returns the filled rectangle in buffer coordinates; nothing
// when the seed is outside or already holds `fill`.
QRect flood_fill_gray(PixelBuffer& pixels, QPoint seed, std::uint8_t fill, std::function<bool(int, int)> const& allowed,
    std::function<void()> const& tick);

} // namespace velmor::ui
