#pragma once

#include "core/model/layer_style.h"

#include <QString>

#include <cstddef>
#include <utility>

namespace velmor::ui {

// The category rows and pages of the Layer Style dialog. Kinds 2 to 10 take
// any number of instances; the bevel's Contour and Texture are switches of
// the first bevel.
enum class LayerStyleEffectKind : int {
    None = 0,
    BevelEmboss = 1,
    Stroke = 2,
    InnerShadow = 3,
    InnerGlow = 4,
    Satin = 5,
    ColorOverlay = 6,
    GradientOverlay = 7,
    OuterGlow = 8,
    DropShadow = 9,
    PatternOverlay = 10,
    BevelContour = 11,
    BevelTexture = 12,
};

inline bool effect_kind_has_instances(LayerStyleEffectKind kind)
{
    int const value = static_cast<int>(kind);
    return value >= 2 && value <= 10;
}

// The options page of a kind (the bevel's three rows have their own pages).
inline int effect_kind_page(LayerStyleEffectKind kind)
{
    return static_cast<int>(kind);
}

// The word in the object names of a kind's row controls ("DropShadow").
QString effect_kind_object_word(LayerStyleEffectKind kind);
// The row text, translated ("Drop Shadow").
QString effect_kind_row_text(LayerStyleEffectKind kind);

// Calls `visit` with the style's list of that kind (bevels for the three
// bevel kinds); returns false for `None`.
template <class Visit>
bool visit_effect_list(LayerStyle& style, LayerStyleEffectKind kind, Visit&& visit)
{
    switch (kind) {
    case LayerStyleEffectKind::BevelEmboss:
    case LayerStyleEffectKind::BevelContour:
    case LayerStyleEffectKind::BevelTexture:
        visit(style.bevels);
        return true;
    case LayerStyleEffectKind::Stroke:
        visit(style.strokes);
        return true;
    case LayerStyleEffectKind::InnerShadow:
        visit(style.inner_shadows);
        return true;
    case LayerStyleEffectKind::InnerGlow:
        visit(style.inner_glows);
        return true;
    case LayerStyleEffectKind::Satin:
        visit(style.satins);
        return true;
    case LayerStyleEffectKind::ColorOverlay:
        visit(style.color_overlays);
        return true;
    case LayerStyleEffectKind::GradientOverlay:
        visit(style.gradient_overlays);
        return true;
    case LayerStyleEffectKind::OuterGlow:
        visit(style.outer_glows);
        return true;
    case LayerStyleEffectKind::DropShadow:
        visit(style.drop_shadows);
        return true;
    case LayerStyleEffectKind::PatternOverlay:
        visit(style.pattern_overlays);
        return true;
    case LayerStyleEffectKind::None:
        break;
    }
    return false;
}

std::size_t effect_list_size(LayerStyle const& style, LayerStyleEffectKind kind);

// Kinds 2 to 10: inserts an enabled copy of the instance at `after` (clamped)
// directly below it, or the kind's default instance into an empty list, and
// returns the new position. Other kinds: no change, 0.
int add_effect_instance(LayerStyle& style, LayerStyleEffectKind kind, int after);

} // namespace velmor::ui
