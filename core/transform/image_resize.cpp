/*
 * Resamples a whole document in three phases inside one atomic change. Planning walks the layer
 * tree, scales bounds and masks by their edges and queues an allocated target for each buffer to
 * resample; the saved channels are queued after the layers. The queue is then filled on threads,
 * and the results are moved into layers and channels by the indices kept from planning. The queue
 * holds addresses of the document's own buffers, so nothing may replace those before the fill has
 * ended. The canvas size changes last, because the scale factors and guides are computed from the
 * old one.
 */
#include "core/transform/document_transforms.h"

#include "core/transform/document_transform_support.h"
#include "core/paint/edit_options.h"
#include "core/transform/parallel_jobs.h"
#include "core/transform/pixel_resample.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace velmor {
namespace {

// Scales Rects from the old canvas to the new one by rounding their edges
// (halves away from zero), so neighbouring Rects stay edge to edge; a
// non-empty Rect keeps at least one pixel each way.
class EdgeScaler {
public:
    EdgeScaler(int old_width, int old_height, int width, int height)
        : old_width_(old_width)
        , old_height_(old_height)
        , width_(width)
        , height_(height)
    {
    }

    // With a canvas going from 100 to 50 wide, x = 3 and width 5 give edges 1.5 and 4, so left is
    // 2 and right is 4; a neighbour starting at 8 also begins at 4. For x = 11 and width 1 both
    // edges round to 6, and the width of 0 is raised to 1.
    Rect scale(Rect rect) const
    {
        rect = normalized_rect(rect);
        if (rect.empty()) {
            return Rect{};
        }
        std::int32_t const left = scaled_edge(width_, rect.x, old_width_);
        // Widened before the addition, since x + width can pass the 32-bit range even when both
        // fit it.
        std::int32_t const right = scaled_edge(width_, std::int64_t{rect.x} + rect.width, old_width_);
        std::int32_t const top = scaled_edge(height_, rect.y, old_height_);
        std::int32_t const bottom = scaled_edge(height_, std::int64_t{rect.y} + rect.height, old_height_);
        // Both edges fit 32 bits by now but the distance between them may not, so it is taken in
        // 64 bits and checked again.
        return Rect{left, top, detail::checked_coordinate(std::max<std::int64_t>(std::int64_t{right} - left, 1)),
            detail::checked_coordinate(std::max<std::int64_t>(std::int64_t{bottom} - top, 1))};
    }

private:
    static std::int32_t scaled_edge(int extent, std::int64_t edge, int old_extent)
    {
        double const scaled = std::round(double(extent) * double(edge) / old_extent);
        // Compared as doubles: a value beyond the int range must not reach the conversion.
        if (!(scaled >= -2147483648.0 && scaled <= 2147483647.0)) {
            throw std::overflow_error("Transformed layer coordinates would overflow");
        }
        return static_cast<std::int32_t>(scaled);
    }

    int old_width_;
    int old_height_;
    int width_;
    int height_;
};

// The new buffer for `source` at width x height.
std::size_t add_resample(detail::BufferJobs& jobs, PixelBuffer const& source, int width, int height)
{
    return jobs.add(source, detail::new_pixel_buffer(std::max(width, 0), std::max(height, 0), source.format()));
}


// What resizing one layer does, planned before any buffer is made and put in
// place afterwards in tree order, so the layers change in the same order
// with the same calls as when each was resized in turn.
struct LayerResize {
    Layer* layer = nullptr;
    bool has_mask = false;
    Rect mask_bounds;
    // Unset when the mask holds no pixels; its bounds are scaled all the same.
    std::optional<std::size_t> mask_pixels;
    bool empties_pixels = false;
    Rect bounds;
    std::optional<std::size_t> pixels;
    bool moves_bounds = false;
};

// Reads pixels and mask through the const layer, so that planning does not count as a write to
// them. The layer must stay where it is in the tree until its plan is applied, as the plan keeps
// its address.
LayerResize plan_layer_resize(Layer& layer, EdgeScaler const& scaler, detail::BufferJobs& jobs)
{
    LayerResize plan;
    plan.layer = &layer;
    if (auto const& mask = std::as_const(layer).mask()) {
        plan.has_mask = true;
        plan.mask_bounds = scaler.scale(mask->bounds);
        if (!mask->pixels.empty()) {
            plan.mask_pixels = add_resample(jobs, mask->pixels, plan.mask_bounds.width, plan.mask_bounds.height);
        }
    }
    if (layer.kind() == LayerKind::pixel) {
        plan.bounds = scaler.scale(layer.bounds());
        PixelBuffer const& old = std::as_const(layer).pixels();
        if (old.empty() || plan.bounds.empty()) {
            // scale() never empties a non-empty Rect, so plan.bounds is empty here only when the
            // old bounds were.
            plan.empties_pixels = true;
        } else {
            plan.pixels = add_resample(jobs, old, plan.bounds.width, plan.bounds.height);
        }
    } else if (!layer.bounds().empty()) {
        plan.bounds = scaler.scale(layer.bounds());
        plan.moves_bounds = true;
    }
    return plan;
}

// Needs jobs.run() to have finished, and works once per plan, because take() moves the buffer out.
void apply_layer_resize(LayerResize const& plan, detail::BufferJobs& jobs)
{
    Layer& layer = *plan.layer;
    if (plan.has_mask) {
        LayerMask& mask = *layer.mask();
        mask.bounds = plan.mask_bounds;
        if (plan.mask_pixels) {
            mask.pixels = jobs.take(*plan.mask_pixels);
        }
    }
    if (plan.empties_pixels) {
        layer.set_pixels(PixelBuffer(0, 0, std::as_const(layer).pixels().format()));
    } else if (plan.pixels) {
        layer.set_pixels(jobs.take(*plan.pixels));
        // Set after the pixels, so the planned position is the one that stays.
        layer.set_bounds(plan.bounds);
    } else if (plan.moves_bounds) {
        layer.set_bounds(plan.bounds);
    }
}

} // namespace

void resize_image_and_layers(Document& document, int width, int height, ResampleMethod method)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    // Scaling divides by the old width and height, so a document without area cannot go through
    // it.
    if (document.width() == 0 || document.height() == 0) {
        resize_canvas_and_layers(document, width, height, CanvasAnchor::top_left, EditColor{255, 255, 255, 255});
        return;
    }
    detail::change_document_atomically(document, [&](Document& changed) {
        EdgeScaler const scaler(changed.width(), changed.height(), width, height);
        // From 400 x 300 to 200 x 600 the factors are 0.5 across and 2 down.
        detail::carry_layer_records(changed,
            {double(width) / changed.width(), 0, 0, double(height) / changed.height(), 0, 0}, width, height);
        detail::BufferJobs jobs;
        std::vector<LayerResize> plans;
        detail::for_each_layer_in_tree(
            changed.layers(), [&](Layer& layer) { plans.push_back(plan_layer_resize(layer, scaler, jobs)); });
        std::vector<std::size_t> channel_jobs;
        for (DocumentChannel const& channel : std::as_const(changed).channels()) {
            channel_jobs.push_back(add_resample(jobs, channel.pixels(), width, height));
        }
        jobs.run([method](PixelBuffer const& source, PixelBuffer const& target, std::uint8_t* bytes, int first_row,
                     int end_row) {
            resample_pixel_rows(source, ResampleTarget{bytes, target.width(), target.height(), first_row, end_row}, method);
        });
        for (LayerResize const& plan : plans) {
            apply_layer_resize(plan, jobs);
        }
        // Channels are visited in the same order as when they were queued, so a running counter
        // pairs each with its own job.
        std::size_t next_channel = 0;
        for (DocumentChannel& channel : changed.channels()) {
            channel.set_pixels(jobs.take(channel_jobs[next_channel++]));
        }
        // Must come before resize_canvas(), while changed still reports the old size.
        detail::scale_guides(changed.guides(), changed.width(), changed.height(), width, height);
        changed.resize_canvas(width, height);
    });
}

} // namespace velmor
