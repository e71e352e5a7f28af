#pragma once

#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"

#include <cstdint>
#include <vector>

namespace velmor {

// The parameters of a colour preview request. No preview reads them yet: the
// preview passes pixels through unchanged until soft-proofing is built.
struct ColorTransformSpec {
    bool soft_proof = false;
};

// Stateless service for document colour profiles.
class ColorManager {
public:
    // Replaces the document's embedded profile; the bytes are not validated.
    void assign_icc_profile(Document& document, std::vector<std::uint8_t> profile) const;

    // A copy of an RGB8 buffer (sharing its bytes); other formats are refused
    // with std::invalid_argument.
    PixelBuffer preview_rgb8(Document const& document, PixelBuffer const& pixels, ColorTransformSpec const& spec) const;
};

} // namespace velmor
