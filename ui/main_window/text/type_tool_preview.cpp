// The live preview of an edited text layer: a temporary layer above it,
// rendered from the editor with the layer's opacity, blending and style,
// re-rendered shortly after the typing stops.
#include "ui/main_window/text/type_tool_editor.h"

#include "core/model/layer_bounds.h"
#include "core/model/text_layer_keys.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/layers/layer_stack_edits.h"
#include "ui/text/inline_text_edit.h"
#include "ui/text/text_editor_data.h"
#include "ui/text/text_editor_fitting.h"
#include "ui/text/text_editor_placement.h"
#include "ui/text/text_layer_geometry.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/main_window/text/text_preview_repaint.h"
#include "ui/text/text_rasterizer.h"
#include "ui/text/text_warp_render.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRegion>
#include <QTextEdit>
#include <QTimer>

#include <cmath>

namespace velmor::ui {

namespace {

// Reads a layer id kept as a dynamic property on the editor. A property that was never set, or was
// set to an empty QVariant, reads as invalid and gives nullopt; that is how the code below forgets
// an id. A stored 0 would still count as an id.
std::optional<std::uint64_t> preview_id_property(QObject const* object, char const* name)
{
    QVariant const value = object->property(name);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toULongLong();
}

QRect qrect_of(Rect const& r)
{
    return QRect(r.x, r.y, r.width, r.height);
}

// Gives the preview the opacity, blending and style of the edited layer, so its effects are drawn
// as they will be on the real one. It runs on creation and on each refresh. Pixels, bounds and
// metadata are set by the caller.
void copy_preview_look(Layer& preview, Layer const& edited)
{
    preview.set_opacity(edited.opacity());
    preview.set_fill_opacity(edited.fill_opacity());
    preview.set_blend_mode(edited.blend_mode());
    preview.layer_style() = edited.layer_style();
}

} // namespace

// Hands the drawing back to the editor. The flag is cleared before the overlay, geometry and
// viewport are refreshed, so that they already see the editor as the one that paints. Repeated
// calls do no harm to the document, because the removal returns early once no preview id is
// stored.
void TypeToolEditor::switch_preview_off(QTextEdit* editor)
{
    editor->setProperty("velmor.previewPaintsText", false);
    update_text_editor_transform_overlay(editor);
    clear_text_editor_preview_geometry(editor);
    editor->viewport()->update();
    remove_text_editor_preview(editor);
}

// Debounces the rendering with a generation counter instead of stopping timers. Each scheduled
// call raises the counter and starts its own one-shot timer, and only the timer that still finds
// its own number renders. Three quick keystrokes make generations 1, 2 and 3; the timers of 1 and
// 2 read 3 and return.
void TypeToolEditor::schedule_text_editor_preview(QTextEdit* editor)
{
    if (editor == nullptr || editor->property("velmor.textEditorFinished").toBool()) {
        return;
    }
    // These two kinds of preview skip the delay and are updated within the call, so nothing stays
    // pending.
    if (editor->property("velmor.sourceRasterPreview").toBool()
        || (editor->property("velmor.textPreviewEnabled").toBool()
            && editor->property("velmor.extendedBoxPreview").toBool())) {
        editor->setProperty("velmor.textPreviewPending", false);
        update_text_editor_preview(editor);
        return;
    }
    if (!editor->property("velmor.textPreviewEnabled").toBool()) {
        editor->setProperty("velmor.textPreviewPending", false);
        switch_preview_off(editor);
        return;
    }
    int const generation = editor->property("velmor.textPreviewGeneration").toInt() + 1;
    editor->setProperty("velmor.textPreviewGeneration", generation);
    // An expensive style waits 200 ms after the last change, anything else 33 ms, which is about
    // 30 renderings a second at most. An active transform overlay keeps the short delay and the
    // current preview even for an expensive style.
    bool const slow = editor->property("velmor.expensiveTextStylePreview").toBool()
        && !editor->property("velmor.transformedPreviewOverlayActive").toBool();
    if (slow) {
        // The stale rendering goes at once, so the editor's own glyphs show
        // while the user types.
        switch_preview_off(editor);
    }
    editor->setProperty("velmor.textPreviewPending", true);
    // The lambda holds a raw this, so the guarded pointer to the same object has to be tested
    // before any member is used. The editor is also the timer's context object, so Qt drops the
    // call when the editor is destroyed first.
    QPointer<TypeToolEditor> self(this);
    QPointer<QTextEdit> guarded = editor;
    QTimer::singleShot(slow ? 200 : 33, Qt::PreciseTimer, editor, [this, self, guarded, generation] {
        if (!self || !guarded) {
            return;
        }
        // The state may have changed during the wait. This check comes before the generation
        // check, so the pending flag is cleared even by an outdated timer once editing has ended
        // or the preview was disabled.
        if (guarded->property("velmor.textEditorFinished").toBool()
            || !guarded->property("velmor.textPreviewEnabled").toBool()) {
            guarded->setProperty("velmor.textPreviewPending", false);
            return;
        }
        // The pending flag stays set here, because the newer timer is still to come and will clear
        // it.
        if (guarded->property("velmor.textPreviewGeneration").toInt() != generation) {
            return;
        }
        guarded->setProperty("velmor.textPreviewPending", false);
        update_text_editor_preview(guarded);
    });
}

// Renders the editor's present text and shows it in the preview layer, which is created on the
// first rendering and reused afterwards. Each call decides anew whether a preview is needed and
// stores the answer in velmor.textPreviewEnabled, which schedule_text_editor_preview reads on the
// next change. A disabled preview, blank text and a rendering without pixels all end in
// switch_preview_off.
void TypeToolEditor::update_text_editor_preview(QTextEdit* editor)
{
    CanvasWidget* view = canvas();
    Document* doc = document();
    if (editor == nullptr || view == nullptr || doc == nullptr || editor->property("velmor.textEditorFinished").toBool()) {
        return;
    }
    // This mode needs no preview layer: the paint flag is set, a layer left from an earlier mode
    // is removed, and only the editor's geometry and overlay are refreshed.
    if (editor->property("velmor.sourceRasterPreview").toBool()) {
        editor->setProperty("velmor.previewPaintsText", true);
        editor->setProperty("velmor.textPreviewPending", false);
        remove_text_editor_preview(editor);
        update_text_editor_preview_geometry(editor);
        update_text_editor_transform_overlay(editor);
        editor->viewport()->update();
        return;
    }
    std::optional<std::uint64_t> const editing_id = preview_id_property(editor, "velmor.editingLayerId");
    Layer const* edited = editing_id ? doc->find_layer(*editing_id) : nullptr;
    QVariant const was_visible_value = editor->property("velmor.editingLayerWasVisible");
    // A missing record counts as visible. A layer that was hidden before the edit gets no preview,
    // as that would make hidden text appear.
    bool const was_visible = !was_visible_value.isValid() || was_visible_value.toBool();
    // The null test has to stay first, since text_layer_needs_rendered_preview takes the layer by
    // reference. Any one of the three editor flags asks for a preview even if the layer itself
    // would not need one.
    bool const enabled = edited != nullptr && was_visible
        && (editor->property("velmor.extendedBoxPreview").toBool() || editor->property("velmor.lineAwareBoxPreview").toBool()
            || editor->property("velmor.forceBakedPreview").toBool() || text_layer_needs_rendered_preview(*edited));
    editor->setProperty("velmor.textPreviewEnabled", enabled);
    // The enabled flag is stored before this test, so emptying the text removes the preview but
    // leaves it enabled, and the next typed character schedules a rendering again.
    if (!enabled || editor->toPlainText().trimmed().isEmpty()) {
        switch_preview_off(editor);
        return;
    }
    EditorTextData const text = editor_text_data(editor, view->zoom(), view->primary_color());
    TextLayerData const& d = text.data;
    std::optional<QRectF> const render_rect = text_render_local_rect(editor);
    RenderedTextPixels const rendered = render_text_layer_pixels(d, text.color, d.box_width, d.paragraph_runs, d.runs,
        render_rect, text_metric_scale(editor), text.size_scale, QTransform());
    if (rendered.pixels.empty()) {
        switch_preview_off(editor);
        return;
    }
    bool const psd_frame = editor->property("velmor.usesPsdTextFrame").toBool();
    // Only text without a box and without a PSD frame is aligned to the rendered pixels. Anchoring
    // to the source pixels is the fallback for when the alignment to the layer's ink reports
    // false.
    if (!d.box_flow && !psd_frame && !align_text_editor_to_layer_ink(editor, *edited, rendered.pixels, false)) {
        anchor_text_editor_to_source_pixels(editor, rendered.pixels);
    }
    // Read after the alignment above, so that a position changed there is the one used for the
    // placement.
    QPoint const origin(editor->property("velmor.documentTextX").toInt(), editor->property("velmor.documentTextY").toInt());
    Rect placement = rendered_text_placement(editor, origin, rendered);
    PixelBuffer pixels = rendered.pixels;
    if (std::optional<QTransform> const t = text_editor_transform(editor, *edited); t && !psd_frame) {
        bool const pure_translation = !transform_changes_shape(*t);
        // With a render rectangle and a visible source anchor, a transform that only moves the
        // text is left out and the plain rendering keeps its placement. In the other cases the
        // text is rendered through the transform; if that gives no raster, the plain pixels and
        // placement remain.
        if (!(render_rect && source_visible_anchor(editor) && pure_translation)) {
            if (std::optional<TransformedTextRaster> const raster = text_editor_rendering_through_transform(
                    editor, edited->metadata().count(psd_text_transform_key) != 0, d, text.color, rendered, *t)) {
                pixels = raster->pixels;
                placement = Rect{raster->x, raster->y, raster->width, raster->height};
            }
        }
    }
    std::optional<std::uint64_t> preview_id = preview_id_property(editor, "velmor.textPreviewLayerId");
    Layer* preview = preview_id ? doc->find_layer(*preview_id) : nullptr;
    // The layer behind the stored id may be gone from the document. The id is then forgotten and
    // the branch below creates a new preview.
    if (preview_id && preview == nullptr) {
        editor->setProperty("velmor.textPreviewLayerId", QVariant());
    }
    if (preview != nullptr) {
        // A keystroke changes a few glyphs: only they and their effects'
        // reach are drawn again when the pixels tell what changed.
        std::optional<std::vector<Rect>> const changed = text_preview_changed_area(*preview, pixels, placement, *edited);
        // The old render bounds must be taken before the pixels, bounds and style are replaced, or
        // the area the preview leaves would keep its stale image. The comparison above needs the
        // old state as well.
        QRect repaint = qrect_of(placement).united(qrect_of(layer_render_bounds(*preview)));
        preview->set_pixels(pixels);
        preview->set_bounds(placement);
        copy_preview_look(*preview, *edited);
        // No answer means the change could not be narrowed down, so the old and new bounds are
        // repainted, measured again because the copied style may reach further. A list of areas
        // repaints just those, and an empty list only sends the notification.
        if (!changed) {
            repaint = repaint.united(qrect_of(layer_render_bounds(*preview)));
            view->document_changed_effect_bounds(repaint);
        } else if (!changed->empty()) {
            QRegion region;
            for (Rect const& area : *changed) {
                region += qrect_of(area);
            }
            view->document_changed_in_passing(region);
        } else {
            view->notify_document_changed(CanvasWidget::DocumentChangeReason::Edit);
        }
    } else {
        Layer layer(doc->allocate_layer_id(),
            QCoreApplication::translate("velmor::ui::MainWindow", "Text Preview").toStdString(), pixels);
        layer.set_bounds(placement);
        layer.metadata()["velmor.internal.text_preview"] = "true";
        copy_preview_look(layer, *edited);
        // The id and the repaint area are read here because the layer is moved into the document
        // next.
        std::uint64_t const id = layer.id();
        QRect const repaint = qrect_of(placement).united(qrect_of(layer_render_bounds(layer)));
        insert_layer_above(*doc, std::move(layer), editing_id);
        editor->setProperty("velmor.textPreviewLayerId", QVariant::fromValue<qulonglong>(id));
        // Whatever the insertion did to the active layer, the recorded one is made active again if
        // it still exists, so the temporary layer does not stay selected.
        if (std::optional<std::uint64_t> const restore = preview_id_property(editor, "velmor.restoreActiveLayerId");
            restore && doc->find_layer(*restore) != nullptr) {
            doc->set_active_layer(*restore);
        }
        view->document_changed_effect_bounds(repaint);
    }
    editor->setProperty("velmor.previewPaintsText", true);
    update_text_editor_preview_geometry(editor);
    update_text_editor_transform_overlay(editor);
    editor->viewport()->update();
}

// Takes the preview layer out of the document and forgets its id. Without a stored id it returns
// before touching the active layer or the canvas.
void TypeToolEditor::remove_text_editor_preview(QTextEdit* editor)
{
    CanvasWidget* view = canvas();
    Document* doc = document();
    if (editor == nullptr || view == nullptr || doc == nullptr) {
        return;
    }
    std::optional<std::uint64_t> const id = preview_id_property(editor, "velmor.textPreviewLayerId");
    if (!id) {
        return;
    }
    Layer const* layer = doc->find_layer(*id);
    // Measured before the removal, since the layer pointer must not be used after it.
    QRect const repaint = layer != nullptr ? qrect_of(layer_render_bounds(*layer)) : QRect();
    bool const removed = layer != nullptr && doc->remove_layer(*id);
    // Cleared even if the layer was already gone, so the next update starts with a new layer.
    editor->setProperty("velmor.textPreviewLayerId", QVariant());
    if (std::optional<std::uint64_t> const restore = preview_id_property(editor, "velmor.restoreActiveLayerId");
        restore && doc->find_layer(*restore) != nullptr) {
        doc->set_active_layer(*restore);
    }
    if (removed) {
        view->document_changed_effect_bounds(repaint);
    }
}

} // namespace velmor::ui
