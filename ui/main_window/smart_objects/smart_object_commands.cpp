// The smart-object commands that read files: Update, Relink and Embed for
// linked smart objects, and Export of embedded contents.
#include "ui/main_window/smart_objects/smart_object_commands.h"

#include "core/model/document.h"
#include "core/model/smart_object_metadata.h"
#include "core/model/smart_object_store.h"
#include "formats/shared/file_io.h"
#include "formats/shared/qt_paths.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/smart_objects/smart_object_files.h"
#include "ui/main_window/smart_objects/smart_object_rebinding.h"
#include "ui/main_window/smart_objects/smart_object_texts.h"
#include "ui/shell/helpers/file_dialog_folders.h"
#include "ui/shell/smart_objects/smart_object_contents.h"
#include "ui/shell/smart_objects/smart_object_decode.h"
#include "ui/shell/smart_objects/smart_object_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <exception>
#include <utility>

namespace velmor::ui {

namespace {

// Shown by update_content and relink_with_path when the rebind of their working copy returns
// false; the open document is still unchanged at that point.
QString rebuild_failed() { return SmartObjectTexts::tr("Could not rebuild the Smart Filter preview and cache"); }

// Names the file by the source's stored name, since no path could be resolved to show.
QString not_found(SmartObjectSource const& source)
{
    return SmartObjectTexts::tr("Linked file %1 was not found. Use Relink to File... to point it at a new location")
        .arg(QString::fromStdString(source.name));
}

// Each list bottom to top, a group's children before the group.
template <typename Visit>
void for_each_layer_children_first(std::vector<Layer>& layers, Visit const& visit)
{
    // For a list holding a and a group G with children b and c, the visits run a, b, c, G.
    for (Layer& layer : layers) {
        // The test goes through the const overload, so the mutable child list is requested only
        // for layers that have children.
        if (!std::as_const(layer).children().empty()) {
            for_each_layer_children_first(layer.children(), visit);
        }
        visit(layer);
    }
}

// The active layer's source when it carries bytes, whatever its kind; says
// why not otherwise.
SmartObjectSource const* exportable_source(SmartObjectWindowServices const& services)
{
    Document const& document = services.document();
    Layer const* layer = document.active_layer_id() ? document.find_layer(*document.active_layer_id()) : nullptr;
    if (layer == nullptr || !layer_is_smart_object(*layer)) {
        services.show_status(SmartObjectTexts::tr("Select a smart object layer first"));
        return nullptr;
    }
    SmartObjectSource const* source = document.metadata().smart_objects.find(smart_object_source_uuid(*layer));
    // An entry can exist without bytes, as a linked source may, so both are checked before the
    // caller dereferences data.
    if (source == nullptr || !source->data) {
        services.show_status(SmartObjectTexts::tr("This smart object has no embedded contents to export"));
        return nullptr;
    }
    // The pointer leads into the document's own store: use it before anything changes or replaces
    // the document, and don't keep it across a dialog.
    return source;
}

} // namespace

// The window is the QObject parent, so it deletes this object along with its other children.
SmartObjectCommands::SmartObjectCommands(QWidget& window, SmartObjectWindowServices services)
    : QObject(&window)
    , window_(window)
    , services_(std::move(services))
{
}

// Writes the two outputs only on success. With need_external_source set, a true result also proves
// that the store holds an external source under that uuid; without it the entry may be missing,
// and the caller has to check.
bool SmartObjectCommands::active_linked_layer(
    std::uint64_t& layer_id, std::string& source_uuid, bool need_external_source)
{
    Document const& document = services_.document();
    Layer const* layer = document.active_layer_id() ? document.find_layer(*document.active_layer_id()) : nullptr;
    // The lock reason must be exactly the linked one, so a smart object locked for another reason
    // is refused here too.
    bool linked = layer != nullptr && layer_is_smart_object(*layer)
        && smart_object_lock_reason(*layer) == smart_object_linked_lock_reason;
    if (linked && need_external_source) {
        SmartObjectSource const* source = document.metadata().smart_objects.find(smart_object_source_uuid(*layer));
        linked = source != nullptr && source->kind == SmartObjectSourceKind::external;
    }
    if (!linked) {
        services_.show_status(SmartObjectTexts::tr("Select a linked smart object layer first"));
        return false;
    }
    layer_id = layer->id();
    source_uuid = smart_object_source_uuid(*layer);
    return true;
}

// Call this after the document has been assigned or edited, because the panel and the canvas read
// its new state. Having no canvas is allowed.
void SmartObjectCommands::show_committed(QString const& status)
{
    services_.refresh_layers();
    if (CanvasWidget* canvas = services_.canvas()) {
        canvas->document_changed();
    }
    services_.show_status(status);
}

// Reads the linked file again and renders its layers from it under the same source uuid. Each
// refusal comes before the undo snapshot, so it leaves neither a history step nor a partial
// change.
void SmartObjectCommands::update_content()
{
    if (!services_.has_active_document()) {
        return;
    }
    std::uint64_t layer_id = 0;
    std::string uuid;
    if (!active_linked_layer(layer_id, uuid, true)) {
        return;
    }
    Document& document = services_.document();
    // Dereferenced without a check because active_linked_layer was asked for an external source
    // and has just found this entry.
    SmartObjectSource const& source = *document.metadata().smart_objects.find(uuid);
    std::optional<QString> const path = resolve_smart_object_external_path(source, services_.document_folder());
    if (!path) {
        services_.show_status(not_found(source));
        return;
    }
    std::optional<SharedBytes> const bytes = read_smart_object_file(*path);
    if (!bytes) {
        services_.show_status(SmartObjectTexts::tr("Could not read %1").arg(*path));
        return;
    }
    // The fresh bytes go into a separate probe for decoding, so a file that can't be decoded never
    // touches the stored entry.
    SmartObjectSource const probe = embedded_probe(source, *bytes);
    std::optional<QImage> const picture = decode_smart_object_source_image(probe);
    if (!picture) {
        services_.show_status(SmartObjectTexts::tr("Could not decode %1").arg(*path));
        return;
    }
    // A resolution is read from PSD bytes only; for other files the rebind gets 0.0.
    double const dpi = smart_object_bytes_are_psd(*bytes) ? smart_object_source_dpi(probe) : 0.0;

    // From here the changes go to a copy. The entry is looked up again in it, because `source`
    // still refers to the open document.
    Document working = document;
    SmartObjectSource* stored = working.metadata().smart_objects.find(uuid);
    if (stored == nullptr) {
        return;
    }
    stamp_smart_object_file_date(*stored, *path);
    SmartObjectRebind rebind;
    rebind.source_uuid = uuid;
    rebind.picture = *picture;
    rebind.source_dpi = dpi;
    // The layers to refresh are themselves linked, so the rebind is told to include them.
    rebind.include_linked = true;
    if (!rebind_smart_object_layers(working, rebind)) {
        services_.show_status(rebuild_failed());
        return;
    }
    // The snapshot records the document as it stands, so it has to come after the last possible
    // failure and before the assignment.
    services_.push_undo_snapshot(SmartObjectTexts::tr("Update Smart Object Content"));
    // This replaces the store that `source` refers to; the status below therefore uses the path
    // and not the source.
    document = std::move(working);
    show_committed(SmartObjectTexts::tr("Updated smart object content from %1").arg(QFileInfo(*path).fileName()));
}

void SmartObjectCommands::relink()
{
    if (!services_.has_active_document()) {
        return;
    }
    // A cancelled dialog gives an empty path and ends the command without a message.
    QString const path = services_.choose_embeddable_file(
        SmartObjectTexts::tr("Relink to File"), QStringLiteral("relinkSmartObjectFileDialog"));
    if (!path.isEmpty()) {
        relink_with_path(path);
    }
}

// Points the active linked layer's source at another file by adding a new source entry and
// rebinding from the old uuid to the new one. It can be called without the dialog, so it repeats
// the document check.
void SmartObjectCommands::relink_with_path(QString const& path)
{
    if (!services_.has_active_document()) {
        return;
    }
    std::uint64_t layer_id = 0;
    std::string old_uuid;
    // An external source isn't demanded here, which is why the old entry is tested for null
    // further down.
    if (!active_linked_layer(layer_id, old_uuid, false)) {
        return;
    }
    QString const failed_title = SmartObjectTexts::tr("Relink failed");
    QString const failed_name = QStringLiteral("relinkSmartObjectFailedMessageBox");
    std::optional<SharedBytes> const bytes = read_smart_object_file(path);
    if (!bytes) {
        services_.show_critical(failed_title, SmartObjectTexts::tr("Could not read %1").arg(path), failed_name);
        return;
    }
    QFileInfo const info(path);
    std::string const file_name = info.fileName().toStdString();
    SmartObjectSource probe;
    probe.name = file_name;
    probe.data = *bytes;
    // Contents classified as unavailable are not handed to the decoder and end in the same message
    // as a failed decode.
    std::optional<QImage> const picture = classify_smart_object_contents(probe) == SmartObjectContentsKind::unavailable
        ? std::nullopt
        : decode_smart_object_source_image(probe);
    if (!picture) {
        services_.show_critical(
            failed_title, SmartObjectTexts::tr("Could not decode %1").arg(info.fileName()), failed_name);
        return;
    }
    Document& document = services_.document();
    SmartObjectSource const* old_source = document.metadata().smart_objects.find(old_uuid);
    if (old_source == nullptr) {
        return;
    }

    // The new entry describes where the file is; the bytes read above stay in the probe and are
    // not stored with it.
    SmartObjectSource linked;
    linked.kind = SmartObjectSourceKind::external;
    linked.uuid = generate_smart_object_uuid();
    linked.name = file_name;
    linked.file_type = file_type_for_extension(file_name);
    // Four NUL characters, built by count because a literal of NULs would convert to an empty
    // string.
    linked.creator = std::string(4, '\0');
    QString const absolute = info.absoluteFilePath();
    linked.full_path = QUrl::fromLocalFile(absolute).toString().toStdString();
    linked.original_path = QDir::toNativeSeparators(absolute).toStdString();
    QString const folder = services_.document_folder();
    // With the document in /work/doc and the file at /work/img/x.png this gives ../img/x.png. A
    // document that was never saved has no folder to be relative to, so the bare x.png is kept.
    linked.relative_path
        = (folder.isEmpty() ? info.fileName() : QDir(folder).relativeFilePath(absolute)).toStdString();
    linked.desc_version = 2;
    stamp_smart_object_file_date(linked, path);

    SmartObjectRebind rebind;
    rebind.mode = SmartObjectRebindMode::relink;
    rebind.source_uuid = old_uuid;
    rebind.picture = *picture;
    rebind.source_dpi = smart_object_source_dpi(probe);
    // Copied before `linked` is moved into the store below.
    rebind.new_source_uuid = linked.uuid;
    rebind.old_base = smart_object_file_base_name(old_source->name);
    // Cuts at the last dot only: photo.final.png gives photo.final.
    rebind.new_base = info.completeBaseName().toStdString();

    Document working = document;
    // Added before the rebind, so the new uuid is already in the copy's store when layers are
    // pointed at it.
    add_linked_smart_object_source(working.metadata().smart_objects, std::move(linked));
    if (!rebind_smart_object_layers(working, rebind)) {
        services_.show_status(rebuild_failed());
        return;
    }
    // The rebind starts from the old uuid, so the old entry goes only once that has succeeded.
    working.metadata().smart_objects.remove(old_uuid);
    services_.push_undo_snapshot(SmartObjectTexts::tr("Relink Smart Object"));
    document = std::move(working);
    show_committed(SmartObjectTexts::tr("Relinked smart object to %1").arg(info.fileName()));
}

// Stores the linked file's bytes in the document and turns every layer that used the link into an
// embedded one. Nothing is decoded or rendered, so the layers keep the pixels they have.
void SmartObjectCommands::embed_linked()
{
    if (!services_.has_active_document()) {
        return;
    }
    std::uint64_t layer_id = 0;
    std::string old_uuid;
    if (!active_linked_layer(layer_id, old_uuid, true)) {
        return;
    }
    Document& document = services_.document();
    // A copy, not a reference: the entry is removed from the store below, while its name and file
    // type are still needed.
    SmartObjectSource const old_source = *document.metadata().smart_objects.find(old_uuid);
    std::optional<QString> const path = resolve_smart_object_external_path(old_source, services_.document_folder());
    if (!path) {
        services_.show_status(not_found(old_source));
        return;
    }
    std::optional<SharedBytes> const bytes = read_smart_object_file(*path);
    if (!bytes) {
        services_.show_status(SmartObjectTexts::tr("Could not read %1").arg(*path));
        return;
    }
    // Unlike update and relink, this edits the open document directly, so the snapshot must
    // precede the first change and every refusal must stay above it.
    services_.push_undo_snapshot(SmartObjectTexts::tr("Embed Linked Smart Object"));
    std::string const new_uuid = generate_smart_object_uuid();
    SmartObjectStore& store = document.metadata().smart_objects;
    store.remove(old_uuid);
    store.add_embedded(new_uuid, old_source.name, old_source.file_type, *bytes);
    // Walks the whole tree, groups included, because other layers may share the source; one left
    // on the old uuid would point at a removed entry.
    for_each_layer_children_first(document.layers(), [&](Layer& layer) {
        if (!layer_is_smart_object(layer) || smart_object_source_uuid(layer) != old_uuid) {
            return;
        }
        layer.metadata()[smart_object_key] = new_uuid;
        // Only the link goes: a lock for filters or a warp another program
        // rendered still keeps that layer's pixels from being rendered anew.
        if (smart_object_lock_reason(layer) == smart_object_linked_lock_reason) {
            layer.metadata().erase(smart_object_lock_key);
        }
        // The key recorded in the metadata and the key of the preserved block change together; the
        // block's other content is left alone here.
        layer.metadata()[smart_object_source_block_key] = "SoLd";
        mark_layer_smart_object_block_dirty(layer);
        for (UnknownPsdBlock& block : layer.unknown_psd_blocks()) {
            if (block.key == "SoLE") {
                block.key = "SoLd";
            }
        }
    });
    show_committed(
        SmartObjectTexts::tr("Embedded linked smart object %1").arg(QString::fromStdString(old_source.name)));
}

void SmartObjectCommands::export_contents()
{
    if (!services_.has_active_document()) {
        return;
    }
    SmartObjectSource const* source = exportable_source(services_);
    if (source == nullptr) {
        return;
    }
    // The name is only a suggestion for the dialog, with a fallback for a source that has none.
    QString const suggested = source->name.empty() ? QStringLiteral("contents") : QString::fromStdString(source->name);
    QString const path = services_.choose_export_path(suggested, QStringLiteral("exportSmartObjectContentsFileDialog"));
    if (!path.isEmpty()) {
        export_contents_with_path(path);
    }
}

void SmartObjectCommands::export_contents_with_path(QString const& path)
{
    if (!services_.has_active_document()) {
        return;
    }
    // Looked up again instead of passed in, since the document may have changed while the dialog
    // was open.
    SmartObjectSource const* source = exportable_source(services_);
    if (source == nullptr) {
        return;
    }
    // Through the atomic writer: a failed export leaves a file already at
    // that path as it was.
    try {
        // Writes the stored bytes as they are, without decoding; exportable_source has already
        // ensured that data is set.
        formats::write_file_atomically(formats::filesystem_path_from_utf8(path),
            std::span<std::uint8_t const>(*source->data), "Could not write the file", "Could not write the file");
    } catch (std::exception const&) {
        services_.show_critical(SmartObjectTexts::tr("Export failed"),
            SmartObjectTexts::tr("Could not write %1").arg(path), QStringLiteral("exportSmartObjectFailedMessageBox"));
        return;
    }
    // Reached only after a successful write, so a failed export doesn't change the remembered
    // folder.
    remember_save_directory_for_path(path);
    services_.show_status(SmartObjectTexts::tr("Exported smart object contents to %1").arg(path));
}

} // namespace velmor::ui
