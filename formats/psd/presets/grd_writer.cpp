#include "formats/psd/presets/grd_file.h"

#include "formats/psd/descriptors/descriptor_io.h"
#include "formats/psd/presets/descriptor_values.h"

#include <algorithm>
#include <cmath>

namespace velmor::psd {

namespace {

using namespace preset_values;

// Clamped to 0..1, scaled, halves away from zero. A NaN writes as 0.
std::int32_t scaled(float value, double scale)
{
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value > 1.0f) {
        return static_cast<std::int32_t>(scale);
    }
    return static_cast<std::int32_t>(std::round(static_cast<double>(value) * scale));
}

double opacity_percent(float opacity)
{
    if (!(opacity > 0.0f)) {
        return 0.0;
    }
    if (opacity > 1.0f) {
        return 100.0;
    }
    return static_cast<double>(opacity) * 100.0;
}

DescriptorValue color_stop(const StyleGradientColorStop& stop)
{
    DescriptorObject object = object_of_class("Clrt");
    if (stop.kind == StyleGradientStopKind::user_color) {
        DescriptorObject color = object_of_class("RGBC");
        set_descriptor_item(color, "Rd  ", double_value(stop.color.r));
        set_descriptor_item(color, "Grn ", double_value(stop.color.g));
        set_descriptor_item(color, "Bl  ", double_value(stop.color.b));
        set_descriptor_item(object, "Clr ", object_value(std::move(color)));
    }
    const char* type = stop.kind == StyleGradientStopKind::foreground   ? "FrgC"
                       : stop.kind == StyleGradientStopKind::background ? "BckC"
                                                                        : "UsrS";
    set_descriptor_item(object, "Type", enum_value("Clry", type));
    set_descriptor_item(object, "Lctn", long_value(scaled(stop.location, 4096.0)));
    set_descriptor_item(object, "Mdpn", long_value(scaled(stop.midpoint, 100.0)));
    return object_value(std::move(object));
}

DescriptorValue alpha_stop(const GradientAlphaStop& stop)
{
    DescriptorObject object = object_of_class("TrnS");
    set_descriptor_item(object, "Opct", percent_value(opacity_percent(stop.opacity)));
    set_descriptor_item(object, "Lctn", long_value(scaled(stop.location, 4096.0)));
    set_descriptor_item(object, "Mdpn", long_value(scaled(stop.midpoint, 100.0)));
    return object_value(std::move(object));
}

DescriptorValue capped_percentages(const std::array<std::uint16_t, 4>& values)
{
    std::vector<DescriptorValue> elements;
    for (std::uint16_t value : values) {
        elements.push_back(long_value(std::min<std::int32_t>(value, 100)));
    }
    return list_value(std::move(elements));
}

DescriptorValue gradient_element(const GrdGradient& record)
{
    const GradientDefinition& gradient = record.gradient;
    const bool noise = gradient.form == LayerStyleGradientForm::noise;
    DescriptorObject inner = object_of_class("Grdn");
    set_descriptor_item(inner, "Nm  ", text_value(record.name));
    set_descriptor_item(inner, "GrdF", enum_value("GrdF", noise ? "ClNs" : "CstS"));
    if (noise) {
        set_descriptor_item(inner, "ShTr", bool_value(gradient.noise_add_transparency));
        set_descriptor_item(inner, "VctC", bool_value(gradient.noise_restrict_colors));
        const char* model = gradient.noise_color_model == NoiseColorModel::hsb   ? "HSBC"
                            : gradient.noise_color_model == NoiseColorModel::lab ? "LABC"
                                                                                 : "RGBC";
        set_descriptor_item(inner, "ClrS", enum_value("ClrS", model));
        set_descriptor_item(inner, "RndS", long_value(gradient.noise_seed));
        set_descriptor_item(inner, "Smth", long_value(gradient.noise_roughness));
        set_descriptor_item(inner, "Mnm ", capped_percentages(gradient.noise_minimum));
        set_descriptor_item(inner, "Mxm ", capped_percentages(gradient.noise_maximum));
    } else {
        set_descriptor_item(inner, "Intr", double_value(gradient.smoothness));
        std::vector<DescriptorValue> colors;
        for (const StyleGradientColorStop& stop : gradient.color_stops) {
            colors.push_back(color_stop(stop));
        }
        set_descriptor_item(inner, "Clrs", list_value(std::move(colors)));
        std::vector<DescriptorValue> alphas;
        for (const GradientAlphaStop& stop : gradient.opacity_stops) {
            alphas.push_back(alpha_stop(stop));
        }
        set_descriptor_item(inner, "Trns", list_value(std::move(alphas)));
    }
    DescriptorObject element = object_of_class("Grdn", "Gradient");
    set_descriptor_item(element, "Grad", object_value(std::move(inner)));
    return object_value(std::move(element));
}

std::vector<std::string> folder_parts(const std::string& folder)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= folder.size()) {
        const std::size_t slash = std::min(folder.find('/', start), folder.size());
        if (slash > start) {
            parts.push_back(folder.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return parts;
}

DescriptorValue marker(std::string class_id)
{
    return object_value(object_of_class(std::move(class_id)));
}

// Groups open and close around the presets so that each record lands in
// its folder; consecutive records of one folder share its group.
DescriptorValue hierarchy(std::span<const GrdGradient> gradients)
{
    std::vector<DescriptorValue> entries;
    std::vector<std::string> open;
    for (const GrdGradient& record : gradients) {
        const std::vector<std::string> parts = folder_parts(record.folder);
        std::size_t same = 0;
        while (same < open.size() && same < parts.size() && open[same] == parts[same]) {
            ++same;
        }
        while (open.size() > same) {
            entries.push_back(marker("groupEnd"));
            open.pop_back();
        }
        for (std::size_t i = open.size(); i < parts.size(); ++i) {
            DescriptorObject group = object_of_class("Grup");
            set_descriptor_item(group, "Nm  ", text_value(parts[i]));
            entries.push_back(object_value(std::move(group)));
            open.push_back(parts[i]);
        }
        entries.push_back(marker("preset"));
    }
    for (std::size_t i = 0; i < open.size(); ++i) {
        entries.push_back(marker("groupEnd"));
    }
    return list_value(std::move(entries));
}

} // namespace

Bytes write_grd(std::span<const GrdGradient> gradients)
{
    BigEndianWriter out;
    write_signature(out, make_key("8BGR"));
    out.write_u16(5);
    out.write_u32(16);
    std::vector<DescriptorValue> elements;
    elements.reserve(gradients.size());
    for (const GrdGradient& record : gradients) {
        elements.push_back(gradient_element(record));
    }
    DescriptorObject root = object_of_class("null");
    set_descriptor_item(root, "GrdL", list_value(std::move(elements)));
    write_descriptor(out, root);

    BigEndianWriter block;
    block.write_u32(16);
    DescriptorObject folders = object_of_class("null");
    set_descriptor_item(folders, "hierarchy", hierarchy(gradients));
    write_descriptor(block, folders);

    write_signature(out, make_key("8BIM"));
    write_signature(out, make_key("phry"));
    write_length_prefixed_block(out, block.bytes());
    return std::move(out.bytes());
}

} // namespace velmor::psd
