#pragma once

#include "core/model/document.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace velmor::ui {

enum class FlipDirection { horizontal, vertical };

enum class FlipRefusal {
    none,
    no_layers,     // nothing named: the command does nothing
    smart_object,  // "Use Free Transform or rasterize Smart Objects before flipping"
    all_locked,    // "Layer pixels are locked."
};

struct FlipPlan {
    FlipRefusal refusal = FlipRefusal::none;
    std::vector<std::uint64_t> unlocked; // the named layers whose pixels are not locked
};

// A named layer that is, or holds anywhere below it, a smart object refuses
// the flip; locked layers among others are skipped.
FlipPlan plan_layer_flip(Document const& document, std::vector<std::uint64_t> const& ids);

// Geometry changes are made on a copy (cheap: pixel bytes are shared), which
// the caller swaps in on success, so a change that runs out of memory half
// way leaves the document untouched. Each may throw std::bad_alloc, or
// std::overflow_error for sizes no buffer can hold.

struct FlippedDocument {
    Document document;
    Rect changed; // the union of the flipped layers' bounds
};
// Mirrors the pixels and masks of the editable pixel layers among `ids`;
// folders and other layers are left alone.
FlippedDocument flipped_document(Document const& document, std::vector<std::uint64_t> const& ids,
    FlipDirection direction);

// The document cropped to the part of `rect` on the canvas; nothing when that
// part is empty.
std::optional<Document> cropped_document(Document const& document, Rect rect);

// The document turned by 90 degrees.
Document rotated_document(Document const& document, bool clockwise);

} // namespace velmor::ui
