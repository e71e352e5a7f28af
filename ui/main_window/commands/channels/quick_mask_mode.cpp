// Quick mask on and off, and everything that shows its state.

#include "ui/main_window/commands/channels/channel_commands.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/localization/window_texts.h"

#include <QAction>
#include <QSignalBlocker>

namespace velmor::ui {

void ChannelCommands::toggle_quick_mask_mode()
{
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr || !services_.has_active_document()) {
        return;
    }
    // The refresh is needed although the mode has not changed: a checkable action flips its own
    // check mark when triggered, and this sets it back to what the canvas says.
    if (services_.preview_dialog_edit_locked()) {
        services_.show_preview_dialog_edit_lock_message();
        refresh_quick_mask_ui();
        return;
    }
    commit_open_canvas_edits(canvas);
    // Read before the switch, because the status message depends on the mode that was left.
    bool const was_on = canvas->quick_mask_active();
    canvas->set_quick_mask_active(!was_on);
    refresh_quick_mask_ui();
    services_.show_status(
        was_on ? WindowTexts::tr("Exited Quick Mask mode") : WindowTexts::tr("Entered Quick Mask mode"));
}

void ChannelCommands::refresh_quick_mask_ui()
{
    CanvasWidget const* canvas = services_.active_canvas();
    bool const on = canvas != nullptr && services_.has_active_document() && canvas->quick_mask_active();
    if (QAction* action = hooks_.action_for_command(QStringLiteral("select.quick_mask"))) {
        // Without the blocker, setChecked would emit toggled, and a listener could take this
        // refresh for a user's command.
        QSignalBlocker const blocker(action);
        action->setChecked(on);
    }
    // The canvas is the source of the state; everything from here on only displays it, so the
    // method can be called at any time.
    hooks_.refresh_color_buttons();
    refresh_channel_panel();
    services_.update_document_action_state();
    refresh_document_info();
}

} // namespace velmor::ui
