/*
 * Maps each effect kind to its object-name word and its translated row text, and counts or extends
 * the list that kind owns in a layer style. The two list functions reach the right container
 * through visit_effect_list, so one generic lambda serves all the effect types. Growing a list
 * starts from a copy of an existing instance, or from a default one when the list is empty.
 */
#include "ui/dialogs/layer_style/layer_style_effect_kind.h"

#include <QObject>

#include <algorithm>

namespace velmor::ui {

QString effect_kind_object_word(LayerStyleEffectKind kind)
{
    switch (kind) {
    case LayerStyleEffectKind::BevelEmboss:
        return QStringLiteral("BevelEmboss");
    case LayerStyleEffectKind::BevelContour:
        return QStringLiteral("BevelContour");
    case LayerStyleEffectKind::BevelTexture:
        return QStringLiteral("BevelTexture");
    case LayerStyleEffectKind::Stroke:
        return QStringLiteral("Stroke");
    case LayerStyleEffectKind::InnerShadow:
        return QStringLiteral("InnerShadow");
    case LayerStyleEffectKind::InnerGlow:
        return QStringLiteral("InnerGlow");
    case LayerStyleEffectKind::Satin:
        return QStringLiteral("Satin");
    case LayerStyleEffectKind::ColorOverlay:
        return QStringLiteral("ColorOverlay");
    case LayerStyleEffectKind::GradientOverlay:
        return QStringLiteral("GradientOverlay");
    case LayerStyleEffectKind::OuterGlow:
        return QStringLiteral("OuterGlow");
    case LayerStyleEffectKind::DropShadow:
        return QStringLiteral("DropShadow");
    case LayerStyleEffectKind::PatternOverlay:
        return QStringLiteral("PatternOverlay");
    case LayerStyleEffectKind::None:
        // None leaves the switch and yields an empty string, as does a value outside the enum.
        break;
    }
    return {};
}

QString effect_kind_row_text(LayerStyleEffectKind kind)
{
    switch (kind) {
    case LayerStyleEffectKind::BevelEmboss:
        return QObject::tr("Bevel & Emboss");
    case LayerStyleEffectKind::BevelContour:
        return QObject::tr("Contour");
    case LayerStyleEffectKind::BevelTexture:
        return QObject::tr("Texture");
    case LayerStyleEffectKind::Stroke:
        return QObject::tr("Stroke");
    case LayerStyleEffectKind::InnerShadow:
        return QObject::tr("Inner Shadow");
    case LayerStyleEffectKind::InnerGlow:
        return QObject::tr("Inner Glow");
    case LayerStyleEffectKind::Satin:
        return QObject::tr("Satin");
    case LayerStyleEffectKind::ColorOverlay:
        return QObject::tr("Color Overlay");
    case LayerStyleEffectKind::GradientOverlay:
        return QObject::tr("Gradient Overlay");
    case LayerStyleEffectKind::OuterGlow:
        return QObject::tr("Outer Glow");
    case LayerStyleEffectKind::DropShadow:
        return QObject::tr("Drop Shadow");
    case LayerStyleEffectKind::PatternOverlay:
        return QObject::tr("Pattern Overlay");
    case LayerStyleEffectKind::None:
        break;
    }
    return {};
}

std::size_t effect_list_size(LayerStyle const& style, LayerStyleEffectKind kind)
{
    std::size_t size = 0;
    // The const_cast only satisfies the visitor's signature, since the lambda merely reads the
    // size. For None the lambda never runs and the size stays 0.
    visit_effect_list(const_cast<LayerStyle&>(style), kind, [&](auto const& list) { size = list.size(); });
    return size;
}

int add_effect_instance(LayerStyle& style, LayerStyleEffectKind kind, int after)
{
    if (!effect_kind_has_instances(kind)) {
        return 0;
    }
    int position = 0;
    visit_effect_list(style, kind, [&](auto& list) {
        using Effect = typename std::decay_t<decltype(list)>::value_type;
        int const count = static_cast<int>(list.size());
        if (count == 0) {
            list.push_back(Effect{});
            list.back().enabled = true;
            position = 0;
            return;
        }
        // Copied out before the insert, because insert may reallocate the vector and would leave a
        // reference into it dangling.
        Effect copy = list[static_cast<std::size_t>(std::clamp(after, 0, count - 1))];
        copy.enabled = true;
        // With three instances, after = 1 copies item 1 to position 2, after = 7 copies item 2 to
        // position 3, and after = -1 copies item 0 to position 0.
        position = after < -1 ? 0 : std::min(after + 1, count);
        list.insert(list.begin() + position, std::move(copy));
    });
    return position;
}

} // namespace velmor::ui
