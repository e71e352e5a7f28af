// New layers and folders, duplicates and renames.
#include "ui/main_window/main_window.h"

#include "core/model/layer_tree.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/layers/layer_names.h"
#include "ui/main_window/commands/layers/layer_stack_edits.h"
#include "ui/shell/helpers/input_dialogs.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"
#include "ui/shell/helpers/layer_tree_clone.h"

#include <QStatusBar>

namespace velmor::ui {

void MainWindow::add_layer()
{
    if (!has_active_document()) {
        return;
    }
    Document& doc = document();
    QString const name = default_new_layer_name(doc);
    std::vector<std::uint64_t> const selected = selected_layer_ids();
    std::optional<std::uint64_t> anchor;
    if (!selected.empty()) {
        anchor = selected.front();
    } else if (doc.active_layer_id()) {
        anchor = *doc.active_layer_id();
    }
    push_undo_snapshot(tr("New layer"));
    PixelBuffer pixels = make_solid_pixels(doc.width(), doc.height(), QColor(0, 0, 0, 0), PixelFormat::rgba8());
    Layer layer(doc.allocate_layer_id(), name.toStdString(), std::move(pixels));
    layer.set_opacity(1.0f);
    layer.set_blend_mode(BlendMode::normal);
    std::uint64_t const id = layer.id();
    insert_layer_above(doc, std::move(layer), anchor);
    doc.set_active_layer(id);
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas_ != nullptr) {
        canvas_->document_changed();
    }
}

void MainWindow::create_layer_folder()
{
    create_layer_folder_from_layers(selected_layer_ids());
}

void MainWindow::create_layer_folder_from_layers(std::vector<std::uint64_t> ids)
{
    if (!has_active_document()) {
        return;
    }
    Document& doc = document();
    QString const name = default_new_folder_name(doc);
    push_undo_snapshot(tr("New folder"));
    Layer folder(doc.allocate_layer_id(), name.toStdString(), LayerKind::group);
    folder.set_blend_mode(BlendMode::pass_through);
    std::uint64_t const id = place_layers_in_new_folder(doc, ids, std::move(folder));
    doc.set_active_layer(id);
    refresh_layer_list();
    refresh_layer_controls();
    refresh_document_info();
    if (canvas_ != nullptr) {
        canvas_->document_changed();
    }
    statusBar()->showMessage(tr("Created folder"));
}

void MainWindow::duplicate_active_layer()
{
    if (canvas_ != nullptr) {
        canvas_->finish_free_transform();
    }
    duplicate_layers(selected_or_active_layer_ids());
}

void MainWindow::duplicate_layers(std::vector<std::uint64_t> ids)
{
    if (!has_active_document()) {
        return;
    }
    if (canvas_ != nullptr) {
        canvas_->finish_free_transform();
    }
    Document& doc = document();
    std::vector<unsigned long long> const wanted(ids.begin(), ids.end());
    std::vector<unsigned long long> const roots = root_drop_layer_ids(doc.layers(), wanted);
    if (roots.empty()) {
        return;
    }
    QString const refusal = tr("Smart Filter cache data could not be duplicated safely");
    for (unsigned long long id : roots) {
        Layer const* layer = std::as_const(doc).find_layer(id);
        if (layer != nullptr && !smart_filter_records_available_for_clone(*layer, doc.metadata().smart_filter_effects, nullptr)) {
            statusBar()->showMessage(refusal);
            return;
        }
    }
    std::set<std::string> names = collect_layer_names(doc);
    push_undo_snapshot(tr("Duplicate layer"));
    PhotoshopLayerIdAllocator allocator = PhotoshopLayerIdAllocator::from_document(document());
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        Layer const* source = std::as_const(document()).find_layer(*it);
        if (source == nullptr) {
            continue;
        }
        std::optional<Layer> copy = clone_layer_tree_with_document_ids(document(), *source, nullptr, &allocator);
        if (!copy) {
            // Back to the snapshot just taken, and no redo of the half-made
            // copies.
            undo();
            session().redo_stack.clear();
            update_undo_redo_actions();
            statusBar()->showMessage(refusal);
            return;
        }
        copy->set_name(unique_layer_copy_name(QString::fromStdString(copy->name()), names).toStdString());
        document().add_layer(std::move(*copy));
    }
    refresh_layer_list();
    refresh_layer_controls();
    if (canvas_ != nullptr) {
        canvas_->document_changed();
    }
}

void MainWindow::rename_active_layer()
{
    if (!has_active_document() || !document().active_layer_id()) {
        return;
    }
    std::uint64_t const id = *document().active_layer_id();
    Layer const* layer = std::as_const(document()).find_layer(id);
    if (layer == nullptr) {
        return;
    }
    std::optional<QString> const answer = request_text_input(this, QStringLiteral("velmorRenameLayerDialog"),
        tr("Rename Layer"), tr("Name"), QString::fromStdString(layer->name()));
    if (!answer || answer->trimmed().isEmpty()) {
        return;
    }
    push_undo_snapshot(tr("Rename layer"));
    if (Layer* renamed = document().find_layer(id)) {
        renamed->set_name(answer->trimmed().toStdString());
    }
    refresh_layer_list();
    refresh_layer_controls();
}

} // namespace velmor::ui
