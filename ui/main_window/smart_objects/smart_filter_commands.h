#pragma once

#include "core/model/smart_filter_stack.h"
#include "filters/engine/filter_types.h"
#include "ui/canvas/transform/smart_filter_mask_preview.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmor {
class PixelBuffer;
}

namespace velmor::ui {

class CanvasWidget;
class WindowServices;
struct DocumentSession;

// How a smart-filter commit treats the layer's cached filter result: kept
// (authored for a first stack, dropped with the stack), or given the new
// stack's mask.
enum class SmartFilterCacheEdit { Keep, ReplaceMask };

// The changes to a smart object's smart-filter stack: the one commit road
// every change takes, the Layers panel's filter-row edits, the painted
// filter mask and the re-render after a transform. Everything is prepared on
// copies first, so a refusal leaves the document and its history untouched.
class SmartFilterCommands {
public:
    explicit SmartFilterCommands(WindowServices& window);

    // The one road for a change to the stack (no stack removes it): one undo
    // step writes it all; false, with nothing changed, on any refusal. The
    // first form works on the active session and canvas.
    bool commit_stack_edit(std::uint64_t layer_id, std::optional<SmartFilterStack> stack,
        std::vector<std::optional<std::size_t>> origin_indices, QString const& undo_label,
        QString const& status_text, SmartFilterCacheEdit cache_edit);
    bool commit_stack_edit(DocumentSession& session, CanvasWidget* canvas, std::uint64_t layer_id,
        std::optional<SmartFilterStack> stack, std::vector<std::optional<std::size_t>> origin_indices,
        QString const& undo_label, QString const& status_text, SmartFilterCacheEdit cache_edit);
    // A filter mask painted on the canvas (gray, the document's size) as the
    // stack's mask and the cached result's.
    bool commit_mask_edit(CanvasWidget* canvas, std::uint64_t layer_id, QString const& label,
        PixelBuffer const& pixels);

    // The Layers panel's filter rows: each commits a copy of the stack with
    // one change.
    void set_stack_enabled(std::uint64_t layer_id, bool enabled);
    void set_filter_enabled(std::uint64_t layer_id, std::size_t index, bool enabled);
    void set_mask_enabled(std::uint64_t layer_id, bool enabled);
    void duplicate_filter(std::uint64_t layer_id, std::size_t index);
    // A positive delta moves the entry towards the start of the stack.
    void move_filter(std::uint64_t layer_id, std::size_t index, int delta);
    void delete_filter(std::uint64_t layer_id, std::size_t index);

    // After a free transform moved the placement: the layer is rendered again
    // from its contents, with its smart filters and their cached result.
    bool render_transformed_layer(CanvasWidget* canvas, std::uint64_t layer_id);
    // What a free transform's preview of the layer mixes under its filter
    // mask: the contents placed as they are, and the filters' result with the
    // mask off. None when they cannot be rendered.
    std::optional<SmartFilterMaskPreviewSources> mask_preview_sources(CanvasWidget* canvas, std::uint64_t layer_id);
    // The smart object's contents placed as the session's canvas shows them,
    // before its smart filters: what a new filter previews on. None without
    // a canvas or when they cannot be rendered.
    std::optional<FilterRenderResult> render_unfiltered(DocumentSession& session, std::uint64_t layer_id) const;

private:
    // True, with the message, when the layer's pixels are locked.
    bool refuse_locked_pixels(std::uint64_t layer_id);
    void commit_row_edit(std::uint64_t layer_id, std::optional<SmartFilterStack> stack,
        std::vector<std::optional<std::size_t>> origins, QString const& undo_label, QString const& status_text);

    WindowServices& window_;
};

} // namespace velmor::ui
