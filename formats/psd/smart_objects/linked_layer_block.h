#pragma once

// The document-wide linked-layer blocks ("lnk2" and its sister keys): the
// files behind the smart objects, embedded ("liFD"), linked by path
// ("liFE") or by alias ("liFA"). Every source keeps its record's exact
// bytes; an unchanged block writes back verbatim, and after an edit only the
// changed sources are written anew.

#include "core/model/smart_object_source.h"
#include "formats/psd/primitives/big_endian.h"

#include <optional>
#include <string>
#include <vector>

namespace velmor::psd {

// The sources of one block payload in file order; nothing when any record is
// malformed. Never throws.
std::optional<std::vector<SmartObjectSource>> parse_linked_layer_block(ByteSpan payload);

// Reads each record on its own: a malformed record is dropped and named in
// `skipped` (its index in the block), the others are kept. Nothing when the
// framing itself (record lengths, trailing bytes) is broken. Never throws.
std::optional<std::vector<SmartObjectSource>> parse_linked_layer_records(ByteSpan payload,
                                                                         std::vector<std::size_t>* skipped);

// The payload to store under the block's key: the kept bytes while nothing
// changed, otherwise each source from its kept bytes or, once changed, as a
// new version-7 record. A changed alias has no new record form and is
// written from its kept bytes; one without kept bytes is left out.
Bytes serialize_linked_layer_block(const SmartObjectLinkBlock& block);

// True for the global block keys that hold linked-layer records.
bool is_linked_layer_block_key(std::string_view key);

} // namespace velmor::psd
