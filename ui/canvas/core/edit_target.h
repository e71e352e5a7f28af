#pragma once

#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <QRegion>
#include <QString>

#include <cstdint>
#include <optional>

namespace velmor::ui {

// Where canvas edits go.
enum class LayerEditTarget : std::int32_t {
    LayerPixels = 0,
    LayerMask = 1,
    DocumentChannel = 2,
    RedComponent = 3,   // read-only preview
    GreenComponent = 4, // read-only preview
    BlueComponent = 5,  // read-only preview
    SmartFilterMask = 6,
};

// How a mask or channel target is shown.
enum class MaskDisplayMode : std::int32_t { Off = 0, Overlay = 1, ChannelOnly = 2 };

bool is_component_target(LayerEditTarget target);

// The mask of one smart filter that the host's smart-filter editor lends the
// canvas; one edit runs from the gate to the finish or cancel.
struct SmartFilterMaskTarget {
    std::uint64_t owner_id = 0;
    PixelBuffer mask{0, 0, PixelFormat::gray8()};
    std::uint64_t revision = 0;
    std::optional<PixelBuffer> before_edit;
    std::optional<QString> pending_label;
    QRegion dirty;
};

// The one-channel buffer a mask-like edit writes, with where it sits on the
// document.
struct GrayscaleEditTarget {
    PixelBuffer* pixels = nullptr;
    Rect bounds;
};

} // namespace velmor::ui
