#pragma once

// Photoshop gradient preset files (.grd, version 5): a descriptor holding the
// gradient list, then an optional "phry" block with the folder hierarchy.

#include "core/paint/gradient_definition.h"
#include "formats/psd/primitives/big_endian.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmor::psd {

struct GrdGradient {
    std::string name;   // never empty after reading
    std::string folder; // group names outermost first, joined by "/"; empty at top level
    GradientDefinition gradient;

    friend bool operator==(GrdGradient const&, GrdGradient const&) = default;
};

struct GrdReadResult {
    std::vector<GrdGradient> gradients; // file order
    std::vector<std::string> warnings;
};

// Never throws for bad files: `error` is cleared first and set exactly when
// nothing comes back. Bad values inside a gradient are clamped or defaulted.
std::optional<GrdReadResult> read_grd(ByteSpan data, std::string& error);

// The whole file; equal records always give equal bytes.
Bytes write_grd(std::span<const GrdGradient> gradients);

} // namespace velmor::psd
