#include "formats/psd/layer_styles/unrendered_effect_notes.h"

#include <array>
#include <exception>
#include <span>
#include <string_view>

#include "formats/psd/descriptors/descriptor.h"
#include "formats/psd/descriptors/descriptor_io.h"

namespace velmor::psd {

namespace {

struct EffectKeys {
    std::array<std::string_view, 2> single; // an empty second: one key only
    std::string_view list;
    std::string_view what; // as the sentence names it, after "a" or "an"
};

template <typename Visit>
void for_each_enabled_effect(const DescriptorObject& effects, const EffectKeys& keys, Visit&& visit)
{
    auto consider = [&](const DescriptorObject& effect) {
        if (descriptor_bool(effect, "enab", false)) {
            visit(effect);
        }
    };
    for (std::string_view key : keys.single) {
        if (key.empty()) {
            continue;
        }
        if (const DescriptorObject* effect = descriptor_object(effects, key)) {
            consider(*effect);
        }
    }
    if (const DescriptorValue* list = descriptor_value(effects, keys.list);
        list && list->kind == DescriptorValueKind::List) {
        for (const DescriptorValue& element : list->list) {
            if (element.kind == DescriptorValueKind::Object && element.object) {
                consider(*element.object);
            }
        }
    }
}

bool enum_is(const DescriptorObject& object, std::string_view key, std::string_view value)
{
    const DescriptorValue* item = descriptor_value(object, key);
    return item && item->kind == DescriptorValueKind::Enum && item->enum_value == value;
}

// Absent, or the two end points of the identity line.
bool contour_is_identity(const DescriptorObject& effect)
{
    const DescriptorObject* contour = descriptor_object(effect, "TrnS");
    if (!contour) {
        return true;
    }
    const DescriptorValue* curve = descriptor_value(*contour, "Crv ");
    if (!curve || curve->kind != DescriptorValueKind::List) {
        return true;
    }
    if (curve->list.size() != 2) {
        return false;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const DescriptorValue& point = curve->list[i];
        if (point.kind != DescriptorValueKind::Object || !point.object) {
            return false;
        }
        const double end = i == 0 ? 0.0 : 255.0;
        if (descriptor_number(*point.object, "Hrzn", -1.0) != end ||
            descriptor_number(*point.object, "Vrtc", -1.0) != end) {
            return false;
        }
    }
    return true;
}

bool noise_gradient(const DescriptorObject& effect)
{
    const DescriptorObject* gradient = descriptor_object(effect, "Grad");
    return gradient && enum_is(*gradient, "GrdF", "ClNs");
}

std::string article(std::string_view what)
{
    return (what.front() == 'o' || what.front() == 'i' ? "an " : "a ") + std::string(what);
}

} // namespace

std::vector<std::string> unrendered_effect_notes(ByteSpan payload, const std::string& layer_name)
{
    DescriptorObject effects;
    try {
        BigEndianReader reader(payload);
        reader.read_u32(); // effects version
        if (reader.read_u32() != 16) {
            return {};
        }
        effects = read_descriptor(reader);
    } catch (const std::exception&) {
        return {};
    }
    const std::string name = "\u201c" + layer_name + "\u201d";
    std::vector<std::string> notes;
    const EffectKeys shadows[] = {
        {{"DrSh"}, "dropShadowMulti", "drop shadow"},
        {{"IrSh", "innerShadow"}, "innerShadowMulti", "inner shadow"},
    };
    const EffectKeys glows[] = {
        {{"OrGl", "outerGlow"}, "outerGlowMulti", "outer glow"},
        {{"IrGl", "innerGlow"}, "innerGlowMulti", "inner glow"},
    };
    for (const EffectKeys& keys : glows) {
        for_each_enabled_effect(effects, keys, [&](const DescriptorObject& glow) {
            if (descriptor_object(glow, "Grad") && !descriptor_object(glow, "Clr ")) {
                notes.push_back(name + " has " + article(keys.what) +
                                " filled with a gradient, which is drawn in one colour");
            }
        });
    }
    for (const auto& group : {std::span<const EffectKeys>(shadows), std::span<const EffectKeys>(glows)}) {
        for (const EffectKeys& keys : group) {
            for_each_enabled_effect(effects, keys, [&](const DescriptorObject& effect) {
                if (!contour_is_identity(effect)) {
                    notes.push_back(name + " has " + article(keys.what) +
                                    " shaped by a contour, which is drawn with the straight Linear contour");
                }
            });
        }
    }
    const EffectKeys gradient_fills[] = {
        {{"GrFl"}, "gradientFillMulti", "gradient overlay"},
        {{"FrFX"}, "frameFXMulti", "stroke"},
    };
    for (const EffectKeys& keys : gradient_fills) {
        for_each_enabled_effect(effects, keys, [&](const DescriptorObject& effect) {
            const bool gradient_paint = keys.what != "stroke" || enum_is(effect, "PntT", "GrFl");
            if (gradient_paint && noise_gradient(effect)) {
                notes.push_back(name + " has " + article(keys.what) +
                                " filled with a noise gradient, whose random colours are this program's own, "
                                "not those of the program that saved it");
            }
        });
    }
    return notes;
}

} // namespace velmor::psd
