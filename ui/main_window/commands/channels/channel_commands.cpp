// The six channel commands and the reordering by drag.

#include "ui/main_window/commands/channels/channel_commands.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/channels/channel_command_support.h"
#include "ui/main_window/window_services.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/input_dialogs.h"
#include "ui/shell/localization/window_texts.h"

#include <QKeySequence>
#include <QMessageBox>

#include <exception>
#include <initializer_list>
#include <utility>

namespace velmor::ui {

ChannelCommands::ChannelCommands(QWidget& window, WindowServices& services, ChannelWindowHooks hooks)
    : QObject(&window)
    , window_(window)
    , services_(services)
    , hooks_(std::move(hooks))
{
    // Empty hooks do nothing, so a test sets only those it needs.
    if (!hooks_.dock_content_container) {
        hooks_.dock_content_container = [](QString const&) -> QWidget* { return nullptr; };
    }
    if (!hooks_.register_hotkey) {
        hooks_.register_hotkey = [](QAction*, QString const&, QKeySequence const&, QString const&) {};
    }
    if (!hooks_.on_retranslate) {
        hooks_.on_retranslate = [](std::function<void()>) {};
    }
    if (!hooks_.action_for_command) {
        hooks_.action_for_command = [](QString const&) -> QAction* { return nullptr; };
    }
    if (!hooks_.edit_target_chip) {
        hooks_.edit_target_chip = []() -> QToolButton* { return nullptr; };
    }
    if (!hooks_.commit_active_text_editor) {
        hooks_.commit_active_text_editor = [] { return false; };
    }
    // These five hooks share one signature, so the loop fills them through pointers to the members
    // themselves; iterating over copies would leave the originals empty.
    for (std::function<void()>* hook : {&hooks_.refresh_options_bar, &hooks_.refresh_color_buttons,
             &hooks_.refresh_zoom_field, &hooks_.refresh_palette_panel, &hooks_.schedule_palette_compliance_check}) {
        if (!*hook) {
            *hook = [] {};
        }
    }
    if (!hooks_.session_is_modified) {
        hooks_.session_is_modified = [](DocumentSession const&) { return false; };
    }
    if (!hooks_.current_tool) {
        hooks_.current_tool = [] { return CanvasTool::Brush; };
    }
}

// Shares its work with save_selection_as_channel; the flag says whether the pixels come from the
// selection.
void ChannelCommands::create_alpha_channel()
{
    add_saved_channel(false);
}

void ChannelCommands::save_selection_as_channel()
{
    add_saved_channel(true);
}

// New Channel and Save Selection as Channel: only the pixels differ.
void ChannelCommands::add_saved_channel(bool from_selection)
{
    CanvasWidget* const canvas = services_.active_canvas();
    // A canvas is required only when the selection is the source, so a new channel can be made
    // without one.
    if (!services_.has_active_document() || (from_selection && canvas == nullptr)) {
        return;
    }
    Document& doc = services_.document();
    // Tested before an id is allocated or a snapshot pushed, so a refused command leaves no undo
    // step behind.
    if (doc.channels().size() >= doc.maximum_saved_channel_count(false)) {
        services_.show_status(WindowTexts::tr("This document has reached the Photoshop channel limit"));
        return;
    }
    try {
        // Pixels, id and name are prepared before the snapshot, so a failure while reading the
        // selection adds no undo step.
        PixelBuffer pixels = from_selection ? canvas->selection_as_grayscale()
                                            : PixelBuffer(doc.width(), doc.height(), PixelFormat::gray8());
        unsigned long long const id = doc.allocate_channel_id();
        std::string const name = doc.next_alpha_channel_name();
        services_.push_undo_snapshot(
            from_selection ? WindowTexts::tr("Save selection as channel") : WindowTexts::tr("New channel"));
        // The document is fetched again instead of going through doc, because pushing the snapshot
        // may have replaced it.
        services_.document().add_channel(DocumentChannel(id, name, DocumentChannelKind::alpha, std::move(pixels)));
        // The new channel becomes the edit target at once, without overlay.
        set_channel_edit_target(ChannelPanel::Alpha, id, false, false);
        QString const shown = QString::fromStdString(name);
        services_.show_status(from_selection ? WindowTexts::tr("Saved selection as %1").arg(shown)
                                             : WindowTexts::tr("Created channel %1").arg(shown));
    } catch (std::exception const& error) {
        show_warning_message(services_.dialog_parent(),
            from_selection ? WindowTexts::tr("Save Selection as Channel") : WindowTexts::tr("New Channel"),
            QString::fromUtf8(error.what()));
    }
}

// Acts on the row selected in the panel and passes its kind and id to the overload below. Without
// a panel or a selected row nothing happens.
void ChannelCommands::load_channel_as_selection()
{
    if (channel_panel_ == nullptr) {
        return;
    }
    std::optional<ChannelPanel::Row> const row = channel_panel_->selected_row();
    if (!row) {
        return;
    }
    load_channel_as_selection(row->kind, row->channel_id);
}

// A saved channel supplies its own pixels, while the composite and the colour components are first
// computed from the flattened document. Quick Mask is turned away at the start, as
// component_selection_buffer would throw for it.
void ChannelCommands::load_channel_as_selection(ChannelPanel::RowKind kind, std::uint64_t channel_id)
{
    CanvasWidget* const canvas = services_.active_canvas();
    if (canvas == nullptr || !services_.has_active_document() || kind == ChannelPanel::QuickMask) {
        return;
    }
    QString const label = WindowTexts::tr("Load channel as selection");
    if (is_saved_channel_row(kind)) {
        DocumentChannel const* channel = services_.document().find_channel(channel_id);
        if (channel == nullptr) {
            return;
        }
        // The name is copied before the canvas is called, so the status text does not depend on
        // the channel pointer after the selection has changed.
        QString const name = QString::fromStdString(channel->name());
        canvas->replace_selection_from_grayscale(channel->pixels(), label);
        services_.show_status(WindowTexts::tr("Loaded %1 as selection").arg(name));
        return;
    }
    canvas->replace_selection_from_grayscale(component_selection_buffer(services_.document(), kind), label);
    services_.show_status(WindowTexts::tr("Loaded %1 as selection").arg(fixed_channel_row_name(kind)));
}

// Gives null for a spot channel as well as for no channel, which is why rename, invert and delete
// leave spot channels alone. The pointer leads into the document, so callers keep the id across
// anything that may change the document.
DocumentChannel* ChannelCommands::selected_alpha_channel()
{
    DocumentChannel* channel = selected_panel_channel();
    return channel != nullptr && channel->kind() == DocumentChannelKind::alpha ? channel : nullptr;
}

void ChannelCommands::rename_active_channel()
{
    DocumentChannel* channel = selected_alpha_channel();
    if (channel == nullptr) {
        return;
    }
    // The id and the name are copied because the channel pointer may not outlive the dialog.
    std::uint64_t const id = channel->id();
    QString const current = QString::fromStdString(channel->name());
    std::optional<QString> const answer = request_text_input(services_.dialog_parent(),
        QStringLiteral("renameChannelDialog"), WindowTexts::tr("Rename Channel"), WindowTexts::tr("Name:"), current);
    if (!answer) {
        return;
    }
    // Spaces at the ends are dropped, so " Mask " becomes "Mask", and an answer of spaces alone
    // counts as empty and changes nothing.
    QString const entered = answer->trimmed();
    // The dialog ran the event loop: the document may have gone meanwhile.
    if (entered.isEmpty() || entered == current || !services_.has_active_document()
        || services_.document().find_channel(id) == nullptr) {
        return;
    }
    // Pushed after all the checks, so a cancelled or unchanged name adds no undo step.
    services_.push_undo_snapshot(WindowTexts::tr("Rename channel"));
    services_.document().rename_channel(id, entered.toStdString());
    refresh_channel_panel();
    services_.show_status(WindowTexts::tr("Renamed channel to %1").arg(entered));
}

void ChannelCommands::invert_active_channel()
{
    DocumentChannel* channel = selected_alpha_channel();
    CanvasWidget* const canvas = services_.active_canvas();
    if (channel == nullptr || canvas == nullptr) {
        return;
    }
    // The id is what survives the snapshot; the pointer from selected_alpha_channel must not be
    // used after it.
    std::uint64_t const id = channel->id();
    services_.push_undo_snapshot(WindowTexts::tr("Invert channel"));
    // The snapshot may have replaced the document; look the channel up again.
    DocumentChannel* target = services_.document().find_channel(id);
    if (target == nullptr) {
        return;
    }
    invert_channel_pixels(*target);
    Document const& doc = services_.document();
    // Every pixel has changed, so the region reported to the canvas spans the whole document.
    canvas->active_edit_target_changed_impl(
        QRegion(0, 0, doc.width(), doc.height()), CanvasWidget::DocumentChangeReason::Edit);
    refresh_channel_panel();
    services_.show_status(WindowTexts::tr("Inverted channel"));
}

void ChannelCommands::delete_active_channel()
{
    DocumentChannel* channel = selected_alpha_channel();
    if (channel == nullptr) {
        return;
    }
    // Id and name are taken while the channel still exists; the status text needs the name after
    // the removal.
    std::uint64_t const id = channel->id();
    QString const name = QString::fromStdString(channel->name());
    services_.push_undo_snapshot(WindowTexts::tr("Delete channel"));
    services_.document().remove_channel(id);
    // The removed channel may have been the edit target, so the target goes back to the composite,
    // which has no saved channel and passes 0 as the id.
    set_channel_edit_target(ChannelPanel::Composite, 0, false, false);
    services_.show_status(WindowTexts::tr("Deleted channel %1").arg(name));
}

// Takes the complete list of ids in the order wanted by the panel and lets check_channel_order
// decide before anything is recorded or moved.
void ChannelCommands::reorder_channels_from_panel(std::vector<std::uint64_t> order)
{
    if (!services_.has_active_document()) {
        return;
    }
    switch (check_channel_order(services_.document(), order)) {
    case ChannelOrderCheck::rejected:
        // The panel may already show the dropped order, so it is refreshed to match the document
        // again.
        refresh_channel_panel();
        return;
    case ChannelOrderCheck::unchanged:
        return;
    case ChannelOrderCheck::changed:
        break;
    }
    // The snapshot has to come before the move so that undo returns to the old order. The next
    // line asks for the document anew for the same reason as in invert_active_channel.
    services_.push_undo_snapshot(WindowTexts::tr("Reorder channels"));
    apply_channel_order(services_.document(), order);
    refresh_channel_panel();
    services_.show_status(WindowTexts::tr("Reordered channels"));
}

} // namespace velmor::ui
