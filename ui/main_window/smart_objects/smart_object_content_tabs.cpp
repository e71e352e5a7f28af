// A smart object's contents edited in a tab of their own.
#include "ui/main_window/smart_objects/smart_object_content_tabs.h"

#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_store.h"
#include "formats/psd/document_io.h"
#include "render/screen/document_render.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/smart_objects/smart_object_files.h"
#include "ui/main_window/sessions/file_stamp.h"
#include "ui/main_window/sessions/session_status_text.h"
#include "ui/main_window/smart_objects/smart_object_rebinding.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/shell/smart_objects/smart_object_contents.h"
#include "ui/shell/smart_objects/smart_object_decode.h"
#include "ui/shell/smart_objects/smart_object_paths.h"

#include <QBuffer>
#include <QFileInfo>

#include <exception>
#include <functional>

namespace velmor::ui {

namespace {

QString name_or_untitled(QString const& title)
{
    return title.isEmpty() ? QStringLiteral("Untitled") : title;
}

QString contents_folder(QString const& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

QString embedded_contents_title(SmartObjectSource const& source, DocumentSession const& parent)
{
    QString const name = source.name.empty() ? QStringLiteral("contents") : QString::fromStdString(source.name);
    return WindowTexts::tr("%1 (embedded in %2)").arg(name, name_or_untitled(parent.title));
}

} // namespace

SmartObjectContentTabs::SmartObjectContentTabs(WindowServices& window, SmartObjectTabServices services)
    : window_(window), services_(std::move(services))
{
}

void SmartObjectContentTabs::open_contents()
{
    if (!window_.has_active_document()) {
        return;
    }
    DocumentSession& parent = window_.session();
    Document const& document = parent.document;
    Layer const* layer = document.active_layer_id() ? document.find_layer(*document.active_layer_id()) : nullptr;
    if (layer == nullptr || !layer_is_smart_object(*layer)) {
        window_.show_status(WindowTexts::tr("Select a smart object layer first"));
        return;
    }
    std::string const lock = smart_object_lock_reason(*layer);
    if (lock == "filters") {
        window_.show_status(
            WindowTexts::tr("This smart object has Smart Filters; Velmor keeps Photoshop's preview (rasterize to edit pixels)"));
        return;
    }
    if (lock == "warp" || lock == "non_affine") {
        window_.show_status(WindowTexts::tr("This smart object has a warp or perspective transform; Velmor keeps Photoshop's preview"));
        return;
    }
    if (!lock.empty() && lock != smart_object_linked_lock_reason) {
        window_.show_status(WindowTexts::tr("This smart object can only be preserved, not edited"));
        return;
    }
    std::string const uuid = smart_object_source_uuid(*layer);
    SmartObjectSource const* source = document.metadata().smart_objects.find(uuid);
    // One tab per source, whichever of its layers opened it.
    for (DocumentSession* child : services_.open_child_sessions(parent.id)) {
        if (child->smart_object_parent->source_uuid == uuid) {
            // A linked file's tab follows the rule of every open file: it
            // reads the file again when another program wrote it since.
            if (child->smart_object_parent->linked_file && file_changed_since(child->path, child->file_stamp)) {
                services_.open_document_path(child->path);
            } else {
                services_.activate_session(*child);
            }
            return;
        }
    }
    std::int64_t const parent_id = parent.id;
    QString const parent_name = name_or_untitled(parent.title);
    if (lock.empty()) {
        if (source == nullptr || source->kind != SmartObjectSourceKind::embedded || !source->data) {
            window_.show_status(WindowTexts::tr("This smart object's contents are not embedded in the document"));
            return;
        }
        SmartObjectContentsKind const kind = classify_smart_object_contents(*source);
        if (kind == SmartObjectContentsKind::readable_only || kind == SmartObjectContentsKind::unavailable) {
            window_.show_status(
                WindowTexts::tr("Velmor can't re-encode %1 contents; use Export Smart Object Contents or rasterize the layer")
                    .arg(QString::fromStdString(source->name)));
            return;
        }
        // Contents whose layers are not drawn here would open empty, and a
        // save from there would blank the layer.
        if (kind == SmartObjectContentsKind::document && !decode_smart_object_source_image(*source)) {
            window_.show_status(WindowTexts::tr(
                "Velmor can't draw these smart object contents, so they can't be edited here; the layer keeps its stored picture"));
            return;
        }
        std::optional<Document> contents = decode_smart_object_source_document(*source);
        if (!contents) {
            window_.show_status(WindowTexts::tr("Could not decode the embedded smart object contents"));
            return;
        }
        services_.add_session(std::move(*contents), embedded_contents_title(*source, parent), QString());
        window_.session().smart_object_parent = SmartObjectParentLink{parent_id, uuid, false};
        services_.refresh_tab_titles();
        window_.show_status(smart_object_editing_status(parent_name));
        return;
    }
    if (source == nullptr || source->kind != SmartObjectSourceKind::external) {
        window_.show_status(WindowTexts::tr("This smart object's contents are not embedded in the document"));
        return;
    }
    std::optional<QString> const path = resolve_smart_object_external_path(*source, contents_folder(parent.path));
    QString const file_name = QString::fromStdString(source->name);
    if (!path) {
        window_.show_status(
            WindowTexts::tr("Linked file %1 was not found. Use Relink to File... to point it at a new location").arg(file_name));
        return;
    }
    services_.open_document_path(*path);
    if (window_.has_active_document() && window_.session().id != parent_id && !window_.session().path.isEmpty()
        && QFileInfo(window_.session().path) == QFileInfo(*path)) {
        window_.session().smart_object_parent = SmartObjectParentLink{parent_id, uuid, true};
        window_.show_status(linked_file_editing_status(file_name, parent_name));
    }
}

void SmartObjectContentTabs::follow_parent_name(DocumentSession const& parent)
{
    bool renamed = false;
    // Contents opened from contents carry the whole chain of names. A child
    // is always opened after its parent, so its id is the larger one.
    std::function<void(DocumentSession const&)> follow = [&](DocumentSession const& named) {
        for (DocumentSession* child : services_.open_child_sessions(named.id)) {
            if (child->smart_object_parent->linked_file || !child->path.isEmpty() || child->id <= named.id) {
                continue;
            }
            SmartObjectSource const* source = named.document.metadata().smart_objects.find(child->smart_object_parent->source_uuid);
            if (source != nullptr) {
                child->title = embedded_contents_title(*source, named);
                renamed = true;
                follow(*child);
            }
        }
    };
    follow(parent);
    if (renamed) {
        services_.refresh_tab_titles();
    }
}

void SmartObjectContentTabs::push_parent_step(DocumentSession& parent, QString const& label)
{
    window_.push_undo_snapshot(parent, label);
    if (window_.session_for_canvas(window_.active_canvas()) != &parent) {
        window_.update_history(label);
    }
}

bool SmartObjectContentTabs::commit_child_session(DocumentSession& child)
{
    if (!child.smart_object_parent) {
        return false;
    }
    DocumentSession* parent = services_.session_with_id(child.smart_object_parent->parent_session_id);
    if (parent == nullptr) {
        child.smart_object_parent.reset();
        window_.show_status(WindowTexts::tr("The original document is closed; saving a copy instead"));
        return services_.save_document_as();
    }
    std::string const uuid = child.smart_object_parent->source_uuid;
    QString const parent_name = name_or_untitled(parent->title);
    SmartObjectSource const* source = parent->document.metadata().smart_objects.find(uuid);
    if (source == nullptr || source->kind != SmartObjectSourceKind::embedded) {
        window_.show_status(WindowTexts::tr("The smart object no longer exists in %1").arg(parent_name));
        return false;
    }
    QString const failed_title = WindowTexts::tr("Save failed");
    QString const failed_name = QStringLiteral("smartObjectCommitFailedMessageBox");
    QString const file_name = QString::fromStdString(source->name);
    SharedBytes bytes;
    double dpi = 0.0;
    switch (classify_smart_object_contents(*source)) {
    case SmartObjectContentsKind::document: {
        psd::WriteOptions options;
        options.psb = source->file_type == "8BPB";
        try {
            psd::Bytes written = psd::DocumentIo::write_layered_rgb8(child.document, options);
            bytes = std::make_shared<std::vector<std::uint8_t> const>(written.begin(), written.end());
        } catch (std::exception const& error) {
            show_critical_message(window_.dialog_parent(), failed_title, QString::fromUtf8(error.what()), failed_name);
            return false;
        }
        dpi = child.document.print_settings().horizontal_resolution;
        break;
    }
    case SmartObjectContentsKind::reencodable_image: {
        QImage const picture = qimage_from_document(child.document, true);
        QByteArray const format = QByteArray::fromStdString(smart_object_file_extension(source->name));
        int const quality = format == "jpg" || format == "jpeg" || format == "webp" ? 95 : -1;
        QByteArray encoded;
        QBuffer buffer(&encoded);
        if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, format.constData(), quality)) {
            show_critical_message(
                window_.dialog_parent(), failed_title, WindowTexts::tr("Could not re-encode the contents as %1").arg(file_name), failed_name);
            return false;
        }
        bytes = std::make_shared<std::vector<std::uint8_t> const>(encoded.begin(), encoded.end());
        break;
    }
    case SmartObjectContentsKind::readable_only:
    case SmartObjectContentsKind::unavailable:
        window_.show_status(WindowTexts::tr("These contents can't be re-encoded"));
        return false;
    }
    SmartObjectSource committed = *source;
    committed.data = bytes;
    committed.raw = nullptr;
    committed.reencode = true;
    std::optional<QImage> const picture = decode_smart_object_source_image(committed);
    if (!picture) {
        show_critical_message(window_.dialog_parent(), failed_title, WindowTexts::tr("Could not render the committed contents"), failed_name);
        return false;
    }
    // The source keeps its id: the tab stays tied to it through the parent's
    // undo and redo, which bring back older bytes under the same id.

    Document working = parent->document;
    bool replaced = false;
    for (SmartObjectLinkBlock& block : working.metadata().smart_objects.blocks) {
        for (SmartObjectSource& stored : block.sources) {
            if (!replaced && stored.uuid == uuid) {
                stored = committed;
                block.raw = nullptr;
                replaced = true;
            }
        }
    }
    if (!replaced) {
        return false;
    }
    if (!refresh_smart_object_layers_for_source(working, uuid, *picture, dpi, false, true, {})) {
        show_critical_message(
            window_.dialog_parent(), failed_title, WindowTexts::tr("Could not rebuild the Smart Filter preview and cache"), failed_name);
        return false;
    }
    push_parent_step(*parent, WindowTexts::tr("Edit Smart Object Contents"));
    parent->document = std::move(working);
    if (parent->canvas != nullptr) {
        parent->canvas->document_changed();
    }
    services_.set_session_saved(child);
    services_.refresh_tab_titles();
    window_.update_document_action_state();
    window_.show_status(WindowTexts::tr("Applied smart object contents to %1").arg(parent_name));
    return true;
}

void SmartObjectContentTabs::refresh_linked_parent_after_save(DocumentSession& child)
{
    if (!child.smart_object_parent || child.path.isEmpty()) {
        return;
    }
    DocumentSession* parent = services_.session_with_id(child.smart_object_parent->parent_session_id);
    if (parent == nullptr) {
        child.smart_object_parent.reset();
        return;
    }
    std::string const uuid = child.smart_object_parent->source_uuid;
    SmartObjectSource const* source = parent->document.metadata().smart_objects.find(uuid);
    if (source == nullptr || source->kind != SmartObjectSourceKind::external) {
        return;
    }
    std::optional<SharedBytes> const bytes = read_smart_object_file(child.path);
    if (!bytes) {
        return;
    }
    SmartObjectSource const probe = embedded_probe(*source, *bytes);
    std::optional<QImage> const picture = decode_smart_object_source_image(probe);
    if (!picture) {
        return;
    }
    double const dpi = smart_object_bytes_are_psd(*bytes) ? smart_object_source_dpi(probe) : 0.0;
    Document working = parent->document;
    SmartObjectSource* stored = working.metadata().smart_objects.find(uuid);
    if (stored == nullptr) {
        return;
    }
    stamp_smart_object_file_date(*stored, child.path);
    if (!refresh_smart_object_layers_for_source(working, uuid, *picture, dpi, true, false, {})) {
        window_.show_status(WindowTexts::tr("Could not rebuild the Smart Filter preview and cache"));
        return;
    }
    push_parent_step(*parent, WindowTexts::tr("Update Smart Object Content"));
    parent->document = std::move(working);
    if (parent->canvas != nullptr) {
        parent->canvas->document_changed();
    }
    window_.show_status(
        WindowTexts::tr("Saved %1 and updated %2").arg(QFileInfo(child.path).fileName(), name_or_untitled(parent->title)));
}

} // namespace velmor::ui
