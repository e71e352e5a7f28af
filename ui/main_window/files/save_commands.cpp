// File > Save and File > Save As, and the one routine that writes the
// active document to a path with the warnings that may stand before it.

#include "ui/main_window/files/file_commands.h"

#include "formats/aseprite/aseprite_losses.h"
#include "formats/export/transparency_loss.h"
#include "ui/canvas/core/canvas_waited_work.h"
#include "ui/dialogs/export/image_save_options_dialog.h"
#include "ui/main_window/files/disk_change_questions.h"
#include "ui/main_window/files/document_writing.h"
#include "ui/main_window/files/file_format_table.h"
#include "ui/main_window/files/save_decisions.h"
#include "ui/main_window/sessions/file_stamp.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/file_dialog_folders.h"
#include "ui/shell/localization/window_texts.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>
#include <vector>

namespace velmor::ui {

namespace {

// A linked file's tab writes the linked file itself only at that file's
// path; written anywhere else, the file is a copy like any other, and the
// linked file stays as it was.
bool writes_linked_file(DocumentSession const& session, QString const& path)
{
    return session.smart_object_parent && session.smart_object_parent->linked_file
        && paths_name_same_file(session.path, path);
}

bool answered_save(QWidget* parent, QString const& title, QString const& text, QString const& object_name)
{
    return show_warning_message(parent, title, text, QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel,
               object_name)
        == QMessageBox::Save;
}

bool is_aseprite_extension(QString const& extension)
{
    return extension == QLatin1String("aseprite") || extension == QLatin1String("ase");
}

QString aseprite_loss_text(aseprite::Loss loss, Document const& document)
{
    switch (loss) {
    case aseprite::Loss::adjustment_layers:
        return WindowTexts::tr("adjustment layers");
    case aseprite::Loss::layer_styles:
        return WindowTexts::tr("layer styles");
    case aseprite::Loss::clipping:
        return WindowTexts::tr("clipping masks");
    case aseprite::Loss::locks:
        return WindowTexts::tr("layer locks");
    case aseprite::Loss::group_masks:
        return WindowTexts::tr("masks on groups");
    case aseprite::Loss::applied_masks:
        return WindowTexts::tr("layer masks (applied: what they hide is removed)");
    case aseprite::Loss::text_as_pixels:
        return WindowTexts::tr("editable text (written as pixels)");
    case aseprite::Loss::resolution:
        return WindowTexts::tr("the resolution (%1 ppi; the file will read as 72 ppi)")
            .arg(QString::number(document.print_settings().horizontal_resolution));
    case aseprite::Loss::other_frames:
        return WindowTexts::tr("frames 2 to %1 of the animation (only the first frame was opened: the others are "
                               "not in the open document either)")
            .arg(aseprite::opened_frame_count(document));
    case aseprite::Loss::palette_colors:
        return WindowTexts::tr("opaque pixels in the color of the full palette's transparent entry (saved in the "
                               "nearest other color)");
    }
    return {};
}

// Names what an Aseprite file of the document would leave out; true when
// there is nothing, or the person chose Save.
bool confirm_aseprite_losses(QWidget* parent, Document const& document)
{
    std::vector<aseprite::Loss> const losses = aseprite::losses_of(document);
    if (losses.empty()) {
        return true;
    }
    QString list;
    for (aseprite::Loss const loss : losses) {
        list += QStringLiteral("\n\u2022 ") + aseprite_loss_text(loss, document);
    }
    return answered_save(parent, WindowTexts::tr("Layer Features Will Be Discarded"),
        WindowTexts::tr("Aseprite files cannot store these parts of the document:\n%1\n\nThe open document keeps "
                        "them. Continue saving without them?")
            .arg(list),
        QStringLiteral("discardAsepriteFeaturesMessageBox"));
}

} // namespace

bool FileCommands::save_document()
{
    if (!services_.has_active_document()) {
        services_.show_status(WindowTexts::tr("No document"));
        return false;
    }
    finish_pending_edits_before_output();
    DocumentSession& active = services_.session();
    if (active.smart_object_parent && !active.smart_object_parent->linked_file) {
        // Embedded contents are written back into their parent's source.
        return hooks_.commit_smart_object_child_session(active);
    }
    if (active.path.isEmpty()) {
        return save_document_as();
    }
    // A linked file being edited is written where it lies, whatever its
    // format: its parent's layers read it from there, and the flatten
    // question names the linked file.
    bool const linked_child = active.smart_object_parent.has_value();
    QString const extension = lower_suffix(active.path);
    if (!linked_child
        && (extension_is_read_only_format(extension) || save_is_flattening(active.document, extension))) {
        return save_document_as();
    }
    std::int64_t const id = active.id;
    if (!save_document_to_path(active.path, std::nullopt, false)) {
        return false;
    }
    // The parent's layers show the linked file just written.
    if (DocumentSession* saved = hooks_.session_with_id(id); saved != nullptr && linked_child) {
        hooks_.refresh_external_smart_object_after_save(*saved);
    }
    return true;
}

bool FileCommands::save_document_as()
{
    if (!services_.has_active_document()) {
        services_.show_status(WindowTexts::tr("No document"));
        return false;
    }
    finish_pending_edits_before_output();
    DocumentSession& active = services_.session();
    QString const initial
        = save_as_initial_path(active.document, active.path, active.title, WindowTexts::tr("Untitled.psd"));
    QString selected_filter = save_filter_for_extension(lower_suffix(initial));
    QString const answer = get_save_file_name(services_.dialog_parent(), WindowTexts::tr("Save As"), initial,
        save_as_filters(), &selected_filter, QStringLiteral("saveAsFileDialog"), recent_files_);
    if (answer.isEmpty()) {
        return false;
    }
    QString const path = path_with_filter_extension(answer, selected_filter);
    QString const extension = lower_suffix(path);
    if (!services_.has_active_document()) {
        return false;
    }
    bool flatten_confirmed = false;
    if (save_is_flattening(services_.session().document, extension)) {
        if (!confirm_flatten_layers_for_save(path)) {
            return false;
        }
        flatten_confirmed = true;
    }
    std::optional<ImageSaveOptions> options;
    if (extension != QLatin1String("psd") && extension != QLatin1String("psb")
        && image_save_options_apply_to_extension(extension)) {
        try {
            options = prompt_image_save_options(
                services_.dialog_parent(), extension, image_save_defaults_for_document(), false);
        } catch (std::exception const& error) {
            show_critical_message(services_.dialog_parent(), WindowTexts::tr("Save failed"),
                QString::fromUtf8(error.what()), QStringLiteral("saveFailedMessageBox"));
            return false;
        }
        if (!options) {
            return false;
        }
    }
    return save_document_to_path(path, options, flatten_confirmed);
}

bool FileCommands::confirm_save_over_file_on_disk(DocumentSession const& saving, QString const& path)
{
    QString const file_name = QFileInfo(path).fileName();
    if (!saving.path.isEmpty() && paths_name_same_file(saving.path, path)
        && file_changed_since(path, saving.file_stamp)
        && !answered_overwrite_changed_file(services_.dialog_parent(), file_name)) {
        return false;
    }
    DocumentSession const* other = hooks_.session_for_file(path, saving.id);
    return other == nullptr
        || answered_save_over_open_tab(services_.dialog_parent(), file_name, hooks_.session_is_modified(*other));
}

void FileCommands::let_other_tab_give_up_file(std::int64_t saved_id, QString const& path)
{
    DocumentSession* other = hooks_.session_for_file(path, saved_id);
    if (other == nullptr) {
        return;
    }
    if (!hooks_.session_is_modified(*other) && hooks_.close_session(*other)) {
        return;
    }
    if (DocumentSession* still = hooks_.session_for_file(path, saved_id)) {
        // Its changes stay; a later Save asks for a name of its own.
        still->path.clear();
        still->file_stamp.reset();
        still->save_options.reset();
        still->save_options_path.clear();
        still->save_options_extension.clear();
        still->smart_object_parent.reset();
        hooks_.refresh_tab_titles();
    }
}

bool FileCommands::confirm_flatten_layers_for_save()
{
    return confirm_flatten_layers_for_save(services_.has_active_document() ? services_.session().path : QString());
}

bool FileCommands::confirm_flatten_layers_for_save(QString const& path)
{
    bool const linked = services_.has_active_document() && writes_linked_file(services_.session(), path);
    QString const text = linked
        ? WindowTexts::tr("This file format cannot store layers. Continue saving and flatten the linked file?")
        : WindowTexts::tr(
            "This file format cannot store layers, so Velmor will save a flattened copy. The open document will keep "
            "its layers and unsaved changes. To keep layers in the file, save as a Photoshop document (.psd) "
            "instead.");
    return answered_save(services_.dialog_parent(), WindowTexts::tr("Layers Will Be Flattened"), text,
        QStringLiteral("flattenLayersMessageBox"));
}

bool FileCommands::confirm_transparency_loss_for_save(
    Document const& document, QString const& extension, ImageSaveOptions const& options)
{
    TransparencyLoss const loss = flat_save_transparency_loss(document, extension.toStdString(), options);
    if (loss == TransparencyLoss::none) {
        return true;
    }
    QString const text = loss == TransparencyLoss::full_palette
        ? WindowTexts::tr("The palette uses all 256 colors, so this file format has no color left to mark "
                          "transparency. Transparent areas will be saved opaque. Continue saving?")
        : loss == TransparencyLoss::full_palette_colors
        ? WindowTexts::tr("The palette uses all 256 colors, so opaque pixels in the color of its transparent entry "
                          "have no index of their own. They will be saved in the nearest other color. Continue saving?")
        : loss == TransparencyLoss::partial_alpha
        ? WindowTexts::tr("This file format stores pixels only fully transparent or fully opaque. "
                          "Half-transparent pixels will be saved fully transparent or fully opaque. Continue saving?")
        : WindowTexts::tr("This file format cannot store transparency. Transparent areas will be laid over white. "
                          "Continue saving?");
    return answered_save(services_.dialog_parent(), WindowTexts::tr("Transparency Will Be Lost"), text,
        QStringLiteral("discardTransparencyMessageBox"));
}

bool FileCommands::save_document_to_path(
    QString const& path, std::optional<ImageSaveOptions> options, bool flatten_confirmed)
{
    if (!services_.has_active_document()) {
        services_.show_status(WindowTexts::tr("No document"));
        return false;
    }
    finish_pending_edits_before_output();
    std::int64_t const session_id = services_.session().id;
    if (!confirm_save_over_file_on_disk(services_.session(), path)) {
        return false;
    }
    if (!services_.has_active_document() || services_.session().id != session_id) {
        return false;
    }
    QString const extension = lower_suffix(path);
    bool const flattening = save_is_flattening(services_.session().document, extension);
    if (flattening && !flatten_confirmed && !confirm_flatten_layers_for_save(path)) {
        return false;
    }
    if (extension != QLatin1String("psd") && extension != QLatin1String("psb")
        && !services_.document().channels().empty()
        && !answered_save(services_.dialog_parent(), WindowTexts::tr("Saved Channels Will Be Discarded"),
            WindowTexts::tr("This file format cannot store saved channels. Continue saving and discard them?"),
            QStringLiteral("discardSavedChannelsMessageBox"))) {
        return false;
    }
    if (is_aseprite_extension(extension) && layers_use_fill_opacity(services_.document().layers())
        && !answered_save(services_.dialog_parent(), WindowTexts::tr("Fill Opacity Will Be Discarded"),
            WindowTexts::tr(
                "Aseprite files cannot store Photoshop Fill Opacity. Continue saving without Fill Opacity?"),
            QStringLiteral("discardFillOpacityMessageBox"))) {
        return false;
    }
    std::vector<aseprite::Loss> const aseprite_losses =
        is_aseprite_extension(extension) ? aseprite::losses_of(services_.document()) : std::vector<aseprite::Loss>{};
    if (!aseprite_losses.empty() && !confirm_aseprite_losses(services_.dialog_parent(), services_.document())) {
        return false;
    }
    // Parts of the document the file leaves out; the frames it never held
    // and the resolution no Aseprite file stores are no such parts.
    bool const leaves_parts_out = std::any_of(aseprite_losses.begin(), aseprite_losses.end(),
        [](aseprite::Loss loss) { return loss != aseprite::Loss::other_frames && loss != aseprite::Loss::resolution; });
    // The boxes above ran event loops: the session may have closed meanwhile.
    auto still_active = [&]() -> DocumentSession* {
        DocumentSession* session = hooks_.session_with_id(session_id);
        return session != nullptr && services_.has_active_document() && &services_.session() == session ? session
                                                                                                           : nullptr;
    };
    DocumentSession* target = still_active();
    if (target == nullptr) {
        return false;
    }
    ImageSaveOptions const in_force = save_options_in_force(options, path, extension, target->save_options,
        target->save_options_path, target->save_options_extension, image_save_defaults_for_document());
    if (!extension_keeps_layers(extension)) {
        if (!confirm_transparency_loss_for_save(target->document, extension, in_force)) {
            return false;
        }
        target = still_active();
        if (target == nullptr) {
            return false;
        }
    }
    try {
        // A poster takes seconds to write: the canvas shows it is working.
        run_while_canvas_waits(target->canvas,
            [document = target->document, path, extension, in_force,
                picture = hooks_.opened_picture_while_unchanged(*target)] {
                write_document_file(document, path, extension, in_force, picture);
            });
        target = still_active();
        if (target == nullptr) {
            return false;
        }
    } catch (std::exception const& error) {
        show_critical_message(services_.dialog_parent(), WindowTexts::tr("Save failed"),
            QString::fromUtf8(error.what()), QStringLiteral("saveFailedMessageBox"));
        return false;
    }
    bool const has_options = image_save_options_apply_to_extension(extension);
    bool const linked = writes_linked_file(*target, path);
    remember_save_directory_for_path(path);
    // The tab's own file now holds what this save wrote, flattened or not.
    if ((!flattening || linked) || (!target->path.isEmpty() && paths_name_same_file(target->path, path))) {
        target->file_stamp = file_stamp_of(path);
    }
    let_other_tab_give_up_file(session_id, path);
    target = hooks_.session_with_id(session_id);
    if (target == nullptr) {
        return true;
    }
    if (!flattening || linked) {
        if (!linked && target->smart_object_parent && target->smart_object_parent->linked_file) {
            // The tab now holds the new file: its parent keeps showing the
            // linked file, which this save did not touch.
            target->smart_object_parent.reset();
        }
        target->path = path;
        target->title = QFileInfo(path).fileName();
        hooks_.session_renamed(*target);
        if (extension == QLatin1String("psd") || extension == QLatin1String("psb") || !has_options) {
            target->save_options.reset();
            target->save_options_path.clear();
            target->save_options_extension.clear();
        } else {
            target->save_options = in_force;
            target->save_options_path = path;
            target->save_options_extension = extension;
            persist_image_save_defaults(in_force);
        }
        if (is_aseprite_extension(extension)) {
            // The frames the document never held are gone from the file
            // now: there is nothing left to warn about.
            target->document.metadata().values.erase(aseprite::opened_frames_key);
        }
        hooks_.set_session_saved(*target);
        if (leaves_parts_out) {
            // The file lacks what the person agreed to leave out: closing
            // the document must still ask, or those parts would be lost.
            services_.mark_session_modified(*target);
        }
        hooks_.update_history(WindowTexts::tr("Save"));
        add_recent_file(path);
        services_.show_status(WindowTexts::tr("Saved %1").arg(path));
    } else {
        if (has_options) {
            persist_image_save_defaults(in_force);
        }
        // The session's own file now holds only the flattened picture: the
        // document must still count as unsaved, or closing it would lose the
        // layers without a question.
        if (!target->path.isEmpty() && paths_name_same_file(target->path, path)) {
            services_.mark_session_modified(*target);
        }
        hooks_.update_history(WindowTexts::tr("Save"));
        add_recent_file(path);
        services_.show_status(WindowTexts::tr("Saved flattened copy %1").arg(path));
    }
    return true;
}

} // namespace velmor::ui
