#pragma once

#include "core/model/layer.h"
#include "core/model/pattern_store.h"
#include "core/model/smart_filter_effects.h"
#include "core/model/smart_object_source.h"
#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"

#include <vector>

namespace velmor::ui {

// The window's own clipboard: what the system clipboard cannot carry. It is
// either a pixel copy (`pixels` set, the lists empty) or a layer copy
// (`pixels` empty, `layers` set with everything they reference). Pixel
// buffers share their bytes, so holding a record costs no pixel copy.
struct InternalClipboard {
    PixelBuffer pixels;          // RGBA8; empty for a layer copy
    PointI32 origin;             // document position of the pixels' top-left corner
    std::vector<Layer> layers;   // with their children, top-most first
    std::vector<SmartObjectSource> smart_object_sources;
    std::vector<SmartFilterEffectsRecord> smart_filter_records;
    std::vector<PatternResource> patterns;

    bool holds_pixels() const { return !pixels.empty(); }
    bool holds_layers() const { return pixels.empty() && !layers.empty(); }
};

} // namespace velmor::ui
