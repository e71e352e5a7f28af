#include "ui/main_window/commands/layers/layer_commands.h"

#include "ui/main_window/commands/layers/layer_panel_state.h"
#include "ui/main_window/window_services.h"

#include <QWidget>

namespace velmor::ui {
namespace {

// An empty hook becomes one that does nothing and gives the empty value of
// its result, so the commands call every hook without asking first.
template <typename Result, typename... Arguments>
void default_to_nothing(std::function<Result(Arguments...)>& hook)
{
    if (!hook) {
        hook = [](Arguments...) { return Result(); };
    }
}

LayerWindowHooks with_empty_hooks_filled(LayerWindowHooks hooks)
{
    default_to_nothing(hooks.dock_content_container);
    default_to_nothing(hooks.register_document_widget);
    default_to_nothing(hooks.refresh_convert_for_smart_filters_action_state);
    default_to_nothing(hooks.session_with_id);
    default_to_nothing(hooks.undo);
    default_to_nothing(hooks.add_document_session);
    default_to_nothing(hooks.clear_history_list);
    default_to_nothing(hooks.update_history);
    default_to_nothing(hooks.open_document_paths);
    default_to_nothing(hooks.commit_active_text_editor);
    default_to_nothing(hooks.request_warp_text_dialog);
    default_to_nothing(hooks.set_layer_edit_target_ui);
    default_to_nothing(hooks.edit_active_adjustment_layer);
    default_to_nothing(hooks.populate_new_adjustment_layer_menu);
    default_to_nothing(hooks.convert_to_smart_object);
    default_to_nothing(hooks.open_smart_object_contents);
    default_to_nothing(hooks.replace_smart_object_contents);
    default_to_nothing(hooks.update_smart_object_content);
    default_to_nothing(hooks.relink_smart_object_contents);
    default_to_nothing(hooks.embed_linked_smart_object);
    default_to_nothing(hooks.export_smart_object_contents);
    default_to_nothing(hooks.new_smart_object_via_copy);
    default_to_nothing(hooks.set_smart_filter_stack_enabled);
    default_to_nothing(hooks.set_smart_filter_enabled);
    default_to_nothing(hooks.set_smart_filter_mask_enabled);
    default_to_nothing(hooks.edit_smart_filter);
    default_to_nothing(hooks.edit_smart_filter_blending);
    default_to_nothing(hooks.duplicate_smart_filter);
    default_to_nothing(hooks.move_smart_filter);
    default_to_nothing(hooks.delete_smart_filter);
    return hooks;
}

} // namespace

LayerCommands::LayerCommands(QWidget& window, WindowServices& services, LayerWindowHooks hooks)
    : window_(window)
    , services_(services)
    , hooks_(with_empty_hooks_filled(std::move(hooks)))
{
}

LayerCommands::~LayerCommands()
{
    // The drop buttons die with the window and still send events on the
    // way; their filter calls back into these commands, which by then are
    // gone.
    if (layer_panel_) {
        delete layer_panel_->drop_button_filter;
    }
}

CanvasWidget* LayerCommands::canvas() const
{
    return services_.active_canvas();
}

} // namespace velmor::ui
