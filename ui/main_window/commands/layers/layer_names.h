#pragma once

#include "core/model/document.h"

#include <QString>

#include <set>
#include <string>

namespace velmor::ui {

// Every layer name of the tree, folders and their contents included.
std::set<std::string> collect_layer_names(Document const& document);

// "Layer n": n starts at the number of top-level layers plus one and goes up
// past every name taken anywhere in the tree.
QString default_new_layer_name(Document const& document);

// "Folder n", the first free one from 1.
QString default_new_folder_name(Document const& document);

// The name of a copy: a trailing " copy" or " copy N" (any case) is cut,
// then " copy" is added, or " copy 2", " copy 3"… while taken. The result
// joins `taken`.
QString unique_layer_copy_name(QString const& name, std::set<std::string>& taken);

} // namespace velmor::ui
