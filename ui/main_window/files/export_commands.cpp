// File > Export Flat Image: the active document as one flattened picture,
// leaving the session as it was.

#include "ui/main_window/files/file_commands.h"

#include "ui/canvas/core/canvas_waited_work.h"
#include "ui/dialogs/export/image_save_options_dialog.h"
#include "ui/main_window/files/document_writing.h"
#include "ui/main_window/files/file_format_table.h"
#include "ui/main_window/files/image_save_defaults.h"
#include "ui/main_window/files/save_decisions.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/file_dialog_folders.h"
#include "ui/shell/localization/window_texts.h"

#include <exception>

namespace velmor::ui {

// Collects every answer before writing: file name, format options, then the transparency question.
// Each dialog can let the user close the tab, so the session is looked up by id again before it is
// used, and a session that is gone ends the export without a message.
void FileCommands::export_flat_image()
{
    if (!services_.has_active_document()) {
        services_.show_status(WindowTexts::tr("No document"));
        return;
    }
    finish_pending_edits_before_output();
    // The id stays valid to look up whatever happens during the dialogs; a pointer held across
    // them could dangle.
    std::int64_t const session_id = services_.session().id;
    QString const initial = flat_export_initial_path(services_.session().title, WindowTexts::tr("Untitled"));
    QString selected_filter;
    QString const answer = get_save_file_name(services_.dialog_parent(), WindowTexts::tr("Export Flat Image"), initial,
        flat_export_filters(), &selected_filter, QStringLiteral("exportFlatImageFileDialog"), {});
    if (answer.isEmpty()) {
        return;
    }
    // The chosen filter can supply the extension, so the format is taken from the completed path
    // and not from the raw answer.
    QString const path = path_with_filter_extension(answer, selected_filter);
    QString const extension = lower_suffix(path);
    // Photoshop files skip both the options dialog and the transparency question, and their
    // options stay at the defaults.
    bool const photoshop = extension == QLatin1String("psd") || extension == QLatin1String("psb");
    try {
        ImageSaveOptions options;
        if (!photoshop) {
            std::optional<ImageSaveOptions> chosen = prompt_image_save_options(
                services_.dialog_parent(), extension, image_save_defaults_for_document(), true);
            if (!chosen) {
                return;
            }
            options = *chosen;
        }
        DocumentSession* target = hooks_.session_with_id(session_id);
        if (target == nullptr) {
            return;
        }
        if (!photoshop && !confirm_transparency_loss_for_save(target->document, extension, options)) {
            return;
        }
        // The question ran an event loop: the session may have closed meanwhile.
        target = hooks_.session_with_id(session_id);
        if (target == nullptr) {
            return;
        }
        // The task captures its own copy of the document, so the write does not depend on the
        // session staying open or unchanged during the wait.
        run_while_canvas_waits(target->canvas, [document = target->document, path, extension, options] {
            write_flat_export_file(document, path, extension, options);
        });
        target = hooks_.session_with_id(session_id);
        // The file is already written here. A session closed during the wait only loses the
        // follow-up: stored defaults, remembered folder, history row and status message.
        if (target == nullptr) {
            return;
        }
        // Reached only after a write that did not throw, so a failed export leaves the stored
        // defaults as they were.
        if (!photoshop && image_save_options_apply_to_extension(extension)) {
            persist_image_save_defaults(options);
        }
        remember_save_directory_for_path(path);
        // The session's own file now holds only the flat picture.
        if (!target->path.isEmpty() && paths_name_same_file(target->path, path)) {
            services_.mark_session_modified(*target);
        }
        hooks_.update_history(WindowTexts::tr("Export flat image"));
        services_.show_status(WindowTexts::tr("Exported %1").arg(path));
    } catch (std::exception const& error) {
        show_critical_message(services_.dialog_parent(), WindowTexts::tr("Export failed"),
            QString::fromUtf8(error.what()), QStringLiteral("exportFailedMessageBox"));
    }
}

ImageSaveOptions FileCommands::image_save_defaults_for_document() const
{
    // With no document open, a temporary 1 by 1 RGBA document takes its place, because the
    // defaults are always worked out from a document.
    return services_.has_active_document() ? image_save_defaults_for(services_.document())
                                           : image_save_defaults_for(Document(1, 1, PixelFormat::rgba8()));
}

void FileCommands::persist_image_save_defaults(ImageSaveOptions const& options)
{
    // The document goes as a pointer so that null can say none is open.
    store_image_save_defaults(options, services_.has_active_document() ? &services_.document() : nullptr);
}

} // namespace velmor::ui
