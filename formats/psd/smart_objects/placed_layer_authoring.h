#pragma once

// A new "SoLd" payload for a smart object made in this program, so that it
// saves like one read from a file and later edits go through the
// regeneration of kept payloads.

#include "core/model/smart_filter_stack.h"
#include "core/model/smart_object_placement.h"
#include "formats/psd/descriptors/descriptor.h"
#include "formats/psd/primitives/big_endian.h"

#include <string_view>

namespace velmor::psd {

// "soLD", version 4, descriptor version 16, the placed-layer descriptor and
// zero padding to a multiple of 4. Throws std::runtime_error "Unsupported
// authored Smart Filter stack" when a stack is given that cannot be written.
Bytes author_placed_layer_sold_payload(SmartObjectPlacement const& placement, std::string_view placed_uuid,
    SmartFilterStack const* stack);

// The "numerator" 0 / "denominator" 600 object of "frameStep" and "duration".
DescriptorValue frame_time_descriptor();
// The eight corners as a list of doubles.
DescriptorValue corner_list_descriptor(SmartObjectPlacement const& placement);

} // namespace velmor::psd
