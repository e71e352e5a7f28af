// File > New, Image > Image Size and Image > Canvas Size: the dialogs ask,
// the model builds or transforms a copy, and the window swaps it in.

#include "ui/main_window/setup_dialogs/setup_commands.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/canvas/core/canvas_waited_work.h"
#include "ui/main_window/report/compatibility_report.h"
#include "ui/main_window/setup_dialogs/canvas_size_dialog.h"
#include "ui/main_window/setup_dialogs/document_geometry_change.h"
#include "ui/main_window/setup_dialogs/image_size_dialog.h"
#include "ui/main_window/setup_dialogs/new_document_dialog.h"
#include "ui/main_window/setup_dialogs/new_document_model.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/helpers/layer_predicates.h"
#include "ui/shell/localization/window_texts.h"
#include "ui/shell/settings/app_settings.h"

#include <QFileInfo>
#include <QImage>

#include <chrono>
#include <functional>
#include <future>
#include <new>
#include <stdexcept>
#include <utility>

namespace velmor::ui {
namespace {

// One undo step, then the new document in place of the old one. The canvas
// keeps its channel target as after an undo; with the same size it also
// keeps its picture (only the print resolution changed).
void apply_document_geometry_change(
    WindowServices& window, DocumentSession& session, DocumentGeometryChange change)
{
    if (change.document) {
        window.push_undo_snapshot(session, change.history_label);
        CanvasWidget* canvas = session.canvas;
        if (change.size_changed && canvas != nullptr) {
            canvas->clear_selection();
        }
        session.document = std::move(*change.document);
        if (canvas != nullptr) {
            canvas->set_document_for_history_restore(&session.document, !change.size_changed);
        }
        if (change.size_changed) {
            window.refresh_layer_list();
            window.refresh_layer_controls();
        }
        window.refresh_channel_panel();
        window.refresh_document_info();
        window.update_undo_redo_actions();
    }
    if (!change.status.isEmpty()) {
        window.show_status(change.status);
    }
}

} // namespace

SetupCommands::SetupCommands(WindowServices& services, SetupSessionHooks hooks)
    : services_(services)
    , hooks_(std::move(hooks))
{
}

bool SetupCommands::may_change_geometry()
{
    if (!services_.has_active_document()) {
        return false;
    }
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        return false;
    }
    // Said before a dialog opens, so nobody fills one in for nothing.
    if (document_contains_smart_objects(services_.document())) {
        services_.show_status(WindowTexts::tr("Rasterize Smart Objects before changing document geometry"));
        return false;
    }
    return true;
}

void SetupCommands::create_new_document()
{
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        return;
    }
    std::optional<NewDocumentRequest> const request = request_new_document(services_.dialog_parent());
    if (!request) {
        return;
    }
    // The window stayed usable behind the dialog: a preview dialog opened
    // meanwhile holds the lock now, and no tab may be added under it.
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        return;
    }
    QString const label = WindowTexts::tr("New document");
    if (request->from_clipboard) {
        create_clipboard_document(request->clipboard_image, label);
        return;
    }
    try {
        hooks_.reset_document(request->width, request->height, request->background, label, request->resolution);
    } catch (std::bad_alloc const&) {
        services_.show_status(new_document_memory_message(request->width, request->height));
    }
}

void SetupCommands::create_clipboard_document(QImage const& image, QString const& label)
{
    if (image.isNull()) {
        services_.show_status(WindowTexts::tr("Clipboard does not contain an image"));
        return;
    }
    Document document;
    try {
        document = make_clipboard_document(image, WindowTexts::tr("Clipboard Image").toStdString());
    } catch (std::bad_alloc const&) {
        services_.show_status(new_document_memory_message(image.width(), image.height()));
        return;
    }
    open_new_document_session(std::move(document), label);
    services_.show_status(WindowTexts::tr("Created %1 x %2 document").arg(image.width()).arg(image.height()));
}

void SetupCommands::open_new_document_session(Document document, QString const& label)
{
    // Numbered among the new documents open now: the lowest number no open
    // document bears, so files opened in between take none, and numbers come
    // back once their documents are closed or saved under a name.
    QStringList const open_titles = hooks_.session_titles();
    int number = 1;
    while (open_titles.contains(QStringLiteral("Untitled-%1").arg(number))) {
        ++number;
    }
    QString const title = QStringLiteral("Untitled-%1").arg(number);
    // Not fitted here: the first document is made before the window is laid
    // out, and the canvas fits itself once it has its size.
    hooks_.add_document_session(std::move(document), title);
    hooks_.start_session_history(label);
}

void SetupCommands::resize_image_dialog()
{
    if (!may_change_geometry()) {
        return;
    }
    std::optional<ImageSizeRequest> const request = request_image_size(services_.dialog_parent(), services_.document());
    if (request) {
        DocumentSession& active = services_.session();
        apply_document_geometry_change(services_, active,
            run_while_canvas_waits(active.canvas, [copy = active.document, request = *request] {
                return image_size_change(copy, request);
            }));
    }
}

void SetupCommands::resize_canvas_dialog()
{
    if (!may_change_geometry()) {
        return;
    }
    std::optional<CanvasSizeRequest> const request
        = request_canvas_size(services_.dialog_parent(), services_.document());
    if (request) {
        DocumentSession& active = services_.session();
        apply_document_geometry_change(services_, active,
            run_while_canvas_waits(active.canvas, [copy = active.document, request = *request] {
                return canvas_size_change(copy, request);
            }));
    }
}

void SetupCommands::show_compatibility_report_after_open(QString const& path)
{
    QString const extension = QFileInfo(path).suffix().toLower();
    if ((extension != QLatin1String("psd") && extension != QLatin1String("psb")) || !services_.has_active_document()) {
        return;
    }
    if (!app_settings().value(QStringLiteral("imports/showPsdWarningsAndInfo"), false).toBool()) {
        return;
    }
    show_compatibility_report(services_.dialog_parent(), services_.document(), QFileInfo(path).fileName());
}

} // namespace velmor::ui
