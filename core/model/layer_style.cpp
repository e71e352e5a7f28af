/*
 * Decides whether a style has any effect switched on, by asking each of its ten lists in turn.
 */
#include "core/model/layer_style.h"

#include <algorithm>
#include <vector>

namespace velmor {
namespace {

// Disabled instances do not count: a style holding just one disabled stroke is still empty.
template <typename Effect>
bool any_enabled(std::vector<Effect> const& effects)
{
    return std::any_of(effects.begin(), effects.end(), [](Effect const& effect) { return effect.enabled; });
}

} // namespace

bool LayerStyle::empty() const
{
    return !(any_enabled(drop_shadows) || any_enabled(inner_shadows) || any_enabled(outer_glows)
        || any_enabled(inner_glows) || any_enabled(color_overlays) || any_enabled(gradient_overlays)
        || any_enabled(pattern_overlays) || any_enabled(strokes) || any_enabled(bevels) || any_enabled(satins));
}

} // namespace velmor
