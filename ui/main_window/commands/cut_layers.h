#pragma once

#include "core/model/document.h"
#include "core/paint/edit_options.h"
#include "core/pixels/rect.h"

#include <cstdint>
#include <vector>

namespace velmor::ui {

struct CutPlan {
    // Visible pixel layers among the named ones whose pixels are not locked
    // (through the tree), in tree order.
    std::vector<std::uint64_t> candidates;
    bool any_named_locked = false;   // some named layer's pixels are locked
    bool has_text_or_smart = false;  // a candidate is a text layer or a smart object
};

CutPlan plan_cut(Document const& document, std::vector<std::uint64_t> const& ids);

// Cut's clearing step, run only after Copy has made a pixel copy of these
// layers: clears the selected part of each candidate that still is a visible
// pixel layer; the union of the cleared rectangles.
Rect clear_cut_layers(Document& document, std::vector<std::uint64_t> const& candidates, EditOptions options);

} // namespace velmor::ui
