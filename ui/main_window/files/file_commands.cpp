// The file commands' construction and what every written or printed output
// does first.

#include "ui/main_window/files/file_commands.h"

#include "ui/dialogs/export/print_dialogs.h"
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
}

} // namespace velmor::ui
