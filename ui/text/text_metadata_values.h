#pragma once

// Reading single values out of a layer's metadata map, as the text code
// takes them: UTF-8 text, and numbers by their leading decimal integer.

#include "core/model/layer.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmor::ui {

// The value under the key decoded from UTF-8; nothing when it is absent.
std::optional<QString> find_metadata_text(LayerMetadata const& metadata, char const* key);
// The same, an empty string when absent.
QString metadata_text_or_empty(LayerMetadata const& metadata, char const* key);

// Leading white space, an optional sign and digits; reading stops at the
// first other character; 0 without a digit. Worked out in 64 bits and held
// within the int range, so no stored number overflows.
int leading_decimal_integer(std::string_view text);

// The default when the key is absent, else the value's leading integer, at
// least 1.
int metadata_int_or(LayerMetadata const& metadata, char const* key, int fallback);

} // namespace velmor::ui
