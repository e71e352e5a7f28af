// The six channel commands and the reordering by drag.

#include "ui/main_window/main_window.h"

#include "ui/canvas/canvas_widget.h"
#include "ui/main_window/commands/channels/channel_command_support.h"
#include "ui/shell/dialogs/message_boxes.h"
#include "ui/shell/helpers/input_dialogs.h"

#include <QMessageBox>
#include <QStatusBar>

#include <exception>

namespace velmor::ui {

void MainWindow::create_alpha_channel()
{
    add_saved_channel(false);
}

void MainWindow::save_selection_as_channel()
{
    add_saved_channel(true);
}

// New Channel and Save Selection as Channel: only the pixels differ.
void MainWindow::add_saved_channel(bool from_selection)
{
    if (!has_active_document() || (from_selection && canvas_ == nullptr)) {
        return;
    }
    Document& doc = document();
    if (doc.channels().size() >= doc.maximum_saved_channel_count(false)) {
        statusBar()->showMessage(tr("This document has reached the Photoshop channel limit"));
        return;
    }
    try {
        PixelBuffer pixels = from_selection ? canvas_->selection_as_grayscale()
                                            : PixelBuffer(doc.width(), doc.height(), PixelFormat::gray8());
        unsigned long long const id = doc.allocate_channel_id();
        std::string const name = doc.next_alpha_channel_name();
        push_undo_snapshot(from_selection ? tr("Save selection as channel") : tr("New channel"));
        document().add_channel(DocumentChannel(id, name, DocumentChannelKind::alpha, std::move(pixels)));
        set_channel_edit_target(ChannelPanel::Alpha, id, false, false);
        QString const shown = QString::fromStdString(name);
        statusBar()->showMessage(from_selection ? tr("Saved selection as %1").arg(shown) : tr("Created channel %1").arg(shown));
    } catch (std::exception const& error) {
        show_warning_message(this, from_selection ? tr("Save Selection as Channel") : tr("New Channel"),
            QString::fromUtf8(error.what()));
    }
}

void MainWindow::load_channel_as_selection()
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

void MainWindow::load_channel_as_selection(ChannelPanel::RowKind kind, std::uint64_t channel_id)
{
    if (canvas_ == nullptr || !has_active_document() || kind == ChannelPanel::QuickMask) {
        return;
    }
    QString const label = tr("Load channel as selection");
    if (is_saved_channel_row(kind)) {
        DocumentChannel const* channel = document().find_channel(channel_id);
        if (channel == nullptr) {
            return;
        }
        QString const name = QString::fromStdString(channel->name());
        canvas_->replace_selection_from_grayscale(channel->pixels(), label);
        statusBar()->showMessage(tr("Loaded %1 as selection").arg(name));
        return;
    }
    canvas_->replace_selection_from_grayscale(component_selection_buffer(document(), kind), label);
    statusBar()->showMessage(tr("Loaded %1 as selection").arg(fixed_channel_row_name(kind)));
}

DocumentChannel* MainWindow::selected_alpha_channel()
{
    DocumentChannel* channel = selected_panel_channel();
    return channel != nullptr && channel->kind() == DocumentChannelKind::alpha ? channel : nullptr;
}

void MainWindow::rename_active_channel()
{
    DocumentChannel* channel = selected_alpha_channel();
    if (channel == nullptr) {
        return;
    }
    std::uint64_t const id = channel->id();
    QString const current = QString::fromStdString(channel->name());
    std::optional<QString> const answer = request_text_input(
        this, QStringLiteral("renameChannelDialog"), tr("Rename Channel"), tr("Name:"), current);
    if (!answer) {
        return;
    }
    QString const entered = answer->trimmed();
    // The dialog ran the event loop: the document may have gone meanwhile.
    if (entered.isEmpty() || entered == current || !has_active_document() || document().find_channel(id) == nullptr) {
        return;
    }
    push_undo_snapshot(tr("Rename channel"));
    document().rename_channel(id, entered.toStdString());
    refresh_channel_panel();
    statusBar()->showMessage(tr("Renamed channel to %1").arg(entered));
}

void MainWindow::invert_active_channel()
{
    DocumentChannel* channel = selected_alpha_channel();
    if (channel == nullptr || canvas_ == nullptr) {
        return;
    }
    std::uint64_t const id = channel->id();
    push_undo_snapshot(tr("Invert channel"));
    // The snapshot may have replaced the document; look the channel up again.
    DocumentChannel* target = document().find_channel(id);
    if (target == nullptr) {
        return;
    }
    invert_channel_pixels(*target);
    Document const& doc = document();
    canvas_->active_edit_target_changed_impl(
        QRegion(0, 0, doc.width(), doc.height()), CanvasWidget::DocumentChangeReason::Edit);
    refresh_channel_panel();
    statusBar()->showMessage(tr("Inverted channel"));
}

void MainWindow::delete_active_channel()
{
    DocumentChannel* channel = selected_alpha_channel();
    if (channel == nullptr) {
        return;
    }
    std::uint64_t const id = channel->id();
    QString const name = QString::fromStdString(channel->name());
    push_undo_snapshot(tr("Delete channel"));
    document().remove_channel(id);
    set_channel_edit_target(ChannelPanel::Composite, 0, false, false);
    statusBar()->showMessage(tr("Deleted channel %1").arg(name));
}

void MainWindow::reorder_channels_from_panel(std::vector<std::uint64_t> order)
{
    if (!has_active_document()) {
        return;
    }
    switch (check_channel_order(document(), order)) {
    case ChannelOrderCheck::rejected:
        refresh_channel_panel();
        return;
    case ChannelOrderCheck::unchanged:
        return;
    case ChannelOrderCheck::changed:
        break;
    }
    push_undo_snapshot(tr("Reorder channels"));
    apply_channel_order(document(), order);
    refresh_channel_panel();
    statusBar()->showMessage(tr("Reordered channels"));
}

} // namespace velmor::ui
