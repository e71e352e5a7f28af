#pragma once

#include "core/model/document.h"
#include "formats/export/image_save_options.h"
#include "ui/canvas/selection/selection_state.h"
#include "ui/main_window/sessions/file_stamp.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QWidget;

namespace velmor::psd {
struct MergedComposite;
}

namespace velmor::ui {

class CanvasWidget;

// One undo or redo entry: the whole document, the session revision and the
// canvas selection of that moment. Labels live only in the History list.
struct HistorySnapshot {
    Document document;
    std::uint64_t revision = 0;
    SelectionSnapshot selection;
};

// Present on a session that edits the contents of another session's smart
// object.
struct SmartObjectParentLink {
    std::int64_t parent_session_id = 0;
    std::string source_uuid;
    bool linked_file = false;
};

// One open document: what it is, where it came from and goes to, the canvas
// that shows it and its history.
struct DocumentSession {
    Document document;
    QString title; // empty means "Untitled"
    QString path;  // empty for a document never saved
    // The file at `path` as this tab read or last wrote it.
    std::optional<FileStamp> file_stamp;
    std::optional<ImageSaveOptions> save_options;
    QString save_options_path;
    QString save_options_extension;
    std::int64_t id = 0;
    std::optional<SmartObjectParentLink> smart_object_parent;
    CanvasWidget* canvas = nullptr;
    // The DocumentFloatWindow hosting the canvas; null while docked.
    QWidget* float_window = nullptr;
    int tab_index_before_float = -1;
    std::vector<HistorySnapshot> undo_stack; // oldest first
    std::vector<HistorySnapshot> redo_stack; // next to redo last
    std::set<unsigned long long> collapsed_group_ids;
    // The state's number: undo and redo bring back the number of the state
    // they restore; every edit takes a new one from `revision_counter`,
    // which only grows, so an edit after an undo never carries the saved
    // state's number.
    std::uint64_t revision = 0;
    std::uint64_t saved_revision = 0;
    std::uint64_t revision_counter = 0;
    // The merged picture of the Photoshop file the document was opened
    // from, and the picture probe of the document as opened: saved back
    // as the file's picture while the document is still in that state.
    std::shared_ptr<psd::MergedComposite const> opened_picture;
    std::uint64_t opened_picture_probe = 0;
    bool selection_step_coalescable = false;
    // The numeric field's typing (`open_numeric_typing`) and label the top
    // undo step was taken for: later values of that typing join it.
    std::uint64_t typing_step = 0;
    QString typing_step_label;
};

// The History keeps this many undo entries per session.
inline constexpr std::size_t max_undo_entries = 40;

} // namespace velmor::ui
