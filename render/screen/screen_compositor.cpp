/*
 * Draws a list of layers onto the screen target, from the first to the last, and fills a profile
 * when the walk carries one. composite_screen_layer_range splits the list into steps: runs of
 * plain layers, layers that knock out, clipping groups and single layers. A single layer goes to
 * composite_screen_layer, which skips what cannot show, picks the compositor by kind and may walk
 * a group's children in the same way. The steps blend into one target, so their order must be
 * kept.
 */
#include "render/screen/screen_compositor.h"

#include "render/screen/plain_layer_run.h"
#include "render/walk/layer_tree_compositor.h"

#include "core/model/layer_bounds.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace velmor::render_detail {

namespace {

char const* kind_name(LayerKind kind)
{
    switch (kind) {
    case LayerKind::pixel:
        return "pixel";
    case LayerKind::group:
        return "group";
    case LayerKind::adjustment:
        return "adjustment";
    case LayerKind::text:
        return "text";
    case LayerKind::vector:
        return "vector";
    case LayerKind::smart_object:
        return "smart_object";
    }
    return "unknown";
}

std::int64_t rect_area(Rect r)
{
    // Widened before multiplying: 50000 by 50000 is 2500000000, more than a 32-bit int holds.
    return r.empty() ? 0 : std::int64_t(r.width) * std::int64_t(r.height);
}

bool style_is_shown(LayerStyle const& style)
{
    return style.show_effects && !style.empty();
}

} // namespace

std::string profile_path(std::string const& parent_path, std::string const& name)
{
    std::string own = name.substr(0, 140);
    for (char& c : own) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    if (own.empty()) {
        own = "<unnamed>";
    }
    return parent_path.empty() ? own : parent_path + "/" + own;
}

void composite_screen_layer(ui::QImageRenderTarget& target, Layer const& layer, ScreenWalk const& walk,
    std::string const& parent_path)
{
    RenderProfile* const profile = walk.profile;
    WalkContext const& context = walk.context;
    auto const started = std::chrono::steady_clock::now();
    std::string path;
    if (profile != nullptr) {
        ++profile->visited_layers;
        path = profile_path(parent_path, layer.name());
    }
    // Called once a layer's work is done, so a group's entry comes after those of its children and
    // its time includes theirs.
    auto record = [&](char const* outcome, Rect rect, bool counts_area) {
        if (profile == nullptr) {
            return;
        }
        auto const elapsed = std::chrono::steady_clock::now() - started;
        profile->entries.push_back(RenderProfileEntry{path, kind_name(layer.kind()), outcome, rect,
            counts_area ? rect_area(rect) : 0, std::chrono::duration<double, std::milli>(elapsed).count()});
    };

    auto skipped_for_empty_clip = [&](Rect work) {
        if (!work.empty()) {
            return false;
        }
        if (profile != nullptr) {
            ++profile->skipped_empty_clip;
        }
        record("skip_empty_clip", work, false);
        return true;
    };

    // An invisible group ends here too, so its children are neither walked nor counted.
    if (!layer_visible_in_render(layer, context.overrides)) {
        if (profile != nullptr) {
            ++profile->skipped_invisible;
        }
        record("skip_invisible", context.clip, false);
        return;
    }
    if (!(layer.opacity() > 0.0f)) {
        if (profile != nullptr) {
            ++profile->skipped_zero_opacity;
        }
        record("skip_zero_opacity", context.clip, false);
        return;
    }

    // A layer that leaves channels out of its blend is drawn whole, and those
    // channels then get back what lay beneath, as in every other walk.
    composite_in_blend_channels(target, layer, context, [&] {
        // The returns below leave only this lambda, so composite_in_blend_channels gets control
        // back and can restore the channels left out. The entries are recorded inside, so their
        // times do not include that last part.
        switch (layer.kind()) {
        case LayerKind::group: {
            if (profile != nullptr) {
                ++profile->group_layers;
            }
            // The order of the tests matters: a group with a blend mode of its own or Blend If is
            // isolated whatever its opacity. A pass-through group at opacity 0.5, or with an
            // enabled mask, is faded; at opacity 1 without a mask its children blend straight into
            // the target, and only this way hands on the walk with its profile and path.
            if (layer.blend_mode() != BlendMode::pass_through || blend_if_active(layer)) {
                composite_isolated_group(target, layer, context);
            } else if (layer.opacity() < 1.0f || layer_has_enabled_mask(layer)) {
                composite_faded_pass_through_group(target, layer, context);
            } else {
                composite_screen_layers(target, layer.children(), walk, path);
            }
            record("group", context.clip, true);
            return;
        }
        case LayerKind::adjustment: {
            LayerBoundsOverride const* over = find_override(context.overrides, layer.id());
            Rect const bounds = over != nullptr ? over->bounds : layer.bounds();
            // Empty bounds stand for an adjustment without limits, which works on the whole clip;
            // they do not make it a skipped layer.
            Rect const work = bounds.empty() ? context.clip : intersect_rect(context.clip, bounds);
            if (skipped_for_empty_clip(work)) {
                return;
            }
            if (profile != nullptr) {
                ++profile->adjustment_layers;
                profile->pixel_area += rect_area(work);
            }
            composite_adjustment_layer(target, layer, context);
            record("adjustment", work, true);
            return;
        }
        case LayerKind::pixel: {
            // The bounds include the effects, so a layer whose pixels lie outside the clip is
            // still drawn when an effect reaches into it.
            Rect const work = intersect_rect(
                context.clip, layer_bounds_with_effects(layer, layer_bounds_with_override(layer, context.overrides)));
            if (skipped_for_empty_clip(work)) {
                return;
            }
            if (profile != nullptr) {
                ++profile->pixel_layers;
                profile->pixel_area += rect_area(work);
                target.set_label(path);
            }
            // Styled layers are drawn afresh like any other, never from a kept
            // image of the layer: its effects would have blended into transparency
            // and its alpha been rounded to bytes, so the layer would show other
            // bytes than where a band or patch edge cuts it, or than the file
            // writers give. What makes styles costly, their masks, stays cached.
            composite_pixel_layer(target, layer, context, nullptr);
            record(style_is_shown(layer.layer_style()) ? "pixel_style" : "pixel", work, true);
            return;
        }
        default:
            if (profile != nullptr) {
                ++profile->skipped_unsupported;
            }
            record("skip_unsupported", context.clip, true);
            return;
        }
    });
}

void composite_screen_layers(ui::QImageRenderTarget& target, std::vector<Layer> const& layers,
    ScreenWalk const& walk, std::string const& parent_path)
{
    composite_screen_layer_range(target, layers, 0, layers.size(), walk, parent_path);
}

void composite_screen_layer_range(ui::QImageRenderTarget& target, std::vector<Layer> const& layers,
    std::size_t first, std::size_t end, ScreenWalk const& walk, std::string const& parent_path)
{
    std::size_t const n = std::min(end, layers.size());
    WalkContext const& context = walk.context;
    // Taken before the loop, because the first step already changes what lies in the target.
    std::optional<BackdropSnapshot> const initial = list_knockout_backdrop(target, layers, first, n, context);
    std::size_t i = first;
    while (i < n) {
        Layer const& layer = layers[i];
        // Consecutive plain layers are blended together; a profile times each
        // layer on its own.
        if (walk.profile == nullptr) {
            std::size_t const run_end = plain_layer_run_end(layers, i, n, walk.context);
            // A run must hold at least two layers. From i = 3, an end of 3 or 4 falls through to
            // the steps below, while 6 draws layers 3 to 5 here and goes on at 6.
            if (run_end >= i + 2) {
                composite_plain_layer_run(target, layers, i, run_end, walk.context);
                i = run_end;
                continue;
            }
        }
        std::size_t const j = clipping_group_end(layers, i);
        // Asked before the ordinary steps: true means the layer has been handled, and it must not
        // be drawn again below.
        if (composite_knockout_step(target, layers, i, j, context, initial)) {
            ++i;
            continue;
        }
        if (j == i + 1) {
            composite_screen_layer(target, layer, walk, parent_path);
            ++i;
            continue;
        }
        composite_clipping_group(target, layers, i, j, walk.context);
        i = j;
    }
}

} // namespace velmor::render_detail
