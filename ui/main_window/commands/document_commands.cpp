// The document commands' hooks into the rest of the window.
#include "ui/main_window/commands/document_commands.h"

#include "ui/main_window/window_services.h"

#include <QWidget>

#include <utility>

namespace velmor::ui {

// Takes over the hooks and gives each empty one a default, so that the commands can call them
// without a test; calling an empty std::function would throw std::bad_function_call. The window is
// the QObject parent and deletes this object, while the services are only referenced and must
// outlive it.
DocumentCommands::DocumentCommands(QWidget& window, WindowServices& services, DocumentCommandHooks hooks)
    : QObject(&window)
    , services_(services)
    , hooks_(std::move(hooks))
{
    // Empty hooks do nothing, so a test sets only those it needs.
    if (!hooks_.palette_panel) {
        hooks_.palette_panel = []() -> PalettePanel* { return nullptr; };
    }
    // Goes through pointers so that the assignment reaches the members and not copies of them.
    for (std::function<void()>* hook :
        {&hooks_.copy_selected_palette_color, &hooks_.paste_clipboard_color_to_palette, &hooks_.refresh_options_bar}) {
        if (!*hook) {
            *hook = [] {};
        }
    }
    if (!hooks_.update_history) {
        hooks_.update_history = [](QString const&) {};
    }
    if (!hooks_.action_for_command) {
        hooks_.action_for_command = [](QString const&) -> QAction* { return nullptr; };
    }
    if (!hooks_.set_current_tool) {
        hooks_.set_current_tool = [](CanvasTool) {};
    }
    if (!hooks_.delete_layers) {
        hooks_.delete_layers = [](std::vector<std::uint64_t>) {};
    }
    if (!hooks_.commit_active_text_editor) {
        // False tells ready_to_transform that nothing was committed, so it runs no pending events.
        hooks_.commit_active_text_editor = [] { return false; };
    }
    if (!hooks_.restore_channel_target) {
        hooks_.restore_channel_target = [](LayerEditTarget, std::optional<std::uint64_t>, MaskDisplayMode) {};
    }
}

} // namespace velmor::ui
