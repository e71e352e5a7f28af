// The smart-filter dialogs: the settings of an editable filter and the
// blending options of one entry. While either is open the layer shows the
// result live; when it closes the layer shows its own pixels again before
// anything is committed, so a refused commit leaves the layer as it was.
#include "ui/main_window/smart_objects/smart_object_commands.h"

#include "core/model/document.h"
#include "core/model/smart_object_metadata.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/dialogs/adjustments/smart_filter_blending_dialog.h"
#include "ui/dialogs/filters/filter_settings_dialog.h"
#include "ui/main_window/commands/pixel_locks.h"
#include "ui/main_window/smart_objects/editable_smart_filters.h"
#include "ui/main_window/smart_objects/smart_filter_live_preview.h"
#include "ui/main_window/smart_objects/smart_object_previews.h"
#include "ui/main_window/smart_objects/smart_object_texts.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmor::ui {

namespace {

QString smart_filter_cannot_edit_safely()
{
    return SmartFilterTexts::tr("This Smart Filter descriptor cannot be edited safely");
}

QString smart_filter_only_preserved()
{
    return SmartFilterTexts::tr("This Smart Filter can only be preserved, not edited");
}

// Filters are previewed over a document-sized rendering; beyond 2^26
// pixels the working copies alone would not fit comfortably.
constexpr std::int64_t editable_smart_filter_pixel_limit = std::int64_t{1} << 26;

// The same rule that the commit applies. Testing it before a dialog opens spares the user from
// choosing settings that would then be refused.
bool smart_filter_layer_renders_from_contents(Layer const& layer)
{
    std::string const lock = smart_object_lock_reason(layer);
    return lock.empty() || lock == smart_object_linked_lock_reason;
}

// The alpha channel is dropped. The channel getters of QColor return 0 to 255, so the narrowing
// loses nothing.
RgbColor smart_filter_rgb_of(QColor const& colour)
{
    return RgbColor{static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
        static_cast<std::uint8_t>(colour.blue())};
}

// Makes the live preview of a dialog over `layer`: the smart object's
// unfiltered rendering (decoded and placed once), the layer's own pixels to
// put back, and the window's hooks.
std::unique_ptr<SmartFilterLivePreview> make_smart_filter_live_preview(QWidget& window, QThreadPool& pool,
    SmartObjectWindowServices const& services, Layer const& layer, SmartObjectRaster source)
{
    Document const& document = services.document();
    SmartFilterPreviewInputs inputs;
    inputs.layer_id = layer.id();
    inputs.source = std::make_shared<PixelBuffer const>(std::move(source.pixels));
    inputs.source_bounds = source.bounds;
    // The layer's pixels are copied now, before a preview can replace them; this copy is what gets
    // put back on closing.
    inputs.saved = std::make_shared<PixelBuffer const>(layer.pixels());
    inputs.saved_bounds = layer.bounds();
    inputs.document_rect = Rect::from_size(document.width(), document.height());
    SmartFilterPreviewHost host;
    host.window = &window;
    host.pool = &pool;
    // The layer is looked up by id on each call, not held as a pointer, because it or its document
    // may be gone by then. The services are captured by value, so the hook does not depend on the
    // caller's reference.
    host.find_layer = [services](std::uint64_t id) -> Layer* {
        return services.has_active_document() ? services.document().find_layer(id) : nullptr;
    };
    host.canvas_changed = [services](QRect const& rect) {
        if (CanvasWidget* canvas = services.canvas()) {
            canvas->document_changed(rect);
        }
    };
    host.show_status = services.show_status;
    return std::make_unique<SmartFilterLivePreview>(std::move(host), std::move(inputs));
}

} // namespace

// With an index it edits that entry, without one it appends a new entry. The working stack is
// built on a copy, previewed while the dialog is open and committed only after the layer has its
// own pixels back.
void SmartObjectCommands::editable_smart_filter_dialog(
    std::uint64_t layer_id, SmartFilterKind kind, std::optional<std::size_t> index)
{
    if (!smart_filter_kind_is_editable(kind) || !services_.has_active_document()) {
        return;
    }
    CanvasWidget* canvas = services_.canvas();
    if (canvas == nullptr) {
        return;
    }
    Document& document = services_.document();
    if (layer_id_locks_image_pixels(document, layer_id)) {
        services_.show_status(SmartFilterTexts::tr("Layer pixels are locked."));
        return;
    }
    // The sides are widened before multiplying, since 50000 by 50000 would overflow a 32-bit int.
    // A document of 8192 by 8192 is exactly 2^26 pixels and still passes; 8193 by 8192 does not.
    if (std::int64_t{document.width()} * std::int64_t{document.height()} > editable_smart_filter_pixel_limit) {
        services_.show_status(
            SmartFilterTexts::tr("Editable Smart Filters currently support documents up to 64 megapixels"));
        return;
    }
    Layer const* layer = document.find_layer(layer_id);
    if (layer == nullptr || !layer_is_smart_object(*layer) || !smart_filter_layer_renders_from_contents(*layer)) {
        services_.show_status(SmartFilterTexts::tr("This Smart Object can only preserve its imported filters"));
        return;
    }
    QString const folder = services_.document_folder();
    EditableSmartFilterTexts const texts = editable_smart_filter_texts(kind);
    SmartFilterStack const* stored = layer->smart_filter_stack();
    // Remembered now for the status text at the end, so that the stored pointer need not be read
    // again after the dialog.
    bool const had_stack = stored != nullptr;
    FilterInvocation invocation = default_smart_filter_invocation(kind);
    SmartFilterStack working;
    std::size_t target = 0;
    std::vector<std::optional<std::size_t>> origins;
    if (index) {
        // Besides the kind, the settings variant must hold the alternative with the same number as
        // the kind; otherwise the entry's settings could not be read as that filter's. The null
        // and range tests come first, as the later ones read the entry.
        bool const editable = stored != nullptr && stored->unsupported == 0 && *index < stored->entries.size()
            && stored->entries[*index].kind == kind
            && stored->entries[*index].settings.index() == static_cast<std::size_t>(kind);
        if (!editable) {
            services_.show_status(smart_filter_only_preserved());
            return;
        }
        // The origins stay empty here: no entry is added or moved, so they match the stored ones
        // one to one.
        working = *stored;
        target = *index;
        invocation = smart_filter_entry_invocation(stored->entries[*index]);
    } else {
        if (stored != nullptr && stored->unsupported != 0) {
            services_.show_status(smart_filter_only_preserved());
            return;
        }
        if (stored != nullptr) {
            working = *stored;
            for (std::size_t i = 0; i < stored->entries.size(); ++i) {
                origins.emplace_back(i);
            }
        } else {
            std::optional<PixelBuffer> selection;
            // The selection is used only for a layer's first stack. When a stack already exists,
            // adding a filter leaves its mask as it is.
            if (canvas->has_selection()) {
                selection = canvas->selection_as_grayscale();
            }
            working = new_editable_smart_filter_stack(document.width(), document.height(), std::move(selection));
        }
        // The new entry has no stored one to continue. With two stored entries the origins are {0,
        // 1, none} and the target becomes 2.
        origins.emplace_back(std::nullopt);
        working.entries.push_back(new_editable_smart_filter_entry(
            kind, smart_filter_rgb_of(canvas->primary_color()), smart_filter_rgb_of(canvas->secondary_color())));
        target = working.entries.size() - 1;
    }
    // Rendered once without filters before the dialog opens, so a change of settings does not need
    // the contents to be decoded and placed again.
    std::optional<SmartObjectRaster> source
        = render_smart_object_unfiltered_layer_preview(document, *layer, canvas->transform_interpolation(), folder);
    if (!source) {
        services_.show_status(SmartFilterTexts::tr("Could not render this Smart Object"));
        return;
    }
    std::unique_ptr<SmartFilterLivePreview> preview
        = make_smart_filter_live_preview(window_, preview_pool_, services_, *layer, std::move(*source));
    // Held from before the dialog opens until the layer shows its own pixels again, and released
    // just before the commit.
    std::shared_ptr<void> edit_lock = services_.lock_edits();
    // The dialog runs an event loop, in which this object may be destroyed; the QPointer turns
    // null in that case.
    QPointer<QObject> const self(this);
    // The callbacks use a plain pointer to the preview. That holds because the preview is owned by
    // this function and outlives the call.
    std::optional<FilterInvocation> const chosen = request_filter_settings(&window_,
        editable_smart_filter_dialog_spec(kind, invocation),
        [preview = preview.get(), working, target](FilterPreviewSettings const& settings) {
            // Each request starts from the captured working stack, so settings tried earlier do
            // not pile up in later previews.
            SmartFilterPreviewRequest request{settings.preview, working};
            read_smart_filter_invocation(request.stack.entries[target], settings.invocation);
            preview->request(request);
        },
        invocation, [preview = preview.get()] { return preview->rendering(); });
    // The first test must come first: if this object is gone, its members may no longer be
    // touched. If the layer could not be restored, nothing is committed, as the layer might still
    // show preview pixels.
    if (self.isNull() || !preview->close_and_restore()) {
        return;
    }
    edit_lock.reset();
    // On a cancel the layer has already been restored, so only the status text is left to show.
    if (!chosen) {
        services_.show_status(texts.cancelled);
        return;
    }
    // Only now do the chosen settings enter the working stack itself; the previews wrote to
    // copies.
    read_smart_filter_invocation(working.entries[target], *chosen);
    QString const label = index ? texts.edit_label : texts.add_label;
    QString const status = index ? texts.edited : (had_stack ? texts.added_another : texts.added_first);
    // The document is first changed for good here. On a refusal the layer keeps the pixels that
    // were just restored.
    if (!services_.commit_smart_filter_stack(layer_id, std::move(working), std::move(origins), label, status)) {
        services_.show_status(smart_filter_cannot_edit_safely());
    }
}

void SmartObjectCommands::edit_smart_filter(std::uint64_t layer_id, std::size_t index)
{
    if (!services_.has_active_document()) {
        return;
    }
    Layer const* layer = services_.document().find_layer(layer_id);
    SmartFilterStack const* stack = layer == nullptr ? nullptr : layer->smart_filter_stack();
    if (stack == nullptr || index >= stack->entries.size()) {
        return;
    }
    // The kind is taken from the stored entry, so the dialog always fits the filter. An entry of a
    // kind that is not editable is left without a message.
    SmartFilterKind const kind = stack->entries[index].kind;
    if (smart_filter_kind_is_editable(kind)) {
        editable_smart_filter_dialog(layer_id, kind, index);
    }
}

// There is no test of the filter's kind, so blending can also be changed for an entry whose
// settings have no dialog, as long as the stack as a whole is supported.
void SmartObjectCommands::edit_smart_filter_blending(std::uint64_t layer_id, std::size_t index)
{
    if (!services_.has_active_document()) {
        return;
    }
    CanvasWidget* canvas = services_.canvas();
    Document& document = services_.document();
    if (canvas == nullptr || layer_id_locks_image_pixels(document, layer_id)) {
        return;
    }
    Layer const* layer = document.find_layer(layer_id);
    SmartFilterStack const* stored = layer == nullptr ? nullptr : layer->smart_filter_stack();
    // A missing layer gives a null stack, so the first test also protects the use of the layer in
    // the last one.
    if (stored == nullptr || stored->unsupported != 0 || index >= stored->entries.size()
        || !smart_filter_layer_renders_from_contents(*layer)) {
        services_.show_status(smart_filter_only_preserved());
        return;
    }
    QString const folder = services_.document_folder();
    std::optional<SmartObjectRaster> source
        = render_smart_object_unfiltered_layer_preview(document, *layer, canvas->transform_interpolation(), folder);
    if (!source) {
        services_.show_status(SmartFilterTexts::tr("Could not render this Smart Object"));
        return;
    }
    // A copy, so that the entry reference below stays valid whatever happens to the document's
    // stack while the dialog is open.
    SmartFilterStack const working = *stored;
    SmartFilterEntry const& entry = working.entries[index];
    SmartFilterBlendingSettings const initial{entry.blend_mode, entry.opacity};
    auto const blended = [&working, index](SmartFilterBlendingSettings const& settings) {
        // Each call starts again from the unchanged stack and sets two fields of one entry. An
        // opacity of 1.3 becomes 1.0 and one of -0.2 becomes 0.0. Preview and commit both use
        // this, so they agree on the result.
        SmartFilterStack stack = working;
        stack.entries[index].blend_mode = settings.blend_mode;
        // NaN would pass a plain clamp; it reads as fully opaque.
        stack.entries[index].opacity
            = std::isnan(settings.opacity) ? 1.0 : std::clamp(settings.opacity, 0.0, 1.0);
        return stack;
    };
    std::unique_ptr<SmartFilterLivePreview> preview
        = make_smart_filter_live_preview(window_, preview_pool_, services_, *layer, std::move(*source));
    std::shared_ptr<void> edit_lock = services_.lock_edits();
    QPointer<QObject> const self(this);
    std::optional<SmartFilterBlendingSettings> const chosen = request_smart_filter_blending_settings(
        &window_,
        [preview = preview.get(), blended](bool enabled, SmartFilterBlendingSettings const& settings) {
            // The preview switch is passed along with the stack, so turning it off is a request
            // like any other.
            preview->request(SmartFilterPreviewRequest{enabled, blended(settings)});
        },
        initial);
    if (self.isNull() || !preview->close_and_restore()) {
        return;
    }
    edit_lock.reset();
    if (!chosen) {
        services_.show_status(SmartFilterTexts::tr("Cancelled Smart Filter blending options"));
        return;
    }
    // The opacity is compared with a small tolerance, so rounding in the dialog does not count as
    // a change: 0.5 against 0.50000001 is unchanged, 0.5 against 0.51 is committed. An unchanged
    // result adds no undo step.
    if (chosen->blend_mode == entry.blend_mode && std::abs(chosen->opacity - entry.opacity) <= 1e-7) {
        services_.show_status(SmartFilterTexts::tr("Smart Filter blending options unchanged"));
        return;
    }
    // The empty origin list fits because the entries keep their number and order.
    if (!services_.commit_smart_filter_stack(layer_id, blended(*chosen), {},
            SmartFilterTexts::tr("Edit Smart Filter Blending Options"),
            SmartFilterTexts::tr("Updated Smart Filter blending options"))) {
        services_.show_status(smart_filter_cannot_edit_safely());
    }
}

} // namespace velmor::ui
