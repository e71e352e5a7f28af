#pragma once

#include "core/pixels/colors.h"

#include <cstdint>
#include <vector>

namespace velmor {

struct MagneticLassoParams {
    std::int32_t width = 10;                // lasso width in pixels: snap radius and window size
    std::int32_t edge_contrast = 10;        // percent: sets the edge threshold
    std::int32_t max_window_pixels = 600000; // the most pixels a cost-field window may hold
};

// The magnetic lasso's path finder. It turns a window of the caller's RGBA8
// image around the anchor into integer step costs that are low on strong
// edges, solves the least cost from the anchor to every window pixel once, and
// then answers each pointer move by walking back along predecessors.
//
// The image is not copied: the caller keeps its bytes alive and unchanged while
// the engine reads them. One engine serves one canvas on one thread. Nothing
// here throws for its own reasons: every degenerate request still gets a
// usable list of points.
class LiveWireEngine {
public:
    struct Window {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;

        friend bool operator==(Window const&, Window const&) = default;
    };

    // 4 bytes a pixel (R, G, B, straight A), rows `stride` bytes apart; a null
    // pointer drops the image.
    void set_image(std::uint8_t const* rgba, int width, int height, long stride);
    // Stores the settings clamped: width 1..256, edge contrast 1..100, window
    // limit at least 1024.
    void set_params(MagneticLassoParams const& params);
    // Clamps the point into the image; a new point drops the cost field.
    void set_anchor(PointI32 point);

    PointI32 clamp_to_image(PointI32 point) const;
    int luma(int x, int y) const;
    // Edge strength 0..255: the largest Sobel magnitude of R, G, B and A, / 4.
    int gradient_g8(int x, int y) const;
    // The best edge pixel within half the lasso width of the point.
    PointI32 snap(PointI32 point) const;

    // Builds the step costs of a window and solves it from the anchor; false,
    // with nothing changed, for an empty window, one over the pixel limit, one
    // not wholly inside the image or one without the anchor.
    bool build_field(Window window);
    void solve_dijkstra();
    // The path from the anchor to the point clamped into the image, anchor first.
    std::vector<PointI32> path_to(PointI32 target);

    static std::vector<PointI32> straight_line_path(PointI32 a, PointI32 b);

    MagneticLassoParams const& params() const { return params_; }
    PointI32 anchor() const { return anchor_; }
    bool field_valid() const { return field_valid_; }
    Window const& window() const { return window_; }
    std::vector<std::uint16_t> const& costs() const { return costs_; }
    std::vector<std::uint64_t> const& distances() const { return distances_; }
    // The edge threshold: a pixel with at least this strength counts as an edge.
    int edge_threshold() const;

private:
    bool has_image() const { return pixels_ != nullptr && image_width_ >= 1 && image_height_ >= 1; }
    std::uint8_t const* pixel_at(int x, int y) const;

    std::uint8_t const* pixels_ = nullptr;
    std::int32_t image_width_ = 0;
    std::int32_t image_height_ = 0;
    std::int64_t stride_ = 0;
    MagneticLassoParams params_;
    PointI32 anchor_;
    bool field_valid_ = false;
    Window window_;
    std::vector<std::uint16_t> costs_;
    std::vector<std::uint8_t> predecessors_;  // 255 unreached, 254 the anchor, else the step's direction code
    std::vector<std::uint64_t> distances_;

    struct QueueEntry {
        std::uint64_t distance;
        std::uint32_t index;
    };
    // The circular bucket queue of the solve, kept for its capacity.
    std::vector<std::vector<QueueEntry>> buckets_;
};

} // namespace velmor
