#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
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
    void new_via_copy();

private:
    // The active layer when it is a linked smart object; says so otherwise.
    bool active_linked_layer(std::uint64_t& layer_id, std::string& source_uuid, bool need_external_source);
    // Shows the committed document: the Layers panel, the canvas, the status.
    void show_committed(QString const& status);
    bool replace_guard(std::string& source_uuid, bool report);

    QWidget& window_;
    SmartObjectWindowServices services_;
};

} // namespace velmor::ui
