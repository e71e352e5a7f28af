#pragma once

#include "core/pixels/blend_mode.h"
#include "core/pixels/colors.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace velmor {

// The five filters a Photoshop document can store as smart filters. 0 marks an
// entry read from a document that this editor does not understand.
enum class SmartFilterKind : std::int32_t {
    unsupported = 0,
    gaussian_blur = 1,
    high_pass = 2,
    median = 3,
    dust_and_scratches = 4,
    surface_blur = 5,
};

// Settings of each kind; the ranges are the ones a stack must hold to render.
struct SmartFilterGaussianBlur {
    double radius = 1.0; // 0.1 to 1000 pixels
};
struct SmartFilterHighPass {
    double radius = 10.0; // 0.1 to 1000
};
struct SmartFilterMedian {
    double radius = 1.0; // 1 to 500
};
struct SmartFilterDustAndScratches {
    std::int32_t radius = 1;    // 1 to 100
    std::int32_t threshold = 0; // 0 to 255
};
struct SmartFilterSurfaceBlur {
    double radius = 5.0;         // 1 to 100
    std::int32_t threshold = 15; // 2 to 255
};

// In kind order, so that the alternative's index equals the kind.
using SmartFilterSettings = std::variant<std::monostate, SmartFilterGaussianBlur, SmartFilterHighPass,
    SmartFilterMedian, SmartFilterDustAndScratches, SmartFilterSurfaceBlur>;

// One filter of a stack. Name, class id and numeric id are what Photoshop
// stores ("Gaussian Blur...", "GsnB", 1198747202), kept for writing back.
struct SmartFilterEntry {
    SmartFilterKind kind = SmartFilterKind::unsupported;
    std::string name;
    std::string filter_class;
    std::int32_t filter_id = 0;
    bool enabled = true;
    bool has_options = true;
    double opacity = 1.0; // 0 to 1
    BlendMode blend_mode = BlendMode::normal;
    RgbColor foreground{0, 0, 0};
    RgbColor background{255, 255, 255};
    SmartFilterSettings settings;
};

// The grey mask that limits where a stack's result shows, in canvas
// coordinates. Outside `bounds` (or without pixels) the mask is 255 when it
// extends with white and `fill_value` otherwise.
struct SmartFilterMask {
    Rect bounds;
    PixelBuffer pixels{0, 0, PixelFormat::gray8()}; // gray8, the size of bounds; may be empty
    std::uint8_t fill_value = 255;
    bool enabled = false;
    bool linked = false; // moves with the layer; not rendered here
    bool extend_with_white = true;
};

// A layer's smart filters, applied first to last. The document model keeps
// one immutable stack per layer behind a shared pointer, so copies of a layer
// (undo snapshots, render workers) share it instead of duplicating it; the
// commands that edit a stack build a new one.
struct SmartFilterStack {
    bool enabled = true;
    // Photoshop's flag that its cached result matches the layer's position;
    // kept for writing back.
    bool valid_at_position = true;
    std::vector<SmartFilterEntry> entries;
    SmartFilterMask mask;
    // Not 0 for a stack read from a document that could not be mapped
    // completely: it is neither rendered nor edited, and written back as read.
    std::uint32_t unsupported = 0;
};

} // namespace velmor
