#pragma once

#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "ui/canvas/core/edit_target.h"

#include <QImage>
#include <QRegion>

#include <cstdint>

namespace velmor::ui {

// The cached picture of the shown mask or channel and what it was built from.
struct MaskDisplayState {
    QImage image; // ARGB32 premultiplied, document size
    std::uint64_t layer_id = 0;
    std::uint64_t channel_id = 0;
    std::uint64_t revision = 0;

    void drop()
    {
        image = QImage();
        layer_id = channel_id = revision = 0;
    }
};

// Where the shown pixels come from.
struct MaskDisplaySource {
    enum class Kind { Mask, LayerMask, Component };
    Kind kind = Kind::Mask;
    PixelBuffer const* pixels = nullptr; // gray8, else only `outside` shows
    Rect rect;                           // where the pixels sit
    std::uint8_t outside = 0;            // the value outside `rect`
    RgbColor color{255, 0, 0};
    float opacity = 0.5f;
    bool tint_low_values = true;
    int component = 0;                  // 0 red, 1 green, 2 blue
    QImage const* composite = nullptr;  // RGBA8888, for component previews
};

// Writes the display of `source` into `image` over every rectangle of
// `region` (document coordinates, clipped by the caller). `channel_only`
// shows the values alone in grey; the quick mask is never shown alone.
void paint_mask_display(QImage& image, MaskDisplaySource const& source, QRegion const& region, bool channel_only);

} // namespace velmor::ui
