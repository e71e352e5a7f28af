/*
 * Builds names for copied layers. A name is first reduced to its base by removing one copy suffix,
 * then numbered upwards until it is not in the set of used names, which collect_layer_names can
 * fill from a layer tree.
 */
#include "ui/main_window/commands/layer_copy_names.h"

#include <algorithm>
#include <string_view>

namespace velmor::ui {

namespace {

// ASCII case folding only: bytes of multi-byte UTF-8 sequences stay as they are.
std::string ascii_lower(std::string const& text)
{
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

bool all_decimal_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string copy_base_name(std::string const& name)
{
    std::string const lower = ascii_lower(name);
    constexpr std::string_view suffix = " copy";
    // At least one character must precede the five of the suffix, so a layer named just " copy"
    // keeps its whole name as base. Folding keeps the length, so positions in lower also fit name.
    if (lower.size() >= 6 && std::string_view(lower).ends_with(suffix)) {
        return name.substr(0, name.size() - suffix.size());
    }
    constexpr std::string_view numbered = " copy ";
    std::size_t const p = lower.rfind(numbered);
    // Only the last suffix goes: "A copy 2 copy 3" gives "A copy 2".
    if (p != std::string::npos && p > 0 && all_decimal_digits(std::string_view(lower).substr(p + numbered.size()))) {
        return name.substr(0, p);
    }
    return name;
}

} // namespace

std::string unique_layer_copy_name(std::string const& name, std::set<std::string> const& used)
{
    std::string const base = copy_base_name(name);
    std::string candidate = base + " copy";
    for (unsigned long long n = 2; used.contains(candidate); ++n) {
        candidate = base + " copy " + std::to_string(n);
    }
    return candidate;
}

void collect_layer_names(std::vector<Layer> const& layers, std::set<std::string>& names)
{
    for (Layer const& layer : layers) {
        names.insert(layer.name());
        collect_layer_names(layer.children(), names);
    }
}

} // namespace velmor::ui
