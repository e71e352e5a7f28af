#pragma once

#include "core/model/layer.h"

#include <set>
#include <string>
#include <vector>

namespace velmor::ui {

// The name of a copy of the layer `name` (UTF-8) that is not in `used`:
// "Sky" gives "Sky copy", then "Sky copy 2", "Sky copy 3"...; a name that
// already ends in " copy" or " copy <digits>" (ASCII letters in any case)
// numbers on from its base, so "Sky Copy 7" gives "Sky copy". Only ASCII
// letters are folded for the suffix test, so names in other scripts are
// never misread; the comparison with `used` is exact.
std::string unique_layer_copy_name(std::string const& name, std::set<std::string> const& used);

// Adds the name of every layer of the list and of all nested children.
void collect_layer_names(std::vector<Layer> const& layers, std::set<std::string>& names);

} // namespace velmor::ui
