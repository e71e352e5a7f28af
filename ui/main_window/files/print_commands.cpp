// File > Page Setup and File > Print.

#include "ui/main_window/files/file_commands.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/dialogs/export/print_dialogs.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/localization/window_texts.h"

namespace velmor::ui {

// The layout is kept in print_page_layout_, which print_document hands to its dialog as well, so
// both commands work on the same page setup.
void FileCommands::page_setup()
{
    run_page_setup_dialog(services_.dialog_parent(), &print_page_layout_);
}

void FileCommands::print_document()
{
    if (!services_.has_active_document()) {
        services_.show_status(WindowTexts::tr("No document"));
        return;
    }
    // Must come before the document is read for printing, or typed text still being edited would
    // be missing.
    finish_pending_edits_before_output();
    // Stays empty when there is no active canvas.
    std::optional<QRect> selection;
    if (CanvasWidget* canvas = services_.active_canvas()) {
        selection = canvas->selected_document_rect();
    }
    if (run_print_dialog(services_.dialog_parent(), services_.document(), selection, &print_page_layout_)) {
        services_.show_status(WindowTexts::tr("Print output created"));
    }
}

} // namespace velmor::ui
