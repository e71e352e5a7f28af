#include "ui/main_window/smart_objects/kept_smart_filter_render.h"

#include "filters/smart/smart_filter_render.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <type_traits>
#include <variant>

namespace velmor::ui {

namespace {

bool same_settings(std::monostate, std::monostate)
{
    return true;
}
bool same_settings(SmartFilterGaussianBlur const& a, SmartFilterGaussianBlur const& b)
{
    return a.radius == b.radius;
}
bool same_settings(SmartFilterHighPass const& a, SmartFilterHighPass const& b)
{
    return a.radius == b.radius;
}
bool same_settings(SmartFilterMedian const& a, SmartFilterMedian const& b)
{
    return a.radius == b.radius;
}
bool same_settings(SmartFilterDustAndScratches const& a, SmartFilterDustAndScratches const& b)
{
    return a.radius == b.radius && a.threshold == b.threshold;
}
bool same_settings(SmartFilterSurfaceBlur const& a, SmartFilterSurfaceBlur const& b)
{
    return a.radius == b.radius && a.threshold == b.threshold;
}

bool entries_render_alike(SmartFilterEntry const& a, SmartFilterEntry const& b)
{
    if (a.kind != b.kind || a.enabled != b.enabled || a.opacity != b.opacity || a.blend_mode != b.blend_mode
        || a.foreground != b.foreground || a.background != b.background || a.settings.index() != b.settings.index()) {
        return false;
    }
    return std::visit(
        [&b](auto const& settings) {
            return same_settings(settings, std::get<std::decay_t<decltype(settings)>>(b.settings));
        },
        a.settings);
}

bool masks_render_alike(SmartFilterMask const& a, SmartFilterMask const& b)
{
    return a.bounds == b.bounds && a.fill_value == b.fill_value && a.enabled == b.enabled && a.linked == b.linked
        && a.extend_with_white == b.extend_with_white && a.pixels.format() == b.pixels.format()
        && a.pixels.width() == b.pixels.width() && a.pixels.height() == b.pixels.height()
        && (a.pixels.shares_bytes_with(b.pixels) || std::ranges::equal(a.pixels.data(), b.pixels.data()));
}

struct KeptRender {
    std::uint64_t identity = 0;
    std::uint64_t generation = 0;
    Rect bounds;
    Rect canvas;
    SmartFilterStack stack;
    FilterRenderResult result;
};

std::mutex kept_mutex;
std::optional<KeptRender> kept;

} // namespace

bool smart_filter_stacks_render_alike(SmartFilterStack const& a, SmartFilterStack const& b)
{
    return a.enabled == b.enabled && a.unsupported == b.unsupported && a.entries.size() == b.entries.size()
        && std::equal(a.entries.begin(), a.entries.end(), b.entries.begin(), entries_render_alike)
        && masks_render_alike(a.mask, b.mask);
}

FilterRenderResult render_smart_filter_stack_kept(
    PixelBuffer const& unfiltered, Rect unfiltered_bounds, Rect canvas, SmartFilterStack const& stack)
{
    std::uint64_t const identity = unfiltered.bytes_identity();
    std::uint64_t const generation = unfiltered.write_generation();
    {
        std::lock_guard const lock(kept_mutex);
        if (kept && identity != 0 && kept->identity == identity && kept->generation == generation
            && kept->bounds == unfiltered_bounds && kept->canvas == canvas
            && smart_filter_stacks_render_alike(kept->stack, stack)) {
            return kept->result;
        }
    }
    FilterRenderResult result = render_smart_filter_stack(unfiltered, unfiltered_bounds, canvas, stack, nullptr);
    if (identity != 0) {
        std::lock_guard const lock(kept_mutex);
        kept = KeptRender{identity, generation, unfiltered_bounds, canvas, stack, result};
    }
    return result;
}

} // namespace velmor::ui
