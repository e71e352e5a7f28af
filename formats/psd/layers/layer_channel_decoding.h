#pragma once

// Decoding the channel data of every layer record: each record's planes are
// checked and cut in file order, then all their rows are decoded on the
// shared workers straight into the layers' own pixel and mask buffers.

#include <optional>
#include <vector>

#include "core/model/layer.h"
#include "formats/psd/layers/layer_record.h"
#include "formats/psd/layers/layer_tree_reader.h"

namespace velmor::psd {

struct DecodedChannels {
    PixelBuffer pixels;
    std::optional<LayerMask> mask;
    // Beside a vector mask: the file's pixel copy of it (channel -2).
    std::optional<LayerMask> rendered_mask;
    bool refused_compression = false;
};

// `spans[i]` holds the channel data of `records[i]`. A damaged record throws
// the error its first damaged channel gives, whichever thread finds it, after
// every earlier record's rows are decoded: the same error a record-by-record
// read gives. `context.threads` 0 means the machine's workers.
std::vector<DecodedChannels> decode_layer_channels(const std::vector<LayerRecord>& records,
                                                   const std::vector<ByteSpan>& spans,
                                                   const LayerInfoContext& context);

} // namespace velmor::psd
