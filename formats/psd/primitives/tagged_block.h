#pragma once

#include <optional>

#include "core/model/layer.h"
#include "formats/psd/primitives/big_endian.h"

namespace velmor::psd {

// One additional-information block (signature, key, length, payload) of a
// layer record or of the document-wide list. Nothing when the framing is
// damaged: another signature, a length the data cannot hold. The reader
// then stands somewhere inside the block; callers end their list there.
std::optional<UnknownPsdBlock> read_tagged_block(BigEndianReader& reader, bool psb);

} // namespace velmor::psd
