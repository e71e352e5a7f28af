#pragma once

#include "core/model/smart_filter_stack.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace velmor {
class Document;
}

namespace velmor::ui {

class CanvasWidget;

// What the smart-object commands need of the window. Every hook must be set.
struct SmartObjectWindowServices {
    std::function<bool()> has_active_document;
    // The active tab's document and the folder of its file (empty when it
    // was never saved), against which linked files are found.
    std::function<Document&()> document;
    std::function<QString()> document_folder;
    std::function<CanvasWidget*()> canvas;
    // Takes the snapshot of the document as it is now.
    std::function<void(QString const&)> push_undo_snapshot;
    std::function<void(QString const&)> show_status;
    // Title, text and the message box's object name.
    std::function<void(QString const&, QString const&, QString const&)> show_critical;
    // The Layers panel rows and the controls for the active layer.
    std::function<void()> refresh_layers;
    // An open dialog over the embeddable files (title, object name); empty
    // when cancelled.
    std::function<QString(QString const&, QString const&)> choose_embeddable_file;
    // A save dialog for exported contents (suggested name, object name).
    std::function<QString(QString const&, QString const&)> choose_export_path;
    // True (after saying why) while an open preview dialog holds the edits.
    std::function<bool()> refuse_while_preview_locked;
    std::function<void()> finish_active_text_editor;
    std::function<std::vector<std::uint64_t>()> selected_or_active_layer_ids;
    // Holds other commands' edits off until the returned handle is let go.
    std::function<std::shared_ptr<void>()> lock_edits;
    // The window's one road for a changed smart-filter stack (keeping the
    // cached result): layer, stack (none removes it), origin indices, history
    // label, status. False when the change cannot be made safely.
    std::function<bool(std::uint64_t, SmartFilterStack, std::vector<std::optional<std::size_t>>, QString const&,
        QString const&)>
        commit_smart_filter_stack;
};

// The smart-object commands of the Layer and File menus: linked files
// (Update, Relink, Embed), export, place, convert, replace and copy. Each
// prepares its change on a copy of the document and takes one undo step
// only once nothing can fail, so a refusal leaves the document, its stores
// and its history exactly as they were.
class SmartObjectCommands : public QObject {
public:
    SmartObjectCommands(QWidget& window, SmartObjectWindowServices services);

    void update_content();
    void relink();
    void relink_with_path(QString const& path);
    void embed_linked();
    void export_contents();
    void export_contents_with_path(QString const& path);
    void place_embedded();
    void place_embedded_with_path(QString const& path);
    void replace_contents();
    void replace_contents_with_path(QString const& path);
    void convert_to_smart_object();
    // Convert for Smart Filters: only a plain pixel layer becomes a smart
    // object; any other active layer is refused in the status bar.
    void convert_for_smart_filters();
    void new_via_copy();

    // The settings dialog of an editable smart filter, with the result shown
    // live on the layer: without an index a new entry of the kind is added,
    // with one that entry is edited.
    void editable_smart_filter_dialog(std::uint64_t layer_id, SmartFilterKind kind, std::optional<std::size_t> index);
    // The editor of entry `index` when its kind is editable.
    void edit_smart_filter(std::uint64_t layer_id, std::size_t index);
    // The blend mode and opacity of entry `index`, shown live on the layer.
    void edit_smart_filter_blending(std::uint64_t layer_id, std::size_t index);

    // What the window filled in for this family.
    SmartObjectWindowServices const& services() const { return services_; }

private:
    // The active layer when it is a linked smart object; says so otherwise.
    bool active_linked_layer(std::uint64_t& layer_id, std::string& source_uuid, bool need_external_source);
    // Shows the committed document: the Layers panel, the canvas, the status.
    void show_committed(QString const& status);
    bool replace_guard(std::string& source_uuid, bool report);

    QWidget& window_;
    SmartObjectWindowServices services_;
    // The live previews' renders; destroying the pool waits for them.
    QThreadPool preview_pool_;
};

} // namespace velmor::ui
