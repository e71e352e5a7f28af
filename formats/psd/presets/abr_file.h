#pragma once

// Photoshop brush preset files (.abr): the legacy layout (versions 1 and 2)
// and the sectioned layout (versions 6, 7 and 10) with a samples section
// and a settings descriptor. Only sampled (bitmap) brushes are imported;
// there is no writer.

#include "core/paint/brush_dynamics.h"
#include "formats/psd/primitives/big_endian.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmor::psd {

struct AbrBrush {
    std::string name;       // empty when the file gives none
    double spacing = 0.25;  // fraction of the tip size, 0.01..10
    double angle = 0.0;     // degrees, as stored
    double roundness = 100; // percent, 1..100
    BrushDynamics dynamics;
    std::int32_t width = 0;  // after cropping to the painted pixels, 1..4096
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels; // width x height coverage, rows top first
};

struct AbrReadResult {
    std::vector<AbrBrush> brushes; // in the order their samples stand in the file
    std::vector<std::string> warnings;
};

// Never throws for bad data: `error` is cleared first and set exactly when
// nothing comes back. Damaged brushes are skipped with a warning; decoded
// tip pixels are capped per file so a small compressed file cannot decode
// to gigabytes.
std::optional<AbrReadResult> read_abr(ByteSpan data, std::string& error);

} // namespace velmor::psd
