#pragma once

#include "core/model/smart_filter_effects_store.h"
#include "core/model/smart_filter_stack.h"
#include "core/pixels/pixel_buffer.h"
#include "core/pixels/rect.h"
#include "ui/canvas/transform/transform_resampling.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace velmor {
class Document;
}

namespace velmor::ui {

// A smart-filter stack change worked out in full on copies: the layer's new
// pixels, its regenerated placed-layer blocks and the document's new
// filter-effects store. Applying it cannot fail.
struct PreparedSmartFilterCommit {
    std::uint64_t layer_id = 0;
    std::optional<SmartFilterStack> stack; // none: the stack is removed
    PixelBuffer pixels{0, 0, PixelFormat::rgba8()};
    Rect bounds;
    Rect old_bounds;
    // Positions in the layer's kept blocks and their new payloads.
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> blocks;
    SmartFilterEffectsStore effects;
};

struct SmartFilterCommitRequest {
    std::uint64_t layer_id = 0;
    std::optional<SmartFilterStack> stack;
    // Empty: the entries continue the stored ones one to one; otherwise one
    // per new entry, the stored entry it came from or none for a new one.
    std::vector<std::optional<std::size_t>> origin_indices;
    // Give the cached result the new stack's mask (after painting it).
    bool replace_mask = false;
    TransformInterpolation interpolation = TransformInterpolation::Bicubic;
    QString document_folder;
};

// None when the change cannot be made safely: a layer whose pixels are
// locked (also by a group), that is not a smart object rendering from its
// contents, whose current or new stack is only preserved, an empty new
// stack, contents that do not render, a missing placement or placed-layer
// block, or a cached record that is not intact.
std::optional<PreparedSmartFilterCommit> prepare_smart_filter_commit(
    Document const& document, SmartFilterCommitRequest request);

// Writes a prepared change into the document (the same one it was prepared
// on, unchanged since).
void apply_smart_filter_commit(Document& document, PreparedSmartFilterCommit prepared);

} // namespace velmor::ui
