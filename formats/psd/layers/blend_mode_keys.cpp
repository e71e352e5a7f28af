/*
 * Translates between blend modes and the four-character keys and names that stand for them, by
 * linear search through three constant tables. Writing indexes the first table by the mode's
 * numeric value; reading searches that table and then the descriptor codes. Descriptor values try
 * the long names first and then join the same key lookup, so whatever no table knows ends as
 * Normal.
 */
#include "formats/psd/layers/blend_mode_keys.h"

#include <array>
#include <utility>

namespace velmor::psd {

namespace {

// Position is the mode: entry i belongs to the BlendMode whose value is i, for writing and for
// reading back. A new or moved enumerator needs the same change here, or layers silently change
// mode.
constexpr std::array<BlockKey, blend_mode_count> mode_keys = {
    make_key("pass"), make_key("norm"), make_key("mul "), make_key("scrn"), make_key("over"), make_key("dark"),
    make_key("lite"), make_key("div "), make_key("idiv"), make_key("hLit"), make_key("sLit"), make_key("diff"),
    make_key("lbrn"), make_key("pLit"), make_key("sat "), make_key("lum "), make_key("smud"), make_key("hue "),
    make_key("colr"), make_key("lddg"), make_key("fsub"), make_key("fdiv"),
};

// Pass-through, linear burn, pin light, linear dodge, subtract and divide have no code here; a
// descriptor reaches them by long name or by layer-record key.
constexpr std::pair<BlockKey, BlendMode> descriptor_codes[] = {
    {make_key("Nrml"), BlendMode::normal},     {make_key("Mltp"), BlendMode::multiply},
    {make_key("Scrn"), BlendMode::screen},     {make_key("Ovrl"), BlendMode::overlay},
    {make_key("CDdg"), BlendMode::color_dodge}, {make_key("CBrn"), BlendMode::color_burn},
    {make_key("SftL"), BlendMode::soft_light},
    // Effect descriptors name these modes by the same kind of code too: an
    // outer glow in Hard Light (layer_params.psd) read as Normal otherwise.
    {make_key("HrdL"), BlendMode::hard_light}, {make_key("Drkn"), BlendMode::darken},
    {make_key("Lghn"), BlendMode::lighten},    {make_key("Dfrn"), BlendMode::difference},
    {make_key("Xclu"), BlendMode::exclusion},  {make_key("H   "), BlendMode::hue},
    {make_key("Strt"), BlendMode::saturation}, {make_key("Clr "), BlendMode::color},
    {make_key("Lmns"), BlendMode::luminosity},
};

constexpr std::pair<std::string_view, BlendMode> long_names[] = {
    {"passThrough", BlendMode::pass_through}, {"normal", BlendMode::normal},
    {"multiply", BlendMode::multiply},        {"screen", BlendMode::screen},
    {"overlay", BlendMode::overlay},          {"darken", BlendMode::darken},
    {"lighten", BlendMode::lighten},          {"colorDodge", BlendMode::color_dodge},
    {"colorBurn", BlendMode::color_burn},     {"hardLight", BlendMode::hard_light},
    {"softLight", BlendMode::soft_light},     {"difference", BlendMode::difference},
    {"linearBurn", BlendMode::linear_burn},   {"pinLight", BlendMode::pin_light},
    {"saturation", BlendMode::saturation},    {"luminosity", BlendMode::luminosity},
    {"exclusion", BlendMode::exclusion},      {"hue", BlendMode::hue},
    {"color", BlendMode::color},              {"linearDodge", BlendMode::linear_dodge},
    {"blendSubtraction", BlendMode::subtract}, {"blendDivide", BlendMode::divide},
};

} // namespace

BlockKey blend_mode_key(BlendMode mode)
{
    const auto index = static_cast<std::int32_t>(mode);
    // The signed index lets one test catch values below zero as well as those past the table.
    if (index < 0 || index >= blend_mode_count) {
        return make_key("norm");
    }
    return mode_keys[static_cast<std::size_t>(index)];
}

std::optional<BlendMode> known_blend_mode_from_key(BlockKey key)
{
    for (std::size_t i = 0; i < mode_keys.size(); ++i) {
        if (mode_keys[i] == key) {
            // The cast is the inverse of the indexing in blend_mode_key, so a key written there
            // reads back as the same mode.
            return static_cast<BlendMode>(i);
        }
    }
    for (const auto& [code, mode] : descriptor_codes) {
        if (code == key) {
            return mode;
        }
    }
    return std::nullopt;
}

BlendMode blend_mode_from_key(BlockKey key)
{
    return known_blend_mode_from_key(key).value_or(BlendMode::normal);
}

BlendMode blend_mode_from_descriptor_enum(std::string_view name, BlockKey fallback_key)
{
    for (const auto& [long_name, mode] : long_names) {
        if (long_name == name) {
            return mode;
        }
    }
    // The fallback key counts only when the name cannot be made into a key. A name that converts
    // but is in neither key table gives Normal without consulting the fallback.
    if (const auto key = block_key_from_string(name)) {
        return blend_mode_from_key(*key);
    }
    return blend_mode_from_key(fallback_key);
}

} // namespace velmor::psd
