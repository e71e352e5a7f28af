#pragma once

// Where the smart-object readers meet the document reader: the placed-layer
// block of each layer record, the document-wide linked-layer and
// filter-effects blocks, and the passes over the finished layer tree that
// tie layers to their sources and cached filter results.

#include "core/model/document.h"
#include "core/model/layer.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmor::psd {

struct LayerRecord;

// Called for every tagged block of a record: a descriptor-form block wins
// over the legacy form in any order, and an unreadable descriptor-form block
// keeps the legacy form from being used.
void interpret_placed_layer_block(LayerRecord& record, UnknownPsdBlock const& block);

// Turns the record's placed-layer block into the layer's smart-object
// metadata, smart-filter stack and warp; an unreadable one makes the layer a
// preview-only smart object, with a warning.
void apply_placed_layer_record(Layer& layer, LayerRecord const& record, std::vector<std::string>* warnings);

// What the document-wide blocks left for the passes over the layer tree.
struct SmartObjectImport {
    // Ids of linked-file records that could not be read.
    std::set<std::string> unreadable_sources;
};

// Takes a linked-layer ("lnk2" family) or filter-effects ("FEid", "FXid")
// block into the document's stores; false for any other key, which the
// caller keeps. Malformed blocks are kept opaque, with a warning.
bool read_smart_object_global_block(Document& document, UnknownPsdBlock& block, SmartObjectImport& import,
                                    std::vector<std::string>* warnings);

// The smart-filter pass, then the smart-object pass over the whole tree, then
// the notes that count the smart objects by what can be done with them.
void finish_smart_object_import(Document& document, SmartObjectImport const& import,
                                std::vector<std::string>* warnings);

} // namespace velmor::psd
