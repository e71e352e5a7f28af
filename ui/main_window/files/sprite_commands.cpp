// File > Import > Sprite Sheet to Layers and File > Export Layers as Sprite
// Sheet.

#include "ui/main_window/files/file_commands.h"

#include "core/model/layer_tree.h"
#include "formats/bridge/image_bridge.h"
#include "formats/export/flat_image_export.h"
#include "ui/dialogs/export/image_save_options_dialog.h"
#include "ui/dialogs/export/sprite_sheet_dialogs.h"
#include "ui/dialogs/export/tile_preview_window.h"
#include "ui/main_window/files/file_format_table.h"
#include "ui/main_window/files/save_decisions.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/file_dialogs.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/file_dialog_folders.h"
#include "ui/shell/localization/window_texts.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>

#include <exception>
#include <stdexcept>

namespace velmor::ui {

void FileCommands::import_sprite_sheet()
{
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        return;
    }
    QString const path = get_open_file_name(services_.dialog_parent(), WindowTexts::tr("Sprite Sheet to Layers"),
        initial_open_directory(), open_file_dialog_filter(), nullptr, QStringLiteral("spriteSheetImportFileDialog"));
    if (path.isEmpty()) {
        return;
    }
    try {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        QImage image = reader.read();
        if (image.isNull()) {
            throw std::runtime_error(reader.errorString().toStdString());
        }
        image = image.convertToFormat(QImage::Format_RGBA8888);
        std::optional<SpriteSheetImportOptions> const options
            = prompt_sprite_sheet_import_options(services_.dialog_parent(), image.size());
        if (!options) {
            return;
        }
        std::optional<Document> frames = slice_sprite_sheet(image, *options, WindowTexts::tr("Frame %1"));
        if (!frames) {
            show_information_message(services_.dialog_parent(), WindowTexts::tr("Sprite Sheet to Layers"),
                WindowTexts::tr("No non-empty cells were found with these settings."),
                QStringLiteral("spriteSheetEmptyMessageBox"));
            return;
        }
        std::size_t const count = frames->layers().size();
        if (std::optional<unsigned long long> const active = default_non_group_layer_id(frames->layers())) {
            frames->set_active_layer(*active);
        }
        hooks_.add_session(std::move(*frames), WindowTexts::tr("Sprite Frames"), QString(), {});
        hooks_.begin_history_of_new_session(WindowTexts::tr("Import sprite sheet"));
        services_.mark_session_modified(services_.session());
        services_.show_status(WindowTexts::tr("Imported %1 frames from %2").arg(count).arg(path));
    } catch (std::exception const& error) {
        show_critical_message(services_.dialog_parent(), WindowTexts::tr("Import failed"),
            QString::fromUtf8(error.what()), QStringLiteral("openFailedMessageBox"));
    }
}

void FileCommands::export_sprite_sheet()
{
    if (!services_.has_active_document()) {
        services_.show_status(WindowTexts::tr("No document"));
        return;
    }
    finish_pending_edits_before_output();
    std::int64_t const session_id = services_.session().id;
    int const frames = sprite_sheet_frame_count(services_.document());
    if (frames == 0) {
        show_information_message(services_.dialog_parent(), WindowTexts::tr("Export Sprite Sheet"),
            WindowTexts::tr("There are no visible layers to export."), QStringLiteral("spriteSheetNoLayersMessageBox"));
        return;
    }
    std::optional<SpriteSheetExportOptions> const options
        = prompt_sprite_sheet_export_options(services_.dialog_parent(), frames);
    if (!options || hooks_.session_with_id(session_id) == nullptr) {
        return;
    }
    QImage sheet;
    try {
        sheet = compose_sprite_sheet(hooks_.session_with_id(session_id)->document, *options);
    } catch (std::exception const& error) {
        show_critical_message(services_.dialog_parent(), WindowTexts::tr("Export failed"),
            QString::fromUtf8(error.what()), QStringLiteral("exportFailedMessageBox"));
        return;
    }
    if (sheet.isNull()) {
        return;
    }
    QString const title = hooks_.session_with_id(session_id)->title;
    QString const base = QFileInfo(title.isEmpty() ? WindowTexts::tr("Untitled") : title).completeBaseName();
    QString selected_filter;
    QString const answer = get_save_file_name(services_.dialog_parent(), WindowTexts::tr("Export Sprite Sheet"),
        file_dialog_initial_path(QString(), base + QStringLiteral("-sheet.png")), flat_export_filters(),
        &selected_filter, QStringLiteral("spriteSheetExportFileDialog"), {});
    if (answer.isEmpty()) {
        return;
    }
    QString const path = path_with_filter_extension(answer, selected_filter);
    QString const extension = lower_suffix(path);
    try {
        std::optional<ImageSaveOptions> const chosen
            = prompt_image_save_options(services_.dialog_parent(), extension, image_save_defaults_for_document(), true);
        DocumentSession* target = hooks_.session_with_id(session_id);
        if (!chosen || target == nullptr) {
            return;
        }
        Document sheet_document = document_from_qimage(sheet, "Sprite Sheet");
        sheet_document.print_settings() = target->document.print_settings();
        write_flat_image_file(sheet_document, path, extension, *chosen);
        remember_save_directory_for_path(path);
        // The session's own file now holds the sheet, not the document.
        if (!target->path.isEmpty() && paths_name_same_file(target->path, path)) {
            services_.mark_session_modified(*target);
        }
        services_.show_status(WindowTexts::tr("Exported sprite sheet %1").arg(path));
    } catch (std::exception const& error) {
        show_critical_message(services_.dialog_parent(), WindowTexts::tr("Export failed"),
            QString::fromUtf8(error.what()), QStringLiteral("exportFailedMessageBox"));
    }
}

void FileCommands::set_tile_preview_visible(bool visible, QAction* action)
{
    if (!visible) {
        if (tile_preview_window_ != nullptr) {
            tile_preview_window_->close();
        }
        return;
    }
    if (tile_preview_window_ == nullptr) {
        auto* preview = new TilePreviewWindow(
            [services = &services_]() -> Document const* {
                return services->has_active_document() ? &services->document() : nullptr;
            },
            &window_);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<QAction> guarded(action);
        connect(preview, &TilePreviewWindow::preview_closed, this, [guarded] {
            if (guarded != nullptr) {
                guarded->setChecked(false);
            }
        });
        tile_preview_window_ = preview;
    }
    tile_preview_window_->show();
    tile_preview_window_->raise();
    tile_preview_window_->activateWindow();
}

} // namespace velmor::ui
