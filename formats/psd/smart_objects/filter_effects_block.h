#pragma once

// The document-wide "FEid" and "FXid" blocks: the cached output of every
// smart-filter stack and its filter mask, one record per placed layer. A
// record keeps pointing into the block's one shared buffer; channel planes
// are only framed, never decoded, and a block is written back byte for byte
// until one of its records changes. Only the mask plane is decoded, because
// the editor compares and edits masks.

#include "core/model/smart_filter_effects.h"
#include "core/model/smart_filter_effects_store.h"
#include "core/model/smart_filter_stack.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "formats/psd/primitives/big_endian.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmor::psd {

// Never throws for malformed content except when the payload is shorter than
// its 4-byte version ("Unexpected end of PSD data"): a bad key, version,
// record length or trailing bytes give an opaque block (kept raw, no
// records); anything wrong inside one record leaves only that record
// undecoded, still written back from its bytes.
SmartFilterEffectsBlock parse_filter_effects_block(std::string key, SharedBytes bytes, bool long_length,
                                                   std::uint64_t source_index);
SmartFilterEffectsBlock parse_filter_effects_block(std::string_view key, ByteSpan bytes, bool long_length,
                                                   std::uint64_t source_index);

// The payload to store inside the global block: `raw` while it is set,
// otherwise the version and each record's length and bytes, padded to a
// multiple of 4. Throws std::runtime_error "PSD filter-effects block cannot
// be regenerated" for an opaque block without bytes, and the record errors
// of filter_effects_record_bytes.
Bytes serialize_filter_effects_block(SmartFilterEffectsBlock const& block);

// The record's bytes inside `raw`; empty when they are not reachable.
ByteSpan raw_filter_effects_record_body(SmartFilterEffectsRecord const& record);

// The bytes to write for one record: as stored, or with the record's new id
// in place of the stored one. Throws "PSD filter-effects record has no raw
// body", "PSD filter-effects record cannot be rekeyed safely" or "PSD
// filter-effects record id does not match its raw body".
Bytes filter_effects_record_bytes(SmartFilterEffectsRecord const& record);

// Replaces the mask part of the one record with this id. True when the store
// now holds the record with that mask (also when it already did, in which
// case nothing changes); false with the store untouched otherwise.
bool replace_filter_effects_mask(SmartFilterEffectsStore& store, std::string_view id, SmartFilterMask const& mask);

// A new self-contained record for a rendering of `pixels` (8-bit RGB or RGBA
// covering `pixels_rect` in document coordinates) sampled over `bounds`, with
// the mask sampled over the same rectangle. Nothing unless every input check
// passes; never throws except for allocation.
std::optional<SmartFilterEffectsRecord> author_filter_effects_record(std::string_view id, Rect bounds,
    PixelBuffer const& pixels, Rect pixels_rect, SmartFilterMask const& mask);

} // namespace velmor::psd
