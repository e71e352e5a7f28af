#include "formats/psd/presets/grd_file.h"

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/layer_styles/descriptor_color.h"
#include "formats/psd/presets/preset_values.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace velmor::psd {

namespace {

constexpr std::size_t max_file_bytes = 33554432;
constexpr std::size_t max_gradients = 4096;
constexpr std::size_t max_stops = 256;

// Gradient values are numbers of kind "long", "doub" or "UntF"; a "comp" or
// a NaN or infinity counts as absent.
std::optional<double> number(const DescriptorObject& object, std::string_view key)
{
    return finite_descriptor_number(object, key, false);
}

// "$$$/Gradients/Foo=Violet, Orange" is a localisation key followed by its
// English text; a key without text after its last "=" stays as it is.
std::string strip_localization_prefix(std::string name)
{
    if (name.rfind("$$$/", 0) != 0) {
        return name;
    }
    const std::size_t equals = name.rfind('=');
    if (equals == std::string::npos || equals + 1 == name.size()) {
        return name;
    }
    return name.substr(equals + 1);
}

std::uint8_t channel(const DescriptorObject& color, std::string_view key, double scale)
{
    return static_cast<std::uint8_t>(rounded_clamped(number(color, key).value_or(0.0) * scale, 0, 255));
}

RgbColor stop_color(const DescriptorObject& color)
{
    const std::string& id = color.class_id;
    if (id == "Grsc") {
        const std::uint8_t v = channel(color, "Gry ", 2.55);
        return RgbColor{v, v, v};
    }
    if (id == "HSBC" || id == "CMYC" || id == "LbCl") {
        // Other colour models go through the effects' colour conversions,
        // with their non-finite numbers taken as absent.
        DescriptorObject finite = color;
        std::erase_if(finite.items, [](const auto& item) {
            const DescriptorValue& value = item.second;
            return (value.kind == DescriptorValueKind::Double || value.kind == DescriptorValueKind::UnitFloat) &&
                   !std::isfinite(value.double_value);
        });
        return color_from_descriptor(finite, CmykColorConverter{});
    }
    return RgbColor{channel(color, "Rd  ", 1.0), channel(color, "Grn ", 1.0), channel(color, "Bl  ", 1.0)};
}

float fraction(const DescriptorObject& object, std::string_view key, double divisor, double fallback)
{
    const double value = number(object, key).value_or(fallback) / divisor;
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}

StyleGradientColorStop color_stop(const DescriptorObject& object)
{
    StyleGradientColorStop stop;
    const std::string_view type = descriptor_enum_value(object, "Type").value_or("UsrS");
    stop.kind = type == "FrgC"   ? StyleGradientStopKind::foreground
                : type == "BckC" ? StyleGradientStopKind::background
                                 : StyleGradientStopKind::user_color;
    stop.location = fraction(object, "Lctn", 4096.0, 0.0);
    stop.midpoint = fraction(object, "Mdpn", 100.0, 50.0);
    if (stop.kind == StyleGradientStopKind::background) {
        stop.color = RgbColor{255, 255, 255};
    } else if (const DescriptorObject* color = descriptor_object(object, "Clr ")) {
        stop.color = stop_color(*color);
    } else {
        stop.color = RgbColor{0, 0, 0};
    }
    return stop;
}

GradientAlphaStop alpha_stop(const DescriptorObject& object)
{
    GradientAlphaStop stop;
    stop.location = fraction(object, "Lctn", 4096.0, 0.0);
    stop.opacity = fraction(object, "Opct", 100.0, 100.0);
    stop.midpoint = fraction(object, "Mdpn", 100.0, 50.0);
    return stop;
}

template <typename Stop, typename Read>
std::vector<Stop> read_stops(const DescriptorObject& gradient, std::string_view key, Read read)
{
    std::vector<Stop> stops;
    const DescriptorValue* list = descriptor_value(gradient, key);
    if (!list || list->kind != DescriptorValueKind::List) {
        return stops;
    }
    for (const DescriptorValue& element : list->list) {
        if (stops.size() == max_stops) {
            break;
        }
        if (element.kind == DescriptorValueKind::Object && element.object) {
            stops.push_back(read(*element.object));
        }
    }
    return stops;
}

std::array<std::uint16_t, 4> percentages(const DescriptorObject& gradient, std::string_view key,
                                         std::array<std::uint16_t, 4> values)
{
    const DescriptorValue* list = descriptor_value(gradient, key);
    if (!list || list->kind != DescriptorValueKind::List) {
        return values;
    }
    for (std::size_t i = 0; i < 4 && i < list->list.size(); ++i) {
        if (list->list[i].kind == DescriptorValueKind::Long) {
            values[i] = static_cast<std::uint16_t>(std::clamp(list->list[i].long_value, 0, 100));
        }
    }
    return values;
}

// A "long" seed keeps its 32 bits, so the seeds the writer stores as
// negative longs come back as they were; a double seed is taken toward zero
// and saturated to 0..2^32-1.
std::int32_t noise_seed(const DescriptorObject& gradient)
{
    const DescriptorValue* value = descriptor_value(gradient, "RndS");
    if (!value) {
        return 0;
    }
    if (value->kind == DescriptorValueKind::Long) {
        return value->long_value;
    }
    const std::optional<double> seed = number(gradient, "RndS");
    if (!seed) {
        return 0;
    }
    const double saturated = std::clamp(std::trunc(*seed), 0.0, 4294967295.0);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(saturated));
}

std::optional<GrdGradient> read_gradient(const DescriptorObject& element, std::size_t number_in_list,
                                         std::vector<std::string>& warnings)
{
    const DescriptorObject* inner = descriptor_object(element, "Grad");
    const DescriptorObject& keys = inner ? *inner : element;
    GrdGradient record;
    record.name = strip_localization_prefix(std::string(descriptor_text(keys, "Nm  ").value_or("")));
    if (record.name.empty()) {
        record.name = "Gradient " + std::to_string(number_in_list);
    }
    GradientDefinition& gradient = record.gradient;
    gradient.name = record.name;
    gradient.form = descriptor_enum_value(keys, "GrdF").value_or("") == "ClNs" ? LayerStyleGradientForm::noise
                                                                               : LayerStyleGradientForm::solid;
    gradient.smoothness = static_cast<std::uint16_t>(rounded_clamped(number(keys, "Intr").value_or(4096), 0, 4096));
    if (gradient.form == LayerStyleGradientForm::noise) {
        gradient.noise_add_transparency = descriptor_bool(keys, "ShTr", false);
        gradient.noise_restrict_colors = descriptor_bool(keys, "VctC", true);
        const std::string_view model = descriptor_enum_value(keys, "ClrS").value_or("");
        gradient.noise_color_model = model == "HSBC"   ? NoiseColorModel::hsb
                                     : model == "LABC" ? NoiseColorModel::lab
                                                       : NoiseColorModel::rgb;
        gradient.noise_seed = noise_seed(keys);
        gradient.noise_roughness =
            static_cast<std::uint16_t>(rounded_clamped(number(keys, "Smth").value_or(2048), 0, 4096));
        gradient.noise_minimum = percentages(keys, "Mnm ", {0, 0, 0, 0});
        gradient.noise_maximum = percentages(keys, "Mxm ", {100, 100, 100, 100});
        return record;
    }
    gradient.color_stops = read_stops<StyleGradientColorStop>(keys, "Clrs", color_stop);
    gradient.opacity_stops = read_stops<GradientAlphaStop>(keys, "Trns", alpha_stop);
    if (gradient.color_stops.size() < 2) {
        warnings.push_back(record.name + ": gradient has fewer than two color stops and was skipped");
        return std::nullopt;
    }
    if (gradient.opacity_stops.empty()) {
        gradient.opacity_stops = {GradientAlphaStop{0.0f, 1.0f, 0.5f}, GradientAlphaStop{1.0f, 1.0f, 0.5f}};
    }
    return record;
}

// One folder path per element of the gradient list: the k-th "preset"
// entry belongs to the k-th element, skipped elements included.
std::vector<std::string> folders_from_hierarchy(const DescriptorObject& root, std::size_t elements)
{
    std::vector<std::string> folders(elements);
    const DescriptorValue* hierarchy = descriptor_value(root, "hierarchy");
    if (!hierarchy || hierarchy->kind != DescriptorValueKind::List) {
        return folders;
    }
    std::vector<std::string> groups;
    std::size_t next = 0;
    for (const DescriptorValue& entry : hierarchy->list) {
        if (entry.kind != DescriptorValueKind::Object || !entry.object) {
            continue;
        }
        const std::string& kind = entry.object->class_id;
        if (kind == "Grup") {
            groups.push_back(strip_localization_prefix(std::string(descriptor_text(*entry.object, "Nm  ").value_or(""))));
        } else if (kind == "groupEnd") {
            if (!groups.empty()) {
                groups.pop_back();
            }
        } else if (kind == "preset" && next < elements) {
            std::string path;
            for (const std::string& group : groups) {
                path += (path.empty() ? "" : "/") + group;
            }
            folders[next++] = std::move(path);
        }
    }
    return folders;
}

} // namespace

std::optional<GrdReadResult> read_grd(ByteSpan data, std::string& error)
{
    error.clear();
    if (data.size() > max_file_bytes) {
        error = "GRD file exceeds the 32 MiB import limit";
        return std::nullopt;
    }
    GrdReadResult result;
    std::vector<std::size_t> element_of; // the list element of each accepted gradient
    std::size_t elements = 0;
    try {
        BigEndianReader reader(data);
        if (key_string(read_signature(reader)) != "8BGR") {
            error = "Not a Photoshop GRD file";
            return std::nullopt;
        }
        const std::uint16_t version = reader.read_u16();
        if (version != 5) {
            error = "Unsupported GRD version " + std::to_string(version);
            return std::nullopt;
        }
        if (reader.read_u32() != 16) {
            error = "Unsupported GRD descriptor version";
            return std::nullopt;
        }
        const DescriptorObject root = read_descriptor(reader);
        const DescriptorValue* list = descriptor_value(root, "GrdL");
        if (!list || list->kind != DescriptorValueKind::List || list->list.size() > max_gradients) {
            error = "GRD gradient list is missing or too large";
            return std::nullopt;
        }
        elements = list->list.size();
        for (std::size_t i = 0; i < elements; ++i) {
            const DescriptorValue& element = list->list[i];
            if (element.kind != DescriptorValueKind::Object || !element.object) {
                result.warnings.push_back("Gradient " + std::to_string(i + 1) + ": damaged entry was skipped");
                continue;
            }
            if (auto gradient = read_gradient(*element.object, i + 1, result.warnings)) {
                result.gradients.push_back(std::move(*gradient));
                element_of.push_back(i);
            }
        }
        if (reader.remaining() >= 12 && key_string(read_signature(reader)) == "8BIM" &&
            key_string(read_signature(reader)) == "phry") {
            const std::uint32_t length = reader.read_u32();
            if (length <= reader.remaining()) {
                BigEndianReader block(reader.read_span(length));
                if (block.read_u32() == 16) {
                    const std::vector<std::string> folders = folders_from_hierarchy(read_descriptor(block), elements);
                    for (std::size_t k = 0; k < result.gradients.size(); ++k) {
                        result.gradients[k].folder = folders[element_of[k]];
                    }
                }
            }
        }
    } catch (const std::exception&) {
        if (result.gradients.empty()) {
            error = "GRD file is damaged";
            return std::nullopt;
        }
        for (GrdGradient& gradient : result.gradients) {
            gradient.folder.clear();
        }
        result.warnings.push_back("The file is damaged past the last decoded gradient");
        return result;
    }
    if (result.gradients.empty()) {
        error = "The file contains no usable gradients";
        return std::nullopt;
    }
    return result;
}

} // namespace velmor::psd
