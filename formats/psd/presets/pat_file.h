#pragma once

// Photoshop pattern preset files (.pat): a short header and pattern records
// without length prefixes. Only read; the program does not write them.

#include "core/color/cmyk_transform.h"
#include "core/model/pattern_store.h"
#include "formats/psd/primitives/big_endian.h"

#include <optional>
#include <string>
#include <vector>

namespace velmor::psd {

struct PatReadResult {
    std::vector<PatternResource> patterns; // RGBA8, origin 1, in file order
    std::vector<std::string> warnings;     // each about one pattern starts with its label
};

// Never throws for bad files: `error` is cleared first and set exactly when
// nothing comes back. Per-pattern problems become warnings. Memory and work
// are bounded by limits on patterns, pixels and plane samples per file.
std::optional<PatReadResult> read_pat(ByteSpan data, std::string& error, const CmykToRgbTransform* transform);

} // namespace velmor::psd
