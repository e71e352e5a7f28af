// Ending an on-canvas text edit: the commit renders the editor's text into
// a new or the edited text layer as one undo step; the cancel puts the
// document back as it was. Both tear the editor and what it brought down.
#include "ui/main_window/text/type_tool_editor.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_bounds.h"
#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/text_layer_keys.h"
#include "core/warp/text_warp.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/text/inline_text_edit.h"
#include "ui/text/text_editor_data.h"
#include "ui/text/text_editor_fitting.h"
#include "ui/text/text_edit_history.h"
#include "ui/text/text_editor_placement.h"
#include "ui/text/text_layer_metadata.h"
#include "ui/text/text_rasterizer.h"
#include "ui/text/text_warp_render.h"

#include <QCoreApplication>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace velmor::ui {

namespace {

// Tells an id that was never recorded apart from one that was: an unset dynamic property reads as
// an invalid QVariant and gives nullopt, while a stored 0 comes back as the id 0.
std::optional<std::uint64_t> id_property_of(QObject const* object, char const* name)
{
    QVariant const value = object->property(name);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value.toULongLong();
}

// A missing flag counts as visible, so an ending can't hide a layer whose visibility was never
// recorded on the editor.
bool was_visible_flag(QObject const* editor)
{
    QVariant const value = editor->property("velmor.editingLayerWasVisible");
    return !value.isValid() || value.toBool();
}

} // namespace

// Leaves the editor alive but detached: deleteLater only queues the deletion until control is back
// in the event loop. Commit and cancel both rely on this, since they go on reading the editor's
// properties after this call. Deleting it here directly would leave them with a dangling pointer.
void TypeToolEditor::tear_down_editor(QTextEdit* editor)
{
    remove_text_editor_preview(editor);
    remove_text_editor_transform_overlay(editor);
    remove_text_editor_handles(editor);
    editor->hide();
    editor->setParent(nullptr);
    editor->deleteLater();
    // The document's history is the window's Undo again.
    window_services_.update_undo_redo_actions();
}

// Runs one step of the edit's own history. The return value says whether an edit was open to take
// the command, not whether a step was made.
bool TypeToolEditor::step_text_edit_history(bool back)
{
    QTextEdit* editor = active_editor();
    if (editor == nullptr) {
        return false;
    }
    TextEditHistory* history = TextEditHistory::of(editor);
    // The options bar, preview and status change only when a step really happened. The undo and
    // redo actions below are refreshed either way.
    if (history != nullptr && (back ? history->undo() : history->redo())) {
        // The restored content went through the text-changed relayout and
        // preview; the options bar follows the restored caret.
        sync_text_options_from_active_editor();
        sync_text_alignment_buttons_from_editor();
        schedule_text_editor_preview(editor);
        status(back ? QCoreApplication::translate("velmor::ui::MainWindow", "Undo")
                    : QCoreApplication::translate("velmor::ui::MainWindow", "Redo"));
    }
    window_services_.update_undo_redo_actions();
    return true;
}

// No open edit gives nullopt, while an open edit without a history gives {false, false}, so a
// caller can tell "use the document's history" from "nothing to step".
std::optional<std::pair<bool, bool>> TypeToolEditor::text_edit_history_state() const
{
    QTextEdit* editor = active_editor();
    if (editor == nullptr) {
        return std::nullopt;
    }
    TextEditHistory const* history = TextEditHistory::of(editor);
    return std::pair{history != nullptr && history->can_undo(), history != nullptr && history->can_redo()};
}

// Removes the placeholder layer that was added for a new text and returns its id only if it was
// really removed. Commit reuses that id for the finished layer, and restore_after_ending uses it
// to decide whether to redraw.
std::optional<std::uint64_t> TypeToolEditor::take_provisional_text_layer(QTextEdit* editor)
{
    if (editor == nullptr) {
        return std::nullopt;
    }
    std::optional<std::uint64_t> const id = id_property_of(editor, "velmor.provisionalTextLayerId");
    if (!id) {
        return std::nullopt;
    }
    // Cleared before the checks below, so the id can be taken only once. A second call for the
    // same editor returns nullopt and can't remove a layer that has since taken over the id.
    editor->setProperty("velmor.provisionalTextLayerId", QVariant());
    Document* doc = document();
    if (canvas() == nullptr || doc == nullptr) {
        return std::nullopt;
    }
    Layer const* layer = doc->find_layer(*id);
    // The id alone isn't enough: without the provisional mark in its metadata the layer is real
    // content and stays.
    if (layer == nullptr || layer->metadata().count("velmor.internal.provisional_text") == 0) {
        return std::nullopt;
    }
    doc->remove_layer(*id);
    // The earlier active layer may be gone by now, so it's made active again only if the document
    // still has it.
    if (std::optional<std::uint64_t> const restore = id_property_of(editor, "velmor.restoreActiveLayerId");
        restore && doc->find_layer(*restore) != nullptr) {
        doc->set_active_layer(*restore);
    }
    return id;
}

// Shared by cancel and by the commit exits that leave the text as it was. It pushes no undo step.
// A successful commit doesn't come through here and restores the visibility itself.
void TypeToolEditor::restore_after_ending(QTextEdit*, std::optional<std::uint64_t> editing_id, bool was_visible,
    std::optional<std::uint64_t> removed_provisional, QPoint position)
{
    CanvasWidget* view = canvas();
    Document* doc = document();
    if (removed_provisional && view != nullptr) {
        view->document_changed(QRect(position.x(), position.y(), 1, 1));
        refresh_layers();
    }
    if (editing_id && doc != nullptr) {
        if (Layer* layer = doc->find_layer(*editing_id)) {
            layer->set_visible(was_visible);
            repaint_layer(*editing_id);
            refresh_layers();
        }
    }
}

// Works in a fixed order: take out the provisional layer, read everything from the editor, tear it
// down, render, then push the undo snapshot and only after that write the result. Every exit
// before the snapshot leaves no undo step behind.
void TypeToolEditor::commit_text_editor(QTextEdit* editor, QPoint position, std::optional<std::uint64_t> layer_id)
{
    // The closing test comes first, so during teardown of the window the editor isn't even marked
    // finished. An editor that can't be marked is left alone, which keeps one edit from being
    // ended twice.
    if ((services_.closing && services_.closing()) || !mark_text_editor_finished(editor)) {
        return;
    }
    CanvasWidget* view = canvas();
    Document* doc = document();
    if (view == nullptr || doc == nullptr) {
        tear_down_editor(editor);
        refresh_options_bar();
        return;
    }
    // Taken out before the undo snapshot, so undoing the new text doesn't bring the placeholder
    // back.
    std::optional<std::uint64_t> const provisional = take_provisional_text_layer(editor);
    QString const plain = editor->toPlainText();
    // True when the editor showed the layer's existing raster and nothing was changed. The commit
    // then keeps those pixels instead of rendering the text again, which could alter them.
    bool const unchanged_raster = editor->property("velmor.sourceRasterPreview").toBool()
        && !editor->property("velmor.textEditorChanged").toBool();
    bool const was_visible = was_visible_flag(editor);
    auto restore = [&] { restore_after_ending(editor, layer_id, was_visible, provisional, position); };

    // Everything the rendering needs is read before the editor goes.
    EditorTextData const text = editor_text_data(editor, view->zoom(), view->primary_color());
    TextLayerData const& d = text.data;
    std::optional<QRectF> const render_rect = text_render_local_rect(editor);
    double const metric = text_metric_scale(editor);
    bool const psd_frame = editor->property("velmor.usesPsdTextFrame").toBool();
    bool const line_aware = editor->property("velmor.lineAwareBoxPreview").toBool();
    std::optional<LayerAffineTransform> const transform_override = text_editor_transform_override(editor);

    tear_down_editor(editor);
    refresh_options_bar();
    if (unchanged_raster) {
        restore();
        refresh_text_color_button();
        return;
    }
    // Text of only spaces or line breaks counts as empty. No new layer is made, and a re-edited
    // layer keeps its former content.
    if (plain.trimmed().isEmpty()) {
        restore();
        return;
    }
    RenderedTextPixels const rendered = render_text_layer_pixels(
        d, text.color, d.box_width, d.paragraph_runs, d.runs, render_rect, metric, text.size_scale, QTransform());
    if (rendered.pixels.empty()) {
        restore();
        return;
    }
    Layer* edited = layer_id ? doc->find_layer(*layer_id) : nullptr;
    // The editor was torn down, but its properties still say where the
    // text belongs: anchoring reads and moves them.
    int x = position.x();
    int y = position.y();
    // Only point text is moved to fit its ink. Box text and text in a PSD frame keep the position
    // passed in. A re-edited layer is aligned to its present ink first, and the source pixels are
    // the fallback when there is no such layer or the alignment fails.
    if (!d.box_flow && !psd_frame) {
        if (edited == nullptr || !align_text_editor_to_layer_ink(editor, *edited, rendered.pixels, false)) {
            anchor_text_editor_to_source_pixels(editor, rendered.pixels);
        }
        x = editor->property("velmor.documentTextX").toInt();
        y = editor->property("velmor.documentTextY").toInt();
    }
    Rect placement = rendered_text_placement(editor, QPoint(x, y), rendered);
    PixelBuffer pixels = rendered.pixels;

    std::optional<LayerAffineTransform> stored_transform;
    std::optional<QTransform> render_transform;
    bool has_psd_key = false;
    if (edited != nullptr) {
        has_psd_key = edited->metadata().count(psd_text_transform_key) != 0;
        // A transform set during the edit wins over the one stored in the layer. Both variables
        // hold the same matrix, one for the metadata and one for rendering, in the order m11, m12,
        // m21, m22, dx, dy.
        if (std::optional<LayerAffineTransform> const& o = transform_override) {
            stored_transform = o;
            render_transform = QTransform((*o)[0], (*o)[1], (*o)[2], (*o)[3], (*o)[4], (*o)[5]);
        } else {
            stored_transform = text_layer_transform(*edited);
            render_transform = text_layer_qtransform(*edited);
        }
    }
    std::optional<TextWarp> warp_out;
    std::optional<QTransform> warp_placement;
    if (edited != nullptr) {
        if (std::optional<TextWarp> const w = text_warp_from_layer(*edited); w && !text_warp_is_identity(*w)) {
            // The text transform is where the warp was rendered from: a
            // placement taken from this rendering's ink would move the text
            // by the warp's bend at every commit.
            QTransform const placement_transform = render_transform
                ? *render_transform
                : QTransform::fromTranslate(placement.x - rendered.rect.x(), placement.y - rendered.rect.y());
            // The old extents belong to the text before this edit, so they are zeroed for the
            // rendering. The call fills in the new ones through `completed`, and only these and
            // the baseline are copied back. The other warp settings stay as the layer had them.
            TextWarp cleared = *w;
            cleared.left = cleared.top = cleared.right = cleared.bottom = 0;
            TextWarp input = cleared;
            TextWarp completed = cleared;
            TextLayerData warp_data = d;
            warp_data.color = text.color;
            warp_data.layout_width = d.box_width;
            if (std::optional<TransformedTextRaster> const warped
                = render_warped_text_layer_pixels(warp_data, input, placement_transform, completed)) {
                pixels = warped->pixels;
                placement = Rect{warped->x, warped->y, warped->width, warped->height};
                TextWarp kept = *w;
                kept.left = completed.left;
                kept.top = completed.top;
                kept.right = completed.right;
                kept.bottom = completed.bottom;
                kept.baseline = completed.baseline;
                warp_out = kept;
                // Kept for a layer that has no stored transform. In that case it's a plain shift:
                // with the placement at x 120 and the rendered rect starting at -3, dx is 123,
                // which puts the rect's left edge back at 120.
                warp_placement = placement_transform;
            }
        }
    }
    // Also reached when the warped rendering gave no result, since warp_out is then still empty.
    if (render_transform && !warp_out) {
        bool const shape = transform_changes_shape(*render_transform);
        // With both a render rect and a source anchor, a transform that doesn't change the shape
        // keeps the plain rendering. If either is missing, even a pure shift is rendered through
        // the transform.
        bool const g = render_rect && source_visible_anchor(editor) ? shape : true;
        if (g && !psd_frame) {
            if (std::optional<TransformedTextRaster> const raster = text_editor_rendering_through_transform(
                    editor, has_psd_key, d, text.color, rendered, *render_transform)) {
                pixels = raster->pixels;
                placement = Rect{raster->x, raster->y, raster->width, raster->height};
            }
        }
    }
    // Checked before the snapshot and before the layer's pixels are touched, so a locked layer
    // gets only its visibility back and the history gains no step.
    if (layer_id && edited != nullptr && (layer_effective_lock_flags(doc->layers(), *layer_id) & layer_lock_image_pixels) != 0) {
        restore();
        refresh_text_color_button();
        status(WindowTexts::tr("Layer pixels are locked."));
        return;
    }
    // Set before the snapshot, so that undo returns to the layer's visibility from before the edit
    // and not to the state it had while the editor was open.
    if (edited != nullptr) {
        edited->set_visible(was_visible);
    }
    window_services_.push_undo_snapshot(WindowTexts::tr("Type"));
    // The snapshot may have copied the document: look the layer up again.
    edited = layer_id ? doc->find_layer(*layer_id) : nullptr;
    std::string const name = text_layer_name_label(d.text).toStdString();
    // A re-edited layer changes within its old and new extents (the canvas
    // adds every layer's effect reach); a new layer redraws the canvas.
    std::optional<Rect> changed;
    // Also taken when a layer id was passed but that layer is no longer in the document: the text
    // then becomes a new layer instead of being lost.
    if (edited == nullptr) {
        std::uint64_t const id = provisional.value_or(doc->allocate_layer_id());
        Layer layer(id, name, pixels);
        layer.set_bounds(placement);
        write_text_layer_metadata(layer, d, text.color, d.runs, d.paragraph_runs, d.box_width,
            d.box_flow ? d.box_height : rendered.pixels.height());
        if (d.photoshop_layout) {
            layer.metadata()[text_layout_key] = "photoshop";
        }
        if (line_aware) {
            layer.metadata()["velmor.text.line_aware_box_preview"] = "true";
        }
        // Records the box's origin as a pure shift, for example {1, 0, 0, 1, 40, 25} for a box at
        // 40, 25.
        if (d.box_flow) {
            layer.metadata()["velmor.text.transform"] = serialize_layer_affine_transform({1, 0, 0, 1, double(x), double(y)});
        }
        doc->add_layer(std::move(layer));
    } else {
        double const s = text.size_scale;
        int width = d.box_width;
        int height = d.box_flow ? d.box_height : rendered.pixels.height();
        // Brings the box back to unscaled units: 300 wide at a scale of 1.5 is stored as 200, and
        // never less than 1. A scale within 1e-4 of 1 is skipped, and the height of point text
        // stays that of the rendered pixels.
        if (std::abs(s - 1) > 1e-4) {
            width = std::max(int(std::round(d.box_width / s)), 1);
            if (d.box_flow) {
                height = std::max(int(std::round(d.box_height / s)), 1);
            }
        }
        // Replaces the width from above with that of the untransformed rendering, rounded up:
        // 201.2 becomes 202.
        if (!d.box_flow && d.photoshop_layout && render_transform && transform_changes_shape(*render_transform)) {
            width = std::max(int(std::ceil(rendered.rect.width())), 1);
        }
        // A name that isn't automatic is kept, whatever the text now says.
        if (text_layer_name_is_automatic(*edited)) {
            edited->set_name(name);
        }
        // Must be read before the new pixels and bounds are set, or the area the old text covered
        // wouldn't be redrawn.
        changed = layer_pixel_bounds(*edited);
        edited->set_pixels(pixels);
        edited->set_bounds(placement);
        edited->set_visible(was_visible);
        write_text_layer_metadata(*edited, d, text.color, d.runs, d.paragraph_runs, width, height);
        LayerMetadata& m = edited->metadata();
        if (d.photoshop_layout) {
            m[text_layout_key] = "photoshop";
        }
        // Unlike a new layer, a re-edited one may still carry the mark from an earlier commit, so
        // it has to be erased.
        if (line_aware) {
            m["velmor.text.line_aware_box_preview"] = "true";
        } else {
            m.erase("velmor.text.line_aware_box_preview");
        }
        // Box text keeps the stored scale, rotation and skew but takes its shift from the editor:
        // {2, 0, 0, 2, 10, 10} with the box now at 40, 25 becomes {2, 0, 0, 2, 40, 25}. Point text
        // stores its transform unchanged.
        if (d.box_flow) {
            LayerAffineTransform k = stored_transform.value_or(LayerAffineTransform{1, 0, 0, 1, 0, 0});
            k[4] = x;
            k[5] = y;
            m["velmor.text.transform"] = serialize_layer_affine_transform(k);
        } else if (stored_transform) {
            m["velmor.text.transform"] = serialize_layer_affine_transform(*stored_transform);
        }
        if (warp_out) {
            m[text_warp_metadata_key] = serialize_text_warp(*warp_out);
            // Stores the placement the warp was rendered from, so the next commit starts from the
            // same place. A transform already in the metadata isn't overwritten.
            if (m.count("velmor.text.transform") == 0 && warp_placement) {
                QTransform const& w = *warp_placement;
                m["velmor.text.transform"]
                    = serialize_layer_affine_transform({w.m11(), w.m12(), w.m21(), w.m22(), w.dx(), w.dy()});
            }
        }
    }
    refresh_layers();
    if (changed) {
        Rect const united = unite_rect(*changed, placement);
        view->document_changed(QRect(united.x, united.y, united.width, united.height));
    } else {
        view->document_changed();
    }
    refresh_text_color_button();
    sync_text_character_dialog_from_editor();
    status(WindowTexts::tr("Created text layer"));
}

// Needs no undo step, because the edited layer gets back only its visibility and the provisional
// layer is removed.
void TypeToolEditor::cancel_text_editor(QTextEdit* editor, std::optional<std::uint64_t> layer_id)
{
    if (!mark_text_editor_finished(editor)) {
        return;
    }
    bool const was_visible = was_visible_flag(editor);
    QPoint const position(editor->property("velmor.documentTextX").toInt(), editor->property("velmor.documentTextY").toInt());
    tear_down_editor(editor);
    // Works after the teardown only because the editor's deletion is still pending and its
    // properties can be read.
    std::optional<std::uint64_t> const provisional = take_provisional_text_layer(editor);
    if (canvas() != nullptr && document() != nullptr) {
        restore_after_ending(editor, layer_id, was_visible, provisional, position);
    }
    refresh_text_color_button();
    refresh_options_bar();
    status(WindowTexts::tr("Canceled text edit"));
}

} // namespace velmor::ui
