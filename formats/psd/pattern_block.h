#pragma once

// Pattern records: the payload of the document-wide Patt, Pat2 and Pat3
// blocks, of the patterns section of style files and of pattern files.

#include <span>
#include <string>
#include <vector>

#include "core/color/cmyk_transform.h"
#include "core/model/pattern_store.h"
#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

// RGBA8 patterns in record order; records of another version, mode or size,
// or without an id, are skipped. Damaged records throw std::runtime_error.
std::vector<PatternResource> parse_patterns_block(ByteSpan block, const CmykToRgbTransform* transform);
// The non-empty ids in record order, without decoding pixels; never throws.
std::vector<std::string> pattern_ids_in_block(ByteSpan block);
// Records for the RGBA8 patterns that fit the format; others are left out.
Bytes serialize_patterns_block(std::span<const PatternResource> patterns);

// Plane samples of 1 or 2 bytes (big-endian) as 8-bit samples: a 16-bit v
// becomes min(255, (v * 255 + 16384) >> 15).
Bytes eight_bit_pattern_samples(Bytes samples, std::size_t sample_width);

} // namespace velmor::psd
