#include "core/transform/document_transforms.h"

#include "core/transform/document_transform_support.h"
#include "core/transform/parallel_jobs.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace velmor {
namespace {

// The Rect and guide rules of one quarter turn: `old_extent` is the old
// height for a clockwise turn and the old width for a counter-clockwise one.
struct QuarterTurn {
    Rect (*turn_rect)(Rect, int);
    void (*turn_guides)(std::vector<Guide>&, int, int);
    bool clockwise;
};

QuarterTurn const clockwise_turn{detail::rotated_rect_clockwise, detail::rotate_guides_clockwise, true};
QuarterTurn const counterclockwise_turn{detail::rotated_rect_counterclockwise,
    detail::rotate_guides_counterclockwise, false};

// The new buffer for the turned `source`.
std::size_t add_turn(detail::BufferJobs& jobs, PixelBuffer const& source)
{
    return jobs.add(source, detail::new_pixel_buffer(source.height(), source.width(), source.format()));
}

// What turning one layer does, planned before any buffer is made and put in
// place afterwards in tree order, with the same calls in the same order as
// when each layer was turned in turn.
struct LayerTurn {
    Layer* layer = nullptr;
    Rect mask_bounds;
    std::optional<std::size_t> mask_pixels;
    Rect bounds;
    std::optional<std::size_t> pixels;
    bool moves_bounds = false;
};

LayerTurn plan_layer_turn(Layer& layer, QuarterTurn const& turn, int old_extent, detail::BufferJobs& jobs)
{
    LayerTurn plan;
    plan.layer = &layer;
    // A mask without pixels keeps its bounds: it has nothing to turn.
    if (std::as_const(layer).mask() && !std::as_const(layer).mask()->pixels.empty()) {
        LayerMask const& mask = *std::as_const(layer).mask();
        plan.mask_bounds = turn.turn_rect(mask.bounds, old_extent);
        plan.mask_pixels = add_turn(jobs, mask.pixels);
    }
    if (layer.kind() == LayerKind::pixel) {
        plan.bounds = turn.turn_rect(layer.bounds(), old_extent);
        plan.pixels = add_turn(jobs, std::as_const(layer).pixels());
    } else if (!layer.bounds().empty()) {
        plan.bounds = turn.turn_rect(layer.bounds(), old_extent);
        plan.moves_bounds = true;
    }
    return plan;
}

void apply_layer_turn(LayerTurn const& plan, detail::BufferJobs& jobs)
{
    Layer& layer = *plan.layer;
    if (plan.mask_pixels) {
        LayerMask& mask = *layer.mask();
        mask.pixels = jobs.take(*plan.mask_pixels);
        mask.bounds = plan.mask_bounds;
    }
    if (plan.pixels) {
        layer.set_pixels(jobs.take(*plan.pixels));
        layer.set_bounds(plan.bounds);
    } else if (plan.moves_bounds) {
        layer.set_bounds(plan.bounds);
    }
}

void rotate_document(Document& document, QuarterTurn const& turn)
{
    detail::change_document_atomically(document, [&](Document& changed) {
        int const old_width = changed.width();
        int const old_height = changed.height();
        int const old_extent = turn.clockwise ? old_height : old_width;
        // Clockwise (x, y) goes to (old height - y, x); the other way to
        // (y, old width - x).
        detail::carry_layer_records(changed,
            turn.clockwise ? std::array<double, 6>{0, 1, -1, 0, double(old_height), 0}
                           : std::array<double, 6>{0, -1, 1, 0, 0, double(old_width)},
            old_height, old_width);
        detail::BufferJobs jobs;
        std::vector<LayerTurn> plans;
        detail::for_each_layer_in_tree(
            changed.layers(), [&](Layer& layer) { plans.push_back(plan_layer_turn(layer, turn, old_extent, jobs)); });
        std::vector<std::size_t> channel_jobs;
        for (DocumentChannel const& channel : std::as_const(changed).channels()) {
            channel_jobs.push_back(add_turn(jobs, channel.pixels()));
        }
        // Tiles of the turn are 64 rows high; bands keep them whole.
        constexpr int tile_rows = 64;
        jobs.run(
            [&](PixelBuffer const& source, PixelBuffer const&, std::uint8_t* bytes, int first_row, int end_row) {
                detail::turn_pixel_rows(source, detail::TurnTarget{bytes, turn.clockwise, first_row, end_row});
            },
            tile_rows);
        for (LayerTurn const& plan : plans) {
            apply_layer_turn(plan, jobs);
        }
        std::size_t next_channel = 0;
        for (DocumentChannel& channel : changed.channels()) {
            channel.set_pixels(jobs.take(channel_jobs[next_channel++]));
        }
        turn.turn_guides(changed.guides(), old_width, old_height);
        detail::rotate_print_settings(changed.print_settings());
        changed.resize_canvas(old_height, old_width);
    });
}

} // namespace

void rotate_document_clockwise(Document& document)
{
    rotate_document(document, clockwise_turn);
}

void rotate_document_counterclockwise(Document& document)
{
    rotate_document(document, counterclockwise_turn);
}

} // namespace velmor
