// New layers and folders, duplicates and renames.
#include "ui/main_window/commands/layers/layer_commands.h"
#include "ui/main_window/window_services.h"

#include "core/model/layer_tree.h"
#include "core/model/transparent_layer.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/layers/layer_names.h"
#include "ui/main_window/commands/layers/layer_stack_edits.h"
#include "ui/shell/helpers/input_dialogs.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/helpers/layer_tree_clone.h"

#include <QStatusBar>

namespace velmor::ui {

void LayerCommands::add_layer()
{
    if (!services_.has_active_document()) {
        return;
    }
    Document& doc = services_.document();
    QString const name = default_new_layer_name(doc);
    std::vector<std::uint64_t> const selected = selected_layer_ids();
    std::optional<std::uint64_t> anchor;
    if (!selected.empty()) {
        anchor = selected.front();
    } else if (doc.active_layer_id()) {
        anchor = *doc.active_layer_id();
    }
    services_.push_undo_snapshot(tr("New layer"));
    PixelBuffer pixels = make_solid_pixels(doc.width(), doc.height(), QColor(0, 0, 0, 0), PixelFormat::rgba8());
    Layer layer(doc.allocate_layer_id(), name.toStdString(), std::move(pixels));
    layer.set_opacity(1.0f);
    layer.set_blend_mode(BlendMode::normal);
    std::uint64_t const id = layer.id();
    insert_layer_above(doc, std::move(layer), anchor);
    doc.set_active_layer(id);
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas() != nullptr) {
        if (top_level_layer_leaves_composite_unchanged(doc, id)) {
            canvas()->document_changed_without_composite_change();
        } else {
            canvas()->document_changed();
        }
    }
}

void LayerCommands::create_layer_folder()
{
    create_layer_folder_from_layers(selected_layer_ids());
}

void LayerCommands::create_layer_folder_from_layers(std::vector<std::uint64_t> ids)
{
    if (!services_.has_active_document()) {
        return;
    }
    Document& doc = services_.document();
    QString const name = default_new_folder_name(doc);
    services_.push_undo_snapshot(tr("New folder"));
    Layer folder(doc.allocate_layer_id(), name.toStdString(), LayerKind::group);
    folder.set_blend_mode(BlendMode::pass_through);
    std::uint64_t const id = place_layers_in_new_folder(doc, ids, std::move(folder));
    doc.set_active_layer(id);
    refresh_layer_list();
    refresh_layer_controls();
    services_.refresh_document_info();
    if (canvas() != nullptr) {
        canvas()->document_changed();
    }
    services_.show_status(tr("Created folder"));
}

void LayerCommands::duplicate_active_layer()
{
    if (canvas() != nullptr) {
        canvas()->finish_free_transform();
    }
    duplicate_layers(selected_or_active_layer_ids());
}

void LayerCommands::duplicate_layers(std::vector<std::uint64_t> ids)
{
    if (!services_.has_active_document()) {
        return;
    }
    if (canvas() != nullptr) {
        canvas()->finish_free_transform();
    }
    Document& doc = services_.document();
    std::vector<unsigned long long> const wanted(ids.begin(), ids.end());
    std::vector<unsigned long long> const roots = root_drop_layer_ids(doc.layers(), wanted);
    if (roots.empty()) {
        return;
    }
    QString const refusal = tr("Smart Filter cache data could not be duplicated safely");
    for (unsigned long long id : roots) {
        Layer const* layer = std::as_const(doc).find_layer(id);
        if (layer != nullptr && !smart_filter_records_available_for_clone(*layer, doc.metadata().smart_filter_effects, nullptr)) {
            services_.show_status(refusal);
            return;
        }
    }
    std::set<std::string> names = collect_layer_names(doc);
    services_.push_undo_snapshot(tr("Duplicate layer"));
    PhotoshopLayerIdAllocator allocator = PhotoshopLayerIdAllocator::from_document(services_.document());
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Layer const* source = std::as_const(services_.document()).find_layer(*it);
        if (source == nullptr) {
            continue;
        }
        std::optional<Layer> copy
            = clone_layer_tree_with_document_ids(services_.document(), *source, nullptr, &allocator);
        if (!copy) {
            // Back to the snapshot just taken, and no redo of the half-made
            // copies.
            hooks_.undo();
            services_.session().redo_stack.clear();
            services_.update_undo_redo_actions();
            services_.show_status(refusal);
            return;
        }
        copy->set_name(unique_layer_copy_name(QString::fromStdString(copy->name()), names).toStdString());
        // Directly above its source, in its folder, with its clipping: a copy
        // on top of the document would leave its folder and clipping base.
        std::uint64_t const copy_id = copy->id();
        insert_layer_above(services_.document(), std::move(*copy), *it);
        services_.document().set_active_layer(copy_id);
    }
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas() != nullptr) {
        canvas()->document_changed();
    }
}

void LayerCommands::rename_active_layer()
{
    if (!services_.has_active_document() || !services_.document().active_layer_id()) {
        return;
    }
    std::uint64_t const id = *services_.document().active_layer_id();
    Layer const* layer = std::as_const(services_.document()).find_layer(id);
    if (layer == nullptr) {
        return;
    }
    std::optional<QString> const answer = request_text_input(services_.dialog_parent(),
        QStringLiteral("velmorRenameLayerDialog"), tr("Rename Layer"), tr("Name"), QString::fromStdString(layer->name()));
    if (!answer || answer->trimmed().isEmpty()) {
        return;
    }
    services_.push_undo_snapshot(tr("Rename layer"));
    if (Layer* renamed = services_.document().find_layer(id)) {
        renamed->set_name(answer->trimmed().toStdString());
    }
    refresh_layer_list();
    refresh_layer_controls();
}

} // namespace velmor::ui
