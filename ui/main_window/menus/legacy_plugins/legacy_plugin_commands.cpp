// The window's side of the Plugins menu: the bundled test plug-ins, the Scan
// command and running an entry's compatibility shim.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/measurement_units.h"
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_menu.h"
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_registration.h"
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_shims.h"
#include "ui/main_window/menus/menu_rows.h"
#include "ui/shell/dialogs/file_dialogs.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>

namespace velmor::ui {

// Runs without a report list, so a bundled file that is no candidate is passed over in silence,
// and a missing folder leaves the menu as it was.
void MainWindow::load_bundled_legacy_plugins()
{
    for (QString const& path : legacy_plugin_files_in_folder(bundled_legacy_plugin_folder())) {
        register_legacy_plugin_path(path, nullptr);
    }
}

void MainWindow::scan_legacy_plugins()
{
    QList<QString> const files = get_open_file_names(this, tr("Scan Legacy Photoshop Plug-ins"), QString(),
        tr("Photoshop Plug-ins (*.8bf *.8bi *.8li);;All Files (*.*)"), nullptr,
        QStringLiteral("legacyPluginScanFileDialog"));
    // With no file chosen the command ends here, before the summary box appears.
    if (files.isEmpty()) {
        return;
    }
    QList<QString> report;
    int count = 0;
    for (QString const& file : files) {
        // Counts files that end up with a registered descriptor, not new menu entries. Scanning a
        // file whose id is already known still adds 1, although the menu keeps its single entry.
        count += register_legacy_plugin_path(file, &report) ? 1 : 0;
    }
    show_legacy_plugin_message(this, tr("Legacy Photoshop Plug-ins"), legacy_plugin_scan_summary(count, report),
        QStringLiteral("legacyPluginScanMessageBox"));
}

bool MainWindow::register_legacy_plugin_path(QString const& path, QList<QString>* report)
{
    std::optional<PluginDescriptor> const registered = register_legacy_plugin_file(legacy_plugins_, path, report);
    if (!registered) {
        return false;
    }
    // Called for an id the host already knew as well; the menu's own check drops the duplicate.
    add_legacy_plugin_action(*registered);
    return true;
}

void MainWindow::add_legacy_plugin_action(PluginDescriptor const& descriptor)
{
    if (legacy_plugins_menu_ == nullptr) {
        return;
    }
    QAction* action = add_legacy_plugin_entry(*legacy_plugins_menu_, descriptor);
    if (action == nullptr) {
        return;
    }
    // The slot keeps its own copy of the id, because the descriptor refers to a local of the
    // caller that is gone by the time the entry is triggered.
    QString const id = QString::fromStdString(descriptor.id);
    connect_guarded_trigger(action, this, [this, id](bool) { run_legacy_plugin(id); }, status_report(*this));
    register_document_action(action);
    update_document_action_state();
}

// Every refusal returns before the undo snapshot, so a refused run adds no undo step.
void MainWindow::run_legacy_plugin(QString id)
{
    if (canvas_ != nullptr) {
        LayerEditTarget const target = canvas_->layer_edit_target();
        if (target == LayerEditTarget::DocumentChannel || is_component_target(target)) {
            statusBar()->showMessage(tr("Filters are unavailable while viewing a document channel"));
            return;
        }
    }
    // The descriptor is looked up by id on each run instead of being held by the menu entry. The
    // document test has to come before the calls to document() below.
    PluginDescriptor const* descriptor = legacy_plugins_.find(id.toStdString());
    if (descriptor == nullptr || !has_active_document()) {
        return;
    }
    QString const name = QString::fromStdString(descriptor->display_name);
    LegacyPluginShim const shim = legacy_plugin_shim_for_name(descriptor->display_name);
    // The layer is checked before the missing shim is reported: a plug-in without a shim, run on a
    // locked layer, gives the lock sentence and not the message box.
    if (std::optional<QString> const refusal = legacy_plugin_refusal(document(), shim)) {
        statusBar()->showMessage(*refusal);
        return;
    }
    if (shim == LegacyPluginShim::none) {
        show_legacy_plugin_message(this, tr("Legacy Photoshop Plug-in"),
            tr("%1 was scanned and is available, but this build only has compatibility shims for the bundled "
               "Greyscale and White to Transparent test filters. A full 8BF host still needs the out-of-process "
               "Photoshop SDK adapter.")
                .arg(name),
            QStringLiteral("legacyPluginUnavailableMessageBox"));
        return;
    }
    // The snapshot has to hold the pixels as they were, so it precedes the shim, which writes into
    // the layer's own buffer.
    push_undo_snapshot(tr("Legacy plug-in"));
    // Both dereferences rest on the refusal check above, which has established that an active
    // layer id is set and that its layer exists.
    Layer* layer = document().find_layer(*document().active_layer_id());
    apply_legacy_plugin_shim(shim, layer->pixels());
    if (canvas_ != nullptr) {
        canvas_->document_changed(to_qrect(layer->bounds()));
    }
    statusBar()->showMessage(tr("Applied %1").arg(name));
}

} // namespace velmor::ui
