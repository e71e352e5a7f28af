/*
 * Carries each change to a layer's smart-filter stack into the document as one undoable commit.
 * The row edits copy the stored stack, change the copy and hand it through commit_row_edit to
 * commit_stack_edit, which prepares the result, takes an undo snapshot and only then writes. A
 * painted mask goes the same way, with the cached result's mask replaced too. Next to the stack, a
 * list of origin indices travels along and has to be edited in step with the entries. The last
 * three methods only render the layer and take no undo snapshot.
 */
#include "ui/main_window/smart_objects/smart_filter_commands.h"

#include "core/model/document.h"
#include "core/model/smart_object_metadata.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/commands/pixel_locks.h"
#include "ui/main_window/smart_objects/smart_filter_commit.h"
#include "ui/main_window/smart_objects/smart_object_previews.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/imaging/image_conversion.h"
#include "ui/shell/localization/window_texts.h"

#include <QFileInfo>

namespace velmor::ui {

namespace {

// A session with an empty path gets an empty folder, so no folder is derived from a path that
// names no file. A path of /a/b.psd gives /a.
QString folder_of_session(DocumentSession const& session)
{
    return session.path.isEmpty() ? QString() : QFileInfo(session.path).absolutePath();
}

// The layer's stack when it may be edited here: found, supported, and the
// layer renders from its contents.
SmartFilterStack const* editable_stack(Document const& document, std::uint64_t layer_id, bool check_lock)
{
    // The returned pointer leads into the document itself, so callers copy the stack before they
    // change anything and stop using the pointer once a commit has run.
    Layer const* layer = document.find_layer(layer_id);
    SmartFilterStack const* stack = layer == nullptr ? nullptr : layer->smart_filter_stack();
    if (stack == nullptr || stack->unsupported != 0) {
        return nullptr;
    }
    if (check_lock) {
        // An empty reason means no lock. The linked reason is the one non-empty reason let
        // through, the same rule prepare_smart_filter_commit applies.
        std::string const lock = smart_object_lock_reason(*layer);
        if (!lock.empty() && lock != smart_object_linked_lock_reason) {
            return nullptr;
        }
    }
    return stack;
}

// Origin indices tell the descriptor regeneration which stored entry each
// new one continues.
std::vector<std::optional<std::size_t>> identity_origins(std::size_t count)
{
    // A count of 3 gives {0, 1, 2}. Callers then insert, swap or erase here exactly as they do in
    // the entries, so that origins[i] stays the stored index of entries[i].
    std::vector<std::optional<std::size_t>> origins(count);
    for (std::size_t i = 0; i < count; ++i) {
        origins[i] = i;
    }
    return origins;
}

} // namespace

// Only a reference is kept, so the window services must outlive this object.
SmartFilterCommands::SmartFilterCommands(WindowServices& window)
    : window_(window)
{
}

bool SmartFilterCommands::commit_stack_edit(std::uint64_t layer_id, std::optional<SmartFilterStack> stack,
    std::vector<std::optional<std::size_t>> origin_indices, QString const& undo_label, QString const& status_text,
    SmartFilterCacheEdit cache_edit)
{
    CanvasWidget* const canvas = window_.active_canvas();
    if (!window_.has_active_document() || canvas == nullptr) {
        return false;
    }
    return commit_stack_edit(window_.session(), canvas, layer_id, std::move(stack), std::move(origin_indices),
        undo_label, status_text, cache_edit);
}

// Works on the session and canvas it is given, which need not be the active ones. The order is
// fixed: prepare, snapshot, apply, repaint.
bool SmartFilterCommands::commit_stack_edit(DocumentSession& session, CanvasWidget* canvas, std::uint64_t layer_id,
    std::optional<SmartFilterStack> stack, std::vector<std::optional<std::size_t>> origin_indices,
    QString const& undo_label, QString const& status_text, SmartFilterCacheEdit cache_edit)
{
    if (canvas == nullptr) {
        return false;
    }
    SmartFilterCommitRequest request;
    request.layer_id = layer_id;
    request.stack = std::move(stack);
    request.origin_indices = std::move(origin_indices);
    // Keep leaves this false. Whether a cache record is then created, removed or left alone is
    // decided in the preparation, from the old and the new stack.
    request.replace_mask = cache_edit == SmartFilterCacheEdit::ReplaceMask;
    request.interpolation = canvas->transform_interpolation();
    request.document_folder = folder_of_session(session);
    // The preparation sees the document as const, so a refusal can return here with no undo step
    // added and nothing to roll back.
    std::optional<PreparedSmartFilterCommit> prepared
        = prepare_smart_filter_commit(session.document, std::move(request));
    if (!prepared) {
        return false;
    }
    // Both areas need repainting, since filters can grow or shrink the layer. If it covered x 0 to
    // 100 and now covers 20 to 140, the strip from 0 to 20 would keep stale pixels if only the new
    // bounds were painted. This is worked out now because the prepared change is moved away below.
    QRect const changed = to_qrect(prepared->old_bounds).united(to_qrect(prepared->bounds));
    // The snapshot has to hold the state before the change, so it comes before the apply; taken
    // before the preparation, it would leave an empty undo step after a refusal.
    window_.push_undo_snapshot(session, undo_label);
    apply_smart_filter_commit(session.document, std::move(*prepared));
    // Another session's canvas repaints, but the panels show the active one.
    if (canvas == window_.active_canvas()) {
        window_.refresh_layer_list();
        window_.refresh_layer_controls();
    }
    canvas->document_changed(changed);
    window_.show_status(status_text);
    return true;
}

// The stack takes the painted mask over the whole document and the cached
// result takes the same mask.
bool SmartFilterCommands::commit_mask_edit(
    CanvasWidget* canvas, std::uint64_t layer_id, QString const& label, PixelBuffer const& pixels)
{
    // The session is looked up from the canvas that was painted on, so the mask lands in that
    // canvas's document even if another one is active.
    DocumentSession* owner = canvas == nullptr ? nullptr : window_.session_for_canvas(canvas);
    if (owner == nullptr || pixels.empty()) {
        return false;
    }
    Document const& doc = owner->document;
    // The mask bounds are set to the whole document below, so a buffer of another size or format
    // would not match them.
    if (pixels.format() != PixelFormat::gray8() || pixels.width() != doc.width() || pixels.height() != doc.height()) {
        return false;
    }
    SmartFilterStack const* stack = editable_stack(doc, layer_id, true);
    // Painting replaces an existing mask; a stack without mask pixels is refused, not given a new
    // mask.
    if (stack == nullptr || stack->mask.pixels.empty()) {
        return false;
    }
    SmartFilterStack edited = *stack;
    edited.mask.bounds = Rect::from_size(doc.width(), doc.height());
    edited.mask.pixels = pixels;
    // The empty origin list means the entries continue the stored ones one to one, which holds
    // because only the mask changed.
    bool const committed = commit_stack_edit(*owner, canvas, layer_id, std::move(edited), {}, label,
        WindowTexts::tr("Updated Smart Filter mask"), SmartFilterCacheEdit::ReplaceMask);
    // The checks above refuse silently. The message appears only when a valid mask was turned down
    // by the commit.
    if (!committed) {
        window_.show_status(WindowTexts::tr("This Smart Filter mask cannot be edited safely"));
    }
    return committed;
}

// A result of true tells the caller to stop. It reads the window's document, so callers test for
// an active document first.
bool SmartFilterCommands::refuse_locked_pixels(std::uint64_t layer_id)
{
    if (!layer_id_locks_image_pixels(window_.document(), layer_id)) {
        return false;
    }
    window_.show_status(WindowTexts::tr("Layer pixels are locked."));
    // The row in the panel may already show the state the user asked for; rebuilding the list puts
    // the stored state back.
    window_.refresh_layer_list();
    return true;
}

// The last step of each row edit. It uses the active session and leaves the cached filter result's
// mask alone; on success commit_stack_edit has already refreshed the panels, so only a refusal
// needs a refresh here.
void SmartFilterCommands::commit_row_edit(std::uint64_t layer_id, std::optional<SmartFilterStack> stack,
    std::vector<std::optional<std::size_t>> origins, QString const& undo_label, QString const& status_text)
{
    if (!commit_stack_edit(
            layer_id, std::move(stack), std::move(origins), undo_label, status_text, SmartFilterCacheEdit::Keep)) {
        window_.show_status(WindowTexts::tr("This Smart Filter descriptor cannot be edited safely"));
        // The row's check box shows the stack as it still is.
        window_.refresh_layer_list();
    }
}

void SmartFilterCommands::set_stack_enabled(std::uint64_t layer_id, bool enabled)
{
    // The lock test stands last because it reads the document and shows a message, neither of
    // which should happen without a document and a canvas.
    if (!window_.has_active_document() || window_.active_canvas() == nullptr || refuse_locked_pixels(layer_id)) {
        return;
    }
    SmartFilterStack const* stack = editable_stack(window_.document(), layer_id, true);
    // Asking for the state the stack already has ends here, so it costs no rendering and leaves no
    // undo step.
    if (stack == nullptr || stack->enabled == enabled) {
        return;
    }
    SmartFilterStack edited = *stack;
    edited.enabled = enabled;
    commit_row_edit(layer_id, std::move(edited), {},
        enabled ? WindowTexts::tr("Show Smart Filters") : WindowTexts::tr("Hide Smart Filters"),
        enabled ? WindowTexts::tr("Smart Filters shown") : WindowTexts::tr("Smart Filters hidden"));
}

void SmartFilterCommands::set_filter_enabled(std::uint64_t layer_id, std::size_t index, bool enabled)
{
    if (!window_.has_active_document() || window_.active_canvas() == nullptr || refuse_locked_pixels(layer_id)) {
        return;
    }
    SmartFilterStack const* stack = editable_stack(window_.document(), layer_id, true);
    // The index is tested before the entry is read, as a row may name an entry that is not in the
    // stack.
    if (stack == nullptr || index >= stack->entries.size() || stack->entries[index].enabled == enabled) {
        return;
    }
    SmartFilterStack edited = *stack;
    edited.entries[index].enabled = enabled;
    commit_row_edit(layer_id, std::move(edited), {},
        enabled ? WindowTexts::tr("Show Smart Filter") : WindowTexts::tr("Hide Smart Filter"),
        enabled ? WindowTexts::tr("Smart Filter shown") : WindowTexts::tr("Smart Filter hidden"));
}

void SmartFilterCommands::set_mask_enabled(std::uint64_t layer_id, bool enabled)
{
    // The mask's check box says nothing of a pixel lock: it is simply left.
    if (!window_.has_active_document() || window_.active_canvas() == nullptr
        || layer_id_locks_image_pixels(window_.document(), layer_id)) {
        return;
    }
    SmartFilterStack const* stack = editable_stack(window_.document(), layer_id, true);
    // Without mask pixels there is nothing to switch on or off, so the request is dropped.
    if (stack == nullptr || stack->mask.pixels.empty() || stack->mask.enabled == enabled) {
        return;
    }
    SmartFilterStack edited = *stack;
    edited.mask.enabled = enabled;
    commit_row_edit(layer_id, std::move(edited), {},
        enabled ? WindowTexts::tr("Enable Smart Filter Mask") : WindowTexts::tr("Disable Smart Filter Mask"),
        enabled ? WindowTexts::tr("Smart Filter mask enabled") : WindowTexts::tr("Smart Filter mask disabled"));
}

void SmartFilterCommands::duplicate_filter(std::uint64_t layer_id, std::size_t index)
{
    if (!window_.has_active_document()) {
        return;
    }
    // The pixel lock, the lock reason and a missing canvas are the commit's
    // to refuse.
    SmartFilterStack const* stack = editable_stack(window_.document(), layer_id, false);
    // As the lock is left to the commit, a locked layer gets the descriptor message from
    // commit_row_edit here, not the one from refuse_locked_pixels.
    if (stack == nullptr || index >= stack->entries.size()) {
        return;
    }
    SmartFilterStack edited = *stack;
    // The copy goes right behind its source: with entries A, B, C and index 1 the stack becomes A,
    // B, B, C.
    edited.entries.insert(edited.entries.begin() + static_cast<std::ptrdiff_t>(index) + 1, stack->entries[index]);
    std::vector<std::optional<std::size_t>> origins = identity_origins(stack->entries.size());
    // For the same example the origins become {0, 1, 1, 2}: both B entries continue stored entry
    // 1, so the copy is not treated as a new filter without a stored descriptor.
    origins.insert(origins.begin() + static_cast<std::ptrdiff_t>(index) + 1, index);
    commit_row_edit(layer_id, std::move(edited), std::move(origins), WindowTexts::tr("Duplicate Smart Filter"),
        WindowTexts::tr("Duplicated Smart Filter"));
}

void SmartFilterCommands::move_filter(std::uint64_t layer_id, std::size_t index, int delta)
{
    // Only the sign of delta counts; a delta of 3 still moves the entry by one place.
    if (delta == 0 || !window_.has_active_document()) {
        return;
    }
    SmartFilterStack const* stack = editable_stack(window_.document(), layer_id, false);
    if (stack == nullptr || index >= stack->entries.size()) {
        return;
    }
    // The first entry cannot go further towards the start, nor the last towards the end. The test
    // also keeps index - 1 from wrapping round at 0, as the index is unsigned.
    if ((delta > 0 && index == 0) || (delta < 0 && index + 1 >= stack->entries.size())) {
        return;
    }
    std::size_t const target = delta > 0 ? index - 1 : index + 1;
    SmartFilterStack edited = *stack;
    std::swap(edited.entries[index], edited.entries[target]);
    std::vector<std::optional<std::size_t>> origins = identity_origins(stack->entries.size());
    // Entries and origins are swapped alike. With A, B, C, index 2 and delta 1, the target is 1,
    // the stack becomes A, C, B and the origins {0, 2, 1}.
    std::swap(origins[index], origins[target]);
    commit_row_edit(layer_id, std::move(edited), std::move(origins), WindowTexts::tr("Reorder Smart Filters"),
        WindowTexts::tr("Reordered Smart Filters"));
}

void SmartFilterCommands::delete_filter(std::uint64_t layer_id, std::size_t index)
{
    if (!window_.has_active_document() || window_.active_canvas() == nullptr || refuse_locked_pixels(layer_id)) {
        return;
    }
    SmartFilterStack const* stack = editable_stack(window_.document(), layer_id, true);
    if (stack == nullptr || index >= stack->entries.size()) {
        return;
    }
    // The last entry's deletion removes the stack.
    std::optional<SmartFilterStack> edited;
    std::vector<std::optional<std::size_t>> origins;
    // With a single entry both values stay empty, and a missing stack asks the commit for removal.
    // Erasing down to a stack with no entries would not do, because the preparation refuses one.
    if (stack->entries.size() > 1) {
        edited = *stack;
        edited->entries.erase(edited->entries.begin() + static_cast<std::ptrdiff_t>(index));
        origins = identity_origins(stack->entries.size());
        // Deleting index 1 of three entries leaves the origins {0, 2}, so the old third entry
        // keeps its own stored descriptor.
        origins.erase(origins.begin() + static_cast<std::ptrdiff_t>(index));
    }
    commit_row_edit(layer_id, std::move(edited), std::move(origins), WindowTexts::tr("Delete Smart Filter"),
        WindowTexts::tr("Deleted Smart Filter"));
}

bool SmartFilterCommands::render_transformed_layer(CanvasWidget* canvas, std::uint64_t layer_id)
{
    DocumentSession* owner = window_.session_for_canvas(canvas);
    Layer* layer = owner == nullptr ? nullptr : owner->document.find_layer(layer_id);
    if (layer == nullptr) {
        return false;
    }
    // This goes past commit_stack_edit and takes no undo snapshot, so a caller that needs an undo
    // step has to provide it.
    return refresh_smart_object_layer_preview(
        owner->document, *layer, canvas->transform_interpolation(), true, folder_of_session(*owner));
}

std::optional<SmartFilterMaskPreviewSources> SmartFilterCommands::mask_preview_sources(
    CanvasWidget* canvas, std::uint64_t layer_id)
{
    DocumentSession* owner = window_.session_for_canvas(canvas);
    Layer const* layer = owner == nullptr ? nullptr : owner->document.find_layer(layer_id);
    SmartFilterStack const* stack = layer == nullptr ? nullptr : layer->smart_filter_stack();
    if (stack == nullptr) {
        return std::nullopt;
    }
    // The mask is switched off on a copy, so the filtered image is complete even where the mask
    // would hide it. The preview can then mix the two images under the mask itself.
    SmartFilterStack unmasked = *stack;
    unmasked.mask.enabled = false;
    std::optional<SmartObjectLayerPreview> const preview = render_smart_object_layer_preview(
        owner->document, *layer, canvas->transform_interpolation(), &unmasked, folder_of_session(*owner));
    if (!preview) {
        return std::nullopt;
    }
    // Both images are brought to the same RGBA layout, so they can be mixed pixel by pixel without
    // regard to their source formats.
    auto image = [](PixelBuffer const& pixels) {
        return qimage_from_pixel_buffer(pixels).convertToFormat(QImage::Format_RGBA8888);
    };
    // The mask comes from the stored stack, not from the unmasked copy, so its own enabled state
    // is passed on.
    return SmartFilterMaskPreviewSources{image(preview->unfiltered_pixels),
        QPoint(preview->unfiltered_bounds.x, preview->unfiltered_bounds.y), image(preview->pixels),
        QPoint(preview->bounds.x, preview->bounds.y), stack->mask};
}

std::optional<FilterRenderResult> SmartFilterCommands::render_unfiltered(
    DocumentSession& session, std::uint64_t layer_id) const
{
    Layer const* layer = session.document.find_layer(layer_id);
    if (layer == nullptr || session.canvas == nullptr) {
        return std::nullopt;
    }
    // The session's own canvas supplies the interpolation, as the owning canvas does for a commit,
    // so the base of the preview is resampled the same way.
    std::optional<SmartObjectRaster> raster = render_smart_object_unfiltered_layer_preview(
        session.document, *layer, session.canvas->transform_interpolation(), folder_of_session(session));
    if (!raster) {
        return std::nullopt;
    }
    return FilterRenderResult{std::move(raster->pixels), raster->bounds};
}

} // namespace velmor::ui
