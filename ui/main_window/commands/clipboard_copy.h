#pragma once

#include "core/model/document.h"
#include "core/model/smart_filter_effects_store.h"
#include "core/pixels/rect.h"
#include "ui/main_window/commands/command_selection.h"
#include "ui/main_window/commands/internal_clipboard.h"

#include <cstdint>
#include <vector>

namespace velmor::ui {

enum class CopyOutcome {
    no_layer,          // no id named a layer: "Select a layer to copy"
    layer_copy,        // whole layers copied; the system clipboard gets nothing
    nothing_editable,  // a pixel copy found no visible pixel layer
    nothing_to_copy,   // the selection lies outside the document
    pixel_copy,        // pixels copied; the system clipboard gets them as an image
};

struct CopyResult {
    CopyOutcome outcome = CopyOutcome::no_layer;
    InternalClipboard record;  // set for layer_copy and pixel_copy
    int layer_count = 0;       // layers copied, or layers whose pixels were copied
    Rect rect;                 // the copied document rectangle of a pixel copy
};

// What Copy takes from the layers with these ids (selected in the panel's
// order, top-most first; ids inside another named folder and unknown ids are
// dropped). With a selection and only pixel layers named it copies pixels
// over the selection's bounding rectangle: one layer's own pixels, or the
// composite of several in their stacking order, shaped by the selection.
// Otherwise it copies the layers themselves with the smart-object sources,
// smart-filter records and patterns they reference. Changes nothing.
CopyResult copy_document_content(Document const& document, std::vector<std::uint64_t> const& ids,
    CommandSelection const& selection);

// Copy Merged: the whole document's composite over the selection's bounding
// rectangle (or the whole document), the selection's shape not applied. An
// empty rectangle gives nothing_to_copy.
CopyResult copy_merged_content(Document const& document, CommandSelection const& selection);

// Appends, once each by id, copies of the store's smart-filter records that
// the layer and its descendants' smart-filter stacks use.
void collect_referenced_smart_filter_records(Layer const& layer, SmartFilterEffectsStore const& store,
    std::vector<SmartFilterEffectsRecord>& records);

} // namespace velmor::ui
