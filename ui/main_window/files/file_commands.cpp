// The file commands' construction and what every written or printed output
// does first.

#include "ui/main_window/files/file_commands.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/dialogs/export/print_dialogs.h"
#include "ui/main_window/sessions/document_session.h"
#include "ui/main_window/window_services.h"

#include <QWidget>

namespace velmor::ui {

FileCommands::FileCommands(QWidget& window, WindowServices& services, FileWindowHooks hooks)
    : QObject(&window)
    , window_(window)
    , services_(services)
    , hooks_(std::move(hooks))
{
}

void FileCommands::set_up()
{
    print_page_layout_ = default_print_page_layout();
}

void FileCommands::finish_pending_edits_before_output()
{
    services_.finish_active_text_editor();
    hooks_.finish_pending_layer_edits();
    // An open transform lives only on the canvas: the output would lack it
    // while the canvas went on showing it through every question the output
    // asks. It ends as a tool switch ends it, so the canvas shows the
    // document that is written.
    CanvasWidget* canvas = services_.has_active_document() ? services_.session().canvas : nullptr;
    if (canvas != nullptr && canvas->free_transform_active()) {
        canvas->finish_free_transform();
    }
    if (canvas != nullptr && canvas->warp_transform_active()) {
        canvas->finish_warp_transform();
    }
}

} // namespace velmor::ui
