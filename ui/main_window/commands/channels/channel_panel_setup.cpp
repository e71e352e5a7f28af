// The Channels panel, its six actions and the Properties and Info dock
// contents, built into the docks the window made.

#include "ui/main_window/commands/channels/channel_commands.h"

#include "ui/panels/info/properties_panel.h"
#include "ui/shell/hotkeys/hotkey_registry.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QToolButton>

namespace velmor::ui {

namespace {

// One row of the action table. The text is the untranslated source string that bind_action_text
// receives; the other three are fixed Latin-1 identifiers for the object name, the hotkey command
// and the icon, and do not change with the language.
struct ChannelActionSpec {
    char const* text;
    char const* object_name;
    char const* command_id;
    char const* icon;
};

// The order is a contract with create_channel_and_info_panels, which connects the actions by
// index: 0 is New Channel, 2 Load Channel as Selection, 5 Delete Channel. Moving a row here
// without moving its connect would put one command's name and icon on another. QT_TRANSLATE_NOOP
// only marks the text for translation in the MainWindow context and leaves the literal as it is.
constexpr ChannelActionSpec channel_action_specs[] = {
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "New Channel"), "channelNewAction", "channel.new", "new"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Save Selection as Channel"), "channelSaveSelectionAction",
        "channel.save_selection", "channel-save-selection"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Load Channel as Selection"), "channelLoadSelectionAction",
        "channel.load_selection", "channel-load-selection"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Rename Channel"), "channelRenameAction", "channel.rename", "rename"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Invert Channel"), "channelInvertAction", "channel.invert", "invert"},
    {QT_TRANSLATE_NOOP("velmor::ui::MainWindow", "Delete Channel"), "channelDeleteAction", "channel.delete", "trash"},
};

// Without a container, or with one that has no layout, the content is not placed and simply keeps
// the parent it was constructed with.
void add_to_container(QWidget* container, QWidget* content)
{
    if (container != nullptr && container->layout() != nullptr) {
        container->layout()->addWidget(content);
    }
}

} // namespace

// Meant to run once per window: each call builds a new panel and registers six more actions. The
// dock_content_container, register_hotkey and on_retranslate hooks are all called from here.
void ChannelCommands::create_channel_and_info_panels()
{
    QWidget* channels_container = hooks_.dock_content_container(QStringLiteral("channelsDock"));
    // The window stands in when the dock gives no container, so the panel has a Qt parent that
    // owns it either way.
    channel_panel_ = new ChannelPanel(channels_container != nullptr ? channels_container : &window_);
    add_to_container(channels_container, channel_panel_);

    // The size must match the number of rows in channel_action_specs, because the loop indexes the
    // table by this array's length.
    std::array<QAction*, 6> actions{};
    for (std::size_t index = 0; index < actions.size(); ++index) {
        ChannelActionSpec const& spec = channel_action_specs[index];
        auto* action = new QAction(&window_);
        action->setObjectName(QLatin1String(spec.object_name));
        bind_action_text(action, spec.text);
        refresh_action_tooltip(action);
        action->setIcon(simple_icon(QLatin1String(spec.icon), QColor(230, 234, 240)));
        // The empty key sequence registers the command without a key; it is still known by its id
        // in the "channels" category.
        hooks_.register_hotkey(action, QLatin1String(spec.command_id), QKeySequence(), QStringLiteral("channels"));
        actions[index] = action;
    }
    // Each lambda drops the checked flag that triggered carries. With this object as the context,
    // the connections end when it is destroyed.
    connect(actions[0], &QAction::triggered, this, [this] { create_alpha_channel(); });
    connect(actions[1], &QAction::triggered, this, [this] { save_selection_as_channel(); });
    connect(actions[2], &QAction::triggered, this, [this] { load_channel_as_selection(); });
    connect(actions[3], &QAction::triggered, this, [this] { rename_active_channel(); });
    connect(actions[4], &QAction::triggered, this, [this] { invert_active_channel(); });
    connect(actions[5], &QAction::triggered, this, [this] { delete_active_channel(); });
    channel_panel_->set_actions(actions[0], actions[1], actions[2], actions[3], actions[4], actions[5]);
    // A language change renews the action texts first; tool tips follow them.
    hooks_.on_retranslate([actions] {
        // The array is captured by value because the local one is gone when the callback runs; the
        // actions it points to are children of the window.
        for (QAction* action : actions) {
            refresh_action_tooltip(action);
        }
    });

    channel_panel_->set_target_callback([this](ChannelPanel::RowKind kind, std::uint64_t id, bool overlay) {
        set_channel_edit_target(kind, id, overlay, true);
    });
    // The callback hands over the row it was called for, while the Load action above uses the
    // overload without arguments.
    channel_panel_->set_load_selection_callback(
        [this](ChannelPanel::RowKind kind, std::uint64_t id) { load_channel_as_selection(kind, id); });
    channel_panel_->set_reorder_callback(
        [this](std::vector<std::uint64_t> order) { reorder_channels_from_panel(std::move(order)); });

    QWidget* properties_container = hooks_.dock_content_container(QStringLiteral("propertiesDock"));
    // The scroll area is created first so that it can be the panel's parent. A resizable widget
    // follows the width of the viewport and scrolls only when it needs more room.
    auto* scroll = new QScrollArea(properties_container != nullptr ? properties_container : &window_);
    scroll->setObjectName(QStringLiteral("propertiesScrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    properties_panel_ = create_properties_panel(scroll);
    scroll->setWidget(properties_panel_);
    add_to_container(properties_container, scroll);

    QWidget* info_container = hooks_.dock_content_container(QStringLiteral("infoDock"));
    canvas_info_label_ = create_canvas_info_label(info_container != nullptr ? info_container : &window_);
    add_to_container(info_container, canvas_info_label_);

    // Fills the rows at once, or shows the empty state when no document is open, so the panel does
    // not wait for the first document event.
    refresh_channel_panel();
}

// A call before the panel is built does nothing; refresh_channel_panel sets both states itself
// once the panel exists.
void ChannelCommands::set_channel_panel_availability(bool document_available, bool creation_available)
{
    if (channel_panel_ == nullptr) {
        return;
    }
    channel_panel_->set_document_available(document_available);
    // Creation depends on a document being there: (false, true) still turns both off.
    channel_panel_->set_channel_creation_available(document_available && creation_available);
}

} // namespace velmor::ui
